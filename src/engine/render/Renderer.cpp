#include "engine/render/Renderer.h"

#include "engine/core/Reflector.h"
#include "engine/render/SortingLayers.h"

int Renderer::sortingLayerOrder() const { return SortingLayers::OrderOf(sortingLayerName); }

void Renderer::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("sortingLayerName", sortingLayerName);
  // Scene files name the layer "sortingLayer"; both keys set the same value.
  r.Property<std::string>(
      "sortingLayer", [this] { return sortingLayerName; }, [this](const std::string& v) { sortingLayerName = v; },
      FieldFlags::Designer);
  r.Field("sortingOrder", sortingOrder);
}
