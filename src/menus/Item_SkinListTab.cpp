/*
 * Builds one tab of the skin list from templates and passes calls on to its pages. Initialize must
 * run first: it creates a page per reward kind on the strip, then the selector button with the
 * icons for this tab's skin type. Refresh and SelectSkin then go through the stored pages.
 */
#include "menus/Item_SkinListTab.h"

#include "engine/Template.h"
#include "engine/World.h"
#include "menus/Item_BaseSkinPage.h"

void Item_SkinListTab::Initialize(eSkin tabindex, std::function<void(int)> change_tab,
                                  std::function<void(int)> skin_item) {
    _skin_type_index = tabindex;
    OnClickChangeTab = std::move(change_tab);
    if (!_strip) _strip = sceneObject().GetComponent<engine::RectTransform>();
    engine::SceneObject* strip = _strip ? &_strip->sceneObject() : &sceneObject();
    // The order must match the values of eSkinReward, because the loop index is cast to that type
    // for each page.
    static const char* kPageNames[] = {"CoinPage", "AdsPage", "PrizePage"};
    if (_page_origin)
        for (int page = 0; page < 3; ++page) {
            engine::SceneObject* copy = _page_origin.get()->InstantiateNamed(world(), strip, kPageNames[page]);
            Item_BaseSkinPage* p = copy ? copy->GetComponent<Item_BaseSkinPage>() : nullptr;
            // A copy without the page component is skipped, so _page_list may hold fewer than
            // three entries and its index is not a reward kind.
            if (!p) continue;
            p->Initialize(static_cast<eSkinReward>(page), tabindex, skin_item);
            _page_list.emplace_back(p);
        }
    if (_changebutton_origin) {
        engine::SceneObject* parent = _changebutton_parent ? _changebutton_parent.get() : &sceneObject();
        const char* name = tabindex == eSkin::Chracter ? "CharaTabButton" : "PieTabButton";
        if (engine::SceneObject* copy = _changebutton_origin.get()->InstantiateNamed(world(), parent, name)) {
            _changebutton = copy->GetComponent<engine::Button>();
            copy->SetActive(true);
            const bool chara = tabindex == eSkin::Chracter;
            // All four icons are hidden first, so those of the other skin type stay hidden
            // whatever the template had switched on.
            for (const char* icon : {"CharaIcon", "CharaIconOff", "PieIcon", "PieIconOff"})
                if (engine::SceneObject* o = copy->Find(icon)) o->SetActive(false);
            _onicon = copy->Find(chara ? "CharaIcon" : "PieIcon");
            _officon = copy->Find(chara ? "CharaIconOff" : "PieIconOff");
        }
    }
    if (engine::Button* button = _changebutton.get()) {
        engine::Ref<Item_SkinListTab> self(this);
        button->onClick.AddListener([self] {
            if (Item_SkinListTab* tab = self.get(); tab && tab->OnClickChangeTab)
                tab->OnClickChangeTab(static_cast<int>(tab->_skin_type_index));
        });
    }
    if (_onicon) _onicon->SetActive(true);
}

void Item_SkinListTab::Refresh() {
    for (auto& page : _page_list)
        if (page) page->Refresh();
}

bool Item_SkinListTab::SelectSkin(int skin_id, bool is_reset) {
    bool any = false;
    // There is no early exit: every page must hear of the selection so that it can update its own
    // cards.
    for (auto& page : _page_list)
        if (page && page->SelectSkin(skin_id, is_reset)) any = true;
    return any;
}

// Searches by the page's own reward kind, not by position, and gives null if that page was not
// created.
Item_BaseSkinPage* Item_SkinListTab::Page(eSkinReward reward) const {
    for (auto& page : _page_list)
        if (page && page->rewardIndex == reward) return page.get();
    return nullptr;
}

engine::LayoutGroup* Item_SkinListTab::layout() const {
    return _strip ? _strip->sceneObject().GetComponent<engine::LayoutGroup>() : nullptr;
}
