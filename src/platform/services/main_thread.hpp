#pragma once
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/world.hpp"

namespace qe {

// The only way SDK threads reach game code: work posted from any thread runs
// on the main thread at the start of the next frame (BeginFrame), in posting
// order. Work posted while draining runs in the following frame.
class MainThread final : public EngineSystem {
public:
    // Thread-safe. On the main thread this also joins the World's systems.
    static void Post(std::function<void()> fn);
    // Joins the World's systems (idempotent; main thread only).
    static void Attach();
    // Runs what is queued now; returns how many tasks ran. Main thread only.
    static size_t Drain();
    static size_t Pending();
    static bool IsMainThread();

    void BeginFrame() override;
    void OnReset() override;

private:
    static MainThread& Instance();

    std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
    bool attached_ = false;
};

}  // namespace qe
