/*
 * Loads the play-area numbers from JSON into a ScreenRules and tests points against them. Load
 * fills a local copy and hands it over after the parse, the number checks and the order check have
 * passed, so a failed load leaves the caller's rules as they were. Shipped keeps one loaded set
 * for the whole run, and InPlay and InHud read only the fields of the object they are called on.
 */
#include "levels/screen_rules.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/json_reader.hpp"
#include "platform/core/log.hpp"

namespace quillo {

namespace {
// Reads a plain number or one element of an array: "playX": [-2.7, 2.7] gives -2.7 at index 0 and
// 2.7 at index 1. An index past the end counts as missing, and a plain number ignores the index.
bool Number(const nlohmann::json& doc, const char* key, size_t index, float& out, std::string& error) {
    const nlohmann::json* v = doc.contains(key) ? &doc[key] : nullptr;
    if (v && v->is_array()) v = index < v->size() ? &(*v)[index] : nullptr;
    if (!v || !v->is_number() || !std::isfinite(v->get<double>())) {
        error = std::string("\"") + key + "\" is missing or not a finite number";
        return false;
    }
    out = v->get<float>();
    return true;
}
}  // namespace

bool ScreenRules::Load(const std::string& path, ScreenRules& out, std::string& error) {
    nlohmann::json doc;
    if (!qe::JsonReader::ParseFile(path, path, doc, &error)) return false;
    if (!doc.is_object()) {
        error = path + ": not a JSON object";
        return false;
    }
    ScreenRules r;
    // The chain stops at the first number that fails, so error names that key and no later one
    // overwrites it.
    const bool ok =
        Number(doc, "rootY", 0, r.rootY, error) &&
        Number(doc, "screenHalfWidth", 0, r.screenHalfWidth, error) &&
        Number(doc, "playX", 0, r.playMinX, error) && Number(doc, "playX", 1, r.playMaxX, error) &&
        Number(doc, "playY", 0, r.playMinY, error) && Number(doc, "playY", 1, r.playMaxY, error) &&
        Number(doc, "corner", 0, r.cornerX, error) && Number(doc, "corner", 1, r.cornerY, error);
    if (!ok) {
        error = path + ": " + error;
        return false;
    }
    if (!(r.playMinX < r.playMaxX && r.playMinY < r.playMaxY && r.screenHalfWidth > 0)) {
        error = path + ": the play area is empty or the numbers are out of order";
        return false;
    }
    out = r;
    return true;
}

const ScreenRules& ScreenRules::Shipped() {
    // A function-local static is filled on the first call only; a later change to the file is not
    // seen until the next run.
    static const ScreenRules rules = [] {
        ScreenRules r;
        std::string error;
        if (!Load(std::string(QUILLO_ASSETS_DIR) + "/level_screen.json", r, error))
            qe::LogError("screen rules: " + error + "; using the built-in numbers");
        return r;
    }();
    return rules;
}

bool ScreenRules::InPlay(qe::Vec2 p) const {
    // Edges count as inside, and the negated test makes a NaN coordinate fail. With the defaults
    // (1.75, 1.9) is in play, while (1.8, 1.9) falls in a corner.
    if (!(p.x >= playMinX && p.x <= playMaxX && p.y >= playMinY && p.y <= playMaxY)) return false;
    return !(std::fabs(p.x) > cornerX && p.y > cornerY);
}

bool ScreenRules::InHud(qe::Vec2 p) const {
    // Not the opposite of InPlay: with the defaults (2.75, 0) is past playMaxX 2.7 but within the
    // half width 2.8, so it is in neither.
    if (!(std::fabs(p.x) <= screenHalfWidth)) return false;
    return p.y > playMaxY || p.y < playMinY || (std::fabs(p.x) > cornerX && p.y > cornerY);
}

}  // namespace quillo
