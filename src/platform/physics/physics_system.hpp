#pragma once
#include <box2d/box2d.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collision2d.hpp"
#include "platform/physics/collision_matrix.hpp"

namespace qe {

class Collider2D;
class Rigidbody2D;

// The 2D physics of the running scene: one Box2D world. Each fixed step it
// pushes transforms moved by code into their bodies, steps Box2D, writes the
// bodies back into their transforms and then reports the contacts gathered
// during the step. Handlers never run inside Box2D.
class PhysicsSystem final : public EngineSystem {
public:
    // The one instance; joins the World on first use.
    static PhysicsSystem& Get();

    // Created on demand; reads the "physics" settings when it is made.
    b2World& world();
    bool hasWorld() const { return world_ != nullptr; }
    Vec2 gravity() const { return gravity_; }
    void SetGravity(Vec2 g);
    const CollisionMatrix& matrix() const { return matrix_; }
    // Replaces the collision matrix and re-filters every fixture.
    void SetMatrix(const CollisionMatrix& m);
    // Re-reads gravity and the matrix from the settings.
    void ReloadSettings();
    int velocityIterations = 8;
    int positionIterations = 3;

    void FixedStep(float dt) override;
    void OnLayerChanged(GameObject& obj) override;
    void OnReset() override;

    // World-space outline of every collider, for the debug overlay.
    struct ShapeOutline {
        enum class Kind { Polygon, Circle, Edge };
        Kind kind = Kind::Polygon;
        const Vec2* points = nullptr;  // polygon corners or the edge's two ends
        int count = 0;
        Vec2 center;  // circles
        float radius = 0;
        bool trigger = false;
        int layer = 0;
        const Collider2D* collider = nullptr;
    };
    void ForEachShape(const std::function<void(const ShapeOutline&)>& fn) const;

    // Colliders and bodies taking part now (tests, tools).
    const std::vector<Collider2D*>& colliders() const { return colliders_; }
    const std::vector<Rigidbody2D*>& bodies() const { return bodies_; }
    size_t contactPairCount() const { return activePairs_.size(); }
    // The static body that frozen axes are held against.
    b2Body* groundBody();

    // Used by the components.
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c, bool reportExits = true);
    void RebuildCollider(Collider2D& c);
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    void ApplyBodySettings(Rigidbody2D& rb);
    void ApplyMass(Rigidbody2D& rb);
    // Reports exits of this collider's pairs that no longer touch.
    void FlushEndedPairs(Collider2D& c);
    // False once the instance is gone (static destruction at exit).
    static bool Alive();
    // The pair still has this touching contact (Collision2D's lazy points).
    bool ContactStillValid(uint32_t slot, const b2Contact* contact) const;

private:
    PhysicsSystem();
    ~PhysicsSystem() override;

    struct Pair {
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        b2Contact* contact = nullptr;  // one touching fixture contact, for contact points
        int touching = 0;              // touching fixture contacts between a and b
        Vec2 impact;                   // b's velocity minus a's as they met (before the solver)
        bool entered = false;          // enter reported
        bool trigger = false;
        bool dead = false;  // a side left; freed after the dispatch
        bool used = false;
    };
    struct Exit {
        Collider2D* a;
        Collider2D* b;
        bool trigger;
    };
    class Defer;
    class Listener;
    class Filter;
    friend class Defer;
    friend class Listener;
    friend class Filter;

    void CreateWorld();
    void DestroyWorld();
    void BeginTouch(b2Contact* contact);
    void EndTouch(b2Contact* contact);
    uint32_t FindPair(Collider2D* a, Collider2D* b) const;
    uint32_t NewPair(Collider2D* a, Collider2D* b, bool trigger);
    void KillPair(uint32_t slot, bool reportExit);
    void CompactPairs();
    b2Contact* PairContact(uint32_t slot);
    void Dispatch();
    void FlushExits();
    void CallSide(Collider2D& self, Collider2D& other, int phase, bool trigger, b2Contact* contact,
                  bool selfIsA, uint32_t slot, const Vec2* impact = nullptr);
    void BuildFixtures(Collider2D& c);
    void DestroyFixtures(Collider2D& c);
    void SyncBody(Rigidbody2D& rb, float dt);
    void SyncCollider(Collider2D& c);
    void WriteBack(Rigidbody2D& rb);
    void UpdateLock(Rigidbody2D& rb);
    void RefilterObject(GameObject& obj);
    bool StepNeedsContinuous(float dt) const;
    void WakeOverlapping(b2Body& body);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<Filter> filter_;
    b2Body* ground_ = nullptr;
    Vec2 gravity_{0, -9.81f};
    CollisionMatrix matrix_;
    std::vector<Collider2D*> colliders_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Pair> pairs_;
    std::vector<uint32_t> freePairs_;
    std::vector<uint32_t> activePairs_;
    std::vector<Exit> exits_;
    Collision2D collision_;  // reused for every solid contact call
    int deferDepth_ = 0;     // > 0: exits wait for the outermost physics call
    bool stepping_ = false;
    bool pairsDirty_ = false;
};

}  // namespace qe
