#pragma once
#include "engine/core/Component.h"

/// The offer to continue a lost level, kept across scene loads.
class ContinueContainer final : public Component {
 public:
  void Awake() override;
  static void Describe(ClassBuilder& t);
};
