#pragma once
#include <string>

#include "platform/core/math.hpp"

namespace quillo {

// Where a level's interactive objects may be, in level coordinates (x 0 at
// the middle, the root at the origin). Read from assets/level_screen.json,
// which the level scripts' builder reads too, so both judge by one set of numbers.
struct ScreenRules final {
    float rootY = 0.8f;            // where the hub places a level's root (world units)
    float screenHalfWidth = 2.8f;  // what every phone shows across
    float playMinX = -2.7f, playMaxX = 2.7f;
    float playMinY = -3.5f, playMaxY = 1.9f;  // below: walk/action buttons; above: star slots, portrait
    float cornerX = 1.75f, cornerY = 1.55f;    // |x| > cornerX and y > cornerY: pause, skip, hint

    // The shipped numbers; on a missing or malformed file, a log line and the defaults above.
    static const ScreenRules& Shipped();
    // False with error when the file is missing or a number is absent, not finite or out of order.
    static bool Load(const std::string& path, ScreenRules& out, std::string& error);

    // Inside the play area and out of the top corners.
    bool InPlay(qe::Vec2 p) const;
    // On screen across (|x| within the screen) and over a HUD area: above or below the play band, or
    // in a top corner.
    bool InHud(qe::Vec2 p) const;
};

}  // namespace quillo
