/*
 * Adds to the character test world what enemy tests need: starting preferences, builders for
 * enemies, lava, bombs and companions, and readers for animation and collider state. The builders
 * place objects in the shared world and return plain pointers to them, so a test first makes its
 * services and floor, then builds, then advances frames.
 */
#pragma once
#include <string>

#include "../characters/character_fixture.hpp"
#include "characters/character_base.hpp"
#include "characters/enemy_base.hpp"
#include "platform/anim/track_entry.hpp"
#include "platform/physics/circle_collider2d.hpp"
#include "platform/physics/collider2d.hpp"

// The character test world with enemies from their prefabs, lava droplets,
// bombs and a plain companion figure to be eaten in the hero's place.
class EnemyTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        // Each clip holds 44100 * 2 * 20 zero samples, which at 44.1 kHz in stereo is 20 s of
        // silence.
        for (const char* name : {"stub_touch", "stub_appear", "stub_thud"})
            qe::AudioClip::Create(name, std::vector<int16_t>(44100 * 2 * 20, 0));
        // Runs once per test, so a test that loses a heart in each round of a loop has to set the
        // count back itself.
        qe::Prefs::SetInt("Heath", 5);
        qe::Prefs::SetFloat("TimeHeath", 1200);  // no heart refilled meanwhile
        qe::Prefs::SetInt("Playing", 1);
    }

    template <class T = quillo::EnemyBase>
    T* SpawnEnemy(const char* prefab, qe::Vec2 at) {
        qe::GameObject* go = qe::Resources::Instantiate(prefab);
        EXPECT_NE(go, nullptr) << qe::Resources::LastError();
        if (!go) return nullptr;
        go->transform().SetPosition({at.x, at.y, 0});
        // Searches the children too, as the enemy component need not sit on the prefab's root.
        T* e = go->GetComponentInChildren<T>(true);
        EXPECT_NE(e, nullptr) << prefab;
        return e;
    }

    static qe::GameObject* Lava(qe::Vec2 at) {
        qe::GameObject* go = qe::Resources::Instantiate("LavaDroplet");
        EXPECT_NE(go, nullptr) << qe::Resources::LastError();
        if (go) go->transform().SetPosition({at.x, at.y, 0});
        return go;
    }

    // A small falling ball tagged "bomb", as a companion's blast will be.
    static qe::GameObject* Bomb(qe::Vec2 at) {
        // The batch stays open until body, collider and position are in place, so nothing awakes
        // half-built; each begin needs its end.
        qe::World::Get().BeginAwakeBatch();
        qe::GameObject* go = qe::GameObject::Create("Bomb");
        go->tag = "bomb";
        go->transform().SetPosition({at.x, at.y, 0});
        go->AddComponent<qe::Rigidbody2D>();
        go->AddComponent<qe::CircleCollider2D>()->radius = 0.12f;
        qe::World::Get().EndAwakeBatch();
        return go;
    }

    // A plain selectable figure of the given character index, built as the
    // hero prefab is: solid body, feet trigger, skeleton child, pointer anchor.
    static quillo::CharacterBase* Companion(int iconSkin, qe::Vec2 at) {
        // IconSkin and pointer are set after the component is added, so the batch must close only
        // after them for Awake to find both.
        qe::World::Get().BeginAwakeBatch();
        qe::GameObject* go = qe::GameObject::Create("Companion");
        go->tag = "Player";
        go->SetLayer(9);
        go->transform().SetPosition({at.x, at.y, 0});
        go->AddComponent<qe::Rigidbody2D>()->freezeRotation = true;
        // The body covers y 0.4 to 0.9 and the feet circle 0 to 0.44, so they overlap without a
        // gap. The sole trigger spans -0.05 to 0.05 and so reaches just below the feet to touch
        // the ground.
        auto* box = go->AddComponent<qe::BoxCollider2D>();
        box->size = {0.4f, 0.5f};
        box->offset = {0, 0.65f};
        auto* feet = go->AddComponent<qe::CircleCollider2D>();
        feet->radius = 0.22f;
        feet->offset = {0, 0.22f};
        auto* sole = go->AddComponent<qe::BoxCollider2D>();
        sole->isTrigger = true;
        sole->size = {0.28f, 0.1f};
        qe::GameObject* skel = qe::GameObject::Create("Skeleton", &go->transform());
        skel->SetLayer(9);
        auto* sa = skel->AddComponent<qe::SkeletonAnimation>();
        sa->SetSkeletonDataName("swimmer");
        sa->initialSkinName = "Skin0";
        // The selection marker is attached to this anchor when the figure is chosen.
        qe::GameObject* anchor = qe::GameObject::Create("Pointer", &go->transform());
        auto* c = go->AddComponent<quillo::CharacterBase>();
        c->IconSkin = iconSkin;
        c->pointer.Reset(anchor);
        qe::World::Get().EndAwakeBatch();
        return c;
    }

    static std::string AnimOf(qe::SkeletonAnimation* s) {
        qe::TrackEntry* e = s && s->state() ? s->state()->GetCurrent(0) : nullptr;
        return e ? e->animationName() : "<none>";
    }
    static std::string AnimOf(quillo::EnemyBase* e) { return AnimOf(e->sa.Get()); }
    static std::string AnimOf(quillo::CharacterBase* c) { return AnimOf(c->sa.Get()); }
    // False both for a disabled collider and for none at all; colliders on children are not looked
    // at.
    static bool ColliderOn(quillo::EnemyBase* e) {
        auto* c = e->gameObject().GetComponent<qe::Collider2D>();
        return c && c->enabled();
    }
    // Rounds to the nearest frame at 60 per second: 2.1 s gives 126. Without the added half, a
    // product just under a whole number would lose a frame.
    static void Seconds(float s) { Frames(int(s * 60 + 0.5f)); }
};
