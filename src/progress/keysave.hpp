/*
 * Fixes the strings under which progress and settings are stored, the tag names, and the numbers
 * used for totals, rewards and limits, and builds the keys that need an index. Reader and writer
 * of a value meet only through the same string, so both sides should take it from here. The class
 * holds no data that changes; only the sound event is shared at run time.
 */
#pragma once
#include <array>
#include <string>

#include "platform/core/event.hpp"

namespace quillo {

// Tag names, preference keys and tuning constants shared by the whole game.
class Keysave {
public:
    // Preference keys.
    static constexpr const char* level = "Level";
    static constexpr const char* walletstar = "Wallet_Star";
    static constexpr const char* sound = "Sound";
    static constexpr const char* music = "Music";
    // Differs from what StarGetInlevel builds: "StarGetInLevel" has a capital L and no number,
    // "StarGetInlevel_7" a small one, so the two never share a stored value.
    static constexpr const char* starGetInLevel = "StarGetInLevel";
    static constexpr const char* coin = "Coin";
    // The spelling is part of the stored data: a changed literal would read as an absent key and
    // lose the saved hearts.
    static constexpr const char* heath = "Heath";
    static constexpr const char* timeheath = "TimeHeath";
    static constexpr const char* indextabShop = "IndextabShop";
    static constexpr const char* sceneBack = "SceneBack";
    static constexpr const char* Process = "Process";
    static constexpr const char* ProcessChar = "ProcessChar";
    static constexpr const char* ProcessSkin = "ProcessSkin";
    // The literal ends in R, which the constant's name does not show, so SkinAdsKey(2) is
    // "SkinAdsR2".
    static constexpr const char* SkinAds = "SkinAdsR";
    static constexpr const char* TimeSkinAds = "TimeSkinAds";
    static constexpr const char* WinLevel = "WinLevel";
    static constexpr const char* totalHind = "totalHind";
    static constexpr const char* LevelHere = "LevelHere";
    static constexpr const char* checkToturial = "checkToturial";
    static constexpr const char* Rate = "Rate";
    static constexpr const char* config_lifeTime_default_30 = "Life_Time";
    static constexpr const char* config_showfull_each_action = "Interstitial_Each_Action";
    static constexpr const char* config_Skip_Tutorial = "Skip_Tutorial";
    // The save component appends this directly to the data folder, so the slash must stay.
    static constexpr const char* filedat = "/save.dat";
    static constexpr const char* playing = "Playing";
    static constexpr const char* isGameStart = "ISGAMESTART";

    // Tags.
    static constexpr const char* ground = "Ground";
    static constexpr const char* lava = "Trap_Lava";
    static constexpr const char* stone = "Tag_Stone";
    static constexpr const char* stone_hot = "StoneHot";
    static constexpr const char* StoneBig = "StoneBig";
    static constexpr const char* Bubble = "Bubble";
    static constexpr const char* player = "Player";
    static constexpr const char* treasure = "Treasure";
    static constexpr const char* jail = "jail";
    static constexpr const char* liquid = "Liquid";
    static constexpr const char* water = "Water";
    static constexpr const char* none = "None";
    static constexpr const char* star = "Star";
    static constexpr const char* Enemy = "Enemy";
    static constexpr const char* snail = "snail";
    static constexpr const char* flower = "flower";
    static constexpr const char* lotus = "lotus";
    static constexpr const char* bomb = "bomb";
    static constexpr const char* umbru = "umBru";
    static constexpr const char* boxStoneEnemy = "boxStoneEnemy";
    static constexpr const char* animEndWin = "AnimEndWin";
    static constexpr const char* animEndLose = "AnimEndLose";
    static constexpr const char* tagWin = "win";

    // Tuning numbers.
    static constexpr int totalLevel = 250;
    // ProgressBoot stamps the characters 0 to 3 with this bound; totalSkin has its own literal
    // size of 4, so raising one means raising the other.
    static constexpr int countMain = 4;
    static constexpr int Coin_1_StarInWin = 150;
    static constexpr int claomInWin = 2;
    static constexpr int HeathGet_Reward_Lose = 3;
    static constexpr int HeathGet_Reward_MoreHeath = 3;
    static constexpr int videoGetStarInGate = 3;
    static constexpr int coinInOpenGate = 200;
    static constexpr int CoinGetHeathInMoreHeath = 200;
    static constexpr int limit_Heath_InMoreHeath = 5;
    static constexpr int limit_Hind = 100000;
    static constexpr int limit_Heath = 100000;
    static constexpr int timeSkin1H = 86400;

    static constexpr std::array<int, 4> totalSkin = {3, 3, 4, 4};
    static constexpr int SkinTotal = 6;

    // Raised whenever the hub removes or restarts a level.
    static qe::Event<>& ac_SoundWaterOff();

    // Keys built from an index: the literal followed by plain decimal digits.
    static std::string WinLv(int n) { return "Win_Lv_" + std::to_string(n); }
    // Without a separator: 12 gives "WinLevel12", a different key from the "Win_Lv_12" of WinLv.
    static std::string WinLevelKey(int n) { return WinLevel + std::to_string(n); }
    static std::string StarGetInlevel(int n) { return "StarGetInlevel_" + std::to_string(n); }
    // The underscore between the numbers keeps pairs apart: (1, 12) gives "start_L_1_12" and (11,
    // 2) gives "start_L_11_2"; joined directly, both would end in 112.
    static std::string StartL(int n, int i) { return "start_L_" + std::to_string(n) + "_" + std::to_string(i); }
    static std::string UnlockGate(int n) { return "UnlockGate_" + std::to_string(n); }
    static std::string CheckToturialKey(int k) { return checkToturial + std::to_string(k); }
    static std::string SkinKey(int m) { return "Skin_" + std::to_string(m); }
    // Extends SkinKey(m) by a second index: (1, 2) gives "Skin_1_2", while "Skin_1" alone is the
    // key of SkinKey(1).
    static std::string SkinOwnedKey(int m, int s) { return "Skin_" + std::to_string(m) + "_" + std::to_string(s); }
    static std::string SkinAdsKey(int m) { return SkinAds + std::to_string(m); }
    static std::string TimeSkinAdsKey(int m) { return TimeSkinAds + std::to_string(m); }
    static std::string ProcessSkinKey(int m) { return ProcessSkin + std::to_string(m); }
};

}  // namespace quillo
