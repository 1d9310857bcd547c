/*
 * Waits until the title is open and takes input, then branches on the screen's name, closing the
 * title first where another menu replaces it. An unknown name just logs its line and leaves the
 * title up.
 */
#include "menus/LoopShowcase.h"

#include "data/SaveDataHolder.h"
#include "engine/Log.h"
#include "framework/Co.h"
#include "game/play/Menu_Key.h"
#include "game/play/Menu_LevelFailed.h"
#include "menus/Menu_CoinResult.h"
#include "menus/Menu_Title.h"
#include "menus/ResourceAccess.h"
#include "menus/RewardChain.h"

using Kelvo::Routine;

namespace {
// Takes the string by value: the routine outlives the call that started it, and a reference could
// dangle after the first suspension.
Routine OpenWhenTitleIsUp(std::string screen) {
    Menu_Title* title = nullptr;
    while (!(title = Kelvo::ResourcePack::instance() ? Kelvo::ResourcePack::instance()->Rent<Menu_Title>(
                                                           Menu_Title::kMenuName)
                                                     : nullptr) ||
           !title->isOpenWithoutClosing() || title->IsBlockInput())
        co_yield nullptr;
    SystemSaveData& record = SaveDataHolder::instance()->system_data;
    engine::Log::Info("showcase: opening '", screen, "' over the title");
    if (screen == "play") {
        title->OnClickToIngame();
    } else if (screen == "result") {
        // The title is closed only once the menu has been rented, so a failed rent leaves the
        // title on screen.
        if (auto* result = RentMenu<Menu_CoinResult>(Menu_CoinResult::kMenuName)) {
            co_yield title->Close();
            co_yield result->Open(0, 120, record.level);
        }
    } else if (screen == "newskin") {
        co_yield title->Close();
        co_yield RewardChain::OpenFrom(RewardChain::eStep::NewSkin, false);
    } else if (screen == "failed") {
        if (auto* failed = RentMenu<Menu_LevelFailed>(Menu_LevelFailed::kMenuName)) {
            co_yield title->Close();
            if (auto* keys = RentMenu<Menu_Key>(Menu_Key::kMenuName)) co_yield keys->Open(2);
            // Set in the record before the menu opens; nothing here saves it.
            record.stage = 2;
            co_yield failed->Open(3);
        }
    }
}
}  // namespace

void LoopShowcase::Start(const std::string& screen) {
    Kelvo::Co::Run(OpenWhenTitleIsUp(screen));
}
