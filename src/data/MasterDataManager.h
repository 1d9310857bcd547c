#pragma once
// Loads the eleven master-data tables once at start-up and hands each table
// to whoever asks for its class. Loads run side by side as routines, at most
// __LOAD_MAX_COUNT in flight, so start-up does not flood the asset loader.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "data/MasterData.h"
#include "framework/Routine.h"
#include "framework/SingletonComponent.h"

class ParameterPackage;

class MasterDataManager : public Kelvo::SingletonComponent<MasterDataManager> {
public:
    static constexpr const char* kQualifiedName = "MasterDataManager";
    static constexpr const char* kPackagePath = "AssetBundles/InApp/Parameter";

    MasterDataManager();

    // (Re)loads every table; start it on the Frame list and wait on waitLoading.
    Kelvo::Routine LoadAll();

    // The loaded table of class T, or none.
    template <typename T>
    const T* Get() const {
        const auto it = _master_data_list.find(std::type_index(typeid(T)));
        return it == _master_data_list.end() ? nullptr : static_cast<const T*>(it->second.get());
    }

    bool isLoading() const { return _loading_count > 0 || _async_count > 0; }
    // Holds while isLoading.
    Kelvo::Routine waitLoading;

    // The most asset loads in flight: max(1, logical processors - 1), set at
    // first use; 0 means not computed yet.
    static inline int __LOAD_MAX_COUNT = 0;
    static int LoadMaxCount();
    static int LoadMaxCountFor(unsigned processors);

    // The table files in loading order, and how to read one. ParseTable gives
    // none, with the reason, for a text that is not that table.
    static constexpr size_t kTableCount = 11;
    static const char* TableFile(size_t index);
    static std::unique_ptr<MasterData_Base> ParseTable(size_t index, std::string_view text,
                                                       std::string& error);

    // Registers a parsed table: merged into one of the same class when merging, else replacing it.
    void Register(std::unique_ptr<MasterData_Base> table, bool is_merge);

    int loadingCount() const { return _loading_count; }
    int asyncCount() const { return _async_count; }

private:
    Kelvo::Routine _ReadTable(size_t index, std::shared_ptr<ParameterPackage> package, bool is_merge);

    std::unordered_map<std::type_index, std::unique_ptr<MasterData_Base>> _master_data_list;
    int _loading_count = 0;
    int _async_count = 0;
};
