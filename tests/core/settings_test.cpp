/*
 * Merges override texts into a small base document and checks both the resulting values and the
 * error lines left in the log. One table covers single settings of a wrong type or range, another
 * covers texts or sections that are unusable as a whole, and the last test loads the shipped
 * settings. The log is shared by the whole process, so it is cleared before each merge or load;
 * otherwise an error from an earlier case could satisfy or spoil the next check.
 */
#include "platform/core/settings.hpp"

#include <gtest/gtest.h>

#include "platform/core/log.hpp"

using nlohmann::json;

namespace {

// Matches a fragment of the message, and only on lines flagged as errors, so an ordinary log line
// with the same words does not count.
bool LoggedError(const std::string& needle) {
    for (const auto& l : qe::LogLines())
        if (l.error && l.text.find(needle) != std::string::npos) return true;
    return false;
}

// An override file a player or a tool wrote: every setting a reader relies on
// is checked for its type and range and falls back to its default.
TEST(SettingsCheck, BadOverridesFallBackToTheirDefaults) {
    struct Case {
        const char* override;
        const char* section;
        const char* key;
        json expected;
        const char* logged;  // empty: nothing to say
    };
    const Case cases[] = {
        {R"({"render": {"width": "wide"}})", "render", "width", 540, "render.width is \"wide\""},
        {R"({"render": {"height": 1e9}})", "render", "height", 960, "render.height"},
        {R"({"render": {"defaultFont": 5}})", "render", "defaultFont", "FredokaOne", "render.defaultFont"},
        {R"({"render": {"vsync": "yes"}})", "render", "vsync", true, "render.vsync"},
        {R"({"render": {"safeArea": [0, 0, 2, 1]}})", "render", "safeArea", json({0, 0, 1, 1}), "safeArea"},
        {R"({"physics": {"velocityIterations": 2000000000}})", "physics", "velocityIterations", 8,
         "velocityIterations"},
        {R"({"physics": {"positionIterations": -1}})", "physics", "positionIterations", 3,
         "positionIterations"},
        {R"({"physics": {"gravity": [0, 1e39]}})", "physics", "gravity", json({0, -9.81}), "physics.gravity"},
        {R"({"physics": {"gravity": "down"}})", "physics", "gravity", json({0, -9.81}), "physics.gravity"},
        {R"({"services": {"ads_fill_rate": 2}})", "services", "ads_fill_rate", 1.0, "ads_fill_rate"},
        {R"({"services": {"remote_config_url": 7}})", "services", "remote_config_url", "",
         "remote_config_url"},
        {R"({"render": {"width": 720}})", "render", "width", 720, ""},
        {R"({"physics": {"gravity": [1.5, -20]}})", "physics", "gravity", json({1.5, -20}), ""},
    };
    // There is no services section here and no vsync, safeArea or defaultFont, so the values
    // expected for those have to be filled in by Merge and cannot come from this base.
    const json base = {{"render", {{"width", 540}, {"height", 960}}}, {"physics", {{"gravity", {0, -9.81}}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.override);
        qe::ClearLog();
        const json merged = qe::Settings::Merge(base, c.override, "test");
        ASSERT_TRUE(merged.contains(c.section));
        // A missing key reads as null and fails the comparison instead of throwing.
        EXPECT_EQ(merged[c.section].value(c.key, json()), c.expected);
        if (*c.logged)
            EXPECT_TRUE(LoggedError(c.logged));
        else
            EXPECT_TRUE(qe::LogLines().empty());
    }
}

TEST(SettingsCheck, BrokenOverridesKeepTheShippedSettings) {
    // The brackets are balanced, so this is well-formed JSON and has to be refused for its depth,
    // not for its syntax.
    const std::string deep = "{\"render\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    struct Case {
        std::string text;
        const char* logged;
    };
    const Case cases[] = {
        {deep, "nested deeper than"},
        {R"({"render": 5})", "render must be an object"},
        {R"([1, 2])", "must hold a JSON object"},
        {"{\"render\": {\"defaultFont\": \"\xff\"}}", "not valid JSON"},
    };
    // 600 differs from the 540 used above, so finding it afterwards shows that the base's own
    // value survived.
    const json base = {{"render", {{"width", 600}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        qe::ClearLog();
        const json merged = qe::Settings::Merge(base, c.text, "test");
        EXPECT_TRUE(LoggedError(c.logged));
        // That text is a valid object whose render entry alone is refused, and the merged result
        // then has no such section. The other three are turned down whole and leave the base's 600
        // in place.
        const bool sectionGone = std::string(c.logged) == "render must be an object";
        EXPECT_EQ(merged.contains("render"), !sectionGone);
        if (!sectionGone) {
            EXPECT_EQ(merged["render"]["width"], 600);
        }
    }
}

// The rules describe the shipped file: it loads without a word.
TEST(SettingsCheck, ShippedSettingsPassEveryRule) {
    qe::ClearLog();
    ASSERT_TRUE(qe::Settings::Load());
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(qe::LogLines().empty()) << qe::LogLines().front().text;
}

}  // namespace
