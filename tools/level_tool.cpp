// quillo-levels: checks level templates against the contract every level must
// meet, replays their recorded solutions and draws their thumbnails.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "play/level_contract.hpp"
#include "play/level_replay.hpp"

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: quillo-levels validate FILE...\n"
                 "       quillo-levels replay [--wrong-order] FILE...\n"
                 "       quillo-levels thumbnail FILE OUT.png\n"
                 "       quillo-levels play FILE [WxH]      (opens it in a window to play by hand)\n");
}

int Validate(const std::vector<std::string>& files) {
    int bad = 0;
    for (const auto& f : files) {
        auto errors = quillo::LevelContract::CheckFile(f);
        if (errors.empty()) {
            std::printf("ok %s\n", f.c_str());
            continue;
        }
        ++bad;
        for (const auto& e : errors) std::printf("%s\n", e.c_str());
    }
    return bad ? 1 : 0;
}

// A solution must win; a wrong order must lose.
int Replay(const std::vector<std::string>& files, bool wrongOrder) {
    int bad = 0;
    for (const auto& f : files) {
        nlohmann::json actions;
        std::string error;
        if (!quillo::LevelReplay::ReadActions(f, wrongOrder ? "wrongOrder" : "solution", actions, error)) {
            std::printf("LOSE %s: %s\n", f.c_str(), error.c_str());
            ++bad;
            continue;
        }
        quillo::ReplayResult r = quillo::LevelReplay::Run(f, actions);
        if (!r.error.empty()) {
            std::printf("LOSE %s: %s\n", f.c_str(), r.error.c_str());
            ++bad;
        } else if (r.won) {
            std::printf("WIN %s (%.1f s)\n", f.c_str(), r.seconds);
            if (wrongOrder) ++bad;
        } else {
            std::printf("LOSE %s: %s\n", f.c_str(),
                        r.lost ? "lost" : "neither won nor lost within the time limit");
            if (!wrongOrder || !r.lost) ++bad;
        }
    }
    return bad ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        Usage();
        return 2;
    }
    qe::SetLogEcho(false);
    const std::string cmd = args[0];
    args.erase(args.begin());
    if (cmd == "validate" && !args.empty()) return Validate(args);
    if (cmd == "replay") {
        bool wrongOrder = !args.empty() && args[0] == "--wrong-order";
        if (wrongOrder) args.erase(args.begin());
        if (!args.empty()) return Replay(args, wrongOrder);
    }
    if (cmd == "play" && (args.size() == 1 || args.size() == 2)) {
        quillo::ReplayOptions options;
        if (args.size() == 2 && std::sscanf(args[1].c_str(), "%dx%d", &options.width, &options.height) != 2) {
            Usage();
            return 2;
        }
        qe::SetLogEcho(true);
        std::string error;
        if (quillo::LevelReplay::Play(args[0], options, error)) return 0;
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (cmd == "thumbnail" && args.size() == 2) {
        std::string error;
        if (quillo::LevelReplay::Thumbnail(args[0], args[1], {}, error)) {
            std::printf("ok %s\n", args[1].c_str());
            return 0;
        }
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    Usage();
    return 2;
}
