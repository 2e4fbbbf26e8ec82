#pragma once
#include <string>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"

struct RenderView;

/// Something drawn in the world, ordered by sorting layer (back to front), then sortingOrder,
/// then scene order.
class Renderer : public Component {
 public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  /// Position of the sorting layer from the back.
  int sortingLayerOrder() const;
  /// Draws into the frame; called by the render module for enabled renderers of active objects.
  virtual void Draw(const RenderView& view) = 0;
  /// World bounds of what is drawn.
  virtual Bounds bounds() const = 0;

  void Reflect(Reflector& r) override;
};
