#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillo {

struct CommandLine {
    bool help = false;
    bool headless = false;
    bool drawEveryFrame = false;  // headless: rasterise every frame, not only for screenshots
    std::string dataDir;      // empty: the platform's preference folder
    std::optional<uint64_t> seed;
    std::string clock;        // "YYYY-MM-DDTHH:MM:SS" local time to start from
    std::string settings;     // settings file overriding assets/settings.json
    std::string scene;        // build index or scene name to start in
    std::string script;       // headless driver script
    std::string report;       // where the driver writes its report
    int width = 0, height = 0;
    std::string error;        // non-empty when the arguments could not be read
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace quillo
