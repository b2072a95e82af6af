#pragma once
#include <functional>
#include <string>
#include <vector>

namespace quillo {

// Runs jobs each in a child process forked from the caller, at most `workers`
// at a time, and returns what each wrote, in job order. The game is one
// process-wide application, so parallel replays need processes; forking each job
// from the same clean parent starts every one from the same state, so results do
// not depend on which worker ran what or in which order.
class ProcessPool final {
public:
    // `job(i)` runs in the child and returns its result text. `done(i, finished)` is called in the parent
    // as job i finishes. A child that dies without a result yields "" for its job.
    static std::vector<std::string> Run(int jobs, int workers, const std::function<std::string(int)>& job,
                                        const std::function<void(int, int)>& done = {});
    // The cores this machine offers (at least 1).
    static int Cores();
};

}  // namespace quillo
