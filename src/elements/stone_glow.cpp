#include "elements/stone_glow.hpp"

#include "platform/core/game_object.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/tween/tweens.hpp"

namespace quillo {

namespace {
constexpr qe::Color kHeat{1.0f, 0.42f, 0.1f, 1.0f};
constexpr float kFillHeat = 0.6f;  // how far the fill starts towards the heat colour

qe::Color Mix(qe::Color a, qe::Color b, float t) {
    return {qe::Lerp(a.r, b.r, t), qe::Lerp(a.g, b.g, t), qe::Lerp(a.b, b.b, t), qe::Lerp(a.a, b.a, t)};
}
}  // namespace

void StoneGlow(qe::GameObject* stone, float seconds) {
    qe::ShapeRenderer* shape = stone ? stone->GetComponent<qe::ShapeRenderer>() : nullptr;
    if (!shape) return;
    qe::Tweens::Kill(*shape, true);  // a second glow starts from the stone's own colours
    const qe::Color fill = shape->fillColor, outline = shape->outlineColor;
    auto apply = [shape, fill, outline](float heat) {
        shape->fillColor = Mix(fill, kHeat, heat * kFillHeat);
        shape->outlineColor = Mix(outline, kHeat, heat);
    };
    apply(1);
    qe::Tweens::Value(*shape, 1, 0, seconds, apply)->SetEase(qe::Ease::InSine);
}

}  // namespace quillo
