#pragma once
#include <string>

namespace qe {

// Opens web and store addresses in the platform's browser or store app. Only
// http, https and the store's market addresses are handed on; without a
// display (headless runs, tests) the address is only logged.
class Browser final {
public:
    static bool OpenURL(const std::string& url);
    // The address last handed on or logged (tests and the driver report).
    static const std::string& LastOpened();
    static void ResetForTest();
    static bool IsWebAddress(const std::string& url);
    // The game's store page: services.store_url, else "market://details?id=" + services.package_id.
    static std::string StoreUrl();
};

}  // namespace qe
