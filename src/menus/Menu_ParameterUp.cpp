/*
 * Offers the next pie-count level in exchange for a rewarded video. Open checks the level, the
 * balance and the table rows, and either shows the screen or hands on at once through PassOn.
 * Claiming plays the video, raises and saves pie_count_level, shows the result for a second and
 * closes; declining just closes. Either way the base close starts MoveNext, which resumes the
 * reward chain at the new-skin step with _is_played_ads.
 */
#include "menus/Menu_ParameterUp.h"

#include "data/MasterDataManager.h"
#include "data/SaveDataHolder.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "framework/Co.h"
#include "framework/MessegeManagerUtility.h"
#include "framework/ResourcePack.h"
#include "framework/SoundMoments.h"
#include "framework/TweenUtility.h"
#include "game/play/LoopServices.h"
#include "menus/Item_Confetti.h"
#include "menus/Menu_Error.h"
#include "menus/RewardChain.h"

using Kelvo::Co;
using Kelvo::Routine;
using Kelvo::TweenUtility;
using Ads = Menu_Ads::eAdsType;

// Searches the rows in order and returns a pointer into the table, or null without a table or a
// match. The level column is a float, so the wanted level is converted; whole numbers this small
// compare exactly.
const Menu_ParameterUp::Row* Menu_ParameterUp::FindRow(int stat_level) {
    const auto* table = MasterDataManager::instance()->Get<MasterData_PlayerStatusPieCount>();
    if (!table) return nullptr;
    for (const Row& row : table->Rows())
        if (row.level == static_cast<float>(stat_level)) return &row;
    return nullptr;
}

bool Menu_ParameterUp::IsOffered(const Row* row, int player_level, int balance) {
    // Without its row there is nothing to grant: no offer rather than an ad for nothing.
    if (!row || row->cost == 0 || player_level < row->restriction_level) return false;
    // Three quarters of the cost is enough. Computed in double so the threshold is not cut to a
    // whole number: a cost of 50 gives 37.5, so 37 coins fail and 38 pass.
    return static_cast<double>(balance) >= static_cast<double>(row->cost) * 0.75;
}

// Levels 3, 6, 9 and so on pass, except when the record stands at a bonus level.
bool Menu_ParameterUp::CheckTiming() const {
    const SystemSaveData& record = SaveDataHolder::instance()->system_data;
    return !record.IsBonusLevel() && record.level % OPEN_SPAN == 0;
}

Routine Menu_ParameterUp::Initialize() {
    co_yield Menu_SceneBase::Initialize();
    engine::SceneObject& root = sceneObject();
    // Parts that are already set are kept; only missing ones are looked up by path, and a path
    // that is not found leaves its part empty.
    if (_value_text.empty())
        for (const char* path : {"BackGround/Panel/Value", "BackGround/Panel/Pie/Badge/Value"})
            if (engine::SceneObject* t = root.Find(path))
                if (auto* text = t->GetComponent<engine::Text>()) _value_text.emplace_back(text);
    if (!_cost_text)
        if (engine::SceneObject* t = root.Find("BackGround/Panel/Cost/Text"))
            _cost_text = t->GetComponent<engine::Text>();
    if (!_bright_object) _bright_object = root.Find("BackGround/Panel/Bright");
    engine::Ref<Menu_ParameterUp> self(this);
    // Ties a button to a member function through a Ref, so a late click on a destroyed screen is
    // ignored. A missing object or button simply gets no listener.
    auto bind = [&](const char* path, void (Menu_ParameterUp::*handler)()) {
        engine::SceneObject* b = root.Find(path);
        if (auto* button = b ? b->GetComponent<engine::Button>() : nullptr)
            button->onClick.AddListener([self, handler] {
                if (Menu_ParameterUp* m = self.get()) (m->*handler)();
            });
    };
    bind("BackGround/Claim", &Menu_ParameterUp::OnClickClaim);
    bind("BackGround/Later", &Menu_ParameterUp::OnClickLater);
}

Routine Menu_ParameterUp::Open(bool is_played_ads) {
    engine::Ref<Menu_ParameterUp> self(this);
    _is_played_ads = is_played_ads;
    const SystemSaveData& record = SaveDataHolder::instance()->system_data;
    // The current row holds the conditions and the price, the next one what is granted. At the
    // last level there is no next row and so no offer.
    const Row* row = FindRow(record.pie_count_level);
    const Row* next = FindRow(record.pie_count_level + 1);
    if (!CheckTiming() || !IsOffered(row, record.level, record.coinNum()) || !next) {
        if (CheckTiming() && !row)
            engine::Log::Warning("Canvas_ParameterUp: no pie-count row for level ", record.pie_count_level,
                                 "; no offer");
        // PassOn and not Close: the screen is not open, and the base close would return without
        // going on. _is_played_ads keeps the caller's value for MoveNext here.
        PassOn();
        co_return;
    }
    // Once the offer shows, the flag tells only whether this screen's own video was rewarded;
    // _Claim sets it again.
    _is_played_ads = false;
    _busy = false;
    // What the player would get, next to what it would cost in coins.
    for (auto& text : _value_text)
        if (text) text->text = std::to_string(next->count);
    if (_cost_text) _cost_text->text = std::to_string(row->cost);
    // An earlier claim may have left the glow on.
    if (_bright_object) _bright_object->SetActive(false);
    co_yield LoopServices::OpenAds(Ads::BannerSmall);
    if (!self) co_return;
    SetBlockInput(true);
    TweenUtility::PlayForward(_tweens, "on_open_menu");
    co_yield MenuBase::Open();
    if (!self) co_return;
    SetBlockInput(false);
}

void Menu_ParameterUp::OnClickClaim() {
    if (IsBlockInput() || _busy) return;
    Co::Run(_Claim());
}

void Menu_ParameterUp::OnClickLater() {
    if (IsBlockInput() || _busy) return;
    world().events().Emit("offer", {{"kind", "pie_count"}, {"taken", false}});
    Co::Run(Close());
}

Routine Menu_ParameterUp::_Claim() {
    engine::Ref<Menu_ParameterUp> self(this);
    _busy = true;
    SetBlockInput(true);
    // Without a network the error screen is waited for, then the offer takes taps again and the
    // player can retry or decline.
    if (!LoopServices::CheckNetworkEnable()) {
        co_yield Menu_Error::OpenWhile();
        if (!self) co_return;
        _busy = false;
        SetBlockInput(false);
        co_return;
    }
    co_yield LoopServices::OpenAds(Ads::RewardedMovie);
    if (!self) co_return;
    // A video that earned no reward grants nothing and leaves the offer open.
    if (!LoopServices::GetIsAddReward()) {
        _busy = false;
        SetBlockInput(false);
        co_return;
    }
    _is_played_ads = true;
    SaveDataHolder* holder = SaveDataHolder::instance();
    SystemSaveData& record = holder->system_data;
    // Looked up again after the video instead of being kept from Open. If either row is gone, the
    // screen closes without an upgrade and the chain still goes on.
    const Row* next = FindRow(record.pie_count_level + 1);
    if (!FindRow(record.pie_count_level) || !next) {
        _busy = false;
        co_yield Close();
        co_return;
    }
    record.pie_count_level = static_cast<int>(next->level);
    // Stored now, before the glow: a run that ends here keeps the upgrade it paid for with a video.
    holder->SystemSave();
    world().events().Emit("offer",
                          {{"kind", "pie_count"}, {"taken", true}, {"level", record.pie_count_level}});
    // The price shown is now that of the following upgrade. Message 19 replaces it when that row
    // has no cost or the player's level is below its restriction.
    if (_cost_text)
        _cost_text->text = next->cost == 0 || record.level < next->restriction_level
                               ? Kelvo::MessegeManagerUtility::ToMessage(19)
                               : std::to_string(next->cost);
    for (auto& text : _value_text)
        if (text) text->text = std::to_string(next->count);
    if (_bright_object) _bright_object->SetActive(true);
    TweenUtility::PlayForward(_tweens, "level_up");
    TweenUtility::PlayForward(_tweens, "param_bright");
    Kelvo::SoundMoments::Play(Kelvo::SoundMoment::Purchase);
    Item_Confetti::PlayPooled();
    // Gives the glow and the new value a second on screen before the close.
    co_yield Kelvo::Wait::Seconds(1.0f);
    if (!self) co_return;
    SetBlockInput(false);
    _busy = false;
    co_yield Close();
}

Routine Menu_ParameterUp::Close() {
    SetBlockInput(true);
    co_yield Menu_SceneBase::Close();
    SetBlockInput(false);
}

// Reached through the base close and through PassOn, so the chain goes on after a claim, a refusal
// or no offer.
Routine Menu_ParameterUp::MoveNext() {
    co_yield RewardChain::OpenFrom(RewardChain::eStep::NewSkin, _is_played_ads);
}
