#include "game/holes/FireworksLevelFinishStatic.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

HOLESHOT_COMPONENT(FireworksLevelFinishStatic);

void FireworksLevelFinishStatic::Awake() {
  if (!StaticInstance) {
    StaticInstance = this;
    Object::DontDestroyOnLoad(&gameObject());
    mainInstance = true;
  }
  gameObject().SetActive(false);
}

void FireworksLevelFinishStatic::InitFireworks() {
  FireworksLevelFinishStatic* kept = instance();
  (kept ? *kept : *this).Show();
}

void FireworksLevelFinishStatic::Show() {
  // The view may have followed the ball far from where the fireworks were placed.
  Camera* camera = Camera::main();
  if (camera) {
    Vec3 centre = camera->transform().position();
    transform().SetPosition(Vec3(centre.x, centre.y, transform().position().z));
  }
  shownOverView_ = camera ? Ref<GameObject>(&camera->gameObject()) : Ref<GameObject>();
  showingOverView_ = camera != nullptr;
  gameObject().SetActive(true);
  for (ParticleSystem* particles : GetComponentsInChildren<ParticleSystem>()) {
    particles->Clear();
    particles->Play();
  }
  // A second completion within the 12 s shows them for another 12 s.
  StopRoutine(hideRoutine_);
  hideRoutine_ = StartRoutine(HideLater());
}

void FireworksLevelFinishStatic::Update() {
  // A level left quickly (its continue pressed at once) takes its fireworks with it.
  if (showingOverView_ && !shownOverView_) {
    Hide();
    return;
  }
  // The level-complete screen stops game time, and particles live in game time: the frame's
  // missing real time is given to them here, so that the fireworks go on over the stopped game.
  const float real = std::min(Time::unscaledDeltaTime, Time::maximumDeltaTime);
  const float missing = real - Time::deltaTime;
  if (missing <= 0.f) return;
  const float scaled = Time::deltaTime;
  Time::deltaTime = missing;
  for (ParticleSystem* particles : GetComponentsInChildren<ParticleSystem>()) particles->Update();
  Time::deltaTime = scaled;
}

Routine FireworksLevelFinishStatic::HideLater() {
  co_await RealSeconds(kShowSeconds);
  Hide();
}

void FireworksLevelFinishStatic::Hide() {
  showingOverView_ = false;
  shownOverView_ = Ref<GameObject>();
  for (ParticleSystem* particles : GetComponentsInChildren<ParticleSystem>()) particles->Clear();
  gameObject().SetActive(false);
}

void FireworksLevelFinishStatic::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.State("mainInstance", mainInstance);
}

void FireworksLevelFinishStatic::Describe(ClassBuilder& t) {
  t.Method("InitFireworks", &FireworksLevelFinishStatic::InitFireworks)
      .Static("StaticInstance", &StaticInstance)
      .StaticProperty<Ref<FireworksLevelFinishStatic>>(
          "instance", [] { return StaticInstance; }, [](const Ref<FireworksLevelFinishStatic>&) {})
      .Summary("Fireworks of a completed level: one kept instance, shown for 12 s of real time.");
}
