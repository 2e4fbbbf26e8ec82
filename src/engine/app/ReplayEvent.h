#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/Touch.h"

/// One thing a recorded run received before one of its frames: an input event, a list of
/// scripted touches, the application sent to the background or back, the drawing area resized,
/// or a scene loaded from outside the game (the command line, a script).
struct ReplayEvent {
  enum class Kind { Input, Touches, Pause, Screen, Load };

  /// The frame (from 1) the event comes before.
  int frame = 1;
  Kind kind = Kind::Input;
  InputEvent input;
  std::vector<Touch> touches;
  bool paused = false;
  int width = 0, height = 0;
  /// Load: a build index, or else a scene name or file.
  int loadIndex = -1;
  std::string loadScene;
  bool additive = false;

  /// The event as one line of a replay file (its frame first).
  nlohmann::ordered_json ToJson() const;
  /// Reads an event; false with the field at fault (a JSON pointer below the event) and why.
  static bool FromJson(const nlohmann::json& j, ReplayEvent& out, std::string& field, std::string& error);
  /// A load of the command line or a script.
  static ReplayEvent Load(int frame, int buildIndex, std::string scene, bool additive);

  bool operator==(const ReplayEvent&) const;
};
