#pragma once
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

// The one persistent pool of flying coins, flying stars and sparkle waves of
// the interface (win popup, star gates), and the water figure's death effect.
// Kept across scenes; a later copy removes itself.
class EffectMove final : public qe::Component {
public:
    static EffectMove* Instance;
    static constexpr int kCoinsPerBurst = 10;
    static constexpr int kStarsPerBurst = 4;
    static constexpr float kCoinEndSoundDelay = 0.8f;
    static constexpr float kWaveScale = 0.105f;
    static constexpr const char* kCoinEndSound = "soundCoinMoveEnd";  // name of the scheduled call

    std::vector<qe::Ref<qe::GameObject>> L_CoinMove, L_StarMove, effectWave;
    qe::Ref<qe::GameObject> VodoroDie;
    int indexCoin = 0, indexStar = 0, indexEff = 0;

    void Awake() override;
    void OnDestroy() override;

    // Ten coins burst around start and fly to the world point end, under parent.
    void animate(qe::Vec3 start, qe::Vec3 end, qe::Transform* parent);
    // Four stars; end is in parent's local coordinates.
    void animateStar(qe::Vec3 start, qe::Vec3 end, qe::Transform* parent);
    void animateVodoroDie(qe::Vec3 position);
    // Everything back under the pool before the scene goes.
    void reCoin();

    static void Describe(qe::Describer<EffectMove>& d);

private:
    struct Burst {
        std::vector<qe::Ref<qe::GameObject>>* pool;
        int* index;
        int count;
        bool localEnd;
    };
    void Fly(const Burst& b, qe::Vec3 start, qe::Vec3 end, qe::Transform* parent);
    void Sparkle(qe::Vec3 at, qe::Transform* parent);
    qe::GameObject* Next(std::vector<qe::Ref<qe::GameObject>>& pool, int& index);
    // By name, for calls from other parts (parent found by its object path; empty: none).
    void animateAt(float sx, float sy, float ex, float ey, std::string parentPath);
    void animateStarAt(float sx, float sy, float ex, float ey, std::string parentPath);
    void animateVodoroDieAt(float x, float y, float z);
};

}  // namespace quillo
