/*
 * Collects tasks from any thread in a locked queue and runs them on the main thread when the World
 * begins a frame.
 */
#include "platform/services/main_thread.hpp"

#include <exception>
#include <string>

#include "platform/core/log.hpp"

namespace qe {
namespace {
// Static initialisation runs on the thread that runs main().
const std::thread::id gMainId = std::this_thread::get_id();
}  // namespace

MainThread& MainThread::Instance() {
    static MainThread instance;
    return instance;
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == gMainId; }

void MainThread::Attach() {
    auto& self = Instance();
    // A call from another thread leaves attached_ false, so a later call on the main thread can
    // still join. Tasks posted before that wait in the queue.
    if (self.attached_ || !IsMainThread()) return;
    self.attached_ = true;
    World::Get().AddSystem(&self);
}

void MainThread::Post(std::function<void()> fn) {
    if (!fn) return;
    auto& self = Instance();
    {
        std::lock_guard lock(self.mutex_);
        self.queue_.push_back(std::move(fn));
    }
    Attach();
}

size_t MainThread::Pending() {
    auto& self = Instance();
    std::lock_guard lock(self.mutex_);
    return self.queue_.size();
}

size_t MainThread::Drain() {
    auto& self = Instance();
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(self.mutex_);
        // Swapping the queue out lets tasks run without the lock; a task that calls Post would
        // otherwise deadlock on the mutex.
        batch.swap(self.queue_);
    }
    for (auto& fn : batch) {
        // A throwing continuation must not take the frame (or the others) down.
        try {
            fn();
        } catch (const std::exception& e) {
            LogError(std::string("main thread task failed: ") + e.what());
        } catch (...) {
            LogError("main thread task failed");
        }
    }
    // Tasks that threw are counted too.
    return batch.size();
}

void MainThread::BeginFrame() { Drain(); }

// Tasks still queued are dropped without running, so their callbacks never come.
void MainThread::OnReset() {
    std::lock_guard lock(mutex_);
    queue_.clear();
}

}  // namespace qe
