#pragma once
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class Text;
class Image;
class Slider;
}  // namespace qe

namespace quillo {

// The pause dialog: the game stays frozen while it is open; sound and music
// switches (the home screen's settings), restart and the way to the map,
// both at the cost of a heart.
class pauseManager final : public qe::Component {
public:
    static constexpr float kSwitchSeconds = 0.1f;

    // Scene wiring.
    qe::Ref<qe::Slider> SlideIconSound, SlideIconMusic;
    qe::Ref<qe::Image> BgSound, BgMusic;
    std::string BgOn, BgOff;  // switch backgrounds
    qe::Ref<qe::Text> txtSoundOn, txtSoundOff, txtMusixcOn, txtMusicOff;
    qe::Ref<qe::GameObject> IconSound, IconMusic, AreYouSure, loseandwin, selectLevel;

    // State.
    int indexSound = 1, indexMusic = 1;
    bool setTouchSound = true, setTouchMusic = true;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Close();
    void Replay();
    void openAREyS();
    void OnSound();
    void OnMusic();
    void downSound();
    void downMusic();
    void showInter();
    void OnShop() {}

    static void Describe(qe::Describer<pauseManager>& d);

private:
    struct Switch {
        int* index;
        bool* touch;
        qe::Ref<qe::Slider>* slider;
        qe::Ref<qe::Image>* bg;
        qe::Ref<qe::Text>* on;
        qe::Ref<qe::Text>* off;
        const char* key;
        bool music;
    };
    Switch SoundSwitch();
    Switch MusicSwitch();
    void Draw(const Switch& s);
    void Flip(const Switch& s);
    void Take(const Switch& s, int value);
    void DragEnded(const Switch& s);
};

}  // namespace quillo
