#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Vec2.h"

class Canvas;
class Graphic;
class RectTransform;
class Transform;

/// What one UI layout read besides the tree: the screen size, the root canvases' settings, every
/// rect's fields and its object's scale, and which graphics take presses. The tree itself (objects,
/// activation, parents, sibling order, components and whether they are enabled) is covered by the
/// versions of the trees that hold the canvases, so that balls, props and effects coming and going
/// elsewhere in the scene do not count. While all of it holds, a fresh layout would compute exactly
/// the same rects, so the UI keeps the last one instead of laying every canvas out again each frame.
class UILayoutInputs final {
 public:
  /// Starts the record of a layout of the tree as it is now, on a screen of this size in pixels.
  void Begin(Vec2 screenPixels);
  void NoteCanvas(const Canvas& canvas);
  void NoteRect(const RectTransform& rect, const Transform& transform);
  void NoteGraphic(const Graphic& graphic);

  /// No object or component came, went, moved or was switched, in any tree that holds a canvas,
  /// since the record began. Checked first: until it holds, the recorded components may be gone.
  /// When the trees hold through changes elsewhere, the record counts from the present tree
  /// version on, so the next check in the same frame is one comparison.
  bool TreeHolds();
  /// A layout on this screen now would read just what was recorded, bit for bit.
  bool Hold(Vec2 screenPixels);

 private:
  /// A canvas's settings and the scale the layout gave it.
  using CanvasValues = std::array<float, 7>;
  /// The bits of a rect's five fields (a pair of floats each), of its object's scale (x, y), and
  /// whether its computed rect was moved by hand: read for every rect in every frame, a pair at a
  /// time.
  using RectValues = std::array<std::uint64_t, 7>;

  static CanvasValues ValuesOf(const Canvas& canvas);
  static RectValues ValuesOf(const RectTransform& rect, const Transform& transform);

  struct CanvasEntry {
    const Canvas* canvas;
    CanvasValues values;
  };
  struct RectEntry {
    const RectTransform* rect;
    const Transform* transform;
    RectValues values;
  };
  struct GraphicEntry {
    const Graphic* graphic;
    bool raycastTarget;
  };

  /// Every root object that holds an enabled canvas (nested ones too: whether a canvas is a root
  /// canvas depends on its ancestors) is unchanged since the record began.
  bool CanvasTreesHold() const;

  std::uint64_t treeVersion_ = ~std::uint64_t{0};
  std::uint64_t canvasesVersion_ = ~std::uint64_t{0};
  bool begun_ = false;
  Vec2 screen_;
  std::vector<CanvasEntry> canvases_;
  std::vector<RectEntry> rects_;
  std::vector<GraphicEntry> graphics_;
};
