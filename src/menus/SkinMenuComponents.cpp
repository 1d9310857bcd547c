/*
 * Ties the skin screens' enums and components to the text names under which template data refers
 * to them. One function does it all behind a run-once flag: first the enum names, then one
 * registration per component, each with a callback that pairs text keys with pointers to members.
 * The two menus also take over the fields of their base classes. No screen is created here, so the
 * function has to run before a template naming one of these components is instantiated.
 */
#include "menus/SkinMenuComponents.h"

#include "engine/ComponentRegistry.h"
#include "menus/Item_BaseSkinPage.h"
#include "menus/Item_NewSkin.h"
#include "menus/Item_SkinItem.h"
#include "menus/Item_SkinListTab.h"
#include "menus/Menu_NewSkin.h"
#include "menus/Menu_SkinList.h"

using engine::ComponentRegistry;
using engine::Fields;

void RegisterSkinMenuComponents() {
    // The flag is set before the registrations, so a later call, or one made from inside them,
    // returns at once. If a registration threw, the next call would not try again.
    static bool done = false;
    if (done) return;
    done = true;
    // The text on the left is the registered name, the right side the C++ value, and nothing ties
    // their spelling together. Correcting Chracter in the text alone would still compile, but data
    // written with the present spelling would no longer match.
    ComponentRegistry::RegisterEnum<eSkin>({{"Chracter", eSkin::Chracter}, {"Equipment", eSkin::Equipment}});
    ComponentRegistry::RegisterEnum<eSkinReward>(
        {{"Coin", eSkinReward::Coin}, {"Ads", eSkinReward::Ads}, {"Prize", eSkinReward::Prize}});
    // The callback captures nothing and takes each field's type from the member pointer, so a
    // renamed or removed member fails to compile. The key is plain text that the compiler does not
    // compare with the member's name.
    ComponentRegistry::Register<Item_SkinItem>("Item_SkinItem", [](Fields<Item_SkinItem>& f) {
        f.Field("_Is_buy_skin", &Item_SkinItem::_Is_buy_skin);
        f.Field("_coincostObj", &Item_SkinItem::_coincostObj);
        f.Field("_select_skin_image", &Item_SkinItem::_select_skin_image);
        f.Field("_lock_skin_image", &Item_SkinItem::_lock_skin_image);
        f.Field("_default_skin_image", &Item_SkinItem::_default_skin_image);
        f.Field("_button", &Item_SkinItem::_button);
        f.Field("_skin_icomObj", &Item_SkinItem::_skin_icomObj);
        f.Field("_skin_icon_size", &Item_SkinItem::_skin_icon_size);
        f.Field("_pie_icon_magnification", &Item_SkinItem::_pie_icon_magnification);
        f.Field("_pie_icon_tilt", &Item_SkinItem::_pie_icon_tilt);
    });
    ComponentRegistry::Register<Item_BaseSkinPage>("Item_BaseSkinPage", [](Fields<Item_BaseSkinPage>& f) {
        f.Field("_item_origin", &Item_BaseSkinPage::_item_origin);
        f.Field("_item_parent", &Item_BaseSkinPage::_item_parent);
        f.Field("_rect", &Item_BaseSkinPage::_rect);
    });
    ComponentRegistry::Register<Item_SkinListTab>("Item_SkinListTab", [](Fields<Item_SkinListTab>& f) {
        f.Field("_page_origin", &Item_SkinListTab::_page_origin);
        f.Field("_strip", &Item_SkinListTab::_strip);
        f.Field("_changebutton_origin", &Item_SkinListTab::_changebutton_origin);
        f.Field("_changebutton_parent", &Item_SkinListTab::_changebutton_parent);
    });
    ComponentRegistry::Register<Menu_SkinList>("Menu_SkinList", [](Fields<Menu_SkinList>& f) {
        f.Inherit<Kelvo::MenuBase>();
        f.Field("_page_parent_rect", &Menu_SkinList::_page_parent_rect);
        f.Field("_page_layout_group", &Menu_SkinList::_page_layout_group);
        f.Field("_reposition_time", &Menu_SkinList::_reposition_time);
        f.Field("_reposition_power", &Menu_SkinList::_reposition_power);
        f.Field("_tab_origin", &Menu_SkinList::_tab_origin);
        f.Field("_tab_parent", &Menu_SkinList::_tab_parent);
        f.Field("_tab_button_parent", &Menu_SkinList::_tab_button_parent);
        f.Field("_pagebar_origin", &Menu_SkinList::_pagebar_origin);
        f.Field("_pagebar_parent", &Menu_SkinList::_pagebar_parent);
        f.Field("_scroll", &Menu_SkinList::_scroll);
        f.Field("_keyIcon_origin", &Menu_SkinList::_keyIcon_origin);
        f.Field("_keyIcon_parent", &Menu_SkinList::_keyIcon_parent);
        f.Field("_rewardTypeText", &Menu_SkinList::_rewardTypeText);
        f.Field("_coinRewardObj", &Menu_SkinList::_coinRewardObj);
        f.Field("_adsRewardObj", &Menu_SkinList::_adsRewardObj);
        f.Field("_chestRewardObj", &Menu_SkinList::_chestRewardObj);
        f.Field("_GetCoinText", &Menu_SkinList::_GetCoinText);
        f.Field("_buyButton", &Menu_SkinList::_buyButton);
        f.Field("_getCoinButton", &Menu_SkinList::_getCoinButton);
        f.Field("_randomButton", &Menu_SkinList::_randomButton);
        f.Field("_backButton", &Menu_SkinList::_backButton);
        f.Field("_AdsGetCoinNum", &Menu_SkinList::_AdsGetCoinNum);
        f.Field("_leftArrow", &Menu_SkinList::_leftArrow);
        f.Field("_rightArrow", &Menu_SkinList::_rightArrow);
        // This key and the next have no leading underscore, unlike the rest of this menu's keys,
        // and follow their members' names exactly.
        f.Field("production_time", &Menu_SkinList::production_time);
        f.Field("select_wait_time", &Menu_SkinList::select_wait_time);
        f.Field("_tab_bg", &Menu_SkinList::_tab_bg);
        f.Field("_chara_bg_color", &Menu_SkinList::_chara_bg_color);
        f.Field("_ball_bg_color", &Menu_SkinList::_ball_bg_color);
        f.Field("_page_move_max_time", &Menu_SkinList::_page_move_max_time);
    });
    ComponentRegistry::Register<Item_NewSkin>("Item_NewSkin", [](Fields<Item_NewSkin>& f) {
        f.Field("_skin_root", &Item_NewSkin::_skin_root);
        // The key differs from Item_SkinItem's _skin_icon_size, so a value copied between the data
        // of the two components has to be renamed.
        f.Field("_icon_size", &Item_NewSkin::_icon_size);
        f.Field("_pie_icon_magnification", &Item_NewSkin::_pie_icon_magnification);
    });
    ComponentRegistry::Register<Menu_NewSkin>("Menu_NewSkin", [](Fields<Menu_NewSkin>& f) {
        f.Inherit<Menu_SceneBase>();
        f.Field("_get_button", &Menu_NewSkin::_get_button);
        f.Field("_later_button", &Menu_NewSkin::_later_button);
        f.Field("_skin_icon", &Menu_NewSkin::_skin_icon);
        f.Field("_coin_num", &Menu_NewSkin::_coin_num);
    });
}
