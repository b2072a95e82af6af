/*
 * Declares the sound component around one list macro of clip names. The list is expanded here into
 * string fields and in the source file into their registrations, so a clip added to the list gets
 * both at once. The text of such a field is what PlaySound hands to the shared source, while the
 * mute and music methods switch the long-running ones.
 */
#pragma once
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
// A forward declaration is enough, as this header only names the type inside Ref.
class AudioSource;
}

namespace quillo {

// Every clip the game names, as a field holding the clip's name.
#define QUILLO_AUDIO_CLIPS(X)                                                                                       \
    X(soundLogo) X(soundName) X(soundBtnChoice) X(soundBtnBack) X(soundBtnBuyCompl) X(soundBtnBuyError)             \
    X(soundbtnIndirect) X(soundbtnLive) X(soundClaimTap) X(sound3btnVictory) X(soundCoinMoveFirst)                 \
    X(soundCoinMoveEnd) X(soundColectStar) X(soundColectStarMoveEnd) X(soundStarTap) X(soundStarOpenGate)          \
    X(soundunLock) X(soundOpenChest) X(soundVictoryPaper) X(soundLose) X(soundLoseUnHeath) X(soundVictory)         \
    X(soundCharHappy) X(soundLoseDarivo) X(soundVictoryDarivo) X(soundButtonHind) X(soundTiouchHindHide)           \
    X(soundColectionHindHide) X(soundChoiceDarivo) X(soundChoiceVodoro) X(soundJumpDarivo) X(soundJumpVodoro)      \
    X(soundDieDarivo) X(soundDieVodoro) X(VW_KP_GP_BogaChoice) X(VW_KP_GP_BogaJump) X(VW_KP_GP_BogaSkill)          \
    X(ZQ_GP_Bumbi_choice1) X(ZQ_GP_Bumbi_Bum) X(ZQ_GP_Umbru) X(ZQ_GP_Giraffe) X(soundGat) X(soundFall)             \
    X(soundLava) X(soundloxo) X(soundThangMay) X(soundWheel) X(soundPoc) X(soundWaterDrop)                         \
    X(soundWaterColiderLava) X(VW_KP_GP_Blover1) X(VW_KP_GP_Blover2) X(VW_KP_GP_Blover3) X(VW_KP_GP_Portal)        \
    X(VW_KP_GP_LotusMove) X(VW_KP_GP_SnaiMove) X(VW_KP_GP_WaterGD) X(ZQ_GP_Button_magic) X(ZQ_GP_Broken_lavar)     \
    X(VW_KP_GP_SpiderAppear) X(VW_KP_GP_SpiderTouch) X(ZQ_GP_Enemi_lavar) X(ZQ_GP_Enemi_lavar_die)                 \
    X(ZQ_GP_Enemi_lavar_attack)

// The game's one sound player: a shared one-shot source, three switchable
// loops (lever, wheel, footsteps) and three music tracks, following the
// player's "Sound" and "Music" switches.
class AudioManager final : public qe::Component {
public:
    // Set in Awake and cleared in OnDestroy, so it is null before the component wakes and after it
    // goes; test it before use.
    static AudioManager* Instance;

    // Each of these may be unset; the methods then skip that source.
    qe::Ref<qe::AudioSource> audioSource, audioLever, audioWheel, audiofoot, audioUI, audioGamePlay_0,
        audioGamePlay_1;
    // Only its lowest bit matters when a track is picked; MusicGamePlay raises it by one per call.
    int indexmusicGame = 0;

// The field's name doubles as its default text: soundLogo starts out as "soundLogo".
#define QUILLO_DECLARE_CLIP(name) std::string name = #name;
    QUILLO_AUDIO_CLIPS(QUILLO_DECLARE_CLIP)
#undef QUILLO_DECLARE_CLIP

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void PlaySound(const std::string& clip);
    void soundSchoiceCharacter(int val);
    void soundJumpCharacter(int val);
    void soundDieCharacter(int val);
    void muteAudioLever(bool val);
    void muteAudioWheel(bool val);
    void muteAudioFoot(bool val);
    void setAudio(int val);
    void setMusic(int val);
    void MusicGameUI();
    void MusicGamePlay();
    void MusicMuteGame();

    static void Describe(qe::Describer<AudioManager>& d);

private:
    // Lets one game track be heard and mutes the other; the caller decides about audioUI.
    void UnmuteGameTrack();
};

}  // namespace quillo
