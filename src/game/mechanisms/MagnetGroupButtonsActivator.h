#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MagnetBut;

/// A trigger area that greys out a group of magnet buttons while the ball is inside it.
class MagnetGroupButtonsActivator final : public Component {
 public:
  /// The magnet buttons of the group.
  std::vector<Ref<MagnetBut>> MagnetButtons;

  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  void SetButtons(bool enabled);
};
