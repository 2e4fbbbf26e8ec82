/*
 * Checks how UI events call methods bound by name as well as C++ listeners, and what happens when
 * a binding is wrong, changed during the call or copied with its object. A UIAction holds a
 * target, a method name and JSON arguments; Invoke looks the method up through type information
 * and UiProbe notes each call that gets through. Most tests build their actions in code, while the
 * malformed ones come from a scene file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/UiFixture.h"

namespace {

using Notes = std::vector<std::string>;
using nlohmann::json;

class UIBindingTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    probeObject = GameObject::Create("Probe");
    // This id is what "#probe" refers to, both in arguments and in the logged messages.
    probeObject->sceneId = "probe";
    probe = probeObject->AddComponent<UiProbe>();
  }
  // Leaving args empty lets the event's own value be passed, if the method takes one.
  UIAction Action(std::string method, std::vector<json> args = {}) {
    return UIAction{probe, std::move(method), std::move(args)};
  }
  static bool Logged(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }

  GameObject* probeObject = nullptr;
  UiProbe* probe = nullptr;
};

TEST_F(UIBindingTest, ActionsPassTheirOwnArgumentsOrTheEventsValue) {
  UIEvent<float> changed;
  // Level has no arguments of its own and gets 0.5 from the event, Pair uses its own two, Named
  // has the path "#probe" resolved to an object, and Count takes nothing, so the value is dropped.
  changed.actions = {Action("Level"), Action("Pair", {json(3), json("x")}), Action("Named", {json("#probe")}),
                     Action("Count")};
  float heard = 0.f;
  changed.AddListener([&](float v) { heard = v; });
  changed.Invoke(0.5f);
  EXPECT_FLOAT_EQ(heard, 0.5f) << "C++ listeners hear it too";
  EXPECT_EQ(UiProbe::Notes(), (Notes{"level 0.5", "3 x", "Probe", "count"}));
}

TEST_F(UIBindingTest, BadBindingsAreLoggedAndTheRestStillRun) {
  // The result is discarded on purpose: lines logged earlier must not count in the checks below.
  Log::TakeRecent();
  UIEvent<> clicked;
  // Three bindings fail in different ways, by an unknown method, a number where a text is expected
  // and a missing target. The good one stands last to show that none of them ends the run.
  clicked.actions = {Action("Vanish"), Action("Note", {json(5)}), UIAction{nullptr, "Note", {json("x")}},
                     Action("Note", {json("still runs")})};
  clicked.AddListener([] { throw std::runtime_error("listener broke"); });
  EXPECT_NO_THROW(clicked.Invoke());
  EXPECT_EQ(UiProbe::Notes(), (Notes{"still runs"}));
  auto lines = Log::TakeRecent();
  EXPECT_TRUE(Logged(lines, "UI action \"Vanish\" on #probe:UiProbe: UiProbe has no such method"))
      << ::testing::PrintToString(lines);
  EXPECT_TRUE(Logged(lines, "UI action \"Note\" on #probe:UiProbe: /args/0: expected a text"));
  EXPECT_TRUE(Logged(lines, "UI action \"Note\": its target does not exist"));
  EXPECT_TRUE(Logged(lines, "listener broke"));
}

TEST_F(UIBindingTest, ActionThatRebindsItsEventRunsTheListAsItWas) {
  UIEvent<> clicked;
  clicked.AddListener([&] {
    // The listener empties the very lists that Invoke is working through, itself included. The
    // first call must still finish with the old contents, and the second finds nothing, which
    // makes one "count" in all.
    clicked.RemoveAllListeners();
    clicked.actions.clear();
  });
  clicked.actions = {Action("Count")};
  clicked.Invoke();
  clicked.Invoke();
  EXPECT_EQ(UiProbe::Notes(), (Notes{"count"}));
}

TEST_F(UIBindingTest, CopiedButtonCallsTheCopyOfATargetInsideIt) {
  GameObject* original = GameObject::Create("Original");
  auto* ownProbe = original->AddComponent<UiProbe>();
  auto* button = original->AddComponent<Button>();
  // One target lies inside the object to be copied and one outside it, as only the first may be
  // redirected to the copy.
  button->onClick.actions = {UIAction{ownProbe, "Note", {json("own")}}, Action("Note", {json("shared")})};
  GameObject* copy = Object::Instantiate(*original);
  auto* copied = copy->GetComponent<Button>();
  ASSERT_EQ(copied->onClick.actions.size(), 2u);
  EXPECT_EQ(copied->onClick.actions[0].target.get(), copy->GetComponent<UiProbe>());
  EXPECT_EQ(copied->onClick.actions[1].target.get(), probe) << "targets outside the copy are kept";
  EXPECT_EQ(copied->onClick.actions[0].args, std::vector<json>{json("own")});
}

TEST_F(UIBindingTest, SceneWithAMalformedBindingNamesIt) {
  std::vector<std::string> errors;
  EXPECT_FALSE(engine->LoadNow(std::string("ui_bad_action"), LoadSceneMode::Single, &errors));
  std::string all;
  for (auto& e : errors) all += e + "\n";
  EXPECT_NE(
      all.find("/objects/1/children/0/components/1/onClick/0/args/0: expected a number, true or false, a text or null"),
      std::string::npos)
      << all;
  // The second fault is reported by the same load, so reading goes on after the first.
  EXPECT_NE(all.find("/onClick/1/target"), std::string::npos) << all;
}

TEST_F(UIBindingTest, ScenarioCallPressesAButton) {
  auto* button = GameObject::Create("B")->AddComponent<Button>();
  button->onClick.actions = {Action("Count")};
  const MethodInfo* press = button->typeInfo()->FindMethod("Press", 0);
  ASSERT_NE(press, nullptr);
  // Called through the type information, as a script would, without a pointer event; Press itself
  // has to respect interactable, so the second call adds no note.
  press->invoke(button, {}, nullptr);
  button->interactable = false;
  press->invoke(button, {}, nullptr);
  EXPECT_EQ(UiProbe::Notes(), (Notes{"count"}));
}

}  // namespace
