/*
 * Turns stored hearts and a saved countdown into their present values after time away. Save stores
 * the countdown and stamps the moment through DateStamp; CreditClosedTime later reads both with
 * the heart count, lets Credited do the arithmetic and stores the result with a new stamp.
 * Credited touches no storage, so its result depends on its arguments alone.
 */
#include "flow/heart_clock.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/prefs/prefs.hpp"
#include "progress/date_stamp.hpp"
#include "progress/keysave.hpp"

namespace quillo {

float HeartClock::Period() {
    return float(qe::Prefs::GetInt(Keysave::config_lifeTime_default_30, 30)) * 60.0f;
}

std::string HeartClock::Format(float seconds) {
    // Written as a negated test so that NaN also becomes zero; 125.9 seconds gives 02:05.
    if (!(seconds > 0)) seconds = 0;
    long whole = long(std::floor(seconds));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld", whole / 60, whole % 60);
    return buf;
}

void HeartClock::Save(int hearts, float timeLeft) {
    qe::Prefs::Group change;
    qe::Prefs::SetFloat(Keysave::timeheath, hearts >= Keysave::limit_Heath ? Period() : timeLeft);
    DateStamp::Write();
}

HeartClock::Credit HeartClock::Credited(int hearts, double saved, double elapsed, double period) {
    if (!(period > 0)) period = 1800;
    if (!std::isfinite(saved) || saved < 0) saved = period;  // a clock no run could have saved: a full one
    if (!std::isfinite(elapsed)) elapsed = 0;
    if (hearts > 4) return {hearts, saved};
    const double r = saved - elapsed;
    if (r > 0) return {hearts, std::min(r, period)};
    int h = std::max(hearts, 0) + 1;
    double x = elapsed - saved;  // time since the saved countdown ran out
    if (hearts < 4) {
        // With 1 heart, 600 s saved, 4500 s away and a period of 1800: the first heart makes 2, x
        // is 3900, more is 2, so h is 4 and x drops to 300, leaving 1500 s.
        const double more = std::floor(x / period);
        h = int(std::min<double>(kFull, double(h) + more));
        x -= more * period;
    }
    // The value stored is the time left, not the time since the last heart.
    if (h >= kFull) return {h, period};
    return {h, period - std::fmod(std::max(x, 0.0), period)};
}

void HeartClock::CreditClosedTime() {
    const int h = qe::Prefs::GetInt(Keysave::heath, 0);
    const double p = Period();
    const Credit c =
        Credited(h, qe::Prefs::GetFloat(Keysave::timeheath, float(p)), DateStamp::ElapsedSeconds(), p);
    qe::Prefs::Group change;
    if (c.hearts != h) qe::Prefs::SetInt(Keysave::heath, c.hearts);
    qe::Prefs::SetFloat(Keysave::timeheath, float(c.timeLeft));
    DateStamp::Write();
}

}  // namespace quillo
