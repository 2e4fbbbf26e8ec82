#include "engine/app/ForkPool.h"

#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

namespace {
struct Child {
  int task = -1;
  pid_t pid = -1;
  int fd = -1;
  std::string text;
};

void WriteAll(int fd, const std::string& text) {
  std::size_t at = 0;
  while (at < text.size()) {
    ssize_t n = write(fd, text.data() + at, text.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    at += static_cast<std::size_t>(n);
  }
}

bool Spawn(int task, const std::function<std::string(int)>& run, std::vector<Child>& active) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  // Buffered output would be written twice, once by each copy.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    close(fds[0]);
    for (const Child& c : active) close(c.fd);
    std::string text = run(task);
    WriteAll(fds[1], text);
    close(fds[1]);
    // No exit handlers: the copy's state belongs to the caller (its files, its leak checks).
    _exit(0);
  }
  close(fds[1]);
  active.push_back({task, pid, fds[0], {}});
  return true;
}
}  // namespace

void ForkPool::UseLargePages() {
  // Linux's number for a synchronous collapse into large pages (since 6.1), which the C library's
  // headers may not name yet; an older kernel refuses it.
  constexpr int kCollapse = 25;
  constexpr std::uintptr_t kLarge = 2u << 20;
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    std::istringstream fields(line);
    std::string range, perms, offset, device, inode, name;
    fields >> range >> perms >> offset >> device >> inode >> name;
    // The heap, and the private memory allocated beside it (no file, no stack, no guard).
    if (perms != "rw-p" || inode != "0" || !(name.empty() || name == "[heap]")) continue;
    std::uintptr_t from = std::stoull(range.substr(0, range.find('-')), nullptr, 16);
    std::uintptr_t to = std::stoull(range.substr(range.find('-') + 1), nullptr, 16);
    from = (from + kLarge - 1) & ~(kLarge - 1);
    to &= ~(kLarge - 1);
    if (to <= from) continue;
    void* at = reinterpret_cast<void*>(from);
    // Refused by an older kernel or where large pages are off: the pages stay as they are.
    if (madvise(at, to - from, MADV_HUGEPAGE) == 0) madvise(at, to - from, kCollapse);
  }
}

int ForkPool::Cores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::vector<std::string> ForkPool::Map(int count, const std::function<std::string(int)>& run,
                                       const std::function<void(int)>& done) const {
  std::vector<std::string> results(static_cast<std::size_t>(count > 0 ? count : 0));
  std::vector<Child> active;
  int next = 0;
  while (next < count || !active.empty()) {
    while (next < count && static_cast<int>(active.size()) < workers_) {
      if (Spawn(next, run, active)) {
        ++next;
      } else if (active.empty()) {
        // No process to be had and none to wait for: the task fails.
        if (done) done(next);
        ++next;
      } else {
        break;  // try again once a copy has ended
      }
    }
    std::vector<pollfd> fds;
    for (const Child& c : active) fds.push_back({c.fd, POLLIN, 0});
    if (fds.empty()) continue;
    if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
    for (std::size_t i = fds.size(); i-- > 0;) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Child& c = active[i];
      char buffer[65536];
      ssize_t n = read(c.fd, buffer, sizeof buffer);
      if (n > 0) {
        c.text.append(buffer, static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      close(c.fd);
      int status = 0;
      waitpid(c.pid, &status, 0);
      bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      results[static_cast<std::size_t>(c.task)] = ok ? std::move(c.text) : std::string();
      int task = c.task;
      active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
      if (done) done(task);
    }
  }
  return results;
}
