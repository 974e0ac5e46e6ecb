// SPDX-License-Identifier: MIT
// The test program's watchdog.  The headless driver ends a run that goes on
// too long, but only when the game calls it: a loop of the game that never
// waits, draws or polls (a draw repeated until it names an open key, when
// none can be named) is out of its reach and would hang the whole program.
// A thread looks at the test under way once a second; one that has run
// longer than the limit is named, with what it means, and the program ends
// with status 3, so that a hang is a failure of that test and not a time
// limit of whoever runs the tests.
//
// QUORV_TEST_HANG_S sets the limit in seconds of real time (60 by default,
// 360 in a sanitized build; the slowest test takes some 6 s alone).
#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double limit_s()
{
    const char *text = std::getenv("QUORV_TEST_HANG_S");
    if (text && std::atof(text) > 0) return std::atof(text);
#if defined(__SANITIZE_ADDRESS__)
    return 360;
#else
    return 60;
#endif
}

// What the thread watches.  It lives to the end of the process (the
// listener is deleted at exit, while the thread may still be looking).
struct Watched {
    double limit = 0;
    std::mutex mutex;
    std::string name;
    Clock::time_point started;
    bool running = false;
};
Watched *const watched = new Watched;

void watch(Watched *w)
{
    for (;;) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        std::lock_guard<std::mutex> hold(w->mutex);
        if (!w->running) continue;
        const double spent = std::chrono::duration<double>(Clock::now() - w->started).count();
        if (spent <= w->limit) continue;
        std::fprintf(stdout,
                     "\nwatchdog: %s ran %.0f s of real time without ending (the limit is %.0f s): a hang "
                     "the headless driver cannot end, a loop of the game that never calls the platform\n"
                     "[  FAILED  ] %s (hang)\n",
                     w->name.c_str(), spent, w->limit, w->name.c_str());
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(3);
    }
}

class Watchdog : public testing::EmptyTestEventListener {
public:
    explicit Watchdog(double limit)
    {
        watched->limit = limit;
        // The thread takes no signal: one sent to the process (as the
        // signal tests send them) goes to the thread the test runs in.
        sigset_t all, before;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &before);
        std::thread(watch, watched).detach();
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }

    void OnTestStart(const testing::TestInfo &info) override
    {
        std::lock_guard<std::mutex> hold(watched->mutex);
        watched->name = std::string(info.test_suite_name()) + "." + info.name();
        watched->started = Clock::now();
        watched->running = true;
    }

    void OnTestEnd(const testing::TestInfo &) override
    {
        std::lock_guard<std::mutex> hold(watched->mutex);
        watched->running = false;
    }
};

// Installed before the tests run, whichever main starts them.
class Install : public testing::Environment {
public:
    void SetUp() override { testing::UnitTest::GetInstance()->listeners().Append(new Watchdog(limit_s())); }
};

testing::Environment *const installed = testing::AddGlobalTestEnvironment(new Install);

}  // namespace
