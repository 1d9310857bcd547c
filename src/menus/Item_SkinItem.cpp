/*
 * Runs one card of the skin list, from its first setup to buying, winning and equipping the skin.
 * Initialize rents the icon and points _skin_data at the skin's entry in the shared system record;
 * whether the card looks open or locked is read through that pointer. Changes go through
 * SkinRules, are saved, and are then announced as world events. Is_select is the card's own flag
 * and only affects the background of an open skin.
 */
#include "menus/Item_SkinItem.h"

#include "data/SaveDataHolder.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "framework/Co.h"
#include "menus/Menu_Coin.h"
#include "menus/ResourceAccess.h"
#include "menus/SkinRules.h"

namespace {
SystemSaveData& Record() {
    return SaveDataHolder::instance()->system_data;
}
}  // namespace

void Item_SkinItem::Initialize(eSkinReward rewardtype, eSkin skinType, int id, int cost,
                               std::function<void(int)> on_click) {
    _rewardTypeIndex = rewardtype;
    _skinTypeIndex = skinType;
    skinID = id;
    skinCost = cost;
    OnClickSkinItem = std::move(on_click);
    if (_coincostObj)
        if (engine::SceneObject* text = _coincostObj->Find("text"))
            if (auto* t = text->GetComponent<engine::Text>()) t->text = std::to_string(cost);
    if (engine::Button* button = _button.get()) {
        engine::Ref<Item_SkinItem> self(this);
        // The id is read from the card at click time, and the Ref is tested first in case the card
        // is gone.
        button->onClick.AddListener([self] {
            if (Item_SkinItem* item = self.get(); item && item->OnClickSkinItem) item->OnClickSkinItem(item->skinID);
        });
    }
    engine::SceneObject* holder = _skin_icomObj ? _skin_icomObj.get() : &sceneObject();
    if (_icon.Rent(id, holder, _skin_icon_size, _pie_icon_magnification)) _skin_icon = _icon.object();
    _skin_data = &Record().FindSkin(skinID);
}

// Before Initialize there is no entry yet, and the card counts as locked.
bool Item_SkinItem::isOpen() const {
    return _skin_data && _skin_data->isOpen;
}

bool Item_SkinItem::isBuySkin() const {
    if (const SkinRules::Skin* row = SkinRules::Find(skinID)) return SkinRules::IsBuySkin(Record(), *row);
    return false;
}

void Item_SkinItem::Refresh() {
    // The entry is looked up again so that the three updates below work from the record's current
    // one.
    _skin_data = &Record().FindSkin(skinID);
    UpdateView();
    _UpdateSkinIcon();
    _UpdateButtonBG();
}

void Item_SkinItem::UpdateView() {
    // With a price of 300, a balance of 250 shows the tag alone, while 300 or more also shows the
    // marker. A price of 0 never shows the marker.
    const bool tag = !isOpen() && _rewardTypeIndex == eSkinReward::Coin;
    if (_coincostObj) _coincostObj->SetActive(tag);
    if (_Is_buy_skin) _Is_buy_skin->SetActive(tag && skinCost > 0 && Record().coinNum() >= skinCost);
}

void Item_SkinItem::_UpdateSkinIcon() {
    _icon.SetDark(!isOpen());
}

void Item_SkinItem::_UpdateButtonBG() {
    auto show = [](const engine::Ref<engine::SceneObject>& o, bool on) {
        if (o) o->SetActive(on);
    };
    if (!isOpen()) {
        // The select image is left alone: the roulette lights it on locked skins.
        show(_lock_skin_image, true);
        show(_default_skin_image, false);
    } else {
        show(_select_skin_image, Is_select);
        show(_default_skin_image, !Is_select);
        show(_lock_skin_image, false);
    }
}

void Item_SkinItem::SetHighlight(bool is_on) {
    if (_select_skin_image) _select_skin_image->SetActive(is_on);
}

// A reset only clears the flag; it neither equips nor saves. A locked skin keeps its flag, and the
// result is false.
bool Item_SkinItem::SelectSkin(bool is_reset) {
    if (isOpen()) {
        Is_select = !is_reset;
        if (!is_reset) SkinChangeDataSave();
    }
    _UpdateButtonBG();
    return isOpen();
}

void Item_SkinItem::SkinChangeDataSave() {
    if (const SkinRules::Skin* row = SkinRules::Find(skinID)) {
        SkinRules::Equip(Record(), *row);
        SaveDataHolder::instance()->SystemSave();
        world().events().Emit("skin_equip", {{"id", skinID}});
    }
}

void Item_SkinItem::BuySkin() {
    if (isOpen()) return;
    const SkinRules::Skin* row = SkinRules::Find(skinID);
    if (!row) return;
    SystemSaveData& record = Record();
    // Taken before the purchase changes the balance, since the counter needs the old value: with
    // 500 coins and a price of 200 it is given 500 and -200. A refused purchase returns before
    // anything is saved or announced.
    const int before = record.coinNum();
    if (!SkinRules::Buy(record, *row)) return;
    if (Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance(); pack && pack->FindPool(Menu_Coin::kMenuName))
        if (Menu_Coin* coin = RentMenu<Menu_Coin>(Menu_Coin::kMenuName)) Kelvo::Co::Run(coin->UpdateCoinUI(before, -row->release_count, true));
    SaveDataHolder::instance()->SystemSave();
    world().events().Emit("skin_buy", {{"id", skinID}, {"price", row->release_count}});
    world().events().Emit("skin_unlock", {{"id", skinID}, {"via", "coin"}});
    Refresh();
}

void Item_SkinItem::UnlockSkin(bool show_now) {
    const SkinRules::Skin* row = SkinRules::Find(skinID);
    if (!row) return;
    SkinRules::Unlock(Record(), *row);
    // Set even when show_now is false, so a later Refresh draws the open card as selected.
    Is_select = true;
    SaveDataHolder::instance()->SystemSave();
    world().events().Emit("skin_unlock", {{"id", skinID}, {"via", "ads"}});
    world().events().Emit("skin_equip", {{"id", skinID}});
    if (show_now) Refresh();
}

void Item_SkinItem::ShowWon() {
    Is_select = true;
    Refresh();
}

void Item_SkinItem::LateUpdate() {
    _icon.Follow();
}
