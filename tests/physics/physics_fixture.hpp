/*
 * Gives physics tests a fresh world, simple shapes and a way to advance time by physics steps
 * instead of frames. Box and Ball build the scene, PhysicsSteps drives the world until the step
 * counter has moved far enough, and a Recorder added to an object keeps the contact calls for the
 * test to compare. Settings and world are global, so both are set before a test and cleared after
 * it.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/box_collider2d.hpp"
#include "platform/physics/circle_collider2d.hpp"
#include "platform/physics/collision2d.hpp"
#include "platform/physics/physics_system.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/time/time.hpp"

namespace qe::test {

// Writes down every contact call it gets.
class Recorder final : public Component {
public:
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
    // Grows on enter and exit but not on stay, so front() is the first object met and back() the
    // latest one entered or left.
    std::vector<std::string> otherTags;
    std::vector<int> contactCounts;  // per solid enter/stay call
    std::function<void(Collider2D&)> onTriggerEnter;

    // Count and tag are stored before the hook runs, because a hook may destroy the other object
    // on the spot.
    void OnTriggerEnter2D(Collider2D& o) override {
        ++triggerEnter;
        otherTags.push_back(o.gameObject().tag);
        if (onTriggerEnter) onTriggerEnter(o);
    }
    void OnTriggerStay2D(Collider2D&) override { ++triggerStay; }
    void OnTriggerExit2D(Collider2D& o) override {
        ++triggerExit;
        otherTags.push_back(o.gameObject().tag);
    }
    void OnCollisionEnter2D(Collision2D& c) override {
        ++collisionEnter;
        otherTags.push_back(c.gameObject->tag);
        contactCounts.push_back(c.contactCount());
    }
    void OnCollisionStay2D(Collision2D& c) override {
        ++collisionStay;
        contactCounts.push_back(c.contactCount());
    }
    void OnCollisionExit2D(Collision2D& c) override {
        ++collisionExit;
        otherTags.push_back(c.gameObject->tag);
    }
    // These three let a test written for both solid and trigger contacts pick the right counter by
    // a flag.
    int enter(bool trigger) const { return trigger ? triggerEnter : collisionEnter; }
    int stay(bool trigger) const { return trigger ? triggerStay : collisionStay; }
    int exit(bool trigger) const { return trigger ? triggerExit : collisionExit; }
};

// Counts physics steps (FixedUpdate runs once per step, before the physics).
class StepCounter final : public Component {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetLogEcho(false);
        Settings::SetForTest(nlohmann::json{{"physics", PhysicsSettings()}});
        World::Get().Reset();
        Time::Reset();
        // Added after the reset, so that it belongs to the world the test will use.
        counter = GameObject::Create("counter")->AddComponent<StepCounter>();
    }
    void TearDown() override {
        World::Get().Reset();
        Settings::SetForTest(nlohmann::json::object());
        SetLogEcho(true);
    }
    // Override to supply the "physics" section. SetUp calls it, not a constructor, so the override
    // is in effect.
    virtual nlohmann::json PhysicsSettings() const { return nlohmann::json::object(); }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Step(1 / 60.f);
    }
    // Runs frames until at least n more physics steps have run.
    void PhysicsSteps(int n) {
        // One frame is 1/60 s and need not hold a physics step, so the loop watches the counter,
        // not the frames. The counter object must stay alive and active, or the loop would not
        // end.
        int target = counter->steps + n;
        while (counter->steps < target) World::Get().Step(1 / 60.f);
    }

    // Has no rigidbody, which makes it static.
    static GameObject* Box(const std::string& name, Vec2 pos, Vec2 size, bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(pos);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->size = size;
        box->isTrigger = trigger;
        return go;
    }
    // Pass a gravityScale of 0 for a ball that floats where it is put.
    static GameObject* Ball(const std::string& name, Vec2 pos, float radius, float gravityScale = 1) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(pos);
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->gravityScale = gravityScale;
        go->AddComponent<CircleCollider2D>()->radius = radius;
        return go;
    }

    StepCounter* counter = nullptr;
};

}  // namespace qe::test
