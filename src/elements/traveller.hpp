#pragma once

namespace qe {
class Collider2D;
}

namespace quillo {

class CharacterBase;

// What a portal or a pipe does to the figure it carries: the figure is not
// alive and the player's control is paused for the passage, and its body
// leaves the simulation, so gravity does not gather speed while tweens hold
// it and nothing it brushes on the way reacts to it.
class Traveller final {
public:
    static CharacterBase* FigureOf(qe::Collider2D& c);
    // Depth in front of the element the figure comes out of.
    static float DepthOffset(const CharacterBase& figure);
    static void Begin(CharacterBase& figure);
    static void End(CharacterBase& figure);
    // Not alive only for the passage: not dead.
    static bool InPassage(const CharacterBase& figure);
};

}  // namespace quillo
