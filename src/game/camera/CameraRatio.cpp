/*
 * Fits the camera's viewport to a fixed shape each frame, leaving bars where the screen is taller
 * or wider. Update finds a camera, has ComputeViewport work out the rectangle from the current
 * screen size, and assigns it, so a resized or rotated screen is picked up in the next frame.
 */
#include "game/camera/CameraRatio.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Screen.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"

namespace CameraTools {

static const bool cameraRatioRegistered = TypeRegistry::Instance().AddComponent<CameraRatio>("CameraRatio");

// Replaces whatever the two fields were loaded with, so the shape is 540 by 960 from the start on.
void CameraRatio::Start() {
  WIDTH = 540.f;
  HEIGHT = 960.f;
}

Rect CameraRatio::ComputeViewport(float screenWidth, float screenHeight) {
  // A screen of 1080 x 2400 has aspect 0.45 against 0.5625, a ratio of 0.8: the picture takes 0.8
  // of the height and starts at 0.1. A screen height of zero counts as the target shape and gives
  // the full view.
  targetAspect = WIDTH / HEIGHT;
  windowAspect = screenHeight > 0.f ? screenWidth / screenHeight : targetAspect;
  scaleHeight = windowAspect / targetAspect;
  if (scaleHeight < 1.f) {
    // The screen is relatively taller: full width, bars above and below.
    viewport = {0.f, (1.f - scaleHeight) * heightKoefficient, 1.f, scaleHeight};
  } else {
    scaleWidth = 1.f / scaleHeight;
    viewport = {(1.f - scaleWidth) * widthKoefficient, 0.f, scaleWidth, 1.f};
  }
  return viewport;
}

void CameraRatio::Update() {
  if (!cam) cam = GetComponent<Camera>();
  if (!cam) cam = Camera::main();
  Rect r = ComputeViewport(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
  if (cam) cam->rect = r;
}

void CameraRatio::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("WIDTH", WIDTH);
  r.Field("HEIGHT", HEIGHT);
  r.Field("heightKoefficient", heightKoefficient);
  r.Field("widthKoefficient", widthKoefficient);
  r.Field("cam", cam);
  r.State("targetAspect", targetAspect);
  r.State("windowAspect", windowAspect);
  r.State("scaleHeight", scaleHeight);
  r.State("scaleWidth", scaleWidth);
  r.State("viewport", viewport);
}

}  // namespace CameraTools
