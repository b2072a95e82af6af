/*
 * Writes each line to stderr while echo is on and stores it in a shared list, with one mutex held
 * over both so the two keep the same order.
 */
#include "platform/core/log.hpp"

#include <cstdio>
#include <mutex>

namespace qe {
namespace {
std::vector<LogLine>& Lines() {
    static std::vector<LogLine> lines;
    return lines;
}
bool gEcho = true;
std::mutex gMutex;
constexpr size_t kMaxKept = 20000;

void Add(bool error, std::string_view text) {
    std::lock_guard lock(gMutex);
    if (gEcho) std::fprintf(stderr, "%s%.*s\n", error ? "[error] " : "", int(text.size()), text.data());
    auto& lines = Lines();
    // Once 20000 lines are kept, later ones can still be echoed but are not stored, which bounds
    // the list.
    if (lines.size() < kMaxKept) lines.push_back({error, std::string(text)});
}
}  // namespace

void Log(std::string_view text) { Add(false, text); }
void LogError(std::string_view text) { Add(true, text); }
const std::vector<LogLine>& LogLines() { return Lines(); }
void ClearLog() {
    std::lock_guard lock(gMutex);
    Lines().clear();
}
void SetLogEcho(bool echo) { gEcho = echo; }

}  // namespace qe
