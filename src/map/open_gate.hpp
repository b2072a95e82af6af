#pragma once
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/sequence/sequence.hpp"

namespace qe {
class Text;
}

namespace quillo {

// The gate popup: stars owned and needed, and when short, offers to make up
// the difference with coins or a rewarded video; with enough, the open button.
class OpenGate final : public qe::Component {
public:
    qe::Ref<qe::GameObject> PopUp;
    qe::Ref<qe::Text> txtStar, txtStarUnlockCoin;
    int starToBuy = 0;
    qe::Ref<qe::GameObject> posStar, contentMap;
    int limitStar = 0, tempCoin = 0, tempStar = 0;
    std::vector<qe::Ref<qe::GameObject>> lbtn;
    int indexBtn = 0;
    qe::Ref<qe::GameObject> open_gATE;
    int valFirst = 0;

    void OnEnable() override;
    void setValue(int needed);
    void oPEN();
    void videoGetStar();
    void coinGetStar();
    void close();
    void showInter();
    static void Describe(qe::Describer<OpenGate>& d);

private:
    qe::Sequence RevealPanel();
    qe::Sequence RevealOffers();
    qe::SequenceHandle reveal_;
};

}  // namespace quillo
