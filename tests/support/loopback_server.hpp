#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// A small HTTP server on 127.0.0.1 for the service tests: a python3 script on
// a free port that answers every request from config.json (status, body,
// delay, fail_first, repeat) and records each answered request in requests.jsonl.
class LoopbackServer final {
public:
    explicit LoopbackServer(const std::filesystem::path& dir);
    ~LoopbackServer();  // kills the server
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Takes effect from the next request.
    void Configure(const nlohmann::json& config);
    bool Start();  // false when the server did not come up within a few seconds
    void Stop();
    std::string Url(const std::string& path = "/") const;
    // Requests received so far, answered or not.
    size_t Arrivals() const;
    // Every answered request: {"method", "path", "status", "ctype", "body"}.
    std::vector<nlohmann::json> Requests() const;

    // A loopback port with nobody listening (connection refused).
    static int DeadPort();

private:
    std::filesystem::path dir_;
    pid_t pid_ = -1;
    int port_ = 0;
};
