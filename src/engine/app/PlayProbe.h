#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Vec2.h"

class GameObject;

/// What the application asks of the game about the level in play: how it stands, and where the
/// next shot is made. The engine knows nothing of the game's rules; the game installs its probe
/// when it starts up (docs/replays.md). Without one, no level is ever in play.
class PlayProbe {
 public:
  /// How the level stands.
  struct Outcome {
    /// "playing", "won", "lost", or "none" when no level is loaded (a menu scene).
    std::string result = "none";
    /// How it ended: won by "points", "survival" or "hole" (a finishing hole), lost by "time" or
    /// "hole"; empty while it goes on.
    std::string how;
    int score = 0;
    /// Seconds of the level's time left, and the level clock.
    float timeLeft = 0.f;
    float clock = 0.f;
    /// The level will be won when its time runs out, whatever happens until then.
    bool finishable = false;
    /// A launched ball has not ended yet.
    bool ballInPlay = false;
  };

  /// Where a shot is made: press on the ball at rest, pull it back, let go. World units.
  struct Aim {
    /// The ball at rest, where a press takes it.
    Vec2 press;
    /// The unit direction a straight pull launches the ball in.
    Vec2 forward;
    /// The longest pull.
    float maxPull = 0.f;
  };

  virtual ~PlayProbe() = default;
  virtual Outcome Read() const = 0;
  /// The aim when a shot can be made now (a ball waits in the catapult and play goes on).
  virtual std::optional<Aim> ShotReady() const = 0;
  /// Whether the object is (part of) a player's ball, which comes and goes with every shot.
  virtual bool IsBall(const GameObject& object) const = 0;

  /// The game's probe, or null.
  static PlayProbe* installed() { return Slot().get(); }
  static void Install(std::unique_ptr<PlayProbe> probe) { Slot() = std::move(probe); }

 private:
  static std::unique_ptr<PlayProbe>& Slot() {
    static std::unique_ptr<PlayProbe> probe;
    return probe;
  }
};
