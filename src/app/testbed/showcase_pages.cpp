/*
 * Keeps one page active at a time, together with the label of the same index. Start, the timer in
 * Update and Next all end in Show, which alone changes the page.
 */
#include "app/testbed/showcase_pages.hpp"

#include "platform/core/game_object.hpp"
#include "platform/time/time.hpp"

namespace quillo {

void ShowcasePages::Describe(qe::Describer<ShowcasePages>& d) {
    d.Field("pages", &ShowcasePages::pages)
        .Field("labels", &ShowcasePages::labels)
        .Field("seconds", &ShowcasePages::seconds)
        .Op("Next", &ShowcasePages::Next)
        .Op("Show", &ShowcasePages::Show);
}
QE_REGISTER_COMPONENT(ShowcasePages, "ShowcasePages");

void ShowcasePages::Start() {
    Show(0);
}

void ShowcasePages::Update() {
    if (seconds <= 0 || pages.size() < 2) return;
    clock_ += qe::Time::deltaTime();
    if (clock_ < seconds) return;
    Next();
}

void ShowcasePages::Next() {
    // With 3 pages, page 2 leads to (2 + 1) % 3 = 0. The empty check keeps the modulo from
    // dividing by zero.
    if (!pages.empty()) Show((page_ + 1) % int(pages.size()));
}

void ShowcasePages::Show(int page) {
    if (page < 0 || page >= int(pages.size())) return;
    page_ = page;
    // Restarting the clock here gives a page opened through an op its full time too.
    clock_ = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        const bool on = int(i) == page;
        if (qe::GameObject* p = pages[i].Get()) p->SetActive(on);
        if (i < labels.size())
            if (qe::GameObject* l = labels[i].Get()) l->SetActive(on);
    }
}

}  // namespace quillo
