#pragma once
#include "engine/core/Component.h"

/// Marks an object for the magnets' callers; it has no behaviour of its own.
class MagnetCallBack final : public Component {
 public:
  static void Describe(ClassBuilder& t);
};
