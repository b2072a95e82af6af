#pragma once
#include <string>

namespace quillo {

// The heart refill rules shared by every scene that shows or saves the clock.
class HeartClock {
public:
    static constexpr int kFull = 5;
    struct Credit {
        int hearts = 0;
        double timeLeft = 0;  // seconds until the next heart
    };
    // Seconds per heart: "Life_Time" minutes (30 when absent).
    static float Period();
    // "{0:00}:{1:00}" of whole minutes and seconds; three minute digits past 99.
    static std::string Format(float seconds);
    // Saves "TimeHeath" and the global stamp (pause, quit, before a scene change).
    static void Save(int hearts, float timeLeft);
    // Hearts earned by `elapsed` seconds away from a clock saved with `saved`
    // seconds left: one per period up to full, and the time left of the one
    // running (P - x mod P, where x is the time since the saved clock ran out).
    static Credit Credited(int hearts, double saved, double elapsed, double period);
    // At start, and when the app comes back from the background: credits the
    // time since the stamp and re-stamps it in the same commit, so a start cut
    // short never credits the same time twice.
    static void CreditClosedTime();
};

}  // namespace quillo
