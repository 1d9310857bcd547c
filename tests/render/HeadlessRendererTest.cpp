// Headless screenshots are drawn on the CPU from the scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "DemoScene.h"
#include "engine/render/HeadlessRenderer.h"

// Draws the demo scene twice: straight into a texture whose pixels are checked, then through
// HeadlessRenderer into a file.
TEST(HeadlessRenderer, DrawsSkyStageAndScreenOnTheCpu) {
    engine::World world;
    world.MakeCurrent();
    // Matches the image size below, so layout and picture use the same pixels.
    world.input().SetScreenSize(360, 640);
    demo::Stage(world);
    demo::Screen(world);
    engine::Texture image(360, 640);
    engine::DrawWorldOnCpu(world, image);
    // GetPixel counts rows from the bottom, so 637 is the third row from the top of 640.
    const engine::Color top = image.GetPixel(180, 637);
    EXPECT_GT(top.b, top.r + 0.2f);  // sky at the top
    const float scale = 360.0f / 1080.0f;
    // With scale 1/3 this reads x = 180 - 66 = 114, y = 106 up from the bottom.
    const engine::Color button =
        image.GetPixel(180 - static_cast<int>(200 * scale), static_cast<int>(320 * scale));
    EXPECT_NEAR(button.r, engine::palette::kStrawberry.r, 0.08f);
    EXPECT_NEAR(button.g, engine::palette::kStrawberry.g, 0.08f);
    int reddish = 0;
    for (int y = 640 / 3; y < 640 * 2 / 3; ++y)
        for (int x = 120; x < 240; ++x) {
            const engine::Color c = image.GetPixel(x, y);
            reddish += c.r > 0.6f && c.g < 0.45f && c.b < 0.55f;
        }
    EXPECT_GT(reddish, 50);  // the target's body

    engine::HeadlessRenderer renderer;
    const std::string path = std::getenv("RENDER_HEADLESS_PNG") ? std::getenv("RENDER_HEADLESS_PNG")
                                                                : ::testing::TempDir() + "/headless.png";
    // Must come before Render, which makes the same call succeed.
    EXPECT_FALSE(renderer.SaveScreenshot(path));  // nothing drawn yet
    renderer.Render(world);
    EXPECT_TRUE(renderer.SaveScreenshot(path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}
