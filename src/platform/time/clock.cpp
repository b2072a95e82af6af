/*
 * Tells the time from one of two sources, picked by manual_: system time plus offset_, or
 * manualEpoch_ alone. Set and SetLocal switch to the manual source and UseSystem switches back,
 * dropping any offset. Text passes through Parse, which checks its fields with FromLocal, before
 * it can set the clock.
 */
#include "platform/time/clock.hpp"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace qe {

int64_t Clock::NowEpoch() {
    // Rounds down rather than toward zero, so -0.5 gives -1 and seconds stay evenly long on both
    // sides of the epoch.
    if (manual_) return int64_t(std::floor(manualEpoch_));
    return int64_t(std::time(nullptr)) + int64_t(offset_);
}

LocalDateTime Clock::Now() { return ToLocal(NowEpoch()); }

LocalDateTime Clock::ToLocal(int64_t epoch) {
    std::time_t t = std::time_t(epoch);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::optional<int64_t> Clock::FromLocal(const LocalDateTime& l) {
    // Years a phone's clock can show; past them mktime's arithmetic overflows.
    if (l.year < 1900 || l.year > 9999 || l.month < 1 || l.month > 12 || l.day < 1 || l.day > 31 || l.hour < 0 ||
        l.hour > 23 || l.minute < 0 || l.minute > 59 || l.second < 0 || l.second > 60)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = l.year - 1900;
    tm.tm_mon = l.month - 1;
    tm.tm_mday = l.day;
    tm.tm_hour = l.hour;
    tm.tm_min = l.minute;
    tm.tm_sec = l.second;
    // A negative value lets mktime work out whether daylight saving applies at that moment.
    tm.tm_isdst = -1;
    std::time_t t = mktime(&tm);
    if (t == std::time_t(-1)) return std::nullopt;
    return int64_t(t);
}

std::string Clock::Format(const LocalDateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buf;
}

std::optional<LocalDateTime> Clock::Parse(const std::string& text) {
    LocalDateTime t;
    char sep = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%d%c%d:%d:%d", &t.year, &t.month, &t.day, &sep, &t.hour, &t.minute,
                    &t.second) != 7 ||
        (sep != 'T' && sep != ' '))
        return std::nullopt;
    if (!FromLocal(t)) return std::nullopt;
    return t;
}

void Clock::Set(int64_t epoch) {
    manual_ = true;
    manualEpoch_ = double(epoch);
}

bool Clock::SetLocal(const std::string& text) {
    auto t = Parse(text);
    if (!t) return false;
    // The dereference holds because Parse has already converted these same fields with FromLocal.
    Set(*FromLocal(*t));
    return true;
}

void Clock::UseSystem() {
    manual_ = false;
    offset_ = 0;
}

void Clock::Advance(double seconds) {
    if (manual_)
        manualEpoch_ += seconds;
    else
        offset_ += seconds;
}

void Clock::Tick(double unscaledSeconds) {
    // System time moves by itself; adding frame time there as well would count it twice.
    if (manual_) manualEpoch_ += unscaledSeconds;
}

}  // namespace qe
