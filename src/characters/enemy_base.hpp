#pragma once
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class SkeletonAnimation;
class TrackEntry;
}  // namespace qe

namespace quillo {

class AudioManager;
class CharacterBase;

// Base of every enemy: its skeleton, whether it still lives, and the two ways
// an enemy kills a character. Enemies never talk to the hub; what a death
// means (a lost level, control handed back) is the character's own business.
class EnemyBase : public qe::Component {
public:
    bool Alive = true;
    qe::Ref<qe::SkeletonAnimation> sa;

    static constexpr float kShrinkSeconds = 1.0f;
    static constexpr float kPullInSeconds = 0.5f;
    static constexpr float kPullDownSeconds = 1.5f;
    static constexpr float kPullDepth = 0.5f;
    static constexpr float kStruckMass = 1.1f;

    void Awake() override;
    void OnDestroy() override;

    // Sets track 0 of the skeleton to the named animation.
    void PlayAnim(const std::string& nameAnim, bool loop);
    // The enemy's one animation-completion handler.
    virtual void Complete(qe::TrackEntry* trackEntry);

    // The live character behind a contact, or null.
    static CharacterBase* LiveCharacter(qe::Collider2D& other);
    static CharacterBase* CharacterOf(qe::Collider2D& other);

    static void Describe(qe::Describer<EnemyBase>& d);

protected:
    // The character's enemy death, then it sinks into the ground under the enemy.
    void DragDown(CharacterBase& c);
    // Falls dead where it stands; its own "die" handler ends the level or the
    // companion. Control goes back to the main character.
    static void KillOnTheSpot(CharacterBase& c);
    // Registers Complete on the current skeleton state, once.
    void RegisterComplete();
    void UnregisterComplete();
    // One of the audio manager's clips, when there is a sound player.
    static void PlaySound(std::string AudioManager::*clip);
    // Name of what plays on track 0 ("" when nothing does).
    std::string CurrentAnim() const;

private:
    qe::Ref<qe::SkeletonAnimation> completeOn_;
    int completeId_ = 0;
};

}  // namespace quillo
