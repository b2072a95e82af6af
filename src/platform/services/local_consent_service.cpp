/*
 * Decides whether the player must be asked for consent and remembers the answer in a small JSON
 * file. RequestInfoUpdate reads the stored answer and the settings and derives the status from
 * them; LoadForm then hands out a form, whose answer comes back through Record. Callers get their
 * results by a post to the main thread. State in memory is rebuilt from the file at each
 * RequestInfoUpdate.
 */
#include "platform/services/local_consent_service.hpp"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/json_reader.hpp"
#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"
#include "platform/services/local_consent_form.hpp"
#include "platform/services/main_thread.hpp"
#include "platform/services/services_config.hpp"
#include "platform/time/clock.hpp"

namespace qe {
namespace {
// A missing key falls back to `def` silently; a value of another type, such as 1 or "true", does
// so with a log line.
bool BoolSetting(const char* key, bool def) {
    const auto& s = Settings::Section("services");
    auto it = s.find(key);
    if (it == s.end()) return def;
    if (!it->is_boolean()) {
        LogError(std::string("settings: services.") + key + " must be true or false; using " + (def ? "true" : "false"));
        return def;
    }
    return it->get<bool>();
}
}  // namespace

LocalConsentService& LocalConsentService::Get() {
    static LocalConsentService instance;
    if (!instance.attached_ && MainThread::IsMainThread()) {
        instance.attached_ = true;
        MainThread::Attach();
        World::Get().AddSystem(&instance);
    }
    return instance;
}

// The choice is cleared first, so a missing or refused file leaves it empty, which
// RequestInfoUpdate takes as not answered yet.
void LocalConsentService::ReadStored() {
    choice_.clear();
    const std::string path = ServicesConfig::DataPath(kFileName);
    if (path.empty() || !std::filesystem::exists(path)) return;
    nlohmann::json j;
    const bool ok = JsonReader::ParseFile(path, "consent: " + path, j) && j.is_object() && j.value("status", "") == "Obtained" &&
                    (j.value("choice", "") == "accepted" || j.value("choice", "") == "declined");
    if (!ok) {
        LogError("consent: " + path + " is not a stored answer; the player is asked again");
        return;
    }
    choice_ = j["choice"].get<std::string>();
}

void LocalConsentService::RequestInfoUpdate(const ConsentRequest& request,
                                            std::function<void(std::optional<ConsentError>)> done) {
    ReadStored();
    const bool required = BoolSetting("consent_required", true) && !request.tagForUnderAgeOfConsent;
    formAvailable_ = BoolSetting("consent_form_available", true);
    // A stored answer, even "declined", outranks the setting and the age tag. Without one, a
    // player tagged as under age gets NotRequired even when consent_required is true.
    if (!choice_.empty()) status_ = ConsentStatus::Obtained;
    else status_ = required ? ConsentStatus::Required : ConsentStatus::NotRequired;
    updated_ = true;
    if (done) MainThread::Post([done] { done(std::nullopt); });
}

void LocalConsentService::LoadForm(FormLoaded done) {
    if (!done) return;
    if (!IsConsentFormAvailable()) {
        MainThread::Post([done] { done(nullptr, ConsentError{"No consent form is available"}); });
        return;
    }
    // Each load makes a new form, since a form can be shown only once.
    auto form = std::make_shared<LocalConsentForm>();
    MainThread::Post([done, form] { done(form, std::nullopt); });
}

// Memory is updated before the disk, so the answer holds for this run even when no file can be
// written.
void LocalConsentService::Record(bool accepted) {
    choice_ = accepted ? "accepted" : "declined";
    status_ = ConsentStatus::Obtained;
    const std::string path = ServicesConfig::DataPath(kFileName);
    if (path.empty()) {
        LogError("consent: no data folder; the answer is kept for this run only");
        return;
    }
    nlohmann::json j = {{"status", "Obtained"}, {"choice", choice_}, {"time", Clock::Format(Clock::Now())}};
    // Written whole, then renamed, so a crash never leaves half an answer.
    const std::string tmp = path + ".tmp";
    {
        // The inner block closes the stream, and so flushes it, before the rename below.
        std::ofstream out(tmp, std::ios::trunc);
        out << j.dump() << "\n";
        if (!out) {
            LogError("consent: cannot write " + tmp + "; the answer is kept for this run only");
            return;
        }
    }
    std::error_code ec;
    // Replaces an earlier answer. The error_code form reports failure in `ec` instead of throwing,
    // so it ends as a log line.
    std::filesystem::rename(tmp, path, ec);
    if (ec) LogError("consent: cannot store " + path + ": " + ec.message());
}

// Forgets only what is in memory; the stored file stays, and the next RequestInfoUpdate reads it
// again.
void LocalConsentService::OnReset() {
    updated_ = false;
    formAvailable_ = false;
    status_ = ConsentStatus::Unknown;
    choice_.clear();
}

}  // namespace qe
