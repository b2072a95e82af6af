/*
 * Turns the argument list into a CommandLine record and holds the help text. Parsing goes left to
 * right and ends at the first problem, which is left as text in cl.error; nothing is printed or
 * opened here. The caller must look at cl.error before it uses the other fields, since they may be
 * half filled.
 */
#include "app/command_line.hpp"

#include <charconv>
#include <cstdio>

namespace quillo {
namespace {
// Build indices are small; anything longer is a typo, not a scene.
constexpr int kMaxSceneIndex = 99;
}  // namespace

std::string UsageText() {
    return "usage: quillo [options]\n"
           "  --help                 show this text\n"
           "  --headless             run without a window, 1/60 s per frame\n"
           "  --draw-every-frame     headless: draw every frame, not only for screenshots\n"
           "  --data-dir DIR         folder of the player's data (preferences, analytics)\n"
           "  --seed N               seed of the random source\n"
           "  --clock TIME           start the wall clock at local TIME (YYYY-MM-DDTHH:MM:SS)\n"
           "  --settings FILE        settings overriding assets/settings.json\n"
           "  --scene N|NAME         start in scene N (0 boot, 1 home, 2 shop, 3 map) or a named scene\n"
           "  --script FILE          play a driver script (JSON list of steps)\n"
           "  --report FILE          write the driver's report (JSON) to FILE\n"
           "  --size WxH             window size (default 540x960)\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    // Moves the caller's i onto the value, so the loop doesn't read it as an option. The next
    // argument is taken whatever it looks like: "--scene --headless" asks for a scene named
    // "--headless".
    auto value = [&](size_t& i, const std::string& name) -> std::string {
        if (i + 1 >= args.size()) {
            cl.error = name + " needs a value";
            return {};
        }
        return args[++i];
    };
    for (size_t i = 0; i < args.size() && cl.error.empty(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h")
            cl.help = true;
        else if (a == "--headless")
            cl.headless = true;
        else if (a == "--draw-every-frame")
            cl.drawEveryFrame = true;
        else if (a == "--data-dir")
            cl.dataDir = value(i, a);
        else if (a == "--clock")
            cl.clock = value(i, a);
        else if (a == "--settings")
            cl.settings = value(i, a);
        else if (a == "--scene") {
            cl.scene = value(i, a);
            int index = 0;
            auto r = std::from_chars(cl.scene.data(), cl.scene.data() + cl.scene.size(), index);
            const bool digits =
                !cl.scene.empty() && cl.scene.find_first_not_of("0123456789") == std::string::npos;
            // "7" and "007" pass, "100" is above the cap, and a number too long for int fails
            // through r.ec. A name skips this test, as does the empty string of a missing value,
            // which keeps its own message.
            if (digits && (r.ec != std::errc() || index > kMaxSceneIndex))
                cl.error =
                    "--scene takes a scene number from 0 to " + std::to_string(kMaxSceneIndex) + " or a name";
        } else if (a == "--script")
            cl.script = value(i, a);
        else if (a == "--report")
            cl.report = value(i, a);
        else if (a == "--seed") {
            std::string v = value(i, a);
            uint64_t n = 0;
            auto r = std::from_chars(v.data(), v.data() + v.size(), n);
            // The r.ptr test refuses trailing text such as "12abc". An empty value leaves the seed
            // unset, so 0 stays usable as a real seed.
            if (!v.empty() && (r.ec != std::errc() || r.ptr != v.data() + v.size()))
                cl.error = "--seed takes a number";
            else if (!v.empty())
                cl.seed = n;
        } else if (a == "--size") {
            std::string v = value(i, a);
            // "720x1280" fills both fields, while "720" fills one and is refused. Init falls back
            // to the settings for a size that isn't above zero.
            if (!v.empty() && std::sscanf(v.c_str(), "%dx%d", &cl.width, &cl.height) != 2)
                cl.error = "--size takes WxH";
        } else {
            cl.error = "unknown option " + a;
        }
    }
    return cl;
}

}  // namespace quillo
