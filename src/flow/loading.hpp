#pragma once
#include <cstdint>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/sequence/sequence.hpp"

namespace qe {
class Image;
class Slider;
class Text;
}  // namespace qe

namespace quillo {

// The home screen: play, shop, the settings panel with its sound and music
// switches, share and the privacy page, and the heart countdown while the
// screen is open.
class loading final : public qe::Component {
public:
    static constexpr float kSwitchSeconds = 0.1f;
    static constexpr float kMusicDelay = 1.4f;

    qe::Ref<qe::GameObject> MainScreen, LoadingSceneGamepLay, Setting;
    qe::Ref<qe::Slider> SlideIconSound, SlideIconMusic;
    qe::Ref<qe::Image> BgSound, BgMusic;
    std::string BgOn = "switch_track_on", BgOff = "switch_track_off";
    qe::Ref<qe::Text> txtSoundOn, txtSoundOff, txtMusixcOn, txtMusicOff;
    qe::Ref<qe::GameObject> IconSound, IconMusic;
    int indexSound = 1, indexMusic = 1;
    bool setTouchSound = false, setTouchMusic = false;
    int heath = 0;
    float timeHeath = 0;
    bool setTimeHeath = false;
    int64_t tiem_Open = 0;  // Clock epoch seconds

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void onPlay();
    void OnShop();
    void OnSetting();
    void OffSetting();
    void SetSound();
    void SetMusic();
    void downSound();
    void downMusic();
    void ButtonShare();
    void AboutUs();
    void closePrivacy();
    void onSoundChoice();
    void onSoundBack();
    void checkOut();

    // "https://<store host>/store/apps/details?id=<app id>" from the settings.
    static std::string StoreAddress();
    static std::string PrivacyAddress();

    static void Describe(qe::Describer<loading>& d);

private:
    struct Switch {
        int* index;
        bool* touch;
        qe::Ref<qe::Slider>* slider;
        qe::Ref<qe::Image>* bg;
        qe::Ref<qe::Text>* on;
        qe::Ref<qe::Text>* off;
        const char* key;
        bool sound;  // false: music
    };
    qe::Sequence MusicLater();
    Switch SoundSwitch();
    Switch MusicSwitch();
    void Draw(const Switch& s);
    void Apply(const Switch& s);
    void Tap(const Switch& s);
    void DragEnd(const Switch& s);
};

}  // namespace quillo
