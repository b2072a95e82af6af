/*
 * Builds the program's settings from settings.json under the asset root plus an optional override,
 * and holds them in one static JSON object that readers share. The override is merged first and
 * the result is then checked against a rule table, so a value that breaks its rule is replaced or
 * dropped with a log line, whichever source it came from. Get loads on first use, so an explicit
 * Load is needed only to name an override file or to read again. SetForTest stores its value
 * without the check.
 */
#include "platform/core/settings.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/core/json_reader.hpp"
#include "platform/core/log.hpp"

namespace qe {
namespace {
// Chosen once, on first use: the environment variable, then the compiled-in directory, then
// "assets". A variable set to empty text counts as unset.
std::string& Root() {
    static std::string root = [] {
        if (const char* env = std::getenv("QUILLO_ASSETS"); env && *env) return std::string(env);
#ifdef QUILLO_ASSETS_DIR
        return std::string(QUILLO_ASSETS_DIR);
#else
        return std::string("assets");
#endif
    }();
    return root;
}
nlohmann::json& Data() {
    static nlohmann::json data = nlohmann::json::object();
    return data;
}
bool gLoaded = false;

// On a wrong top-level type out still holds the parsed value, so callers must go by the result.
// Other failures are logged by JsonReader, as no err is passed.
bool ReadJson(const std::string& path, nlohmann::json& out) {
    if (!JsonReader::ParseFile(path, "settings: " + path, out)) return false;
    if (!out.is_object()) {
        LogError("settings: " + path + " must hold a JSON object");
        return false;
    }
    return true;
}

using Json = nlohmann::json;

enum class Kind { Int, Number, Bool, String, Object, StringArray, Vec2, Rect01 };

// Every setting a reader relies on, its kind, range and default. Readers
// call value()/get<>() on them, which throws on a wrong type, and hand the
// numbers to SDL, Box2D or timers, so nothing unchecked may reach them.
struct Rule {
    const char* section;
    const char* key;
    Kind kind;
    // Inclusive bounds for the numeric kinds; Vec2 and Rect01 apply them to each element, the
    // others ignore them.
    double lo = 0, hi = 0;
    Json def = nullptr;  // null: the key is dropped and the reader's own default applies
};

// A default here stands in for a bad value only; an absent key stays absent. Defaults are written
// without a check, so each must fit its own rule.
const std::vector<Rule>& Rules() {
    static const std::vector<Rule> rules = {
        {"render", "width", Kind::Int, 64, 8192, 540},
        {"render", "height", Kind::Int, 64, 8192, 960},
        {"render", "vsync", Kind::Bool, 0, 0, true},
        {"render", "defaultFont", Kind::String, 0, 0, "FredokaOne"},
        {"render", "atlases", Kind::StringArray, 0, 0, Json::array()},
        {"render", "sortingLayers", Kind::StringArray, 0, 0, {"Background", "Default", "Foreground"}},
        {"render", "dragThresholdPixels", Kind::Number, 0, 1000, 10},
        {"render", "safeArea", Kind::Rect01, 0, 1, {0, 0, 1, 1}},
        {"physics", "gravity", Kind::Vec2, -1000, 1000, {0, -9.81}},
        {"physics", "velocityIterations", Kind::Int, 1, 100, 8},
        {"physics", "positionIterations", Kind::Int, 1, 100, 3},
        {"physics", "layerNames", Kind::Object},
        {"physics", "collidesOnlyWith", Kind::Object},
        {"physics", "triggersOnlyWith", Kind::Object},
        {"physics", "ignore", Kind::StringArray, 0, 0, Json::array()},
        {"services", "analytics_upload_url", Kind::String, 0, 0, ""},
        {"services", "remote_config_url", Kind::String, 0, 0, ""},
        {"services", "remote_config_timeout_seconds", Kind::Number, 0.1, 300, 10},
        {"services", "analytics_dependency_ok", Kind::Bool, 0, 0, true},
        {"services", "dns_host", Kind::String},
        {"services", "dns_timeout_seconds", Kind::Number, 0.1, 60, 3},
        {"services", "attribution_tokens", Kind::Object},
        {"services", "ads_use_test_units", Kind::Bool, 0, 0, true},
        {"services", "ads_production_units", Kind::Object},
        {"services", "ads_test_units", Kind::Object},
        {"services", "ads_request_keyword", Kind::String},
        {"services", "ads_init_seconds", Kind::Number, 0, 3600, 0.5},
        {"services", "ads_load_seconds", Kind::Number, 0, 3600, 1.0},
        {"services", "ads_fill_rate", Kind::Number, 0, 1, 1.0},
        {"services", "ads_show_failure_rate", Kind::Number, 0, 1, 0.0},
        {"services", "ads_countdown_seconds", Kind::Number, 0, 3600, 5},
        {"services", "ads_banner_refresh_seconds", Kind::Number, 0, 3600, 30},
        {"services", "ads_paid_micros", Kind::Object},
        {"services", "ads_paid_currency", Kind::String},
        {"services", "ads_paid_precision", Kind::String},
        {"services", "consent_required", Kind::Bool, 0, 0, true},
        {"services", "consent_form_available", Kind::Bool, 0, 0, true},
    };
    return rules;
}

bool InRange(const Json& v, double lo, double hi) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return std::isfinite(d) && d >= lo && d <= hi;
}

bool Fits(const Rule& r, const Json& v) {
    switch (r.kind) {
        case Kind::Int:
            // A value written as 540.0 is refused, since the library stores it as floating point.
            return v.is_number_integer() && InRange(v, r.lo, r.hi);
        case Kind::Number:
            return InRange(v, r.lo, r.hi);
        case Kind::Bool:
            return v.is_boolean();
        case Kind::String:
            return v.is_string();
        case Kind::Object:
            return v.is_object();
        case Kind::StringArray:
            return v.is_array() &&
                   std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_string(); });
        case Kind::Vec2:
            // The size test comes before v[0] and v[1], which need both elements to exist.
            return v.is_array() && v.size() == 2 && InRange(v[0], r.lo, r.hi) && InRange(v[1], r.lo, r.hi);
        case Kind::Rect01:
            return v.is_array() && v.size() == 4 &&
                   std::all_of(v.begin(), v.end(), [&](const Json& e) { return InRange(e, r.lo, r.hi); });
    }
    return false;
}

std::string Want(const Rule& r) {
    auto range = [&] {
        std::ostringstream o;
        o << r.lo << ".." << r.hi;
        return o.str();
    };
    switch (r.kind) {
        case Kind::Int:
            return "a whole number in " + range();
        case Kind::Number:
            return "a number in " + range();
        case Kind::Bool:
            return "true or false";
        case Kind::String:
            return "a string";
        case Kind::Object:
            return "an object";
        case Kind::StringArray:
            return "an array of strings";
        case Kind::Vec2:
            return "[x, y] with each in " + range();
        case Kind::Rect01:
            return "[x, y, w, h] with each in " + range();
    }
    return "?";
}
}  // namespace

std::string AssetRoot() {
    return Root();
}
void SetAssetRoot(const std::string& dir) {
    Root() = dir;
}
std::string AssetPath(const std::string& relative) {
    return Root() + "/" + relative;
}

void Settings::Check(nlohmann::json& settings) {
    if (!settings.is_object()) settings = Json::object();
    // A section of the wrong type is removed whole. The rule loop below would pass over it in
    // silence, because find on a non-object reports no match. "audio" has no rules of its own but
    // is held to this too.
    for (const char* section : {"render", "physics", "services", "audio"}) {
        auto it = settings.find(section);
        if (it != settings.end() && !it->is_object()) {
            LogError(std::string("settings: ") + section + " must be an object; using the defaults");
            settings.erase(it);
        }
    }
    for (const Rule& r : Rules()) {
        auto sec = settings.find(r.section);
        if (sec == settings.end()) continue;
        auto it = sec->find(r.key);
        if (it == sec->end() || Fits(r, *it)) continue;
        // The replace handler keeps dump from throwing on invalid UTF-8.
        std::string shown = it->dump(-1, ' ', false, Json::error_handler_t::replace);
        if (shown.size() > 60) shown = shown.substr(0, 60) + "...";
        LogError(std::string("settings: ") + r.section + "." + r.key + " is " + shown + ", want " + Want(r) +
                 (r.def.is_null() ? "; ignoring it" : "; using " + r.def.dump()));
        // Out of range means the default, not the nearest bound: a width of 20 becomes 540, not
        // 64. A dns_host of 5 has no default, so the key is erased.
        if (r.def.is_null())
            sec->erase(it);
        else
            *it = r.def;
    }
}

// Leaves the stored settings alone and returns the result. When the override is refused, base is
// still checked and returned.
nlohmann::json Settings::Merge(nlohmann::json base, std::string_view overrideText, const std::string& label) {
    if (!base.is_object()) base = Json::object();
    Json over;
    if (JsonReader::Parse(overrideText, "settings: " + label, over)) {
        // A merge patch works key by key: {"render":{"width":800}} leaves height as it was, null
        // removes a key, and an array is replaced whole.
        if (over.is_object())
            base.merge_patch(over);
        else
            LogError("settings: " + label + " must hold a JSON object");
    }
    Check(base);
    return base;
}

bool Settings::Load(const std::string& overrideFile) {
    // Set even when reading fails, so Get does not try the files again on each call.
    gLoaded = true;
    nlohmann::json base;
    bool ok = ReadJson(AssetPath("settings.json"), base);
    if (!ok) base = nlohmann::json::object();
    if (!overrideFile.empty()) {
        nlohmann::json over;
        if (ReadJson(overrideFile, over))
            base.merge_patch(over);
        else
            ok = false;
    }
    // Checked once, after the merge. A bad override therefore falls to the rule's default, not to
    // the file's value: 720 in settings.json and 9000 in the override give a width of 540.
    Check(base);
    Data() = std::move(base);
    return ok;
}

// A later Load or SetForTest replaces the content behind this reference, so references into
// sections must not be kept across them.
const nlohmann::json& Settings::Get() {
    if (!gLoaded) Load();
    return Data();
}

const nlohmann::json& Settings::Section(const std::string& name) {
    // Static, because the function returns a reference that must outlive the call.
    static const nlohmann::json empty = nlohmann::json::object();
    const auto& d = Get();
    auto it = d.find(name);
    return it != d.end() && it->is_object() ? *it : empty;
}

void Settings::SetForTest(nlohmann::json j) {
    // Keeps a later Get from loading the files over the test values.
    gLoaded = true;
    Data() = std::move(j);
}

}  // namespace qe
