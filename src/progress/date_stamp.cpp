/*
 * Stores a local date and time as six integer preferences and later turns them back into the
 * seconds passed since. Write and ElapsedSeconds build their key names through the same Key and
 * kFields, so each character's stamp and the global one stay apart.
 */
#include "progress/date_stamp.hpp"

#include "platform/prefs/prefs.hpp"
#include "platform/time/clock.hpp"

namespace quillo {

namespace {
// The order must match values in Write and the indexes 0 to 5 in ElapsedSeconds.
constexpr const char* kFields[6] = {"_YEAR", "_MONTH", "_DAY", "_HOUR", "_MINUTE", "_SECOUND"};
}

// Key("_DAY", 2) gives "_DAY2"; with kGlobal the literal stays bare.
std::string DateStamp::Key(const char* literal, int character) {
    return character == kGlobal ? std::string(literal) : std::string(literal) + std::to_string(character);
}

void DateStamp::Write(int character) {
    qe::LocalDateTime now = qe::Clock::Now();
    const int values[6] = {now.year, now.month, now.day, now.hour, now.minute, now.second};
    qe::Prefs::Group stamp;  // half a stamp is a date no clock showed
    for (int i = 0; i < 6; ++i) qe::Prefs::SetInt(Key(kFields[i], character), values[i]);
}

double DateStamp::ElapsedSeconds(int character) {
    qe::LocalDateTime t;
    t.year = qe::Prefs::GetInt(Key(kFields[0], character), 0);
    t.month = qe::Prefs::GetInt(Key(kFields[1], character), 0);
    t.day = qe::Prefs::GetInt(Key(kFields[2], character), 0);
    t.hour = qe::Prefs::GetInt(Key(kFields[3], character), 0);
    t.minute = qe::Prefs::GetInt(Key(kFields[4], character), 0);
    t.second = qe::Prefs::GetInt(Key(kFields[5], character), 0);
    auto stamped = qe::Clock::FromLocal(t);
    if (!stamped) return 0.0;
    return double(qe::Clock::NowEpoch() - *stamped);
}

}  // namespace quillo
