/*
 * Switches a gift box between its closed and opened looks. Initialize finds the parts and ends in
 * Setup, which shows the closed box alone; ShowPrize then fills in the prize and swaps the closed
 * icon for the open box and its effects. Setup brings back the closed look.
 */
#include "menus/Item_Gift.h"

#include "engine/ComponentRegistry.h"
#include "menus/Menu_SceneBase.h"

// Parts already set are kept. The prize roots are looked for in the nested layout first, then
// directly under the box. The menu is stored here and Setup called directly, without the base
// Initialize.
void Item_Gift::Initialize(Menu_SceneBase* menu) {
    engine::SceneObject& root = sceneObject();
    if (!_close_box_icon) _close_box_icon = root.Find("BoxIcon");
    if (!_open_box_icon) _open_box_icon = root.Find("OpenBox");
    if (!_open_effect) _open_effect = root.Find("OpenEffect");
    if (!_brightlies_effect) _brightlies_effect = root.Find("Glitter");
    FindDefaults("Background/Mask/CoinRoot", "Background/Mask/SkinRoot");
    FindDefaults("CoinRoot", "SkinRoot");
    _menu_chest = menu;
    Setup();
}

void Item_Gift::Setup() {
    Item_PrizeBase::Setup();
    if (_close_box_icon) _close_box_icon->SetActive(true);
    for (auto* hidden : {_open_box_icon.get(), _open_effect.get(), _brightlies_effect.get(), _skin_root.get(),
                         _coin_root.get()})
        if (hidden) hidden->SetActive(false);
}

void Item_Gift::ShowPrize(const PrizeData& data) {
    SetPrizeData(data);
    if (_close_box_icon) _close_box_icon->SetActive(false);
    // Missing parts are skipped, so a box without effects still opens.
    for (auto* shown : {_open_effect.get(), _open_box_icon.get(), _brightlies_effect.get()})
        if (shown) shown->SetActive(true);
    // The lid swings open and the rays turn once the open box is showing.
    Kelvo::TweenUtility::PlayForward(Kelvo::TweenUtility::GetTweens(&sceneObject()), "box_open");
}

void Item_Gift::RegisterComponent() {
    engine::ComponentRegistry::Register<Item_Gift>("Item_Gift", [](engine::Fields<Item_Gift>& f) {
        f.Inherit<Item_PrizeBase>();
        f.Field("_close_box_icon", &Item_Gift::_close_box_icon);
        f.Field("_open_box_icon", &Item_Gift::_open_box_icon);
        f.Field("_open_effect", &Item_Gift::_open_effect);
        f.Field("_brightlies_effect", &Item_Gift::_brightlies_effect);
    });
}
