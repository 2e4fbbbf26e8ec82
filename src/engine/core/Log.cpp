/*
 * Sends each message with its prefix to up to three places: stderr, the open log file and a list
 * in memory. All calls share one state object, and the list is filled even when echo is off and no
 * file is open.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>

namespace {
struct LogState {
  std::ofstream file;
  bool echo = true;
  std::vector<std::string> recent;
};

LogState& State() {
  static LogState state;
  return state;
}

// On reaching this count Write drops the oldest 5000 lines in one go, so the list is not shifted
// for each new line.
constexpr size_t kMaxRecent = 10000;

bool EndsWithoutLineFeed(const std::filesystem::path& file) {
  // Opening at the end makes tellg the file's size; a missing or empty file counts as terminated.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in || in.tellg() <= 0) return false;
  in.seekg(-1, std::ios::end);
  char last = 0;
  return in.get(last) && last != '\n';
}
}  // namespace

void Log::Info(std::string_view line) { Write("", line); }
void Log::Warning(std::string_view line) { Write("warning: ", line); }
void Log::Error(std::string_view line) { Write("error: ", line); }

void Log::Write(std::string_view prefix, std::string_view line) {
  LogState& s = State();
  std::string text;
  text.reserve(prefix.size() + line.size());
  text.append(prefix).append(line);
  if (s.echo) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (s.file.is_open()) {
    // The line and its line feed in one write: a run cut short leaves no half line behind.
    std::string withEnd = text + '\n';
    s.file.write(withEnd.data(), static_cast<std::streamsize>(withEnd.size()));
    s.file.flush();
  }
  if (s.recent.size() >= kMaxRecent) s.recent.erase(s.recent.begin(), s.recent.begin() + kMaxRecent / 2);
  s.recent.push_back(std::move(text));
}

void Log::OpenFile(const std::filesystem::path& file) {
  LogState& s = State();
  s.file.close();
  std::error_code ec;
  // The error code keeps this from throwing; a folder that could not be made shows up as a failed
  // open below.
  std::filesystem::create_directories(file.parent_path(), ec);
  bool unterminated = EndsWithoutLineFeed(file);
  s.file.open(file, std::ios::app | std::ios::binary);
  if (!s.file.is_open()) {
    Warning("cannot open the log file " + file.string());
    return;
  }
  // A run that ended mid-line would glue this run's first line to its last one.
  if (unterminated) s.file.put('\n').flush();
}

void Log::CloseFile() { State().file.close(); }
void Log::SetEchoToStderr(bool echo) { State().echo = echo; }

std::vector<std::string> Log::TakeRecent() {
  std::vector<std::string> out;
  out.swap(State().recent);
  return out;
}

// This is the live list: later messages and TakeRecent change it under the caller.
const std::vector<std::string>& Log::Recent() { return State().recent; }
