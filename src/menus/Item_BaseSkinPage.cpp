/*
 * Builds one page of skin cards from the skin table and runs selection, affordability checks and
 * the random unlock over them. Initialize fills _item_list, and the other methods walk that list,
 * skipping entries that have become null. A random unlock first settles and stores its result
 * through DrawAndUnlock; RandomUnLock then only moves a highlight over the cards until it rests on
 * that result.
 */
#include "menus/Item_BaseSkinPage.h"

#include <vector>

#include "engine/Template.h"
#include "engine/World.h"
#include "framework/Co.h"
#include "menus/Item_SkinItem.h"
#include "menus/SkinRules.h"

using Kelvo::Routine;

// Copies the template once for each table row whose reward_as and type both match this page. Items
// are appended and the list is not cleared here, so call it once per page. Without a table or a
// template the page stays empty.
void Item_BaseSkinPage::Initialize(eSkinReward page_num, eSkin tab_num, std::function<void(int)> on_click) {
    rewardIndex = page_num;
    skinIndex = tab_num;
    if (!_rect) _rect = sceneObject().GetComponent<engine::RectTransform>();
    const auto* rows = SkinRules::Rows();
    if (!rows || !_item_origin) return;
    engine::SceneObject* parent = _item_parent ? _item_parent.get() : &sceneObject();
    for (const SkinRules::Skin& row : *rows) {
        if (row.reward_as != static_cast<int32_t>(rewardIndex) || row.type != static_cast<int32_t>(skinIndex)) continue;
        engine::SceneObject* copy = _item_origin.get()->InstantiateNamed(world(), parent, "Skin_" + std::to_string(row.id));
        Item_SkinItem* item = copy ? copy->GetComponent<Item_SkinItem>() : nullptr;
        if (!item) continue;
        item->Initialize(rewardIndex, skinIndex, row.id, row.release_count, on_click);
        _item_list.emplace_back(item);
    }
}

void Item_BaseSkinPage::Refresh() {
    for (auto& item : _item_list)
        if (item) item->Refresh();
}

void Item_BaseSkinPage::UpdateView() {
    for (auto& item : _item_list)
        if (item) item->UpdateView();
}

bool Item_BaseSkinPage::SelectSkin(int skin_id, bool is_reset) {
    if (is_reset) {
        // Only items that are selected now are touched. An id that matches no item, such as 0 when
        // no skin uses it, therefore clears the whole page.
        for (auto& item : _item_list)
            if (item && item->Is_select && item->skinID != skin_id) item->SelectSkin(true);
        return false;
    }
    if (Item_SkinItem* item = Find(skin_id)) return item->SelectSkin(false);
    return false;
}

Item_SkinItem* Item_BaseSkinPage::Find(int skin_id) const {
    for (auto& item : _item_list)
        if (item && item->skinID == skin_id) return item.get();
    return nullptr;
}

bool Item_BaseSkinPage::IsBuySkin(int skin_id) const {
    for (auto& item : _item_list)
        if (item && (skin_id == 0 || item->skinID == skin_id) && item->isBuySkin()) return true;
    return false;
}

int Item_BaseSkinPage::LockedCount() const {
    int n = 0;
    for (auto& item : _item_list)
        if (item && !item->isOpen()) ++n;
    return n;
}

// The winner is equipped as it unlocks, so the old selection is dropped first. The index counts
// within the locked items only: with items 2, 5 and 7 locked, index 1 picks item 5. A negative
// index means there is no winner.
Item_SkinItem* Item_BaseSkinPage::DrawAndUnlock(bool show_now) {
    for (auto& item : _item_list)
        if (item) item->SelectSkin(true);
    std::vector<Item_SkinItem*> locked;
    for (auto& item : _item_list)
        if (item && !item->isOpen()) locked.push_back(item.get());
    const int index = SkinRules::RandomUnlockIndex(static_cast<int>(locked.size()), world().random());
    if (index < 0) return nullptr;
    Item_SkinItem* winner = locked[static_cast<size_t>(index)];
    winner->UnlockSkin(show_now);
    selectedItem = winner;
    return winner;
}

Routine Item_BaseSkinPage::RandomUnLock(float production_time, float select_wait_time) {
    engine::Ref<Item_BaseSkinPage> self(this);
    // The skins still locked before the draw, in page order: the roulette runs over them.
    std::vector<engine::Ref<Item_SkinItem>> locked;
    // This list must be taken before the draw, because the winner counts as open afterwards and
    // would be missing from the roulette.
    for (auto& item : _item_list)
        if (item && !item->isOpen()) locked.push_back(item);
    Item_SkinItem* winner = DrawAndUnlock(false);
    if (!winner) co_return;
    // The win is saved already; the roulette only shows it.
    std::vector<engine::Ref<Item_SkinItem>> others;
    engine::Ref<Item_SkinItem> current = locked.front();
    current->SetHighlight(true);
    if (locked.size() > 1) {
        float elapsed = 0.0f, hold = 0.0f;
        // Bounded by the step count, so a step time of 0 still ends.
        const int max_steps = select_wait_time > 0.0f ? static_cast<int>(production_time / select_wait_time + 0.5f) : 0;
        int steps = 0;
        while (elapsed < production_time && steps < max_steps) {
            co_yield nullptr;
            if (!self) co_return;
            // Each jump adds the nominal step to elapsed, not the real frame time, so slow frames
            // lengthen the show but do not drop jumps. With 2.0 and 0.1 seconds, max_steps is 20
            // and the twentieth jump goes to the winner.
            if (hold > select_wait_time) {
                if (current) current->SetHighlight(false);
                others.clear();
                for (auto& item : locked)
                    if (item != current) others.push_back(item);
                // The last jump lands on the winner.
                if (steps + 1 >= max_steps)
                    current = winner;
                else
                    current = others[std::uniform_int_distribution<size_t>(0, others.size() - 1)(world().random())];
                if (current) current->SetHighlight(true);
                elapsed += select_wait_time;
                hold = 0.0f;
                ++steps;
            } else {
                hold += world().time().deltaTime();
            }
        }
        co_yield Kelvo::Wait::Seconds(select_wait_time);
    } else {
        co_yield Kelvo::Wait::Seconds(select_wait_time);
    }
    if (!self) co_return;
    // If no jump was made, for example with a step time of 0, the highlight is still on the first
    // locked card and has to be taken off here.
    if (current && current != winner) current->SetHighlight(false);
    winner->ShowWon();
}
