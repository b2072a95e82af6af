/*
 * Gives components their enabled flag, type name, sequences and timed calls, mostly by handing the
 * work to World. Invoke and InvokeRepeating turn a name into a callable through Resolve, then
 * schedule it under that name, which CancelInvoke and IsInvoking use to find it again.
 */
#include "platform/core/component.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/core/world.hpp"

namespace qe {

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // With no owner yet, only the flag is stored.
    if (owner_) World::Get().RefreshComponent(*this, owner_->activeInHierarchy());
}

std::string_view Component::TypeName() const {
    // typeid of the object gives its derived type; an unregistered type yields an empty name.
    const TypeInfo* info = TypeRegistry::Get().Find(typeid(*this));
    return info ? std::string_view(info->name) : std::string_view{};
}

SequenceHandle Component::StartSequence(Sequence s) { return World::Get().StartSequence(*this, std::move(s)); }

void Component::StopSequence(const SequenceHandle& h) {
    auto st = h.Lock();
    if (!st) return;
    st->cancelled = true;
    // A sequence that is running, such as one stopping itself, is only marked as cancelled.
    if (!st->running) st->Destroy();
    std::erase(sequences_, st);
}

void Component::StopAllSequences() { World::Get().StopAllSequences(*this); }

namespace {
std::function<void()> Resolve(Component& c, const std::string& name, std::function<void()> fn) {
    if (fn) return fn;
    const TypeInfo* info = TypeRegistry::Get().Find(typeid(c));
    const OperationInfo* op = info ? info->FindOperation(name) : nullptr;
    if (!op) {
        LogError("Invoke: no operation named " + name);
        return {};
    }
    // Checked on each call, so a call that outlives its component does nothing. op is a plain
    // pointer and must stay valid as long.
    Ref<Component> self(&c);
    return [self, op] {
        if (Component* t = self.Get()) {
            std::string err;
            op->call(*t, nlohmann::json::array(), err);
        }
    };
}
}  // namespace

void Component::Invoke(const std::string& name, float delay, std::function<void()> fn) {
    if (auto f = Resolve(*this, name, std::move(fn))) World::Get().Schedule(*this, name, delay, -1, std::move(f));
}

void Component::InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn) {
    // Negative rates are raised to 0, because Invoke passes -1 for a call that does not repeat.
    if (auto f = Resolve(*this, name, std::move(fn)))
        World::Get().Schedule(*this, name, delay, std::max(rate, 0.0f), std::move(f));
}

void Component::CancelInvoke(const std::string& name) { World::Get().CancelScheduled(*this, &name); }
void Component::CancelInvoke() { World::Get().CancelScheduled(*this, nullptr); }
bool Component::IsInvoking(const std::string& name) const { return World::Get().IsScheduled(*this, &name); }
bool Component::IsInvoking() const { return World::Get().IsScheduled(*this, nullptr); }

}  // namespace qe
