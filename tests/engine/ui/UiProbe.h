#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

/// A target for widget bindings in the UI tests: each bound call adds a note.
class UiProbe final : public Component {
 public:
  static std::vector<std::string>& Notes();
  void Count() { Notes().push_back("count"); }
  void Note(std::string text) { Notes().push_back(text); }
  void Flag(bool on) { Notes().push_back(on ? "on" : "off"); }
  void Level(float value);
  void Pair(int n, std::string text) { Notes().push_back(std::to_string(n) + " " + text); }
  void Named(GameObject* object);
  static void Describe(ClassBuilder& t);
};
