#pragma once
#include <string>

namespace quillo {

// Six integer keys holding a local moment ("_YEAR" .. "_SECOUND"), global for
// the heart clock or suffixed with a character index for skin trials.
class DateStamp {
public:
    static constexpr int kGlobal = -1;
    static void Write(int character = kGlobal);
    // Seconds from the stamped moment to now. A stamp that is not a date (an
    // absent key reads year 0) counts as written now, so nothing is credited.
    static double ElapsedSeconds(int character = kGlobal);
    static std::string Key(const char* literal, int character);
};

}  // namespace quillo
