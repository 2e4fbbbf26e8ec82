#pragma once
// A bundled level played headless as a player would: a ball is pulled and let go as soon as one
// waits in the catapult, each shot aimed a little differently, and the level is loaded again when
// it ends. What the benchmarks time are the frames of play, with the HUD up; the intro, the end
// screens and the loads in between are run but not counted.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/AppOptions.h"
#include "engine/app/Platform.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "game/ball/Ball.h"
#include "game/ball/MainPlayer.h"
#include "game/level/GameManager.h"
#include "game/menus/GameMenu.h"

class LevelPlayer final {
 public:
  static constexpr float kFrame = 1.f / 60.f;
  /// Frames after a launch until the catapult's spring has let the ball go and pushed it.
  static constexpr int kSpringFrames = 20;
  /// How far a shot is pulled back: as far as the catapult's floor lets a player pull.
  static constexpr float kPull = 1.35f;

  /// The build indices of the bundled levels: every scene of the build list after the start scene.
  static std::vector<int> BundledLevels() {
    BuildList list;
    std::string error;
    std::vector<int> levels;
    if (!list.Load(HOLESHOT_CONTENT_DIR, error)) return levels;
    for (int i = 1; i < list.count(); ++i) levels.push_back(i);
    return levels;
  }

  /// The bundled level with the most Box2D bodies once its intro has played, and their count:
  /// found by counting, so that it follows the levels as they are.
  struct Busiest {
    int index = -1;
    int bodies = 0;
  };
  static const Busiest& BusiestLevel() {
    static const Busiest busiest = [] {
      Busiest best;
      for (int index : BundledLevels()) {
        LevelPlayer player(index);
        if (!player.loaded()) continue;
        for (int i = 0; i < 600 && !player.Prepare(); ++i) player.engine().Frame(kFrame);
        int bodies = PhysicsModule::Current() ? PhysicsModule::Current()->world().GetBodyCount() : 0;
        if (bodies > best.bodies) best = {index, bodies};
      }
      return best;
    }();
    return busiest;
  }

  explicit LevelPlayer(int buildIndex) : index_(buildIndex) {
    Log::SetEchoToStderr(false);
    GameMenu::OneStartShowMenu = true;
    Random::InitState(20261224);
    AppOptions options;
    options.headless = true;
    Platform::Install(engine_, options);
    loaded_ = engine_.LoadNow(index_);
  }

  bool loaded() const { return loaded_; }
  Engine& engine() { return engine_; }
  int levelsPlayed() const { return restarts_ + 1; }
  int shots() const { return shots_; }

  /// Gives this frame's input; true when the frame about to run is one of play. A level that has
  /// ended is loaded again here, and that frame is not one of play.
  bool Prepare() {
    GameMenu* menu = GameMenu::instance();
    CloseHelpCard(menu);
    bool hud = menu && menu->CurrentMenuState == displayStates::hudScreen;
    if (played_ && !hud) {
      engine_.LoadNow(index_);
      ++restarts_;
      played_ = false;
      aimFrame_ = -1;
      return false;
    }
    if (!hud) return false;
    played_ = true;
    Shoot();
    return true;
  }

  /// Whether a launched ball is flying (read after the frame). The driver's current ball is the
  /// only one that can be: it gets the next ball only once no launched ball is left, except in a
  /// level that lets the next ball go while others still move, where the game itself looks at
  /// every ball, and so does this.
  static bool BallInFlight() {
    if (GameManager::AllowUserMultiballPush) {
      for (Ball* b : Object::FindObjectsOfType<Ball>())
        if (Flying(*b)) return true;
      return false;
    }
    GameManager* driver = GameManager::_Instance.get();
    GameObject* current = driver ? driver->plBall.get() : nullptr;
    Ball* ball = current && current->activeInHierarchy() ? current->GetComponent<Ball>() : nullptr;
    return ball && Flying(*ball);
  }

  /// Plays frames until a ball flies free, its catapult's spring let go (at most maxFrames).
  bool PlayUntilFlight(int maxFrames) {
    int flying = 0;
    for (int i = 0; i < maxFrames; ++i) {
      Prepare();
      engine_.Frame(kFrame);
      flying = BallInFlight() ? flying + 1 : 0;
      if (flying > kSpringFrames) return true;
    }
    return false;
  }

 private:
  /// A help card on the big tooltip screen is read and closed, as a player does.
  static void CloseHelpCard(GameMenu* menu) {
    if (!menu || menu->CurrentMenuState != displayStates::BigTooltipScreen) return;
    if (GameObject* close = GameObject::FindWithTag("BigTooltipBtn"))
      if (Button* button = close->GetComponent<Button>()) button->Press();
  }

  static bool Flying(const Ball& b) { return b.isPushed && !b.isFading; }

  /// The ball in the catapult, as the catapult knows it.
  static Ball* WaitingBall() {
    MainPlayer* catapult = MainPlayer::_instance.get();
    Ball* b = catapult ? catapult->BallObject.get() : nullptr;
    if (!b || !b->gameObject().activeInHierarchy()) return nullptr;
    return !b->isPushed && b->rb && b->hook ? b : nullptr;
  }

  // Press the waiting ball, pull it back over ten frames, let go; the aim turns a little each shot.
  void Shoot() {
    if (aimFrame_ < 0) {
      Ball* ball = WaitingBall();
      if (!ball || BallInFlight()) return;
      anchor_ = ball->hook->position();
      Input::QueuePointer(Input::PointerAction::Down, Input::worldToScreen(ball->rb->position()));
      float turn = 0.35f * std::sin(static_cast<float>(shots_) * 2.1f);
      pull_ = anchor_ + Vec2{std::sin(turn), -std::cos(turn)} * kPull;
      aimFrame_ = 0;
      return;
    }
    ++aimFrame_;
    if (aimFrame_ == 3 || aimFrame_ == 8) Input::QueuePointer(Input::PointerAction::Move, Input::worldToScreen(pull_));
    if (aimFrame_ == 13) {
      Input::QueuePointer(Input::PointerAction::Up, Input::worldToScreen(pull_));
      aimFrame_ = -1;
      ++shots_;
    }
  }

  Engine engine_{HOLESHOT_CONTENT_DIR};
  int index_;
  bool loaded_ = false;
  bool played_ = false;
  int restarts_ = 0;
  int shots_ = 0;
  int aimFrame_ = -1;
  Vec2 anchor_, pull_;
};
