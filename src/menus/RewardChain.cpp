/*
 * Leads from a cleared level through the reward screens back to the title. OpenFrom enters its
 * switch at the given step and falls through the steps whose screen cannot be rented; the first
 * one found is opened and ends the routine. When none is left, OpenTitle closes the pie fade and
 * opens the title behind it.
 */
#include "menus/RewardChain.h"

#include "data/SaveDataHolder.h"
#include "engine/Log.h"
#include "framework/Co.h"
#include "framework/FadeManager.h"
#include "framework/ResourcePack.h"
#include "menus/Menu_Chest.h"
#include "menus/Menu_GiftBox.h"
#include "menus/Menu_ParameterUp.h"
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
    // Each screen decides for itself whether it shows; one that does not, or is missing,
    // passes on. A shown screen goes on through its own MoveNext when it closes.
    switch (step) {
        case eStep::Chest:
            if (Menu_Chest* chest = RentMenu<Menu_Chest>(StepScreen(step))) {
                co_yield chest->Open(is_played_ads);
                co_return;
            }
            [[fallthrough]];
        // This case and the later ones name their own step, because after a fall-through the
        // variable still holds the entry step: coming from Chest, StepScreen(step) would ask for
        // the chest again.
        case eStep::GiftBox:
            if (Menu_GiftBox* gift = RentMenu<Menu_GiftBox>(StepScreen(eStep::GiftBox))) {
                co_yield gift->Open(is_played_ads);
                co_return;
            }
            [[fallthrough]];
        case eStep::ParameterUp:
            if (Menu_ParameterUp* offer = RentMenu<Menu_ParameterUp>(StepScreen(eStep::ParameterUp))) {
                co_yield offer->Open(is_played_ads);
                co_return;
            }
            [[fallthrough]];
        // The pool is asked first so that a missing offer gives the one information line below and
        // not RentMenu's warning.
        case eStep::NewSkin:
            // The new-skin offer opens the title itself, whether it offers something or not.
            if (Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance(); pack && pack->FindPool(Menu_NewSkin::kMenuName))
                if (Menu_NewSkin* offer = RentMenu<Menu_NewSkin>(Menu_NewSkin::kMenuName)) {
                    co_yield offer->Open(is_played_ads);
                    co_return;
                }
            engine::Log::Info("reward chain: '", StepScreen(eStep::NewSkin), "' is not in the game; passing on");
            [[fallthrough]];
        case eStep::Title: break;
    }
    co_yield OpenTitle();
}

Routine RewardChain::OpenTitle() {
    // Read before the title opens, since its AdvanceLevel changes the record. After a bonus level
    // this is false, and with is_first also false the title marks the bonus level as used.
    const bool is_cleared = !SaveDataHolder::instance()->system_data.IsBonusLevel();
    co_yield Kelvo::FadeManager::instance()->FadeStart(Kelvo::eFadeType::Pie);
    if (Menu_Title* title = RentMenu<Menu_Title>(Menu_Title::kMenuName)) co_yield title->Open(is_cleared, false);
}
