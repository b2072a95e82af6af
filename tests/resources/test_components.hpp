/*
 * Declares plain component types whose public fields are exposed through static Describe
 * functions, so that a loader can fill them by name. Between them they cover scalars, an enum, a
 * nested record, lists, references to objects and components, and an inherited field. Recorder
 * differs in that it also overrides the lifecycle hooks and reports them through one static log.
 */
#pragma once
// Small component types the template tests build from JSON.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/type_registry.hpp"

namespace rt {

enum class Mode { Idle, Run, Jump };

}  // namespace rt

// The names stand in the order of the enumerators, so a change to Mode has to be made here as
// well.
QE_ENUM_NAMES(rt::Mode, "Idle", "Run", "Jump");

namespace rt {

// A plain record and not a component: it has its own describer type and needs no registration. It
// lives inside Mover as a value, yet still holds an object reference.
struct Span {
    float from = 0, to = 0;
    qe::Ref<qe::GameObject> anchor;
    static void Describe(qe::RecordDescriber<Span>& d) {
        d.Field("from", &Span::from).Field("to", &Span::to).Field("anchor", &Span::anchor);
    }
};

class Target final : public qe::Component {
public:
    int hp = 3;
    static void Describe(qe::Describer<Target>& d) { d.Field("hp", &Target::hp); }
};

class Mover final : public qe::Component {
public:
    float speed = 1;
    std::string label;
    Mode mode = Mode::Idle;
    qe::Vec2 dir;
    qe::Color tint;
    Span span;
    std::vector<int> stars;
    static void Describe(qe::Describer<Mover>& d) {
        d.Field("speed", &Mover::speed).Field("label", &Mover::label).Field("mode", &Mover::mode);
        d.Field("dir", &Mover::dir).Field("tint", &Mover::tint).Field("span", &Mover::span);
        d.Field("stars", &Mover::stars);
    }
};

class Linker final : public qe::Component {
public:
    qe::Ref<Target> target;
    qe::Ref<qe::GameObject> obj;
    std::vector<qe::Ref<qe::GameObject>> list;
    static void Describe(qe::Describer<Linker>& d) {
        d.Field("target", &Linker::target).Field("obj", &Linker::obj).Field("list", &Linker::list);
    }
};

class FigureBase : public qe::Component {
public:
    float speed = 1;
    static void Describe(qe::Describer<FigureBase>& d) { d.Field("speed", &FigureBase::speed); }
};

class Hero final : public FigureBase {
public:
    float jump = 1;
    // Describes only its own field and names its base by the string FigureBase is registered
    // under, which is how speed is reached. Renaming that registration means changing this string
    // too.
    static void Describe(qe::Describer<Hero>& d) { d.Base("FigureBase").Field("jump", &Hero::jump); }
};

// Logs its hooks, with what it sees of its fields at Awake.
class Recorder final : public qe::Component {
public:
    int value = 0;
    qe::Ref<Target> peer;
    // Returned by reference, so a test can clear the log as well as read it.
    static std::vector<std::string>& Log();
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    static void Describe(qe::Describer<Recorder>& d) { d.Field("value", &Recorder::value).Field("peer", &Recorder::peer); }
};

}  // namespace rt
