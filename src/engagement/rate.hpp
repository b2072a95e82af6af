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

// The store-page variant of the rating prompt: a five-star submit opens the
// game's store page instead of the in-app dialog.
class Rate final : public qe::Component {
public:
    std::vector<qe::Ref<qe::Image>> lstImageStar;
    int starNumber = 0;
    qe::Ref<qe::GameObject> buttonSubmit, textThankYou;
    std::string starOn = "mark_star_filled", starOff = "mark_star_empty";

    void buttonStar(int starNumber);
    void rate();
    void close();
    void closetime();

    void OnEnable() override;
    static void Describe(qe::Describer<Rate>& d);

private:
    void ShowStars(int upTo);
};

}  // namespace quillo
