#pragma once
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class Button;
class Image;
class SkeletonAnimation;
class Text;
}  // namespace qe

namespace quillo {

// A skin lent for 24 hours for a rewarded video, with its countdown. The
// loan is measured against the character's time stamp, so it runs on while
// the app is closed.
class ItemSkinAds final : public qe::Component {
public:
    int IndexSkin = 0, IndexMain = 0;
    qe::Ref<qe::Button> BtnUse, BtnUsing;
    qe::Ref<qe::Image> Item;
    qe::Ref<qe::SkeletonAnimation> figure;  // the lent skin, animated
    double time = 0;
    qe::Ref<qe::Text> txtTime;
    bool runTime = false;

    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void check(const std::string& picture, int skin);
    void CheckUse();
    void OnUse();
    void ac_Use();
    void isUing();
    void getday();
    void ShowFigure(const std::string& dataName);
    void checkDateSkin(int m);
    double GetDateSkin(int m);
    static void Describe(qe::Describer<ItemSkinAds>& d);

private:
    void Expire();
    void SaveLeft();
    bool loaded_ = false;  // the timer was read from the store this run
};

}  // namespace quillo
