/*
 * Keeps channels and reminders in memory and mirrors them to one JSON file, so they outlast the
 * run. Opening reads the file, then moves reminders whose time has passed to the delivered ids;
 * later changes update the lists first and then rewrite the whole file. An empty path switches
 * loading and writing off while the rest works as before. Delivery happens only on opening, so a
 * reminder that falls due during the run stays scheduled until the next opening.
 */
#include "ads/NotificationStore.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/platform/SafeFile.h"

namespace ads {
namespace {

using nlohmann::json;

// A whole number that fits T, or the entry is bad: the store writes nothing else, and a
// cast of anything else (1e300, 2^40) would be undefined or wrap.
template <class T>
T Integer(const json& j) {
    using Limits = std::numeric_limits<T>;
    // Parsed numbers without a minus sign are held as unsigned and compared as such, since one
    // above the int64_t range would turn negative if read as signed. For int, 1099511627776 (2^40)
    // exceeds 2147483647 and reaches the throw.
    if (j.is_number_unsigned()) {
        if (const auto v = j.get<uint64_t>(); v <= static_cast<uint64_t>(Limits::max())) return static_cast<T>(v);
    } else if (j.is_number_integer()) {
        if (const auto v = j.get<int64_t>(); v >= Limits::min() && v <= Limits::max()) return static_cast<T>(v);
    }
    throw json::type_error::create(302, "not a whole number in range: " + j.dump(), &j);
}

// A missing key throws too, so a reminder without an id or a fire time makes Load() drop
// everything it read.
template <class T>
T Integer(const json& object, const char* key) {
    return Integer<T>(object.at(key));
}

// The fallback covers only a missing key; a bad value still throws.
template <class T>
T Integer(const json& object, const char* key, T fallback) {
    const auto it = object.find(key);
    return it == object.end() ? fallback : Integer<T>(*it);
}

// The keys must match those in ChannelFromJson(), where a key not found silently becomes a
// default. The importance is saved as its number, so renumbering eImportance changes what existing
// files mean.
json ChannelToJson(const NotificationChannel& c) {
    return {{"id", c.id},
            {"title", c.title},
            {"description", c.description},
            {"importance", static_cast<int>(c.importance)},
            {"can_bypass_dnd", c.can_bypass_dnd},
            {"can_show_badge", c.can_show_badge},
            {"enable_lights", c.enable_lights},
            {"enable_vibration", c.enable_vibration}};
}

NotificationChannel ChannelFromJson(const json& j) {
    NotificationChannel c;
    c.id = j.value("id", "");
    c.title = j.value("title", "");
    c.description = j.value("description", "");
    c.importance = static_cast<eImportance>(Integer<int>(j, "importance", static_cast<int>(eImportance::Default)));
    c.can_bypass_dnd = j.value("can_bypass_dnd", false);
    c.can_show_badge = j.value("can_show_badge", false);
    c.enable_lights = j.value("enable_lights", false);
    c.enable_vibration = j.value("enable_vibration", false);
    return c;
}

}  // namespace

NotificationStore::NotificationStore(std::string path, Clock now)
    : _path(std::move(path)), _now(std::move(now)) {
    if (_path.empty()) engine::Log::Warning("notifications: no save directory; reminders are kept in memory only");
    Load();
    DeliverDue();
}

void NotificationStore::Load() {
    if (_path.empty()) return;
    std::string text, error;
    switch (engine::SafeFile::Read(_path, kMaxFileBytes, text, error)) {
        case engine::SafeFile::eRead::Missing:
            return;
        case engine::SafeFile::eRead::Refused: {
            std::error_code ec;
            if (std::filesystem::symlink_status(_path, ec).type() == std::filesystem::file_type::regular) {
                // Ours, only broken: the next write replaces it.
                engine::Log::Warning("notifications: ", error, "; starting with none scheduled");
                return;
            }
            // A link, a FIFO or a device stays as it is: no write may go through it.
            engine::Log::Warning("notifications: ", error, "; reminders are kept in memory only");
            _path.clear();
            return;
        }
        case engine::SafeFile::eRead::Read:
            break;
    }
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // leaves by the same branch as a wrong root.
    const json root = json::parse(text, nullptr, false);
    if (!root.is_object()) {
        engine::Log::Warning("notifications: '", _path, "' is unreadable; starting with none scheduled");
        return;
    }
    // Above every id held; past the largest the count starts again.
    int64_t next = 1;
    std::set<int> held;
    try {
        next = std::max(1, Integer<int>(root, "next_id", 1));
        for (const json& c : root.value("channels", json::array())) _channels.push_back(ChannelFromJson(c));
        for (const json& s : root.value("scheduled", json::array())) {
            Scheduled entry;
            entry.id = Integer<int>(s, "id");
            entry.channel = s.value("channel", "");
            entry.notification.message = Integer<int>(s, "message", 0);
            entry.notification.title = s.value("title", "");
            entry.notification.text = s.value("text", "");
            entry.notification.small_icon = s.value("small_icon", "");
            entry.notification.large_icon = s.value("large_icon", "");
            entry.notification.fire_time = Integer<int64_t>(s, "fire_time");
            // Two reminders with one id could not be told apart in a status query, so the file
            // counts as bad.
            if (!held.insert(entry.id).second)
                throw json::other_error::create(501, "id " + std::to_string(entry.id) + " twice", &s);
            // A next_id of 3 and a reminder with id 7 give 8. The sum is done in 64 bits, so id
            // 2147483647 gives 2147483648 without overflow, which becomes 1 after the loop.
            next = std::max(next, int64_t{entry.id} + 1);
            _scheduled.push_back(std::move(entry));
        }
        for (const json& id : root.value("delivered", json::array())) _delivered.push_back(Integer<int>(id));
    } catch (const json::exception& e) {
        // One bad entry empties all three lists, so no half-read state remains. The path is kept,
        // so the next write replaces the file.
        engine::Log::Warning("notifications: '", _path, "' has a bad entry (", e.what(),
                             "); starting with none scheduled");
        _channels.clear();
        _scheduled.clear();
        _delivered.clear();
    }
    _next_id = next > std::numeric_limits<int>::max() ? 1 : static_cast<int>(next);
}

void NotificationStore::DeliverDue() {
    const int64_t now = _now();
    bool changed = false;
    // The predicate delivers as well as selects, which works because erase_if tests each element
    // exactly once. A fire time equal to now is already due.
    std::erase_if(_scheduled, [&](const Scheduled& s) {
        if (s.notification.fire_time > now) return false;
        engine::Log::Info("notifications: reminder ", s.notification.message, " was due: \"",
                          s.notification.text, "\"");
        if (engine::World* world = engine::World::current())
            world->events().Emit("notification_due", {{"message", s.notification.message}});
        _delivered.push_back(s.id);
        changed = true;
        return true;
    });
    // The oldest ids are at the front: 30 remembered and 5 newly due make 35, so the first 3 go
    // and are Unknown from then on.
    if (_delivered.size() > kDeliveredKept)
        _delivered.erase(_delivered.begin(), _delivered.end() - static_cast<std::ptrdiff_t>(kDeliveredKept));
    if (changed) Write();
}

// A channel with a known id is replaced where it stands, so registering it again adds no
// duplicate.
void NotificationStore::RegisterChannel(const NotificationChannel& channel) {
    auto it = std::find_if(_channels.begin(), _channels.end(),
                           [&](const NotificationChannel& c) { return c.id == channel.id; });
    if (it != _channels.end())
        *it = channel;
    else
        _channels.push_back(channel);
    Write();
}

// The id holds even when saving fails, as the reminder is already in the list. A fire time in the
// past is accepted and waits, like the others, for an opening to deliver it.
int NotificationStore::SendNotification(const LocalNotification& notification,
                                        const std::string& channel_id) {
    Scheduled entry;
    entry.id = TakeFreeId();
    entry.channel = channel_id;
    entry.notification = notification;
    _scheduled.push_back(std::move(entry));
    Write();
    return _scheduled.back().id;
}

// Remembered delivered ids count as taken too, so a status query cannot confuse an old reminder
// with a new one. With _next_id 5 and ids 5 and 6 taken, this returns 7 and leaves 8 for the next
// call.
int NotificationStore::TakeFreeId() {
    std::vector<int> taken = _delivered;
    for (const Scheduled& s : _scheduled) taken.push_back(s.id);
    std::sort(taken.begin(), taken.end());
    const auto after = [](int id) { return id == std::numeric_limits<int>::max() ? 1 : id + 1; };
    // The store holds far fewer ids than there are, so a free one comes soon.
    int id = _next_id;
    while (std::binary_search(taken.begin(), taken.end(), id)) id = after(id);
    _next_id = after(id);
    return id;
}

// Unknown covers ids never given out, cancelled ones and delivered ones no longer remembered.
eNotificationStatus NotificationStore::CheckScheduledNotificationStatus(int id) {
    if (std::any_of(_scheduled.begin(), _scheduled.end(), [id](const Scheduled& s) { return s.id == id; }))
        return eNotificationStatus::Scheduled;
    if (std::find(_delivered.begin(), _delivered.end(), id) != _delivered.end())
        return eNotificationStatus::Delivered;
    return eNotificationStatus::Unknown;
}

// Cancelled ids are not recorded as delivered, but _next_id is not moved back, so they are not
// handed out again at once.
void NotificationStore::CancelAllNotifications() {
    if (_scheduled.empty()) return;
    _scheduled.clear();
    Write();
}

void NotificationStore::Write() const {
    if (_path.empty()) return;
    json root = {{"next_id", _next_id},
                 {"channels", json::array()},
                 {"scheduled", json::array()},
                 {"delivered", _delivered}};
    for (const NotificationChannel& c : _channels) root["channels"].push_back(ChannelToJson(c));
    for (const Scheduled& s : _scheduled)
        root["scheduled"].push_back({{"id", s.id},
                                     {"channel", s.channel},
                                     {"message", s.notification.message},
                                     {"title", s.notification.title},
                                     {"text", s.notification.text},
                                     {"small_icon", s.notification.small_icon},
                                     {"large_icon", s.notification.large_icon},
                                     {"fire_time", s.notification.fire_time}});
    // The code in ec is not examined; whether saving worked is judged by Replace() alone.
    std::error_code ec;
    if (const std::filesystem::path target(_path); target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), ec);
    std::string error;
    if (!engine::SafeFile::Replace(_path, root.dump(1) + '\n', error))
        engine::Log::Warning("notifications: ", error, "; the reminders are kept in memory");
}

}  // namespace ads
