/*
 * Keeps each character's worn, owned and lent skins in the preferences and puts skins on skeleton
 * figures. Nothing is cached here: every query reads the store again, so screens that share a
 * character agree. Dress picks the skeleton and ShowPreview picks the figure, and both leave the
 * skin itself to Apply.
 */
#include "economy/skin_wardrobe.hpp"

#include <cmath>
#include <cstdio>

#include "platform/anim/skeleton_animation.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/rect_transform.hpp"
#include "progress/date_stamp.hpp"
#include "progress/keysave.hpp"

namespace quillo {

int SkinWardrobe::Worn(int m) {
    return qe::Prefs::GetInt(Keysave::SkinKey(m), 0);
}

bool SkinWardrobe::Owns(int m, int s) {
    return qe::Prefs::GetInt(Keysave::SkinOwnedKey(m, s), 0) == 1;
}

int SkinWardrobe::Trial(int m) {
    return qe::Prefs::GetInt(Keysave::SkinAdsKey(m), 0);
}

void SkinWardrobe::Apply(qe::SkeletonAnimation& figure, int s) {
    if (!figure.SetSkin("Skin" + std::to_string(s))) {
        qe::LogError("skin " + std::to_string(s) + " not in the figure on " + figure.gameObject().name +
                     ", showing Skin0");
        figure.SetSkin("Skin0");
    }
    // Slots keep the attachments of the previous skin until they are reset, so without this parts
    // of the old outfit could stay on.
    if (qe::Skeleton* sk = figure.skeleton()) sk->SetSlotsToSetupPose();
    figure.ApplyNow();
}

void SkinWardrobe::Dress(qe::SkeletonAnimation& figure, const std::string& dataName, int s) {
    // The skeleton is loaded again only when the name differs or the figure is not valid, so
    // changing just the skin leaves the running animation alone.
    if (figure.skeletonDataName() != dataName || !figure.valid()) {
        figure.SetSkeletonDataName(dataName);
        figure.Initialize(true);
        if (qe::AnimationState* st = figure.state(); st && figure.valid()) st->SetAnimation(0, "idle", true);
    }
    Apply(figure, s);
}

// With no loan running this still puts m back in skin 0, so call it only when a loan is to end.
// The lent skin is read before its key is cleared, as the ownership key depends on it.
void SkinWardrobe::EndTrial(int m) {
    qe::Prefs::Group one;
    const int r = Trial(m);
    if (r != 0) qe::Prefs::SetInt(Keysave::SkinOwnedKey(m, r), 0);  // skin 0 is never taken back
    qe::Prefs::SetFloat(Keysave::TimeSkinAdsKey(m), 0.f);
    qe::Prefs::SetInt(Keysave::SkinAdsKey(m), 0);
    qe::Prefs::SetInt(Keysave::SkinKey(m), 0);
}

double SkinWardrobe::TrialLeft(int m) {
    if (Trial(m) == 0) return 0;
    // The stored length minus the time elapsed: 86400 s lent and 3600 s gone leaves 82800.
    const double left =
        double(qe::Prefs::GetFloat(Keysave::TimeSkinAdsKey(m), 0.f)) - DateStamp::ElapsedSeconds(m);
    return left > 0 ? left : 0;
}

std::string SkinWardrobe::FormatLeft(double seconds) {
    // Written as a negated test so that NaN becomes 0 as well as negative values.
    if (!(seconds > 0)) seconds = 0;
    const long whole = long(std::floor(seconds));
    char buf[32];
    // Fractions are dropped, not rounded: 3599.9 gives "59:59 s", and 3725 gives "01:02 h".
    if (whole >= 3600)
        std::snprintf(buf, sizeof buf, "%02ld:%02ld h", whole / 3600, (whole % 3600) / 60);
    else
        std::snprintf(buf, sizeof buf, "%02ld:%02ld s", whole / 60, whole % 60);
    return buf;
}

qe::SkeletonAnimation* SkinWardrobe::ShowPreview(const std::vector<qe::Ref<qe::SkeletonAnimation>>& figures,
                                                 int m, qe::GameObject* parent) {
    qe::SkeletonAnimation* chosen = nullptr;
    // An m outside the list, or an empty entry at m, hides every figure and returns null.
    for (size_t i = 0; i < figures.size(); ++i) {
        qe::SkeletonAnimation* sa = figures[i].Get();
        if (!sa) continue;
        sa->gameObject().SetActive(int(i) == m);
        if (int(i) == m) chosen = sa;
    }
    if (!chosen) return nullptr;
    if (parent) {
        chosen->transform().SetParent(&parent->transform(), false);
        if (auto* rt = chosen->gameObject().GetComponent<qe::RectTransform>())
            rt->SetAnchoredPosition({0, -120});
    }
    Apply(*chosen, Worn(m));
    return chosen;
}

}  // namespace quillo
