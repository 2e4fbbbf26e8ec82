/*
 * Shows a body's tilt by swapping pictures instead of turning the sprite. Start makes two copies
 * of the template: a still one that follows the body and an animated one kept far away. Update
 * then moves the first copy and gives it the picture that SideBehaviour names for the present
 * rotation.
 */
#include "game/hazards/AnimatedVisualBox.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/hazards/SideBehaviour.h"

HOLESHOT_COMPONENT(AnimatedVisualBox);

GameObject* AnimatedVisualBox::CopyPicture(GameObject& pictureTemplate, Vec3 position, bool animated) {
  GameObject* copy = Object::Instantiate(pictureTemplate, position, 0.f);
  if (!copy) return nullptr;
  // Set before the copy is shown, so a still copy does not become visible with its animation
  // running.
  if (auto* animator = copy->GetComponent<Animator>()) animator->SetEnabled(animated);
  copy->SetActive(true);
  return copy;
}

void AnimatedVisualBox::ShowTilt(GameObject* picture, const Rigidbody2D* body, float initalAngle, float divisor) {
  if (!picture || !body) return;
  std::string sprite = SideBehaviour::TiltSprite(body->rotation(), initalAngle, divisor);
  // An empty name means there is no picture to show, and the last one stays.
  if (sprite.empty()) return;
  if (auto* renderer = picture->GetComponent<SpriteRenderer>()) renderer->sprite = sprite;
}

void AnimatedVisualBox::Start() {
  rb = GetComponent<Rigidbody2D>();
  if (GameObject* pictureTemplate = AnimatedBox.get()) {
    AnimatedBoxInstatiated = CopyPicture(*pictureTemplate, transform().position(), false);
    AnimatedBoxInstatiatedStatic = CopyPicture(*pictureTemplate, kFarPlace, true);
  }
  // Tilt is measured from here, so a box placed at 30 degrees and now at 75 has tilted by 45.
  if (Rigidbody2D* body = rb.get()) initalAngle = body->rotation();
}

void AnimatedVisualBox::Update() {
  GameObject* picture = AnimatedBoxInstatiated.get();
  if (!picture) return;
  // Only the position is copied; the rotation is left to the picture.
  picture->transform().SetPosition(transform().position());
  ShowTilt(picture, rb.get(), initalAngle, kTiltDivisor);
}

void AnimatedVisualBox::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("AnimatedBox", AnimatedBox);
  r.State("AnimatedBoxInstatiated", AnimatedBoxInstatiated);
  r.State("AnimatedBoxInstatiatedStatic", AnimatedBoxInstatiatedStatic);
  r.State("rb", rb);
  r.State("initalAngle", initalAngle);
}

void AnimatedVisualBox::Describe(ClassBuilder& t) {
  t.Summary("The tilting picture of a box that does not break: a copy follows the body with its tilt picture.");
}
