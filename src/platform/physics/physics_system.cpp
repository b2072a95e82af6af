/*
 * Runs the Box2D simulation and keeps the components in step with it. A fixed step pushes changed
 * component fields and transforms into Box2D, steps the world, writes poses and velocities back,
 * and then calls the collision and trigger handlers. Box2D's contact callbacks only count touching
 * fixtures per pair of colliders; Dispatch turns those counts into enter, stay and exit. Exits
 * caused outside Dispatch wait in a queue until the outermost guarded call ends. The world is
 * created on first demand, and tearing it down first clears the pointers that components hold into
 * it.
 */
#include "platform/physics/physics_system.hpp"

#include <algorithm>
#include <limits>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"

namespace qe {

namespace {
// Also passed to CallSide as the slot of an exit: the pair is already dead by then, and this value
// switches off the check that stops calls for dead pairs.
constexpr uint32_t kNoPair = 0xFFFFFFFFu;
// A plain flag outside the singleton, so Alive() can still be asked after the singleton has been
// destroyed.
bool gSystemAlive = false;

enum Phase { kEnter, kStay, kExit };

Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}
b2Vec2 B2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 V2(b2Vec2 v) {
    return {v.x, v.y};
}

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

// Rigid pose (no scale) of a transform, as the body frame.
Pose2D RigidPose(Vec2 pos, float rotDeg) {
    return Pose2D::From(pos, rotDeg, {1, 1});
}

// Exact: the levels are tuned to how child colliders of moving bodies behave today (their
// rounding noise rebuilds the fixture each step); a tolerance changes stone-on-droplet play.
bool SamePose(const Pose2D& a, const Pose2D& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

// Nearest rigidbody in the simulation on the object or an ancestor.
Rigidbody2D* NearestBody(Collider2D& c) {
    // Starts at the collider's own object and climbs. A rigidbody without a Box2D body is passed
    // over, so during RemoveBody the search goes on to an outer body or ends in null, which makes
    // the collider static.
    for (Transform* t = &c.transform(); t; t = t->parent()) {
        for (auto& comp : t->gameObject().components()) {
            if (comp->IsDestroyed()) continue;
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->body()) return rb;
        }
    }
    return nullptr;
}

// Depth is kept, since physics only knows x and y. A root takes the local path, where local and
// world values are the same; ReadTransform branches the same way, which matters because SyncBody
// compares poses exactly.
void WriteTransform(Transform& t, Vec2 pos, float rotDeg) {
    if (!t.parent()) {
        Vec3 lp = t.localPosition();
        t.SetLocalPosition({pos.x, pos.y, lp.z});
        t.SetLocalRotation(rotDeg);
        return;
    }
    t.SetPosition({pos.x, pos.y, t.position().z});
    t.SetRotation(rotDeg);
}

void ReadTransform(const Transform& t, Vec2& pos, float& rotDeg) {
    if (!t.parent()) {
        pos = t.localPosition().xy();
        rotDeg = t.localRotation();
        return;
    }
    pos = t.position().xy();
    rotDeg = t.rotation();
}

}  // namespace

// Exits found while handlers or teardown run are held back and reported once
// the outermost physics call unwinds, so no handler runs inside another
// physics operation.
class PhysicsSystem::Defer {
public:
    explicit Defer(PhysicsSystem& s) : s_(s) { ++s_.deferDepth_; }
    ~Defer() {
        // Guards nest by counting. With an inner guard inside an outer one the count goes 1, 2, 1,
        // 0, and the queue is flushed only at 0.
        if (--s_.deferDepth_ == 0) s_.FlushExits();
    }
    Defer(const Defer&) = delete;
    Defer& operator=(const Defer&) = delete;

private:
    PhysicsSystem& s_;
};

// Box2D calls these in the middle of a step, and EndContact also when a touching fixture is
// destroyed. The world may be locked then, so they only update pair counts and leave the handlers
// to Dispatch.
class PhysicsSystem::Listener final : public b2ContactListener {
public:
    explicit Listener(PhysicsSystem& s) : s_(s) {}
    void BeginContact(b2Contact* c) override { s_.BeginTouch(c); }
    void EndContact(b2Contact* c) override { s_.EndTouch(c); }

private:
    PhysicsSystem& s_;
};

// Layers live in the fixtures' filter data (categoryBits holds the layer
// number), so the test needs no trip to the components.
class PhysicsSystem::Filter final : public b2ContactFilter {
public:
    explicit Filter(PhysicsSystem& s) : s_(s) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return s_.matrix_.Collides(a->GetFilterData().categoryBits, a->IsSensor(),
                                   b->GetFilterData().categoryBits, b->IsSensor());
    }

private:
    PhysicsSystem& s_;
};

PhysicsSystem& PhysicsSystem::Get() {
    static PhysicsSystem sys;
    return sys;
}

PhysicsSystem::PhysicsSystem() {
    gSystemAlive = true;
    World::Get().AddSystem(this);
    // Room for the points of a full manifold is set aside once, as this one collision object is
    // reused for the callbacks.
    collision_.points_.reserve(b2_maxManifoldPoints);
}

PhysicsSystem::~PhysicsSystem() {
    DestroyWorld();
    gSystemAlive = false;
}

b2World& PhysicsSystem::world() {
    if (!world_) CreateWorld();
    return *world_;
}

void PhysicsSystem::CreateWorld() {
    // Settings come first because the new world needs gravity_. world_ is still null here, so
    // ReloadSettings only stores the values.
    ReloadSettings();
    world_ = std::make_unique<b2World>(B2(gravity_));
    // Box2D keeps raw pointers to the listener and filter, so both are held as members for as long
    // as the world may call them.
    listener_ = std::make_unique<Listener>(*this);
    filter_ = std::make_unique<Filter>(*this);
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(filter_.get());
    // A default definition gives a static body at the origin. It carries no fixtures and serves as
    // the fixed end of the joints made in UpdateLock.
    b2BodyDef def;
    ground_ = world_->CreateBody(&def);
}

void PhysicsSystem::DestroyWorld() {
    // Components that outlive the world (shutdown order) must not reach it.
    for (Collider2D* c : colliders_) {
        // The fixture pointers are simply dropped; resetting the world below frees what they point
        // to. A simIndex_ of -1 marks the component as outside the simulation, so it can be added
        // again to a later world.
        c->fixtures_.clear();
        c->pairs_.clear();
        c->body_ = c->ownBody_ = nullptr;
        c->attachedRb_ = nullptr;
        c->simIndex_ = -1;
    }
    for (Rigidbody2D* rb : bodies_) {
        rb->body_ = nullptr;
        rb->lock_ = nullptr;
        rb->colliders_.clear();
        rb->simIndex_ = -1;
    }
    colliders_.clear();
    bodies_.clear();
    pairs_.clear();
    freePairs_.clear();
    activePairs_.clear();
    // Exits still queued are discarded without being reported, since their colliders may be on the
    // way out too.
    exits_.clear();
    if (world_) {
        // The pair lists are already empty, so the listener is detached before the world goes and
        // nothing can report into them.
        world_->SetContactListener(nullptr);
        world_.reset();
    }
    ground_ = nullptr;
}

void PhysicsSystem::OnReset() {
    // The next call to world() builds a new one and reads the settings again.
    DestroyWorld();
}

b2Body* PhysicsSystem::groundBody() {
    // Called for its side effect: ground_ is set only once the world exists.
    world();
    return ground_;
}

void PhysicsSystem::ReloadSettings() {
    const auto& s = Settings::Section("physics");
    // The default is set first, so a missing key silently keeps it, while a malformed one is
    // logged and keeps it too.
    gravity_ = {0, -9.81f};
    if (auto it = s.find("gravity"); it != s.end()) {
        if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
            gravity_ = {(*it)[0].get<float>(), (*it)[1].get<float>()};
        else
            LogError("physics settings: gravity must be [x, y]; using (0, -9.81)");
    }
    auto iterations = [&](const char* key, int& out, int fallback) {
        // The fallback is stored before the lookup, so a value of 0, -2 or 1.5 is logged and
        // leaves the fallback in place.
        out = fallback;
        if (auto it = s.find(key); it != s.end()) {
            if (it->is_number_integer() && it->get<int>() > 0)
                out = it->get<int>();
            else
                LogError(std::string("physics settings: ") + key + " must be a positive integer");
        }
    };
    iterations("velocityIterations", velocityIterations, 8);
    iterations("positionIterations", positionIterations, 3);
    CollisionMatrix m;
    m.Load(s);
    SetMatrix(m);
    if (world_) world_->SetGravity(B2(gravity_));
}

void PhysicsSystem::SetGravity(Vec2 g) {
    gravity_ = g;
    if (world_) world_->SetGravity(B2(g));
}

void PhysicsSystem::SetMatrix(const CollisionMatrix& m) {
    matrix_ = m;
    // Refilter makes Box2D ask the filter again about existing contacts and look for pairs that
    // are now allowed. The bodies are woken as well, because contacts between sleeping bodies are
    // not updated and a newly allowed one would not begin.
    for (Collider2D* c : colliders_)
        for (b2Fixture* f : c->fixtures_) f->Refilter();
    for (Rigidbody2D* rb : bodies_)
        if (rb->body_) rb->body_->SetAwake(true);
}

// ---- contact bookkeeping ----

uint32_t PhysicsSystem::FindPair(Collider2D* a, Collider2D* b) const {
    // Both colliders list their shared pair, so the shorter list is enough: a droplet with 6 pairs
    // on a floor with 400 costs at most 6 checks. The order of a and b does not matter.
    const auto& list = a->pairs_.size() <= b->pairs_.size() ? a->pairs_ : b->pairs_;
    for (uint32_t slot : list) {
        const Pair& p = pairs_[slot];
        if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) return slot;
    }
    return kNoPair;
}

uint32_t PhysicsSystem::NewPair(Collider2D* a, Collider2D* b, bool trigger) {
    uint32_t slot;
    if (!freePairs_.empty()) {
        slot = freePairs_.back();
        freePairs_.pop_back();
    } else {
        // Growing pairs_ can move its elements, so a Pair reference taken before this call must
        // not be used after it. Slots stay valid, which is why the other lists store slots.
        slot = uint32_t(pairs_.size());
        pairs_.emplace_back();
    }
    Pair& p = pairs_[slot];
    // A reused slot still holds the values of its former pair; resetting it clears dead, entered
    // and the touch count.
    p = Pair{};
    p.a = a;
    p.b = b;
    p.trigger = trigger;
    p.used = true;
    // The slot goes into three lists: one for each collider, used by FindPair, and the active list
    // that Dispatch walks.
    a->pairs_.push_back(slot);
    b->pairs_.push_back(slot);
    activePairs_.push_back(slot);
    return slot;
}

void PhysicsSystem::BeginTouch(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    // Fixtures without a collider behind them are ignored, and so are two fixtures of the same
    // collider.
    if (!a || !b || a == b) return;
    uint32_t slot = FindPair(a, b);
    if (slot == kNoPair)
        slot = NewPair(a, b, contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor());
    Pair& p = pairs_[slot];
    // touching counts fixture contacts, not colliders, so two shapes of one collider resting on a
    // floor make 2. The impact is taken only when the count leaves zero, and triggers have no use
    // for it.
    if (p.touching++ == 0 && !p.trigger) {
        Vec2 va = V2(contact->GetFixtureA()->GetBody()->GetLinearVelocity());
        Vec2 vb = V2(contact->GetFixtureB()->GetBody()->GetLinearVelocity());
        // Stored as the velocity of p.b seen from p.a, whichever way round Box2D orders the
        // fixtures. With p.a falling at (0, -5) and p.b at rest it is (0, 5).
        p.impact = p.a == a ? vb - va : va - vb;
    }
    if (!p.contact) p.contact = contact;
}

void PhysicsSystem::EndTouch(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b || a == b) return;
    uint32_t slot = FindPair(a, b);
    // The pair may have been killed already, for instance when its collider was removed; then
    // there is nothing left to count down.
    if (slot == kNoPair) return;
    Pair& p = pairs_[slot];
    // Reaching zero does not end the pair here. It may touch again before the next Dispatch, as
    // after a fixture rebuild, and then it goes on without an exit and a second enter.
    if (p.touching > 0) --p.touching;
    // Box2D may free the contact after this call, so the cached pointer must go. PairContact finds
    // another one if the pair still touches elsewhere.
    if (p.contact == contact) p.contact = nullptr;
}

void PhysicsSystem::KillPair(uint32_t slot, bool reportExit) {
    Pair& p = pairs_[slot];
    if (p.dead) return;
    // The slot is only marked and stays in activePairs_, because Dispatch may be walking that list
    // by index. CompactPairs takes it out later.
    p.dead = true;
    pairsDirty_ = true;
    // The order of a collider's list has no meaning, so the last entry fills the gap and removal
    // needs no shifting.
    for (Collider2D* c : {p.a, p.b}) {
        auto& list = c->pairs_;
        if (auto it = std::find(list.begin(), list.end(), slot); it != list.end()) {
            *it = list.back();
            list.pop_back();
        }
    }
    // An exit is reported only if an enter was dispatched before, so handlers see the two in
    // matching numbers.
    if (reportExit && p.entered) exits_.push_back({p.a, p.b, p.trigger});
}

void PhysicsSystem::FlushEndedPairs(Collider2D& c) {
    Defer guard(*this);
    // Runs backwards because KillPair moves the last entry into the gap, and that entry has been
    // looked at already.
    for (size_t i = c.pairs_.size(); i-- > 0;) {
        if (i >= c.pairs_.size()) continue;
        uint32_t slot = c.pairs_[i];
        if (pairs_[slot].touching == 0) KillPair(slot, true);
    }
}

void PhysicsSystem::FlushExits() {
    // While Box2D steps, the world is locked and handlers could not change it, so the queue is
    // left for a later flush.
    if (exits_.empty() || stepping_) return;
    // Raising the depth keeps guards opened inside a handler from reaching zero and starting a
    // second flush of the same queue.
    ++deferDepth_;
    // Handlers may end more contacts; those join the queue and run here too.
    for (size_t i = 0; i < exits_.size(); ++i) {
        // Copied, because a handler that ends another contact appends to exits_ and may move its
        // storage.
        Exit e = exits_[i];
        CallSide(*e.a, *e.b, kExit, e.trigger, nullptr, false, kNoPair);
        CallSide(*e.b, *e.a, kExit, e.trigger, nullptr, false, kNoPair);
    }
    exits_.clear();
    --deferDepth_;
}

// Returns dead slots to the free list, after which a slot number may stand for a different pair.
// It runs at the start of a step and at the end of Dispatch, when no loop over the pairs is still
// in progress.
void PhysicsSystem::CompactPairs() {
    if (!pairsDirty_) return;
    pairsDirty_ = false;
    std::erase_if(activePairs_, [this](uint32_t slot) {
        Pair& p = pairs_[slot];
        if (!p.dead) return false;
        p.used = false;
        freePairs_.push_back(slot);
        return true;
    });
}

// A touching fixture contact between the pair's colliders, for its points.
b2Contact* PhysicsSystem::PairContact(uint32_t slot) {
    Pair& p = pairs_[slot];
    // The cached contact is used while it lasts. If it ended but the pair still touches through
    // other fixtures, the contacts of p.a's body are searched and the match is cached. Both
    // colliders are compared, since one body can carry several.
    if (p.contact || p.touching == 0 || !p.a->body_) return p.contact;
    for (b2ContactEdge* e = p.a->body_->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        if (!c->IsTouching()) continue;
        Collider2D* ca = ColliderOf(c->GetFixtureA());
        Collider2D* cb = ColliderOf(c->GetFixtureB());
        if ((ca == p.a && cb == p.b) || (ca == p.b && cb == p.a)) return p.contact = c;
    }
    return nullptr;
}

void PhysicsSystem::CallSide(Collider2D& self, Collider2D& other, int phase, bool trigger, b2Contact* contact,
                             bool selfIsA, uint32_t slot, const Vec2* impact) {
    // Components on the collider's own object are called first, then those on its rigidbody's
    // object if that is a different one. A child collider thus reports to itself and to the body
    // it belongs to.
    GameObject* targets[2] = {&self.gameObject(), nullptr};
    if (Rigidbody2D* rb = self.attachedRb_; rb && &rb->gameObject() != targets[0])
        targets[1] = &rb->gameObject();

    if (!trigger) {
        // The same object is refilled for each side and each pair, so what a handler reads from it
        // holds only during that call.
        Collision2D& col = collision_;
        col.collider = &other;
        col.otherCollider = &self;
        col.rigidbody = other.attachedRb_;
        col.otherRigidbody = self.attachedRb_;
        col.gameObject = &other.gameObject();
        Vec2 vSelf = self.body_ ? V2(self.body_->GetLinearVelocity()) : Vec2{};
        Vec2 vOther = other.body_ ? V2(other.body_->GetLinearVelocity()) : Vec2{};
        // On enter: the speed of the impact, before the solver stopped it.
        col.relativeVelocity = impact ? *impact : vOther - vSelf;
        col.Reset();
        col.system_ = this;
        col.slot_ = slot;
        col.selfIsA_ = selfIsA;
        // An exit has no live contact to offer, so contact_ stays as Reset left it.
        if (phase != kExit) col.contact_ = contact;
    }

    for (GameObject* go : targets) {
        if (!go) continue;
        if (go->IsDestroyQueued() || go->IsDestroyed()) continue;
        // By index: handlers may add components to this very object.
        for (size_t i = 0; i < go->components().size(); ++i) {
            if (slot != kNoPair && pairs_[slot].dead) return;  // the contact ended inside a handler
            // Fetched anew each time round, since a handler that adds a component can move the
            // vector's storage.
            Component* c = go->components()[i].get();
            if (c->IsDestroyed() || go->IsDestroyQueued()) continue;
            if (trigger) {
                switch (phase) {
                    case kEnter:
                        c->OnTriggerEnter2D(other);
                        break;
                    case kStay:
                        c->OnTriggerStay2D(other);
                        break;
                    default:
                        c->OnTriggerExit2D(other);
                        break;
                }
            } else {
                switch (phase) {
                    case kEnter:
                        c->OnCollisionEnter2D(collision_);
                        break;
                    case kStay:
                        c->OnCollisionStay2D(collision_);
                        break;
                    default:
                        c->OnCollisionExit2D(collision_);
                        break;
                }
            }
        }
    }
}

void PhysicsSystem::Dispatch() {
    // Nothing creates pairs outside the Box2D step, so the list only shrinks
    // (by marks) while handlers run.
    const size_t n = activePairs_.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t slot = activePairs_[i];
        if (pairs_[slot].dead) continue;
        // The second half catches a pair that touched and parted within one step: its count is 0
        // but it was not entered, so it still gets an enter before its exit.
        if (pairs_[slot].touching > 0 || !pairs_[slot].entered) {
            const int phase = pairs_[slot].entered ? kStay : kEnter;
            // Set before the handlers run, so that if one of them ends the contact, KillPair knows
            // an enter went out and queues the exit.
            pairs_[slot].entered = true;
            Collider2D* a = pairs_[slot].a;
            Collider2D* b = pairs_[slot].b;
            const bool trigger = pairs_[slot].trigger;
            b2Contact* contact = trigger ? nullptr : PairContact(slot);
            bool aIsA = contact && ColliderOf(contact->GetFixtureA()) == a;
            // The stored impact is seen from a. For b the sign flips: (0, 5) for one side is (0,
            // -5) for the other.
            const Vec2 impactA = pairs_[slot].impact, impactB = -impactA;
            const bool enter = phase == kEnter;
            CallSide(*a, *b, phase, trigger, contact, aIsA, slot, enter ? &impactA : nullptr);
            if (pairs_[slot].dead) continue;
            // Looked up again, because the handlers of the first side may have ended the contact
            // fetched above while the pair still touches through another.
            contact = trigger ? nullptr : PairContact(slot);
            bool bIsA = contact && ColliderOf(contact->GetFixtureA()) == b;
            CallSide(*b, *a, phase, trigger, contact, bIsA, slot, enter ? &impactB : nullptr);
            if (pairs_[slot].dead) continue;
        }
        // Touched and parted within one step: enter above, exit below.
        if (pairs_[slot].touching == 0) KillPair(slot, true);
    }
    // Exits go out before slots are recycled. Handlers run by the flush may kill more pairs, and
    // CompactPairs then clears those as well.
    FlushExits();
    CompactPairs();
}

// ---- fixtures ----

void PhysicsSystem::AddCollider(Collider2D& c) {
    // A non-negative index means the collider is already registered, so a second call does
    // nothing.
    if (c.simIndex_ >= 0) return;
    world();
    c.simIndex_ = int(colliders_.size());
    colliders_.push_back(&c);
    BuildFixtures(c);
}

void PhysicsSystem::BuildFixtures(Collider2D& c) {
    Transform& t = c.transform();
    // Expects the world to exist and the collider to have no fixtures. The built values recorded
    // below are what SyncCollider compares with later to decide whether the shapes are out of
    // date.
    Rigidbody2D* rb = NearestBody(c);
    Vec2 pos;
    float rot;
    ReadTransform(t, pos, rot);
    c.builtScale_ = t.lossyScale();
    c.RememberFields();
    c.builtTrigger_ = c.isTrigger;
    c.builtPos_ = pos;
    c.builtRot_ = rot;

    Pose2D toBody;
    if (rb) {
        c.attachedRb_ = rb;
        c.body_ = rb->body_;
        c.childOfBody_ = &rb->gameObject() != &c.gameObject();
        rb->colliders_.push_back(&c);
        // The frame comes from the Box2D body rather than from the rigidbody's transform. A body
        // at (10, 0) without rotation and a child at (12, 1) give a shift of (2, 1), and the
        // shapes are placed with it.
        const b2Transform& xf = rb->body_->GetTransform();
        Pose2D bodyPose = RigidPose(V2(xf.p), xf.q.GetAngle() * kRad2Deg);
        c.builtRelPose_ = bodyPose.Inverse() * t.WorldPose();
        toBody = c.builtRelPose_;
    } else {
        // With no rigidbody above it, the collider gets a static body of its own, which
        // SyncCollider can move without rebuilding the shapes.
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = B2(pos);
        def.angle = rot * kDeg2Rad;
        def.userData.pointer = 0;
        c.ownBody_ = world_->CreateBody(&def);
        c.body_ = c.ownBody_;
        c.attachedRb_ = nullptr;
        c.childOfBody_ = false;
        // Position and rotation are in the body already, so what remains is mainly scale: a root
        // object at (5, 0) with scale 2 gives a pose that doubles points and shifts nothing.
        toBody = RigidPose(pos, rot).Inverse() * t.WorldPose();
        c.builtRelPose_ = toBody;
    }

    Vec2 s = c.builtScale_;
    // A circle cannot be stretched, so one factor has to do, the larger of the two without sign:
    // scale (-3, 2) gives 3.
    const float radiusScale = std::max(std::fabs(s.x), std::fabs(s.y));
    b2FixtureDef def;
    def.density = std::max(0.0f, c.density);
    def.friction = std::max(0.0f, c.friction);
    def.restitution = std::max(0.0f, c.bounciness);
    def.isSensor = c.isTrigger;
    // The way back from a fixture to its component; ColliderOf reads this pointer in the contact
    // callbacks and queries.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    // Holds the layer number, not a bit per layer as Box2D normally expects. It works because
    // Filter replaces Box2D's own test.
    def.filter.categoryBits = uint16_t(c.gameObject().layer() & 31);
    c.CreateShapes(*c.body_, toBody, radiusScale, def);
    // Adding a fixture with density makes Box2D recompute the mass from the shapes, so the mass
    // set on the rigidbody has to be applied again.
    if (rb) ApplyMass(*rb);
    if (c.ownBody_) WakeOverlapping(*c.ownBody_);
}

// Leaves the collider's pairs alone. Their counts fall through EndTouch, and the caller decides
// whether to rebuild and let them resume or to kill them.
void PhysicsSystem::DestroyFixtures(Collider2D& c) {
    if (c.body_)
        for (b2Fixture* f : c.fixtures_) c.body_->DestroyFixture(f);  // ends its contacts (EndTouch)
    c.fixtures_.clear();
    if (c.attachedRb_) {
        // The body loses part of its mass with the fixtures, so it is flagged here; callers that
        // know the body reapply the mass at once.
        std::erase(c.attachedRb_->colliders_, &c);
        c.attachedRb_->massDirty_ = true;
    }
    if (c.ownBody_) world_->DestroyBody(c.ownBody_);
    c.ownBody_ = nullptr;
    c.body_ = nullptr;
    c.attachedRb_ = nullptr;
    c.childOfBody_ = false;
}

void PhysicsSystem::RebuildCollider(Collider2D& c) {
    if (c.simIndex_ < 0 || !world_) return;
    // Remembered because DestroyFixtures clears attachedRb_ and BuildFixtures may choose another
    // body. The old one then needs its mass corrected separately.
    Rigidbody2D* old = c.attachedRb_;
    DestroyFixtures(c);
    if (old && old->body_) ApplyMass(*old);
    BuildFixtures(c);
}

void PhysicsSystem::RemoveCollider(Collider2D& c, bool reportExits) {
    if (c.simIndex_ < 0 || !world_) return;
    // Exits queued below are delivered as this function returns, unless an outer guard is open.
    Defer guard(*this);
    Rigidbody2D* old = c.attachedRb_;
    DestroyFixtures(c);
    if (old && old->body_) ApplyMass(*old);
    while (!c.pairs_.empty()) KillPair(c.pairs_.back(), reportExits);
    // The last collider takes the freed place: removing index 2 of 5 moves index 4 to 2. When the
    // removed collider is itself the last, the line that renumbers touches it, so -1 must be
    // stored afterwards.
    const size_t i = size_t(c.simIndex_);
    colliders_[i] = colliders_.back();
    colliders_[i]->simIndex_ = int(i);
    colliders_.pop_back();
    c.simIndex_ = -1;
}

void PhysicsSystem::WakeOverlapping(b2Body& body) {
    // A static shape moved or appeared on sleeping bodies: wake them so the
    // step sees the overlap.
    struct Waker final : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
            return true;
        }
    } waker;
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) world_->QueryAABB(&waker, f->GetAABB(i));
}

void PhysicsSystem::RefilterObject(GameObject& obj) {
    for (auto& comp : obj.components()) {
        auto* c = dynamic_cast<Collider2D*>(comp.get());
        // Only colliders on this very object are changed, and only those in the simulation.
        if (!c || c->simIndex_ < 0) continue;
        for (b2Fixture* f : c->fixtures_) {
            b2Filter filter = f->GetFilterData();
            filter.categoryBits = uint16_t(obj.layer() & 31);
            f->SetFilterData(filter);  // flags its contacts and finds new pairs in the next step
        }
        // A sleeping body would not update its contacts, so the new layer would show no effect
        // until something else woke it.
        if (c->body_ && c->body_->GetType() != b2_staticBody) c->body_->SetAwake(true);
        if (c->ownBody_) WakeOverlapping(*c->ownBody_);
    }
}

void PhysicsSystem::OnLayerChanged(GameObject& obj) {
    if (world_) RefilterObject(obj);
}

// ---- bodies ----

void PhysicsSystem::AddBody(Rigidbody2D& rb) {
    if (rb.body_) return;
    world();
    Vec2 pos;
    float rot;
    ReadTransform(rb.transform(), pos, rot);
    b2BodyDef def;
    def.type = ToB2(rb.bodyType);
    def.position = B2(pos);
    def.angle = rot * kDeg2Rad;
    def.linearVelocity = B2(rb.velocity);
    def.angularVelocity = rb.freezeRotation ? 0 : rb.angularVelocity * kDeg2Rad;
    def.gravityScale = rb.gravityScale;
    def.linearDamping = std::max(0.0f, rb.linearDrag);
    def.angularDamping = std::max(0.0f, rb.angularDrag);
    def.fixedRotation = rb.freezeRotation;
    def.enabled = rb.simulated;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body_ = world_->CreateBody(&def);
    rb.simIndex_ = int(bodies_.size());
    bodies_.push_back(&rb);
    // What was just copied into Box2D becomes the baseline SyncBody compares with, so the first
    // step does not mistake it for changes made by game code.
    rb.applied_ = rb.Snapshot();
    rb.readVelocity_ = rb.velocity;
    rb.readAngularVelocity_ = rb.angularVelocity;
    rb.writtenPos_ = pos;
    rb.writtenRot_ = rot;
    rb.hasMoveTarget_ = rb.hasMoveRotTarget_ = rb.driven_ = false;
    // Lets the first SyncBody place a kinematic body directly instead of driving it there.
    rb.fresh_ = true;
    UpdateLock(rb);

    // Colliders below that now belong to this body move onto it.
    for (Collider2D* c : rb.gameObject().GetComponentsInChildren<Collider2D>())
        if (c->simIndex_ >= 0 && c->attachedRb_ != &rb && NearestBody(*c) == &rb) RebuildCollider(*c);
    ApplyMass(rb);
}

void PhysicsSystem::RemoveBody(Rigidbody2D& rb) {
    if (!rb.body_ || !world_) return;
    Defer guard(*this);
    std::vector<Collider2D*> keep;
    // A copy, since DestroyFixtures and RemoveCollider both erase from rb.colliders_ during the
    // loop.
    auto attached = rb.colliders_;
    for (Collider2D* c : attached) {
        GameObject& go = c->gameObject();
        // A collider that is still active only loses its fixtures and keeps its pairs, so a
        // contact that resumes in the next step shows no exit. The others leave the simulation.
        bool stays = !c->IsDestroyed() && c->enabled() && go.activeInHierarchy() && !go.IsDestroyQueued();
        if (stays) {
            DestroyFixtures(*c);
            keep.push_back(c);
        } else {
            RemoveCollider(*c);
        }
    }
    // Box2D destroys the joints of a body along with it, which would leave lock_ pointing at freed
    // memory.
    if (rb.lock_) world_->DestroyJoint(rb.lock_);
    rb.lock_ = nullptr;
    world_->DestroyBody(rb.body_);
    // Must be null before the rebuild at the end, or NearestBody would choose this body again.
    rb.body_ = nullptr;
    rb.colliders_.clear();
    const size_t i = size_t(rb.simIndex_);
    bodies_[i] = bodies_.back();
    bodies_[i]->simIndex_ = int(i);
    bodies_.pop_back();
    rb.simIndex_ = -1;
    // Colliders still active fall back to an outer body or become static.
    for (Collider2D* c : keep) BuildFixtures(*c);
}

void PhysicsSystem::UpdateLock(Rigidbody2D& rb) {
    // A joint keeps the anchor it was made with, so a change of axes or a teleport needs a new one
    // at the current position.
    if (rb.lock_) world_->DestroyJoint(rb.lock_);
    rb.lock_ = nullptr;
    if (!rb.freezePositionX && !rb.freezePositionY) return;
    b2Body* b = rb.body_;
    if (rb.freezePositionX && rb.freezePositionY) {
        b2RevoluteJointDef jd;
        // With both axes frozen, the hinge pins the body's origin to the ground and still lets it
        // rotate.
        jd.Initialize(ground_, b, b->GetPosition());
        rb.lock_ = world_->CreateJoint(&jd);
    } else {
        // A wheel joint with no spring keeps the body on a line and lets it turn.
        b2WheelJointDef jd;
        // The axis given is the one left free: freezing x passes (0, 1), so the body slides up and
        // down only.
        jd.Initialize(ground_, b, b->GetPosition(), rb.freezePositionX ? b2Vec2(0, 1) : b2Vec2(1, 0));
        rb.lock_ = world_->CreateJoint(&jd);
    }
}

void PhysicsSystem::ApplyMass(Rigidbody2D& rb) {
    rb.massDirty_ = false;
    b2Body* b = rb.body_;
    if (!b || b->GetType() != b2_dynamicBody) return;
    // Starts again from the fixtures' densities, so that repeated calls do not scale an already
    // scaled mass. A mass of zero or less keeps this result.
    b->ResetMassData();
    if (rb.mass <= 0) return;
    b2MassData md;
    b->GetMassData(&md);
    if (md.mass > 0) {
        // Same as scaling every fixture's density by k.
        const float k = rb.mass / md.mass;
        // Example: fixtures weighing 4 with inertia 6 and a wanted mass of 2 give k = 0.5, so
        // inertia becomes 3. The centre of mass stays where the shapes put it.
        md.I *= k;
        md.mass = rb.mass;
    } else {
        // The shapes supply no mass to scale, so the whole mass sits at the origin. Without
        // inertia the body does not respond to torque.
        md.mass = rb.mass;
        md.center.SetZero();
        md.I = 0;
    }
    b->SetMassData(&md);
}

void PhysicsSystem::ApplyBodySettings(Rigidbody2D& rb) {
    if (!rb.body_ || !world_) return;
    Defer guard(*this);
    b2Body* b = rb.body_;
    const Rigidbody2D::Applied now = rb.Snapshot();
    const Rigidbody2D::Applied old = rb.applied_;
    rb.applied_ = now;
    if (now.bodyType != old.bodyType) {
        // Changing the type, like changing fixed rotation below, makes Box2D recompute the mass
        // from the fixtures, hence the dirty flag.
        b->SetType(ToB2(now.bodyType));  // its contacts restart in the next step
        rb.massDirty_ = true;
    }
    b->SetGravityScale(now.gravityScale);
    b->SetLinearDamping(std::max(0.0f, now.linearDrag));
    b->SetAngularDamping(std::max(0.0f, now.angularDrag));
    if (now.freezeRot != old.freezeRot) {
        b->SetFixedRotation(now.freezeRot);
        rb.massDirty_ = true;
    }
    if (now.freezeX != old.freezeX || now.freezeY != old.freezeY) UpdateLock(rb);
    if (now.mass != old.mass) rb.massDirty_ = true;
    if (rb.massDirty_) ApplyMass(rb);
    if (now.simulated != old.simulated) {
        // Disabling a body destroys its contacts, which takes the counts to zero through EndTouch.
        // The loop below then queues the exits at once instead of waiting for Dispatch.
        b->SetEnabled(now.simulated);
        if (!now.simulated)
            for (Collider2D* c : rb.colliders_) FlushEndedPairs(*c);
    }
}

void PhysicsSystem::SyncBody(Rigidbody2D& rb, float dt) {
    b2Body* b = rb.body_;
    if (!b) return;
    // A body placed after it was made (a level positioned once its objects
    // exist) starts there; travelling would sweep through its neighbours.
    const bool fresh = rb.fresh_;
    rb.fresh_ = false;
    if (!(rb.Snapshot() == rb.applied_)) ApplyBodySettings(rb);
    if (rb.massDirty_) ApplyMass(rb);

    // readVelocity_ is what physics last reported, so a difference means game code wrote a new
    // value. An untouched value is not pushed, which leaves Box2D's own velocity in charge.
    if (rb.velocity != rb.readVelocity_) {
        b->SetLinearVelocity(B2(rb.velocity));
        rb.readVelocity_ = rb.velocity;
    }
    if (rb.angularVelocity != rb.readAngularVelocity_) {
        if (rb.freezeRotation) rb.angularVelocity = 0;  // Box2D would still turn a fixed-rotation body
        b->SetAngularVelocity(rb.angularVelocity * kDeg2Rad);
        rb.readAngularVelocity_ = rb.angularVelocity;
    }

    Vec2 pos;
    float rot;
    ReadTransform(rb.transform(), pos, rot);
    // A transform that differs from the last pose recorded by physics was moved from outside.
    // Exact comparison works because writtenPos_ is read back through the same path.
    bool moved = pos != rb.writtenPos_ || rot != rb.writtenRot_;
    if (!moved && !rb.hasMoveTarget_ && !rb.hasMoveRotTarget_) return;
    // An explicit move request wins over the transform, separately for position and rotation.
    Vec2 target = rb.hasMoveTarget_ ? rb.moveTarget_ : pos;
    float targetRot = rb.hasMoveRotTarget_ ? rb.moveRotTarget_ : rot;
    rb.hasMoveTarget_ = rb.hasMoveRotTarget_ = false;

    if (b->GetType() == b2_kinematicBody && b->IsEnabled() && dt > 0 && !fresh) {
        // Travel there within this step, so what it touches is pushed.
        Vec2 cur = V2(b->GetPosition());
        float curDeg = b->GetAngle() * kRad2Deg;
        // Example: from x = 1 to x = 1.5 with dt = 0.02 the velocity is 25, which covers the
        // distance in exactly one step.
        b->SetLinearVelocity(B2((target - cur) / dt));
        b->SetAngularVelocity(DeltaAngle(curDeg, targetRot) * kDeg2Rad / dt);
        // Kept for WriteBack, which puts the body on the exact target and takes the borrowed
        // velocity away again.
        rb.moveTarget_ = target;
        rb.moveRotTarget_ = targetRot;
        rb.driven_ = true;
    } else {
        // Other bodies are placed at the target at once. Whatever rests on them or on the new spot
        // has to wake to notice the change.
        b->SetTransform(B2(target), targetRot * kDeg2Rad);
        if (b->GetType() == b2_staticBody)
            WakeOverlapping(*b);
        else
            b->SetAwake(true);
        // The joint is anchored at the old place and would pull the body back, so it is made again
        // here.
        if (rb.lock_) UpdateLock(rb);
        if (target != pos || targetRot != rot) WriteTransform(rb.transform(), target, targetRot);
        // Read back rather than copied from target: under a parent, the round trip through local
        // coordinates may change the last digits and look like a move next time.
        ReadTransform(rb.transform(), rb.writtenPos_, rb.writtenRot_);
    }
}

void PhysicsSystem::WriteBack(Rigidbody2D& rb) {
    b2Body* b = rb.body_;
    if (!b || b->GetType() == b2_staticBody || !b->IsEnabled()) return;
    // The velocity used for travelling was made up for one step. The rigidbody's own velocity is
    // restored, otherwise the body would keep moving past its target.
    if (rb.driven_) {
        rb.driven_ = false;
        b->SetTransform(B2(rb.moveTarget_), rb.moveRotTarget_ * kDeg2Rad);
        b->SetLinearVelocity(B2(rb.velocity));
        b->SetAngularVelocity(rb.angularVelocity * kDeg2Rad);
        WriteTransform(rb.transform(), rb.moveTarget_, rb.moveRotTarget_);
        return;
    }
    // A sleeping body has not moved, so its transform is left untouched and only the velocities
    // are reported as zero.
    if (b->IsAwake()) {
        WriteTransform(rb.transform(), V2(b->GetPosition()), b->GetAngle() * kRad2Deg);
        rb.velocity = V2(b->GetLinearVelocity());
        rb.angularVelocity = b->GetAngularVelocity() * kRad2Deg;
    } else {
        rb.velocity = {};
        rb.angularVelocity = 0;
    }
    rb.readVelocity_ = rb.velocity;
    rb.readAngularVelocity_ = rb.angularVelocity;
}

void PhysicsSystem::SyncCollider(Collider2D& c) {
    if (c.isTrigger != c.builtTrigger_) {
        // Trigger and solid contacts report differently: end them all.
        DestroyFixtures(c);
        while (!c.pairs_.empty()) KillPair(c.pairs_.back(), true);
        // The new fixtures start with new pairs. A pair stores whether it is a trigger when it is
        // made, so the old ones could not be reused.
        BuildFixtures(c);
        return;
    }
    Transform& t = c.transform();
    // Scale and shape fields are baked into the fixtures, so a change to either means building
    // them again.
    if (c.FieldsChanged() || t.lossyScale() != c.builtScale_) {
        RebuildCollider(c);
        return;
    }
    if (c.childOfBody_) {
        Rigidbody2D* rb = c.attachedRb_;
        // The object was moved out from under its body in the hierarchy, so the rebuild looks for
        // the body it belongs to now.
        if (!rb || !t.IsChildOf(rb->transform())) {
            RebuildCollider(c);
            return;
        }
        const b2Transform& xf = rb->body_->GetTransform();
        // Measured against the body's Box2D pose, which SyncBody has already updated in this step.
        // When body and child move together the relative pose stays the same apart from rounding.
        Pose2D rel = RigidPose(V2(xf.p), xf.q.GetAngle() * kRad2Deg).Inverse() * t.WorldPose();
        if (!SamePose(rel, c.builtRelPose_)) RebuildCollider(c);
        return;
    }
    // Only a collider without a rigidbody moves here. One on the rigidbody's own object passes
    // both branches, as moving that object is SyncBody's work.
    if (c.ownBody_) {
        Vec2 pos;
        float rot;
        ReadTransform(t, pos, rot);
        if (pos == c.builtPos_ && rot == c.builtRot_) return;
        c.builtPos_ = pos;
        c.builtRot_ = rot;
        c.ownBody_->SetTransform(B2(pos), rot * kDeg2Rad);
        WakeOverlapping(*c.ownBody_);
    }
}

// ---- the step ----

namespace {

// Half the thinnest width of a shape: how far its centre sits inside it at most.
float HalfWidth(const b2Shape& shape) {
    switch (shape.GetType()) {
        case b2Shape::e_circle:
            return shape.m_radius;
        case b2Shape::e_polygon: {
            const auto& p = static_cast<const b2PolygonShape&>(shape);
            // A convex polygon is thinnest across one of its edges.
            float thinnest = std::numeric_limits<float>::max();
            for (int i = 0; i < p.m_count; ++i) {
                // The width across an edge is the distance from its line to the farthest corner.
                // For a box 4 wide and 0.2 high centred on the origin, the top edge gives 0.1 -
                // (-0.1) = 0.2, so the half width is 0.1 plus the skin radius.
                const float face = b2Dot(p.m_normals[i], p.m_vertices[i]);
                float deepest = face;
                for (int j = 0; j < p.m_count; ++j)
                    deepest = std::min(deepest, b2Dot(p.m_normals[i], p.m_vertices[j]));
                thinnest = std::min(thinnest, face - deepest);
            }
            return thinnest * 0.5f + p.m_radius;
        }
        default:
            return shape.m_radius;  // edges and chains have no inside
    }
}

// How far any point of the body's solid shapes lies from its origin.
float Reach(const b2Body& b) {
    float reach = 0;
    for (const b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) {
        const b2Shape* s = f->GetShape();
        if (s->GetType() == b2Shape::e_circle) {
            // A circle of radius 1 centred 3 away from the origin reaches 4. Edges and chains add
            // nothing.
            reach = std::max(reach, static_cast<const b2CircleShape*>(s)->m_p.Length() + s->m_radius);
        } else if (s->GetType() == b2Shape::e_polygon) {
            const auto* p = static_cast<const b2PolygonShape*>(s);
            for (int i = 0; i < p->m_count; ++i)
                reach = std::max(reach, p->m_vertices[i].Length() + p->m_radius);
        }
    }
    return reach;
}

}  // namespace

// Box2D's continuous pass walks every contact again for each impact it finds,
// which with a thousand droplets costs more than the step itself. It is only
// needed where a body could cross a static or kinematic shape (a thin pin)
// within one step without ever overlapping it past its middle, so it runs
// only in steps where some body is that fast right beside such a shape.
// Droplets never need it against each other: Box2D skips dynamic pairs.
// (Capping droplet speeds instead was tried: it changes how shipped levels
// play out.)
bool PhysicsSystem::StepNeedsContinuous(float dt) const {
    // A quarter short of the distance that could cross, for the solver's slop and rounding.
    constexpr float kSafety = 0.75f;
    constexpr float kNone = std::numeric_limits<float>::max();
    // First pass: find the thinnest solid shape that does not belong to a dynamic body, and the
    // highest speed at which a point of a kinematic body may move.
    float thinHalf = kNone;
    float kinematicSpeed = 0;
    for (const b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_dynamicBody || !b->IsEnabled()) continue;
        bool solid = false;
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            if (f->IsSensor()) continue;
            solid = true;
            thinHalf = std::min(thinHalf, HalfWidth(*f->GetShape()));
        }
        // Turning adds speed at the rim: 2 rad/s with a reach of 1.5 adds 3 units per second.
        if (solid && b->GetType() == b2_kinematicBody)
            kinematicSpeed = std::max(kinematicSpeed, b->GetLinearVelocity().Length() +
                                                          std::fabs(b->GetAngularVelocity()) * Reach(*b));
    }
    if (thinHalf == kNone || dt <= 0) return false;  // nothing to pass through
    // The speed gravity can add during this step, about 0.2 for 9.81 and dt = 0.02. The bodies'
    // velocities are read before the solver adds it.
    const float gravity = world_->GetGravity().Length() * dt;
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() != b2_dynamicBody || !b->IsEnabled() || !b->IsAwake()) continue;
        if (b->IsBullet()) return true;
        // The kinematic speed is added as if the two were heading straight at each other, which
        // can only overstate the travel.
        const float pull = gravity * std::fabs(b->GetGravityScale()) + kinematicSpeed;
        float speed = b->GetLinearVelocity().Length() + pull;
        const float reach = b->GetAngularVelocity() != 0 ? Reach(*b) : 0;
        speed += std::fabs(b->GetAngularVelocity()) * reach;
        const float travel = speed * dt;
        // A cheap way out before the body's own shapes are measured. With thinHalf 0.1 the limit
        // is 0.075, so a droplet covering 0.1 goes on to the next test.
        if (travel <= kSafety * thinHalf) continue;  // slower than any shape could be crossed
        float ownHalf = kNone;
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            if (!f->IsSensor()) ownHalf = std::min(ownHalf, HalfWidth(*f->GetShape()));
        // A body with nothing but sensors cannot be stopped anyway. For the droplet above with a
        // half width of 0.05, the limit becomes 0.1125 and it is skipped.
        if (ownHalf == kNone || travel <= kSafety * (ownHalf + thinHalf)) continue;
        // Fast enough to cross the thinnest shape somewhere: is one within reach?
        const float tooThin = travel / kSafety - ownHalf;
        // tooThin is the same test solved for the other shape: travel 0.3 and own half width 0.05
        // give 0.35, so nearby shapes with a smaller half width could be crossed.
        float nearHalf = kNone;
        b2AABB box;
        const b2Vec2 c = b->GetPosition();
        // The box covers the body's full reach plus its travel in any direction, so its heading
        // does not matter.
        const float r = Reach(*b) + travel;
        box.lowerBound = {c.x - r, c.y - r};
        box.upperBound = {c.x + r, c.y + r};
        struct Query final : b2QueryCallback {
            float tooThin = 0, nearHalf = 0;
            bool ReportFixture(b2Fixture* f) override {
                if (f->IsSensor() || f->GetBody()->GetType() == b2_dynamicBody) return true;
                const float h = HalfWidth(*f->GetShape());
                if (h < tooThin) nearHalf = std::min(nearHalf, h);
                return true;
            }
        } query;
        query.tooThin = tooThin;
        query.nearHalf = kNone;
        world_->QueryAABB(&query, box);
        nearHalf = query.nearHalf;
        if (nearHalf == kNone) continue;  // only thick shapes nearby: the step cannot carry it through
        return true;
    }
    return false;
}

void PhysicsSystem::FixedStep(float dt) {
    if (!world_) return;
    Defer guard(*this);
    // Frees the slots of pairs killed since the last step, before the new step asks for more.
    CompactPairs();
    // Bodies come before colliders, because SyncCollider compares child colliders with the pose
    // SyncBody has just given their body.
    for (size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i], dt);
    for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i]);

    // Pairs for fixtures moved, teleported or re-layered since the last step;
    // Box2D would only look for them after this step's solve, a step late.
    const_cast<b2ContactManager&>(world_->GetContactManager()).FindNewContacts();

    world_->SetContinuousPhysics(StepNeedsContinuous(dt));
    // While this is set, FlushExits leaves its queue alone.
    stepping_ = true;
    world_->Step(dt, velocityIterations, positionIterations);
    stepping_ = false;

    for (Rigidbody2D* rb : bodies_) WriteBack(*rb);
    // Read poses back once all are written: a parent body moves its children.
    for (Rigidbody2D* rb : bodies_)
        if (rb->body_ && rb->body_->GetType() != b2_staticBody)
            ReadTransform(rb->transform(), rb->writtenPos_, rb->writtenRot_);

    // Runs last, when the world is unlocked and transforms and velocities show the result of the
    // step, so handlers may read them and change the simulation.
    Dispatch();
}

// ---- debug draw ----

void PhysicsSystem::ForEachShape(const std::function<void(const ShapeOutline&)>& fn) const {
    // One buffer serves all the shapes, so o.points holds good only until fn returns; a receiver
    // that needs the corners longer must copy them.
    Vec2 pts[b2_maxPolygonVertices];
    for (const Collider2D* c : colliders_) {
        for (const b2Fixture* f : c->fixtures_) {
            const b2Transform& xf = f->GetBody()->GetTransform();
            ShapeOutline o;
            o.trigger = f->IsSensor();
            o.layer = c->gameObject().layer();
            o.collider = c;
            const b2Shape* s = f->GetShape();
            switch (s->GetType()) {
                case b2Shape::e_circle: {
                    auto* cs = static_cast<const b2CircleShape*>(s);
                    o.kind = ShapeOutline::Kind::Circle;
                    o.center = V2(b2Mul(xf, cs->m_p));
                    o.radius = cs->m_radius;
                    break;
                }
                case b2Shape::e_polygon: {
                    auto* ps = static_cast<const b2PolygonShape*>(s);
                    o.kind = ShapeOutline::Kind::Polygon;
                    for (int i = 0; i < ps->m_count; ++i) pts[i] = V2(b2Mul(xf, ps->m_vertices[i]));
                    o.points = pts;
                    o.count = ps->m_count;
                    break;
                }
                case b2Shape::e_edge: {
                    auto* es = static_cast<const b2EdgeShape*>(s);
                    o.kind = ShapeOutline::Kind::Edge;
                    pts[0] = V2(b2Mul(xf, es->m_vertex1));
                    pts[1] = V2(b2Mul(xf, es->m_vertex2));
                    o.points = pts;
                    o.count = 2;
                    break;
                }
                default:
                    // Goes on with the next fixture, so a shape of another type is not passed to
                    // fn.
                    continue;
            }
            fn(o);
        }
    }
}

bool PhysicsSystem::ContactStillValid(uint32_t slot, const b2Contact* contact) const {
    // The contact may have been freed, so its address is compared but not followed. The slot
    // kNoPair given to exits fails the range test.
    return slot < pairs_.size() && !pairs_[slot].dead && pairs_[slot].contact == contact;
}

bool PhysicsSystem::Alive() {
    return gSystemAlive;
}

}  // namespace qe
