/*
 * Sets up the game's menus from the shared resource pack one at a time, waiting for each to
 * initialise before the next, then opens the title and starts Execute, which ends at once. A
 * missing pack or menu is logged and passed over, so the part still comes up with whatever was
 * found.
 */
#include "game/parts/Part_Main.h"

#include "engine/Log.h"
#include "framework/Co.h"
#include "framework/MenuBase.h"
#include "framework/ResourcePack.h"
#include "menus/Menu_Title.h"

using Kelvo::Routine;

namespace {
// Taken from the resource pack and initialised once, in this order.
constexpr const char* kGameMenus[] = {
    "Canvas_License",    "Canvas_AppReview",   "Canvas_Spin",  "Canvas_CoinResult",
    "Canvas_Level",      "Canvas_LevelFailed", "Canvas_Chest", "Canvas_GiftBox",
    "Canvas_SkinList",   "Canvas_ParameterUp", "Canvas_Title", "Canvas_Coin",
    "Canvas_CoinEffect", "Canvas_NewSkin",     "Canvas_Key",   "Canvas_ComeBack",
};
}  // namespace

Routine Part_Main::Setup(Kelvo::PartArgumentsPtr) {
    Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance();
    if (!pack) engine::Log::Warning("start-up: no resource pack; the game menus are missing");
    // Without a pack each of the sixteen names goes straight to continue, so the single warning
    // above stands for them all.
    for (const char* name : kGameMenus) {
        Kelvo::MenuBase* menu = pack ? pack->Rent<Kelvo::MenuBase>(name) : nullptr;
        if (!menu) {
            if (pack)
                engine::Log::Warning("start-up: menu '", name,
                                     "' is not in the resource pack; going on without it");
            continue;
        }
        co_yield menu->Initialize();
    }
    // Comes after the loop, so each menu found has finished Initialize before the title shows.
    Menu_Title* title = pack ? pack->Rent<Menu_Title>(Menu_Title::kMenuName) : nullptr;
    if (title) co_yield title->Open(false, true);
    Kelvo::Co::Run(Execute());
}

Routine Part_Main::Execute() {
    co_return;
}

Routine Part_Main::OnTerminate() {
    co_return;
}
