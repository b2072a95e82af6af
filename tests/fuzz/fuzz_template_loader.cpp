// Any bytes as a template (scene, prefab or level): parsed with the depth
// limit, validated, built for real and stepped one frame of physics.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/json_reader.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/resources/resources.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        qe::SetLogEcho(false);
        return true;
    }();
    (void)quiet;
    nlohmann::json doc;
    if (!qe::JsonReader::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", doc)) {
        qe::ClearLog();
        return 0;
    }
    std::vector<std::string> errors;
    qe::Resources::Validate(doc, "fuzz.json", errors);
    if (qe::GameObject* root = qe::Resources::Instantiate(doc, "fuzz.json")) {
        (void)root;
        qe::World::Get().Step(1.0f / 60.0f);
    }
    qe::World::Get().Reset();
    qe::ClearLog();
    return 0;
}
