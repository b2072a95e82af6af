#pragma once
#include <string>

namespace qe {

// Opens a web address in the system browser. Only http and https addresses
// are handed on; without a display (headless runs) the address is only logged.
class Browser final {
public:
    static bool OpenURL(const std::string& url);
    // The address last handed on or logged (tests and the driver report).
    static const std::string& LastOpened();
    static bool IsWebAddress(const std::string& url);
};

}  // namespace qe
