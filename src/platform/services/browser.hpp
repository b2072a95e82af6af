#pragma once
#include <string>

namespace qe {

// Opens web and store addresses in the platform's browser or store app.
// Headless runs and tests only log the address and remember it.
class Browser final {
public:
    static void Open(const std::string& url);
    // The last address asked for in this run; empty when none.
    static const std::string& LastOpened();
    static void ResetForTest();
    // The game's store page: services.store_url, else "market://details?id=" + services.package_id.
    static std::string StoreUrl();
};

}  // namespace qe
