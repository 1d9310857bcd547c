/*
 * Runs the skin screen: two tabs, characters and pies, each with a strip of coin, advertisement
 * and prize pages. _skinIDs holds the skin previewed on each tab, while the save record holds the
 * equipped ones; _tabindex and _pageindex say what is in view. Open fills the screen and then
 * stays in _Execute, which each frame matches the page to the strip and lets the strip settle.
 * Taps change the preview, buy with coins or start an advertisement whose reward is a sum of coins
 * or a random skin. Input blocking, _is_ads_running and _is_page_moving keep these actions from
 * overlapping.
 */
#include "menus/Menu_SkinList.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/GameConstant.h"
#include "data/SaveDataHolder.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "framework/Co.h"
#include "framework/MessegeManagerUtility.h"
#include "framework/ResourcePack.h"
#include "framework/SoundMoments.h"
#include "framework/TweenUtility.h"
#include "game/play/LoopServices.h"
#include "game/play/Menu_Level.h"
#include "menus/Item_BaseSkinPage.h"
#include "menus/Item_Confetti.h"
#include "menus/Item_SkinItem.h"
#include "menus/Item_SkinListTab.h"
#include "menus/Menu_Coin.h"
#include "menus/Menu_CoinEffect.h"
#include "menus/Menu_Error.h"
#include "menus/ResourceAccess.h"
#include "menus/SkinIcon.h"
#include "menus/SkinRules.h"

using Kelvo::Co;
using Kelvo::Routine;
using Kelvo::TweenUtility;

namespace {
// Returns the live record by reference, so changes land in the save data directly. The holder must
// exist by then; it is not checked here.
SystemSaveData& Record() {
    return SaveDataHolder::instance()->system_data;
}
// The page order is fixed as 0 coin, 1 advertisement, 2 prize. The captions, the reward areas, the
// dots and the arrow limits all rely on this count and order.
constexpr int kPageCount = 3;
// Captions of the coin, advertisement and prize pages.
constexpr int kPageCaption[kPageCount] = {40, 42, 44};
// The longest a coin count or a flight is waited for after an advertisement.
constexpr float kRewardShowMaxTime = 5.0f;
}  // namespace

// A button that is not set is skipped. The others keep a Ref to the screen and test it at the
// click, so a late click on a destroyed screen does nothing.
void Menu_SkinList::Awake() {
    engine::Ref<Menu_SkinList> self(this);
    auto connect = [self](const engine::Ref<engine::Button>& button, void (Menu_SkinList::*handler)()) {
        if (engine::Button* b = button.get())
            b->onClick.AddListener([self, handler] {
                if (Menu_SkinList* m = self.get()) (m->*handler)();
            });
    };
    connect(_buyButton, &Menu_SkinList::OnClickBuy);
    connect(_getCoinButton, &Menu_SkinList::OnClickGetCoin);
    connect(_randomButton, &Menu_SkinList::OnClickRandomSkin);
    connect(_backButton, &Menu_SkinList::OnClickTitleBack);
    connect(_leftArrow, &Menu_SkinList::OnClickLeftArrowButton);
    connect(_rightArrow, &Menu_SkinList::OnClickRigthArrowButton);
}

void Menu_SkinList::LateUpdate() {
    // The models are drawn by a camera of their own, which the strip's mask does not reach:
    // without the cut, the pages beside the current one stand beside the panel in a wide
    // window, and a card half out of the panel while a page turns shows its model whole.
    if (!_model_camera)
        if (engine::SceneObject* o = sceneObject().Find(SkinIcon::kCameraName))
            _model_camera = o->GetComponent<engine::Camera>();
    // The camera is searched for again on later frames until it is found, and nothing is cut
    // before that.
    engine::Camera* camera = _model_camera.get();
    if (!camera) return;
    Item_SkinListTab* tab = currentTab();
    const engine::RectTransform* strip = tab ? tab->_strip.get() : nullptr;
    // Follows the current tab's strip each frame. With no tab or strip the cut is removed, not
    // left at its last place.
    camera->scissor = strip ? engine::RectMask::ClipOf(strip->sceneObject()) : std::nullopt;
}

Routine Menu_SkinList::Initialize() {
    engine::Ref<Menu_SkinList> self(this);
    // Both callbacks drop taps while input is blocked, since OnClickChangeTab and OnClickSkinItem
    // do not check that themselves.
    auto change_tab = [self](int index) {
        if (Menu_SkinList* m = self.get(); m && !m->IsBlockInput()) m->OnClickChangeTab(index);
    };
    auto skin_item = [self](int id) {
        if (Menu_SkinList* m = self.get(); m && !m->IsBlockInput()) m->OnClickSkinItem(id);
    };
    // Copies go under the configured parent or, without one, under the screen itself. The same
    // holds for the dots and the keys below.
    engine::SceneObject* tab_parent = _tab_parent ? _tab_parent.get() : &sceneObject();
    // Copies are made only while the list is empty, so a second Initialize does not double the
    // tabs.
    if (_tab_origin && _tab_list.empty())
        for (int tab = 0; tab < 2; ++tab) {
            engine::SceneObject* copy =
                _tab_origin.get()->InstantiateNamed(world(), tab_parent, tab == 0 ? "CharaTab" : "PieTab");
            Item_SkinListTab* t = copy ? copy->GetComponent<Item_SkinListTab>() : nullptr;
            if (!t) continue;
            if (_tab_button_parent) t->_changebutton_parent = _tab_button_parent;
            // The loop number becomes the tab's eSkin value, which currentTab and OnClickChangeTab
            // compare with _tabindex. The order 0 characters, 1 pies therefore has to match the
            // enum.
            t->Initialize(static_cast<eSkin>(tab), change_tab, skin_item);
            _tab_list.emplace_back(t);
        }
    engine::SceneObject* bar_parent = _pagebar_parent ? _pagebar_parent.get() : &sceneObject();
    if (_pagebar_origin && _pagebar_list.empty())
        for (int page = 0; page < kPageCount; ++page)
            if (engine::SceneObject* copy = _pagebar_origin.get()->InstantiateNamed(world(), bar_parent,
                                                                                    "Dot" + std::to_string(page)))
                _pagebar_list.emplace_back(copy);
    engine::SceneObject* key_parent = _keyIcon_parent ? _keyIcon_parent.get() : &sceneObject();
    if (_keyIcon_origin && _keyicon_list.empty())
        for (int i = 0; i < GameConstant::SettingsOrDefault().MaxRareCoinNum; ++i)
            if (engine::SceneObject* copy =
                    _keyIcon_origin.get()->InstantiateNamed(world(), key_parent, "Key" + std::to_string(i))) {
                // Hidden until _Setup knows how many keys the player holds.
                copy->SetActive(false);
                _keyicon_list.emplace_back(copy);
            }
    // The caption shows the same number that GetAdsCoin credits.
    if (_GetCoinText) _GetCoinText->text = std::to_string(_AdsGetCoinNum);
    co_yield MenuBase::Initialize();
}

bool Menu_SkinList::IsBuy() {
    SaveDataHolder* holder = SaveDataHolder::instance();
    return holder && SkinRules::IsBuy(holder->system_data);
}

// Matches by skin type and not by list position, so a tab that could not be made does not shift
// the others. Null when there is no such tab; callers check for it.
Item_SkinListTab* Menu_SkinList::currentTab() const {
    for (auto& tab : _tab_list)
        if (tab && static_cast<int>(tab->_skin_type_index) == _tabindex) return tab.get();
    return nullptr;
}

Routine Menu_SkinList::Open() {
    engine::Ref<Menu_SkinList> self(this);
    SetBlockInput(true);
    // The pages are filled and laid out before the screen opens, so it never appears with the last
    // visit's selection.
    co_yield _Setup();
    if (!self) co_return;
    TweenUtility::PlayForward(_tweens, "notice");
    co_yield MenuBase::Open();
    if (!self) co_return;
    SetBlockInput(false);
    // The frame loop runs inside Open, so a caller that waits on Open waits until the screen has
    // closed.
    co_yield _Execute();
}

Routine Menu_SkinList::_Setup() {
    // Cleared on each opening, so a flag left over from an earlier visit cannot lock the buttons
    // or the strip.
    _is_ads_running = false;
    _is_page_moving = false;
    for (auto& tab : _tab_list)
        if (tab) tab->Refresh();
    _UpdateRewardType();
    SystemSaveData& record = Record();
    // Each visit starts with the equipped skins as the preview; a preview left from before is
    // forgotten.
    _skinIDs[eSkin::Chracter] = record.chara_skinId;
    _skinIDs[eSkin::Equipment] = record.pie_skinId;
    for (auto& tab : _tab_list) {
        if (!tab) continue;
        const int equipped = _skinIDs[tab->_skin_type_index];
        tab->SelectSkin(equipped, true);
        tab->SelectSkin(equipped, false);
    }
    // Laid out now, not at the next drawing: touches and the page arithmetic need the places
    // (a headless run draws only for screenshots).
    std::vector<engine::LayoutGroup*> layouts;
    sceneObject().GetComponentsInChildren<engine::LayoutGroup>(layouts, true);
    for (engine::LayoutGroup* layout : layouts) layout->Apply();
    // Set before the call so that the previous and the new tab are equal there, which skips the
    // part that gives up a locked preview.
    _tabindex = 0;
    OnClickChangeTab(0);
    // No more keys light up than there are icons: 5 rare coins with 3 icons light all 3, and 1
    // coin lights only the first.
    const int keys = std::min(record.rareCoinNum(), static_cast<int>(_keyicon_list.size()));
    for (size_t i = 0; i < _keyicon_list.size(); ++i) {
        engine::SceneObject* icon = _keyicon_list[i].get();
        if (!icon) continue;
        icon->SetActive(true);
        const bool lit = static_cast<int>(i) < keys;
        if (engine::SceneObject* on = icon->Find("on")) on->SetActive(lit);
        if (engine::SceneObject* off = icon->Find("off")) off->SetActive(!lit);
    }
    co_return;
}

// Shows one tab and points the strip, layout and scroll members at it, then picks the page to
// start on and refreshes dots, captions and buttons. _PageTargetX, _PlaceStrip and
// _FindSelectPageIndex work through those members, so they have to be switched before any of them
// is called.
void Menu_SkinList::OnClickChangeTab(int index) {
    index = std::clamp(index, 0, static_cast<int>(_tab_list.size()) - 1);
    for (auto& tab : _tab_list) {
        if (!tab) continue;
        const bool on = static_cast<int>(tab->_skin_type_index) == index;
        tab->sceneObject().SetActive(on);
        // The open tab's own button is switched off, so only the other tab can be chosen.
        if (tab->_changebutton) tab->_changebutton->interactable = !on;
        if (tab->_onicon) tab->_onicon->SetActive(on);
        if (tab->_officon) tab->_officon->SetActive(!on);
        if (on) {
            _page_parent_rect = tab->_strip;
            _page_layout_group = tab->layout();
            if (_scroll) {
                _scroll->content = tab->_strip;
                if (tab->_strip && tab->_strip->sceneObject().transform().parent())
                    _scroll->viewport =
                        tab->_strip->sceneObject().transform().parent()->sceneObject().GetComponent<engine::RectTransform>();
            }
            if (_tab_bg) _tab_bg->color = index != 0 ? _ball_bg_color : _chara_bg_color;
        }
    }
    // Kept before _tabindex changes; the check on the tab being left needs it further down.
    const int previous = _tabindex;
    _tabindex = index;
    // Page positions must be up to date before _PlaceStrip reads them below.
    if (engine::LayoutGroup* layout = _page_layout_group.get()) layout->Apply();
    // The tab opens on the first page that holds a selected item, or on page 0 when none does.
    _pageindex = 0;
    if (Item_SkinListTab* tab = currentTab())
        for (auto& page : tab->_page_list)
            if (page) {
                bool selected = false;
                for (auto& item : page->_item_list) selected = selected || (item && item->Is_select);
                if (selected) {
                    _pageindex = static_cast<int>(page->rewardIndex);
                    break;
                }
            }
    _PlaceStrip(_pageindex);
    // A locked skin previewed on the tab being left gives way to that tab's equipped skin.
    const eSkin left = static_cast<eSkin>(previous);
    // Leaving the character tab with a locked skin in preview puts the equipped character back in
    // the list, in _skinIDs and in the preview, this time without the effect. An unlocked preview
    // stays.
    if (previous != index && _skinIDs.count(left)) {
        const SaveData_Skin& skin = Record().FindSkin(_skinIDs[left]);
        if (!skin.isOpen) {
            const int equipped = left == eSkin::Equipment ? Record().pie_skinId : Record().chara_skinId;
            for (auto& tab : _tab_list)
                if (tab && tab->_skin_type_index == left && tab->SelectSkin(equipped, false))
                    tab->SelectSkin(equipped, true);
            _skinIDs[left] = equipped;
            _Preview(false);
        }
    }
    _UpdateView();
    _UpdateRewardType();
    _UpdateButtons();
}

// Gives the strip position that brings a page into view: the page's own x, negated, so a page at
// 1370 needs the strip at -1370. Page numbers beyond the list are clamped, and a missing tab or
// page gives 0.
float Menu_SkinList::_PageTargetX(int page) const {
    Item_SkinListTab* tab = currentTab();
    if (!tab || tab->_page_list.empty()) return 0.0f;
    page = std::clamp(page, 0, static_cast<int>(tab->_page_list.size()) - 1);
    Item_BaseSkinPage* p = tab->_page_list[static_cast<size_t>(page)].get();
    engine::RectTransform* rt = p ? p->rect() : nullptr;
    if (!rt) return 0.0f;
    if (rt->anchoredPosition.x != 0.0f || page == 0) return -rt->anchoredPosition.x;
    // A later page still at x 0 has not been laid out, so its place is worked out from width and
    // spacing. With rect x -450, width 900 and spacing 20, page 2 gives -450 - 2 * 920 = -2290.
    const float spacing = _page_layout_group ? _page_layout_group->spacing : 0.0f;
    return rt->rect().x - static_cast<float>(page) * (rt->rect().width + spacing);
}

void Menu_SkinList::_PlaceStrip(int page) {
    if (engine::RectTransform* strip = _page_parent_rect.get()) strip->anchoredPosition.x = _PageTargetX(page);
    // Stops leftover scroll speed, which would carry the strip off the page again.
    if (_scroll) _scroll->StopMovement();
}

// Walks the pages' right edges and returns the first one that is not left of the centre line. With
// width 900, spacing 20 and the first page at 450, a strip at -1400 starts at -950, gives -490
// after the first half step and 430 after the next full one, so the second page wins. The change
// from first to second comes just past -910, halfway between the two resting places.
int Menu_SkinList::_FindSelectPageIndex() const {
    Item_SkinListTab* tab = currentTab();
    const engine::RectTransform* strip = _page_parent_rect.get();
    if (!tab || !strip || tab->_page_list.empty()) return 0;
    const auto& pages = tab->_page_list;
    const engine::RectTransform* first = pages.front() ? pages.front()->rect() : nullptr;
    if (!first) return 0;
    const float spacing = _page_layout_group ? _page_layout_group->spacing : 0.0f;
    float sum = strip->anchoredPosition.x + first->anchoredPosition.x;
    for (size_t i = 0; i < pages.size(); ++i) {
        const engine::RectTransform* rt = pages[i] ? pages[i]->rect() : nullptr;
        const float w = (rt ? rt->rect().width : 0.0f) + spacing;
        sum += i == 0 ? w / 2.0f : w;
        // The result is the page's rewardIndex, which the other methods use as a position in
        // _page_list, so pages have to stand in reward order.
        if (sum >= 0.0f) return pages[i] ? static_cast<int>(pages[i]->rewardIndex) : static_cast<int>(i);
    }
    // Dragged beyond the last edge: the last page counts.
    return pages.back() ? static_cast<int>(pages.back()->rewardIndex) : static_cast<int>(pages.size()) - 1;
}

Routine Menu_SkinList::_Execute() {
    engine::Ref<Menu_SkinList> self(this);
    // Ends when the screen closes or is destroyed; self is tested first because the rest reads
    // members.
    while (self && isOpen()) {
        const int p = _FindSelectPageIndex();
        // After a flick the page is the flick's until the strip arrives there.
        if (_flick_page && _page_parent_rect &&
            std::fabs(_page_parent_rect->anchoredPosition.x - _PageTargetX(_pageindex)) < 1.0f)
            _flick_page = false;
        // A page reached by dragging is taken over here. During a flick the strip is still near
        // the old page, and without the _flick_page test this would undo the turn at once.
        if (p != _pageindex && !_flick_page) {
            _pageindex = p;
            _UpdateView();
            _UpdateRewardType();
        }
        _UpdatePagePos();
        co_yield nullptr;
    }
}

// Runs each frame: while the screen is touched it only takes notes, on release it decides whether
// that was a flick, and afterwards it pulls the strip onto the current page.
void Menu_SkinList::_UpdatePagePos() {
    // A page move of the arrows drives the strip itself.
    if (_is_page_moving) return;
    if (world().input().GetMouseButton(0)) {
        // Noted only on the first frame of a touch. A drag can change _pageindex on its way, and a
        // flick counted from that changed page could turn two pages.
        if (!_was_touched) _touch_page = _pageindex;
        _untouched_time = 0.0f;
        _was_touched = true;
        _flick_page = false;
        return;
    }
    if (_was_touched) {
        _was_touched = false;
        // A flick turns one page in its direction, however short the drag was.
        if (_scroll && std::fabs(_scroll->velocity.x) > _flick_speed) {
            // A strip moving left brings in the next page, one moving right the previous one; the
            // clamp stops at the ends.
            const int step = _scroll->velocity.x < 0.0f ? 1 : -1;
            _pageindex = std::clamp(_touch_page + step, 0, kPageCount - 1);
            _UpdateView();
            _UpdateRewardType();
            // Marks the pause as over, so after a flick the strip starts moving at once; after a
            // plain release it first rests for _reposition_time.
            _untouched_time = _reposition_time;
            _flick_page = true;
        }
        // The scroll's own momentum ends here, or it would work against the pull towards the page.
        if (_scroll) _scroll->StopMovement();
    }
    if (_untouched_time < _reposition_time) {
        _untouched_time += world().time().unscaledDeltaTime();
        return;
    }
    // Covers the same share of the remaining way each frame: with a power of 0.2, a distance of
    // 100 shrinks to 80, then 64.
    if (engine::RectTransform* strip = _page_parent_rect.get())
        strip->anchoredPosition.x = std::lerp(strip->anchoredPosition.x, _PageTargetX(_pageindex), _reposition_power);
}

void Menu_SkinList::_UpdateView() {
    // The event goes out only when the tab or page differs from the last one shown, though this
    // method is also called without a change.
    if (_pageindex != _shown_page || _tabindex != _shown_tab) {
        _shown_page = _pageindex;
        _shown_tab = _tabindex;
        world().events().Emit("skin_page", {{"tab", _tabindex}, {"page", _pageindex}});
    }
    for (size_t i = 0; i < _pagebar_list.size(); ++i) {
        engine::SceneObject* bar = _pagebar_list[i].get();
        if (!bar) continue;
        const bool on = static_cast<int>(i) == _pageindex;
        if (engine::SceneObject* select = bar->Find("select")) select->SetActive(on);
        if (engine::SceneObject* def = bar->Find("default")) def->SetActive(!on);
    }
    // The first page has no left arrow and the last one no right arrow.
    if (_leftArrow) _leftArrow->sceneObject().SetActive(_pageindex > 0);
    if (_rightArrow) _rightArrow->sceneObject().SetActive(_pageindex < kPageCount - 1);
}

void Menu_SkinList::_UpdateRewardType() {
    // All three areas are hidden first, so exactly the current page's area can remain, whichever
    // was on before.
    for (auto* area : {&_coinRewardObj, &_adsRewardObj, &_chestRewardObj})
        if (*area) (*area)->SetActive(false);
    const int page = std::clamp(_pageindex, 0, kPageCount - 1);
    if (_rewardTypeText) _rewardTypeText->text = Kelvo::MessegeManagerUtility::ToMessage(kPageCaption[page]);
    engine::Ref<engine::SceneObject>* areas[kPageCount] = {&_coinRewardObj, &_adsRewardObj, &_chestRewardObj};
    if (*areas[page]) (*areas[page])->SetActive(true);
}

// Buying depends on the previewed skin being on the coin page and passing IsBuySkin; drawing needs
// a locked skin on the advertisement page. Both look at the current tab, whatever page is in view,
// so callers run this after a change of tab, preview, balance or unlocks.
void Menu_SkinList::_UpdateButtons() {
    Item_SkinListTab* tab = currentTab();
    const int previewed = _skinIDs[static_cast<eSkin>(_tabindex)];
    Item_BaseSkinPage* coins = tab ? tab->Page(eSkinReward::Coin) : nullptr;
    Item_BaseSkinPage* ads = tab ? tab->Page(eSkinReward::Ads) : nullptr;
    const bool can_buy = coins && coins->Find(previewed) && coins->IsBuySkin(previewed);
    const bool can_draw = ads && ads->LockedCount() > 0;
    if (engine::Button* buy = _buyButton.get()) {
        buy->interactable = can_buy;
        ValidateUIColor(can_buy, &buy->sceneObject(), buy_button_ui_color_table);
    }
    if (engine::Button* random = _randomButton.get()) {
        random->interactable = can_draw;
        ValidateUIColor(can_draw, &random->sceneObject(), random_button_ui_color_table);
    }
}

void Menu_SkinList::ValidateUIColor(bool is_enable, engine::SceneObject* target, ColorTable& _ui_color_table) {
    if (!target) return;
    // The normal colours are read once, on the first call, so that call must come while the button
    // still looks normal. Each button needs a table of its own.
    if (_ui_color_table.empty()) {
        std::vector<engine::Graphic*> graphics;
        target->GetComponentsInChildren<engine::Graphic>(graphics, true);
        for (engine::Graphic* g : graphics) _ui_color_table.emplace_back(g, g->color);
    }
    for (auto& [graphic, colour] : _ui_color_table) {
        engine::Graphic* g = graphic.get();
        if (!g) continue;
        // Darkened from the stored colour, not the current one, so repeated calls do not add up:
        // 0.8 becomes 0.4 each time, never 0.2. The dark version is fully opaque; enabling
        // restores the stored colour with its alpha.
        g->color = is_enable ? colour : engine::Color(colour.r * 0.5f, colour.g * 0.5f, colour.b * 0.5f, 1.0f);
    }
}

// Sends both previewed ids to the level's display, so changing one kind keeps the other. Does
// nothing when that menu has no pool.
void Menu_SkinList::_Preview(bool play_effect) {
    if (Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance(); pack && pack->FindPool(Menu_Level::kMenuName))
        if (Menu_Level* level = RentMenu<Menu_Level>(Menu_Level::kMenuName))
            Co::Run(level->SetSkinSelect(_skinIDs[eSkin::Chracter], _skinIDs[eSkin::Equipment], play_effect));
}

void Menu_SkinList::_PlayConfetti() {
    if (Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance(); pack && pack->FindPool(Item_Confetti::kPoolName))
        if (Item_Confetti* confetti = pack->Rent<Item_Confetti>(Item_Confetti::kPoolName))
            Co::Run(confetti->PlayWhileEnd());
}

void Menu_SkinList::OnClickSkinItem(int skin_id) {
    const eSkin tab_kind = static_cast<eSkin>(_tabindex);
    // A second tap on the previewed skin is ignored, so the effect does not play again.
    if (_skinIDs[tab_kind] == skin_id) return;
    Item_SkinListTab* tab = currentTab();
    if (!tab) return;
    if (tab->SelectSkin(skin_id, false)) tab->SelectSkin(skin_id, true);
    _skinIDs[tab_kind] = skin_id;
    _Preview(true);
    // Every fifth change would release unused models; pooled models are kept here.
    _skin_changed_count += 1;
    _UpdateButtons();
}

void Menu_SkinList::OnClickBuy() {
    if (IsBlockInput() || _is_ads_running) return;
    Item_SkinListTab* tab = currentTab();
    const int previewed = _skinIDs[static_cast<eSkin>(_tabindex)];
    Item_BaseSkinPage* coins = tab ? tab->Page(eSkinReward::Coin) : nullptr;
    Item_SkinItem* item = coins ? coins->Find(previewed) : nullptr;
    // Checked again at the tap, so the purchase does not rest on the button's last refreshed
    // state.
    if (!item || !coins->IsBuySkin(previewed)) return;
    SetBlockInput(true);
    _PlayConfetti();
    Kelvo::SoundMoments::Play(Kelvo::SoundMoment::Purchase);
    for (auto& page : tab->_page_list)
        if (page) page->SelectSkin(previewed, true);
    item->BuySkin();
    item->SelectSkin(false);
    // A purchase lowers the one balance both tabs share, so the coin pages of both are refreshed,
    // not just the one bought from.
    for (auto& t : _tab_list)
        if (t)
            if (Item_BaseSkinPage* page = t->Page(eSkinReward::Coin)) page->UpdateView();
    _Preview(true);
    _UpdateButtons();
    SetBlockInput(false);
}

void Menu_SkinList::OnClickGetCoin() {
    if (IsBlockInput() || _is_ads_running) return;
    Co::Run(_AdsReward(eAdsReward::Coin), Kelvo::eCoType::Frame, &sceneObject());
}

void Menu_SkinList::OnClickRandomSkin() {
    if (IsBlockInput() || _is_ads_running) return;
    Item_SkinListTab* tab = currentTab();
    Item_BaseSkinPage* ads = tab ? tab->Page(eSkinReward::Ads) : nullptr;
    // With no locked skin left the draw would have nothing to give, so no advertisement is
    // started.
    if (!ads || ads->LockedCount() == 0) return;
    Co::Run(_AdsReward(eAdsReward::RandomSkin), Kelvo::eCoType::Frame, &sceneObject());
}

Routine Menu_SkinList::_AdsReward(eAdsReward reward) {
    engine::Ref<Menu_SkinList> self(this);
    // One advertisement at a time, and no other tap until its reward has played out.
    _is_ads_running = true;
    SetBlockInput(true);
    // Remembered before the wait, so the skin is drawn for the tab on which the player tapped.
    const int tab = _tabindex;
    // Lifts both locks. Each way out that leaves the screen alive has to call it, or the buttons
    // stay dead; on a destroyed screen it does nothing.
    auto finish = [self] {
        if (Menu_SkinList* m = self.get()) {
            m->_is_ads_running = false;
            m->SetBlockInput(false);
        }
    };
    if (!LoopServices::CheckNetworkEnable()) {
        co_yield Menu_Error::OpenWhile();
        finish();
        co_return;
    }
    co_yield LoopServices::OpenAds(Menu_Ads::eAdsType::RewardedMovie, false);
    if (!self) co_return;
    // Without an earned reward nothing is credited, and the screen takes taps again.
    if (!LoopServices::GetIsAddReward()) {
        finish();
        co_return;
    }
    if (reward == eAdsReward::Coin)
        co_yield GetAdsCoin();
    else
        co_yield GetRandomSkin(tab);
    finish();
}

Routine Menu_SkinList::GetAdsCoin() {
    engine::Ref<Menu_SkinList> self(this);
    // Credited and saved first: leaving while the coins fly loses nothing.
    SystemSaveData& record = Record();
    // Read before crediting, so the counter can run from the old balance up by the reward.
    const int before = record.coinNum();
    SkinRules::AddCoins(record, _AdsGetCoinNum);
    SaveDataHolder::instance()->SystemSave();
    world().events().Emit("skin_ads_coin", {{"coins", _AdsGetCoinNum}, {"balance", record.coinNum()}});
    Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance();
    Menu_Coin* coin = pack && pack->FindPool(Menu_Coin::kMenuName) ? RentMenu<Menu_Coin>(Menu_Coin::kMenuName) : nullptr;
    Menu_CoinEffect* effect = pack && pack->FindPool(Menu_CoinEffect::kMenuName)
                                  ? RentMenu<Menu_CoinEffect>(Menu_CoinEffect::kMenuName)
                                  : nullptr;
    Routine count;
    // The last argument is true only when there is no coin flight to go with the count.
    if (coin) count = Co::Run(coin->UpdateCoinUI(before, _AdsGetCoinNum, effect == nullptr));
    if (effect && coin) {
        // The coins start from the centre of the reward caption, or from the zero point when it
        // has none.
        engine::Vec2 from(0.0f);
        if (_GetCoinText)
            if (auto* rt = _GetCoinText->sceneObject().GetComponent<engine::RectTransform>()) from = rt->screenCenter();
        // At most 20 is passed to the flight, however large the reward: 100 coins are credited in
        // full but passed on as 20.
        co_yield effect->Open(from, coin->GetCoinPosition(), std::clamp(_AdsGetCoinNum, 0, 20));
        if (!self) co_return;
    }
    // Bounded by unscaled time, so a count that never ends cannot keep input blocked.
    for (float t = 0.0f; Co::IsRun(count) && t < kRewardShowMaxTime; t += world().time().unscaledDeltaTime())
        co_yield nullptr;
    if (!self) co_return;
    // The higher balance may bring skins on either tab within reach.
    for (auto& t : _tab_list)
        if (t)
            if (Item_BaseSkinPage* page = t->Page(eSkinReward::Coin)) page->UpdateView();
    _UpdateButtons();
}

Routine Menu_SkinList::GetRandomSkin(int tab_index) {
    engine::Ref<Menu_SkinList> self(this);
    Item_SkinListTab* tab = nullptr;
    for (auto& t : _tab_list)
        if (t && static_cast<int>(t->_skin_type_index) == tab_index) tab = t.get();
    // Always the advertisement page of the tab the tap was on, whatever page is current now.
    Item_BaseSkinPage* page = tab ? tab->Page(eSkinReward::Ads) : nullptr;
    if (!page) co_return;
    for (auto& p : tab->_page_list)
        if (p) p->SelectSkin(0, true);
    // The unlocking show takes its two times from this screen's fields; the preview changes only
    // after it is over.
    co_yield page->RandomUnLock(production_time, select_wait_time);
    if (!self) co_return;
    _PlayConfetti();
    Kelvo::SoundMoments::Play(Kelvo::SoundMoment::Purchase);
    // The drawn skin becomes the preview of its own tab; without a selected item the earlier
    // preview stays.
    if (Item_SkinItem* won = page->selectedItem.get()) _skinIDs[static_cast<eSkin>(tab_index)] = won->skinID;
    _Preview(true);
    _UpdateButtons();
}

void Menu_SkinList::OnClickRigthArrowButton() {
    _OnClickArrowButton(_pageindex + 1);
}

void Menu_SkinList::OnClickLeftArrowButton() {
    _OnClickArrowButton(_pageindex - 1);
}

// The left arrow on page 0 asks for -1 and gets 0, so the strip just returns to its page. Taps
// during a move are dropped.
void Menu_SkinList::_OnClickArrowButton(int page) {
    if (IsBlockInput() || _is_page_moving) return;
    Co::Run(MovePage(std::clamp(page, 0, kPageCount - 1)), Kelvo::eCoType::Frame, &sceneObject());
}

Routine Menu_SkinList::MovePage(int page) {
    engine::Ref<Menu_SkinList> self(this);
    SetBlockInput(true);
    // Keeps _UpdatePagePos off the strip, so only this routine moves it.
    _is_page_moving = true;
    const float target = _PageTargetX(page);
    // The time limit ends the move even if the strip or the page index never arrives.
    for (float t = 0.0f; self && t < _page_move_max_time; t += world().time().unscaledDeltaTime()) {
        engine::RectTransform* strip = _page_parent_rect.get();
        if (!strip) break;
        // Besides the distance, _pageindex must have reached the page. _Execute sets it from the
        // strip's position while this routine moves the strip, which also updates the dots and
        // captions on the way.
        if (_pageindex == page && std::fabs(std::fabs(strip->anchoredPosition.x) - std::fabs(target)) <= 0.5f) break;
        // At least 5 percent of the way per frame, so a very small _reposition_power cannot leave
        // the strip standing.
        strip->anchoredPosition.x = std::lerp(strip->anchoredPosition.x, target, std::max(_reposition_power, 0.05f));
        co_yield nullptr;
    }
    if (!self) co_return;
    // Past the bound, or there: the strip stands on the page.
    _PlaceStrip(page);
    // One more frame with the strip in place, so that _Execute can take over the final page before
    // the move is declared over.
    co_yield nullptr;
    if (!self) co_return;
    _is_page_moving = false;
    // No resting pause after an arrow move; the usual settling goes on at once.
    _untouched_time = _reposition_time;
    SetBlockInput(false);
}

void Menu_SkinList::OnClickTitleBack() {
    if (IsBlockInput() || _is_ads_running) return;
    Co::Run(_TitleBack(), Kelvo::eCoType::Frame);
}

// The level's skin display is taken down alongside the close, not waited for. Once the screen is
// no longer open, the loop in _Execute ends and Open with it.
Routine Menu_SkinList::_TitleBack() {
    if (Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance(); pack && pack->FindPool(Menu_Level::kMenuName))
        if (Menu_Level* level = RentMenu<Menu_Level>(Menu_Level::kMenuName)) Co::Run(level->TearDownSkinSelect());
    co_yield MenuBase::Close();
}
