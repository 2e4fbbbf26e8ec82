#pragma once
#include "game/hazards/SideBehaviour.h"

/// The left-hand states' recorder of a box's tilt animation: fills `SideBehaviour::LeftSprites`.
class SideBehaviour2 final : public SideBehaviour {
 public:
  static void Describe(ClassBuilder& t);

 protected:
  int RecordedState() const override { return 1; }
};
