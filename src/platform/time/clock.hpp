#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace qe {

struct LocalDateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool operator==(const LocalDateTime&) const = default;
};

// The wall clock. Runs on system time, or on a set moment (--clock, tests) that
// then moves only with played frames and explicit Advance calls, so headless
// runs are reproducible.
class Clock {
public:
    static int64_t NowEpoch();  // seconds since the epoch
    static LocalDateTime Now();
    static LocalDateTime ToLocal(int64_t epoch);
    // Builds a moment from local fields; nullopt when they do not form a date.
    static std::optional<int64_t> FromLocal(const LocalDateTime& t);
    static std::string Format(const LocalDateTime& t);  // "YYYY-MM-DDTHH:MM:SS"
    static std::optional<LocalDateTime> Parse(const std::string& text);

    static void Set(int64_t epoch);
    static bool SetLocal(const std::string& text);
    static void UseSystem();
    static bool IsManual() { return manual_; }
    static void Advance(double seconds);
    // Called once a frame with unscaled time; moves a manual clock along.
    static void Tick(double unscaledSeconds);

private:
    static inline bool manual_ = false;
    static inline double manualEpoch_ = 0;
    static inline double offset_ = 0;  // added to system time after Advance in system mode
};

}  // namespace qe
