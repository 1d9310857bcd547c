#include "ads/NotificationStore.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Log.h"
#include "engine/World.h"

namespace ads {
namespace {

using nlohmann::json;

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
    c.importance = static_cast<eImportance>(j.value("importance", static_cast<int>(eImportance::Default)));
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
    std::error_code ec;
    if (!std::filesystem::exists(_path, ec)) return;
    std::ifstream in(_path);
    std::stringstream text;
    text << in.rdbuf();
    const json root = json::parse(text.str(), nullptr, false);
    if (!root.is_object()) {
        engine::Log::Warning("notifications: '", _path, "' is unreadable; starting with none scheduled");
        return;
    }
    try {
        _next_id = std::max(1, root.value("next_id", 1));
        for (const json& c : root.value("channels", json::array())) _channels.push_back(ChannelFromJson(c));
        for (const json& s : root.value("scheduled", json::array())) {
            Scheduled entry;
            entry.id = s.at("id").get<int>();
            entry.channel = s.value("channel", "");
            entry.notification.message = s.value("message", 0);
            entry.notification.title = s.value("title", "");
            entry.notification.text = s.value("text", "");
            entry.notification.small_icon = s.value("small_icon", "");
            entry.notification.large_icon = s.value("large_icon", "");
            entry.notification.fire_time = s.at("fire_time").get<int64_t>();
            _next_id = std::max(_next_id, entry.id + 1);
            _scheduled.push_back(std::move(entry));
        }
        for (const json& id : root.value("delivered", json::array())) _delivered.push_back(id.get<int>());
    } catch (const json::exception& e) {
        engine::Log::Warning("notifications: '", _path, "' has a bad entry (", e.what(),
                             "); starting with none scheduled");
        _channels.clear();
        _scheduled.clear();
        _delivered.clear();
    }
}

void NotificationStore::DeliverDue() {
    const int64_t now = _now();
    bool changed = false;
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
    if (_delivered.size() > kDeliveredKept)
        _delivered.erase(_delivered.begin(), _delivered.end() - static_cast<std::ptrdiff_t>(kDeliveredKept));
    if (changed) Write();
}

void NotificationStore::RegisterChannel(const NotificationChannel& channel) {
    auto it = std::find_if(_channels.begin(), _channels.end(),
                           [&](const NotificationChannel& c) { return c.id == channel.id; });
    if (it != _channels.end())
        *it = channel;
    else
        _channels.push_back(channel);
    Write();
}

int NotificationStore::SendNotification(const LocalNotification& notification,
                                        const std::string& channel_id) {
    Scheduled entry;
    entry.id = _next_id++;
    entry.channel = channel_id;
    entry.notification = notification;
    _scheduled.push_back(std::move(entry));
    Write();
    return _scheduled.back().id;
}

eNotificationStatus NotificationStore::CheckScheduledNotificationStatus(int id) {
    if (std::any_of(_scheduled.begin(), _scheduled.end(), [id](const Scheduled& s) { return s.id == id; }))
        return eNotificationStatus::Scheduled;
    if (std::find(_delivered.begin(), _delivered.end(), id) != _delivered.end())
        return eNotificationStatus::Delivered;
    return eNotificationStatus::Unknown;
}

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
    const std::filesystem::path target(_path);
    const std::filesystem::path temporary = target.string() + ".tmp";
    std::error_code ec;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << root.dump(1) << '\n';
        if (!out.flush()) {
            engine::Log::Warning("notifications: cannot write '", temporary.string(), "'");
            return;
        }
    }
    std::filesystem::rename(temporary, target, ec);
    if (ec) engine::Log::Warning("notifications: cannot replace '", target.string(), "': ", ec.message());
}

}  // namespace ads
