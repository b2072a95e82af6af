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
// A copy: worker threads may log while the main thread reads.
std::vector<LogLine> LogLines();
void ClearLog();
void SetLogEcho(bool echo);

}  // namespace qe
