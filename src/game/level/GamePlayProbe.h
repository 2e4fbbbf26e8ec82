#pragma once
#include "engine/app/PlayProbe.h"

/// The game's answers to the application (replays, the shot solver): the level's result from the
/// menu's screen, score and clock from the level's statistics, the aim from the catapult and its
/// ball. Installed when the game starts up.
class GamePlayProbe final : public PlayProbe {
 public:
  Outcome Read() const override;
  std::optional<Aim> ShotReady() const override;
  bool IsBall(const GameObject& object) const override;
};
