/*
 * Reveals a list of buttons one after another whenever the object is enabled, and logs the showing
 * with the stored level and coins.
 */
#include "economy/more_heath.hpp"

#include "platform/core/game_object.hpp"
#include "platform/prefs/prefs.hpp"
#include "progress/keysave.hpp"
#include "services/api.hpp"
#include "services/event_controller.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(MoreHeath, "MoreHeath");

void MoreHeath::Describe(qe::Describer<MoreHeath>& d) {
    d.Field("lbtn", &MoreHeath::lbtn)
        .Field("indexBtn", &MoreHeath::indexBtn)
        .Op("showInter", &MoreHeath::showInter);
}

void MoreHeath::OnEnable() {
    for (auto& b : lbtn)
        if (qe::GameObject* go = b.Get()) go->SetActive(false);
    // Reveal continues from this index, so it must be reset before the sequence starts.
    indexBtn = 0;
    StartSequence(Reveal());
    if (EventController* e = EventController::Instance)
        e->LogShow_MoreLife(qe::Prefs::GetInt(Keysave::level, 0), qe::Prefs::GetInt(Keysave::coin, 0));
}

qe::Sequence MoreHeath::Reveal() {
    while (indexBtn < int(lbtn.size())) {
        // The wait comes first: the first button appears after 0.1 seconds, the third after about
        // 0.3. An empty entry still takes its turn.
        co_await qe::WaitSeconds(kRevealStep);
        if (qe::GameObject* go = lbtn[size_t(indexBtn)].Get()) go->SetActive(true);
        ++indexBtn;
    }
}

void MoreHeath::showInter() {
    if (qe::Prefs::GetInt(Keysave::config_showfull_each_action, 0) == 1 && API::Instance)
        API::Instance->ShowFull(nullptr);
}

}  // namespace quillo
