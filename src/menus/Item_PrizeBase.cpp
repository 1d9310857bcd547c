/*
 * Shows a prize as either a coin amount or a rented skin model, and flies won coins to the
 * counter. Initialize resolves the child objects and then calls Setup; SetPrizeData fills one side
 * and hides the other. A skin model is moved onto a private stage, where a camera renders it into
 * a texture shown on the card. The model is borrowed, so its layers are recorded when it is shown
 * and restored by DeleteModel before it goes back to the pool.
 */
#include "menus/Item_PrizeBase.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "data/GameConstant.h"
#include "data/MasterDataManager.h"
#include "data/SystemSaveData.h"
#include "engine/ComponentRegistry.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "framework/Co.h"
#include "framework/ResourcePack.h"
#include "menus/Menu_Coin.h"
#include "menus/Menu_CoinEffect.h"
#include "menus/Menu_SceneBase.h"
#include "menus/ResourceAccess.h"

namespace {
// Linear search by master id; the result is null when the table or the row is missing, so callers
// must test it.
const MasterData_Skin::Skin* FindSkinRow(int32_t skin_id) {
    const MasterData_Skin* table = MasterDataManager::instance()->Get<MasterData_Skin>();
    if (!table) return nullptr;
    for (const MasterData_Skin::Skin& row : table->Rows())
        if (row.id == skin_id) return &row;
    return nullptr;
}

// A field that is already set wins over the path. A scene object is stored directly, while for
// other types the component is taken from the object found; a missing object leaves the field
// unset.
template <typename T>
void FindIfUnset(engine::SceneObject& root, engine::Ref<T>& field, const std::string& path) {
    if (field) return;
    engine::SceneObject* found = root.Find(path);
    if (!found) return;
    if constexpr (std::is_same_v<T, engine::SceneObject>)
        field = found;
    else
        field = found->GetComponent<T>();
}
}  // namespace

void Item_PrizeBase::FindDefaults(const char* coin_root, const char* skin_root) {
    engine::SceneObject& root = sceneObject();
    FindIfUnset(root, _coin_root, coin_root);
    // The inner paths are relative to the coin root, so the root has to be resolved first. Without
    // an "Icon" child, the root's own graphic serves as the coin image.
    if (engine::SceneObject* coin = _coin_root.get()) {
        FindIfUnset(*coin, _coin_count, "Count");
        FindIfUnset(*coin, _coin_image, "Icon");
        if (!_coin_image) _coin_image = coin->GetComponent<engine::Graphic>();
    }
    FindIfUnset(root, _skin_root, skin_root);
    if (engine::SceneObject* skin = _skin_root.get()) {
        FindIfUnset(*skin, _skin_pie_icon, "Pie");
        FindIfUnset(*skin, _skin_body_icon, "Body");
        FindIfUnset(*skin, _model_view, "View");
    }
}

// Setup is virtual and runs last, so an override can already use the fields found here.
void Item_PrizeBase::Initialize(Menu_SceneBase* menu) {
    _menu_chest = menu;
    FindDefaults("Background/Mask/CoinRoot", "Background/Mask/SkinRoot");
    Setup();
}

void Item_PrizeBase::Setup() {
    DeleteModel();
}

// Can be called with no model shown: the stage and view are hidden and the method returns.
// Otherwise the layers must be restored before the return to the pool, or the next renter would
// get a model still on the stage's layer. A model the pool does not take back is only deactivated.
void Item_PrizeBase::DeleteModel() {
    engine::SceneObject* model = _skin_model.get();
    _skin_model.reset();
    if (_model_stage) _model_stage->SetActive(false);
    if (_model_view) _model_view->sceneObject().SetActive(false);
    for (auto& [object, layer] : _model_layers)
        if (object) object->setLayer(layer);
    _model_layers.clear();
    if (!model) return;
    Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance();
    if (!pack || !pack->Return(model)) model->SetActive(false);
}

void Item_PrizeBase::MakeStage() {
    // The stage is built once and reused for later skins; without a view to draw into, none is
    // built.
    if (_model_stage || !_model_view) return;
    // Far below the levels, one stage per prize widget, side by side.
    static int stages = 0;
    // The counter is shared by all widgets and only grows, so the first three stages stand at x =
    // 0, 40 and 80.
    const float x = 40.0f * static_cast<float>(stages++);
    engine::SceneObject* stage = world().CreateObject("PrizeStage_" + sceneObject().name());
    stage->transform().setPosition({x, -500.0f, 0.0f});
    engine::SceneObject* eye = world().CreateObject("PrizeCamera", stage);
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->fieldOfView = 30.0f;
    camera->nearClipPlane = 0.05f;
    // The camera draws this one layer only, which is why the model's whole hierarchy is moved to
    // it.
    camera->cullingMask = 1u << kModelViewLayer;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = engine::Color(0.0f);
    camera->depth = -10.0f;
    camera->targetTexture = std::make_shared<engine::RenderTexture>(256, 256, 24);
    _model_view->texture = camera->targetTexture;
    _model_stage = stage;
    _model_camera = camera;
    stage->SetActive(false);
}

// The meaning of count depends on the type: a skin id for Skin, an amount otherwise. Every type
// but Skin takes the coin branch, None included.
void Item_PrizeBase::SetPrizeData(const PrizeData& data) {
    const bool skin = data.type == eRewardType::Skin;
    if (skin)
        SetSkinIconData(data.count);
    else if (engine::Text* text = _coin_count.get())
        text->text = std::to_string(data.count);
    if (_skin_root) _skin_root->SetActive(skin);
    if (_coin_root) _coin_root->SetActive(!skin);
}

void Item_PrizeBase::SetSkinIconData(int32_t skin_id) {
    const int32_t resource = SystemSaveData::GetReourceIdFromMasterData(skin_id);
    const MasterData_Skin::Skin* row = FindSkinRow(skin_id);
    // A skin id without a master row is treated as a body, not a pie.
    const bool pie = row && row->type != static_cast<int32_t>(eSkin::Chracter);
    // The old model goes back before the new one is rented, so showing the same skin again can
    // reuse it. The glyphs are set next because the early returns below leave them as the fallback
    // picture.
    DeleteModel();
    if (_skin_pie_icon) _skin_pie_icon->SetActive(pie);
    if (_skin_body_icon) _skin_body_icon->SetActive(!pie);
    Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance();
    MakeStage();
    engine::SceneObject* stage = _model_stage.get();
    if (!pack || !stage) return;
    char name[32];
    // The number is padded to two digits: resource 7 gives "BallSkin_07" for a pie and "Skin_07"
    // for a body.
    std::snprintf(name, sizeof name, pie ? "BallSkin_%02d" : "Skin_%02d", resource);
    engine::SceneObject* model = pack->Rent<engine::SceneObject>(name);
    if (!model) return;
    engine::Transform& t = model->transform();
    // Read before the pose is overwritten, because a pie adds its own angles to the half turn:
    // (90, 0, 0) becomes (90, 180, 0). A body ignores them.
    const engine::Vec3 own_rotation = t.localEulerAngles();
    t.SetParent(&stage->transform(), false);
    engine::Transform& eye = _model_camera->sceneObject().transform();
    if (pie) {
        // Cream up and towards the camera, the way a pie is held out.
        t.setLocalPosition({0.0f, 0.0f, 0.0f});
        t.setLocalEulerAngles(engine::Vec3(0.0f, 180.0f, 0.0f) + own_rotation);
        t.setLocalScale(engine::Vec3(1.0f));
        eye.setLocalPosition({0.0f, 0.35f, 0.95f});
        eye.LookAt(stage->transform().TransformPoint({0.0f, 0.02f, 0.0f}));
    } else {
        t.setLocalPosition({0.0f, 0.0f, 0.0f});
        t.setLocalEulerAngles({0.0f, 180.0f, 0.0f});
        t.setLocalScale(engine::Vec3(1.0f));
        eye.setLocalPosition({0.0f, 0.8f, -2.7f});
        eye.LookAt(stage->transform().TransformPoint({0.0f, 0.62f, 0.0f}));
    }
    // Walks the model and all its descendants with an explicit stack, noting each object's layer
    // before changing it. DeleteModel depends on this list being complete.
    std::vector<engine::SceneObject*> pending{model};
    while (!pending.empty()) {
        engine::SceneObject* o = pending.back();
        pending.pop_back();
        _model_layers.emplace_back(o, o->layer());
        o->setLayer(kModelViewLayer);
        for (engine::Transform* child : o->transform().children()) pending.push_back(&child->sceneObject());
    }
    model->SetActive(true);
    stage->SetActive(true);
    _model_view->sceneObject().SetActive(true);
    if (_skin_pie_icon) _skin_pie_icon->SetActive(false);
    if (_skin_body_icon) _skin_body_icon->SetActive(false);
    _skin_model = model;
}

// The counter starts first and runs alongside the flight; the routine ends only when both are
// done. The clamp limits the sprites, not the amount: 50 coins fly as 20 sprites while the counter
// still receives 50. With no flight menu, the counter is told to count up immediately, and with no
// counter the coins end where they began.
Kelvo::Routine Item_PrizeBase::FlyCoins(int coins, int prev) {
    Menu_Coin* counter = RentMenu<Menu_Coin>(Menu_Coin::kMenuName);
    const engine::Vec2 from = GetCoinScreenPoint();
    const engine::Vec2 to = counter ? counter->GetCoinPosition() : from;
    Kelvo::Routine count;
    if (counter)
        count = Kelvo::Co::Run(prev < 0 ? counter->UpdateCoinUI(coins, false)
                                        : counter->UpdateCoinUI(prev, coins, false));
    if (Menu_CoinEffect* flight = RentMenu<Menu_CoinEffect>(Menu_CoinEffect::kMenuName))
        co_yield flight->Open(from, to, std::clamp(coins, 0, 20));
    else if (counter)
        counter->SetImmediatelyCountUp(true);
    while (Kelvo::Co::IsRun(count)) co_yield nullptr;
}

// Measures this widget itself when there is no coin root, and gives (0, 0) when the object has no
// RectTransform.
engine::Vec2 Item_PrizeBase::GetCoinScreenPoint() const {
    engine::SceneObject* coin = _coin_root ? _coin_root.get() : &sceneObject();
    if (auto* rect = coin->GetComponent<engine::RectTransform>()) return rect->screenCenter();
    return engine::Vec2(0.0f);
}

const char* Item_PrizeBase::RewardName(eRewardType type) {
    switch (type) {
        case eRewardType::Coin:
            return "Coin";
        case eRewardType::Skin:
            return "Skin";
        default:
            return "None";
    }
}

void Item_PrizeBase::RegisterComponent() {
    engine::ComponentRegistry::Register<Item_PrizeBase>(
        "Item_PrizeBase", [](engine::Fields<Item_PrizeBase>& f) {
            f.Field("_coin_root", &Item_PrizeBase::_coin_root);
            f.Field("_coin_count", &Item_PrizeBase::_coin_count);
            f.Field("_coin_image", &Item_PrizeBase::_coin_image);
            f.Field("_skin_root", &Item_PrizeBase::_skin_root);
        });
}
