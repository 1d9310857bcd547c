// The OpenGL path, where a display exists (run under xvfb-run; skipped otherwise).
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "DemoScene.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/GlRenderer.h"

namespace {

// One window and one renderer serve the whole suite, while gtest makes a new fixture, and so a new
// world_, for each test. The renderer therefore carries what it last drew from test to test, and a
// test must not count on a blank start.
class GlRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!std::getenv("DISPLAY")) return;
        platform_ = new engine::SdlPlatform();
        if (!platform_->Open(360, 640, "render test")) {
            // Cleared here so that a failed Open looks the same to SetUp and TearDownTestSuite as
            // having no display.
            delete platform_;
            platform_ = nullptr;
            return;
        }
        // Asks the platform at each call, so the size follows the window; platform_ must outlive
        // the renderer that holds this callback.
        renderer_ = new engine::GlRenderer([](int& w, int& h) {
            w = platform_->drawableWidth();
            h = platform_->drawableHeight();
        });
    }
    static void TearDownTestSuite() {
        // The renderer goes first, while the window's OpenGL context that its resources belong to
        // is still there.
        delete renderer_;
        delete platform_;
        renderer_ = nullptr;
        platform_ = nullptr;
    }
    void SetUp() override {
        // GTEST_SKIP returns from SetUp at once, so the null platform_ below is not touched, and
        // the test body does not run.
        if (!renderer_ || !renderer_->ok()) GTEST_SKIP() << "no display with OpenGL 3.3 here";
        world_.MakeCurrent();
        world_.input().SetScreenSize(platform_->drawableWidth(), platform_->drawableHeight());
    }

    static inline engine::SdlPlatform* platform_ = nullptr;
    static inline engine::GlRenderer* renderer_ = nullptr;
    engine::World world_;
};

struct Png {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    // Rows run from the top, four bytes a pixel: in an image 10 wide, (2, 1) starts at byte (1 *
    // 10 + 2) * 4 = 48. Alpha is reported as 1 whatever the file holds. The point must lie inside
    // the image.
    engine::Color At(int x, int yFromTop) const {
        const unsigned char* p = &rgba[(static_cast<size_t>(yFromTop) * width + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
    }
};

Png ReadPng(const std::string& path) {
    Png png;
    int n = 0;
    // The last argument makes stb convert to four channels whatever the file has, which At depends
    // on; n gets the file's own count. If loading fails, rgba stays empty and At has nothing to
    // read.
    unsigned char* data = stbi_load(path.c_str(), &png.width, &png.height, &n, 4);
    if (data) {
        png.rgba.assign(data, data + static_cast<size_t>(png.width) * png.height * 4);
        stbi_image_free(data);
    }
    return png;
}

}  // namespace

TEST_F(GlRendererTest, DemoSceneDrawsSkyStageAndScreen) {
    demo::Stage(world_);
    demo::Screen(world_);
    renderer_->Render(world_);
    const char* keep = std::getenv("RENDER_DEMO_PNG");
    const std::string path = keep ? keep : ::testing::TempDir() + "/render_demo.png";
    ASSERT_TRUE(renderer_->SaveScreenshot(path));
    const Png png = ReadPng(path);
    ASSERT_EQ(png.width, platform_->drawableWidth());
    // The sky is at the top, bluer there than near the horizon.
    const engine::Color top = png.At(png.width / 2, 2);
    EXPECT_GT(top.b, top.r + 0.2f);
    // The play button sits at the bottom centre in strawberry.
    const float scale = std::min(png.width / 1080.0f, png.height / 1920.0f);
    // A 360 by 640 window has scale 1/3, so this reads pixel (114, 534). In canvas units it is 200
    // left of the button's centre and 60 above, inside its 560 by 190 area but clear of the label
    // in the middle.
    const engine::Color button = png.At(png.width / 2 - static_cast<int>(200 * scale),
                                        png.height - static_cast<int>((260 + 60) * scale));
    EXPECT_NEAR(button.r, engine::palette::kStrawberry.r, 0.08f);
    EXPECT_NEAR(button.g, engine::palette::kStrawberry.g, 0.08f);
    EXPECT_NEAR(button.b, engine::palette::kStrawberry.b, 0.08f);
    // The target stands in the middle: strawberry-ish body colour somewhere near the centre.
    int reddish = 0;
    for (int y = png.height / 3; y < png.height * 2 / 3; ++y)
        for (int x = png.width / 3; x < png.width * 2 / 3; ++x) {
            // Light and shade change the exact colour, so any pixel where red clearly leads
            // counts, and a little over 50 of them in the middle ninth of the picture will do.
            const engine::Color c = png.At(x, y);
            reddish += c.r > 0.6f && c.g < 0.45f && c.b < 0.55f;
        }
    EXPECT_GT(reddish, 50);
}

TEST_F(GlRendererTest, CameraIntoRenderTextureIsReadBackOnTheCpu) {
    auto target = std::make_shared<engine::RenderTexture>(32, 32);
    auto* camera = world_.CreateObject("PaintCamera")->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = engine::Color(1, 0, 0, 1);
    camera->targetTexture = target;
    renderer_->Render(world_);
    // Reading a pixel has to fetch what the GPU drew, since nothing has painted on the CPU side
    // yet.
    const engine::Color c = target->GetPixel(5, 5);
    EXPECT_NEAR(c.r, 1.0f, 0.01f);
    EXPECT_NEAR(c.g, 0.0f, 0.01f);
    // Painting on the CPU after the GPU drew goes over the GPU's pixels.
    target->DrawTexture(engine::Rect{0, 0, 16, 32}, *engine::Texture::white(),
                        engine::RenderTexture::PixelMatrix(32, 32, true));
    // White went over the left 16 columns only, so column 5 gains green while column 20 keeps the
    // red clear.
    EXPECT_NEAR(target->GetPixel(5, 5).g, 1.0f, 0.01f);
    EXPECT_NEAR(target->GetPixel(20, 5).g, 0.0f, 0.01f);
    // And it is uploaded again before a camera that keeps the contents draws on top.
    camera->clearFlags = engine::CameraClearFlags::Nothing;
    renderer_->Render(world_);
    // Had the CPU's paint not been uploaded, the GPU would still hold plain red and green would
    // read 0 here.
    EXPECT_NEAR(target->GetPixel(5, 5).g, 1.0f, 0.01f);
}

TEST_F(GlRendererTest, AFullScreenBackdropHidesTheWorldButCamerasStillPaintTheirTextures) {
    auto* screenCamera = world_.CreateObject("MainCamera")->AddComponent<engine::Camera>();
    screenCamera->clearFlags = engine::CameraClearFlags::SolidColor;
    screenCamera->backgroundColor = engine::Color(0, 1, 0, 1);
    auto target = std::make_shared<engine::RenderTexture>(8, 8);
    auto* paint = world_.CreateObject("PaintCamera")->AddComponent<engine::Camera>();
    paint->clearFlags = engine::CameraClearFlags::SolidColor;
    paint->backgroundColor = engine::Color(1, 0, 0, 1);
    paint->targetTexture = target;
    engine::SceneObject* canvas = world_.CreateObject("Canvas_Backdrop");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    auto* backdrop =
        demo::Node(world_, "Backdrop", canvas, engine::Vec2(0.5f), engine::Vec2(0.0f), engine::Vec2(0.0f));
    backdrop->Stretch();
    auto* image = backdrop->sceneObject().AddComponent<engine::Image>();
    const std::string path = ::testing::TempDir() + "/backdrop.png";
    struct Case {
        float alpha;
        float green;  // of the world camera's clear showing through
    };
    // Green tells how much of the world camera's clear shows and blue how much of the backdrop: at
    // alpha 0.5 each comes out at 0.5, at alpha 1 only blue is left.
    for (const Case c : {Case{1.0f, 0.0f}, Case{0.5f, 0.5f}}) {
        image->color = engine::Color(0, 0, 1, c.alpha);
        // Wiped before each frame, so that red at the end proves the paint camera ran in this
        // frame and is not left from the one before.
        target->Fill(engine::Color(0.0f));
        renderer_->Render(world_);
        ASSERT_TRUE(renderer_->SaveScreenshot(path));
        const Png png = ReadPng(path);
        const engine::Color middle = png.At(png.width / 2, png.height / 2);
        EXPECT_NEAR(middle.g, c.green, 0.03f) << c.alpha;
        EXPECT_NEAR(middle.b, c.alpha, 0.03f) << c.alpha;
        EXPECT_NEAR(target->GetPixel(3, 3).r, 1.0f, 0.01f) << c.alpha;
    }
}

TEST_F(GlRendererTest, ScreenshotBeforeAnyFrameFails) {
    // A renderer of its own is needed, as the shared one may already have drawn frames in earlier
    // tests.
    engine::GlRenderer fresh([](int& w, int& h) {
        w = 8;
        h = 8;
    });
    EXPECT_FALSE(fresh.SaveScreenshot(::testing::TempDir() + "/never.png"));
}

// A screen-space canvas with a blue backdrop over the whole screen; returns the canvas.
static engine::SceneObject* BlueBackdropCanvas(engine::World& world, engine::Image** backdrop_image = nullptr) {
    engine::SceneObject* canvas = world.CreateObject("Canvas_Menu");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    auto* backdrop =
        demo::Node(world, "Backdrop", canvas, engine::Vec2(0.5f), engine::Vec2(0.0f), engine::Vec2(0.0f));
    backdrop->Stretch();
    auto* image = backdrop->sceneObject().AddComponent<engine::Image>();
    image->color = engine::Color(0, 0, 1, 1);
    if (backdrop_image) *backdrop_image = image;
    return canvas;
}

// A screen of UI alone is drawn again only where it changed; what moved away, what moved in, a
// colour change and a frame with no change all come out as a whole drawing would.
TEST_F(GlRendererTest, UiAloneRedrawnWhereItChangedMatchesTheWholeDrawing) {
    engine::SceneObject* canvas = BlueBackdropCanvas(world_);
    auto* panel = demo::Node(world_, "Panel", canvas, engine::Vec2(0.5f), engine::Vec2(200, 200),
                             engine::Vec2(-250, 0));
    auto* panelImage = panel->sceneObject().AddComponent<engine::Image>();
    panelImage->color = engine::Color(1, 0, 0, 1);
    auto* still = demo::Node(world_, "Still", canvas, engine::Vec2(0.5f), engine::Vec2(200, 200),
                             engine::Vec2(0, 600));
    still->sceneObject().AddComponent<engine::Image>()->color = engine::Color(0, 1, 0, 1);
    const std::string path = ::testing::TempDir() + "/ui_alone.png";
    // Screen points of the panel's first and second place, and of the still square (canvas units
    // scaled to the window: 1080 wide reference, centred).
    const float scale = platform_->drawableWidth() / 1080.0f;
    const int cx = platform_->drawableWidth() / 2, cy = platform_->drawableHeight() / 2;
    // At a width of 360 the scale is 1/3, giving columns 97 and 263. The panel is 200 wide, so its
    // places at -250 and 250 do not overlap.
    const int leftX = cx - static_cast<int>(250 * scale), rightX = cx + static_cast<int>(250 * scale);
    const int stillY = cy - static_cast<int>(600 * scale);
    struct Step {
        engine::Vec2 panelAt;
        engine::Color panelColor;
    };
    const Step steps[] = {{{-250, 0}, {1, 0, 0, 1}},   // drawn whole
                          {{250, 0}, {1, 0, 0, 1}},    // moved right
                          {{250, 0}, {1, 0, 0, 1}},    // no change
                          {{250, 0}, {1, 1, 0, 1}}};   // new colour
    // The steps build on each other: each frame starts from the picture the last one left, so the
    // world is kept and their order matters.
    for (const Step& step : steps) {
        panel->anchoredPosition = step.panelAt;
        panelImage->color = step.panelColor;
        renderer_->Render(world_);
        ASSERT_TRUE(renderer_->SaveScreenshot(path));
        const Png png = ReadPng(path);
        const bool right = step.panelAt.x > 0;
        const engine::Color atPanel = png.At(right ? rightX : leftX, cy);
        const engine::Color atOther = png.At(right ? leftX : rightX, cy);
        EXPECT_NEAR(atPanel.r, step.panelColor.r, 0.02f);
        EXPECT_NEAR(atPanel.g, step.panelColor.g, 0.02f);
        EXPECT_NEAR(atPanel.b, 0.0f, 0.02f);
        EXPECT_NEAR(atOther.b, 1.0f, 0.02f) << "the panel's old place shows the backdrop again";
        EXPECT_NEAR(atOther.r, 0.0f, 0.02f);
        EXPECT_NEAR(png.At(cx, stillY).g, 1.0f, 0.02f) << "what did not change stays";
    }
}

// A frame in which nothing changed leaves the window as it was (nothing to copy or present),
// until the window loses its picture or something changes again.
TEST_F(GlRendererTest, AStillScreenIsNotPresentedAgain) {
    engine::Image* image = nullptr;
    BlueBackdropCanvas(world_, &image);
    renderer_->Render(world_);
    EXPECT_TRUE(renderer_->windowChanged()) << "the first frame";
    renderer_->Render(world_);
    EXPECT_FALSE(renderer_->windowChanged()) << "nothing changed";
    // Counts for one frame only: the render after the next reports no change again.
    renderer_->RedrawWindow();
    renderer_->Render(world_);
    EXPECT_TRUE(renderer_->windowChanged()) << "the window lost its picture";
    renderer_->Render(world_);
    EXPECT_FALSE(renderer_->windowChanged());
    image->color = engine::Color(1, 0, 0, 1);
    renderer_->Render(world_);
    EXPECT_TRUE(renderer_->windowChanged()) << "a new colour";
    const std::string path = ::testing::TempDir() + "/still.png";
    ASSERT_TRUE(renderer_->SaveScreenshot(path));
    // The centre is now red, so the change reached the picture and not just the flag.
    EXPECT_NEAR(ReadPng(path).At(platform_->drawableWidth() / 2, platform_->drawableHeight() / 2).r, 1.0f, 0.02f);
}
