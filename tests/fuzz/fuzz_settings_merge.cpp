// Any bytes as a settings override: merged onto the shipped settings, checked,
// and read by the readers that hand the values to SDL, Box2D and timers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/json_reader.hpp"
#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"
#include "platform/services/ad_behaviour.hpp"
#include "platform/services/services_config.hpp"
#include "platform/ui/safe_area.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const nlohmann::json shipped = [] {
        qe::SetLogEcho(false);
        nlohmann::json j;
        qe::JsonReader::ParseFile(qe::AssetPath("settings.json"), "settings", j);
        return j;
    }();
    nlohmann::json merged =
        qe::Settings::Merge(shipped, std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    qe::Settings::SetForTest(merged);
    const auto& render = qe::Settings::Section("render");
    volatile int w = render.value("width", 540) + render.value("height", 960);
    volatile bool v = render.value("vsync", true);
    (void)render.value("defaultFont", std::string());
    (void)w;
    (void)v;
    (void)qe::SafeArea::Normalized();
    (void)qe::ServicesConfig::RemoteConfigTimeoutSeconds();
    (void)qe::ServicesConfig::RemoteConfigUrl();
    (void)qe::AdBehaviour::FromSettings();
    qe::ClearLog();
    return 0;
}
