/*
 * Loads the master-data tables from one package and files each under its runtime class. LoadAll
 * opens the package, starts a _ReadTable routine per table and disposes of the package once
 * isLoading is false. Each _ReadTable waits for a free slot, fetches its text, parses it and
 * registers the result. The routines share two counters: tables not yet finished, and steps in
 * flight.
 */
#include "data/MasterDataManager.h"

#include <functional>
#include <optional>
#include <thread>

#include "data/ParameterPackage.h"
#include "engine/Log.h"
#include "framework/Co.h"

namespace {

// Gives a counter back when a step is done, also when the routine holding it
// is stopped midway, so isLoading always comes back to false.
class CountHold {
public:
    CountHold(MasterDataManager* owner, int& counter) : owner_(owner), counter_(&counter) {}
    CountHold(const CountHold&) = delete;
    CountHold& operator=(const CountHold&) = delete;
    // The counter is a member of the owner, so it is touched only while the reference to the owner
    // holds.
    ~CountHold() {
        if (owner_) --*counter_;
    }

private:
    engine::Ref<MasterDataManager> owner_;
    int* counter_;
};

}  // namespace

MasterDataManager::MasterDataManager() {
    // The wait holds a reference instead of a bare this, so it ends when the manager is gone.
    engine::Ref<MasterDataManager> self(this);
    waitLoading =
        Kelvo::WaitWhile([self] { return self && self->isLoading(); }, "MasterDataManager.waitLoading");
}

int MasterDataManager::LoadMaxCountFor(unsigned processors) {
    // 8 processors give 7; 0, which the library reports when the number is unknown, gives 1.
    return std::max(1, static_cast<int>(processors) - 1);
}

int MasterDataManager::LoadMaxCount() {
    if (__LOAD_MAX_COUNT <= 0) __LOAD_MAX_COUNT = LoadMaxCountFor(std::thread::hardware_concurrency());
    return __LOAD_MAX_COUNT;
}

void MasterDataManager::Register(std::unique_ptr<MasterData_Base> table, bool is_merge) {
    if (!table) return;
    const MasterData_Base& ref = *table;
    // typeid of a polymorphic reference yields the derived table class, the same key Get<T> looks
    // up.
    const std::type_index key(typeid(ref));
    auto& slot = _master_data_list[key];
    if (slot && is_merge)
        slot->Append(*table);
    else
        slot = std::move(table);
}

Kelvo::Routine MasterDataManager::LoadAll() {
    _master_data_list.clear();
    ++_async_count;
    std::shared_ptr<ParameterPackage> package;
    {
        CountHold opening(this, _async_count);
        package = ParameterPackage::Open(kPackagePath);
        while (package->keepWaiting()) co_yield nullptr;
    }
    for (size_t i = 0; i < kTableCount; ++i) {
        // Counted before the routine starts, so a table still waiting for a slot already keeps
        // isLoading true; its announced hold gives the count back.
        ++_loading_count;
        Kelvo::Co::Run(_ReadTable(i, package, true), Kelvo::eCoType::Frame, &sceneObject());
    }
    while (isLoading()) co_yield nullptr;
    package->Dispose();
}

Kelvo::Routine MasterDataManager::_ReadTable(size_t index, std::shared_ptr<ParameterPackage> package,
                                             bool is_merge) {
    CountHold announced(this, _loading_count);
    while (_async_count >= LoadMaxCount()) co_yield nullptr;
    ++_async_count;
    CountHold in_flight(this, _async_count);

    const char* file = TableFile(index);
    std::optional<std::string> text;
    co_yield package->LoadText(file, [&text](const std::string* loaded) {
        if (loaded) text = *loaded;
    });
    if (!text) {
        engine::Log::Warning("master data '", file, "': missing from ", kPackagePath, "; table not loaded");
        co_return;
    }
    std::string error;
    auto table = ParseTable(index, *text, error);
    if (!table) {
        engine::Log::Warning("master data '", file, "': ", error, "; table not loaded");
        co_return;
    }
    Register(std::move(table), is_merge);
}
