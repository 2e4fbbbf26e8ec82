#pragma once
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "TestPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPaths.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/hazards/OneTrigger.h"
#include "game/holes/BaseHoleObject.h"
#include "game/holes/HoleHooks.h"
#include "game/holes/HoleReplancmentItem.h"
#include "game/level/GameConditions.h"
#include "game/level/GameManager.h"
#include "game/level/LevelHooks.h"
#include "game/level/PlayerStats.h"
#include "support/EngineFixture.h"

/// Colours equal to float precision.
inline ::testing::AssertionResult SameColor(Color a, Color b) {
  constexpr float eps = 1e-5f;
  if (std::fabs(a.r - b.r) < eps && std::fabs(a.g - b.g) < eps && std::fabs(a.b - b.b) < eps &&
      std::fabs(a.a - b.a) < eps)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.r << ", " << a.g << ", " << a.b << ", " << a.a << ") vs (" << b.r
                                       << ", " << b.g << ", " << b.b << ", " << b.a << ")";
}

/// What the holes asked of their neighbours, as plain values.
struct HoleCalls {
  std::vector<std::string> sounds;
  std::vector<int> popups;
  std::vector<float> powerChanges;
  /// (sending area's name, entering object's name) per child-area entry.
  std::vector<std::pair<std::string, std::string>> childEntries;
  bool ballLaunched = true;

  void Install() {
    LevelHooks::isBallPushed = [this](GameObject&) { return ballLaunched; };
    LevelHooks::playSound = [this](const std::string& s) { sounds.push_back(s); };
    LevelHooks::changeBallPower = [this](float m) { powerChanges.push_back(m); };
    HoleHooks::showPointsPopup = [this](int points, Vec3) { popups.push_back(points); };
    HoleHooks::childAreaEnter = [this](BaseHoleObject&, Collider2D& col) {
      GameObject* sender = OneTrigger::GetSender();
      childEntries.emplace_back(sender ? sender->name() : "none", col.gameObject().name());
    };
  }
  int Count(const std::string& sound) const {
    int n = 0;
    for (auto& s : sounds) n += s == sound ? 1 : 0;
    return n;
  }
};

/// The holes fixture scene: a level driver with its statistics and rules, three holes made from the
/// hole prefab (HoleA 10 points at x 0, HoleB 25 at x 4, HoleC cancel-points at x 8) and inactive
/// templates. Fields may be changed after Load and before the first frame, when the holes set up.
class HoleFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ResetHooks();
    calls = HoleCalls{};
    calls.Install();
    Load("scenes/holes_level.json");
  }
  void TearDown() override {
    engine.reset();
    ResetHooks();
  }
  static void ResetHooks() {
    LevelHooks::Reset();
    HoleHooks::Reset();
    OneTrigger::InnerSender = nullptr;
    BaseHoleObject::TimeToAddByHole = 10.f;
  }
  void Load(const std::string& scene) {
    ASSERT_TRUE(engine->LoadNow(std::filesystem::path(HOLESHOT_TEST_FIXTURES) / scene, LoadSceneMode::Single));
    manager = GameObject::Find("GameManager")->GetComponent<GameManager>();
    stats = manager->Stats.get();
    rules = manager->LevelConditions.get();
  }
  /// A fresh engine and scene, for the next case of a table.
  void Restart() {
    TearDown();
    SetUp();
  }

  static BaseHoleObject* Hole(const std::string& id) {
    GameObject* g = ObjectPaths::FindById(id);
    return g ? g->GetComponent<BaseHoleObject>() : nullptr;
  }
  /// A stand-in ball: a dynamic body with a small circle, let go one unit above the point.
  static GameObject* DropBall(Vec2 above, const std::string& tag = "PlayerBall", const std::string& name = "Ball") {
    GameObject* ball = GameObject::Create(name);
    ball->SetTag(tag);
    ball->transform().SetPosition(Vec3(above.x, above.y + 1.f));
    ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>()->radius = 0.1f;
    return ball;
  }
  /// Drops a ball into the hole and lets it fall through (about a second); the ball may be gone by then.
  Ref<GameObject> DropInto(BaseHoleObject& hole, const std::string& tag = "PlayerBall") {
    Ref<GameObject> ball = DropBall(hole.transform().position(), tag);
    Frames(70);
    return ball;
  }
  /// The colour the hole's tint went to: the coin of its container, or its own sprite.
  static Color Tint(BaseHoleObject& hole) {
    Transform* coin = hole.transform().Find("Container/Coin/HoleCoin");
    GameObject& target = coin ? coin->gameObject() : hole.gameObject();
    return target.GetComponent<SpriteRenderer>()->color;
  }
  static std::string Symbol(BaseHoleObject& hole) { return hole.kindSymbol->sprite; }

  HoleCalls calls;
  GameManager* manager = nullptr;
  PlayerStats* stats = nullptr;
  GameConditions* rules = nullptr;
};
