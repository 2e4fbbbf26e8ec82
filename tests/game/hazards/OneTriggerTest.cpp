/*
 * Checks relays that sit on child areas and pass their physics contacts on to one owner. The owner
 * learns which area reported by asking for the sender, a static value shared by all relays, while
 * it handles the call. Trigger contacts update that value and collisions do not, so the order of
 * contacts decides which name is seen. The handlers are called directly, with no physics step
 * involved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "game/hazards/OneTrigger.h"
#include "game/hazards/OnetriggerBase.h"
#include "support/EngineFixture.h"

namespace {

/// An owner of child areas that notes each relayed contact with the relay that reported last.
class RelayOwner final : public Component, public OnetriggerBase {
 public:
  std::vector<std::string> calls;
  void CollisionEnter2D(Collision2D& c) override { Note("CollisionEnter", c.gameObject().name()); }
  void CollisionExit2D(Collision2D& c) override { Note("CollisionExit", c.gameObject().name()); }
  void TriggerEnter2D(Collider2D& c) override { Note("TriggerEnter", c.gameObject().name()); }
  void TriggerExit2D(Collider2D& c) override { Note("TriggerExit", c.gameObject().name()); }

 private:
  void Note(const char* what, const std::string& other) {
    // Read during the call, as a later trigger contact on another relay would replace it.
    GameObject* sender = OneTrigger::GetSender();
    calls.push_back(std::string(what) + ":" + other + "@" + (sender ? sender->name() : "none"));
  }
};

class OneTriggerTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject* ownerObject = GameObject::Create("Owner");
    owner = ownerObject->AddComponent<RelayOwner>();
    inner = Relay("Inner", owner);
    outer = Relay("Outer", owner);
    GameObject* visitor = GameObject::Create("Visitor");
    other = visitor->AddComponent<CircleCollider2D>();
  }
  static OneTrigger* Relay(const char* name, RelayOwner* owner) {
    GameObject* g = GameObject::Create(name, &owner->transform());
    auto* relay = g->AddComponent<OneTrigger>();
    relay->mover = owner;
    return relay;
  }

  RelayOwner* owner = nullptr;
  OneTrigger* inner = nullptr;
  OneTrigger* outer = nullptr;
  Collider2D* other = nullptr;
};

TEST_F(OneTriggerTest, TriggerContactsNameTheRelayAndCollisionsLeaveItAsItWas) {
  Collision2D hit(other, nullptr);
  // A trigger contact has to come first, since it sets the sender that the following collision is
  // expected to show.
  inner->OnTriggerEnter2D(*other);
  // Comes through the outer relay but is noted as "@Inner", the relay of the last trigger contact.
  // In the same way the last call comes from the inner relay and reads "@Outer".
  outer->OnCollisionEnter2D(hit);
  outer->OnTriggerExit2D(*other);
  inner->OnCollisionExit2D(hit);
  EXPECT_EQ(owner->calls, (std::vector<std::string>{"TriggerEnter:Visitor@Inner", "CollisionEnter:Visitor@Inner",
                                                    "TriggerExit:Visitor@Outer", "CollisionExit:Visitor@Outer"}));
  EXPECT_EQ(OneTrigger::InnerSender.get(), &outer->gameObject());
}

TEST_F(OneTriggerTest, ARelayWithoutAReceiverOnlyNotesItself) {
  inner->mover = nullptr;
  inner->OnTriggerEnter2D(*other);
  // The receiver must implement OnetriggerBase to be called; being a component is not enough, yet
  // the sender is still updated.
  outer->mover = other;  // a component without OnetriggerBase
  outer->OnTriggerEnter2D(*other);
  EXPECT_TRUE(owner->calls.empty());
  EXPECT_EQ(OneTrigger::GetSender(), &outer->gameObject());
}

}  // namespace
