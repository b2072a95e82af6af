#pragma once
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class GameObject;
}

namespace quillo {

// The coins and sparkles that spring from the treasure as it opens: a fan of
// pictures thrown up and out, falling back under their own gravity and fading.
// Drawn only; nothing in the level touches them.
class ChestBurst final : public qe::Component {
public:
    std::string coinSprite = "coin";
    std::string sparkleSprite = "sparkle";
    int count = 12;  // every third one a sparkle
    float speed = 3.2f;
    float gravity = 6.0f;
    float lifetime = 0.9f;
    int orderInLayer = 12;  // over the open chest and the liquids

    void Play();
    void Update() override;
    void OnDisable() override;
    int alive() const { return int(bits_.size()); }

    static void Describe(qe::Describer<ChestBurst>& d);

private:
    struct Bit {
        qe::Ref<qe::GameObject> go;
        qe::Vec2 velocity;
        float age = 0, spin = 0, scale = 1;
    };
    std::vector<Bit> bits_;
};

}  // namespace quillo
