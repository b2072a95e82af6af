#include "flow/heart_clock.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/prefs/prefs.hpp"
#include "progress/date_stamp.hpp"
#include "progress/keysave.hpp"

namespace quillo {

float HeartClock::Period() { return float(qe::Prefs::GetInt(Keysave::config_lifeTime_default_30, 30)) * 60.0f; }

std::string HeartClock::Format(float seconds) {
    if (!(seconds > 0)) seconds = 0;
    long whole = long(std::floor(seconds));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld", whole / 60, whole % 60);
    return buf;
}

void HeartClock::Save(int hearts, float timeLeft) {
    qe::Prefs::SetFloat(Keysave::timeheath, hearts >= Keysave::limit_Heath ? Period() : timeLeft);
    DateStamp::Write();
}

void HeartClock::CreditClosedTime() {
    const int h = qe::Prefs::GetInt(Keysave::heath, 0);
    if (h > 4) return;
    const double p = Period();
    const double saved = qe::Prefs::GetFloat(Keysave::timeheath, 0);
    const double e = DateStamp::ElapsedSeconds();
    const double r = saved - e;
    if (r > 0) {
        qe::Prefs::SetFloat(Keysave::timeheath, float(std::min(r, p)));
        return;
    }
    int hearts = h + 1;
    double x = e - saved;  // time since the saved countdown ran out
    if (h < 4) {
        while (x >= p && hearts < kFull) {
            ++hearts;
            x -= p;
        }
    }
    qe::Prefs::SetInt(Keysave::heath, hearts);
    qe::Prefs::SetFloat(Keysave::timeheath, float(std::min(x, p)));
}

}  // namespace quillo
