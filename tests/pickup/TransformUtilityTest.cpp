/*
 * Builds one small tree per test and checks how TransformUtility walks it: the order of the search
 * by name, what the search leaves out, and how far a layer change reaches.
 */
#include <gtest/gtest.h>

#include "engine/World.h"
#include "game/pickup/TransformUtility.h"

namespace {

struct Tree {
    engine::World world;
    engine::SceneObject* root;
    Tree() {
        world.MakeCurrent();
        // root
        //   A
        //     Hand (deep)
        //   Hand (shallow, but met after A's subtree)
        root = world.CreateObject("Root");
        // A is created before the shallow Hand, which fixes the child order the search tests rely
        // on.
        engine::SceneObject* a = world.CreateObject("A", root);
        world.CreateObject("Hand", world.CreateObject("Arm", a));
        world.CreateObject("Hand", root);
    }
};

TEST(TransformUtility, FindsTheFirstMatchDepthFirst) {
    Tree t;
    engine::Transform* found = TransformUtility::FindChildRecursive(&t.root->transform(), "Hand");
    ASSERT_NE(found, nullptr);
    // A breadth-first search would give Root/Hand; the longer path shows that A's subtree is
    // finished before its sibling is looked at.
    EXPECT_EQ(found->sceneObject().path(), "Root/A/Arm/Hand");
}

TEST(TransformUtility, TestsAChildBeforeItsChildren) {
    Tree t;
    engine::Transform* found = TransformUtility::FindChildRecursive(&t.root->transform(), "A");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->sceneObject().path(), "Root/A");
}

TEST(TransformUtility, NeverMatchesTheNodeItselfAndGivesNoneWhenAbsent) {
    Tree t;
    EXPECT_EQ(TransformUtility::FindChildRecursive(&t.root->transform(), "Root"), nullptr);
    EXPECT_EQ(TransformUtility::FindChildRecursive(&t.root->transform(), "Foot"), nullptr);
    // A null start gives null, so callers need no check of their own.
    EXPECT_EQ(TransformUtility::FindChildRecursive(nullptr, "Hand"), nullptr);
}

TEST(TransformUtility, SetsTheLayerOfTheWholeSubtree) {
    Tree t;
    TransformUtility::SetLayerRecursive(&t.root->transform(), 15);
    EXPECT_EQ(t.root->layer(), 15);
    EXPECT_EQ(t.world.Find("Root/A/Arm/Hand")->layer(), 15);
    EXPECT_EQ(t.world.Find("Root/Hand")->layer(), 15);
    TransformUtility::SetLayerRecursive(nullptr, 3);  // nothing to do, nothing breaks
}

}  // namespace
