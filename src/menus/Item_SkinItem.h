#pragma once
// One skin of the skin list: a card with the skin's model in it, a price tag on a
// locked coin skin, a marker when the player can afford it, and three backgrounds
// (default, selected, locked). Tapping it raises OnClickSkinItem(skin id).
#include <functional>

#include "data/GameEnums.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"

#include "menus/SkinIcon.h"

class SaveData_Skin;

class Item_SkinItem : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _Is_buy_skin;
    engine::Ref<engine::SceneObject> _coincostObj;
    engine::Ref<engine::SceneObject> _select_skin_image;
    engine::Ref<engine::SceneObject> _lock_skin_image;
    engine::Ref<engine::SceneObject> _default_skin_image;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::SceneObject> _skin_icomObj;
    // The model shown as icon: a thrower body or a pie, rented from the pool.
    engine::Ref<engine::SceneObject> _skin_icon;
    int _skin_icon_size = 100;
    int _pie_icon_magnification = 3;
    float _pie_icon_tilt = 0.0f;
    eSkin _skinTypeIndex = eSkin::Chracter;
    eSkinReward _rewardTypeIndex = eSkinReward::Coin;
    int skinID = 0;
    int skinCost = 0;
    bool Is_select = false;
    std::function<void(int)> OnClickSkinItem;

    const char* typeName() const override { return "Item_SkinItem"; }

    void Initialize(eSkinReward rewardtype, eSkin skinType, int id, int cost, std::function<void(int)> on_click);
    // Re-reads the record and updates the price tag, tint and backgrounds.
    void Refresh();
    void UpdateView();
    // Only an open skin changes; selecting equips it and saves. The result: whether it is open.
    bool SelectSkin(bool is_reset);
    // Pays for a locked skin, opens, equips and saves it; the coin counter shows the balance go down.
    void BuySkin();
    // Opens, equips and saves a skin won without paying; with show_now false the card keeps its
    // locked look until ShowWon (the roulette lands on it first).
    void UnlockSkin(bool show_now = true);
    // The card of a skin just won: open and selected.
    void ShowWon();
    void SetHighlight(bool is_on);
    bool isOpen() const;
    bool isBuySkin() const;
    // Keeps the model over the card: the icon camera looks at the holder's screen point.
    void LateUpdate() override;

private:
    void _UpdateButtonBG();
    void _UpdateSkinIcon();
    void SkinChangeDataSave();
    SaveData_Skin* _skin_data = nullptr;
    SkinIcon _icon;
};
