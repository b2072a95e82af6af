/*
 * Animates popup items strictly one after another, a scale step per frame, as a sequence that owns
 * its copy of the list.
 */
#include "play/pop_in.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"

namespace quillo {

qe::Sequence PopIn::Items(std::vector<qe::Ref<qe::GameObject>> items, float t) {
    // With t = 10 the step is 0.04: about ten frames from 0.8 up to 1.2, then about five back to
    // 1.
    const float v = kSpan / std::max(1.0f, t);
    for (auto& item : items) {
        qe::GameObject* go = item.Get();
        if (!go) continue;
        go->transform().SetLocalScale({kFrom, kFrom, 1});
        go->SetActive(true);
        float s = kFrom;
        while (s < kPeak) {
            co_await qe::NextFrame();
            // The item may be destroyed during the wait, so it is checked before go is used again.
            // A lost item ends the whole sequence, and later ones stay as they were.
            if (!item) co_return;
            s = std::min(kPeak, s + v);
            go->transform().SetLocalScale({s, s, 1});
        }
        while (s > kRest) {
            co_await qe::NextFrame();
            if (!item) co_return;
            s -= v;
            go->transform().SetLocalScale({std::max(s, kRest), std::max(s, kRest), 1});
        }
        go->transform().SetLocalScale({kRest, kRest, 1});
    }
}

}  // namespace quillo
