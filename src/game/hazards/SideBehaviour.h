#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/AnimatorStateHooks.h"

class SpriteRenderer;

/// Records the pictures of a box's tilt animation while it plays (on a copy far off-screen), so
/// that boxes can show the picture of their own tilt. Listed in the `hooks` of the animation's
/// right-hand states; `SideBehaviour2` does the same for the left-hand states.
class SideBehaviour : public Component, public AnimatorStateHooks {
 public:
  /// Pictures of a box tilted to the right, in playing order; empty at launch.
  static inline std::vector<std::string> RightSprites;
  /// Pictures of a box tilted to the left, in playing order; empty at launch.
  static inline std::vector<std::string> LeftSprites;
  /// The renderer being recorded.
  static inline Ref<SpriteRenderer> CurrentSprite;
  /// The picture recorded last; empty for none.
  static inline std::string prevSprite;
  /// 0 records into `RightSprites`, 1 into `LeftSprites`.
  static inline int currentState = 0;

  /// The picture for a body turned rotation degrees from its start angle initalAngle: the deviation
  /// from the nearest multiple of 90 degrees, over divisor, picks the place in the list of its side.
  /// Empty while the list of that side has no pictures.
  static std::string TiltSprite(float rotation, float initalAngle, float divisor);
  /// Position in the list (0 to 1) and side (true for the left) of a turn of rotation - initalAngle.
  static float TiltPosition(float rotation, float initalAngle, float divisor, bool& left);
  /// Empty lists, as at launch.
  static void ResetForNewRun();

  void OnStateEnter(Animator& animator, const std::string& state) override;
  void OnStateUpdate(Animator& animator, const std::string& state) override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 protected:
  /// The list this hook's states record into: 0 right, 1 left.
  virtual int RecordedState() const { return 0; }
};
