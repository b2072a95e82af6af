/*
 * Keeps notification channels and scheduled entries in memory and mirrors them to a JSON file.
 * Calls that change the schedule first Load, which reads the file once, then alter the maps and
 * Write the whole file again. Whether an entry was delivered is not stored; Status works it out
 * from the clock.
 */
#include "platform/services/local_notification_service.hpp"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/log.hpp"
#include "platform/services/services_config.hpp"
#include "platform/time/clock.hpp"

namespace qe {
namespace {
NotificationService* gCurrent = nullptr;
constexpr int64_t kDay = 86400;
}  // namespace

NotificationService& NotificationService::Current() {
    return gCurrent ? *gCurrent : LocalNotificationService::Get();
}
void NotificationService::SetCurrent(NotificationService* service) {
    gCurrent = service;
}

LocalNotificationService& LocalNotificationService::Get() {
    static LocalNotificationService service;
    return service;
}

// Clears memory only; the file stays and is read again by the next call that loads.
void LocalNotificationService::Reset() {
    loaded_ = false;
    nextId_ = 1;
    channels_.clear();
    entries_.clear();
}

void LocalNotificationService::Load() {
    if (loaded_) return;
    // Set before reading, so a missing or unreadable file is not tried again on each call; the
    // schedule then simply starts empty.
    loaded_ = true;
    const std::string path = ServicesConfig::DataPath(kFileName);
    if (path.empty() || !std::filesystem::exists(path)) return;
    std::ifstream in(path);
    // Parsing without exceptions turns bad JSON into a discarded value, which the next check
    // catches.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.value("notifications", nlohmann::json::array()).is_array()) {
        LogError(std::string("notifications: ") + path + " is unreadable; starting a new schedule");
        return;
    }
    // If the key is absent, the lookup yields null and the loop runs zero times.
    for (const auto& e : j["notifications"]) {
        if (!e.is_object() || !e.contains("id") || !e["id"].is_number_integer()) continue;
        const int id = e["id"].get<int>();
        Entry entry;
        entry.channel = e.value("channel", "");
        entry.n.title = e.value("title", "");
        entry.n.text = e.value("text", "");
        entry.n.fireEpoch = e.value("fireEpoch", int64_t(0));
        // The file counts days and memory counts seconds: repeatDays 7 becomes 604800.
        entry.n.repeatSeconds = e.value("repeatDays", int64_t(0)) * kDay;
        entries_[id] = entry;
        // Keeps new ids clear of loaded ones: after reading ids 3 and 8 the next Send returns 9.
        nextId_ = std::max(nextId_, id + 1);
    }
    if (j.contains("channels") && j["channels"].is_object()) {
        for (const auto& [id, c] : j["channels"].items()) {
            if (!c.is_object()) continue;
            channels_[id] = {id, c.value("name", ""), c.value("description", ""), c.value("importance", 4)};
        }
    }
}

void LocalNotificationService::Write() const {
    const std::string path = ServicesConfig::DataPath(kFileName);
    if (path.empty()) return;
    nlohmann::json j;
    j["channels"] = nlohmann::json::object();
    for (const auto& [id, c] : channels_)
        j["channels"][id] = {{"name", c.name}, {"description", c.description}, {"importance", c.importance}};
    j["notifications"] = nlohmann::json::array();
    // "fire" is there for a human reader; Load takes the time from "fireEpoch" alone.
    for (const auto& [id, e] : entries_) {
        j["notifications"].push_back({{"id", id},
                                      {"channel", e.channel},
                                      {"title", e.n.title},
                                      {"text", e.n.text},
                                      {"fire", Clock::Format(Clock::ToLocal(e.n.fireEpoch))},
                                      {"fireEpoch", e.n.fireEpoch},
                                      {"repeatDays", e.n.repeatSeconds / kDay}});
    }
    // The text goes to a side file first, and the inner scope closes the stream before the rename.
    // If writing fails, the method returns early and the previous schedule stays in place.
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << j.dump(2);
        if (!out) {
            LogError("notifications: cannot write " + tmp);
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);  // whole file or the old one
    if (ec) LogError("notifications: cannot replace " + path + ": " + ec.message());
}

// Registering an id again replaces its channel.
void LocalNotificationService::RegisterChannel(const NotificationChannel& channel) {
    Load();
    channels_[channel.id] = channel;
    Write();
}

int LocalNotificationService::Send(const ScheduledNotification& n, const std::string& channelId) {
    Load();
    const int id = nextId_++;
    entries_[id] = {channelId, n};
    Write();
    return id;
}

// Only a one-time entry whose moment has passed is Delivered. A repeating one, say every 86400
// seconds, stays Scheduled after it first fires, and an unknown or cancelled id is Unavailable.
NotificationStatus LocalNotificationService::Status(int id) const {
    auto it = entries_.find(id);
    if (it == entries_.end()) return NotificationStatus::Unavailable;
    const bool fired = it->second.n.fireEpoch <= Clock::NowEpoch();
    return fired && it->second.n.repeatSeconds <= 0 ? NotificationStatus::Delivered
                                                    : NotificationStatus::Scheduled;
}

void LocalNotificationService::Update(int id, const ScheduledNotification& n, const std::string& channelId) {
    Load();
    auto it = entries_.find(id);
    // An unknown id is ignored: Update never creates an entry, and the file is left untouched.
    if (it == entries_.end()) return;
    it->second = {channelId, n};
    Write();
}

void LocalNotificationService::Cancel(int id) {
    Load();
    // erase returns 0 for an unknown id, which saves a needless rewrite.
    if (entries_.erase(id)) Write();
}

}  // namespace qe
