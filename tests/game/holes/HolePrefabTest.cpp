/*
 * Loads a fixture scene holding one hole of each kind in a headless engine and checks how the
 * prefab dresses them. SetUp installs the platform before the scene is loaded, and TearDown
 * destroys the engine, so each test starts from a fresh one. The test runs a few frames, then
 * walks from each hole object to its symbol, its container and the container's coin, gathering the
 * coin colours for comparison at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "TestPaths.h"
#include "engine/app/AppOptions.h"
#include "engine/app/Platform.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPaths.h"
#include "engine/render/SpriteRenderer.h"
#include "game/holes/BaseHoleObject.h"
#include "game/holes/CoinContainer.h"
#include "game/holes/HoleFixture.h"

namespace {

/// The game's own hole prefab, as content/ ships it: one of each kind in a fixture scene.
class HolePrefabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    engine = std::make_unique<Engine>(HOLESHOT_CONTENT_DIR);
    AppOptions options;
    options.headless = true;
    options.contentDir = HOLESHOT_CONTENT_DIR;
    Platform::Install(*engine, options);
    std::vector<std::string> errors;
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the body can rely on a
    // loaded scene. The first load error becomes the failure message.
    ASSERT_TRUE(engine->LoadNow(std::filesystem::path(HOLESHOT_TEST_FIXTURES) / "scenes/holes_content.json",
                                LoadSceneMode::Single, &errors))
        << (errors.empty() ? "" : errors.front());
  }
  void TearDown() override { engine.reset(); }
  std::unique_ptr<Engine> engine;
};

TEST_F(HolePrefabTest, EveryKindShowsItsOwnSymbolOnATintedCoin) {
  const std::map<std::string, std::string> symbols = {
      {"h10", "symbol_10"},         {"h25", "symbol_25"},        {"h50", "symbol_50"},
      {"h100", "symbol_100"},       {"hplane", "symbol_plane"},  {"hbig", "symbol_bigball"},
      {"hcancel", "symbol_cancel"}, {"htime", "symbol_addtime"}, {"hpower", "symbol_power"},
      {"hover", "symbol_gameover"}, {"hgold", "symbol_gold"},    {"hsmall", "symbol_goldsmall"}};
  // Twelve frames of 1/60 s let 0.2 s of game time pass before anything is read.
  for (int i = 0; i < 12; ++i) engine->Frame(1.f / 60.f);
  std::map<std::string, Color> tints;
  for (auto& [id, symbol] : symbols) {
    GameObject* object = ObjectPaths::FindById(id);
    ASSERT_NE(object, nullptr) << id;
    auto* hole = object->GetComponent<BaseHoleObject>();
    ASSERT_TRUE(hole->kindSymbol) << id;
    EXPECT_EQ(hole->kindSymbol->sprite, symbol) << id;
    GameObject* container = hole->AssignedContainerObject();
    ASSERT_NE(container, nullptr) << id << " has the prefab's container";
    EXPECT_EQ(container->parent(), object);
    SpriteRenderer* coin = container->GetComponent<CoinContainer>()->CoinSprite();
    ASSERT_NE(coin, nullptr) << id;
    EXPECT_EQ(coin->sprite, "coin");
    // The colours are compared after the loop. An ASSERT failing inside it leaves the test, so the
    // lookups below never meet an id that was not stored.
    tints[id] = coin->color;
    // The hole's own renderer must be off: the picture comes from the container's coin and the
    // kind symbol instead.
    EXPECT_FALSE(object->GetComponent<SpriteRenderer>()->enabled()) << id;
  }
  EXPECT_TRUE(SameColor(tints["h25"], {1.f, 0.9607843f, 0.5078431f, 1.f}));
  EXPECT_TRUE(SameColor(tints["hcancel"], {0.75f, 0.75f, 0.75f, 1.f}));
  EXPECT_TRUE(SameColor(tints["hsmall"], {0.5f, 0.5f, 0.5f, 0.5f}));
}

}  // namespace
