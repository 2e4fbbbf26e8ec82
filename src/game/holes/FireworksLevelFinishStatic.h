#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// The fireworks of a completed level. The first one created is kept across scene loads and
/// hidden; `InitFireworks()` shows it over the view for 12 s of real time, or until the level it
/// celebrates is unloaded, then hides it again so that the next completed level shows it anew.
/// Every other one hides itself.
class FireworksLevelFinishStatic final : public Component {
 public:
  /// This is the kept instance.
  bool mainInstance = false;
  /// The kept instance of the run.
  static inline Ref<FireworksLevelFinishStatic> StaticInstance;

  /// Real seconds the fireworks stay shown.
  static constexpr float kShowSeconds = 12.f;

  /// The kept instance, or null.
  static FireworksLevelFinishStatic* instance() { return StaticInstance.get(); }
  /// Shows the kept instance (this one without a kept instance) centred on the main camera,
  /// with its particles started afresh; called when the level-complete screen opens.
  void InitFireworks();

  void Awake() override;
  /// Keeps the particles going in real time while the game is stopped.
  void Update() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  void Show();
  void Hide();
  Routine HideLater();
  RoutineHandle hideRoutine_;
  /// The camera of the level shown over; empty once that level is unloaded.
  Ref<GameObject> shownOverView_;
  bool showingOverView_ = false;
};
