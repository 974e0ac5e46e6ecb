// SPDX-License-Identifier: MIT
// When the player's session ends (SIGHUP, SIGTERM) or the terminal asks the
// game to stop (Ctrl-C: SIGINT, Ctrl-\: SIGQUIT).
//
// Allegro's own handlers shut the library down inside the handler, on a
// thread that may be holding any lock at that moment (the library's, the
// window system's, the allocator's): the game then hangs for good, both
// threads waiting on each other, or aborts.  The game's handlers only note
// the signal.  The game's polls of Escape then see it held, so every open
// screen, spin and animation unwinds as for Escape, pauses end at once, the
// library is shut down in order on the game's own thread, and the process
// then ends by the same signal with its default action: a shell reports
// status 128 + n (143 for SIGTERM, 130 for SIGINT, 129 for SIGHUP, 131 for
// SIGQUIT).  The state file is only ever replaced whole, so it is valid
// whenever the process ends.
//
// Should that unwinding not be over within kGraceMs, or a second signal come,
// the game says so in one line and ends by the signal at once.
//
// While the library starts, its own handlers are in place and the endings
// are held back from them; a thread of the game's own takes them meanwhile.
// A start-up that then finishes within kGraceMs unwinds as above; one that
// cannot finish (its X server stopped, a display that never answers) is
// ended by the signal when the grace is over, with the same one line.
//
// The faults (SIGSEGV, SIGABRT, SIGFPE, SIGILL) get their default action
// back: nothing can be shut down safely from a broken program, and the window
// system lets go of the window by itself.
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform.h"

namespace game {

namespace {

constexpr long kGraceMs = 500;
constexpr int kEndings[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
constexpr int kFaults[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL};

// The signal that is ending the game: set by a handler or by the start-up's
// watching thread, read by every thread.
std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch a lock-free atomic");
bool ignored[NSIG];  // endings ignored when the game started (nohup, a background job)
timer_t grace_timer;
bool grace_timer_made = false;

[[noreturn]] void end_now(int sig)
{
    struct sigaction dfl = {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    raise(sig);
    _exit(128 + sig);
}

// "quorv: ...signal 15..." from async-signal-safe pieces only.
void say_stopped(int sig)
{
    char line[96];
    int n = 0;
    auto put = [&](const char *s) {
        while (*s && n < static_cast<int>(sizeof line)) line[n++] = *s++;
    };
    put("quorv: signal ");
    char digits[4];
    int d = 0;
    for (int v = sig; v > 0 && d < 4; v /= 10) digits[d++] = static_cast<char>('0' + v % 10);
    while (d > 0 && n < static_cast<int>(sizeof line)) line[n++] = digits[--d];
    put(": the game did not end in time and was stopped at once\n");
    ssize_t written = write(STDERR_FILENO, line, n);
    (void)written;
}

void arm_grace_timer();

void on_ending(int sig)
{
    if (caught != 0) {
        say_stopped(caught);
        end_now(caught);
    }
    caught = sig;
    arm_grace_timer();
}

void on_grace_over(int)
{
    if (caught == 0) return;
    say_stopped(caught);
    end_now(caught);
}

void set_handler(int sig, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Calls the handler interrupts carry on; the game's own pauses are cut short.
    action.sa_flags = SA_RESTART;
    sigaction(sig, &action, nullptr);
}

sigset_t endings_set()
{
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kEndings) sigaddset(&set, sig);
    return set;
}

// The endings while the library starts.  start_lock orders the watcher's
// taking of a signal against the end of the start-up.
std::mutex start_lock;
bool started_up = false;  // under start_lock
bool start_watched = false;
std::chrono::steady_clock::time_point start_grace_end;

// Takes an ending that comes during the start-up: notes it (so that the
// game unwinds once it has started), or, when the start-up is over, hands it
// to the game's own handler; ends the game when the grace runs out first or
// a second one comes.  Over by itself within a slice of the start-up's end.
void watch_start_up()
{
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);  // no other signal's handler runs here
    const sigset_t set = endings_set();
    const timespec slice = {0, 20 * 1000000L};
    for (;;) {
        const int got = sigtimedwait(&set, nullptr, &slice);
        std::unique_lock<std::mutex> hold(start_lock);
        if (got > 0 && !ignored[got]) {
            if (started_up) {
                hold.unlock();
                kill(getpid(), got);  // unblocked now: on_ending takes it
                return;
            }
            if (caught != 0) {
                say_stopped(caught);
                end_now(caught);
            }
            caught = got;
            start_grace_end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGraceMs);
        }
        if (started_up) return;
        if (caught != 0 && std::chrono::steady_clock::now() >= start_grace_end) {
            say_stopped(caught);
            end_now(caught);
        }
    }
}

void arm_grace_timer()
{
    if (!grace_timer_made) return;
    itimerspec grace = {};
    grace.it_value.tv_sec = kGraceMs / 1000;
    grace.it_value.tv_nsec = (kGraceMs % 1000) * 1000000L;
    timer_settime(grace_timer, 0, &grace, nullptr);
}

}  // namespace

void hold_end_signals()
{
    for (int sig : kEndings) {
        struct sigaction now;
        ignored[sig] = sigaction(sig, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
    }
    sigset_t set = endings_set();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    if (!start_watched) {
        start_watched = true;
        std::thread(watch_start_up).detach();  // (it inherits the endings held)
    }
}

void catch_end_signals()
{
    if (!grace_timer_made) {
        sigevent event = {};
        event.sigev_notify = SIGEV_SIGNAL;
        event.sigev_signo = SIGALRM;
        grace_timer_made = timer_create(CLOCK_MONOTONIC, &event, &grace_timer) == 0;
        set_handler(SIGALRM, on_grace_over);
    }
    for (int sig : kEndings) {
        if (ignored[sig])
            set_handler(sig, SIG_IGN);
        else
            set_handler(sig, on_ending);
    }
    for (int sig : kFaults) set_handler(sig, SIG_DFL);
    {
        // An ending taken during the start-up: the unwinding has its grace
        // from now.
        std::lock_guard<std::mutex> hold(start_lock);
        started_up = true;
        if (caught != 0) arm_grace_timer();
    }
    sigset_t set = endings_set();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

int end_signal() { return caught; }

void end_if_signalled()
{
    if (caught == 0) return;
    allegro_exit();  // done already unless the game left by another way
    end_now(caught);
}

}  // namespace game
