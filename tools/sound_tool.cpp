// quillo-sound: listen to the procedural sounds without running the game.
//   quillo-sound list                 names defined in assets/audio/sounds.json
//   quillo-sound render NAME OUT.wav  renders that definition to a WAV file
//   quillo-sound bake DIR             renders every definition into DIR for the game (the build does this)
// QUILLO_ASSETS points it at another asset folder.
#include <cstdio>
#include <string>

#include "platform/audio/baked_sounds.hpp"
#include "platform/audio/sound_bank.hpp"
#include "platform/audio/synth.hpp"
#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: quillo-sound list\n"
                 "       quillo-sound render NAME OUT.wav\n"
                 "       quillo-sound bake DIR\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string cmd = argv[1];
    if (cmd == "list" && argc == 2) {
        for (const std::string& n : qe::SoundBank::Names()) std::printf("%s\n", n.c_str());
        return 0;
    }
    if (cmd == "bake" && argc == 3) return qe::BakedSounds::Bake(argv[2]) ? 0 : 1;
    if (cmd == "render" && argc == 4) {
        const std::string name = argv[2];
        const nlohmann::json* def = qe::SoundBank::Find(name);
        if (!def) {
            qe::LogError("no definition '" + name + "' in " + qe::AssetPath("audio/sounds.json"));
            return 1;
        }
        const auto samples = qe::Synth::Render(*def, name);
        if (samples.empty()) return 1;
        if (!qe::Synth::WriteWav(argv[3], samples)) return 1;
        std::printf("%s: %.3f s -> %s\n", name.c_str(),
                    double(samples.size() / qe::Synth::kChannels) / qe::Synth::kRate, argv[3]);
        return 0;
    }
    return Usage();
}
