/*
 * Parses one JSON template holding a particle system, a keyframe player and a child with an
 * animator, instantiates it in a world and checks that written fields reached the components. It
 * then plays the particles and sets a trigger, to show that the loaded parts also work.
 */
#include <gtest/gtest.h>

#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/animation/KeyframePlayer.h"
#include "engine/animation/ParticleSystem.h"

using namespace engine;

// An effect and a body written the way content writes them.
TEST(AnimationTemplates, FieldsAreReadFromTemplates) {
    // Registered first, because the template refers to component types by name.
    RegisterEngineComponents();
    auto effect = Template::Parse(R"({
      "name": "Eff_012",
      "components": [
        {"type": "ParticleSystem", "fields": {
          "duration": 0.2, "looping": false, "playOnAwake": false, "maxParticles": 40,
          "bursts": [{"time": 0, "count": 18}], "lifetime": {"min": 0.4, "max": 0.7},
          "speed": {"min": 2, "max": 5}, "size": {"min": 0.08, "max": 0.16}, "gravity": 1.5, "drag": 0.5,
          "shape": "Hemisphere", "colors": ["#FFF4DC", [1, 0.35, 0.48, 1]],
          "sizeOverLife": [[0, 1], [1, 0.2]],
          "colorOverLife": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [1, 1, 1, 0]}]}},
        {"type": "KeyframePlayer", "fields": {"wrapMode": "Loop", "playAutomatically": false}}
      ],
      "children": [{"name": "Body", "components": [
        {"type": "Animator", "fields": {"controller": "AssetBundles/InApp/Resource/Motions/Character.animator.json",
                                        "unscaledTime": true}}]}]
    })",
                                  "Eff_012.template.json");
    ASSERT_TRUE(effect);
    World world;
    // Set before Instantiate, since the Animator loads its controller, given relative to this
    // directory, as it wakes.
    world.paths().contentDir = std::string(PIE_SOURCE_DIR) + "/content";
    SceneObject* copy = effect->Instantiate(world);
    ASSERT_TRUE(copy);
    auto* particles = copy->GetComponent<ParticleSystem>();
    ASSERT_TRUE(particles);
    EXPECT_EQ(particles->maxParticles, 40);
    ASSERT_EQ(particles->bursts.size(), 1u);
    EXPECT_EQ(particles->bursts[0].count, 18);
    EXPECT_FLOAT_EQ(particles->lifetime.max, 0.7f);
    EXPECT_EQ(particles->shape, ParticleShape::Hemisphere);
    ASSERT_EQ(particles->colors.size(), 2u);
    // The first colour is hex text and the second a list of floats; DC is 220, so blue is 220 /
    // 255 = 0.863.
    EXPECT_NEAR(particles->colors[0].b, 0xDC / 255.0f, 1e-3f);
    EXPECT_FALSE(particles->sizeOverLife.empty());
    EXPECT_FALSE(particles->isPlaying());  // playOnAwake off
    particles->Play();
    // The whole burst of 18 goes out, as it fits under the cap of 40.
    EXPECT_EQ(particles->particleCount(), 18u);
    // At age 0 the colour curve has alpha 1, so the start colour's alpha comes through unchanged.
    EXPECT_FLOAT_EQ(particles->particles()[0].color.a, particles->particles()[0].startColor.a);

    auto* player = copy->GetComponent<KeyframePlayer>();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->wrapMode, KeyframeWrap::Loop);

    auto* animator = copy->Find("Body")->GetComponent<Animator>();
    ASSERT_TRUE(animator);
    EXPECT_TRUE(animator->unscaledTime);
    ASSERT_TRUE(animator->controller());  // loaded when it woke up
    EXPECT_TRUE(animator->SetTrigger("Dance01"));
}
