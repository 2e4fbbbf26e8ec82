#pragma once
#include "engine/core/Component.h"

/// Test buttons that load the first two levels' scenes.
class TestLoadScene final : public Component {
 public:
  void LoadScene1();
  void LoadScene2();
  static void Describe(ClassBuilder& t);
};
