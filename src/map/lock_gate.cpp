/*
 * Shows a star gate as open or arms it for a click, judged by its unlock flag in Prefs. checkGate
 * stores the level and sets setclick, and click relies on both to open the popup held by SelectMap
 * with this gate's price. No stars are spent here; the popup does that and saves the flag.
 */
#include "map/lock_gate.hpp"

#include "map/open_gate.hpp"
#include "map/select_map.hpp"
#include "platform/core/game_object.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/text.hpp"
#include "progress/keysave.hpp"

namespace quillo {

void LockGate::Describe(qe::Describer<LockGate>& d) {
    d.Field("countStarUnlock", &LockGate::countStarUnlock)
        .Field("level", &LockGate::level)
        .Field("setclick", &LockGate::setclick)
        .Field("Gate_Open", &LockGate::Gate_Open)
        .Field("Gate_Close", &LockGate::Gate_Close)
        .Field("txtStarUnlock", &LockGate::txtStarUnlock)
        .Op("checkGate", &LockGate::checkGate)
        .Op("click", &LockGate::click);
}
QE_REGISTER_COMPONENT(LockGate, "LockGate");

void LockGate::Start() {
    // Written once, so countStarUnlock has to be set before Start runs; a later change does not
    // reach the label.
    if (qe::Text* t = txtStarUnlock.Get()) t->SetText(std::to_string(countStarUnlock));
}

void LockGate::checkGate(int lvl) {
    if (qe::Prefs::GetInt(Keysave::UnlockGate(lvl), 0) != 0) {
        if (qe::GameObject* c = Gate_Close.Get()) c->SetActive(false);
        if (qe::GameObject* o = Gate_Open.Get()) o->SetActive(true);
        setclick = false;
        return;
    }
    level = lvl;
    setclick = true;
}

void LockGate::click() {
    // The flag is read again because the gate may have been opened since checkGate armed it.
    if (!setclick || qe::Prefs::GetInt(Keysave::UnlockGate(level), 0) != 0) return;
    if (level != qe::Prefs::GetInt(Keysave::level, 0)) return;  // a gate further ahead waits
    SelectMap* map = SelectMap::Instance;
    OpenGate* popup = map ? map->openGate.Get() : nullptr;
    if (!popup) return;
    // Activation comes before setValue: the popup's OnEnable sets valFirst to 0, and setValue
    // needs that 0 to start revealing the offers.
    popup->gameObject().SetActive(true);
    popup->setValue(countStarUnlock);
}

}  // namespace quillo
