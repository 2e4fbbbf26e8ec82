#include <gtest/gtest.h>

#include <functional>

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

/// Runs an action on its first Update: a change made by one component while the others are running.
class Switcher final : public Component {
 public:
  std::function<void()> action;
  void Update() override {
    if (action) std::exchange(action, nullptr)();
  }
};

/// The frame loop calls only the hooks a class overrides: one inherited from a base, and one
/// declared private, must still be called.
class FrameHookBase : public Component {
 public:
  int fixedSteps = 0;
  void FixedUpdate() override { ++fixedSteps; }
};
class FrameHookProbe final : public FrameHookBase {
 public:
  int updates = 0;

 private:
  void Update() override { ++updates; }
};
HOLESHOT_COMPONENT(FrameHookProbe);
class FrameHookless final : public Component {};
static_assert(Component::FrameHooksOf<FrameHookless>() == 0);
static_assert(Component::FrameHooksOf<FrameHookProbe>() == (Component::kUpdate | Component::kFixedUpdate));
static_assert(Component::FrameHooksOf<LifeProbe>() == (Component::kUpdate | Component::kLateUpdate));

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
  EXPECT_EQ(CallLog(),
            (std::vector<std::string>{"A:Start@1", "A:Update@1", "B:Awake@1", "B:OnEnable@1", "A:LateUpdate@1",
                                      "B:Start@2", "A:Update@2", "B:Update@2", "A:LateUpdate@2", "B:LateUpdate@2"}));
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

struct MidFrameChange {
  const char* what;
  std::function<void(GameObject& target, GameObject& spare)> change;
  std::vector<std::string> targetCalls;  // T's hooks from the frame of the change on
};

// The frame loop keeps its list of live components while nothing changes; every change made by an
// earlier component's Update must still be seen by the later ones in the same frame.
TEST_F(LifecycleTest, ChangesMadeDuringUpdateReachTheRestOfTheFrame) {
  const std::vector<MidFrameChange> cases = {
      {"disable",
       [](GameObject& t, GameObject&) { t.GetComponent<LifeProbe>()->SetEnabled(false); },
       {"T:OnDisable@2"}},
      {"deactivate", [](GameObject& t, GameObject&) { t.SetActive(false); }, {"T:OnDisable@2"}},
      {"move under an inactive object",
       [](GameObject& t, GameObject& spare) {
         spare.SetActive(false);
         t.transform().SetParent(&spare.transform());
       },
       {"T:OnDisable@2"}},
      {"destroy",
       [](GameObject& t, GameObject&) { Object::Destroy(&t); },
       {"T:Update@2", "T:LateUpdate@2", "T:OnDisable@2", "T:OnDestroy@2"}},
      {"add a component",
       [](GameObject& t, GameObject&) { t.AddComponent<LifeProbe>(); },
       {"T:Awake@2", "T:OnEnable@2", "T:Update@2", "T:LateUpdate@2", "T:Start@3", "T:Update@3", "T:Update@3",
        "T:LateUpdate@3", "T:LateUpdate@3"}},
      {"nothing", [](GameObject&, GameObject&) {}, {"T:Update@2", "T:LateUpdate@2", "T:Update@3", "T:LateUpdate@3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    GameObject* actor = GameObject::Create("A");
    GameObject* target = GameObject::Create("T");
    GameObject* spare = GameObject::Create("S");
    target->AddComponent<LifeProbe>();
    Frames(1);
    actor->AddComponent<Switcher>()->action = [&] { c.change(*target, *spare); };
    CallLog().clear();
    Frames(2);
    EXPECT_EQ(CallLog(), c.targetCalls);
  }
}

TEST_F(LifecycleTest, InheritedAndPrivateFrameHooksAreCalled) {
  auto* probe = GameObject::Create("P")->AddComponent<FrameHookProbe>();
  // An unregistered class is not known to the registry: every hook of it is called.
  struct Unregistered final : public Component {
    int updates = 0;
    void Update() override { ++updates; }
  };
  auto* plain = GameObject::Create("Q")->AddComponent<Unregistered>();
  Frames(6, 0.02f);
  EXPECT_EQ(probe->updates, 6);
  EXPECT_EQ(probe->fixedSteps, 6);
  EXPECT_EQ(plain->updates, 6);
}

}  // namespace
