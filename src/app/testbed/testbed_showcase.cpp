/*
 * Sets up a scene that exercises physics droplets, tweens, skeleton animation and the debug
 * overlay side by side. Start does the one-time work: it applies the overlay setting, spawns the
 * droplets and starts the tweens, which then run without further calls from here. Update only
 * serves the figure, moving it through a fixed table of animation and skin pairs and writing the
 * current pair to the caption.
 */
#include "app/testbed/testbed_showcase.hpp"

#include <array>
#include <string>

#include "platform/anim/skeleton_animation.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/circle_collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/liquid_droplet.hpp"
#include "platform/render/render_system.hpp"
#include "platform/time/time.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace quillo {

namespace {
constexpr std::array<qe::Ease, 4> kEases = {qe::Ease::Linear, qe::Ease::OutQuad, qe::Ease::OutBack, qe::Ease::OutSine};
// Kept in the same order as kEases, since the caption prints these names for the eases used along
// the row.
constexpr std::array<const char*, 4> kEaseNames = {"Linear", "OutQuad", "OutBack", "OutSine"};
struct FigureStep {
    const char* animation;
    const char* skin;
};
constexpr std::array<FigureStep, 4> kFigureSteps = {
    FigureStep{"idle", "Skin0"}, FigureStep{"walk", "Skin0"}, FigureStep{"win", "Skin1"}, FigureStep{"walk", "Skin1"}};
}  // namespace

void TestbedShowcase::Describe(qe::Describer<TestbedShowcase>& d) {
    d.Field("droplets", &TestbedShowcase::droplets)
        .Field("dropletOrigin", &TestbedShowcase::dropletOrigin)
        .Field("dropletRadius", &TestbedShowcase::dropletRadius)
        .Field("dropletLayer", &TestbedShowcase::dropletLayer)
        .Field("figure", &TestbedShowcase::figure)
        .Field("radial", &TestbedShowcase::radial)
        .Field("caption", &TestbedShowcase::caption)
        .Field("easeRow", &TestbedShowcase::easeRow)
        .Field("debugOverlay", &TestbedShowcase::debugOverlay)
        .Op("SetDebugOverlay", &TestbedShowcase::SetDebugOverlay);
}
QE_REGISTER_COMPONENT(TestbedShowcase, "TestbedShowcase");

void TestbedShowcase::Start() {
    SetDebugOverlay(debugOverlay);
    SpawnDroplets();
    StartTweens();
}

void TestbedShowcase::SetDebugOverlay(bool on) {
    // Stored even when there is no render system, so the field still holds the last requested
    // state.
    debugOverlay = on;
    if (auto* render = qe::RenderSystem::Instance()) render->SetDebugDraw(on);
}

void TestbedShowcase::SpawnDroplets() {
    // Build every droplet before any wakes, as a template would, so the
    // bodies are made once with their final radius.
    qe::World::Get().BeginAwakeBatch();
    const int columns = 20;
    for (int i = 0; i < droplets; ++i) {
        qe::GameObject* go = qe::GameObject::Create("Droplet", &transform());
        go->SetLayer(dropletLayer);
        go->tag = "Water";
        // Fills rows of 20 from the origin, with centres 2.1 radii apart so that neighbours start
        // without touching. With the default values, droplet 25 is in column 5 of row 1: x = -1.2
        // + 5 * 0.08 * 2.1 = -0.36 and y = 2.0 + 1 * 0.08 * 2.1 = 2.168.
        float x = dropletOrigin.x + float(i % columns) * dropletRadius * 2.1f;
        float y = dropletOrigin.y + float(i / columns) * dropletRadius * 2.1f;
        go->transform().SetPosition({x, y, 0});
        go->AddComponent<qe::Rigidbody2D>();
        go->AddComponent<qe::CircleCollider2D>()->radius = dropletRadius;
        go->AddComponent<qe::LiquidDroplet>()->kind = 0;
    }
    qe::World::Get().EndAwakeBatch();
}

void TestbedShowcase::StartTweens() {
    // Object i gets ease i, so the loop ends at the shorter of the two lists. An empty slot is
    // skipped without shifting the eases of those after it.
    for (size_t i = 0; i < easeRow.size() && i < kEases.size(); ++i) {
        qe::GameObject* go = easeRow[i].Get();
        if (!go) continue;
        qe::Vec3 p = go->transform().position();
        qe::Tweens::Move(go->transform(), {p.x + 2.0f, p.y, p.z}, 1.5f)
            ->SetEase(kEases[i])
            ->SetLoops(-1, qe::LoopType::Yoyo);
    }
    if (qe::Image* img = radial.Get()) {
        // The callback holds a Ref and looks the image up on each call, rather than keeping a raw
        // pointer for as long as the tween loops.
        qe::Ref<qe::Image> target(img);
        qe::Tweens::Value(img, 0.0f, 1.0f, 2.0f, [target](float v) {
            if (auto* i = target.Get()) i->SetFillAmount(v);
        })->SetEase(qe::Ease::Linear)->SetLoops(-1, qe::LoopType::Restart);
    }
}

void TestbedShowcase::Update() {
    // Counts down from an initial 0, so the first Update shows step 0 at once and later steps
    // follow about 2 seconds apart.
    figureClock_ -= qe::Time::deltaTime();
    if (figureClock_ > 0) return;
    figureClock_ = 2.0f;
    const FigureStep& step = kFigureSteps[size_t(figureStep_) % kFigureSteps.size()];
    ++figureStep_;
    if (auto* fig = figure.Get()) {
        fig->SetSkin(step.skin);
        fig->state()->SetAnimation(0, step.animation, true);
    }
    if (auto* text = caption.Get())
        text->SetText(std::string("Figure: ") + step.animation + " / " + step.skin + "   Eases: " + kEaseNames[0] +
                      ", " + kEaseNames[1] + ", " + kEaseNames[2] + ", " + kEaseNames[3]);
}

}  // namespace quillo
