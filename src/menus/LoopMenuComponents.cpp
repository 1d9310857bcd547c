/*
 * Tells the component registry which types the loop's menus use and which of their members can be
 * set by name. The enum and the card entry struct are registered ahead of the components whose
 * fields use them, and the menus add their own fields to those of a base. A static flag lets the
 * whole list run once.
 */
#include "menus/LoopMenuComponents.h"

#include "engine/ComponentRegistry.h"
#include "menus/Item_Confetti.h"
#include "menus/Item_LevelStageIcon.h"
#include "menus/Item_Option.h"
#include "menus/Item_TitleParameterButton.h"
#include "menus/Item_TitleParameterUp.h"
#include "menus/Menu_Coin.h"
#include "menus/Menu_CoinEffect.h"
#include "menus/Menu_CoinResult.h"
#include "menus/Menu_Title.h"

using engine::ComponentRegistry;
using engine::Fields;
using eParameter = Item_TitleParameterButton::eParameter;

void RegisterLoopMenuComponents() {
    // Raised before the registrations, so a repeated call returns without registering a type
    // twice. It is a plain bool without a lock.
    static bool done = false;
    if (done) return;
    done = true;
    // Pairs each name with its enumerator; a new eParameter value needs a line here to be known by
    // name.
    ComponentRegistry::RegisterEnum<eParameter>({{"Amount", eParameter::Amount},
                                                 {"Power", eParameter::Power},
                                                 {"RecoveryRate", eParameter::RecoveryRate},
                                                 {"NoParam", eParameter::NoParam}});
    // An entry of the upgrade list is a plain struct, not a component, so it is registered
    // separately with its two members.
    ComponentRegistry::RegisterStruct<Item_TitleParameterUp::ParameterData>(
        [](Fields<Item_TitleParameterUp::ParameterData>& f) {
            f.Field("type", &Item_TitleParameterUp::ParameterData::type);
            f.Field("button", &Item_TitleParameterUp::ParameterData::button);
        });
    // Lists the stat type and the references to widgets. Level, value, cost, the flags, the tweens
    // and the colour table stay out, because the card's own methods fill them while it runs.
    ComponentRegistry::Register<Item_TitleParameterButton>(
        "Item_TitleParameterButton", [](Fields<Item_TitleParameterButton>& f) {
            f.Field("_type", &Item_TitleParameterButton::_type);
            f.Field("_button", &Item_TitleParameterButton::_button);
            f.Field("_value_text", &Item_TitleParameterButton::_value_text);
            f.Field("_cost_text", &Item_TitleParameterButton::_cost_text);
            f.Field("_coin_cost_obj", &Item_TitleParameterButton::_coin_cost_obj);
            f.Field("_ads_cost_obj", &Item_TitleParameterButton::_ads_cost_obj);
            f.Field("_lock_obj", &Item_TitleParameterButton::_lock_obj);
            f.Field("_lock_text", &Item_TitleParameterButton::_lock_text);
            f.Field("_color_out_obj", &Item_TitleParameterButton::_color_out_obj);
        });
    // Only the list is a field. The order of its entries matters, since Item_TitleParameterUp
    // looks cards up by enum value; its offer and purchase state is set in code.
    ComponentRegistry::Register<Item_TitleParameterUp>("Item_TitleParameterUp",
                                                       [](Fields<Item_TitleParameterUp>& f) {
                                                           f.Field("_parameters", &Item_TitleParameterUp::_parameters);
                                                       });
    // This type and the next are registered by name alone, with no field list.
    ComponentRegistry::Register<Item_LevelStageIcon>("Item_LevelStageIcon");
    ComponentRegistry::Register<Item_LevelBonusPieCount>("Item_LevelBonusPieCount");
    ComponentRegistry::Register<Item_Confetti>("Item_Confetti", [](Fields<Item_Confetti>& f) {
        f.Field("_particle", &Item_Confetti::_particle);
    });
    ComponentRegistry::Register<Item_CoinEffect>("Item_CoinEffect", [](Fields<Item_CoinEffect>& f) {
        f.Field("_rect_transform", &Item_CoinEffect::_rect_transform);
        f.Field("_parent_rect_transform", &Item_CoinEffect::_parent_rect_transform);
    });
    // Inherit brings in the fields of the base, so the lambda names just what this menu adds.
    ComponentRegistry::Register<Menu_Coin>("Menu_Coin", [](Fields<Menu_Coin>& f) {
        f.Inherit<Kelvo::MenuBase>();
        f.Field("_coin_num", &Menu_Coin::_coin_num);
    });
    // The string and the member pointer are independent: renaming a member does not change the
    // registered name. The strings here repeat the members' spelling letter for letter, so a
    // corrected spelling on one side would part the two.
    ComponentRegistry::Register<Menu_CoinEffect>("Menu_CoinEffect", [](Fields<Menu_CoinEffect>& f) {
        f.Inherit<Kelvo::MenuBase>();
        f.Field("spread_radius_min", &Menu_CoinEffect::spread_radius_min);
        f.Field("spread_radius_max", &Menu_CoinEffect::spread_radius_max);
        f.Field("spread_time", &Menu_CoinEffect::spread_time);
        f.Field("gather_from_vec_strength", &Menu_CoinEffect::gather_from_vec_strength);
        f.Field("gather_to_vec_sterngth", &Menu_CoinEffect::gather_to_vec_sterngth);
        f.Field("gahter_time", &Menu_CoinEffect::gahter_time);
        f.Field("_effect_list", &Menu_CoinEffect::_effect_list);
    });
    // Has no fields of its own to name and builds on Menu_SceneBase, where the other menus here
    // inherit from Kelvo::MenuBase.
    ComponentRegistry::Register<Menu_CoinResult>("Menu_CoinResult", [](Fields<Menu_CoinResult>& f) {
        f.Inherit<Menu_SceneBase>();
    });
    // A member added to Menu_Title is not settable by name until it has a line in this list.
    ComponentRegistry::Register<Menu_Title>("Menu_Title", [](Fields<Menu_Title>& f) {
        f.Inherit<Kelvo::MenuBase>();
        f.Field("_item_option", &Menu_Title::_item_option);
        f.Field("_item_parameter", &Menu_Title::_item_parameter);
        f.Field("_caption", &Menu_Title::_caption);
        f.Field("_is_buy_icon", &Menu_Title::_is_buy_icon);
        f.Field("_tutorial_objects", &Menu_Title::_tutorial_objects);
        f.Field("_start_button", &Menu_Title::_start_button);
        f.Field("_skin_button", &Menu_Title::_skin_button);
        f.Field("_option_button", &Menu_Title::_option_button);
        f.Field("_option_close_button", &Menu_Title::_option_close_button);
        f.Field("_other_game_button", &Menu_Title::_other_game_button);
    });
}
