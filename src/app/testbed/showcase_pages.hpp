#pragma once
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

// Showcase helper: a screen holds only so many figures, so the showcase shows
// one page at a time (its world group and its labels) and turns to the next
// one every few seconds, or when Next is called.
class ShowcasePages final : public qe::Component {
public:
    std::vector<qe::Ref<qe::GameObject>> pages;
    std::vector<qe::Ref<qe::GameObject>> labels;
    float seconds = 10.0f;  // 0: only Next turns the page

    void Start() override;
    void Update() override;
    void Next();
    void Show(int page);
    static void Describe(qe::Describer<ShowcasePages>& d);

private:
    int page_ = 0;
    float clock_ = 0;
};

}  // namespace quillo
