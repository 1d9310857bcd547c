// Screens are authored as templates: the UI components and their fields read from JSON.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"

TEST(UiTemplate, AScreenWithAButtonReadsAndWorks) {
    // Each test registers the components itself, so it can run alone, and a second call in the
    // same process must do no harm.
    engine::RegisterEngineComponents();
    const char* json = R"({
      "name": "Canvas_Policy",
      "components": [
        {"type": "Canvas", "fields": {"sortingOrder": 3}},
        {"type": "CanvasScaler", "fields": {"referenceResolution": [1080, 1920], "screenMatchMode": "Expand"}}
      ],
      "children": [
        {"name": "Root", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
            {"type": "CanvasGroup", "fields": {"alpha": 0.5}}],
         "children": [
          {"name": "Button_Agree", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "sizeDelta": [400, 160],
                                                 "anchoredPosition": [0, 200]}},
            {"type": "Image", "fields": {"color": "#FF5A7A", "cornerRadius": 60, "bottomEdge": 16}},
            {"type": "Button", "fields": {"targetGraphic": "Root/Button_Agree"}}],
           "children": [
            {"name": "Text", "components": [
              {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
              {"type": "Text", "fields": {"text": "Agree", "fontSize": 64, "bold": true, "alignment": "MiddleCenter"}},
              {"type": "Outline", "fields": {"effectColor": "#2B2140"}}]}]}]}]
    })";
    auto tmpl = engine::Template::Parse(json, "policy.json");
    ASSERT_NE(tmpl, nullptr);
    UiWorld ui;
    engine::SceneObject* screen = tmpl->InstantiateNamed(ui.world, nullptr, "Canvas_Policy");
    ASSERT_NE(screen, nullptr);
    auto* canvas = screen->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, 3);
    // The path given to the world starts at the screen's own name, while `targetGraphic` in the
    // JSON starts one level lower, at Root. The pointer comparison below proves that the shorter
    // path was resolved to the Image of this very object.
    engine::SceneObject* button = ui.world.Find("Canvas_Policy/Root/Button_Agree");
    ASSERT_NE(button, nullptr);
    auto* image = button->GetComponent<engine::Image>();
    // The red byte FF is 255, and 255 / 255 gives 1.0; the tolerance allows for the conversion to
    // float.
    EXPECT_NEAR(image->color.r, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(image->cornerRadius, 60.0f);
    EXPECT_EQ(button->GetComponent<engine::Button>()->targetGraphic.get(), image);
    EXPECT_EQ(button->Find("Text")->GetComponent<engine::Text>()->text, "Agree");
    const engine::Rect r = button->GetComponent<engine::RectTransform>()->screenRect();
    // The anchor lies at half of the 1080 reference width, 540, and half of the 400 width to its
    // left gives 340. The rect's x and y are thus its left and bottom edges, not its middle.
    EXPECT_NEAR(r.x, 340, 0.01f);
    EXPECT_NEAR(r.y, 200 - 80, 0.01f);  // the pivot (its middle) sits 200 above the bottom

    int clicks = 0;
    button->GetComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
    ui.Frame();
    ui.Tap(r.center());
    EXPECT_EQ(clicks, 1);
}

// A template is checked while it is parsed: a valid camera keeps its field values through
// instantiation, and an enum name that is not known makes the whole parse return null instead of
// leaving the field at a default.
TEST(UiTemplate, CameraFieldsAndAnUnknownEnumName) {
    engine::RegisterEngineComponents();
    auto good = engine::Template::Parse(
        R"({"name": "SystemCamera", "components": [{"type": "Camera", "fields": {
            "orthographic": true, "orthographicSize": 9.6, "depth": 10, "clearFlags": "Depth", "cullingMask": 32}}]})",
        "camera.json");
    ASSERT_NE(good, nullptr);
    engine::World world;
    auto* camera = good->Instantiate(world)->GetComponent<engine::Camera>();
    EXPECT_TRUE(camera->orthographic);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 9.6f);
    EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::Depth);
    // The mask 32 is 1 << 5, so only layer 5 is seen; bit 0 is clear, which hides layer 0.
    EXPECT_TRUE(camera->Sees(5));
    EXPECT_FALSE(camera->Sees(0));
    EXPECT_EQ(engine::Template::Parse(R"({"name": "X", "components": [{"type": "Camera", "fields": {
                  "clearFlags": "Skybox"}}]})",
                                      "bad.json"),
              nullptr);
}
