#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "support/EngineFixture.h"

namespace {

class LifeProbe final : public Component {
 public:
  std::string spawnOnUpdate;  // name of an object to create in the first Update
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    if (!spawnOnUpdate.empty()) {
      GameObject::Create(spawnOnUpdate)->AddComponent<LifeProbe>();
      spawnOnUpdate.clear();
    }
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Reflect(Reflector& r) override {
    Component::Reflect(r);
    r.Field("spawnOnUpdate", spawnOnUpdate);
  }

 private:
  void Note(const char* hook) { CallLog().push_back(name() + ":" + hook + "@" + std::to_string(Time::frameCount)); }
};
HOLESHOT_COMPONENT(LifeProbe);

class LifecycleTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    CallLog().clear();
  }
};

TEST_F(LifecycleTest, OrderAcrossObjectsCreatedDuringAFrame) {
  GameObject* a = GameObject::Create("A");
  a->AddComponent<LifeProbe>()->spawnOnUpdate = "B";
  EXPECT_EQ(CallLog(), (std::vector<std::string>{"A:Awake@0", "A:OnEnable@0"}));
  CallLog().clear();
  Frames(2);
  // B is created inside A's Update of frame 1: awoken at once, started in the next frame.
  EXPECT_EQ(CallLog(), (std::vector<std::string>{"A:Start@1", "A:Update@1", "B:Awake@1", "B:OnEnable@1",
                                                 "A:LateUpdate@1", "B:Start@2", "A:Update@2", "B:Update@2",
                                                 "A:LateUpdate@2", "B:LateUpdate@2"}));
}

TEST_F(LifecycleTest, DeactivationDestroyAndReactivation) {
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C", &parent->transform());
  child->AddComponent<LifeProbe>();
  Frames(1);
  CallLog().clear();

  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  Frames(1);  // no updates while inactive
  parent->SetActive(true);
  Object::Destroy(parent);
  EXPECT_EQ(CallLog(), (std::vector<std::string>{"C:OnDisable@1", "C:OnEnable@2"}));
  Ref<GameObject> ref(child);
  Frames(1);
  EXPECT_FALSE(ref) << "the handle empties once the end-of-frame destroy has run";
  EXPECT_EQ(CallLog().back(), "C:OnDestroy@3");
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
  GameObject* g = GameObject::Create("G");
  g->SetActive(false);
  g->AddComponent<LifeProbe>();
  EXPECT_TRUE(CallLog().empty());
  g->SetActive(true);
  EXPECT_EQ(CallLog(), (std::vector<std::string>{"G:Awake@0", "G:OnEnable@0"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledTime) {
  GameObject* g = GameObject::Create("G");
  Ref<GameObject> ref(g);
  Object::Destroy(g, 0.5f);
  Frames(29);  // 0.483 s
  EXPECT_TRUE(ref);
  Frames(1);
  EXPECT_FALSE(ref);

  GameObject* h = GameObject::Create("H");
  Ref<GameObject> href(h);
  Object::Destroy(h, 0.1f);
  Time::timeScale = 0.f;
  Frames(30);
  EXPECT_TRUE(href) << "a delay is measured in scaled time";
  Time::timeScale = 1.f;
  Frames(7);
  EXPECT_FALSE(href);
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesButAwakes) {
  GameObject* g = GameObject::Create("G");
  auto* probe = g->AddComponent<LifeProbe>();
  probe->SetEnabled(false);
  CallLog().clear();
  Frames(1);
  EXPECT_TRUE(CallLog().empty());
  probe->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(CallLog(), (std::vector<std::string>{"G:OnEnable@1", "G:Start@2", "G:Update@2", "G:LateUpdate@2"}));
}

}  // namespace
