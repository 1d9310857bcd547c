// The files the service stand-ins read from the save directory and the content
// folder, from arbitrary bytes: the reminder store, the service settings and the
// ad data. None of them may crash; a store opened from any file keeps its ids
// unique and hands out positive new ids, never one it holds, also past the
// largest int.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "ads/DraviAdvertisement.h"
#include "ads/NotificationStore.h"
#include "ads/ServiceSettings.h"
#include "engine/Log.h"

namespace {

const std::filesystem::path& Dir() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("pie-fuzz-services-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path store_file = Dir() / ads::NotificationStore::kFileName;
    std::ofstream(store_file, std::ios::binary | std::ios::trunc) << bytes;
    {
        ads::NotificationStore store(store_file.string(), [] { return int64_t{1000}; });
        std::set<int> ids;
        for (const auto& s : store.scheduled()) {
            if (!ids.insert(s.id).second) std::abort();
            // Everything due had to be delivered when the store opened.
            if (s.notification.fire_time <= 1000) std::abort();
        }
        // Two, so that a store at the largest id goes past it.
        for (int i = 0; i < 2; ++i) {
            const int id = store.SendNotification({}, "channel");
            if (id < 1 || !ids.insert(id).second ||
                store.CheckScheduledNotificationStatus(id) != ads::eNotificationStatus::Scheduled)
                std::abort();
        }
    }

    std::ofstream(Dir() / "services.json", std::ios::binary | std::ios::trunc) << bytes;
    const ads::ServiceSettings settings = ads::ResolveServiceSettings("", false, true, Dir().string());
    if (!ads::ParseAdSimulatorMode(ads::AdSimulatorModeName(settings.ads_mode))) std::abort();

    using DRAVI::Advertisement::DraviAdvertisementDataHandler;
    const bool ok = DraviAdvertisementDataHandler::Parse(bytes, "fuzz");
    if (ok != DraviAdvertisementDataHandler::advertisementData.has_value()) std::abort();
    return 0;
}
