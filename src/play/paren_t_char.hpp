#pragma once
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

// Lets characters ride on a moving part: a "Player" entering its trigger is
// re-parented under the part and handed back to its old parent on leaving.
class ParenTChar final : public qe::Component {
public:
    qe::Ref<qe::GameObject> parentPlayer;  // the old parent's object

    void OnTriggerEnter2D(qe::Collider2D& other) override;
    void OnTriggerExit2D(qe::Collider2D& other) override;
    static void Describe(qe::Describer<ParenTChar>& d);
};

}  // namespace quillo
