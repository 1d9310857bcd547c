/*
 * Carries the hand-off between reward screens and the random draws they use. A screen that was
 * shown goes on through Close, one that is skipped through PassOn; both start the virtual
 * MoveNext, or skip it once when _is_next is cleared and then set the flag again. The draws work
 * on plain weights or on the skin table and the save data.
 */
#include "menus/Menu_SceneBase.h"

#include <cstdint>

#include "data/MasterDataManager.h"
#include "data/SaveDataHolder.h"
#include "engine/ComponentRegistry.h"
#include "engine/World.h"
#include "framework/Co.h"
#include "framework/ListStack.h"

using Kelvo::Routine;

Routine Menu_SceneBase::Initialize() {
    co_yield MenuBase::Initialize();
    _save_holder = SaveDataHolder::instance();
}

Routine Menu_SceneBase::Close() {
    // Closed already, or a close is under way: that close goes on with the chain, once.
    if (!isOpen() || Kelvo::Co::IsRun(_closing)) co_return;
    SetBlockInput(true);
    co_yield MenuBase::Close();
    if (isOpen()) {
        // An open took the screen back during "out": the chain waits for its next close.
        // Input comes back once that opening is over, unless a new close holds it by then.
        while (Kelvo::Co::IsRun(_opening)) co_yield nullptr;
        if (!Kelvo::Co::IsRun(_closing)) SetBlockInput(false);
        co_return;
    }
    // Input is given back first; MoveNext then runs as a routine of its own, so this close ends
    // without waiting for the next screen.
    SetBlockInput(false);
    if (_is_next)
        Kelvo::Co::Run(MoveNext(), Kelvo::eCoType::Frame);
    else
        _is_next = true;
}

// Needed because Close returns at once on a screen that is not open and would never reach
// MoveNext.
void Menu_SceneBase::PassOn() {
    if (_is_next)
        Kelvo::Co::Run(MoveNext(), Kelvo::eCoType::Frame);
    else
        _is_next = true;
}

Routine Menu_SceneBase::MoveNext() {
    co_return;
}

int Menu_SceneBase::RandomWeight(const std::vector<int>& weight_list) {
    return RandomWeight(weight_list, world().random());
}

int Menu_SceneBase::RandomWeight(const std::vector<int>& weight_list, std::mt19937& random) {
    // Summed in 64 bits so large weights cannot overflow. Without a positive weight the sum and r
    // are both 0 and the result is index 0, so a caller with an empty list must not use it as an
    // index.
    int64_t sum = 0;
    for (int weight : weight_list)
        if (weight > 0) sum += weight;
    return RandomWeightIndex(weight_list, std::uniform_int_distribution<int64_t>(0, sum)(random));
}

// With weights 2, 3, 5 the sum is 10: the first entry leaves 8 and wins for r 8 to 10, the second
// leaves 5 and wins for 5 to 7, the third wins for 0 to 4.
int Menu_SceneBase::RandomWeightIndex(const std::vector<int>& weight_list, int64_t r) {
    int64_t sum = 0;
    for (int weight : weight_list)
        if (weight > 0) sum += weight;
    for (size_t i = 0; i < weight_list.size(); ++i) {
        // Without this skip a leading zero weight would win whenever r equals the sum.
        if (weight_list[i] <= 0) continue;
        sum -= weight_list[i];
        if (sum <= r) return static_cast<int>(i);
    }
    return 0;
}

const MasterData_Skin::Skin* Menu_SceneBase::GetSkin(eSkinReward find_type) {
    return GetSkin(find_type, world().random());
}

const MasterData_Skin::Skin* Menu_SceneBase::GetSkin(eSkinReward find_type, std::mt19937& random) {
    const MasterData_Skin* table = MasterDataManager::instance()->Get<MasterData_Skin>();
    SaveDataHolder* holder = SaveDataHolder::instance();
    if (!table || !holder) return nullptr;
    auto candidates = Kelvo::ListStack<const MasterData_Skin::Skin*>::Get();
    for (const MasterData_Skin::Skin& skin : table->Rows())
        if (skin.reward_as == static_cast<int32_t>(find_type) &&
            !holder->system_data.FindSkin(skin.id).isOpen)
            candidates->push_back(&skin);
    const MasterData_Skin::Skin* chosen = nullptr;
    if (!candidates->empty())
        chosen = (*candidates)[std::uniform_int_distribution<size_t>(0, candidates->size() - 1)(random)];
    // The list is borrowed and goes back on either outcome. The chosen pointer refers to the
    // table, not to the list, so it outlives this.
    Kelvo::ListStack<const MasterData_Skin::Skin*>::Release(std::move(candidates));
    return chosen;
}

void Menu_SceneBase::RegisterComponent() {
    engine::ComponentRegistry::Register<Menu_SceneBase>("Menu_SceneBase",
                                                        [](engine::Fields<Menu_SceneBase>& f) {
                                                            f.Inherit<Kelvo::MenuBase>();
                                                            f.Field("_is_next", &Menu_SceneBase::_is_next);
                                                        });
}
