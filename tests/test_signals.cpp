// SPDX-License-Identifier: MIT
// A signal to end the game, taken by the real window's backend: the game's
// polls see Escape held and its pauses end at once; should the game not
// unwind in time, or a second signal come, it is stopped by the signal at
// once, with one line.  Each case runs in a child process of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/resource.h>
#include <signal.h>
#include <unistd.h>

#include "platform.h"

using namespace game;
using Clock = std::chrono::steady_clock;

namespace {

struct Ending {
    const char *name;
    int first;          // the signal sent
    int second;         // a second one sent straight after, or 0
    bool unwinds;       // the game unwinds (else it stalls and the grace runs out)
    int killed_by;      // the signal the process ends by
    const char *said;   // what it says on stderr
    long least_ms, most_ms;
};

const Ending kEndings[] = {
    {"term, unwound", SIGTERM, 0, true, SIGTERM, "^$", 0, 400},
    {"hangup, unwound", SIGHUP, 0, true, SIGHUP, "^$", 0, 400},
    {"interrupt, stalled", SIGINT, 0, false, SIGINT, "signal 2: the game did not end in time", 450, 1500},
    {"quit, stalled", SIGQUIT, 0, false, SIGQUIT, "signal 3: the game did not end in time", 450, 1500},
    {"term then interrupt", SIGTERM, SIGINT, false, SIGTERM, "signal 15: the game did not end in time", 0, 400},
};

// The child: what the game does after a signal, by the real backend.
[[noreturn]] void child(const Ending &e)
{
    rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    install_backend(nullptr);
    hold_end_signals();
    catch_end_signals();
    raise(e.first);
    if (e.second) raise(e.second);
    if (!e.unwinds) {
        for (;;) pause();
    }
    if (end_signal() != e.first) _exit(10);
    if (!backend().key_down(KEY_ESC)) _exit(11);   // seen as Escape held
    const auto start = Clock::now();
    backend().wait(5000);                          // a long pause ends at once
    if (Clock::now() - start > std::chrono::milliseconds(200)) _exit(12);
    end_if_signalled();
    _exit(13);
}

TEST(Signals, EndTheGameBySignal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Ending &e : kEndings) {
        SCOPED_TRACE(e.name);
        const auto start = Clock::now();
        EXPECT_EXIT(child(e), testing::KilledBySignal(e.killed_by), e.said);
        const long ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        EXPECT_GE(ms, e.least_ms);
        EXPECT_LE(ms, e.most_ms);
    }
}

// A signal while the library starts, when its own handlers are in place and
// the endings are held back from them (sent to the process, as from
// outside).  A start-up that finishes then unwinds as for Escape; one that
// cannot finish (an X server that is stopped never answers) is ended by the
// signal when the grace is over, or at once by a second signal.
struct StartUpEnding {
    const char *name;
    int first, second;   // the signals sent (second 0: none)
    bool hangs;          // the start-up never finishes
    const char *said;
    long least_ms, most_ms;
};

const StartUpEnding kStartUpEndings[] = {
    {"term, the start-up finishes", SIGTERM, 0, false, "^$", 100, 500},
    {"interrupt, the start-up hangs", SIGINT, 0, true, "signal 2: the game did not end in time", 450, 1000},
    {"hangup then term, the start-up hangs", SIGHUP, SIGTERM, true, "signal 1: the game did not end in time", 0, 400},
};

[[noreturn]] void start_up_child(const StartUpEnding &e)
{
    rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    install_backend(nullptr);
    hold_end_signals();
    kill(getpid(), e.first);
    if (e.second) {
        usleep(30000);
        kill(getpid(), e.second);
    }
    if (e.hangs) {
        alarm(3);   // a game that would wait for good ends by SIGALRM instead, and fails the case
        for (;;) pause();
    }
    usleep(100000);   // the library starting
    catch_end_signals();
    if (end_signal() != e.first) _exit(10);
    if (!backend().key_down(KEY_ESC)) _exit(11);
    end_if_signalled();
    _exit(13);
}

TEST(Signals, EndTheGameDuringTheLibrarysStartUp)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const StartUpEnding &e : kStartUpEndings) {
        SCOPED_TRACE(e.name);
        const auto start = Clock::now();
        EXPECT_EXIT(start_up_child(e), testing::KilledBySignal(e.first), e.said);
        const long ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        EXPECT_GE(ms, e.least_ms);
        EXPECT_LE(ms, e.most_ms);
    }
}

// Started with the signal ignored (nohup, a background job of a script): it
// stays ignored.
TEST(Signals, IgnoredAtStartStaysIgnored)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            signal(SIGHUP, SIG_IGN);
            install_backend(nullptr);
            hold_end_signals();
            catch_end_signals();
            raise(SIGHUP);
            _exit(end_signal() == 0 && !backend().key_down(KEY_ESC) ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
