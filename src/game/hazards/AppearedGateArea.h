#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ApearedGate;
class MoverPlaceHelper;

/// A larger press area for the gates: pressing on it and dragging moves the columns as a press on
/// a column does.
class AppearedGateArea final : public Component {
 public:
  /// The press area that reports presses and releases.
  Ref<MoverPlaceHelper> AreaObj;
  /// The column the drag runs on; the level's first column when not set.
  Ref<ApearedGate> Column;

  void MouseDownSig();
  void MouseUpSig();

  void Start() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
};
