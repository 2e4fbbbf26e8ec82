#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ScrollElectrofor;

/// The electrofor's show/hide rhythm: in levels that offer it, the HUD crank shows and hides
/// itself every `TimeWithountAutoMagnetDuration` seconds while the player leaves it alone.
class ElectroforBehaviour final : public Component {
 public:
  /// The HUD crank is shown.
  bool ShowElectrofor = true;
  /// Fixed-step time of the last rhythm check.
  float prevCheckedTime = 0.f;
  /// Seconds between rhythm checks.
  float TimeWithountAutoMagnetDuration = 5.f;
  /// The crank.
  Ref<ScrollElectrofor> ActivatorElement;

  void Start() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  Routine WatchElectroforEnabled();
  void RhythmCheck();
};
