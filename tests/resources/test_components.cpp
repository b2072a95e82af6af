/*
 * Registers the small test components under the names JSON refers to them by, and gives Recorder
 * its hooks, each of which appends one line to a shared log.
 */
#include "test_components.hpp"

#include "platform/core/game_object.hpp"

namespace rt {

// The list is built on first use and lasts for the whole process, so entries stay until a caller
// clears them.
std::vector<std::string>& Recorder::Log() {
    static std::vector<std::string> log;
    return log;
}

void Recorder::Awake() {
    // An unset peer prints as "none": object "a" with value 5 gives "Awake a value=5 peer=none".
    Log().push_back("Awake " + gameObject().name + " value=" + std::to_string(value) +
                    " peer=" + (peer ? peer->gameObject().name : std::string("none")));
}
void Recorder::OnEnable() { Log().push_back("OnEnable " + gameObject().name); }
void Recorder::Start() { Log().push_back("Start " + gameObject().name); }
void Recorder::OnDestroy() { Log().push_back("OnDestroy " + gameObject().name); }

QE_REGISTER_COMPONENT(Target, "Target");
QE_REGISTER_COMPONENT(Mover, "Mover");
QE_REGISTER_COMPONENT(Linker, "Linker");
QE_REGISTER_COMPONENT(FigureBase, "FigureBase");
QE_REGISTER_COMPONENT(Hero, "Hero");
QE_REGISTER_COMPONENT(Recorder, "Recorder");

}  // namespace rt
