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
#include "engine/render/TextRenderer.h"
#include "game/ball/Ball.h"
#include "game/hazards/OneTrigger.h"
#include "game/holes/BaseHoleObject.h"
#include "game/holes/HoleReplancmentItem.h"
#include "game/holes/PopupPointsText.h"
#include "game/level/GameConditions.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerStats.h"
#include "support/EngineFixture.h"
#include "support/SoundProbe.h"

/// Colours equal to float precision.
inline ::testing::AssertionResult SameColor(Color a, Color b) {
  constexpr float eps = 1e-5f;
  if (std::fabs(a.r - b.r) < eps && std::fabs(a.g - b.g) < eps && std::fabs(a.b - b.b) < eps &&
      std::fabs(a.a - b.a) < eps)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.r << ", " << a.g << ", " << a.b << ", " << a.a << ") vs (" << b.r
                                       << ", " << b.g << ", " << b.b << ", " << b.a << ")";
}

/// What the holes asked of the level: the sounds and the points pop-ups shown.
struct HoleCalls {
  std::vector<std::string> sounds;

  /// Takes the sounds played since the last look into `sounds`; how often one of them played.
  int Count(const std::string& sound) {
    for (auto& key : SoundProbe::Keys()) sounds.push_back(key);
    return SoundProbe::Count(sounds, sound);
  }
  /// The points of the pop-ups shown and not yet gone, from their texts.
  static std::vector<int> Popups() {
    std::vector<int> points;
    for (PopupPointsText* popup : Object::FindObjectsOfType<PopupPointsText>()) {
      auto* label = popup->is_showed ? popup->GetComponent<TextRenderer>() : nullptr;
      if (label) points.push_back(std::stoi(label->text.substr(1)));
    }
    return points;
  }
};

/// The holes fixture scene: a level driver with its statistics, rules, sound collection and points
/// pop-up, three holes made from the hole prefab (HoleA 10 points at x 0, HoleB 25 at x 4, HoleC
/// cancel-points at x 8) and inactive templates. Fields may be changed after Load and before the
/// first frame, when the holes set up.
class HoleFixture : public EngineFixture {
 protected:
  /// The sounds the holes and the level play.
  static inline const std::vector<std::string> kSounds{"find", "pickup_powerup", "idg-zoop-intermed-2814_hifi",
                                                       "ActivateHole"};

  void SetUp() override {
    EngineFixture::SetUp();
    calls = HoleCalls{};
    Load("scenes/holes_level.json");
  }
  void Load(const std::string& scene) {
    ASSERT_TRUE(engine->LoadNow(std::filesystem::path(HOLESHOT_TEST_FIXTURES) / scene, LoadSceneMode::Single));
    SoundProbe::Provide(kSounds);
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
  /// A ball let go one unit above the point: a dynamic body with a small circle. The player's ball
  /// carries a `Ball`, launched unless asked otherwise; the body falls on its own.
  static GameObject* DropBall(Vec2 above, const std::string& tag = "PlayerBall", const std::string& name = "Ball",
                              bool launched = true) {
    GameObject* ball = GameObject::Create(name);
    ball->SetTag(tag);
    ball->transform().SetPosition(Vec3(above.x, above.y + 1.f));
    ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>()->radius = 0.1f;
    if (tag == "PlayerBall") ball->AddComponent<Ball>()->isPushed = launched;
    return ball;
  }
  /// Drops a ball into the hole and lets it fall through (about a second); the ball may be gone by then.
  Ref<GameObject> DropInto(BaseHoleObject& hole, const std::string& tag = "PlayerBall", bool launched = true) {
    Ref<GameObject> ball = DropBall(hole.transform().position(), tag, "Ball", launched);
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
