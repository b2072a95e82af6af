#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class Text;
class SpriteRenderer;
}  // namespace qe

namespace quillo {

// The hub of the map and gameplay scene: wallet, level life, stars, the
// heart countdown and the network guard.
class CanvasManager final : public qe::Component {
public:
    static CanvasManager* Instance;

    // Parts of the game that arrive later (map, level-start popup, tutorial). An empty hook skips its step.
    struct Hooks {
        std::function<void(int stars)> popupShowsStars;          // level-start popup's star marks
        std::function<void(bool)> popupSetReplay, popupSetNext;  // its setReplay / setNEXTlEVEL
        std::function<void()> openMoreHearts;                    // map: more-hearts popup
        std::function<void(int level)> unlockLevelInMap;
        std::function<bool(int level)> gateOpen;                 // star gate before a level is open
        std::function<void(int level, bool toGate)> mapMoveOn;   // animate the map character after a skip
        std::function<void(int level, bool toGate)> mapAfterWin;  // star animation on the won node, then on
        std::function<bool()> tutorialRunning;
        std::function<void()> hideTutorial;
    };
    static Hooks& hooks();

    // Scene wiring.
    bool IsModeTest = false;
    qe::Ref<qe::GameObject> ButtonAddCoin, SelectMap, LoadGamePlay, WinPopup, LosePopup, PausePopup, GamePlayUI,
        loseEndwin, loseandwin, MoreHEATH, PopupNotInternet, popupPlayLevel, animHeATH, iconCoinTarget,
        ButtonSkipToturial, _Rate, ConfirmPopup;
    std::vector<qe::Ref<qe::GameObject>> L_starComplite, starMove;
    qe::Ref<qe::Text> txtHeath, txtHeathInMoreHeath, txtHeathILose, txtTimeGetHeath,
        txtTimeGetHeathInMoreHeath, txtTimeCountDown, txtStar, txtTtalCoin, txtTotalHind;
    qe::Ref<qe::SpriteRenderer> BG;

    // State.
    qe::Ref<qe::GameObject> NewLevel, OldLevel;
    std::string SpawnLevel;
    int totalLevel = 250;
    qe::Event<> onCompleteLevel;
    qe::Event<> SetGravityScale;
    int indexlevel = 0, indexlevelplay = 0, indexStarMove = 0;
    std::vector<std::string> nameStarInLevel;
    int starGetinLevel = 0, starInLevel = 0;
    int heath = 0, totalcoin = 0, totalStar = 0, totalHind = 0, valtotalcoin = 0;
    float timeHeath = 0;
    bool setTimeHeath = false;
    bool setRate = false;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Wallet.
    void SetHeath(int val);
    void SetCoin(int val);
    void SetStar(int val);
    void setHind(int val);
    void txtShowHeath(int val);
    void ontimeAnimHeath();
    void checkTimeOut();
    // Stars.
    void ChechGetStarInLevel(const std::string& namestarTemp, qe::Vec3 pos);
    void CompliteLevel();
    int staringameFirst();
    int staringame();
    void checkstarComplite();
    // Level life.
    void btnstartLevel0();
    void btnstartgaemplay();
    void playLevel();
    void onReplay();
    void onReplay(int val);
    void onplayGAME(int val);
    void nextlevelInWin();
    void getlevel();
    void getlevelForWin();
    void PlayLevelInSelectMap(int val);
    void PlayLevelInWin();
    void PlayLevelForSkip();
    void PlayLevelInLose();
    // The more-hearts popup (the map's when it is there).
    void OpenMoreHearts();
    void WinUI(bool val);
    void LoseUI(bool val);
    void OnPause();
    void SkipTutorial();
    void Skip();
    void actionSkip();
    // Rating.
    void checkRate();
    bool funcSetRate() const { return setRate; }
    void onpopupStartforRate();

    // Background sprite number of a template index: levels 0..9 use 0, 150..159 use 15, 160.. start again.
    static int BackgroundFor(int templateIndex) { return (templateIndex % 160) / 10; }
    // Game time frozen: no network, or the pause or quit-confirm dialog open.
    bool Frozen() const;
    // The pause or the quit-confirm dialog is on screen.
    bool DialogOpen() const;

    static void Describe(qe::Describer<CanvasManager>& d);

private:
    bool Spawn(int levelIndexForManager);
    void RemoveLevel(bool raiseFirst);
    void ResetRun();
    void ChooseBackground();
    void ShowCoins(int value);
    void RefreshHeartTexts();
    void Advance(bool forWin);
    void LogLevelStart();
    // The level-start popup for indexlevel (or the rating prompt in its place).
    void OfferLevel();
    qe::Sequence ReloadLevel();
    qe::Sequence CountCoins(int shown);
    qe::Sequence HeartAnimation();
    qe::SequenceHandle coinCount_;
};

}  // namespace quillo
