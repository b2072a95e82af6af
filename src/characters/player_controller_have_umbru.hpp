#pragma once
#include "characters/player_controller.hpp"

namespace quillo {

// The hero of umbrella levels. It takes the umbrella figure on contact; while
// it carries the umbrella, a fall turns into a slow glide, ended by the next
// support it lands on. A flight a spring started is a plain fall.
class PlayerControllerHaveUmbru final : public PlayerController {
public:
    static constexpr float kGlideGravity = 0.05f;
    static constexpr float kGlideMass = 1.0f;
    static constexpr float kCarryMass = 10.0f;

    qe::Ref<qe::GameObject> UmbruIdle;     // shown while carried; follows the hand
    qe::Ref<qe::GameObject> UmbruFalling;  // shown while gliding; follows the head
    bool jumpSpring = false;
    float fallingScale = 1.0f;  // local scale of UmbruFalling's animated child

    void Start() override;
    void OnTriggerExit2D(qe::Collider2D& other) override;
    void OnCollision2D(qe::Collision2D& collision) override;
    void OnTriggerEnter_2D(qe::Collider2D& collider) override;
    void OnTriggerExit_2D(qe::Collider2D& collider) override;
    void time_Jump() override;

    bool gliding() const { return gliding_; }

    static void Describe(qe::Describer<PlayerControllerHaveUmbru>& d);

private:
    void ShowUmbrella(bool falling);
    // +1 while gravity pulls down, -1 while the gravity switch has turned it.
    float GravitySign() const;
    bool gliding_ = false;
};

}  // namespace quillo
