#include <cstdio>
#include <string>
#include <vector>

#include "app/application.hpp"
#include "app/command_line.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    quillo::CommandLine cl = quillo::ParseCommandLine(args);
    if (!cl.error.empty()) {
        std::fprintf(stderr, "quillo: %s\n%s", cl.error.c_str(), quillo::UsageText().c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(quillo::UsageText().c_str(), stdout);
        return 0;
    }
    auto& app = quillo::Application::Get();
    if (!app.Init(cl)) return 1;
    int code = app.Run();
    app.Shutdown();
    return code;
}
