/*
 * Checks what a copy made by Object::Instantiate shares with its original and when its components
 * wake and start. The fixture loads a small scene in which a Linker on "A" refers to its own tree
 * and to an object outside it. Each test copies that tree and compares the two.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"
#include "support/TestComponents.h"

namespace {

class InstantiateTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ASSERT_TRUE(engine->LoadNow(std::string("core_refs"), LoadSceneMode::Single));
    // If the load fails, the assertion above ends the setup and the test body is skipped, so
    // original is not used as null.
    original = GameObject::Find("A")->GetComponent<Linker>();
  }
  Linker* original = nullptr;
};

TEST_F(InstantiateTest, InsideReferencesPointIntoTheCopyOutsideOnesStay) {
  // Gives the run-time counter a value that differs from the 0 expected in the copy.
  original->hits = 5;
  Linker* copy = Object::Instantiate(*original, Vec3(3, 3, 0), 0.f);
  ASSERT_NE(copy, original);
  GameObject& copyChild = copy->transform().GetChild(0)->gameObject();
  EXPECT_EQ(copy->target.get(), &copyChild);
  EXPECT_EQ(copy->peer.get(), copyChild.GetComponent<Linker>());
  EXPECT_EQ(copyChild.GetComponent<Linker>()->peer.get(), copy) << "the child's reference back to the root";
  EXPECT_EQ(copy->marks[0].get(), GameObject::Find("Outside")) << "references outside the tree are kept";
  EXPECT_EQ(copy->marks[1].get(), &copy->gameObject());
  EXPECT_EQ(copy->label, original->label);
  EXPECT_EQ(copy->path.size(), 2u);
  EXPECT_EQ(copy->hits, 0) << "run-time state is not copied";
  EXPECT_EQ(copy->transform().position(), Vec3(3, 3, 0));
  EXPECT_EQ(copy->transform().localScale, original->transform().localScale);
}

TEST_F(InstantiateTest, CopyIsAwokenAtOnceAndStartsNextFrame) {
  // Measured as a difference, because loading the scene may already have raised the static
  // counter.
  int before = Linker::created;
  Linker* copy = Object::Instantiate(*original);
  EXPECT_EQ(Linker::created, before + 2) << "root and child awake inside Instantiate";
  EXPECT_FALSE(copy->started());
  Frames(1);
  EXPECT_TRUE(copy->started());
}

TEST_F(InstantiateTest, InactiveOriginalGivesInactiveCopyUnderParent) {
  original->gameObject().SetActive(false);
  GameObject* parent = GameObject::Find("Outside");
  Linker* copy = Object::Instantiate(*original, &parent->transform());
  EXPECT_FALSE(copy->gameObject().activeSelf());
  EXPECT_FALSE(copy->awoken());
  EXPECT_EQ(copy->transform().parent(), &parent->transform());
  // The local position is kept, so the copy's place in the world follows from its new parent.
  EXPECT_EQ(copy->transform().localPosition, original->transform().localPosition);
}

}  // namespace
