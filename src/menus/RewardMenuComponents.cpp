/*
 * Makes the reward screens and their items known to the component registry. The items register
 * themselves, while the screens are registered here by type name, each with a function that takes
 * over the fields of its base and adds its own where it has some to bind.
 */
#include "menus/RewardMenuComponents.h"

#include "engine/ComponentRegistry.h"
#include "menus/Item_Chest.h"
#include "menus/Item_Gift.h"
#include "menus/Item_PrizeBase.h"
#include "menus/Item_SpinReward.h"
#include "menus/Menu_Chest.h"
#include "menus/Menu_ComeBack.h"
#include "menus/Menu_GiftBox.h"
#include "menus/Menu_ParameterUp.h"
#include "menus/Menu_Spin.h"

using engine::ComponentRegistry;
using engine::Fields;

void RegisterRewardMenuComponents() {
    // The flag is set before the first registration, so a further call returns at once and nothing
    // is registered twice.
    static bool done = false;
    if (done) return;
    done = true;
    Item_PrizeBase::RegisterComponent();
    Item_Chest::RegisterComponent();
    Item_ChestButton::RegisterComponent();
    Item_Gift::RegisterComponent();
    Item_SpinReward::RegisterComponent();
    ComponentRegistry::Register<Menu_Chest>("Menu_Chest",
                                            [](Fields<Menu_Chest>& f) { f.Inherit<Menu_SceneBase>(); });
    ComponentRegistry::Register<Menu_GiftBox>("Menu_GiftBox",
                                              [](Fields<Menu_GiftBox>& f) { f.Inherit<Menu_SceneBase>(); });
    ComponentRegistry::Register<Menu_ComeBack>("Menu_ComeBack",
                                               [](Fields<Menu_ComeBack>& f) { f.Inherit<Menu_SceneBase>(); });
    ComponentRegistry::Register<Menu_ParameterUp>(
        "Menu_ParameterUp", [](Fields<Menu_ParameterUp>& f) { f.Inherit<Menu_SceneBase>(); });
    // The string is the key a field is bound under, and the compiler does not check it against the
    // member: renaming one means looking at the other. Run-time state such as _stop_angles is not
    // bound.
    ComponentRegistry::Register<Menu_Spin>("Menu_Spin", [](Fields<Menu_Spin>& f) {
        f.Inherit<Kelvo::MenuBase>();
        f.Field("_move_angle", &Menu_Spin::_move_angle);
        f.Field("_move_time", &Menu_Spin::_move_time);
        f.Field("_stop_time", &Menu_Spin::_stop_time);
        f.Field("_roulette", &Menu_Spin::_roulette);
        f.Field("_base_reward_items", &Menu_Spin::_base_reward_items);
        f.Field("_bright_object", &Menu_Spin::_bright_object);
        f.Field("_pointer", &Menu_Spin::_pointer);
    });
}
