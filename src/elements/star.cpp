/*
 * Takes a star from hidden or open to collected. Start reads the picture's sorting order to decide
 * whether the star is hidden, and a tap sends a hidden one through Reveal, which makes it a solid
 * falling body. Trigger and collision contacts with a player both end in Collect, which reports
 * the star to the canvas and switches it off. Alive and setClick carry the state between these
 * calls.
 */
#include "elements/star.hpp"

#include "map/select_map_hint.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/circle_collider2d.hpp"
#include "platform/physics/collision2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "play/canvas_manager.hpp"
#include "progress/keysave.hpp"
#include "services/audio_manager.hpp"

namespace quillo {

void star::Describe(qe::Describer<star>& d) {
    d.Field("type", &star::type)
        .Field("level", &star::level)
        .Field("namestar", &star::namestar)
        .Field("Alive", &star::Alive)
        .Field("hind", &star::hind)
        .Field("setType", &star::setType)
        .Field("starMain", &star::starMain)
        .Field("setClick", &star::setClick)
        .Field("imgHideStar", &star::imgHideStar)
        .Field("imgStar", &star::imgStar)
        .Field("setColec", &star::setColec)
        .Op("Reveal", &star::Reveal);
}
QE_REGISTER_COMPONENT(star, "star");

namespace {
void PlayGameSound(std::string AudioManager::*clip) {
    if (AudioManager* am = AudioManager::Instance) am->PlaySound(am->*clip);
}
}  // namespace

void star::Start() {
    qe::SpriteRenderer* pic = starMain.Get();
    if (!pic) {
        qe::LogError("star \"" + gameObject().name + "\": no starMain picture; treated as an ordinary star");
        return;
    }
    if (pic->orderInLayer != 0) {
        pic->SetSprite(imgStar);
    } else {
        pic->SetSprite(imgHideStar);
        // HandlesPointer and Hidden test this type, so from here on the star takes presses and
        // refuses collection until tapped.
        type = physicType::Down;
    }
}

void star::OnDisable() {
    if (!hind) return;
    // Cleared before the call, so the firefly is hidden once, though both Reveal and Collect
    // switch the object off.
    hind = false;
    if (SelectMapHint::Instance) SelectMapHint::Instance->HideFirefly();
}

void star::OnTriggerEnter2D(qe::Collider2D& other) {
    if (other.gameObject().CompareTag(Keysave::player)) Collect(false);
}

void star::OnCollisionEnter2D(qe::Collision2D& c) {
    if (!c.gameObject) return;
    if (c.gameObject->CompareTag(Keysave::player)) {
        Collect(true);
    } else if (c.gameObject->CompareTag(Keysave::ground) && Alive && !setColec) {
        // Marks the landing sound as played, so later bounces on the ground stay silent.
        setColec = true;
        PlayGameSound(&AudioManager::soundColectionHindHide);
    }
}

void star::Collect(bool byCollision) {
    // Hidden-ness is the star's state, not a picture comparison: two empty
    // picture names would otherwise make every star uncollectable.
    if (!Alive || Hidden()) return;
    // Cleared first, so a second contact, by trigger or collision, cannot report the star twice.
    Alive = false;
    if (byCollision) setClick = true;
    PlayGameSound(&AudioManager::soundColectStar);
    if (CanvasManager::Instance)
        CanvasManager::Instance->ChechGetStarInLevel(namestar, transform().position());
    gameObject().SetActive(false);
}

void star::OnPointerDown(qe::PointerEventData&) {
    if (type == physicType::Down) Reveal();
}

void star::Reveal() {
    if (type != physicType::Down || !Alive) return;
    // Off and on again: the disable step hides the firefly, and the collider
    // is rebuilt as a solid one when the object comes back.
    gameObject().SetActive(false);
    PlayGameSound(&AudioManager::soundTiouchHindHide);
    // The type stays Down after the tap; this flag is what makes Hidden() false and opens the star
    // to Collect.
    setClick = true;
    if (qe::SpriteRenderer* pic = starMain.Get()) {
        pic->SetSprite(imgStar);
        pic->orderInLayer = 2;
        // The picture is a child that may have been offset; the star itself stays.
        if (&pic->gameObject() != &gameObject()) pic->transform().SetLocalPosition({0, 0, 0});
    }
    if (auto* rb = gameObject().GetComponent<qe::Rigidbody2D>())
        rb->SetBodyType(qe::RigidbodyType2D::Dynamic);
    // A solid circle reports contacts as collisions rather than triggers, so a revealed star is
    // collected through OnCollisionEnter2D.
    if (auto* circle = gameObject().GetComponent<qe::CircleCollider2D>()) circle->isTrigger = false;
    gameObject().SetActive(true);
}

}  // namespace quillo
