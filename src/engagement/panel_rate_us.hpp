#pragma once
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class Image;
}

namespace quillo {

// The five-star rating prompt of the map: five stars ask the store for its
// in-app rating dialog, fewer only thank the player. The hub opens it in
// place of the level-start popup at rate_config.level_show.
class PanelRateUs final : public qe::Component {
public:
    std::vector<qe::Ref<qe::Image>> lstImageStar;
    int starNumber = 0;
    qe::Ref<qe::GameObject> buttonSubmit, textThankYou;
    std::string starOn = "mark_star_filled", starOff = "mark_star_empty";

    void buttonStar(int starNumber);
    void btn_Rate_Us();
    void OnClose();

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(qe::Describer<PanelRateUs>& d);

private:
    void ShowStars(int upTo);
    void RateFive();
    void Hide();
    void LogRating();
};

}  // namespace quillo
