#pragma once
// The skin list: two tabs (thrower, pie), each with three pages side by side (coin,
// advertisement, prize skins). Tapping an open skin equips it, a locked one is only
// previewed on the characters behind the list; coin skins are bought, an advertisement
// gives coins or unlocks a random skin of the advertisement page.
#include <map>
#include <utility>
#include <vector>

#include "data/GameEnums.h"
#include "engine/ComponentRegistry.h"
#include "engine/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/MenuBase.h"

class Item_SkinListTab;
class Item_BaseSkinPage;

class Menu_SkinList : public Kelvo::MenuBase {
public:
    static constexpr const char* kMenuName = "Canvas_SkinList";
    using ColorTable = std::vector<std::pair<engine::Ref<engine::Graphic>, engine::Color>>;

    engine::Ref<engine::RectTransform> _page_parent_rect;
    engine::Ref<engine::LayoutGroup> _page_layout_group;
    float _reposition_time = 0.5f;
    float _untouched_time = 0.0f;
    float _reposition_power = 0.1f;
    engine::TemplateRef _tab_origin;
    engine::Ref<engine::SceneObject> _tab_parent;
    // Where the tabs' selector buttons go, so they show whichever tab is current.
    engine::Ref<engine::SceneObject> _tab_button_parent;
    std::vector<engine::Ref<Item_SkinListTab>> _tab_list;
    engine::TemplateRef _pagebar_origin;
    engine::Ref<engine::SceneObject> _pagebar_parent;
    std::vector<engine::Ref<engine::SceneObject>> _pagebar_list;
    engine::Ref<engine::ScrollRect> _scroll;
    std::vector<engine::Ref<engine::SceneObject>> _keyicon_list;
    engine::TemplateRef _keyIcon_origin;
    engine::Ref<engine::SceneObject> _keyIcon_parent;
    engine::Ref<engine::Text> _rewardTypeText;
    engine::Ref<engine::SceneObject> _coinRewardObj;
    engine::Ref<engine::SceneObject> _adsRewardObj;
    engine::Ref<engine::SceneObject> _chestRewardObj;
    engine::Ref<engine::Text> _GetCoinText;
    engine::Ref<engine::Button> _buyButton;
    engine::Ref<engine::Button> _getCoinButton;
    engine::Ref<engine::Button> _randomButton;
    engine::Ref<engine::Button> _backButton;
    int _AdsGetCoinNum = 100;
    engine::Ref<engine::Button> _leftArrow;
    engine::Ref<engine::Button> _rightArrow;
    float production_time = 3.0f;
    float select_wait_time = 0.2f;
    engine::Ref<engine::Graphic> _tab_bg;
    engine::Color _chara_bg_color{1.0f};
    engine::Color _ball_bg_color{1.0f};
    int _pageindex = 0;
    int _tabindex = 0;
    std::map<eSkin, int> _skinIDs;
    ColorTable buy_button_ui_color_table;
    ColorTable random_button_ui_color_table;
    int _skin_changed_count = 0;
    // A page move never takes longer than this; then the strip is put on the page.
    float _page_move_max_time = 1.5f;
    // A release faster than this (canvas units per second) turns the page.
    float _flick_speed = 900.0f;

    const char* typeName() const override { return "Menu_SkinList"; }
    void Awake() override;
    // Cuts the skin models where the list's mask cuts the cards.
    void LateUpdate() override;

    Kelvo::Routine Initialize() override;
    Kelvo::Routine Open() override;
    // A locked coin skin with a price the balance covers, on either tab (the title's badge).
    static bool IsBuy();

    void OnClickTitleBack();
    void OnClickBuy();
    void OnClickGetCoin();
    void OnClickRandomSkin();
    void OnClickRigthArrowButton();
    void OnClickLeftArrowButton();
    void OnClickChangeTab(int index);
    void OnClickSkinItem(int skin_id);

    static void ValidateUIColor(bool is_enable, engine::SceneObject* target, ColorTable& _ui_color_table);

    Item_SkinListTab* currentTab() const;
    bool isAdsRunning() const { return _is_ads_running; }
    bool isPageMoving() const { return _is_page_moving; }
    int _FindSelectPageIndex() const;

private:
    enum class eAdsReward { Coin, RandomSkin };
    Kelvo::Routine _Setup();
    Kelvo::Routine _Execute();
    Kelvo::Routine _TitleBack();
    Kelvo::Routine _AdsReward(eAdsReward reward);
    Kelvo::Routine GetAdsCoin();
    Kelvo::Routine GetRandomSkin(int tab);
    Kelvo::Routine MovePage(int page);
    void _OnClickArrowButton(int page);
    void _UpdatePagePos();
    void _UpdateView();
    void _UpdateRewardType();
    void _UpdateButtons();
    void _PlaceStrip(int page);
    float _PageTargetX(int page) const;
    void _Preview(bool play_effect);
    void _PlayConfetti();
    // The screen's camera that draws the skin models over the cards.
    engine::Ref<engine::Camera> _model_camera;
    bool _is_ads_running = false;
    bool _is_page_moving = false;
    bool _was_touched = false;
    bool _flick_page = false;
    // The page current when the finger went down: a flick turns one page from there.
    int _touch_page = 0;
    // The page and tab last reported, so a tab change is reported like a page change.
    int _shown_page = -1;
    int _shown_tab = -1;
};
