/*
 * Keeps one component alive across scene loads and has it create the marker file at start.
 */
#include "progress/save.hpp"

#include <cstdio>

#include "platform/core/type_registry.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/prefs.hpp"
#include "progress/keysave.hpp"

namespace quillo {

save* save::Instance = nullptr;

void save::Awake() {
    // A second copy, as when its scene loads again, removes itself and leaves Instance with the
    // first.
    if (Instance && Instance != this) {
        qe::Destroy(&gameObject());
        return;
    }
    Instance = this;
    qe::DontDestroyOnLoad(&gameObject());
}

void save::Start() {
    if (Instance == this) createFileDat();
}

void save::OnDestroy() {
    // A discarded duplicate also gets here and must not clear the pointer to the survivor.
    if (Instance == this) Instance = nullptr;
}

void save::createFileDat() {
    std::string dir = qe::Prefs::DataDir();
    if (dir.empty()) return;
    // Append mode opens an existing file without truncating it and creates a missing one.
    if (std::FILE* f = std::fopen((dir + Keysave::filedat).c_str(), "ab")) std::fclose(f);
}

void save::Describe(qe::Describer<save>& d) { d.Op("createFileDat", &save::createFileDat); }

QE_REGISTER_COMPONENT(save, "save");

}  // namespace quillo
