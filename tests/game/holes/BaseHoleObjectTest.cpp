/*
 * Drops balls into the holes of the fixture scene and checks what each hole kind does to score,
 * sounds, pop-ups, level rules and the hole itself. Most tests follow one order: set a hole's
 * fields, run a frame so that the holes set up from them, drop a ball, then read the results.
 * Holes also act on each other, through the rejected hole of the level rules, the switch to a
 * template kind at the target score and the static time and revert calls, so several tests watch a
 * hole other than the one hit.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/holes/HoleFixture.h"

namespace {

using Kind = PointTargetType;

// One row of the table: the hole kind, and what a launched player's ball leaves behind in it.
// Pop-up and find sound are separate fields because the plane bonus shows points without that
// sound.
struct ScoreCase {
  Kind kind;
  int expectedScore;  // from a score of 5
  bool popup;
  bool find;
  bool levelEnded;
  // The shown tint lies halfway between white and the kind's base colour, so a base channel of 0
  // appears as 0.5. The two gold kinds do not follow this in the table.
  Color tint;
  const char* symbol;
};

class BaseHoleObjectTest : public HoleFixture {};

TEST_F(BaseHoleObjectTest, ThePlayerBallScoresByTheHoleKind) {
  // A score of 5 becomes 15 in a 10-point hole, 0 in a cancel hole and stays 5 in a game-over
  // hole. Both gold kinds pay 10, but only GoldGameFinish ends the level.
  const ScoreCase cases[] = {
      {Kind::_10pt, 15, true, true, false, {1, 1, 1, 1}, "symbol_10"},
      {Kind::_25pt, 30, true, true, false, {1, 0.9607843f, 0.5078431f, 1}, "symbol_25"},
      {Kind::_50pt, 55, true, true, false, {1, 0.5f, 1, 1}, "symbol_50"},
      {Kind::_100pt, 105, true, true, false, {1, 0.5f, 0.5f, 1}, "symbol_100"},
      {Kind::_planeBonus, 15, true, false, false, {0.5f, 1, 0.5f, 1}, "symbol_plane"},
      {Kind::_cancellpoints, 0, false, false, false, {0.75f, 0.75f, 0.75f, 1}, "symbol_cancel"},
      {Kind::_addtime, 15, true, true, false, {0.5f, 1, 1, 1}, "symbol_addtime"},
      {Kind::_powerAdd, 15, true, true, false, {0.5f, 0.5f, 1, 1}, "symbol_power"},
      {Kind::_gameOver, 5, false, false, true, {0.5f, 0.5f, 0.5f, 1}, "symbol_gameover"},
      // the tint routine's white, 0.1 s after set-up, covers the gold blink's first step
      {Kind::GoldGameFinish, 15, true, true, true, {1, 1, 1, 1}, "symbol_gold"},
      {Kind::_10ptGoldGameFinish, 15, true, true, false, {0.5f, 0.5f, 0.5f, 0.5f}, "symbol_goldsmall"},
  };
  for (const ScoreCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    // The restart replaces the scene objects, so the hole must be looked up after it, and `stats`
    // and `manager` are fresh as well.
    Restart();
    BaseHoleObject& hole = *Hole("holeA");
    hole._type = c.kind;
    hole.power_add_multipler = 1.5f;
    // Set-up happens in this frame and reads `_type`, which is why the kind is assigned before it.
    Frames(1);
    stats->currScore = 5;
    DropInto(hole);
    EXPECT_EQ(stats->currScore, c.expectedScore);
    EXPECT_EQ(HoleCalls::Popups().size(), c.popup ? 1u : 0u);
    EXPECT_EQ(calls.Count("find"), c.find ? 1 : 0);
    EXPECT_EQ(manager->IsGameEnded, c.levelEnded);
    EXPECT_TRUE(hole.isHoleCollided);
    EXPECT_TRUE(SameColor(Tint(hole), c.tint));
    EXPECT_EQ(Symbol(hole), c.symbol);
    EXPECT_FALSE(hole.GetComponent<SpriteRenderer>()->enabled()) << "the hole's own sprite is hidden";
  }
}

TEST_F(BaseHoleObjectTest, KindEffectsReachTheLevel) {
  BaseHoleObject& addTime = *Hole("holeC");  // set up last, so its 7 s is the level's value
  addTime._type = Kind::_addtime;
  addTime.timeToAddFromHole = 7.f;
  BaseHoleObject& power = *Hole("holeB");
  power._type = Kind::_powerAdd;
  power.power_add_multipler = 1.5f;
  Frames(1);
  // A static value outlives a scene, so the test sets its own start. The factor multiplies: 1 x
  // 1.5 gives 1.5, where adding would give 2.5.
  Ball::maxDragDistance = 1.f;
  DropInto(addTime);
  // The level's 60 s plus the 7 s of the hole.
  EXPECT_FLOAT_EQ(rules->added_levelTime, 67.f);
  DropInto(power);
  EXPECT_FLOAT_EQ(Ball::maxDragDistance, 1.5f) << "the ball's pull grows by the hole's factor";
  EXPECT_EQ(calls.Count("pickup_powerup"), 1);
  // Both kinds also pay 10 points each.
  EXPECT_EQ(stats->currScore, 20);
}

TEST_F(BaseHoleObjectTest, OnlyALaunchedPlayerBallScores) {
  Frames(1);
  // Discards the sounds played so far, so that the later check sees only those of the two drops.
  SoundProbe::Keys();
  // The first ball has the player's tag but is not launched; the second has another tag and so
  // carries no Ball component.
  Ref<GameObject> heldRef = DropInto(*Hole("holeA"), "PlayerBall", false);
  Ref<GameObject> otherRef = DropInto(*Hole("holeB"), "Untagged");
  EXPECT_EQ(stats->currScore, 0);
  EXPECT_TRUE(SoundProbe::Keys().empty());
  // A scoring hit logs this text, as the next test counts, so its absence shows that neither ball
  // was handled.
  for (const std::string& line : Log::TakeRecent()) EXPECT_EQ(line.find("Ball hole collided!"), std::string::npos);
  EXPECT_FALSE(Hole("holeA")->isHoleCollided);
  Frames(1);
  EXPECT_TRUE(heldRef && otherRef) << "balls that do not score are left alone";
}

TEST_F(BaseHoleObjectTest, HiddingAreaReplacesTheHoleOnceItScored) {
  GameObject* hidden = GameObject::Create("Hidden");
  hidden->SetActive(false);
  BaseHoleObject& hole = *Hole("holeA");
  hole.HiddingArea = hidden;
  Frames(1);
  // Empties the log, so that the count below covers this drop alone.
  Log::TakeRecent();
  DropInto(hole);
  int collided = 0;
  for (const std::string& line : Log::TakeRecent()) collided += line.find("Ball hole collided!") != std::string::npos;
  // The ball has 70 frames to pass through the hole, yet the hit is handled once.
  EXPECT_EQ(collided, 1);
  EXPECT_FALSE(hole.gameObject().activeSelf());
  EXPECT_TRUE(hidden->activeSelf());
  EXPECT_EQ(stats->currScore, 10);
}

TEST_F(BaseHoleObjectTest, RandomHolesDrawOneOfNineKindsReproduciblyBySeed) {
  for (std::uint32_t seed : {1u, 7u, 2024u}) {
    std::vector<Kind> first;
    for (int run = 0; run < 2; ++run) {
      Restart();
      // Seeding comes after the restart, so numbers drawn while loading cannot shift the sequence,
      // and before the first frame, when the holes set up.
      Random::InitState(seed);
      for (const char* id : {"holeA", "holeB", "holeC"}) Hole(id)->_type = Kind::random;
      // Ten frames are about 0.17 s, enough for the tint, which arrives 0.1 s after set-up.
      Frames(10);
      std::vector<Kind> drawn;
      for (const char* id : {"holeA", "holeB", "holeC"}) {
        BaseHoleObject& hole = *Hole(id);
        drawn.push_back(hole._type);
        EXPECT_NE(hole._type, Kind::random);
        EXPECT_NE(hole._type, Kind::GoldGameFinish);
        EXPECT_NE(hole._type, Kind::_10ptGoldGameFinish);
        EXPECT_EQ(Symbol(hole), BaseHoleObject::SymbolOf(hole._type, hole.bonusType));
        EXPECT_TRUE(SameColor(Tint(hole), Color::Lerp(Color::white(), BaseHoleObject::BaseColorOf(hole._type), 0.5f)));
      }
      // The first run is compared with itself and cannot fail; the second run is the one that
      // tests the seed.
      if (run == 0) first = drawn;
      EXPECT_EQ(drawn, first) << "seed " << seed;
    }
  }
}

// With 9000 draws each kind is expected 1000 times. The spread of such a count is about 30, so the
// tolerance of 150 is some five times that, while a kind drawn twice as often as the others would
// still fail.
TEST(RandEnumSellTest, EachDrawableKindHasProbabilityOneNinth) {
  Random::InitState(11);
  std::map<Kind, int> counts;
  constexpr int kDraws = 9000;
  for (int i = 0; i < kDraws; ++i) ++counts[BaseHoleObject::RandEnumSell()];
  EXPECT_EQ(counts.size(), 9u);
  for (auto [kind, n] : counts) {
    EXPECT_NE(kind, Kind::random);
    EXPECT_NE(kind, Kind::GoldGameFinish);
    EXPECT_NE(kind, Kind::_10ptGoldGameFinish);
    EXPECT_NEAR(n, kDraws / 9, 150) << static_cast<int>(kind);
  }
}

TEST(ChangeHoleTypeTest, CurveValueGivesAPointsKind) {
  struct Case {
    float value;
    Kind kind;
  };
  // The pairs 0.2380 and 0.24, and 0.95 and 0.9524, enclose the steps from 10 to 25 points and
  // from 50 to 100. Values far outside 0 to 1 take the kind at the nearer end, and NaN gives 10
  // points.
  const Case cases[] = {
      {0.2380f, Kind::_10pt}, {0.24f, Kind::_25pt},    {0.5f, Kind::_50pt},
      {0.95f, Kind::_50pt},   {0.9524f, Kind::_100pt}, {-0.7f, Kind::_10pt},
      {-1e30f, Kind::_10pt},  {1e30f, Kind::_100pt},   {std::numeric_limits<float>::quiet_NaN(), Kind::_10pt},
  };
  for (const Case& c : cases) EXPECT_EQ(BaseHoleObject::KindFromCurveValue(c.value), c.kind) << c.value;
}

TEST_F(BaseHoleObjectTest, CancelPointsRekindsTheRejectedPointsHoleByTheCurve) {
  struct Case {
    float curveValue;
    Kind kind;
    int points;
  };
  const Case cases[] = {
      {0.1f, Kind::_10pt, 10}, {0.3f, Kind::_25pt, 25}, {0.5f, Kind::_50pt, 50}, {0.96f, Kind::_100pt, 100}};
  for (const Case& c : cases) {
    Restart();
    BaseHoleObject& rejected = *Hole("holeA");
    rules->rejectedPointsHole = &rejected;
    // A constant curve gives the same value wherever it is sampled, so the case alone decides the
    // new kind.
    rules->changeHoleCurve = Curve::Constant(c.curveValue);
    Frames(1);
    stats->currScore = 40;
    // The ball hits the cancel hole, but the change is expected in the rejected hole A.
    DropInto(*Hole("holeC"));
    EXPECT_EQ(stats->currScore, 0);
    EXPECT_EQ(rejected._type, c.kind) << c.curveValue;
    EXPECT_EQ(rejected.PointsAmount, c.points);
    EXPECT_EQ(Symbol(rejected), BaseHoleObject::SymbolOf(c.kind, BonusHoleType::None));
  }
}

// The rules keep the curve the scene gave them. With no keys to sample, the rejected hole stays at
// 25 points, while the cancel sound still plays once.
TEST_F(BaseHoleObjectTest, CancelPointsWithoutCurveKeysLeavesTheRejectedHole) {
  BaseHoleObject& rejected = *Hole("holeB");
  rules->rejectedPointsHole = &rejected;
  Frames(1);
  DropInto(*Hole("holeC"));
  EXPECT_EQ(rejected._type, Kind::_25pt);
  EXPECT_EQ(calls.Count("idg-zoop-intermed-2814_hifi"), 1);
}

TEST_F(BaseHoleObjectTest, ACancelHoleThatIsItselfRejectedScoresItsNewKind) {
  BaseHoleObject& hole = *Hole("holeC");
  rules->rejectedPointsHole = &hole;
  rules->changeHoleCurve = Curve::Constant(0.5f);
  Frames(1);
  stats->currScore = 40;
  // The order inside one hit shows in the score: 40 is cancelled to 0, the curve value 0.5 turns
  // this hole into a 50-point one, and it then pays 50. Paying without cancelling would leave 90.
  DropInto(hole);
  EXPECT_EQ(hole._type, Kind::_50pt);
  EXPECT_EQ(stats->currScore, 50);
  EXPECT_EQ(HoleCalls::Popups(), std::vector<int>{50});
  EXPECT_EQ(calls.Count("find"), 1);
}

TEST_F(BaseHoleObjectTest, OneBonusHoleScoresOnceThenTakesTheTemplateKind) {
  BaseHoleObject& hole = *Hole("holeB");
  hole._type = Kind::_50pt;
  hole.isOneBonus = true;
  // The template is a 25-point hole; the hole takes over its kind after the first hit.
  hole.SwitchedToCoinHolePrefab = ObjectPaths::FindById("pointsTemplate")->GetComponent<BaseHoleObject>();
  Frames(1);
  EXPECT_EQ(hole.SwitchSubscriptionCount(), 1);
  DropInto(hole);
  EXPECT_EQ(stats->currScore, 50);
  EXPECT_EQ(hole._type, Kind::_25pt);
  EXPECT_EQ(hole.HoleType(), Kind::_25pt);
  EXPECT_EQ(hole.PointsAmount, 25);
  EXPECT_EQ(hole.SwitchSubscriptionCount(), 1) << "the old subscription went, the new kind's set-up made one";
  // The second ball is paid by the new kind: 50 + 25 = 75.
  DropInto(hole);
  EXPECT_EQ(stats->currScore, 75);
}

TEST_F(BaseHoleObjectTest, WithoutATemplateAHoleNeverSwitches) {
  BaseHoleObject& hole = *Hole("holeB");
  // The one-bonus flag does nothing by itself: both balls get 25 points, 50 in all.
  hole.isOneBonus = true;
  Frames(1);
  DropInto(hole);
  DropInto(hole);
  EXPECT_EQ(hole._type, Kind::_25pt);
  EXPECT_EQ(stats->currScore, 50);
}

TEST_F(BaseHoleObjectTest, ReachingTheTargetTurnsHolesIntoFinishingHoles) {
  struct Case {
    bool hugeTimeLevel;
    bool disableBonusChange;
    Kind addTimeHoleAfter;
  };
  // Either flag, the level's hugeTimeLevel or the hole's DisableBonusChange, keeps the add-time
  // hole as it is. The two points holes switch in all three cases.
  const Case cases[] = {
      {false, false, Kind::GoldGameFinish}, {true, false, Kind::_addtime}, {false, true, Kind::_addtime}};
  for (const Case& c : cases) {
    Restart();
    rules->haveFinishedGameHole = true;
    rules->hugeTimeLevel = c.hugeTimeLevel;
    rules->pointToLevelFinish = 20;
    auto* gold = ObjectPaths::FindById("goldTemplate")->GetComponent<BaseHoleObject>();
    BaseHoleObject& a = *Hole("holeA");
    BaseHoleObject& b = *Hole("holeB");
    BaseHoleObject& addTime = *Hole("holeC");
    // Hole B is lowered from 25 to 10 points so that the score reaches the target in two steps, 10
    // and then exactly 20. Equality is enough for the switch.
    b._type = Kind::_10pt;
    addTime._type = Kind::_addtime;
    addTime.DisableBonusChange = c.disableBonusChange;
    for (BaseHoleObject* h : {&a, &b, &addTime}) h->SwitchedToCoinHolePrefab = gold;
    Frames(1);
    DropInto(a);
    EXPECT_EQ(a._type, Kind::_10pt) << "10 points do not reach the target of 20";
    DropInto(b);
    EXPECT_EQ(stats->currScore, 20);
    EXPECT_EQ(a._type, Kind::GoldGameFinish);
    EXPECT_EQ(b._type, Kind::GoldGameFinish);
    EXPECT_EQ(addTime._type, c.addTimeHoleAfter);
    EXPECT_FALSE(manager->IsGameEnded) << "switching never ends the level";
    DropInto(a);
    EXPECT_TRUE(manager->IsGameEnded) << "a gold finishing hole wins";
  }
}

// Follows one hole through its cycle. While waiting it poses as a 10-point hole and keeps its real
// kind in `_dest_type`; a small ball activates it, the player's ball collects the real points, and
// the revert call arms it again.
TEST_F(BaseHoleObjectTest, MultiBallHoleWaitsForASmallBallThenScoresItsRealKind) {
  rules->isMultiBallToHoleLevel = true;
  BaseHoleObject& hole = *Hole("holeB");
  hole._type = Kind::_50pt;
  hole.HighlightOutlinePrefab = ObjectPaths::FindById("outline");
  Frames(1);
  EXPECT_EQ(hole._type, Kind::_10pt);
  EXPECT_EQ(hole._dest_type, Kind::_50pt);
  EXPECT_EQ(hole.PointsAmount, 10);
  // Kept as a Ref because the outline is destroyed on activation; the reference then tests false
  // instead of dangling.
  Ref<GameObject> outline = hole.HighlightOutlinePrefabInstanced;
  ASSERT_TRUE(outline);
  EXPECT_TRUE(outline->activeSelf());

  Ref<GameObject> small = DropInto(hole, "PyramidBalls");
  EXPECT_FALSE(small) << "the small ball is taken";
  EXPECT_FALSE(outline);
  EXPECT_TRUE(hole.OneTimeHoleChanged);
  // `_type` stays at the waiting kind even after activation, so code that needs the kind in force
  // must ask HoleType().
  EXPECT_EQ(hole._type, Kind::_10pt);
  EXPECT_EQ(hole.HoleType(), Kind::_50pt);
  EXPECT_EQ(hole.PointsAmount, 50);
  EXPECT_EQ(calls.Count("ActivateHole"), 1);
  EXPECT_EQ(stats->currScore, 0);

  Ref<GameObject> second = DropInto(hole, "PyramidBalls");
  EXPECT_TRUE(second) << "an activated hole ignores further small balls";

  // The hole pays its real 50 points and then falls back to the 10-point pose, now marked by
  // IsHoleActivated.
  DropInto(hole);
  EXPECT_EQ(stats->currScore, 50);
  EXPECT_TRUE(hole.IsHoleActivated);
  EXPECT_EQ(hole._type, Kind::_10pt);
  EXPECT_EQ(hole.HoleType(), Kind::_10pt);
  EXPECT_EQ(hole.PointsAmount, 10);

  // The revert restores the points and symbol of the real kind, while `_type` keeps the waiting
  // value.
  BaseHoleObject::DoRevertHolesToInitalState();
  EXPECT_EQ(hole.PointsAmount, 50);
  EXPECT_EQ(hole._type, Kind::_10pt);
  EXPECT_EQ(Symbol(hole), "symbol_50");
}

TEST_F(BaseHoleObjectTest, ARandomMultiBallHoleKeepsTheKindItDrewOnActivation) {
  rules->isMultiBallToHoleLevel = true;
  BaseHoleObject& hole = *Hole("holeA");
  hole._type = Kind::random;
  Frames(1);
  DropInto(hole, "PyramidBalls");
  Kind drawn = hole.HoleType();
  EXPECT_NE(drawn, Kind::random);
  int points = hole.PointsAmount;
  // Set by hand in place of a scoring ball, to put the hole in the state the revert acts on. A new
  // draw there could change kind and points, so both are compared with the values from activation.
  hole.IsHoleActivated = true;
  BaseHoleObject::DoRevertHolesToInitalState();
  EXPECT_EQ(hole._dest_type, drawn);
  EXPECT_EQ(hole.PointsAmount, points);
}

TEST_F(BaseHoleObjectTest, TheHoleSetUpLastDecidesTheTimeEveryAddTimeHoleAdds) {
  BaseHoleObject& first = *Hole("holeA");
  BaseHoleObject& last = *Hole("holeC");
  first._type = last._type = Kind::_addtime;
  first.timeToAddFromHole = 20.f;
  last.timeToAddFromHole = 30.f;
  Frames(1);
  EXPECT_FLOAT_EQ(BaseHoleObject::TimeToAddByHole, 30.f) << "every hole's set-up writes its value, in scene order";
  // The time is one static value shared by the holes, so repeating the first hole's set-up
  // overwrites the 30 with 20. The last hole then adds 20 to the level's 60 s, giving 80 and not
  // 90.
  first.DoSetHoleParameters();
  EXPECT_FLOAT_EQ(BaseHoleObject::TimeToAddByHole, 20.f);
  DropInto(last);
  EXPECT_FLOAT_EQ(rules->added_levelTime, 80.f) << "the 30 s hole adds the 20 s of the hole set up last";
}

TEST_F(BaseHoleObjectTest, BadHolesShowAWarningIconThatASecondSetUpReplaces) {
  BaseHoleObject& hole = *Hole("holeC");
  hole.WarningIconPrefab = ObjectPaths::FindById("effect");
  Frames(1);
  Ref<GameObject> icon = hole.InstancedObject;
  ASSERT_TRUE(icon);
  EXPECT_TRUE(icon->activeSelf());
  EXPECT_EQ(icon->transform().position(), hole.transform().position());
  // A value of 0.5 makes this a 50-point hole, which has no warning icon, so the old one goes and
  // none takes its place.
  hole.ChangeHoleType(0.5f);
  Frames(1);
  EXPECT_FALSE(icon);
  EXPECT_FALSE(hole.InstancedObject);
}

TEST_F(BaseHoleObjectTest, ContainersTakeTheFirstHoleWithinTheirRadius) {
  GameObject* near = GameObject::Create("NearContainer");
  near->transform().SetPosition({4.5f, 1.f});
  near->AddComponent<HoleReplancmentItem>();
  GameObject* far = GameObject::Create("FarContainer");
  far->transform().SetPosition({20.f, 0.f});
  far->AddComponent<HoleReplancmentItem>();
  // No frame has run since the containers were added: the assignment does not wait for one. The
  // near container is half a unit to the side of hole B at x 4, the far one 12 units beyond hole C
  // at x 8.
  EXPECT_EQ(Hole("holeB")->AssignedContainerObject(), near);
  GameObject* own = &Hole("holeA")->transform().Find("Container")->gameObject();
  EXPECT_EQ(Hole("holeA")->AssignedContainerObject(), own) << "the prefab's container takes its own hole";
  for (const char* id : {"holeA", "holeB", "holeC"}) EXPECT_NE(Hole(id)->AssignedContainerObject(), far);
}

}  // namespace
