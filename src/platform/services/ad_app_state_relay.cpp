/*
 * Forwards the pause broadcast that a component receives to the local ad network's static entry
 * point.
 */
#include "platform/services/ad_app_state_relay.hpp"

#include "platform/services/local_ad_network.hpp"

namespace qe {

QE_REGISTER_COMPONENT(AdAppStateRelay, "AdAppStateRelay");

void AdAppStateRelay::OnApplicationPause(bool paused) { LocalAdNetwork::SetApplicationPaused(paused); }

}  // namespace qe
