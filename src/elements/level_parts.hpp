#pragma once

namespace qe {
class GameObject;
class Transform;
}  // namespace qe

namespace quillo {

// Hands a part a control moves out of its own hierarchy (a marker, a moving
// door, a frame) to the level's registry, so it stays where the template put
// it and dies with the level. Without a registry (a level shown on its own)
// it goes under the level's root at least, never left under the control.
class LevelParts final {
public:
    static void Keep(qe::GameObject* part, qe::Transform& control);
};

}  // namespace quillo
