/*
 * Maps points between world units, screen pixels and viewport fractions for an orthographic
 * camera, and finds the main camera. The conversions start from pixelRect, the clamped viewport in
 * pixels, and pixelsPerUnit, the zoom derived from its height. World and viewport points convert
 * by way of screen pixels. Camera rotation plays no part in the mapping.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MethodBinder.h"
#include "engine/core/Reflector.h"
#include "engine/core/Screen.h"
#include "engine/core/TypeRegistry.h"

HOLESHOT_COMPONENT(Camera);

namespace {
/// The cameras on active objects as the tree last stood: asked for several times a frame while the
/// player aims, listed again only after a change of the tree (which every activation, enabling,
/// creation and destruction is). Tags are read at each call, since a tag changes no tree.
struct CamerasOfTree {
  // Starts at the largest 64-bit value, so that the first comparison fails and the list gets
  // filled.
  std::uint64_t version = ~std::uint64_t{0};
  std::vector<Ref<Camera>> cameras;
};

// Returns the shared static list, which a later call may rebuild in place; don't keep the
// reference across changes of the tree.
const std::vector<Ref<Camera>>& CamerasInSceneOrder() {
  static CamerasOfTree listed;
  if (listed.version != GameObject::treeVersion()) {
    listed.cameras.clear();
    for (Camera* c : Object::FindObjectsOfType<Camera>()) listed.cameras.emplace_back(c);
    listed.version = GameObject::treeVersion();
  }
  return listed.cameras;
}
}  // namespace

// The first active camera tagged MainCamera wins; without one, the first active camera in the list
// serves, and null means there is none.
Camera* Camera::main() {
  Camera* first = nullptr;
  for (const Ref<Camera>& ref : CamerasInSceneOrder()) {
    Camera* c = ref.get();
    // A listed reference may be empty, and the active state is tested anew at each call.
    if (!c || !c->isActiveAndEnabled()) continue;
    if (c->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

Rect Camera::pixelRect() const {
  // Clamps the edges, not the size, so a viewport partly off screen is cut: edges at -0.25 and
  // 0.75 on an 800 pixel wide screen cover pixels 0 to 600.
  float x0 = std::clamp(rect.x, 0.f, 1.f), y0 = std::clamp(rect.y, 0.f, 1.f);
  float x1 = std::clamp(rect.xMax(), 0.f, 1.f), y1 = std::clamp(rect.yMax(), 0.f, 1.f);
  auto w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  return {x0 * w, y0 * h, std::max(0.f, x1 - x0) * w, std::max(0.f, y1 - y0) * h};
}

// Adding 0.5 before the cast rounds to the nearest pixel, so 599.6 becomes 600.
int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width + 0.5f); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height + 0.5f); }

float Camera::aspect() const {
  Rect r = pixelRect();
  return r.height > 0.f ? r.width / r.height : 1.f;
}

float Camera::pixelsPerUnit() const {
  // A degenerate size or viewport would divide by zero in every conversion; treat it as one pixel per unit.
  float h = pixelRect().height;
  // orthographicSize is half the visible height: 600 pixels at size 5 give 60 pixels per unit.
  // Width has no influence, so a wider viewport shows more world.
  return orthographicSize > 1e-6f && h > 0.f ? h / (2.f * orthographicSize) : 1.f;
}

Vec2 Camera::center() const { return transform().position(); }

// The camera's position lands in the middle of its viewport. In an 800 by 600 viewport at the
// origin with 60 pixels per unit, a point 2 units to the right gets x = 400 + 120 = 520. The z
// returned is relative to the camera.
Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Rect r = pixelRect();
  Vec2 c = center();
  float ppu = pixelsPerUnit();
  float z = world.z - transform().position().z;
  return {r.x + r.width * 0.5f + (world.x - c.x) * ppu, r.y + r.height * 0.5f + (world.y - c.y) * ppu, z};
}

// Inverse of WorldToScreenPoint, so both must change together; pixel 520 in that example leads
// back to 2 units right of the camera.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Rect r = pixelRect();
  Vec2 c = center();
  float ppu = pixelsPerUnit();
  float z = screen.z + transform().position().z;
  return {c.x + (screen.x - r.x - r.width * 0.5f) / ppu, c.y + (screen.y - r.y - r.height * 0.5f) / ppu, z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
  Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
  Rect r = pixelRect();
  // A viewport without width or height yields 0 on that axis instead of dividing by zero.
  return {r.width > 0 ? (s.x - r.x) / r.width : 0.f, r.height > 0 ? (s.y - r.y) / r.height : 0.f, s.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const { return ScreenToWorldPoint(ViewportToScreenPoint(viewport)); }
Vec3 Camera::WorldToViewportPoint(Vec3 world) const { return ScreenToViewportPoint(WorldToScreenPoint(world)); }

void Camera::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("orthographicSize", orthographicSize);
  r.Field("backgroundColor", backgroundColor);
  // The viewport values are stored as given; pixelRect clamps them when they are used.
  r.Property<float>(
      "viewportX", [this] { return rect.x; }, [this](float v) { rect.x = v; }, FieldFlags::Designer);
  r.Property<float>(
      "viewportY", [this] { return rect.y; }, [this](float v) { rect.y = v; }, FieldFlags::Designer);
  r.Property<float>(
      "viewportWidth", [this] { return rect.width; }, [this](float v) { rect.width = v; }, FieldFlags::Designer);
  r.Property<float>(
      "viewportHeight", [this] { return rect.height; }, [this](float v) { rect.height = v; }, FieldFlags::Designer);
  // Pixel sizes are derived from the viewport and the screen, so the setters ignore what is
  // written.
  r.Property<int>(
      "pixelWidth", [this] { return pixelWidth(); }, [](int) {});
  r.Property<int>(
      "pixelHeight", [this] { return pixelHeight(); }, [](int) {});
}

void Camera::Describe(ClassBuilder& t) {
  t.Summary("Orthographic 2D camera; the main one draws the world.");
  t.Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint);
  t.Method("WorldToScreenPoint", &Camera::WorldToScreenPoint);
  t.Method("ViewportToWorldPoint", &Camera::ViewportToWorldPoint);
  t.Method("WorldToViewportPoint", &Camera::WorldToViewportPoint);
}
