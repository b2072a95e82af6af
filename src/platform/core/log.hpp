#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qe {

// The engine's log: plain and error lines, to stderr and kept for the report.
struct LogLine {
    bool error = false;
    std::string text;
};

void Log(std::string_view text);
void LogError(std::string_view text);
// Writing is safe from any thread; read the kept lines on the main thread
// while no worker logs (tests, the report at the end of a run).
const std::vector<LogLine>& LogLines();
void ClearLog();
void SetLogEcho(bool echo);

}  // namespace qe
