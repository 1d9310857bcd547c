/*
 * Runs the room where keys open cards. Open draws the prizes and loops over turns; in each, taps
 * reach PlayScratchProduction, which spends a key, credits the prize and starts the reveal, while
 * _Execute waits for the turn to end and then offers more keys for an advertisement or the way
 * out. _lottery_data holds the prizes not yet drawn, and the counters per turn and per visit tie
 * the routines together. Once _is_finish is set, the loop closes the room.
 */
#include "menus/Menu_Chest.h"

#include <algorithm>
#include <cstdio>

#include "data/GameConstant.h"
#include "data/MasterDataManager.h"
#include "data/SaveDataHolder.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "framework/Co.h"
#include "framework/ResourcePack.h"
#include "framework/SoundMoments.h"
#include "framework/TweenUtility.h"
#include "game/play/LoopServices.h"
#include "menus/Item_Confetti.h"
#include "menus/Menu_Error.h"
#include "menus/RewardChain.h"
#include "menus/Vibration.h"

using Kelvo::Co;
using Kelvo::Routine;
using Kelvo::TweenUtility;
using Ads = Menu_Ads::eAdsType;

namespace {
// Builds a tween group name: k = 0 with "lost" gives "key0_lost".
std::string KeyGroup(int k, const char* what) {
    char name[32];
    std::snprintf(name, sizeof name, "key%d_%s", k, what);
    return name;
}

// Returns null when the table or the id is missing, which callers have to handle. The pointer
// refers into the table's own rows.
const MasterData_Skin::Skin* SkinRow(int32_t id) {
    const MasterData_Skin* table = MasterDataManager::instance()->Get<MasterData_Skin>();
    if (!table) return nullptr;
    for (const auto& row : table->Rows())
        if (row.id == id) return &row;
    return nullptr;
}

// Staggers the returning keys by 0.2 seconds: key 0 starts at once, key 2 after 0.4. The tween
// list is taken by value, so the routine has its own across suspensions.
Routine KeyGet(Kelvo::TweenList tweens, int k) {
    co_yield Kelvo::Wait::Seconds(0.2f * static_cast<float>(k));
    co_yield TweenUtility::PlayWhileEnd(tweens, KeyGroup(k, "get"));
    Vibration::Medium();
}
}  // namespace

// Fills in by path just what is still unset, so references assigned beforehand are kept.
void Menu_Chest::FindWidgets() {
    engine::SceneObject& root = sceneObject();
    const std::string middle = "BackGround/Background/Middle/Background/";
    if (_item_prizes.empty())
        for (int i = 0; i < _SCRATCH_ITEM_COUNT_MAX; ++i)
            if (engine::SceneObject* card = root.Find(middle + "Prizes/Item_Chest_" + std::to_string(i)))
                if (auto* item = card->GetComponent<Item_Chest>()) {
                    // The index comes from the card's name. A missing card is skipped, which
                    // leaves the list short, and Open tests for that length.
                    item->_index = i;
                    _item_prizes.emplace_back(item);
                }
    if (!_button_root) _button_root = root.Find("BackGround/Background/Bottom/ButtonRoot");
    if (!_key_count_root) _key_count_root = root.Find("BackGround/Background/Bottom/KeyRoot");
    if (_bottom_btn_param.empty() && _button_root)
        for (const char* name : {"Get", "NoThanks", "Next"}) {
            engine::SceneObject* b = _button_root->Find(name);
            // A missing button still adds a null entry, because _Execute finds the buttons by
            // position: Get, NoThanks, Next.
            _bottom_btn_param.emplace_back(b ? b->GetComponent<Item_ChestButton>() : nullptr);
        }
    if (!_best_reward)
        if (engine::SceneObject* best = root.Find(middle + "BestReward"))
            _best_reward = best->GetComponent<Item_PrizeBase>();
    if (!_select_where_to_cut) _select_where_to_cut = root.Find(middle + "Text");
}

Routine Menu_Chest::Initialize() {
    co_yield Menu_SceneBase::Initialize();
    FindWidgets();
    TweenUtility::Pause(_tweens);
    for (auto& card : _item_prizes)
        if (card) card->Initialize(this);
    if (Item_PrizeBase* best = _best_reward.get()) best->Initialize(this);
    _lottery_data.assign(_SCRATCH_ITEM_COUNT_MAX, PrizeData{});
    for (auto& button : _bottom_btn_param)
        if (button) button->Initialize();
    // Reported here and tested again in Open, which passes the room over under the same
    // conditions.
    if (_item_prizes.size() != _SCRATCH_ITEM_COUNT_MAX || _bottom_btn_param.size() != 3 ||
        !_bottom_btn_param[2])
        engine::Log::Warning(
            "Canvas_Chest: the template lacks cards or buttons; the room will be passed over");
}

// Cards that may be opened this turn: the smallest of the cards allowed, the keys held and the
// fixed maximum, and not below 0. Two keys with three cards allowed give 2.
int Menu_Chest::TurnLimit() const {
    const int keys = SaveDataHolder::instance()->system_data.rareCoinNum();
    return std::clamp(std::min(_scratch_reset_count, keys), 0, _SCRATCH_COUNT_MAX);
}

// Fills one prize per card. Entry 0 is the best prize and the rest are coins by weight, in which
// amounts may repeat. For a skin the first member carries its id, for coins the amount; GetItem
// reads count accordingly.
std::vector<Menu_Chest::PrizeData> Menu_Chest::DrawPrizes(std::mt19937& random, bool& is_first) {
    const GameSettings& settings = GameConstant::SettingsOrDefault();
    SystemSaveData& record = SaveDataHolder::instance()->system_data;
    // The two arrays run in parallel; a longer one has no partner for its tail.
    const size_t kinds = std::min(settings.ChestLottery.size(), settings.ChestGetCoin.size());
    std::vector<int> weights(settings.ChestLottery.begin(), settings.ChestLottery.begin() + kinds);
    // Without a skin to give, the best prize is the amount in the last usable entry.
    const int best_coin = kinds ? settings.ChestGetCoin[kinds - 1] : 0;
    std::vector<PrizeData> prizes;
    is_first = false;
    for (int i = 0; i < _SCRATCH_ITEM_COUNT_MAX; ++i) {
        PrizeData data;
        if (i == 0) {
            if (!record.FindSkin(FIRST_GET_SKIN).isOpen) {
                data = {FIRST_GET_SKIN, eRewardType::Skin, 0};
                // Reported back to the caller, because ChoosePrize ties this skin to a certain
                // card of the visit.
                is_first = true;
            } else if (const MasterData_Skin::Skin* skin = GetSkin(eSkinReward::Prize, random)) {
                data = {skin->id, eRewardType::Skin, 1};
            } else {
                data = {best_coin, eRewardType::Coin, 1};
            }
        } else {
            // With empty settings there is nothing to weigh and the coin cards are worth 0.
            const int kind = kinds ? RandomWeight(weights, random) : 0;
            data = {kinds ? settings.ChestGetCoin[static_cast<size_t>(kind)] : 0, eRewardType::Coin, 1};
        }
        prizes.push_back(data);
    }
    return prizes;
}

// Returns an index into the remaining prizes, not a card number: the card tapped has no influence.
// Entries keep their order when one is erased, so index 0 is the best prize until it has been
// drawn.
size_t Menu_Chest::ChoosePrize(int n, bool is_first, int opend_skin_count, size_t remaining,
                               std::mt19937& random) {
    if (remaining == 0) return 0;
    if (n == FIRST_GET_SKIN_TIMMING && is_first) return 0;
    // With one prize skin open, n = 2 and 8 left draws from 1 to 7. With n = 5 and 5 left the last
    // three are excluded and 0 or 1 remains; n = 6 with 4 left can only give 0.
    size_t from = 0, to = remaining;  // [from, to)
    if (opend_skin_count == 1) {
        // A player one prize skin in: the best prize waits until the second turn.
        if (n <= 3)
            from = 1;
        else if (n <= 6)
            to = remaining > 3 ? remaining - 3 : remaining;
    }
    // The narrowing can leave an empty range, such as one prize left at n = 3, where from and to
    // are both 1. Then the whole list is open again, as the distribution needs a valid range.
    if (from >= to) from = 0, to = remaining;
    // The distribution includes both ends, hence to - 1.
    return std::uniform_int_distribution<size_t>(from, to - 1)(random);
}

Routine Menu_Chest::Open(bool is_played_ads) {
    engine::Ref<Menu_Chest> self(this);
    // Stored before the early exit, because MoveNext hands it to the next step of the chain.
    _is_played_ads = is_played_ads;
    TweenUtility::Reset(_tweens, "bottom_in");
    TweenUtility::Pause(_tweens, "bottom_in");
    SaveDataHolder* holder = SaveDataHolder::instance();
    SystemSaveData& record = holder->system_data;
    const GameSettings& settings = GameConstant::SettingsOrDefault();
    // The room needs a full set of keys, and a template with its cards and Next button, which
    // _Execute uses without a test.
    if (record.rareCoinNum() < settings.MaxRareCoinNum || _item_prizes.size() != _SCRATCH_ITEM_COUNT_MAX ||
        _bottom_btn_param.size() != 3 || !_bottom_btn_param[2]) {
        PassOn();
        co_return;
    }
    // From here on the flag tells whether this visit itself earned keys by an advertisement;
    // _Execute raises it.
    _is_played_ads = false;
    _opend_skin_count = 0;
    // Counts open skins whose row marks them as a prize; a skin without a row is left out. The
    // number is taken once and guides ChoosePrize for the whole visit.
    for (const SaveData_Skin& skin : record.skinList)
        if (skin.isOpen)
            if (const MasterData_Skin::Skin* row = SkinRow(skin.id);
                row && row->reward_as == static_cast<int32_t>(eSkinReward::Prize))
                ++_opend_skin_count;
    co_yield LoopServices::OpenAds(Ads::BannerSmall);
    if (!self) co_return;

    _scratch_count = 0;
    _scratch_count_total = 0;
    _scratch_reset_count = _SCRATCH_COUNT_MAX;
    for (auto& card : _item_prizes)
        if (card) card->Setup();
    // Drawn before the room is shown, so that the best prize on display is the one really in the
    // list.
    _lottery_data = DrawPrizes(world().random(), _is_first);
    if (Item_PrizeBase* best = _best_reward.get()) best->SetPrizeData(_lottery_data[0]);
    TweenUtility::PlayForward(_tweens, "best_reward");
    // The second loop step puts the "get" tweens at their end, so the keys stand there as already
    // collected.
    for (int k = 0; k < settings.MaxRareCoinNum; ++k) {
        TweenUtility::Pause(_tweens, KeyGroup(k, "lost"));
        TweenUtility::Reset(_tweens, KeyGroup(k, "get"), true);
        TweenUtility::Pause(_tweens, KeyGroup(k, "get"));
    }
    world().events().Emit("chest_open", {{"keys", record.rareCoinNum()},
                                         {"first", _is_first},
                                         {"best", Item_PrizeBase::RewardName(_lottery_data[0].type)},
                                         {"best_value", _lottery_data[0].count}});

    SetBlockInput(true);
    co_yield MenuBase::Open();
    if (!self) co_return;
    SetBlockInput(false);
    _is_finish = false;
    // One pass is one turn. _Execute does not close the room itself but sets _is_finish, and the
    // next pass sees it.
    for (;;) {
        if (_is_finish) {
            co_yield Close();
            co_return;
        }
        SetBlockInput(true);
        // Fixed for the turn before the first card of it can be tapped.
        _turn_limit = TurnLimit();
        // Nothing to open, for lack of keys or cards; without this exit _Execute would go straight
        // on to its buttons.
        if (_turn_limit <= 0) {
            _is_finish = true;
            continue;
        }
        if (_select_where_to_cut) _select_where_to_cut->SetActive(true);
        if (_key_count_root) _key_count_root->SetActive(true);
        if (_button_root) _button_root->SetActive(false);
        TweenUtility::PlayForward(_tweens, "bottom_in");
        while (self && TweenUtility::IsPlaying(_tweens, "key0_get")) co_yield nullptr;
        if (!self) co_return;
        SetBlockInput(false);
        co_yield _Execute();
        if (!self) co_return;
    }
}

// Opens one card. A refused tap reports false at once: turn used up, no prizes left, card gone or
// already open. Otherwise true follows when the reveal has ended.
Routine Menu_Chest::PlayScratchProduction(Item_Chest* item_chest, std::function<void(bool)> result) {
    engine::Ref<Menu_Chest> self(this);
    engine::Ref<Item_Chest> card(item_chest);
    SaveDataHolder* holder = SaveDataHolder::instance();
    SystemSaveData& record = holder->system_data;
    if (_scratch_count >= _turn_limit || _lottery_data.empty() || !card || card->isOpened()) {
        if (result) result(false);
        co_return;
    }
    // Counts from 1 across the turns of a visit, unlike _scratch_count, which starts again with
    // each turn.
    const int n = _scratch_count_total + 1;
    // Counting, drawing and paying all happen before the first suspension, so a quick second tap
    // meets the updated state and cannot draw the same entry.
    ++_scratch_count;
    ++_scratch_count_total;
    const size_t chosen =
        ChoosePrize(n, _is_first, _opend_skin_count, _lottery_data.size(), world().random());
    // Copied, because the entry is erased on the next line.
    const PrizeData record_won = _lottery_data[chosen];
    _lottery_data.erase(_lottery_data.begin() + static_cast<std::ptrdiff_t>(chosen));
    // Through the capped setter: keys held above the cap drop to it with the first card.
    record.rareCoinNum(std::max(0, record.rare_coin - 1));
    GetItem(record_won);  // credits and saves, keys included, before the reveal plays
    world().events().Emit("chest_card", {{"index", card->_index},
                                         {"prize", Item_PrizeBase::RewardName(record_won.type)},
                                         {"value", record_won.count},
                                         {"n", n},
                                         {"keys", record.rare_coin}});
    // Keys disappear from the highest index down: the first card of a turn plays index
    // _SCRATCH_COUNT_MAX - 1, the second the one below.
    TweenUtility::PlayForward(_tweens, KeyGroup(_SCRATCH_COUNT_MAX - _scratch_count, "lost"));
    // Each card of the turn has its own slot, so reveals can overlap and _Execute can wait for all
    // of them.
    const int slot = std::clamp(_scratch_count - 1, 0, _SCRATCH_COUNT_MAX - 1);
    _play_scratch_production[slot] =
        Co::Run(card->PlayProduction(record_won), Kelvo::eCoType::Frame, &sceneObject());
    while (self && Co::IsRun(_play_scratch_production[slot])) co_yield nullptr;
    if (result) result(true);
}

// Credits a prize and saves. The save also writes the key spent just before, so key and prize are
// stored together.
void Menu_Chest::GetItem(const PrizeData& prize_data) {
    SaveDataHolder* holder = SaveDataHolder::instance();
    SystemSaveData& record = holder->system_data;
    if (prize_data.type == eRewardType::Skin) {
        record.FindSkin(prize_data.count).isOpen = true;
        if (const MasterData_Skin::Skin* row = SkinRow(prize_data.count)) {
            // A skin won is put on at once, in the slot for characters or pies by its type.
            // Without a row it is opened but not worn.
            if (row->type != static_cast<int32_t>(eSkin::Chracter))
                record.pie_skinId = prize_data.count;
            else
                record.chara_skinId = prize_data.count;
        }
        Item_Confetti::PlayPooled();
    } else if (prize_data.type == eRewardType::Coin) {
        record.coinNum(record.coinNum() + prize_data.count);
    }
    holder->SystemSave();
}

// Sees one turn through: waits for the cards, shows the buttons, then either ends the visit or
// refills the keys. Returning with _is_finish unset makes Open start another turn.
Routine Menu_Chest::_Execute() {
    engine::Ref<Menu_Chest> self(this);
    const int limit = _turn_limit;
    // Captures this, so the loop below tests self first and the && keeps the lambda from running
    // on a menu that is gone.
    auto reveals_running = [this] {
        for (const Routine& r : _play_scratch_production)
            if (Co::IsRun(r)) return true;
        return false;
    };
    while (self && (_scratch_count < limit || reveals_running())) co_yield nullptr;
    if (!self) co_return;
    if (_key_count_root) _key_count_root->SetActive(false);
    if (_select_where_to_cut) _select_where_to_cut->SetActive(false);
    if (_button_root) _button_root->SetActive(true);
    auto button = [this](eBottomButton b) { return _bottom_btn_param[static_cast<size_t>(b)].get(); };
    Item_ChestButton* get = button(eBottomButton::Get);
    Item_ChestButton* no_thanks = button(eBottomButton::NoThanks);
    Item_ChestButton* next = button(eBottomButton::Next);
    // With every card open, or without both choice buttons, there is nothing to offer and Next
    // alone leads out.
    if (_scratch_count_total >= _SCRATCH_ITEM_COUNT_MAX || !get || !no_thanks) {
        co_yield next->ShowButton(0.0f);
        _is_finish = true;
        co_return;
    }
    // Both buttons run side by side and the first to finish ends the wait; the other is then
    // ended, so it does not linger.
    Routine show_get = Co::Run(get->ShowButton(0.0f), Kelvo::eCoType::Frame, &sceneObject());
    Routine show_no = Co::Run(no_thanks->ShowButton(2.0f), Kelvo::eCoType::Frame, &sceneObject());
    while (self && Co::IsRun(show_get) && Co::IsRun(show_no)) co_yield nullptr;
    if (!self) co_return;
    Co::End(show_get);
    Co::End(show_no);
    // Read before the buttons are hidden, so that hiding them cannot affect the answer.
    const bool wants_keys = get->_is_click;
    get->HiddenButton();
    no_thanks->HiddenButton();
    if (!wants_keys) {
        _is_finish = true;
        co_return;
    }
    // Input stays blocked through the advertisement; Open releases it for a new turn, or Close
    // does at its end.
    SetBlockInput(true);
    if (!LoopServices::CheckNetworkEnable()) {
        co_yield Menu_Error::OpenWhile();
        _is_finish = true;
        co_return;
    }
    co_yield LoopServices::OpenAds(Ads::RewardedMovie);
    if (!self) co_return;
    if (!LoopServices::GetIsAddReward()) {
        _is_finish = true;
        co_return;
    }
    // The next turn may not exceed the closed cards: with 9 cards and 8 opened, at most 1 is
    // allowed.
    _scratch_reset_count = std::min(_scratch_reset_count, _SCRATCH_ITEM_COUNT_MAX - _scratch_count_total);
    _scratch_count = 0;
    _is_played_ads = true;
    const int max_keys = GameConstant::SettingsOrDefault().MaxRareCoinNum;
    for (int k = 0; k < max_keys; ++k) {
        TweenUtility::Pause(_tweens, KeyGroup(k, "lost"));
        // Started without waiting, so the keys return while this routine goes on; Open waits for
        // the first key's tween before it lets cards be tapped.
        Co::Run(KeyGet(_tweens, k), Kelvo::eCoType::Frame, &sceneObject());
    }
    SaveDataHolder* holder = SaveDataHolder::instance();
    // Saved as soon as the advertisement has paid out, so the keys are kept if the game stops
    // before the next card.
    holder->system_data.rareCoinNum(max_keys);
    holder->SystemSave();
    world().events().Emit("chest_keys", {{"keys", holder->system_data.rareCoinNum()}});
    // The finished reveals are cleared, so reveals_running starts the next turn with empty slots.
    for (Routine& r : _play_scratch_production) {
        Co::End(r);
        r = {};
    }
}

// The models go after the base class has closed the menu, so they remain in place while it closes.
// Input is blocked for the whole of it.
Routine Menu_Chest::Close() {
    SetBlockInput(true);
    co_yield Menu_SceneBase::Close();
    if (Item_PrizeBase* best = _best_reward.get()) best->DeleteModel();
    for (auto& card : _item_prizes)
        if (card) card->DeleteModel();
    SetBlockInput(false);
}

// The gift box step learns from the flag whether an advertisement has been played already.
Routine Menu_Chest::MoveNext() {
    co_yield RewardChain::OpenFrom(RewardChain::eStep::GiftBox, _is_played_ads);
}
