/*
 * Keeps a smoothed frame time and writes it to a label when shown. Awake leaves one surviving
 * overlay and reads its first visibility from the settings; after that F2 or the Toggle op flips
 * it.
 */
#include "flow/fps.hpp"

#include <SDL.h>

#include <cstdio>

#include "platform/core/game_object.hpp"
#include "platform/core/settings.hpp"
#include "platform/time/time.hpp"
#include "platform/ui/text.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(Fps, "Fps");

void Fps::Describe(qe::Describer<Fps>& d) {
    d.Field("label", &Fps::label).Field("shown", &Fps::shown).Op("Toggle", &Fps::Toggle);
}

Fps* Fps::Instance = nullptr;

void Fps::Awake() {
    // One overlay for the whole run, over every scene.
    if (Instance && Instance != this) {
        duplicate_ = true;
        qe::Destroy(&gameObject());
        return;
    }
    Instance = this;
    qe::DontDestroyOnLoad(&gameObject());
    const auto& r = qe::Settings::Section("render");
    auto it = r.find("show_fps");
    // Only a real boolean true turns it on; a missing key or another type, such as the number 1,
    // leaves it off.
    shown = it != r.end() && it->is_boolean() && it->get<bool>();
    if (qe::Text* t = label.Get()) t->gameObject().SetActive(shown);
}

void Fps::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Fps::Toggle() {
    shown = !shown;
    if (qe::Text* t = label.Get()) t->gameObject().SetActive(shown);
}

void Fps::Update() {
    if (duplicate_) return;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const Uint8* keys = SDL_GetKeyboardState(nullptr);
        const bool down = keys && keys[SDL_SCANCODE_F2];
        // Reacts to the press alone; without the remembered state a held key would toggle on each
        // frame.
        if (down && !keyWasDown_) Toggle();
        keyWasDown_ = down;
    }
    // Moves a tenth of the way to the newest frame time: from 16 ms, one frame of 26 ms gives 17.
    // It runs while hidden too, so the figure is already settled when shown.
    s += (qe::Time::unscaledDeltaTime() - s) * 0.1f;
    // The test on s also guards the division by it below.
    if (!shown || s <= 0) return;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", double(s) * 1000.0, 1.0 / double(s));
    if (qe::Text* t = label.Get()) t->SetText(buf);
}

}  // namespace quillo
