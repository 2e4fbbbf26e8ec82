#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPaths.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerStats.h"
#include "game/menus/GameMenu.h"
#include "game/progress/PlayerPrefsHook.h"
#include "game/tooltips/ToolTipManager.h"
#include "game/tooltips/tooltipEvent.h"
#include "support/PropTableFixture.h"

/// The game's menus (with the tooltip layer), HUD, pause and big tooltip screens on a table of the tests,
/// with a hole, a fire emitter, a magnet, a switcher and its door, a plain prop and an inactive
/// linked object, each far from the others; play has started on the HUD screen.
class TooltipTableFixture : public PropTableFixture {
 protected:
  using Kind = ToolTipManager::TooltipType;

  void SetUp() override {
    GameMenu::ResetForNewRun();
    ResetShared();
    LoadTable(std::filesystem::path(__FILE__).parent_path() / "tooltip_table.json");
    menu = GameMenu::instance();
    ASSERT_NE(menu, nullptr);
    menu->HudContainer();
    Frames(2);  // the manager takes the big screen a frame after its start
    manager = ToolTipManager::instance();
    ASSERT_NE(manager, nullptr);
    tooltipEvent::selectLanguageTextToShow = 0;
  }
  void TearDown() override {
    PropTableFixture::TearDown();
    ResetShared();
  }
  static void ResetShared() {
    PlayerPrefsHook::SetInt("Tooltips", 1);  // help on, whatever an earlier test chose
    GameManager::GameBallPushStarted = false;
    GameManager::Ball_user_manipulation = false;
    tooltipEvent::selectLanguageTextToShow = 0;
    Time::timeScale = 1.f;
  }

  /// A text on an object of its own, as a scene's text component.
  static Text* MakeText(const std::string& s) {
    GameObject* holder = GameObject::Create("Text");
    Text* text = holder->AddComponent<Text>();
    text->text = s;
    return text;
  }
  /// A tooltip event at a point with a Russian and an English text and, unless radius is 0, a
  /// round area; setup sets its designer values before it starts (in the next frame).
  tooltipEvent* MakeEvent(Kind kind, Vec2 at, const std::function<void(tooltipEvent&)>& setup = {},
                          float radius = 0.5f) {
    GameObject* object = GameObject::Create("Tip " + std::to_string(++made));
    object->transform().SetPosition(at);
    object->AddComponent<Text>()->text = "RU " + std::to_string(made);
    GameObject* english = GameObject::Create("En", &object->transform());
    english->AddComponent<Text>()->text = "EN " + std::to_string(made);
    if (radius > 0.f) {
      auto* area = object->AddComponent<CircleCollider2D>();
      area->radius = radius;
      area->isTrigger = true;
    }
    auto* event = object->AddComponent<tooltipEvent>();
    event->CurrentObjectEvent = kind;
    if (setup) setup(*event);
    return event;
  }
  /// The bubble's text while the bubble layer is shown (without the spaces a refresh adds), else "".
  std::string Bubble() const {
    if (!manager->SmallTooltipObj || !manager->SmallTooltipObj->activeSelf()) return "";
    std::string s = manager->SmallTooltipTextRect->GetComponent<Text>()->text;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }

 public:
  static GameObject* Find(const std::string& id) { return ObjectPaths::FindById(id); }

 protected:
  /// Presses (or releases) the mouse at a screen point.
  static void Mouse(Input::PointerAction action, Vec2 screen = {270.f, 100.f}) { Input::QueuePointer(action, screen); }

  GameMenu* menu = nullptr;
  ToolTipManager* manager = nullptr;
  int made = 0;
};
