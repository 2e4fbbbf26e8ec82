/*
 * Checks smoke puffs made from a hidden template. A holder object hands the template over when it
 * starts and hides itself; from then on a puff can be asked for at a position, plays through its
 * pictures once and is destroyed. A probe on the template is carried over to the puff and records
 * the picture at the end of each frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "game/hazards/SwitchedParticle.h"
#include "game/hazards/SwitchedSprite.h"
#include "support/EngineFixture.h"

namespace {

/// Notes the picture its object shows at the end of every frame's updates.
class PuffPictureProbe final : public Component {
 public:
  // Static, so the list outlives the puff whose pictures it records; it also outlives a test,
  // which is why SetUp clears it.
  static inline std::vector<std::string> shown;
  void LateUpdate() override { shown.push_back(GetComponent<SpriteRenderer>()->sprite); }
};
HOLESHOT_COMPONENT(PuffPictureProbe);

class SwitchedParticleTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    PuffPictureProbe::shown.clear();
    smoke = GameObject::Create("Smoke");
    // Switched off before its components are added, so the template does not play or record
    // pictures of its own.
    smoke->SetActive(false);
    smoke->AddComponent<SpriteRenderer>();
    smoke->AddComponent<SwitchedSprite>()->SpriteArr = {"a", "b", "c", "d"};
    smoke->AddComponent<SwitchedParticle>()->EffectSpeed = 12.5f;  // a quarter of the way per frame
    smoke->AddComponent<PuffPictureProbe>();
    holder = GameObject::Create("SmokeHolder");
    holder->AddComponent<SwitchedParticle>()->SmokeSlot = smoke;
  }
  GameObject* smoke = nullptr;
  GameObject* holder = nullptr;
};

TEST_F(SwitchedParticleTest, TheHolderRegistersTheTemplateAndHidesItself) {
  EXPECT_EQ(SwitchedParticle::PuffAt({0, 0}), nullptr) << "no template before the holder starts";
  Frames(1);
  EXPECT_EQ(SwitchedParticle::SWsmoke.get(), smoke);
  EXPECT_FALSE(holder->activeSelf());
  EXPECT_FALSE(holder->GetComponent<SwitchedParticle>()->SmokeSlot);
}

TEST_F(SwitchedParticleTest, APuffPlaysItsPicturesOnceAndGoesOnTheFrameItEnds) {
  Frames(1);
  // The reference turns empty once the puff is destroyed, which is how its end is noticed.
  Ref<GameObject> puff(SwitchedParticle::PuffAt({2, 3}));
  ASSERT_TRUE(puff);
  EXPECT_TRUE(puff->activeSelf());
  EXPECT_EQ(puff->transform().position(), Vec3(2, 3));
  EXPECT_FALSE(smoke->activeSelf()) << "the template stays hidden";
  Frames(3);
  EXPECT_TRUE(puff);
  // Read while the puff is still alive, as the next frame destroys it together with its renderer.
  auto* renderer = puff->GetComponent<SpriteRenderer>();
  EXPECT_EQ(renderer->sortingLayerName, "GameObjects");
  EXPECT_EQ(renderer->sortingOrder, 1);
  Frames(1);
  EXPECT_FALSE(puff);
  EXPECT_EQ(PuffPictureProbe::shown, (std::vector<std::string>{"a", "b", "c", "d"}))
      << "the last frame shows the last picture";
}

}  // namespace
