/*
 * Shows award texts by cloning one registered template. ShowCopy clones it and calls ShowPopupTxt,
 * which sets the end of its life, writes the text, slides it into view and sets `is_showed`;
 * Update then lifts and fades the copy. An instance whose `is_showed` is false, such as the
 * waiting template, deactivates itself at its first Update.
 */
#include "game/holes/PopupPointsText.h"

#include <charconv>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/TextRenderer.h"
#include "game/localisation/Localisation.h"
#include "game/menus/BaseHudMenu.h"

HOLESHOT_COMPONENT(PopupPointsText);

namespace {
// 25 gives "25" and 2.5 gives "2.5". The bound on the size keeps the cast within the range of long
// long.
std::string PointsNumber(float points) {
  // Whole values as integers; others in the shortest form that reads back the same float.
  if (std::isfinite(points) && points == std::trunc(points) && std::fabs(points) < 1e15f)
    return std::to_string(static_cast<long long>(points));
  char buffer[48];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, points);
  return error == std::errc() ? std::string(buffer, end) : std::string("?");
}
}  // namespace

// 25 points give "+25 ": the trailing space stays even without the word. The plus sign is fixed,
// so -5 would read "+-5 ".
std::string PopupPointsText::AwardText(float PointsAmount, bool TextMsg) {
  std::string text = "+" + PointsNumber(PointsAmount) + " ";
  if (TextMsg) text += Localisation::Instance().PointsPopUp;
  return text;
}

PopupPointsText* PopupPointsText::Template() {
  GameObject* holder = BaseHudMenu::PopupPointsStatic.get();
  return holder ? holder->GetComponent<PopupPointsText>() : nullptr;
}

// The returned copy destroys itself after kLifetime, so a caller must not hold the plain pointer
// longer than that.
PopupPointsText* PopupPointsText::ShowCopy(float PointsAmount, Vec3 pos, bool TextMsg) {
  PopupPointsText* original = Template();
  if (!original) return nullptr;
  PopupPointsText* copy = Object::Instantiate(*original, pos, 0.f);
  if (copy) copy->ShowPopupTxt(PointsAmount, pos, TextMsg);
  return copy;
}

// Copies wake here too, but the filled slot keeps them from registering in the template's place.
void PopupPointsText::Awake() {
  if (!BaseHudMenu::PopupPointsStatic) RegisterAsTemplate();
}

void PopupPointsText::RegisterAsTemplate() {
  BaseHudMenu::PopupPointsStatic = &gameObject();
  // Kept across loads only as a root: keeping a child would drag its whole root along. A child
  // template serves its own scene, and the next scene's pop-up takes over once it is gone.
  if (!gameObject().parent())
    Object::DontDestroyOnLoad(&gameObject());
  else
    Log::Warning(gameObject().name() + ": the points pop-up template is not a root object and ends with its scene");
}

void PopupPointsText::ShowPopupTxt(float PointsAmount, Vec3 pos, bool TextMsg) {
  Object::Destroy(&gameObject(), kLifetime);
  // The template hides itself in Update, so a copy of it can start inactive and would then not be
  // updated.
  gameObject().SetActive(true);
  transform().SetPosition(pos);
  const std::string text = AwardText(PointsAmount, TextMsg);
  for (TextRenderer* label : Labels()) {
    label->text = text;
    label->color.a = 1.f;
  }
  // Must follow the position and the text, because it measures the label as it now stands.
  KeepInView();
  shownTime = 0.f;
  is_showed = true;
}

void PopupPointsText::KeepInView() {
  // An award at the edge of the field would write half of its text off the screen.
  Camera* camera = Camera::main();
  GameObject* holder = GoalPointsTextRect.get();
  GameObject& moved = holder ? *holder : gameObject();
  TextRenderer* label = moved.GetComponent<TextRenderer>();
  if (!camera || !label) return;
  const Bounds block = label->bounds();
  if (block.size().x <= 0.f) return;
  const float left = camera->ViewportToWorldPoint(Vec3(0.f, 0.f)).x + kViewMargin;
  const float right = camera->ViewportToWorldPoint(Vec3(1.f, 1.f)).x - kViewMargin;
  // Margins turn a view from -5 to 5 into -4.9 to 4.9, so a block from 4.2 to 5.4 shifts by -0.5.
  // A block wider than that is centred, cutting both ends equally.
  float shift = 0.f;
  if (block.max().x - block.min().x > right - left)
    shift = (left + right) * 0.5f - block.center.x;
  else if (block.min().x < left)
    shift = left - block.min().x;
  else if (block.max().x > right)
    shift = right - block.max().x;
  if (shift != 0.f) moved.transform().Translate(Vec3(shift, 0.f, 0.f));
}

void PopupPointsText::Update() {
  if (!is_showed) {
    gameObject().SetActive(false);
    return;
  }
  shownTime += Time::deltaTime;
  transform().Translate(Vec3(0.f, riseSpeed * Time::deltaTime, 0.f));
  // Without a fade time the text stays opaque to its end, and the division below is avoided.
  if (fadeSeconds <= 0.f) return;
  // With the default times alpha stays 1 until 1 s, is 0.5 at 1.25 s and reaches 0 at 1.5 s.
  const float alpha = Mathf::Clamp01((kLifetime - shownTime) / fadeSeconds);
  for (TextRenderer* label : Labels()) label->color.a = alpha;
}

std::vector<TextRenderer*> PopupPointsText::Labels() const {
  GameObject* holder = GoalPointsTextRect.get();
  return (holder ? *holder : gameObject()).GetComponentsInChildren<TextRenderer>(true);
}

void PopupPointsText::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("GoalPointsTextRect", GoalPointsTextRect);
  r.Field("riseSpeed", riseSpeed);
  r.Field("fadeSeconds", fadeSeconds);
  r.State("is_showed", is_showed);
  r.State("shownTime", shownTime);
}

void PopupPointsText::Describe(ClassBuilder& t) {
  t.Method("ShowPopupTxt", &PopupPointsText::ShowPopupTxt)
      .StaticMethod("AwardText", &PopupPointsText::AwardText)
      .StaticMethod("ShowCopy", &PopupPointsText::ShowCopy)
      .Summary("A floating \"+points\" text where points were earned; the first one is the run's template.");
}
