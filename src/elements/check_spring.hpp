#pragma once
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

class CharacterBase;

// The spring pad's sensor: the figures standing on it, each once, in the
// order they stepped on. A figure with several colliders leaves with its last.
class checkSpring final : public qe::Component {
public:
    std::vector<qe::Ref<CharacterBase>> player;

    void OnTriggerEnter2D(qe::Collider2D& other) override;
    void OnTriggerExit2D(qe::Collider2D& other) override;

    static void Describe(qe::Describer<checkSpring>& d);

private:
    struct Contact {
        qe::Ref<CharacterBase> figure;
        int colliders = 0;
    };
    std::vector<Contact> contacts_;
};

}  // namespace quillo
