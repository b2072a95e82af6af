/*
 * Checks the contact sheet through its two static calls: the caption made from a level's path, and
 * the picture written for a list of levels. The picture is judged by reading the PNG back and
 * comparing its pixel size with the grid arithmetic.
 */
#include "levels/contact_sheet.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/log.hpp"

namespace fs = std::filesystem;

namespace {

TEST(ContactSheet, CaptionsArePlayerNumbers) {
    // A numeric file name counts from 0 and its caption from 1, so 41.json reads 42. A name that
    // is no number is kept whole, extension included.
    EXPECT_EQ(quillo::ContactSheet::Caption("assets/levels/0.json"), "1");
    EXPECT_EQ(quillo::ContactSheet::Caption("/x/levels/41.json"), "42");
    EXPECT_EQ(quillo::ContactSheet::Caption("fixtures/replay_walk.json"), "replay_walk.json");
}

// One card per level in a grid; a level that cannot be drawn still gets its (red) card and fails the call.
TEST(ContactSheet, LaysTheLevelsOutInAGrid) {
    qe::SetLogEcho(false);
    const std::string fx = std::string(QUILLO_FIXTURES_DIR);
    const fs::path out =
        fs::temp_directory_path() / ("quillo-sheet-test-" + std::to_string(getpid()) + ".png");
    quillo::SheetOptions o;
    o.columns = 2;
    std::string err;
    ASSERT_TRUE(quillo::ContactSheet::Write(
        out.string(),
        {fx + "/play/levels/replay_walk.json", fx + "/levels/solver/two_pins.json",
         fx + "/levels/solver/idle_wins.json"},
        o, err))
        << err;
    SDL_Surface* s = IMG_Load(out.string().c_str());
    ASSERT_NE(s, nullptr);
    // Three levels in two columns need two rows, so the sheet is 2 * 188 + 8 = 384 wide and 2 *
    // 368 + 8 = 744 high.
    EXPECT_EQ(s->w, 2 * (180 + 8) + 8);
    EXPECT_EQ(s->h, 2 * (320 + 40 + 8) + 8);
    SDL_FreeSurface(s);

    EXPECT_FALSE(quillo::ContactSheet::Write(out.string(), {fx + "/play/levels/missing.json"}, o, err));
    EXPECT_NE(err.find("1 of 1 levels could not be drawn"), std::string::npos) << err;
    EXPECT_TRUE(fs::exists(out));
    fs::remove(out);
    qe::SetLogEcho(true);
}

}  // namespace
