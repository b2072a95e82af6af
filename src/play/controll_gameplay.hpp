#pragma once
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class Image;
}

namespace quillo {

class CharacterBase;

// Moves the character the player controls and hands control between figures.
class ControllGameplay final : public qe::Component {
public:
    static ControllGameplay* Instance;
    static constexpr float kSleepAfter = 6.0f;

    int forwardVal = 1;
    qe::Ref<CharacterBase> characterBase;
    qe::Ref<CharacterBase> characterBaseMain;
    qe::Ref<qe::GameObject> pointer;
    bool alive = true;
    bool setControll = true;
    qe::Ref<qe::Image> IconSkin;
    std::vector<std::string> Skin_img;

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    void StartChoosePlayer(qe::GameObject* obj);
    void ChoosePlayer(qe::GameObject* obj);
    void chooseMain();
    void _OnMove(int val);
    void _OffMove();
    void actionSkill();
    void pause();
    void start();
    void setStop();
    void Time_Sleep(bool val);
    // A killer's call once the figure is dead: control leaves it for the main character.
    void HandBackFrom(CharacterBase& dead);

    static void Describe(qe::Describer<ControllGameplay>& d);
    // Portrait of the skin character wears, from the name of its skin-0 portrait.
    static std::string PortraitFor(const std::string& skin0, int character);

private:
    void Follow(CharacterBase& c);
    qe::Sequence SleepTimer();
    qe::SequenceHandle sleep_;
};

}  // namespace quillo
