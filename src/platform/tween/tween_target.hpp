#pragma once
#include <cstddef>
#include <memory>

#include "platform/core/game_object.hpp"

namespace qe {

// What a tween drives: a scene object, one of its components, or nothing (a
// free value tween). The life token is watched so a tween never touches a
// destroyed target; the key is only compared, never dereferenced.
struct TweenTarget {
    const void* key = nullptr;
    GameObject* object = nullptr;  // the object itself, or the component's owner
    std::weak_ptr<const char> life;
    bool watched = false;

    TweenTarget() = default;
    TweenTarget(std::nullptr_t) {}
    TweenTarget(GameObject& go) : key(&go), object(&go), life(go.Life()), watched(true) {}
    TweenTarget(GameObject* go) {
        if (go) *this = TweenTarget(*go);
    }
    TweenTarget(Component& c) : key(&c), object(&c.gameObject()), life(c.Life()), watched(true) {}
    TweenTarget(Component* c) {
        if (c) *this = TweenTarget(*c);
    }
    TweenTarget(Transform& t) : TweenTarget(t.gameObject()) {}

    // Destroyed, or queued for destruction this frame (itself or an ancestor):
    // either way the tween has nothing left to drive.
    bool Lost() const {
        if (!watched) return false;
        if (life.expired()) return true;
        for (const Transform* t = &object->transform(); t; t = t->parent())
            if (t->gameObject().IsDestroyQueued()) return true;
        return false;
    }
};

}  // namespace qe
