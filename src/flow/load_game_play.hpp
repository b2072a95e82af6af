#pragma once
#include "flow/character_cover.hpp"
#include "platform/core/math.hpp"

namespace quillo {

// The cover while the hub spawns a level: the heads-up display is moved out
// of sight and the music muted until the picture is done, then the gameplay
// track starts, the display comes back and the cover hides itself.
class loadGamePlay final : public CharacterCover {
public:
    // How far the display is moved: well beyond any screen.
    static constexpr float kOutOfSight = 100000.0f;

    qe::Ref<qe::GameObject> GamePlayUI;

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(qe::Describer<loadGamePlay>& d);

private:
    qe::Sequence Run();
    void MoveDisplay(bool away);
    bool moved_ = false;
    qe::Vec2 rest_{0, 0};
};

}  // namespace quillo
