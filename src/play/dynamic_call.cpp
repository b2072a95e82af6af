/*
 * Finds an active component by its type name and runs a registered operation on it, so callers
 * need not include that type. Only the first usable match is tried: if its call fails, the error
 * is logged and the search ends.
 */
#include "play/dynamic_call.hpp"

#include "platform/core/log.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/core/world.hpp"

namespace quillo {

bool CallIfPresent(const std::string& type, const std::string& op, const nlohmann::json& args) {
    for (auto& go : qe::World::Get().objects()) {
        if (go->IsDestroyed() || !go->activeInHierarchy()) continue;
        qe::Component* c = go->GetComponentByTypeName(type);
        if (!c || !c->isActiveAndEnabled()) continue;
        std::string err;
        if (qe::TypeRegistry::Call(*c, op, args, err)) return true;
        qe::LogError(type + "." + op + ": " + err);
        return false;
    }
    return false;
}

}  // namespace quillo
