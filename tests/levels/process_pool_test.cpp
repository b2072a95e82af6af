#include "levels/process_pool.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Results come back in job order whatever order the children end in; a child that dies yields nothing.
TEST(ProcessPool, ResultsComeBackInJobOrder) {
    std::vector<int> finishedJobs;
    const std::vector<std::string> r = quillo::ProcessPool::Run(
        6, 3,
        [](int i) {
            usleep(useconds_t((6 - i) * 20000));  // the later jobs end first
            if (i == 4) _exit(3);
            return "job " + std::to_string(i);
        },
        [&](int i, int finished) {
            finishedJobs.push_back(i);
            EXPECT_EQ(finished, int(finishedJobs.size()));
        });
    EXPECT_EQ(r, (std::vector<std::string>{"job 0", "job 1", "job 2", "job 3", "", "job 5"}));
    EXPECT_EQ(finishedJobs.size(), 6u);
    EXPECT_EQ(quillo::ProcessPool::Run(0, 2, [](int) { return std::string("x"); }),
              std::vector<std::string>{});
}

}  // namespace
