#pragma once
#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"

class Camera;
class ClassBuilder;

namespace CameraTools {

/// Keeps the play field's 540 x 960 shape on any screen by letterboxing or pillarboxing the camera.
class CameraRatio final : public Component {
 public:
  float WIDTH = 540.f;
  float HEIGHT = 960.f;
  /// Where the picture sits inside the spare room (0.5 centres it).
  float heightKoefficient = 0.5f;
  float widthKoefficient = 0.5f;
  /// Its own object's camera, else the main camera.
  Ref<Camera> cam;

  float targetAspect = 0.f;
  float windowAspect = 0.f;
  float scaleHeight = 0.f;
  float scaleWidth = 0.f;
  Rect viewport{0.f, 0.f, 1.f, 1.f};

  void Start() override;
  void Update() override;
  /// The viewport rectangle for a screen of this many pixels.
  Rect ComputeViewport(float screenWidth, float screenHeight);

  void Reflect(Reflector& r) override;
};

}  // namespace CameraTools
