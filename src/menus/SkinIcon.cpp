/*
 * Shows a pooled 3D model as an icon over a UI holder. Rent picks a pie or a body by the skin's
 * type, hangs it on the holder and darkens it. Follow then places and scales it from the holder's
 * screen rectangle, and has to run again whenever the holder moves. Release gives the model back
 * to the pool.
 */
#include "menus/SkinIcon.h"

#include <cmath>
#include <cstdio>

#include "data/GameConstant.h"
#include "data/SystemSaveData.h"
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "framework/CameraHolder.h"
#include "framework/MenuBase.h"
#include "framework/ResourcePack.h"
#include "game/character/CharacterRagdollAnimatorController.h"
#include "game/pie/BallSkin.h"
#include "menus/SkinRules.h"

using engine::Vec3;

namespace {
// Distance of the icons in front of the icon camera.
constexpr float kIconDepth = 50.0f;
}  // namespace

bool SkinIcon::Rent(int skin_id, engine::SceneObject* holder, int icon_size, int pie_magnification) {
    // Returns the model of an earlier Rent, which would otherwise be lost to the pool. It also
    // clears _model, so a null _model further down means that this call found none.
    Release();
    Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance();
    const SkinRules::Skin* row = SkinRules::Find(skin_id);
    if (!pack || !holder || !row) return false;
    const int resource = SystemSaveData::GetReourceIdFromMasterData(skin_id);
    const int layer = static_cast<int>(GameConstant::eLayer::System);
    char name[32];
    _holder = holder;
    if (row->type == static_cast<int32_t>(eSkin::Equipment)) {
        // Two digits at least: resource 7 gives BallSkin_07.
        std::snprintf(name, sizeof name, "BallSkin_%02d", resource);
        if (pack->FindPool(name))
            if (BallSkin* pie = pack->Rent<BallSkin>(name)) {
                _size = static_cast<float>(icon_size * pie_magnification);
                float y = 0.0f;
                if (auto* rt = holder->GetComponent<engine::RectTransform>()) y = std::fabs(rt->anchoredPosition.y);
                pie->SetupUI(holder, Vec3(0.0f, y, 0.0f), Vec3(0.0f), Vec3(_size), layer);
                _pie = pie;
                _model = &pie->sceneObject();
            }
    } else {
        std::snprintf(name, sizeof name, "Skin_%02d", resource);
        if (pack->FindPool(name))
            if (auto* body = pack->Rent<CharacterRagdollAnimatorController>(name)) {
                _size = static_cast<float>(icon_size);
                // Turned to face the icon camera, which looks along +z as the body does.
                body->SetupUI(holder, Vec3(0.0f), Vec3(0.0f, 180.0f, 0.0f), Vec3(_size), layer);
                _body = body;
                _model = &body->sceneObject();
            }
    }
    if (!_model) {
        engine::Log::Warning("skin icon: no model '", name, "' for skin ", skin_id);
        return false;
    }
    _model->SetActive(true);
    SetDark(true);
    return true;
}

void SkinIcon::SetDark(bool is_dark) {
    if (BallSkin* pie = _pie.get()) pie->SetColoDark(is_dark);
    if (CharacterRagdollAnimatorController* body = _body.get()) body->SetColorDark(is_dark);
}

void SkinIcon::Follow() {
    engine::SceneObject* model = _model.get();
    engine::SceneObject* holder = _holder.get();
    if (!model || !holder) return;
    engine::Camera* camera = _camera.get();
    // The camera is searched for only until one is found; after a failed search _camera stays null
    // and the next call tries again.
    if (!camera) {
        // The screen's own icon camera, a child of its root (the object with the menu).
        for (engine::Transform* t = &holder->transform(); t && !camera; t = t->parent())
            if (t->sceneObject().GetComponent<Kelvo::MenuBase>())
                if (engine::SceneObject* o = t->sceneObject().Find(kCameraName)) camera = o->GetComponent<engine::Camera>();
        if (!camera) camera = Kelvo::CameraHolder::Find(kCameraName);
        _camera = camera;
    }
    auto* rt = holder->GetComponent<engine::RectTransform>();
    // A size of zero or less would spoil the division below.
    if (!camera || !rt || camera->orthographicSize <= 0.0f) return;
    const engine::Rect r = rt->screenRect();
    // With a target 1920 pixels high and an orthographic size of 5, the view is 10 units high, so
    // a unit is 192 pixels and a holder of 384 pixels is 2 units.
    const float pixels_per_unit = static_cast<float>(camera->targetHeight()) / (2.0f * camera->orthographicSize);
    const float holder_units = r.size().y / pixels_per_unit;
    const engine::Vec2 centre = rt->screenCenter();
    // A body stands on the lower part of the holder; a pie sits in its middle.
    const float drop = _body ? r.size().y * 0.42f : 0.0f;
    model->transform().setPosition(camera->ScreenToWorldPoint(Vec3(centre.x, centre.y - drop, kIconDepth)));
    // Scales with the holder: at 2 units and a _size of 100 the scale is 2 * 100 / 200 = 1.
    model->transform().setLocalScale(Vec3(holder_units * _size / 200.0f));
}

// Can be called at any time: with nothing rented, or a model already gone, there is nothing to
// return and the references are just cleared.
void SkinIcon::Release() {
    if (engine::SceneObject* model = _model.get())
        if (Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance()) pack->Return(model);
    _model.reset();
    _pie.reset();
    _body.reset();
}
