#pragma once
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/sequence/sequence.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace quillo {

// The screen cover of the scene and level transitions: a random character's
// picture fills up from its silhouette in about a second, then shows finished
// with its name.
class CharacterCover : public qe::Component {
public:
    static constexpr int kCharacters = 4;
    static constexpr float kHold = 0.5f;  // the finished picture stays this long

    std::vector<qe::Ref<qe::Image>> charImg, charImgBG, charImgN;
    qe::Ref<qe::Text> txtname;
    std::vector<std::string> l_name;
    int valChar = 0;

    template <class D>
    static void DescribeCover(qe::Describer<D>& d) {
        using Images = std::vector<qe::Ref<qe::Image>>;
        d.Field("charImg", static_cast<Images D::*>(&CharacterCover::charImg))
            .Field("charImgBG", static_cast<Images D::*>(&CharacterCover::charImgBG))
            .Field("charImgN", static_cast<Images D::*>(&CharacterCover::charImgN))
            .Field("txtname", static_cast<qe::Ref<qe::Text> D::*>(&CharacterCover::txtname))
            .Field("l_name", static_cast<std::vector<std::string> D::*>(&CharacterCover::l_name))
            .Field("valChar", static_cast<int D::*>(&CharacterCover::valChar));
    }

protected:
    void ShowName(bool on);
    // Picks the character, names it and shows only its silhouette, fills at 0.
    void Choose();
    // Grows every fill by the frame time until the first is full.
    qe::Sequence Fill();
    // The chosen character finished, with its name and a pop.
    void Finish();
};

}  // namespace quillo
