/*
 * Checks how a breakable object frees its kinematic bodies: in interleaved groups over consecutive
 * frames, or all at once. Stack builds a root with numbered part bodies, adds the BreakableObject
 * and sets its frame count. Where the order of the groups matters, the world is seeded before
 * Break, because that order is drawn at random. Dynamic gives the indices of the parts that are no
 * longer kinematic, which tests compare as frames pass.
 */
#include <gtest/gtest.h>

#include <set>

#include "PickupWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/pickup/BreakableObject.h"

namespace {

struct Stack {
    PickupWorld w;
    engine::PhysicsWorld physics{w.world};
    BreakableObject* breakable = nullptr;
    std::vector<engine::Rigidbody*> parts;

    Stack(int count, int frames) {
        engine::SceneObject* root = w.world.CreateObject("Crates");
        for (int i = 0; i < count; ++i) {
            engine::SceneObject* part = w.world.CreateObject("Part" + std::to_string(i), root);
            auto* body = part->AddComponent<engine::Rigidbody>();
            body->setIsKinematic(true);
            parts.push_back(body);
        }
        // Added after the parts, so they are already children when it gathers its bodies; the
        // first test finds them listed without running a frame.
        breakable = root->AddComponent<BreakableObject>();
        breakable->_frame_per_break = frames;
    }
    std::set<int> Dynamic() const {
        std::set<int> out;
        for (size_t i = 0; i < parts.size(); ++i)
            if (!parts[i]->isKinematic()) out.insert(static_cast<int>(i));
        return out;
    }
};

TEST(Breakable, GathersItsBodiesWhenNoneAreListed) {
    Stack s(4, 3);
    EXPECT_EQ(s.breakable->_rigidbodies.size(), 4u);
}

// Seven parts over three frames: interleaved groups {0,3,6}, {1,4}, {2,5} in
// some shifted order, one group per frame starting at once.
TEST(Breakable, ReleasesInterleavedGroupsOnConsecutiveFrames) {
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        Stack s(7, 3);
        s.w.world.Seed(seed);
        s.breakable->Break();
        std::vector<std::set<int>> groups;
        std::set<int> before;
        // Reads the state before running each frame, so the first pass sees what Break released by
        // itself and the fourth would catch a late extra group.
        for (int frame = 0; frame < 4; ++frame) {
            std::set<int> now = s.Dynamic();
            std::set<int> fresh;
            for (int i : now)
                if (!before.count(i)) fresh.insert(i);
            if (!fresh.empty()) groups.push_back(fresh);
            before = now;
            s.w.Frame();
        }
        ASSERT_EQ(groups.size(), 3u) << "seed " << seed;
        EXPECT_EQ(before.size(), 7u);
        for (const std::set<int>& g : groups) {
            // Three disjoint groups, seven parts in all and one remainder per group leave no split
            // but {0,3,6}, {1,4} and {2,5}.
            const int residue = *g.begin() % 3;
            for (int i : g) EXPECT_EQ(i % 3, residue) << "seed " << seed;
        }
        // The first group goes at once, in the frame of the hit.
        EXPECT_EQ(s.w.Count("break"), 1);
    }
}

TEST(Breakable, AnyShiftIsDrawn) {
    std::set<int> firstResidues;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        // With three parts over three frames each group is a single part, so the first index freed
        // tells which shift was drawn.
        Stack s(3, 3);
        s.w.world.Seed(seed);
        s.breakable->Break();
        std::set<int> now = s.Dynamic();
        ASSERT_EQ(now.size(), 1u);
        firstResidues.insert(*now.begin());
    }
    EXPECT_EQ(firstResidues, (std::set<int>{0, 1, 2}));
}

TEST(Breakable, NoFramesOrLessReleasesEverythingAtOnce) {
    for (int frames : {0, -2, 1}) {
        Stack s(5, frames);
        s.breakable->Break();
        EXPECT_EQ(s.Dynamic().size(), 5u) << frames;
    }
}

TEST(Breakable, PartsLostBeforeTheirTurnAreSkipped) {
    Stack s(4, 2);
    s.w.world.DestroyImmediate(&s.parts[1]->sceneObject());
    // The pointer must leave the test's own list too, or the last loop would reach a destroyed
    // body. The breakable is not told of the loss.
    s.parts.erase(s.parts.begin() + 1);
    s.breakable->Break();
    s.w.Frames(3);
    for (engine::Rigidbody* body : s.parts) EXPECT_FALSE(body->isKinematic());
}

TEST(Breakable, BreakingTwiceReportsOnce) {
    Stack s(2, 1);
    s.breakable->Break();
    s.w.Frame();
    s.breakable->Break();
    s.w.Frame();
    EXPECT_EQ(s.w.Count("break"), 1);
    EXPECT_TRUE(s.breakable->isBroken());
}

}  // namespace

namespace {

TEST(Breakable, ScatteredPartsFlyOutwardsAndUp) {
    Stack s(2, 1);
    s.parts[0]->transform().setPosition({-0.5f, 0.2f, 0});
    s.parts[1]->transform().setPosition({0.5f, 0.2f, 0});
    s.breakable->_scatter_speed = 2.0f;
    // A frame count of 1 frees both parts within this call, so their velocities can be read with
    // no frame run.
    s.breakable->Break();
    EXPECT_LT(s.parts[0]->velocity().x, 0.0f);
    EXPECT_GT(s.parts[1]->velocity().x, 0.0f);
    EXPECT_GT(s.parts[0]->velocity().y, 0.0f);
    EXPECT_NEAR(glm::length(s.parts[1]->velocity()), 2.0f, 1e-4f);
}

}  // namespace
