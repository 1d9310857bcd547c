#pragma once
// One page of a skin-list tab: the skins of one tab obtained one way, in table order.
#include <functional>
#include <vector>

#include "data/GameEnums.h"
#include "engine/ComponentRegistry.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "framework/Routine.h"

class Item_SkinItem;

class Item_BaseSkinPage : public engine::Component {
public:
    engine::TemplateRef _item_origin;
    // Where the items go (a grid); the page itself when not set.
    engine::Ref<engine::SceneObject> _item_parent;
    engine::Ref<engine::RectTransform> _rect;
    eSkinReward rewardIndex = eSkinReward::Coin;
    eSkin skinIndex = eSkin::Chracter;
    std::vector<engine::Ref<Item_SkinItem>> _item_list;
    engine::Ref<Item_SkinItem> selectedItem;

    const char* typeName() const override { return "Item_BaseSkinPage"; }
    engine::RectTransform* rect() const { return _rect.get(); }

    void Initialize(eSkinReward page_num, eSkin tab_num, std::function<void(int)> on_click);
    void Refresh();
    void UpdateView();
    // With is_reset: deselects every item but skin_id, false. Otherwise selects skin_id; its result.
    bool SelectSkin(int skin_id, bool is_reset);
    // Id 0: any locked affordable item with a price.
    bool IsBuySkin(int skin_id) const;
    Item_SkinItem* Find(int skin_id) const;
    int LockedCount() const;
    // Draws the winner, opens it and stores it as selectedItem before the roulette plays, so
    // leaving during the roulette never loses the skin; then the highlight jumps and lands on it.
    Kelvo::Routine RandomUnLock(float production_time, float select_wait_time);
    // The winner of a random unlock (opened, equipped and saved), or none when nothing is locked.
    // With show_now false its card still looks locked (the roulette shows it afterwards).
    Item_SkinItem* DrawAndUnlock(bool show_now = true);
};
