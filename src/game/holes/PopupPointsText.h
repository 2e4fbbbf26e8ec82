#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"

class GameObject;
class TextRenderer;

/// A floating "+points" text in the world where points were earned. The first one created becomes
/// the run's template (`BaseHudMenu::PopupPointsStatic`) and is kept across scene loads; awards show
/// copies of it, each removed 1.5 s after it was shown. A pop-up that is not shown hides itself.
class PopupPointsText final : public Component {
 public:
  /// The object whose TextRenderers (with those of its children, such as a shadow) show the award
  /// (designer); empty: this object's own.
  Ref<GameObject> GoalPointsTextRect;
  /// World units a shown pop-up rises per second.
  float riseSpeed = 0.8f;
  /// Seconds before the end of its life a shown pop-up starts to fade out.
  float fadeSeconds = 0.5f;
  /// This copy is in use.
  bool is_showed = false;
  /// Seconds since this copy was shown.
  float shownTime = 0.f;

  /// Seconds a shown pop-up lives.
  static constexpr float kLifetime = 1.5f;
  /// World units kept between the text and the edges of the view.
  static constexpr float kViewMargin = 0.1f;

  /// Shows this copy at pos (a world point): "+", the points, a space, and the current language's
  /// points word when TextMsg. The copy destroys itself after kLifetime seconds of game time.
  void ShowPopupTxt(float PointsAmount, Vec3 pos, bool TextMsg);
  /// The award text; whole points are written without decimals.
  static std::string AwardText(float PointsAmount, bool TextMsg);
  /// The registered template's pop-up, or null.
  static PopupPointsText* Template();
  /// Shows a copy of the template at pos; null (and nothing shown) without a template.
  static PopupPointsText* ShowCopy(float PointsAmount, Vec3 pos, bool TextMsg);

  void Awake() override;
  void Update() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  std::vector<TextRenderer*> Labels() const;
  void RegisterAsTemplate();
  /// Slides the text sideways so that all of it lies inside the main camera's view.
  void KeepInView();
};
