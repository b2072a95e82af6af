// quillo-levels: checks level templates against the contract every level must meet.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "play/level_contract.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2 || args[0] != "validate") {
        std::fprintf(stderr, "usage: quillo-levels validate FILE...\n");
        return 2;
    }
    qe::SetLogEcho(false);
    int bad = 0;
    for (size_t i = 1; i < args.size(); ++i) {
        auto errors = quillo::LevelContract::CheckFile(args[i]);
        if (errors.empty()) {
            std::printf("ok %s\n", args[i].c_str());
            continue;
        }
        ++bad;
        for (const auto& e : errors) std::printf("%s\n", e.c_str());
    }
    return bad ? 1 : 0;
}
