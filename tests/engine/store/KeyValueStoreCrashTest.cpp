#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 300;

/// Saves generation after generation of every key until it is killed.
[[noreturn]] void SaveForever(const fs::path& dir) {
  KeyValueStore store;
  if (!store.Open(dir)) _exit(2);
  for (int generation = store.GetInt("generation", 0) + 1;; ++generation) {
    for (int k = 0; k < kKeys; ++k) store.SetInt("key" + std::to_string(k), generation);
    store.SetInt("generation", generation);
    if (!store.Save()) _exit(3);
  }
}

// A process killed at any moment of a save leaves the old values or the new ones, never a mix
// and never a file that cannot be read.
TEST(KeyValueStoreCrashTest, AKillDuringASaveLeavesOneWholeGeneration) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("holeshot-store-crash-" + std::to_string(getpid()));
  fs::remove_all(dir);
  int lastGeneration = 0;
  for (int round = 0; round < 6; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveForever(dir);
    std::this_thread::sleep_for(std::chrono::milliseconds(40 + 23 * round));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself with " << WEXITSTATUS(status);

    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir));
    int generation = store.GetInt("generation", 0);
    EXPECT_GE(generation, lastGeneration) << "a committed generation was lost";
    for (int k = 0; k < kKeys; ++k) ASSERT_EQ(store.GetInt("key" + std::to_string(k), 0), generation) << "key " << k;
    int broken = 0;
    for (auto& e : fs::directory_iterator(dir))
      broken += e.path().filename().string().find(".broken-") != std::string::npos;
    EXPECT_EQ(broken, 0) << "the file was never unreadable";
    lastGeneration = generation;
  }
  EXPECT_GT(lastGeneration, 0) << "some saves completed";
  fs::remove_all(dir);
}

// The first start makes the file; a kill at any moment of that must leave a fresh store or a
// whole one, never a half-made file that the next start moves aside.
TEST(KeyValueStoreCrashTest, AKillWhileTheStoreIsMadeLeavesNoBrokenFile) {
  const fs::path root = fs::path(::testing::TempDir()) / ("holeshot-store-make-" + std::to_string(getpid()));
  for (int round = 0; round < 40; ++round) {
    const fs::path dir = root / std::to_string(round);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      KeyValueStore store;
      _exit(store.Open(dir) ? 0 : 2);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(250 * round));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir)) << "round " << round;
    for (auto& e : fs::directory_iterator(dir))
      EXPECT_EQ(e.path().filename().string().find(".broken-"), std::string::npos)
          << "round " << round << ": " << e.path();
  }
  fs::remove_all(root);
}

}  // namespace
