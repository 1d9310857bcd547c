/*
 * Gathers the registration of the framework's and the game modules' component types behind one
 * function, which a static flag turns into a no-op after its first call.
 */
#include "game/GameComponents.h"

#include "ads/AdsComponents.h"
#include "engine/ComponentRegistry.h"
#include "game/pie/PieComponents.h"
#include "framework/FrameworkComponents.h"
#include "game/play/PlayComponents.h"
#include "menus/LoopMenuComponents.h"
#include "menus/RewardMenuComponents.h"
#include "game/pickup/PickupComponents.h"
#include "menus/Menu_SceneBase.h"
#include "menus/SkinMenuComponents.h"
#include "menus/SystemMenuComponents.h"

// Each game module (data, game, menus, ads) registers its component types here,
// in one call per module.
void RegisterGameComponents() {
    static bool done = false;
    if (done) return;
    // Set before the calls below, so a call coming back here from one of them would return instead
    // of registering again.
    done = true;
    Kelvo::RegisterFrameworkComponents();
    Menu_SceneBase::RegisterComponent();
    RegisterSystemMenuComponents();
    RegisterPlayComponents();
    RegisterLoopMenuComponents();
    RegisterRewardMenuComponents();
    RegisterAdsComponents();
    RegisterPickupComponents();
    RegisterPieComponents();
    RegisterSkinMenuComponents();
}
