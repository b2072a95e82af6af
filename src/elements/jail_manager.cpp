/*
 * Registers a component that describes no fields and adds no behaviour.
 */
#include "elements/jail_manager.hpp"

namespace quillo {

void jailManager::Describe(qe::Describer<jailManager>&) {}
QE_REGISTER_COMPONENT(jailManager, "jailManager");

}  // namespace quillo
