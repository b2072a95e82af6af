/*
 * Runs the game binary as a child process and judges it by what it leaves on disk: a JSON report,
 * screenshots and the picture saved to the gallery folder. Run writes the settings and the script,
 * launches the game and returns the parsed report, from which Inspected and Pixel's callers take
 * their evidence. The three tests change only the capture switch and the picture's path, so a
 * difference in outcome can be traced to one of them.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The capture build as a store-video maker runs it: a level, the picked
// picture behind it, the panel's controls, the saved screen.
class CaptureModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep parallel runs in separate folders, and the removal
        // below clears what a former process with the same id may have left.
        dir_ = fs::temp_directory_path() / ("quillo-capture-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 96, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 255, 255));
        // Zero means the picture was written. A failed ASSERT in SetUp keeps the test body from
        // running without its input.
        ASSERT_EQ(IMG_SavePNG(s, (dir_ / "picked.png").c_str()), 0);
        SDL_FreeSurface(s);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Puts the caller's steps behind a common start: half a second of waiting, the call that
    // begins play with argument 1, and one more second for the level. The settings file carries
    // just the capture section.
    json Run(const json& capture, const std::string& steps) {
        std::ofstream(dir_ / "settings.json") << json{{"capture", capture}}.dump();
        json script = json::parse(R"([{"wait": 0.5},
            {"call": "CanvasManager.onplayGAME", "args": [1]}, {"wait": 1.0}])");
        for (const auto& s : json::parse(steps)) script.push_back(s);
        // Turns bare names such as ui.png into full paths in the test's folder, so the pictures
        // land where the test looks, whatever the working directory is.
        for (auto& s : script)
            if (s.contains("screenshot"))
                s["screenshot"] = (dir_ / s["screenshot"].get<std::string>()).string();
        std::ofstream(dir_ / "script.json") << script.dump();
        const std::string cmd = std::string(QUILLO_BINARY) + " --headless --scene 3 --settings " +
                                (dir_ / "settings.json").string() + " --data-dir " +
                                (dir_ / "data").string() + " --script " + (dir_ / "script.json").string() +
                                " --report " + (dir_ / "report.json").string() + " >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        std::ifstream in(dir_ / "report.json");
        // Parsing with exceptions off gives a discarded value for a broken report, and a missing
        // file gives null, so the exit check below still runs and reports.
        json report = in ? json::parse(in, nullptr, false) : json();
        // The status from system() is encoded and has to be unpacked; a process ended by a signal
        // fails the first half. The game's own output is thrown away, so the report is printed as
        // the explanation.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << report.dump(2);
        return report;
    }
    // Converts to one pixel format first, so that pictures stored in different formats can be
    // compared by value. A picture that cannot be loaded counts as a failure and reads as 0.
    static uint32_t Pixel(const fs::path& png, int x, int y) {
        SDL_Surface* s = IMG_Load(png.c_str());
        EXPECT_NE(s, nullptr) << png;
        if (!s) return 0;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        // The pitch is the row length in bytes, padding included, and a pixel takes 4. In an
        // unpadded 540-wide picture the pitch is 2160, so (470, 480) is at 480 * 540 + 470 =
        // 259670.
        const uint32_t p = static_cast<const uint32_t*>(rgba->pixels)[y * rgba->pitch / 4 + x];
        SDL_FreeSurface(rgba);
        return p;
    }
    // Fields of the n-th inspected component.
    static json Inspected(const json& report, size_t n) { return report["inspect"].at(n)["fields"]; }
    fs::path dir_;
};

TEST_F(CaptureModeTest, ThePickedPictureIsTheBackgroundAndTheSavedScreenLeavesThePanelOut) {
    // The panel is awaited before the screenshot call and again after it, because the call must
    // leave the panel showing. The ui.png picture is taken with the panel up, as the counterpart
    // to both the saved picture and noui.png.
    const json report = Run({{"enabled", true}, {"image_path", (dir_ / "picked.png").string()}},
                            R"([{"inspect": "SpriteRenderer", "on": "Background"},
                                {"until": {"active": "CapturePanel"}, "timeout": 0.1},
                                {"call": "ModeMaketing.TakeScreenshotAndSave"}, {"wait": 0.1},
                                {"until": {"active": "CapturePanel"}, "timeout": 0.1},
                                {"screenshot": "ui.png"},
                                {"call": "ModeQuayVideo.OffUi"}, {"frames": 1},
                                {"screenshot": "noui.png"}])");
    EXPECT_EQ(Inspected(report, 0)["sprite"], "capture_background");
    const fs::path saved = dir_ / "data" / "GalleryTest" / "Image.png";
    ASSERT_TRUE(fs::exists(saved));
    SDL_Surface* shot = IMG_Load(saved.c_str());
    ASSERT_NE(shot, nullptr);
    // The width is that of the screen, not the 64 of the picked picture, so the file is a capture
    // and not a copy of the pick.
    EXPECT_EQ(shot->w, 540);
    SDL_FreeSurface(shot);
    bool logged = false;
    // Searching backwards from position 0 can match only at the start of the line, which makes
    // this a prefix test.
    for (const auto& l : report["log"])
        logged |= l.get<std::string>().rfind("Media save result: True", 0) == 0;
    EXPECT_TRUE(logged);
    // Where the capture panel stands on screen, the saved picture shows the level.
    EXPECT_NE(Pixel(saved, 470, 480), Pixel(dir_ / "ui.png", 470, 480));
    // The top panel's strip is gone once the interface is hidden.
    EXPECT_NE(Pixel(dir_ / "ui.png", 270, 20), Pixel(dir_ / "noui.png", 270, 20));
}

TEST_F(CaptureModeTest, AnOrdinaryBuildShowsNoControlsAndKeepsTheLevelsBackground) {
    // Passes the same valid picture as the capture test, so the switch alone accounts for the
    // level keeping its background.
    const json report = Run({{"enabled", false}, {"image_path", (dir_ / "picked.png").string()}},
                            R"([{"inspect": "SpriteRenderer", "on": "Background"},
                                {"call": "ModeMaketing.OnOffUiSlider"}, {"frames": 1},
                                {"inspect": "CanvasGroup", "on": "Canvas"}])");
    EXPECT_NE(Inspected(report, 0)["sprite"], "capture_background");
    // The same call brings alpha to 0 when capture is enabled, as the cancelled pick shows.
    EXPECT_EQ(Inspected(report, 1)["alpha"], 1.0) << "fading needs the capture build";
    for (const auto& l : report["log"])
        EXPECT_EQ(l.get<std::string>().find("capture mode"), std::string::npos);
}

TEST_F(CaptureModeTest, ACancelledPickKeepsTheLevelsBackground) {
    // An empty path plays the cancelled pick. Capture stays enabled, and the alpha of 0 at the end
    // proves it, so the background was kept because of the path and not because the mode was off.
    const json report = Run({{"enabled", true}, {"image_path", ""}},
                            R"([{"inspect": "SpriteRenderer", "on": "Background"},
                                {"call": "ModeMaketing.OnOffUiSlider"}, {"frames": 1},
                                {"inspect": "CanvasGroup", "on": "Canvas"}])");
    EXPECT_NE(Inspected(report, 0)["sprite"], "capture_background");
    EXPECT_EQ(Inspected(report, 1)["alpha"], 0.0);
}

}  // namespace
