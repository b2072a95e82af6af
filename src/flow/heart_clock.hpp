#pragma once
#include <string>

namespace quillo {

// The heart refill rules shared by every scene that shows or saves the clock.
class HeartClock {
public:
    static constexpr int kFull = 5;
    // Seconds per heart: "Life_Time" minutes (30 when absent).
    static float Period();
    // "{0:00}:{1:00}" of whole minutes and seconds; three minute digits past 99.
    static std::string Format(float seconds);
    // Saves "TimeHeath" and the global stamp (pause, quit, before a scene change).
    static void Save(int hearts, float timeLeft);
    // At start, before the first scene is chosen: credits the hearts earned
    // while the app was closed.
    static void CreditClosedTime();
};

}  // namespace quillo
