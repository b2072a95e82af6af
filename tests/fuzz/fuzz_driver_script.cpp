// Any bytes as a driver script: read as the game reads --script, and its
// report (which quotes the failure) written out.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "app/script_driver.hpp"
#include "platform/core/log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = [] {
        qe::SetLogEcho(false);
        return "/tmp/quillo_fuzz_driver_" + std::to_string(getpid());
    }();
    static const bool made = [] { return std::system(("mkdir -p " + dir).c_str()) == 0; }();
    (void)made;
    const std::string script = dir + "/script.json";
    {
        std::ofstream out(script, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    quillo::ScriptDriver driver;
    driver.Load(script);
    driver.WriteReport(dir + "/report.json");
    qe::ClearLog();
    return 0;
}
