#pragma once
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

// Logs the gameplay, shop and ad-count events, most of them to both the
// analytics and the attribution service. One per run (Instance); it survives
// scene loads and a later copy removes itself.
class EventController final : public qe::Component {
public:
    static EventController* Instance;

    void LogShow_LevelUp(int level, int life_count, int star);
    void LogShow_LevelUp_4();
    void LogShow_LevelUp_5();
    void LogShow_LevelUp_6();
    void LogShow_LevelUp_8();
    void LogShow_LevelUp_9();
    void LogShow_LevelUp_13();
    void LogShow_LevelUp_14();
    void LogShow_LevelUp_19();
    void LogShow_Get_Skin(int level);
    void LogShow_X2_Rewarded(int level, int life_count, int star);
    void LogShow_Replay(int level, int star, std::string popup);
    void LogShow_SkipButton(int level, std::string popup);
    void LogShow_PauseButton(int level);
    void LogShow_MoreLife(int level, int coin);
    void LogShow_Shopping(int level, int life_count, int coin, int star, std::string popup);
    void LogShow_Game_Over(int level, int life_count, int star);
    void LogShow_TutoCmplete(int life_count, int star);
    void LogShow_Use_Clothes(int level, int star, int life_count, int coin);
    void LogShow_Rating(int life_count, int star);
    void LogOpenApp();
    void LogShow_Ads_Full();
    void LogShow_Ads_Rewarded();
    void LogShow_Ads_Banner();
    void LogShow_Ads_Banner_Inter(float rev);
    static void VIDEO_CLAIM_HEART();

    void Awake() override;
    void OnDestroy() override;
    static void Describe(qe::Describer<EventController>& d);

private:
    void LevelUp(int n, bool attribution);
};

}  // namespace quillo
