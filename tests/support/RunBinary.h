#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "TestPaths.h"

/// Runs the holeshot binary with arguments (and an optional standard input), capturing standard output.
struct BinaryResult {
  int exitCode = -1;
  std::vector<std::string> lines;
};

/// env: assignments put before the command ("LC_ALL=en_GB.UTF-8"), empty for none; errorsToo: the
/// standard error goes into the lines as well.
inline BinaryResult RunHoleshot(const std::string& args, const std::string& input = "", const std::string& env = "",
                                bool errorsToo = false) {
  // Tests run in parallel processes: every call gets its own input file.
  static int calls = 0;
  std::string inputFile =
      ::testing::TempDir() + "holeshot_input_" + std::to_string(getpid()) + "_" + std::to_string(++calls) + ".txt";
  {
    std::ofstream out(inputFile);
    out << input;
  }
  std::string command = (env.empty() ? "" : "env " + env + " ") + HOLESHOT_BINARY + " " + args + " < " + inputFile +
                        (errorsToo ? " 2>&1" : " 2>/dev/null");
  BinaryResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  std::string line;
  char buf[4096];
  while (fgets(buf, sizeof buf, pipe)) {
    line += buf;
    if (!line.empty() && line.back() == '\n') {
      line.pop_back();
      result.lines.push_back(line);
      line.clear();
    }
  }
  if (!line.empty()) result.lines.push_back(line);
  int status = pclose(pipe);
  std::remove(inputFile.c_str());
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

inline std::string FixtureArgs() {
  return std::string("--content ") + HOLESHOT_TEST_FIXTURES + " --data-dir " + ::testing::TempDir() + "holeshot-data-" +
         std::to_string(getpid());
}
