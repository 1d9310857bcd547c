/*
 * Runs the gift box step of the reward chain: Open decides by level whether the box appears, a
 * button starts the gift, and _OpenBox grants it and closes the screen. GetItem writes the prize
 * to the save before it is shown, so the animation only follows what is already stored. _busy bars
 * further clicks while a gift is under way, and _is_taken tells the waiting ShowButton that "Next"
 * is no longer needed. _is_played_ads travels on to the next step through MoveNext.
 */
#include "menus/Menu_GiftBox.h"

#include "data/GameConstant.h"
#include "data/MasterDataManager.h"
#include "data/SaveDataHolder.h"
#include "engine/World.h"
#include "framework/Co.h"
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
using PrizeData = Item_PrizeBase::PrizeData;
using eRewardType = Item_PrizeBase::eRewardType;

// Opens on levels 1, 5, 8, 11 and so on. The lower bound is needed because the remainder is also
// zero below it: level 2 gives -3 % 3 == 0.
bool Menu_GiftBox::CheckTiming(int level) {
    return level == OPEN_FIRST || (level >= OPEN_MIN && (level - OPEN_MIN) % OPEN_SPAN == 0);
}

bool Menu_GiftBox::CheckTiming() const {
    return CheckTiming(SaveDataHolder::instance()->system_data.level);
}

Routine Menu_GiftBox::Initialize() {
    co_yield Menu_SceneBase::Initialize();
    engine::SceneObject& root = sceneObject();
    // The order must match both eBottomButton and the handlers array below, since buttons and
    // handlers are paired by index. A missing button stays in the list as null.
    if (_button.empty())
        for (const char* path : {"BackGround/Get", "BackGround/GetFirst", "BackGround/Next"}) {
            engine::SceneObject* b = root.Find(path);
            _button.emplace_back(b ? b->GetComponent<engine::Button>() : nullptr);
        }
    if (!_gift_icon)
        if (engine::SceneObject* box = root.Find("BackGround/BoxRoot"))
            _gift_icon = box->GetComponent<Item_Gift>();
    engine::Ref<Menu_GiftBox> self(this);
    void (Menu_GiftBox::*handlers[])() = {&Menu_GiftBox::OnClickGet, &Menu_GiftBox::OnClickGetFirst,
                                          &Menu_GiftBox::OnClickNext};
    for (size_t i = 0; i < _button.size() && i < 3; ++i)
        if (engine::Button* button = _button[i].get()) {
            auto handler = handlers[i];
            button->onClick.AddListener([self, handler] {
                if (Menu_GiftBox* m = self.get()) (m->*handler)();
            });
        }
    if (Item_Gift* gift = _gift_icon.get()) gift->Initialize(this);
}

void Menu_GiftBox::Show(eBottomButton which, bool shown) {
    const size_t i = static_cast<size_t>(which);
    if (i < _button.size() && _button[i]) _button[i]->sceneObject().SetActive(shown);
}

Routine Menu_GiftBox::Open(bool is_played_ads) {
    engine::Ref<Menu_GiftBox> self(this);
    _is_played_ads = is_played_ads;
    // Without a due level or a gift object the step is passed on unshown, and the caller's
    // is_played_ads is kept for MoveNext.
    if (!CheckTiming() || !_gift_icon) {
        PassOn();
        co_return;
    }
    TweenUtility::Reset(_tweens, "in");
    TweenUtility::Pause(_tweens);
    // Once the box is offered, the caller's value no longer counts; only a rewarded video watched
    // here sets it again.
    _is_played_ads = false;
    _busy = false;
    _is_taken = false;
    const bool first = SaveDataHolder::instance()->system_data.level == OPEN_FIRST;
    Show(eBottomButton::GetFirst, first);
    Show(eBottomButton::Get, !first);
    // "Next" starts hidden and is brought in by ShowButton. On level 1 that never runs, which
    // leaves the free gift as the way on.
    Show(eBottomButton::Next, false);
    _gift_icon->Setup();
    co_yield LoopServices::OpenAds(Ads::BannerSmall);
    if (!self) co_return;
    TweenUtility::PlayForward(_tweens, "on_open_menu");
    SetBlockInput(true);
    co_yield MenuBase::Open();
    if (!self) co_return;
    SetBlockInput(false);
    if (!first) co_yield ShowButton(2.0f);
}

Routine Menu_GiftBox::ShowButton(float wait) {
    engine::Ref<Menu_GiftBox> self(this);
    engine::Button* next = _button.size() > 2 ? _button[2].get() : nullptr;
    // Kept off until the button's entrance has played to its end, so it cannot be pressed halfway
    // through.
    if (next) next->interactable = false;
    while (self && wait > 0.0f) {
        co_yield nullptr;
        wait -= world().time().deltaTime();
    }
    // While a video plays for the gift, "Next" waits to see whether it paid out: a taken
    // gift opens and closes the box on its own, with nothing left to leave.
    while (self && _busy && !_is_taken) co_yield nullptr;
    // The waits above can outlast the screen or see the gift taken; showing "Next" then would
    // offer a way out of a box that closes by itself.
    if (!self || !isOpenWithoutClosing() || _is_taken) co_return;
    Show(eBottomButton::Next, true);
    co_yield TweenUtility::PlayWhileEnd(_tweens, "button_show");
    if (self && next) next->interactable = true;
}

void Menu_GiftBox::OnClickGet() {
    if (IsBlockInput() || _busy) return;
    Co::Run(GetGift());
}

void Menu_GiftBox::OnClickGetFirst() {
    if (IsBlockInput() || _busy) return;
    Co::Run(GetFirstGift());
}

void Menu_GiftBox::OnClickNext() {
    if (IsBlockInput() || _busy) return;
    Co::Run(Close());
}

Routine Menu_GiftBox::_OpenBox(int index) {
    engine::Ref<Menu_GiftBox> self(this);
    // Set before the first wait, so a ShowButton still waiting gives up instead of bringing "Next"
    // back.
    _is_taken = true;
    Kelvo::SoundMoments::Play(Kelvo::SoundMoment::GiftShake);
    TweenUtility::PlayForward(_tweens, "on_open_box");
    Item_Confetti::PlayPooled();
    co_yield GetItem(index);
    if (!self) co_return;
    // _busy is about to be cleared, so the input block covers the last second in which the prize
    // stays in view.
    SetBlockInput(true);
    co_yield Kelvo::Wait::Seconds(1.0f);
    if (!self) co_return;
    SetBlockInput(false);
    _busy = false;
    co_yield Close();
}

Routine Menu_GiftBox::GetFirstGift() {
    _busy = true;
    Show(eBottomButton::GetFirst, false);
    co_yield _OpenBox(FIRST_INDEX);
}

Routine Menu_GiftBox::GetGift() {
    engine::Ref<Menu_GiftBox> self(this);
    _busy = true;
    if (!LoopServices::CheckNetworkEnable()) {
        co_yield Menu_Error::OpenWhile();
        _busy = false;
        co_return;
    }
    co_yield LoopServices::OpenAds(Ads::RewardedMovie);
    if (!self) co_return;
    // A video that earned no reward leaves the box as it was, and the player can try again or
    // leave.
    if (!LoopServices::GetIsAddReward()) {
        _busy = false;
        co_return;
    }
    _is_played_ads = true;
    Show(eBottomButton::Get, false);
    Show(eBottomButton::Next, false);
    // The weighted draw picks a slot, but GetItem looks at the slot's coins only when no
    // advertisement skin is left to give.
    co_yield _OpenBox(RandomWeight(GameConstant::SettingsOrDefault().GiftLottery));
}

Routine Menu_GiftBox::GetItem(int index) {
    engine::Ref<Menu_GiftBox> self(this);
    SaveDataHolder* holder = SaveDataHolder::instance();
    SystemSaveData& record = holder->system_data;
    const GameSettings& settings = GameConstant::SettingsOrDefault();
    Item_Gift* gift = _gift_icon.get();
    // FIRST_INDEX skips both the skin and the coin table and pays the fixed 200 coins. For other
    // slots, a skin from GetSkin comes before coins.
    if (index != FIRST_INDEX) {
        if (const MasterData_Skin::Skin* skin = GetSkin(eSkinReward::Ads)) {
            record.FindSkin(skin->id).isOpen = true;
            // The new skin is also put on at once, in the character slot or the pie slot according
            // to its type.
            if (skin->type != static_cast<int32_t>(eSkin::Chracter))
                record.pie_skinId = skin->id;
            else
                record.chara_skinId = skin->id;
            holder->SystemSave();
            world().events().Emit("gift", {{"prize", "Skin"}, {"value", skin->id}, {"slot", index}});
            // The box shakes a moment before it opens.
            co_yield Kelvo::Wait::Seconds(0.5f);
            if (self && gift) gift->ShowPrize({skin->id, eRewardType::Skin, 0});
            Kelvo::SoundMoments::Play(Kelvo::SoundMoment::GiftOpen);
            co_return;
        }
    }
    int coins = kFirstGiftCoins;
    if (index != FIRST_INDEX) {
        const auto& table = settings.GiftGetCoin;
        // A slot outside the table pays 0 coins rather than reading past its end.
        coins =
            index >= 0 && static_cast<size_t>(index) < table.size() ? table[static_cast<size_t>(index)] : 0;
    }
    // The balance before the gift is kept for FlyCoins: with 1000 coins and a gift of 200, the
    // save already holds 1200 while the flight gets 200 and 1000.
    const int prev = record.coinNum();
    record.coinNum(prev + coins);
    // Saved at once, before the box opens: a run that ends during the flight keeps the coins.
    holder->SystemSave();
    world().events().Emit("gift", {{"prize", "Coin"}, {"value", coins}, {"slot", index}});
    co_yield Kelvo::Wait::Seconds(0.5f);
    if (!self) co_return;
    if (gift) gift->ShowPrize({coins, eRewardType::Coin, 0});
    Kelvo::SoundMoments::Play(Kelvo::SoundMoment::GiftOpen);
    co_yield Kelvo::Wait::Seconds(1.0f);
    if (!self) co_return;
    if (gift) co_yield gift->FlyCoins(coins, prev);
}

Routine Menu_GiftBox::Close() {
    SetBlockInput(true);
    co_yield Menu_SceneBase::Close();
    // Deleted only after the base close has finished, so the prize model is not removed while the
    // screen is still closing.
    if (Item_Gift* gift = _gift_icon.get()) gift->DeleteModel();
    SetBlockInput(false);
}

Routine Menu_GiftBox::MoveNext() {
    co_yield RewardChain::OpenFrom(RewardChain::eStep::ParameterUp, _is_played_ads);
}
