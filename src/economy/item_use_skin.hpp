#pragma once
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class Button;
class Image;
class SkeletonAnimation;
}  // namespace qe

namespace quillo {

// An owned skin on the map's skin screen; its button puts it on.
class ItemUseSkin final : public qe::Component {
public:
    int IndexSkin = 0, IndexMain = 0;
    qe::Ref<qe::Button> BtnUse;
    qe::Ref<qe::Image> Item;
    qe::Ref<qe::SkeletonAnimation> figure;  // the skin worn by the character, animated

    void check(const std::string& picture, int skin);
    void OnUse();
    void ShowFigure(const std::string& dataName);
    static void Describe(qe::Describer<ItemUseSkin>& d);
};

}  // namespace quillo
