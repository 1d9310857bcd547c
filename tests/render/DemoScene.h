/*
 * Builds a fixed scene in a world the caller supplies: Stage sets up the camera, light, ground,
 * characters and pie, and Screen lays a title canvas over it. Both are made from small helpers
 * that create an object, attach its components and return something to adjust further, Part and
 * Character for shapes, Node and Label for UI. The two can be used apart. The scene graph is the
 * only result, so positions, sizes and names matter to whoever draws it and checks the pixels.
 */
#pragma once
// A small stage with a character, a pie and a screen of UI in the game's look,
// used by the windowed renderer test and the draw benchmark.
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace demo {

using namespace engine;

// Each part gets a material of its own, so changing one part's colour or shader leaves the others
// as they were. Position and scale are local to the parent; a null parent puts the part at the top
// of the scene. The renderer is returned so that callers can reach the material and, through the
// renderer, the transform.
inline MeshRenderer* Part(World& world, const std::string& name, SceneObject* parent, PrimitiveType type,
                          const Color& color, Vec3 position, Vec3 scale = Vec3(1.0f)) {
    SceneObject* o = world.CreateObject(name, parent);
    o->transform().setLocalPosition(position);
    o->transform().setLocalScale(scale);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = Mesh::Primitive(type);
    auto m = std::make_shared<Material>(name + "_mat");
    m->setColor(color);
    r->materials.push_back(m);
    return r;
}

// The root stands at ground level and the parts are placed relative to it, so moving the root
// moves the whole figure. The eyes sit at z = -0.35, which makes the character face -z, the side
// Stage puts its camera on.
inline SceneObject* Character(World& world, const std::string& name, Vec3 at, const Color& body) {
    SceneObject* root = world.CreateObject(name);
    root->transform().setPosition(at);
    Part(world, "Body", root, PrimitiveType::Capsule, body, {0, 0.42f, 0}, {0.55f, 0.3f, 0.5f});
    Part(world, "FootL", root, PrimitiveType::Sphere, palette::kInk, {-0.14f, 0.08f, -0.05f},
         {0.2f, 0.14f, 0.26f});
    Part(world, "FootR", root, PrimitiveType::Sphere, palette::kInk, {0.14f, 0.08f, -0.05f},
         {0.2f, 0.14f, 0.26f});
    Part(world, "Head", root, PrimitiveType::Sphere, palette::kCream, {0, 1.08f, 0}, Vec3(0.75f));
    Part(world, "EyeL", root, PrimitiveType::Sphere, palette::kInk, {-0.13f, 1.13f, -0.35f},
         Vec3(0.08f, 0.11f, 0.05f));
    Part(world, "EyeR", root, PrimitiveType::Sphere, palette::kInk, {0.13f, 1.13f, -0.35f},
         Vec3(0.08f, 0.11f, 0.05f));
    Part(world, "ArmL", root, PrimitiveType::Sphere, palette::kCream, {-0.36f, 0.5f, 0}, Vec3(0.2f));
    Part(world, "ArmR", root, PrimitiveType::Sphere, palette::kCream, {0.36f, 0.5f, 0}, Vec3(0.2f));
    Part(world, "Hat", root, PrimitiveType::Cylinder, palette::kSun, {0, 1.45f, 0}, {0.5f, 0.06f, 0.5f});
    // A shell over the head, at the same centre and only slightly larger, 0.76 against 0.75. It
    // starts with alpha 0, and the lines below replace the name and shader its material got from
    // Part and make it transparent.
    auto* tint =
        Part(world, "Tint", root, PrimitiveType::Sphere, Color(1, 0, 0, 0.0f), {0, 1.08f, 0}, Vec3(0.76f));
    tint->materials[0]->name = "characterskin_00";
    tint->materials[0]->shader = "Rim";
    tint->materials[0]->setTransparent(true);
    auto* shadow =
        Part(world, "Shadow", root, PrimitiveType::Quad, Color(1, 1, 1, 0.45f), {0, 0.01f, 0}, Vec3(0.9f));
    shadow->transform().setLocalEulerAngles({90, 0, 0});
    shadow->materials[0]->shader = shaders::kUnlit;
    shadow->materials[0]->setTransparent(true);
    shadow->materials[0]->setMainTexture(Texture::blobShadow());
    return root;
}

inline void Stage(World& world) {
    SceneObject* cam = world.CreateObject("Main Camera");
    cam->transform().setPosition({0, 3.2f, -7.5f});
    // LookAt works from the current position, so the camera must be placed first.
    cam->transform().LookAt({0, 0.9f, 0});
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 42.0f;
    SceneObject* light = world.CreateObject("Directional Light");
    light->transform().setEulerAngles({50, -30, 0});
    light->AddComponent<Light>();
    world.CreateObject("Sky")->AddComponent<SkyGradient>();
    Part(world, "Ground", nullptr, PrimitiveType::Plane, Hex(0x7CCB5B), {0, 0, 4}, {2, 1, 2});
    // Centred at 0.01 and 0.02 thick, the lane reaches from 0 to 0.02, so its top lies just above
    // the ground and does not fight with it for depth.
    Part(world, "Lane", nullptr, PrimitiveType::Box, Hex(0xF6DFA5), {0, 0.01f, 2}, {2.2f, 0.02f, 12});
    Character(world, "Target", {0, 0, 1.5f}, palette::kStrawberry);
    Character(world, "Bystander", {-1.6f, 0, 3.0f}, palette::kMint);
    Character(world, "Bystander2", {1.7f, 0, 3.5f}, Hex(0x4A6FD9));
    Part(world, "Crate", nullptr, PrimitiveType::Box, Hex(0x8B5A2B), {2.6f, 0.4f, 1}, Vec3(0.8f))
        ->transform()
        .setLocalEulerAngles({0, 25, 0});
    Part(world, "Tree", nullptr, PrimitiveType::Sphere, Hex(0x3FA34D), {-3.2f, 1.6f, 5}, Vec3(1.8f));
    Part(world, "Trunk", nullptr, PrimitiveType::Cylinder, Hex(0x8B5A2B), {-3.2f, 0.4f, 5},
         {0.35f, 0.4f, 0.35f});
    // A pie: crust disc, cream dome and a cherry.
    SceneObject* pie = world.CreateObject("Pie");
    pie->transform().setPosition({0.5f, 0.9f, -4.2f});
    // Tips the whole pie with its top towards the camera; crust, cream and cherry are children and
    // follow.
    pie->transform().setEulerAngles({-20, 0, 0});
    Part(world, "Crust", pie, PrimitiveType::Cylinder, palette::kCrust, {0, 0, 0}, {0.7f, 0.06f, 0.7f});
    Part(world, "Cream", pie, PrimitiveType::Sphere, Hex(0xFFF8EE), {0, 0.06f, 0}, {0.62f, 0.22f, 0.62f});
    Part(world, "Cherry", pie, PrimitiveType::Sphere, Hex(0xE0213F), {0, 0.17f, 0}, Vec3(0.12f));
}

// With both anchors on one point, sizeDelta is the real size and position an offset from that
// point of the parent, with y up. The banner's anchor (0.5, 1) and offset (0, -200) put it 200
// units below the top edge, in the middle.
inline RectTransform* Node(World& world, const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 size,
                           Vec2 position) {
    SceneObject* o = world.CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->sizeDelta = size;
    rt->anchoredPosition = position;
    return rt;
}

// Stretch makes the text fill its parent, so the zero size handed to Node does not matter. The
// child's name is relied on: Screen looks it up as Text to restyle the outline and shadow added
// here.
inline Text* Label(World& world, SceneObject* parent, const std::string& text, float size, bool bold = true) {
    auto* rt = Node(world, "Text", parent, Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    rt->Stretch();
    auto* t = rt->sceneObject().AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->bold = bold;
    rt->sceneObject().AddComponent<Outline>();
    rt->sceneObject().AddComponent<Shadow>();
    return t;
}

inline void Screen(World& world) {
    SceneObject* canvasObject = world.CreateObject("Canvas_Title");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<CanvasScaler>();
    auto* root = Node(world, "Root", canvasObject, Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    root->Stretch();
    SceneObject* r = &root->sceneObject();

    auto* banner = Node(world, "Banner", r, {0.5f, 1.0f}, {760, 150}, {0, -200});
    auto* bannerImage = banner->sceneObject().AddComponent<Image>();
    bannerImage->color = palette::kWhite;
    bannerImage->cornerRadius = 60;
    bannerImage->bottomEdge = 14;
    Label(world, &banner->sceneObject(), "LEVEL 12", 72)->color = palette::kStrawberry;
    banner->sceneObject().Find("Text")->GetComponent<Outline>()->effectColor = palette::kWhite;

    auto* coins = Node(world, "Coins", r, {1.0f, 1.0f}, {300, 96}, {-180, -90});
    auto* coinsImage = coins->sceneObject().AddComponent<Image>();
    coinsImage->color = Hex(0x2B2140, 0.35f);
    // Half the height of 96, which gives the bar fully round ends; the timer does the same with 55
    // of 110 and 45 of 90 and becomes a circle.
    coinsImage->cornerRadius = 48;
    auto* coin = Node(world, "Coin", &coins->sceneObject(), {0.0f, 0.5f}, {84, 84}, {48, 0});
    coin->sceneObject().AddComponent<Image>()->sprite = SpriteLibrary::Find("Coin");
    auto* count = Node(world, "Count", &coins->sceneObject(), {0.5f, 0.5f}, {180, 96}, {40, 0});
    auto* countText = count->sceneObject().AddComponent<Text>();
    countText->text = "1,250";
    countText->fontSize = 54;
    countText->bold = true;
    count->sceneObject().AddComponent<Outline>();

    auto* timer = Node(world, "Timer", r, {0.0f, 1.0f}, {110, 110}, {110, -90});
    auto* timerBack = timer->sceneObject().AddComponent<Image>();
    timerBack->color = Hex(0x2B2140, 0.35f);
    timerBack->cornerRadius = 55;
    auto* fill = Node(world, "Fill", &timer->sceneObject(), Vec2(0.5f), {90, 90}, Vec2(0.0f));
    auto* fillImage = fill->sceneObject().AddComponent<Image>();
    fillImage->color = palette::kMint;
    fillImage->type = ImageType::Filled;
    fillImage->fillMethod = FillMethod::Radial360;
    fillImage->fillOrigin = 2;
    fillImage->fillAmount = 0.7f;
    fillImage->cornerRadius = 45;

    // The renderer test samples this button 200 units left of its centre and 60 above, so a new
    // place, size or colour here changes what that test must expect.
    auto* play = Node(world, "Button_Start", r, {0.5f, 0.0f}, {560, 190}, {0, 260});
    auto* playImage = play->sceneObject().AddComponent<Image>();
    playImage->color = palette::kStrawberry;
    playImage->cornerRadius = 70;
    playImage->bottomEdge = 18;
    play->sceneObject().AddComponent<Button>();
    Label(world, &play->sceneObject(), "PLAY", 96);

    auto* skins = Node(world, "Button_Skin", r, {0.5f, 0.0f}, {260, 130}, {-320, 90});
    auto* skinsImage = skins->sceneObject().AddComponent<Image>();
    skinsImage->color = palette::kWhite;
    skinsImage->cornerRadius = 40;
    skinsImage->bottomEdge = 14;
    skins->sceneObject().AddComponent<Button>();
    Label(world, &skins->sceneObject(), "Skins", 56)->color = palette::kInk;
    // Label adds an outline and a shadow in every case; the dark text on white goes without them.
    skins->sceneObject().Find("Text")->GetComponent<Outline>()->setEnabled(false);
    skins->sceneObject().Find("Text")->GetComponent<Shadow>()->setEnabled(false);

    auto* upgrade = Node(world, "Button_Upgrade", r, {0.5f, 0.0f}, {260, 130}, {320, 90});
    auto* upgradeImage = upgrade->sceneObject().AddComponent<Image>();
    upgradeImage->color = palette::kMint;
    upgradeImage->cornerRadius = 40;
    upgradeImage->bottomEdge = 14;
    upgrade->sceneObject().AddComponent<Button>()->interactable = false;
    Label(world, &upgrade->sceneObject(), "+1 Pie", 52);
    // Anchored to the button's top right corner and moved in by 10, a 70 unit badge still sticks
    // out by 25 on both sides.
    auto* badge = Node(world, "Badge", &upgrade->sceneObject(), {1.0f, 1.0f}, {70, 70}, {-10, -10});
    badge->sceneObject().AddComponent<Image>()->sprite = SpriteLibrary::Find("Play");
    auto* keys = Node(world, "Key", r, {1.0f, 1.0f}, {90, 90}, {-420, -90});
    keys->sceneObject().AddComponent<Image>()->sprite = SpriteLibrary::Find("Key");
}

}  // namespace demo
