/*
 * Checks what the catapult does around the ball: its two lines, the cradle sprite, the start clip
 * colliders, the push callbacks and the sprite layers. The table's own catapult is pulled and
 * released through the fixture, and its state is read while the ball is held, right after the
 * release and again about half a second later. That delay matters, because the catapult keeps
 * following the ball for a while after the release. The cradle's rotation is tested on catapults
 * built by hand instead, so that their prongs can be placed freely.
 */
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ball/BallFixture.h"
#include "game/hazards/FireEmiter.h"

namespace {

// Drops z. Point 0 is the end at the prong and point 1 the end at the ball.
Vec2 LineEnd(const Ref<LineRenderer>& line, int i) { return Vec2(line->GetPosition(i)); }

// A failure is reported at these lines rather than at the caller, with x and y checked separately.
void ExpectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

TEST_F(BallFixture, CatapultDrawsItsLinesAndCradleAroundTheBall) {
  MainPlayer* mp = catapult();
  ASSERT_EQ(MainPlayer::_instance.get(), mp);
  EXPECT_EQ(mp->BallObject.get(), ball());
  EXPECT_TRUE(mp->IsAlreadyHaveBall);
  EXPECT_FLOAT_EQ(mp->SphereRadius, 0.2f);
  ASSERT_TRUE(mp->CatapultRightLine);
  EXPECT_NE(mp->CatapultRightLine.get(), mp->CatapultLeftLine.get());
  ExpectNear(Vec2(mp->CatpultDirNormalized), {0.f, 1.f});
  // The offset runs against the catapult's direction by the ball's radius: (0, 1) times -0.2.
  ExpectNear(Vec2(mp->CalculatedBallOffset), {0.f, -0.2f});

  // This pull is about 1.8 long, within the maximum, so the ball sits at (1, -4). The lines then
  // end at (0.8, -4) and (1.2, -4), and the cradle lies at (1, -4.2): straight below the ball even
  // though the pull is slanted.
  Pull({1.f, -4.f});
  Vec2 b = ballPosition();
  ExpectNear(LineEnd(mp->CatapultLeftLine, 0), Vec2(mp->CatapultLeftObj_POS->transform().position()));
  ExpectNear(LineEnd(mp->CatapultRightLine, 0), Vec2(mp->CatapultRightObj_POS->transform().position()));
  ExpectNear(LineEnd(mp->CatapultLeftLine, 1), b - Vec2{0.2f, 0.f});
  ExpectNear(LineEnd(mp->CatapultRightLine, 1), b + Vec2{0.2f, 0.f});
  ExpectNear(Vec2(mp->CatapultSprite->transform().position()), b + Vec2{0.f, -0.2f});
  EXPECT_TRUE(mp->CatapultSprite->activeSelf());
  EXPECT_TRUE(mp->CatapultRightLine->enabled());
}

TEST_F(BallFixture, StartClipCollidersAreOffOnlyWhileTheBallIsPulled) {
  MainPlayer* mp = catapult();
  auto* clip = GameObject::Find("StartClip")->GetComponent<BoxCollider2D>();
  EXPECT_TRUE(clip->enabled());
  Pull({0.f, -4.f});
  EXPECT_FALSE(clip->enabled());
  EXPECT_TRUE(mp->isBoundDisabled);
  Release({0.f, -4.f});
  Seconds(0.6f);
  EXPECT_TRUE(clip->enabled()) << "on again once the catapult has let the ball go";
  EXPECT_FALSE(mp->isBoundDisabled);
}

TEST_F(BallFixture, TheCatapultLetsTheBallGoWithinHalfASecond) {
  MainPlayer* mp = catapult();
  Pull({0.f, -6.f});
  // Empties the sound record, so that the first key read afterwards comes from the release and not
  // from the pull.
  Sounds();
  Release({0.f, -6.f});
  std::vector<std::string> sounds = Sounds();
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.front(), "Pop");
  // Only the frame inside Release has passed here, so the catapult must still hold on.
  EXPECT_TRUE(mp->IsAlreadyHaveBall) << "the lines follow the ball while it is still leaving";
  Seconds(0.55f);
  EXPECT_FALSE(mp->IsAlreadyHaveBall);
  EXPECT_FALSE(mp->CatapultLeftLine->enabled());
  EXPECT_FALSE(mp->CatapultRightLine->enabled());
  EXPECT_FALSE(mp->CatapultSprite->activeSelf());
}

TEST_F(BallFixture, PushDeactivatedCallbacksRunOnlyInLevelsWithFireEmitters) {
  for (int emitters : {0, 2}) {
    SCOPED_TRACE(emitters);
    TearDown();
    SetUp();
    int calls = 0;
    // Set after SetUp because the count is static and the scene has to be loaded and running
    // before it is overridden. With 0 the callback must stay silent.
    FireEmiter::innerActivationCounter = emitters;  // as if the level's emitters had started
    catapult()->onPushDeactivatedCallback.push_back([&calls] { ++calls; });
    Pull({0.f, -4.f});
    Release({0.f, -4.f});
    // Checked without further frames: the callback has to run within the one frame that Release
    // steps.
    EXPECT_EQ(calls, emitters > 0 ? 1 : 0);
  }
}

struct OrientationCase {
  const char* name;
  Vec2 catapult;  // where the ball rests, prongs at (0, 1) and (0, -1) or (-1, 0) and (1, 0)
  bool prongsSideBySide;
  float cradleRotation;
  Vec2 offset;
};

TEST_F(BallFixture, CradleTurnsWithTheCatapult) {
  // Both catapults expect an offset of length 0.1, turned along with the cradle: (0, 0.1) rotated
  // by -90 degrees is (0.1, 0). The left prong is at (-1, 0) when upright and at (0, 1) when
  // lying.
  const OrientationCase cases[] = {
      {"upright", {0.f, 0.5f}, true, 0.f, {0.f, 0.1f}},
      {"lying on its side", {0.5f, 0.f}, false, -90.f, {0.1f, 0.f}},
  };
  for (const OrientationCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* root = GameObject::Create("SideCatapult");
    // Kept inactive until the prongs, cradle and up marker are assigned, so the MainPlayer is
    // switched on with its set-up complete.
    root->SetActive(false);
    root->transform().SetPosition(Vec3(c.catapult));
    // Places the child by world position after parenting it. The root must already be in place, as
    // moving it later would carry the prongs along.
    auto make = [root](const char* name, Vec2 world) {
      GameObject* g = GameObject::Create(name, &root->transform());
      g->transform().SetPosition(Vec3(world));
      return g;
    };
    auto* mp = root->AddComponent<MainPlayer>();
    mp->CatapultLeftObj_POS = make("L", c.prongsSideBySide ? Vec2{-1.f, 0.f} : Vec2{0.f, 1.f});
    mp->CatapultRightObj_POS = make("R", c.prongsSideBySide ? Vec2{1.f, 0.f} : Vec2{0.f, -1.f});
    mp->CatapultSprite = make("Cradle", {});
    GameObject* up = make("Up", {});
    // Overrides the world position given by make, so the marker sits 0.3 above the root in the
    // root's own space, wherever the root is.
    up->transform().localPosition = {0.f, 0.3f, 0.f};
    mp->CatapultUpOffset = up;
    root->SetActive(true);
    Frames(1);
    EXPECT_NEAR(mp->CatapultSprite->transform().rotation(), c.cradleRotation, 1e-3f);
    ExpectNear(Vec2(mp->CalculatedBallOffset), c.offset);
    Object::Destroy(root);
    Frames(1);
  }
}

TEST_F(BallFixture, SideSpritesChangeLayerAfterTheLaunch) {
  MainPlayer* mp = catapult();
  // Builds a side sprite; a null childLayer means no child, which is the case where no other layer
  // can be taken over.
  auto side = [](const char* name, const char* layer, const char* childLayer) {
    GameObject* g = GameObject::Create(name);
    g->AddComponent<SpriteRenderer>()->sortingLayerName = layer;
    if (childLayer)
      GameObject::Create("Back", &g->transform())->AddComponent<SpriteRenderer>()->sortingLayerName = childLayer;
    return g;
  };
  mp->CatapultLeftObj_Sprite = side("LeftSide", "GameObjects", "Trees and grass");
  mp->CatapultRightObj_Sprite = side("RightSide", "GameObjects", nullptr);
  // Called by hand because the scene has already run frames in SetUp, before these sprites
  // existed.
  mp->Start();  // the designer's set-up, now with side sprites
  Pull({0.f, -4.f});
  EXPECT_EQ(mp->CatapultLeftObj_Sprite->GetComponent<SpriteRenderer>()->sortingLayerName, "GameObjects");
  Release({0.f, -4.f});
  Seconds(0.6f);
  // The left side takes the layer of its child renderer, but not before the launch: it was still
  // on its own layer during the pull.
  EXPECT_EQ(mp->CatapultLeftObj_Sprite->GetComponent<SpriteRenderer>()->sortingLayerName, "Trees and grass");
  EXPECT_EQ(mp->CatapultRightObj_Sprite->GetComponent<SpriteRenderer>()->sortingLayerName, "GameObjects")
      << "without a child the layer stays";
}

}  // namespace
