// The game's shipped sound set: every clip the audio manager names exists in
// assets/audio/sounds.json and renders to something usable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "audio_test_support.hpp"
#include "platform/audio/sound_bank.hpp"
#include "platform/audio/synth.hpp"
#include "platform/core/log.hpp"

using audio_test::Frames;
using audio_test::Peak;
using audio_test::ZeroCrossings;
using Json = nlohmann::json;

namespace {

enum class Group { Menu, Reward, Result, Hint, Character, Level, Enemy };

struct Clip {
    const char* name;
    Group group;
    double maxSeconds = 4.0;  // clips restarted on a short timer must end before the next start
};

// The audio manager's clip fields, by group.
const Clip kClips[] = {
    {"soundLogo", Group::Menu},
    {"soundName", Group::Menu},
    {"soundBtnChoice", Group::Menu},
    {"soundBtnBack", Group::Menu},
    {"soundBtnBuyCompl", Group::Menu},
    {"soundBtnBuyError", Group::Menu},
    {"soundbtnIndirect", Group::Menu},
    {"soundbtnLive", Group::Menu},
    {"soundClaimTap", Group::Menu},
    {"sound3btnVictory", Group::Menu},
    {"soundCoinMoveFirst", Group::Reward},
    {"soundCoinMoveEnd", Group::Reward, 0.8},  // restarted 0.8 s after each coin flight
    {"soundColectStar", Group::Reward},
    {"soundColectStarMoveEnd", Group::Reward},
    {"soundStarTap", Group::Reward},
    {"soundStarOpenGate", Group::Reward},
    {"soundunLock", Group::Reward},
    {"soundOpenChest", Group::Reward},
    {"soundVictoryPaper", Group::Reward},
    {"soundLose", Group::Result},
    {"soundLoseUnHeath", Group::Result},
    {"soundVictory", Group::Result},
    {"soundCharHappy", Group::Result},
    {"soundLoseDarivo", Group::Result},
    {"soundVictoryDarivo", Group::Result},
    {"soundButtonHind", Group::Hint},
    {"soundTiouchHindHide", Group::Hint},
    {"soundColectionHindHide", Group::Hint},
    {"soundChoiceDarivo", Group::Character},
    {"soundChoiceVodoro", Group::Character},
    {"soundJumpDarivo", Group::Character},
    {"soundJumpVodoro", Group::Character},
    {"soundDieDarivo", Group::Character},
    {"soundDieVodoro", Group::Character},
    {"VW_KP_GP_BogaChoice", Group::Character},
    {"VW_KP_GP_BogaJump", Group::Character},
    {"VW_KP_GP_BogaSkill", Group::Character},
    {"ZQ_GP_Bumbi_choice1", Group::Character},
    {"ZQ_GP_Bumbi_Bum", Group::Character},
    {"ZQ_GP_Umbru", Group::Character},
    {"ZQ_GP_Giraffe", Group::Character},
    {"soundGat", Group::Level},
    {"soundFall", Group::Level},
    {"soundLava", Group::Level},
    {"soundloxo", Group::Level},
    {"soundThangMay", Group::Level},
    {"soundWheel", Group::Level},
    {"soundPoc", Group::Level},
    {"soundWaterDrop", Group::Level},
    {"soundWaterColiderLava", Group::Level},
    {"VW_KP_GP_Blover1", Group::Level},
    {"VW_KP_GP_Blover2", Group::Level, 0.4},  // repeats every 0.4 s while a flower flies
    {"VW_KP_GP_Blover3", Group::Level},
    {"VW_KP_GP_Portal", Group::Level},
    {"VW_KP_GP_LotusMove", Group::Level, 0.4},  // repeats every 0.4 s
    {"VW_KP_GP_SnaiMove", Group::Level, 0.2},   // repeats every 0.2 s
    {"VW_KP_GP_WaterGD", Group::Level},
    {"ZQ_GP_Button_magic", Group::Level},
    {"ZQ_GP_Broken_lavar", Group::Level},
    {"VW_KP_GP_SpiderAppear", Group::Enemy},
    {"VW_KP_GP_SpiderTouch", Group::Enemy},
    {"ZQ_GP_Enemi_lavar", Group::Enemy},
    {"ZQ_GP_Enemi_lavar_die", Group::Enemy},
    {"ZQ_GP_Enemi_lavar_attack", Group::Enemy},
};

struct Loop {
    const char* name;
    bool music;  // music runs 8 to 16 bars of 4/4; effect loops may be short
};
const Loop kLoops[] = {
    {"musicMenu", true},  {"musicGameplay0", true}, {"musicGameplay1", true},
    {"loopLever", false}, {"loopWheel", false},     {"loopFoot", false},
};

int ErrorCount() {
    int n = 0;
    for (auto& l : qe::LogLines()) n += l.error;
    return n;
}

double Db(double v) {
    return 20.0 * std::log10(std::max(v, 1e-9));
}

// Loudness as heard: RMS of the loudest 100 ms, so a long quiet tail does not count against a clip.
double LoudestWindowDb(const std::vector<int16_t>& s) {
    const size_t n = Frames(s), win = std::min<size_t>(n, qe::Synth::kRate / 10);
    std::vector<double> sq(n);
    for (size_t i = 0; i < n; ++i) {
        const double m = (s[2 * i] + s[2 * i + 1]) / 65534.0;
        sq[i] = m * m;
    }
    double acc = 0, best = 0;
    for (size_t i = 0; i < n; ++i) {
        acc += sq[i];
        if (i >= win) acc -= sq[i - win];
        best = std::max(best, acc);
    }
    return Db(std::sqrt(best / double(std::max<size_t>(win, 1))));
}

std::vector<int16_t> RenderShipped(const std::string& name) {
    const Json* def = qe::SoundBank::Find(name);
    return def ? qe::Synth::Render(*def, name) : std::vector<int16_t>{};
}

TEST(SoundSet, EveryClipRendersCleanlyAndGroupsAreEvenlyLoud) {
    qe::SoundBank::Reload();
    qe::ClearLog();
    std::map<Group, std::vector<std::pair<std::string, double>>> loudness;
    for (const Clip& c : kClips) {
        SCOPED_TRACE(c.name);
        if (!qe::SoundBank::Find(c.name)) {
            ADD_FAILURE() << "no definition";
            continue;
        }
        const auto s = RenderShipped(c.name);
        const double seconds = double(Frames(s)) / qe::Synth::kRate;
        EXPECT_GE(seconds, 0.03);
        EXPECT_LE(seconds, c.maxSeconds);
        EXPECT_GT(Peak(s), 0.15) << "too quiet";
        EXPECT_LT(Peak(s), 0.95) << "clips";
        loudness[c.group].emplace_back(c.name, LoudestWindowDb(s));
    }
    EXPECT_EQ(ErrorCount(), 0);

    for (auto& [group, clips] : loudness) {
        std::vector<double> levels;
        for (auto& [n, db] : clips) levels.push_back(db);
        std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
        const double median = levels[levels.size() / 2];
        for (auto& [n, db] : clips) EXPECT_NEAR(db, median, 6.0) << n << " against its group";
    }
}

TEST(SoundSet, LoopsAreSeamlessAndMusicIsBarsLong) {
    qe::SoundBank::Reload();
    qe::ClearLog();
    for (const auto& [name, music] : kLoops) {
        SCOPED_TRACE(name);
        const Json* def = qe::SoundBank::Find(name);
        ASSERT_NE(def, nullptr);
        ASSERT_TRUE(def->value("loop", false));
        const double beats = def->value("beats", 0.0), bpm = def->value("bpm", 120.0);
        if (music) {
            EXPECT_GE(beats, 8 * 4.0);
            EXPECT_LE(beats, 16 * 4.0);
        }
        const auto s = RenderShipped(name);
        ASSERT_EQ(Frames(s), qe::Synth::LoopFrames(beats, bpm));
        EXPECT_GT(Peak(s), 0.3);
        EXPECT_LT(Peak(s), 0.95);
        // The jump from the last frame back to the first is no bigger than any step inside.
        int maxStep = 0;
        for (size_t i = 2; i < s.size(); ++i) maxStep = std::max(maxStep, std::abs(s[i] - s[i - 2]));
        for (size_t ch = 0; ch < 2; ++ch) EXPECT_LE(std::abs(s[s.size() - 2 + ch] - s[ch]), maxStep + 1);
        // Loops sit under the one-shots, never above the loudest of them.
        EXPECT_LT(LoudestWindowDb(s), -6.0);
    }
    EXPECT_EQ(ErrorCount(), 0);
}

TEST(SoundSet, VoiceRepeatAndSlide) {
    // repeat plays the notes again as if written out.
    const auto repeated =
        qe::Synth::Render(Json::parse(R"({"bpm":240,"voices":[{"notes":[[60,1],[64,1]],"repeat":3}]})"));
    const auto written = qe::Synth::Render(
        Json::parse(R"({"bpm":240,"voices":[{"notes":[[60,1],[64,1],[60,1],[64,1],[60,1],[64,1]]}]})"));
    ASSERT_FALSE(repeated.empty());
    EXPECT_EQ(repeated, written);

    // slide glides each note by that many semitones: an octave up doubles the pitch by the end.
    const auto slid = qe::Synth::Render(Json::parse(
        R"({"bpm":60,"voices":[{"notes":[[69,1]],"slide":12,"gate":1,"release":0.002,"attack":0.001}]})"));
    const size_t n = Frames(slid), tenth = qe::Synth::kRate / 10;
    ASSERT_GT(n, 2 * tenth);
    const int start = ZeroCrossings(slid, 0, tenth), end = ZeroCrossings(slid, n - tenth, n);
    EXPECT_NEAR(double(end) / start, std::exp2(0.9), 0.08);  // window centres 0.9 of the glide apart
}

}  // namespace
