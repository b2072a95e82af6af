#pragma once
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class SpriteRenderer;
}

namespace quillo {

// A collectible star of a level, collected when a character ("Player")
// touches it. A hidden star (its picture's sorting order is 0 in the template)
// must first be tapped: it then turns solid and dynamic, falls, and can be
// collected. The level runtime names it and hides it when already collected.
class star final : public qe::Component {
public:
    enum class physicType { None = 0, Down = 1 };

    physicType type = physicType::None;
    int level = 0;
    std::string namestar;
    bool Alive = true;
    bool hind = false;
    bool setType = true;
    qe::Ref<qe::SpriteRenderer> starMain;
    bool setClick = false;
    std::string imgHideStar;
    std::string imgStar;
    bool setColec = false;

    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter2D(qe::Collider2D& other) override;
    void OnCollisionEnter2D(qe::Collision2D& c) override;
    // Only a hidden star is a press target; an ordinary one lets presses pass.
    bool HandlesPointer() const override { return type == physicType::Down; }
    void OnPointerDown(qe::PointerEventData& e) override;

    // A hidden star that has not been tapped yet cannot be collected.
    bool Hidden() const { return type == physicType::Down && !setClick; }
    // The tap on a hidden star: it comes out and falls.
    void Reveal();

    static void Describe(qe::Describer<star>& d);

private:
    void Collect(bool byCollision);
};

}  // namespace quillo

QE_ENUM_NAMES(quillo::star::physicType, "None", "Down");
