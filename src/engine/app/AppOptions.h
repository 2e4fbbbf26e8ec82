#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

/// What the command line asked for.
struct AppOptions {
  std::filesystem::path contentDir;
  std::filesystem::path dataDir;
  std::uint32_t seed = 0;
  bool seedGiven = false;
  bool headless = false;
  bool fullscreen = false;
  /// The window's loop runs uncapped: no vsync and no wait for the next 60th of a second.
  bool noVsync = false;
  /// The size the window opens at in this run (0: the kept one, or the default); not kept.
  int windowWidth = 0;
  int windowHeight = 0;
  /// The window's loop logs its frame times every second.
  bool fps = false;
  int level = -1;
  int frames = -1;
  std::string screenshot;
  /// Write what would be heard to this WAV file instead of a sound device.
  std::filesystem::path audioCapture;
  float frameTime = 1.f / 60.f;
  /// Record the run to this replay file.
  std::filesystem::path record;
};
