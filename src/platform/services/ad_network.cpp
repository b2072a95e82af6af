/*
 * Holds one replaceable network pointer; while it is null, callers get the local network.
 */
#include "platform/services/ad_network.hpp"

#include "platform/services/local_ad_network.hpp"

namespace qe {
namespace {
AdNetwork* gCurrent = nullptr;
}

AdNetwork& AdNetwork::Current() { return gCurrent ? *gCurrent : LocalAdNetwork::Get(); }
void AdNetwork::SetCurrent(AdNetwork* network) { gCurrent = network; }

}  // namespace qe
