#pragma once
#include <string>
#include <vector>

#include "platform/core/ref.hpp"

namespace qe {
class GameObject;
class SkeletonAnimation;
}  // namespace qe

namespace quillo {

// The skin keys of one character m, read and written the one way every skin
// screen, the characters and the map figure agree on. "Skin_" + m is the one
// source of the worn skin.
class SkinWardrobe final {
public:
    static int Worn(int m);
    static bool Owns(int m, int s);
    static int Trial(int m);  // skin lent by a video, 0 for none
    // Sets "Skin" + s on the figure, back to the setup pose, and shows it at
    // once; a skin the figure lacks shows Skin0 (with a log line).
    static void Apply(qe::SkeletonAnimation& figure, int s);
    // Makes the figure the character of `dataName` (idle, looping) in skin s.
    static void Dress(qe::SkeletonAnimation& figure, const std::string& dataName, int s);
    // Ends the video loan of m: the lent skin is no longer owned and m wears
    // skin 0 again. All keys in one store commit.
    static void EndTrial(int m);
    // Seconds of the loan of m left now (0 when none or spent).
    static double TrialLeft(int m);
    // The skin screens' preview: shows only figures[m], moved under `parent`
    // (when given) and dressed in m's worn skin; returns it, or null.
    static qe::SkeletonAnimation* ShowPreview(const std::vector<qe::Ref<qe::SkeletonAnimation>>& figures,
                                              int m, qe::GameObject* parent);
    // "HH:MM h" from an hour up, else "MM:SS s".
    static std::string FormatLeft(double seconds);
};

}  // namespace quillo
