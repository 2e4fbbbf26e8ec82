#pragma once
#include "engine/core/EngineModule.h"

/// Applies the queued input events at the start of every frame.
class InputModule final : public EngineModule {
 public:
  InputModule();
  ~InputModule() override;
  void BeginFrame() override;
};
