/*
 * Shows one locked skin with its price and ends by opening the title, whatever the answer.
 * Open(bool) asks GetSkin for a row and hands it to the other Open, which keeps a copy and shows
 * the screen, or goes straight to Close when there is none. The buttons start Buy or Close.
 * _is_deciding is set by the first accepted tap and cleared in Close, so one showing takes one
 * answer.
 */
#include "menus/Menu_NewSkin.h"

#include "data/SaveDataHolder.h"
#include "engine/World.h"
#include "framework/Co.h"
#include "framework/FadeManager.h"
#include "framework/ResourcePack.h"
#include "framework/SoundMoments.h"
#include "framework/TweenUtility.h"
#include "game/play/LoopServices.h"
#include "menus/Item_Confetti.h"
#include "menus/Item_NewSkin.h"
#include "menus/Menu_Coin.h"
#include "menus/Menu_Title.h"
#include "menus/ResourceAccess.h"
#include "menus/SkinRules.h"

using Kelvo::Co;
using Kelvo::Routine;
using Kelvo::TweenUtility;

namespace {
// The longest the coin count after a purchase is waited for.
constexpr float kCountMaxTime = 5.0f;
}  // namespace

// The listeners hold a Ref and look it up at the tap, so a click that arrives after the screen is
// destroyed does nothing.
void Menu_NewSkin::Awake() {
    engine::Ref<Menu_NewSkin> self(this);
    if (engine::Button* get = _get_button.get())
        get->onClick.AddListener([self] {
            if (Menu_NewSkin* m = self.get()) m->OnClickGet();
        });
    if (engine::Button* later = _later_button.get())
        later->onClick.AddListener([self] {
            if (Menu_NewSkin* m = self.get()) m->OnClickNext();
        });
}

Routine Menu_NewSkin::Initialize() {
    co_yield Menu_SceneBase::Initialize();
    _notification_ids.clear();
}

// _notification_ids goes along so that skins already offered can be passed over. Without a save
// holder the result is null, which Open treats as nothing to offer.
const MasterData_Skin::Skin* Menu_NewSkin::GetSkin() {
    SaveDataHolder* holder = SaveDataHolder::instance();
    return holder ? SkinRules::NewSkinPick(holder->system_data, _notification_ids) : nullptr;
}

Routine Menu_NewSkin::Open(bool is_played_ads) {
    _is_played_ads = is_played_ads;
    co_yield Open(GetSkin());
}

Routine Menu_NewSkin::Open(const MasterData_Skin::Skin* master) {
    engine::Ref<Menu_NewSkin> self(this);
    // OnClickGet and Buy read this copy, so a tap does not depend on the caller's pointer.
    if (master)
        _target_master_data = *master;
    else
        _target_master_data.reset();
    // Close runs even though the screen was never opened, because it is Close that opens the
    // title.
    if (!master) {
        co_yield Close();
        co_return;
    }
    _is_played_ads = false;
    _is_deciding = false;
    // Recorded at the showing, not at the answer, so a declined skin counts as offered too.
    _notification_ids.push_back(master->id);
    Setup(*master);
    // The opening tweens are held at their start while the banner and the base open run; they play
    // only once the screen is open.
    TweenUtility::Reset(_tweens, "on_open_menu");
    TweenUtility::Pause(_tweens, "on_open_menu");
    co_yield LoopServices::OpenAds(Menu_Ads::eAdsType::BannerSmall);
    // The screen may be destroyed during a wait, so self is checked before members are touched
    // again.
    if (!self) co_return;
    SetBlockInput(true);
    co_yield MenuBase::Open();
    if (!self) co_return;
    TweenUtility::PlayForward(_tweens, "on_open_menu");
    SetBlockInput(false);
    world().events().Emit("new_skin_shown", {{"id", master->id}, {"price", master->release_count}});
}

void Menu_NewSkin::Setup(const MasterData_Skin::Skin& data) {
    // Buy hides both buttons, so each new offer has to bring them back.
    if (_get_button) _get_button->sceneObject().SetActive(true);
    if (_later_button) _later_button->sceneObject().SetActive(true);
    if (_coin_num) _coin_num->text = std::to_string(data.release_count);
    if (Item_NewSkin* icon = _skin_icon.get()) {
        icon->DeleteModel();
        icon->SetSkin(data.id);
    }
}

void Menu_NewSkin::OnClickGet() {
    if (IsBlockInput() || _is_deciding || !_target_master_data || !isOpenWithoutClosing()) return;
    _is_deciding = true;
    Co::Run(Buy(), Kelvo::eCoType::Frame, &sceneObject());
}

void Menu_NewSkin::OnClickNext() {
    if (IsBlockInput() || _is_deciding || !isOpenWithoutClosing()) return;
    _is_deciding = true;
    if (_target_master_data)
        world().events().Emit("offer", {{"kind", "new_skin"}, {"id", _target_master_data->id}, {"taken", false}});
    Co::Run(Close(), Kelvo::eCoType::Frame);
}

Routine Menu_NewSkin::Buy() {
    engine::Ref<Menu_NewSkin> self(this);
    // A copy of its own, since the waits below span frames. OnClickGet has checked that the
    // optional holds a row.
    const MasterData_Skin::Skin row = *_target_master_data;
    if (_get_button) _get_button->sceneObject().SetActive(false);
    if (_later_button) _later_button->sceneObject().SetActive(false);
    SystemSaveData& record = SaveDataHolder::instance()->system_data;
    // Read before the purchase, so the counter can run down from the old balance: with 500 coins
    // and a price of 300 it gets 500 and -300.
    const int before = record.coinNum();
    // The same check as the skin list's: a price above 0 that the balance still covers.
    const bool bought = SkinRules::Buy(record, row);
    world().events().Emit("offer", {{"kind", "new_skin"}, {"id", row.id}, {"taken", bought}});
    if (bought) {
        // Saved before the effects, so leaving during the count does not lose the skin.
        SaveDataHolder::instance()->SystemSave();
        Kelvo::SoundMoments::Play(Kelvo::SoundMoment::Purchase);
        Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance();
        if (pack && pack->FindPool(Item_Confetti::kPoolName))
            if (Item_Confetti* confetti = pack->Rent<Item_Confetti>(Item_Confetti::kPoolName))
                Co::Run(confetti->PlayWhileEnd());
        world().events().Emit("skin_buy", {{"id", row.id}, {"price", row.release_count}});
        world().events().Emit("skin_unlock", {{"id", row.id}, {"via", "offer"}});
        world().events().Emit("skin_equip", {{"id", row.id}});
        if (pack && pack->FindPool(Menu_Coin::kMenuName))
            if (Menu_Coin* coin = RentMenu<Menu_Coin>(Menu_Coin::kMenuName)) {
                Routine count = Co::Run(coin->UpdateCoinUI(before, -row.release_count, true));
                // Ends with the count or after five unscaled seconds, so a count that never
                // finishes cannot hold the screen.
                for (float t = 0.0f; Co::IsRun(count) && t < kCountMaxTime; t += world().time().unscaledDeltaTime())
                    co_yield nullptr;
                if (!self) co_return;
            }
    }
    // A refused purchase closes the screen as well. _is_deciding stays set until Close clears it.
    Co::Run(Close(), Kelvo::eCoType::Frame);
}

Routine Menu_NewSkin::Close() {
    engine::Ref<Menu_NewSkin> self(this);
    SetBlockInput(true);
    // This close opens the title itself; the chain does not go on from here.
    if (isOpen()) _is_next = false;
    // The base close sees _is_next cleared, skips MoveNext and sets the flag again. The flag is
    // cleared only on an open screen because the base close returns at once on a closed one and
    // would leave it cleared for a later close.
    std::vector<Routine> together;
    together.push_back(Menu_SceneBase::Close());
    together.push_back(Kelvo::FadeManager::instance()->FadeStart(Kelvo::eFadeType::Pie));
    co_yield Co::Run(std::move(together), Kelvo::eCoType::Frame, nullptr);
    if (!self) co_return;
    if (Item_NewSkin* icon = _skin_icon.get()) icon->DeleteModel();
    _is_deciding = false;
    // The title is told the level was cleared unless the record stands at a bonus level.
    const bool is_cleared = !SaveDataHolder::instance()->system_data.IsBonusLevel();
    if (Kelvo::ResourcePack* pack = Kelvo::ResourcePack::instance(); pack && pack->FindPool(Menu_Title::kMenuName))
        if (Menu_Title* title = RentMenu<Menu_Title>(Menu_Title::kMenuName)) Co::Run(title->Open(is_cleared, false));
    SetBlockInput(false);
}
