/*
 * Keeps the process-wide choice of consent service in one pointer and turns statuses into text.
 */
#include "platform/services/consent_service.hpp"

#include "platform/services/local_consent_service.hpp"

namespace qe {
namespace {
ConsentService* gCurrent = nullptr;
}

ConsentService& ConsentService::Current() { return gCurrent ? *gCurrent : LocalConsentService::Get(); }
// The pointer is not owned, so the service must stay alive while it is set; null brings the local
// one back.
void ConsentService::SetCurrent(ConsentService* service) { gCurrent = service; }

const char* ConsentStatusName(ConsentStatus s) {
    switch (s) {
        case ConsentStatus::Unknown: return "Unknown";
        case ConsentStatus::NotRequired: return "NotRequired";
        case ConsentStatus::Required: return "Required";
        case ConsentStatus::Obtained: return "Obtained";
    }
    return "Unknown";
}

}  // namespace qe
