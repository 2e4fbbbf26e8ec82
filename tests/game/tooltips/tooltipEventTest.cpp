/*
 * Checks when a tooltip event puts its text in the bubble: the ball enters an area, the score or a
 * prop changes, a press or signal arrives, or time passes. A test makes its event with MakeEvent,
 * runs frames so that event and physics catch up, causes the change and runs frames again. Two
 * results are kept apart: Shown compares the bubble's present text, while isShowed tells whether
 * the event counts as done, and some tests expect them to differ. Tests that loop over cases reuse
 * one table, so Clean runs before each case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/hazards/FireEmiter.h"
#include "game/holes/BaseHoleObject.h"
#include "game/level/GameConditions.h"
#include "game/mechanisms/MagnetObj.h"
#include "game/menus/HudContainerScript.h"
#include "game/tooltips/TooltipTableFixture.h"

namespace {

class TooltipEventTest : public TooltipTableFixture {
 public:  // the cases' steps reach into the table
  // The base has to come first: Find needs the table's objects, and the manager is used below.
  void SetUp() override {
    TooltipTableFixture::SetUp();
    stats = PlayerStats::_instance.get();
    rules = GameConditions::instance();
    hole = Find("hole")->GetComponent<BaseHoleObject>();
    fire = Find("fire")->GetComponent<FireEmiter>();
    // Something has been shown in this level already: each event is asked once (the level's
    // first tooltip has a test of its own).
    manager->tooltipcounter = 1;
  }
  /// The ball comes from below into the area around the point (and stays there).
  void BallEnters(Vec2 at) {
    // One ball serves the whole test; a ball the test has made itself is kept.
    if (!ball) ball = FloatingBall(at - Vec2{0.f, 3.f});
    ball->SetPosition(at - Vec2{0.f, 3.f});
    // Frames outside the area let a ball already standing at the point leave it, so that the next
    // move counts as a new entry.
    Frames(2);
    ball->SetPosition(at);
    Frames(3);
  }
  // Compares with the first language's text, so it does not fit an event shown in another
  // language. The empty check guards the index while an event has no texts yet.
  bool Shown(const tooltipEvent* e) const { return !e->TipText.empty() && Bubble() == e->TipText[0]->text; }
  /// Another text is up.
  void OtherBubble() { manager->Show(Find("prop"), Kind::point, MakeText("other"), false, false, true, false); }
  /// Nothing of earlier cases is left: no bubble, score 0, the prop on, the linked object off.
  void Clean() {
    manager->CloseBigTooltip();
    stats->currScore = 0;
    // The cases switch the prop off but do not destroy it, so Find must still return it here.
    // Changes to the hole, the fire or the HUD are not undone.
    Find("prop")->SetActive(true);
    Find("linked")->SetActive(false);
  }

  // These pointers are borrowed and looked up afresh for each test; nothing here deletes them.
  PlayerStats* stats = nullptr;
  GameConditions* rules = nullptr;
  BaseHoleObject* hole = nullptr;
  FireEmiter* fire = nullptr;
  // Null until the first BallEnters, or until a test assigns its own.
  Rigidbody2D* ball = nullptr;
};

TEST_F(TooltipEventTest, AreaEntryFollowsTheRulesOfEachKind) {
  struct Case {
    const char* name;
    Kind kind;
    // Runs after the event's first frame, so it changes an event that already exists in the scene;
    // empty means no change.
    std::function<void(TooltipEventTest&, tooltipEvent&)> setup;  // before the entry
    bool shown;
  };
  // Most rules come as a pair that differs in one condition, so a failure points at that
  // condition. Few points, for example, is refused at 49 and shown at 50.
  const Case cases[] = {
      {"a plain area", Kind::BoxHandArea, {}, true},
      {"activated by a press only", Kind::BoxHandArea, [](auto&, auto& e) { e.IsActivateByClick = true; }, false},
      {"a barrel without its prop", Kind::Barrel, {}, false},
      {"a barrel with its prop", Kind::Barrel, [](auto& t, auto& e) { e.AssignedTooltipObject = t.Find("prop"); },
       true},
      {"a click tooltip", Kind::ClickActivated, {}, false},
      {"few points, below the limit", Kind::FewPointsCollected, [](auto& t, auto&) { t.stats->currScore = 49; }, false},
      {"few points, at the limit", Kind::FewPointsCollected, [](auto& t, auto&) { t.stats->currScore = 50; }, true},
      {"a hole tooltip, its hole hidden", Kind::HolePoint,
       [](auto& t, auto& e) {
         e.AssignedTooltipObject = t.Find("prop");
         t.Find("prop")->SetActive(false);
       },
       false},
      {"a hole tooltip, its hole shown", Kind::HolePoint,
       [](auto& t, auto& e) { e.AssignedTooltipObject = t.Find("prop"); }, true},
      {"its linked tooltip still off", Kind::BoxHandArea,
       [](auto& t, auto& e) {
         // Clean has left the prop on, so the linked object being off is all that can block this
         // entry.
         e.AssignedTooltipObject = t.Find("prop");
         e.ActivateOtherTooltip = t.Find("linked");
       },
       false},
      {"its linked tooltip on", Kind::BoxHandArea,
       [](auto& t, auto& e) {
         e.AssignedTooltipObject = t.Find("prop");
         e.ActivateOtherTooltip = t.Find("linked");
         t.Find("linked")->SetActive(true);
       },
       true},
      {"a point, its object off", Kind::point,
       [](auto& t, auto& e) {
         e.AssignedTooltipObject = t.Find("prop");
         t.Find("prop")->SetActive(false);
       },
       false},
      {"a fire while another text is up", Kind::fire, [](auto& t, auto&) { t.OtherBubble(); }, false},
      {"a fire with nothing up", Kind::fire, {}, true},
  };
  // Events of earlier cases stay in the scene, so each case gets its own spot 5 units further on:
  // 45, 50, 55 and so forth.
  float x = 40.f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clean();
    x += 5.f;
    tooltipEvent* e = MakeEvent(c.kind, {x, -40.f});
    Frames(1);
    if (c.setup) c.setup(*this, *e);
    BallEnters({x, -40.f});
    EXPECT_EQ(Shown(e), c.shown);
    // A refused entry must not use the event up.
    EXPECT_EQ(e->isShowed, c.shown);
  }
}

TEST_F(TooltipEventTest, AMagnetsTipWaitsUntilTheBallIsAboutToPassTheLimitMarker) {
  tooltipEvent* e =
      MakeEvent(Kind::magnet, {-21.5f, 0.f}, [&](tooltipEvent& t) { t.AssignedTooltipObject = Find("magnet"); });
  MagnetObj* magnet = Find("magnet")->GetComponent<MagnetObj>();
  // Long enough to keep the magnet working through the few frames of this test.
  magnet->MagnetWaveDuration = 30.f;
  magnet->pushByUser();
  // With reach, the ball also gets its 0.55 trigger circle besides the solid one of 0.2.
  ball = FloatingBall({-19.f, 0.f}, {}, true);
  Frames(3);  // the working magnet tracks the ball, short of its marker
  ASSERT_TRUE(magnet->checkSideTooltipConditions());
  // The ball is at rest here, so half a second ahead it is still at -21.5 and the tip has to wait.
  ball->SetPosition({-21.5f, 0.f});
  Frames(3);
  EXPECT_FALSE(Shown(e));
  EXPECT_FALSE(e->isCollided) << "the entry was not handled";
  // Takes the ball out of the area, so that coming back is a second entry.
  ball->SetPosition({-21.5f, -5.f});
  Frames(3);
  ball->SetPosition({-21.5f, 0.f});
  // At 8 units a second, half a second ahead of -21.5 is -17.5, whereas -19 was still short of the
  // marker.
  ball->SetVelocity({8.f, 0.f});  // half a second ahead it is past the marker
  Frames(2);
  EXPECT_TRUE(Shown(e));
}

TEST_F(TooltipEventTest, AnEventTouchedTwiceShowsOnce) {
  tooltipEvent* e = MakeEvent(Kind::Teleport, {40.f, -60.f});
  BallEnters({40.f, -60.f});
  ASSERT_TRUE(Shown(e));
  EXPECT_EQ(manager->tooltipcounter, 2);
  // The bubble must be empty before the second entry, or the old text would pass for a new
  // showing.
  manager->CloseBigTooltip();
  BallEnters({40.f, -60.f});
  EXPECT_EQ(Bubble(), "");
  EXPECT_EQ(manager->tooltipcounter, 2);
}

TEST_F(TooltipEventTest, WatchedConditionsShowTheirEvents) {
  HudContainerScript* hud = GameMenu::hudContainerScriptStatic.get();
  ASSERT_NE(hud, nullptr);
  struct Case {
    const char* name;
    Kind kind;
    const char* assigned;  // the prop's id, or none
    // True for kinds that hold back while another text is up; the others replace it at once.
    bool waitsForOtherText;
    std::function<void(TooltipEventTest&)> happen;
  };
  const Case cases[] = {
      {"the points target is reached", Kind::BushPoints, nullptr, false, [](auto& t) { t.stats->currScore = 100; }},
      {"a hole's pull area works", Kind::HoleWarn, "hole", true,
       [](auto& t) { t.hole->enableEffectorGameover = true; }},
      {"the fire burns", Kind::fire, "fire", true, [](auto& t) { t.fire->ThisActivated = true; }},
      {"the plane button shows", Kind::PlaneBonusActivate, nullptr, true,
       [hud](auto&) { hud->buttonPlane->gameObject().SetActive(true); }},
      {"the big-ball button shows", Kind::BallBonusActivate, nullptr, true,
       [hud](auto&) { hud->buttonBallPlace->gameObject().SetActive(true); }},
      {"the plane slider shows", Kind::PlaneBonusSliderActivate, nullptr, true,
       [hud](auto&) { hud->sliderPlane->gameObject().SetActive(true); }},
      {"the ball is fast enough", Kind::VelocityNotify, nullptr, false,
       [](auto& t) { t.rules->IsWinVelocityLevelMarker = true; }},
      {"the pyramid has opened", Kind::Pyramid, "prop", true, [](auto& t) { t.Find("prop")->SetActive(false); }},
      {"the hole turns gold", Kind::GoldHole, "hole", true,
       [](auto& t) { t.hole->currentHoletype = PointTargetType::GoldGameFinish; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clean();
    // The object is assigned in the callback, before the frames below, so the event does not watch
    // without it.
    tooltipEvent* e = MakeEvent(c.kind, {0.f, 60.f}, [&](tooltipEvent& t) {
      if (c.assigned) t.AssignedTooltipObject = Find(c.assigned);
    });
    Frames(3);
    EXPECT_FALSE(e->isShowed) << "nothing to tell yet";
    // The other text goes up before the condition comes true, which separates the two groups: the
    // points target replaces it within three frames, the burning fire waits for the close below.
    OtherBubble();
    c.happen(*this);
    Frames(3);
    EXPECT_EQ(Shown(e), !c.waitsForOtherText);
    // For a kind that did not wait, this closes its own tip, and only isShowed is left to check.
    manager->CloseBigTooltip();
    Frames(3);
    if (c.waitsForOtherText) {
      EXPECT_TRUE(Shown(e)) << "shown once the other text has gone";
    }
    EXPECT_TRUE(e->isShowed);
    // The next case places its event at this same spot. Clean leaves conditions such as the
    // burning fire in force, so a new case needs one that no earlier case has set.
    Object::Destroy(&e->gameObject());
    Frames(1);
  }
}

TEST_F(TooltipEventTest, ABarrelThatIsGoneSwitchesOnItsLinkedTooltip) {
  tooltipEvent* e = MakeEvent(Kind::Barrel, {0.f, 80.f}, [&](tooltipEvent& t) {
    t.AssignedTooltipObject = Find("prop");
    t.ActivateOtherTooltip = Find("linked");
  });
  Frames(3);
  EXPECT_FALSE(Find("linked")->activeSelf());
  // Destroyed rather than switched off: the event must notice that its object no longer exists. No
  // ball takes part, so this is noticed while frames run.
  Object::Destroy(Find("prop"));
  Frames(3);
  ASSERT_NE(Find("linked"), nullptr);
  EXPECT_TRUE(Find("linked")->activeSelf());
  EXPECT_FALSE(e->isShowed) << "it only opens the way for the linked tooltip";
}

TEST_F(TooltipEventTest, APointsLimitedFiresTipOpensWithTheLimit) {
  tooltipEvent* e = MakeEvent(Kind::fire, {60.f, 60.f}, [&](tooltipEvent& t) {
    t.AssignedTooltipObject = Find("fire");
    t.ActivateOtherTooltip = Find("linked");
  });
  Frames(2);
  stats->currScore = 10;
  BallEnters({60.f, 60.f});
  EXPECT_FALSE(Find("linked")->activeSelf());
  EXPECT_FALSE(Shown(e)) << "below the limit the linked object stays off and blocks the entry";
  stats->currScore = 50;
  // The refused first visit has not used the event up. At 50 points the linked object goes on,
  // which lifts the block on this entry.
  BallEnters({60.f, 60.f});
  EXPECT_TRUE(Find("linked")->activeSelf());
  EXPECT_TRUE(Shown(e));
}

// The tip is due between 5.8 and 6.2 seconds after the event is made: 1 second of its own timeout
// and about 5 of preparing time. The second pass expects the same wait in the same level, so the
// time counts from the event, not from the level's load.
TEST_F(TooltipEventTest, BallStartIsSuppressedOnceTheBallIsPushed) {
  for (bool pushed : {false, true}) {
    SCOPED_TRACE(pushed ? "pushed" : "not pushed");
    Clean();
    tooltipEvent* e = MakeEvent(Kind::BallStart, {0.f, 100.f}, [](tooltipEvent& t) {
      t.AutoShowTooltip = true;
      t.timeoutFromStart = 1.f;
    });
    Seconds(1.f);
    // Set while the delay is running, so the push must still count after the event has started.
    GameManager::GameBallPushStarted = pushed;
    Seconds(4.8f);  // the level intro's preparing time and the delay
    EXPECT_FALSE(Shown(e));
    Seconds(0.4f);
    EXPECT_EQ(Shown(e), !pushed);
    // Holds for both passes: a suppressed tip counts as shown too.
    EXPECT_TRUE(e->isShowed);
    // A static that Clean does not touch, so it is put back here.
    GameManager::GameBallPushStarted = false;
    Object::Destroy(&e->gameObject());
  }
}

TEST_F(TooltipEventTest, TheEndOfLevelTipFollowsTheCompletionMessageWithoutThePreparingTime) {
  tooltipEvent* e = MakeEvent(Kind::HowEndGame, {0.f, 120.f}, [](tooltipEvent& t) { t.timeoutFromStart = 1.5f; });
  // With no delay of its own it would appear at once if the signal reached other kinds.
  tooltipEvent* other = MakeEvent(Kind::point, {5.f, 120.f}, [](tooltipEvent& t) { t.timeoutFromStart = 0.f; });
  // Twice the event's timeout, to prove that the delay does not start before the signal.
  Seconds(3.f);
  EXPECT_FALSE(e->isShowed);
  tooltipEvent::ShowEndGameTooltip();
  // The delay of 1.5 seconds runs from the signal: nothing after 1.4, shown by 1.6.
  Seconds(1.4f);
  EXPECT_FALSE(Shown(e));
  Seconds(0.2f);
  EXPECT_TRUE(Shown(e));
  EXPECT_FALSE(other->isShowed) << "only the end-of-level events";
}

TEST_F(TooltipEventTest, AClickTipShowsOnAPressEvenOverAnotherTextButNeverOnEntry) {
  tooltipEvent* pressed = MakeEvent(Kind::ClickActivated, {80.f, 0.f});
  tooltipEvent* plain = MakeEvent(Kind::BoxHandArea, {85.f, 0.f});
  BallEnters({80.f, 0.f});
  EXPECT_FALSE(pressed->isShowed);
  OtherBubble();
  plain->OnMouseDown();
  EXPECT_EQ(Bubble(), "other") << "a plain event is not pressed into view over another text";
  pressed->OnMouseDown();
  EXPECT_TRUE(Shown(pressed));
  manager->CloseBigTooltip();
  // The same press works once the bubble is free, so the refused one cost nothing.
  plain->OnMouseDown();
  EXPECT_TRUE(Shown(plain));
}

TEST_F(TooltipEventTest, AClickTipShowsWhenATouchComesWithinItsRadius) {
  // The last argument is the radius, 1 unit.
  tooltipEvent* e = MakeEvent(Kind::ClickActivated, {1.5f, 1.f}, {}, 1.f);
  Frames(2);
  Camera* camera = Camera::main();
  // Mouse takes screen points, so world positions go through the main camera first.
  auto screenOf = [camera](Vec2 w) {
    Vec3 s = camera->WorldToScreenPoint(Vec3(w.x, w.y, 0.f));
    return Vec2{s.x, s.y};
  };
  Mouse(Input::PointerAction::Down, screenOf({-1.f, 1.f}));
  Frames(3);
  EXPECT_FALSE(e->isShowed) << "2.5 units away";
  // About 0.54 units from the event, inside the radius. The pointer is still held, so sliding into
  // reach is enough without a new press.
  Mouse(Input::PointerAction::Move, screenOf({1.f, 1.2f}));
  Frames(3);
  Mouse(Input::PointerAction::Up, screenOf({1.f, 1.2f}));
  EXPECT_TRUE(Shown(e));
}

TEST_F(TooltipEventTest, APlacedBallTipTiedToAPointsHoleShowsAtEachPlacement) {
  tooltipEvent* free = MakeEvent(Kind::PlacedBall, {0.f, 140.f});
  tooltipEvent* tied =
      MakeEvent(Kind::PlacedBall, {5.f, 140.f}, [&](tooltipEvent& t) { t.AssignedTooltipObject = Find("hole"); });
  Frames(3);
  free->PlacedBallSignal();
  EXPECT_TRUE(Shown(free));
  manager->CloseBigTooltip();
  // The bubble was closed just before, so an empty one means that this second signal was refused.
  free->PlacedBallSignal();
  EXPECT_EQ(Bubble(), "") << "without a hole it shows once";
  hole->currentHoletype = PointTargetType::_25pt;  // activated as a 25-point hole
  for (int placement = 0; placement < 2; ++placement) {
    tied->PlacedBallSignal();
    EXPECT_TRUE(Shown(tied)) << "placement " << placement;
    // Staying unshown is what lets the next placement show the tip again.
    EXPECT_FALSE(tied->isShowed);
    manager->CloseBigTooltip();
  }
  OtherBubble();
  tied->PlacedBallSignal();
  EXPECT_EQ(Bubble(), "other");
  manager->CloseBigTooltip();
  hole->currentHoletype = PointTargetType::_10pt;
  tied->PlacedBallSignal();
  EXPECT_EQ(Bubble(), "") << "a ten-point hole has nothing to tell";
}

TEST_F(TooltipEventTest, AGatesTipWaitsForTheBallsSecondVisit) {
  tooltipEvent* e = MakeEvent(Kind::AppearedGate, {40.f, 20.f});
  BallEnters({40.f, 20.f});
  EXPECT_TRUE(e->isCollided);
  EXPECT_FALSE(Shown(e));
  // The first visit only marks the event as collided. BallEnters takes the ball out again first,
  // which makes this a real second visit.
  BallEnters({40.f, 20.f});
  EXPECT_TRUE(Shown(e));
}

TEST_F(TooltipEventTest, TheTextIsTheChosenLanguagesAndAMissingOneIsLogged) {
  tooltipEvent* e = MakeEvent(Kind::point, {0.f, 160.f});
  Frames(2);
  ASSERT_EQ(e->TipText.size(), 2u) << "its own text, then its child's";
  // The language is an index into TipText: 0 is the event's own text, 1 its child's, and 2 lies
  // past the end of the two.
  tooltipEvent::changeLanguage(1);
  e->ShowTip();
  EXPECT_EQ(Bubble(), e->TipText[1]->text);
  manager->CloseBigTooltip();
  // A fresh event is needed, as the first one has already had its showing.
  tooltipEvent* missing = MakeEvent(Kind::point, {5.f, 160.f});
  Frames(2);
  // Empties the log, so that the search below sees only what this showing writes.
  Log::TakeRecent();
  tooltipEvent::changeLanguage(2);
  missing->ShowTip();
  EXPECT_EQ(Bubble(), "");
  EXPECT_TRUE(missing->isShowed) << "it counts as shown";
  bool logged = false;
  // The expected line joins the language index and the number of texts, both 2 here.
  for (const std::string& line : Log::TakeRecent())
    logged = logged || line == "error in showing tooltip2and count is: 2";
  EXPECT_TRUE(logged);
}

TEST_F(TooltipEventTest, TheLevelsFirstTipIsRetriedUntilShownAndThenShownOnceMore) {
  // Undoes the 1 from SetUp, so that the next tip is the level's first.
  manager->tooltipcounter = 0;
  menu->allow_toltips = false;
  tooltipEvent* e = MakeEvent(Kind::point, {0.f, 180.f});
  Frames(2);
  e->ShowTip();
  Seconds(1.2f);
  EXPECT_EQ(Bubble(), "");
  EXPECT_TRUE(manager->IsFirstMsg());
  EXPECT_FALSE(e->isShowed) << "a refused first tip keeps trying";
  menu->allow_toltips = true;  // help switched on in the options
  // Nobody calls ShowTip again: a retry of the event's own has to fall within this half second.
  Seconds(0.5f);
  EXPECT_TRUE(Shown(e));
  EXPECT_EQ(manager->tooltipcounter, 1);
  Seconds(0.5f);
  EXPECT_EQ(manager->tooltipcounter, 2) << "shown again over itself half a second later";
  EXPECT_TRUE(Shown(e));
  // Two more seconds show that the repeat happens once and does not go on.
  Seconds(2.f);
  EXPECT_EQ(manager->tooltipcounter, 2);
}

TEST_F(TooltipEventTest, WithHelpOffEventsLoseTheirAreasAndShowNothing) {
  // Switched off before the events are made, so they already start without help.
  menu->allow_toltips = false;
  tooltipEvent* area = MakeEvent(Kind::BoxHandArea, {100.f, 0.f});
  tooltipEvent* watched = MakeEvent(Kind::BushPoints, {105.f, 0.f});
  Frames(2);
  EXPECT_FALSE(area->GetComponent<Collider2D>()->enabled());
  BallEnters({100.f, 0.f});
  stats->currScore = 100;
  Frames(3);
  EXPECT_EQ(Bubble(), "");
  EXPECT_TRUE(watched->isShowed) << "the watcher asked; the manager refused";
}

TEST_F(TooltipEventTest, SimilarObjectsGetTheSameTip) {
  // Two crates plus the pattern make three objects of that name, hence the three copies expected
  // below.
  for (int i = 0; i < 2; ++i) GameObject::Create("Crate")->transform().SetPosition({120.f + 5.f * i, 0.f});
  GameObject* pattern = GameObject::Create("Crate");
  pattern->transform().SetPosition({130.f, 0.f});
  tooltipEvent* e = MakeEvent(Kind::BoxHandArea, {140.f, 0.f}, [&](tooltipEvent& t) {
    t.ApplyTooltipOnAllSimularObjects = true;
    t.SimularPattern = pattern;
    t.IsActivateByClick = true;
  });
  Frames(3);
  std::vector<tooltipEvent*> copies;
  // The search also finds the event that did the copying, so it is left out.
  for (tooltipEvent* event : Object::FindObjectsOfType<tooltipEvent>())
    if (event != e) copies.push_back(event);
  ASSERT_EQ(copies.size(), 3u) << "every object named like the pattern";
  for (tooltipEvent* copy : copies) {
    EXPECT_EQ(copy->gameObject().name(), "Crate");
    ASSERT_EQ(copy->TipText.size(), 2u);
    // The copies share the text object itself, not an equal one.
    EXPECT_EQ(copy->TipText[0].get(), e->TipText[0].get());
    EXPECT_TRUE(copy->IsActivateByClick);
    EXPECT_EQ(copy->gameObject().layer, 0) << "a prop keeps its physics layer";
  }
}

}  // namespace
