/*
 * Forks one child per job, carries each child's result string back through its own pipe, and
 * gathers the strings by job index. Run alternates two phases in the parent: it fills the free
 * worker slots, then polls the open pipes and drains those that are ready. End of file on a pipe
 * leads to reaping that child, and its exit status decides whether the collected text counts.
 */
#include "levels/process_pool.hpp"

#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <thread>

namespace quillo {

namespace {
// A pipe may accept only part of a long string, so the loop resumes at off until every byte is
// written.
bool WriteAll(int fd, const std::string& s) {
    size_t off = 0;
    while (off < s.size()) {
        const ssize_t n = write(fd, s.data() + off, s.size() - off);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        off += size_t(n);
    }
    return true;
}
}  // namespace

int ProcessPool::Cores() {
    // The cores this process may run on (a CI runner or taskset may give fewer than the machine has).
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    const unsigned n = std::thread::hardware_concurrency();
    return n ? int(n) : 1;
}

std::vector<std::string> ProcessPool::Run(int jobs, int workers, const std::function<std::string(int)>& job,
                                          const std::function<void(int, int)>& done) {
    std::vector<std::string> results(size_t(std::max(jobs, 0)));
    if (workers < 1) workers = 1;
    struct Child {
        int job;
        int fd;
        std::string out;
    };
    std::map<pid_t, Child> running;
    int next = 0, finished = 0;
    // Each fork copies unflushed stdio buffers, and a child that flushed them would print the same
    // text twice.
    std::fflush(nullptr);
    while (next < jobs || !running.empty()) {
        while (next < jobs && int(running.size()) < workers) {
            int fds[2];
            // On failure next is not advanced, so the same job is tried again once a running child
            // has finished.
            if (pipe(fds) != 0) break;
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                const std::string r = job(next);
                // _exit skips the exit handlers and static destructors inherited from the parent.
                _exit(WriteAll(fds[1], r) ? 0 : 1);
            }
            // While the parent held this write end, read could never report end of file.
            close(fds[1]);
            if (pid < 0) {
                close(fds[0]);
                break;
            }
            running[pid] = {next, fds[0], {}};
            ++next;
        }
        if (running.empty()) break;  // could not fork at all: the rest stay empty
        // Read whichever children have written; a closed pipe means the child is done.
        std::vector<pollfd> fds;
        for (const auto& [pid, c] : running) fds.push_back({c.fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
        for (const pollfd& f : fds) {
            // revents start at 0, so after an interrupted poll this skips every entry.
            if (!(f.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            auto it = running.begin();
            while (it->second.fd != f.fd) ++it;
            char buf[65536];
            const ssize_t n = read(f.fd, buf, sizeof buf);
            if (n > 0) {
                it->second.out.append(buf, size_t(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            close(f.fd);
            int status = 0;
            while (waitpid(it->first, &status, 0) < 0 && errno == EINTR) {
            }
            const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            const int finishedJob = it->second.job;
            // Text from a child that crashed midway is dropped whole.
            results[size_t(finishedJob)] = ok ? std::move(it->second.out) : std::string();
            running.erase(it);
            ++finished;
            if (done) done(finishedJob, finished);
        }
    }
    return results;
}

}  // namespace quillo
