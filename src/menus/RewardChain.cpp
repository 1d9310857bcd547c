#include "menus/RewardChain.h"

#include "data/SaveDataHolder.h"
#include "engine/Log.h"
#include "framework/Co.h"
#include "framework/FadeManager.h"
#include "framework/ResourcePack.h"
#include "menus/Menu_NewSkin.h"
#include "menus/Menu_Title.h"
#include "menus/ResourceAccess.h"

using Kelvo::Routine;

namespace {
const char* StepScreen(RewardChain::eStep step) {
    switch (step) {
        case RewardChain::eStep::Chest: return "Canvas_Chest";
        case RewardChain::eStep::GiftBox: return "Canvas_GiftBox";
        case RewardChain::eStep::ParameterUp: return "Canvas_ParameterUp";
        case RewardChain::eStep::NewSkin: return "Canvas_NewSkin";
        case RewardChain::eStep::Title: return Menu_Title::kMenuName;
    }
    return "";
}
}  // namespace

Routine RewardChain::OpenFrom(eStep step, bool is_played_ads) {
    // The chest room, gift box, upgrade offer and new-skin offer open here once they are in
    // the game; until then each is passed over as a screen whose condition fails.
    for (int s = static_cast<int>(step); s < static_cast<int>(eStep::Title); ++s) {
        // The new-skin offer opens the title itself, whether it offers something or not.
        if (static_cast<eStep>(s) == eStep::NewSkin) {
            Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance();
            if (pack && pack->FindPool(Menu_NewSkin::kMenuName))
                if (Menu_NewSkin* offer = RentMenu<Menu_NewSkin>(Menu_NewSkin::kMenuName)) {
                    co_yield offer->Open(is_played_ads);
                    co_return;
                }
        }
        engine::Log::Info("reward chain: '", StepScreen(static_cast<eStep>(s)), "' is not in the game yet; passing on");
    }
    co_yield OpenTitle();
}

Routine RewardChain::OpenTitle() {
    const bool is_cleared = !SaveDataHolder::instance()->system_data.IsBonusLevel();
    co_yield Kelvo::FadeManager::instance()->FadeStart(Kelvo::eFadeType::Pie);
    if (Menu_Title* title = RentMenu<Menu_Title>(Menu_Title::kMenuName)) co_yield title->Open(is_cleared, false);
}
