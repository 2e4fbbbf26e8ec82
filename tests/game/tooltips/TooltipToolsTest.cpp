/*
 * Checks two helper components: one logs the texts below its object and switches those objects
 * off, the other keeps a bubble placed over a hooked object. Both get their fields after
 * AddComponent and do their work in the frames that follow, so each test sets everything up before
 * it calls Frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/tooltips/DummyTolltipExtends.h"
#include "game/tooltips/TestTooltipHandler.h"
#include "game/tooltips/TooltipListner.h"
#include "game/tooltips/TooltipTableFixture.h"

namespace {

class TooltipToolsTest : public TooltipTableFixture {};

TEST_F(TooltipToolsTest, TheListingLogsEachTooltipsTextAndSwitchesItOff) {
  GameObject* list = GameObject::Create("Level Tips");
  for (const char* name : {"Magnet", "Fire"}) {
    GameObject* child = GameObject::Create(name, &list->transform());
    child->AddComponent<Text>()->text = std::string("About the ") + name;
  }
  // The panel has no text of its own. The plain listing therefore shows it with an empty entry,
  // while the canvas walk goes down to its label.
  GameObject* panel = GameObject::Create("Panel", &list->transform());
  GameObject::Create("Label", &panel->transform())->AddComponent<Text>()->text = "Deep text";
  auto* listing = list->AddComponent<TooltipListner>();
  listing->SearchTooltips = true;
  listing->SearchCanvas = true;
  // Drops what was logged during the setup.
  Log::TakeRecent();
  Frames(1);
  std::string lines;
  // The separator keeps entries apart, so each expected string must lie within a single log entry.
  for (const std::string& line : Log::TakeRecent()) lines += line + "|";
  EXPECT_NE(lines.find("List of Game Strings: \n---\nObject:Magnet\nAbout the Magnet\n---\nObject:Fire\nAbout the "
                       "Fire\n---\nObject:Panel\n\n"),
            std::string::npos)
      << lines;
  EXPECT_NE(
      lines.find("Canvas Content: From:Magnet\n\nAbout the Magnet\nFrom:Fire\n\nAbout the Fire\nFrom:Panel\n\nDeep "
                 "text\n"),
      std::string::npos)
      << lines;
  for (const auto& child : list->children()) EXPECT_FALSE(child->activeSelf()) << child->name();
  EXPECT_FALSE(panel->children().front()->activeSelf()) << "the canvas walk switches off what it visits";
}

TEST_F(TooltipToolsTest, TheTestHandlerKeepsABubbleOverItsObject) {
  // A child of the tooltip layer, so that its anchored position is in the same canvas units as
  // GetCanvaspoint's result.
  GameObject* bubble = GameObject::Create("Test Bubble", &manager->SmallTooltipObj->transform());
  bubble->AddComponent<RectTransform>();
  GameObject* hooked = GameObject::Create("Hooked");
  auto* handler = GameObject::Create("Handler")->AddComponent<TestTooltipHandler>();
  handler->TooltipObj = bubble;
  handler->HookedObj = hooked;
  DummyTolltipExtends* extras = manager->Extends();
  for (Vec2 at : {Vec2{0.f, 0.f}, Vec2{2.f, 3.f}, Vec2{-9.f, -9.f}}) {
    hooked->transform().SetPosition(at);
    Frames(1);
    Vec2 screen = ToolTipManager::ScreenPositionOf(*hooked);
    Vec2 expected = extras->GetCanvaspoint(screen.x, screen.y);
    Vec2 placed = bubble->GetComponent<RectTransform>()->anchoredPosition;
    EXPECT_NEAR(placed.x, expected.x, 1e-3f);
    EXPECT_NEAR(placed.y, expected.y, 1e-3f);
  }
  // The object still stands at the last point, -9, so its x must equal that of a point far to the
  // left.
  EXPECT_NEAR(bubble->GetComponent<RectTransform>()->anchoredPosition.x, extras->GetCanvaspoint(-1e4f, 0.f).x, 1e-3f)
      << "far off the screen it waits at the placing area's edge";
}

}  // namespace
