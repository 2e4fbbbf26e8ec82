#pragma once
#include <string>

#include "engine/core/Component.h"

class Transform;

/// Writes the texts of the tooltip objects below it to the log when it starts, for checking a
/// level's help texts; the objects it has read are switched off.
class TooltipListner final : public Component {
 public:
  /// One message listing each child object's name and text.
  bool SearchTooltips = false;
  /// One message with every text found anywhere below each child.
  bool SearchCanvas = false;
  /// What the latest search collected.
  std::string DumpString;

  void Start() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  void ListTooltips();
  void ListCanvas();
  void CollectTexts(GameObject& object, std::string& out);
};
