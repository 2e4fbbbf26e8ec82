/*
 * Checks that physics components can be set up and driven from outside C++: by a scene's JSON, by
 * the runner's text commands, and by reflection on components that belong to no object. The first
 * test plays a catapult scene by sending get, set and frames commands in order, each acting on the
 * state the earlier ones left. The second walks the type registry.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "PhysicsWorldFixture.h"
#include "engine/app/ScenarioRunner.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/SpringJoint2D.h"

namespace {

class SceneFieldsTest : public PhysicsWorldFixture {
 protected:
  // Sends one command that has to succeed. An answer without "ok" counts as a failure. The check
  // is not fatal, since GoogleTest's fatal ones need a function returning void.
  nlohmann::json Run(ScenarioRunner& runner, const std::string& line) {
    nlohmann::json answer = runner.Execute(line);
    EXPECT_TRUE(answer.value("ok", false)) << line << " -> " << answer.dump();
    return answer;
  }
};

TEST_F(SceneFieldsTest, SceneSetsThePhysicsFieldsAndTheRunnerReadsAndWritesThem) {
  ScenarioRunner runner(*engine);
  Run(runner, R"({"cmd":"load","scene":"scenes/physics_catapult.json"})");
  EXPECT_EQ(Run(runner, R"({"cmd":"get","path":"#ball:Rigidbody2D.bodyType"})")["value"], "Kinematic");
  EXPECT_EQ(Run(runner, R"({"cmd":"get","path":"#ball:SpringJoint2D.connectedBody"})")["value"], "#hook:Rigidbody2D");
  EXPECT_EQ(Run(runner, R"({"cmd":"get","path":"#ground:BoxCollider2D.size"})")["value"], nlohmann::json({20, 1}));
  Run(runner, R"({"cmd":"frames","n":3})");
  EXPECT_EQ(Run(runner, R"({"cmd":"get","path":"#ball:Rigidbody2D.position"})")["value"], nlohmann::json({-2, -1}))
      << "a kinematic ball waits in the catapult";
  // Let go: the spring flings the ball towards the hook.
  Run(runner, R"({"cmd":"set","path":"#ball:Rigidbody2D.bodyType","value":"Dynamic"})");
  Run(runner, R"({"cmd":"set","path":"#ball:Rigidbody2D.drag","value":0.5})");
  Run(runner, R"({"cmd":"frames","n":6})");
  nlohmann::json v = Run(runner, R"({"cmd":"get","path":"#ball:Rigidbody2D.velocity"})")["value"];
  // Both parts must be positive: the spring has to beat gravity as well as pull sideways.
  EXPECT_GT(v[0].get<float>(), 0.f);
  EXPECT_GT(v[1].get<float>(), 0.f);
  Run(runner, R"({"cmd":"set","path":"#ball:Rigidbody2D.velocity","value":[0, 0]})");
  EXPECT_EQ(Run(runner, R"({"cmd":"get","path":"#ball:Rigidbody2D.velocity"})")["value"], nlohmann::json({0, 0}));
  Run(runner, R"({"cmd":"set","path":"#ball:Rigidbody2D.position","value":[3, 3]})");
  // No frames run after the set, and the path names the object instead of its Rigidbody2D, so the
  // write must have moved the object at once.
  EXPECT_EQ(Run(runner, R"({"cmd":"get","path":"#ball.position"})")["value"][0], 3);
  // Goes past Run, which would report the expected refusal as a failure.
  EXPECT_FALSE(runner.Execute(R"({"cmd":"set","path":"#ball:Rigidbody2D.mass","value":"heavy"})")["ok"]);
}

TEST_F(SceneFieldsTest, ComponentDocsConstructEveryPhysicsTypeDetached) {
  for (const char* type : {"Rigidbody2D", "CircleCollider2D", "BoxCollider2D", "CapsuleCollider2D", "PointEffector2D",
                           "AreaEffector2D", "SpringJoint2D", "HingeJoint2D"}) {
    const TypeInfo* info = TypeRegistry::Instance().Find(type);
    ASSERT_NE(info, nullptr) << type;
    std::unique_ptr<Component> c = info->create();
    FieldCollector fields;
    c->Reflect(fields);
    // The accessors read from c, which therefore has to outlive them. A field may have no getter;
    // for the others the type makes a value for the getter to fill.
    for (const FieldAccess& f : fields.fields)
      if (f.get) {
        std::shared_ptr<void> value = f.type->make();
        f.get(value.get());
      }
  }
}

}  // namespace
