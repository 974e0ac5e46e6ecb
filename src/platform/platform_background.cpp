// SPDX-License-Identifier: MIT
// Allegro's background thread, woken by the window system.
//
// On Unix, Allegro runs the window system's input and screen handlers (and
// the sound drivers' mixing) on one background thread that looks every
// millisecond whether 10 ms have passed.  This background manager runs the
// same handlers when the window system's connection has something to read (a
// press, a move, a key: the game hears of it at once), when the game asks for
// it, and otherwise on a steady beat: every 10 ms while a sound driver has
// samples to mix, every 50 ms when the window system's handler is the only
// one.  A waiting screen then costs the thread almost nothing.
//
// Allegro looks its background manager up through the exported table
// _bg_man_pthreads when it starts, so the table's entries are pointed at
// these functions before allegro_init.
#include <allegro.h>
#include <xalleg.h>

#include <atomic>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include "platform.h"

namespace game {

namespace {

constexpr long kSoundBeatMs = 10;  // the sound drivers mix one fragment per call
constexpr long kQuietBeatMs = 50;  // only the window system's handler
constexpr int kMaxHandlers = 16;

bg_func handlers[kMaxHandlers];
int handler_count = 0;
pthread_mutex_t handlers_lock;  // held while the handlers run, and while "interrupts" are off
int disabled_depth = 0;
pthread_t worker;
std::atomic<bool> running{false};  // read by the background thread
int wake_pipe[2] = {-1, -1};

long long now_ms()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

// The window system's connection, while its handler runs with us.
int window_system_fd()
{
    pthread_mutex_lock(&handlers_lock);
    int fd = (handler_count > 0 && _xwin.display) ? ConnectionNumber(_xwin.display) : -1;
    pthread_mutex_unlock(&handlers_lock);
    return fd;
}

void drain_wake_pipe()
{
    char scratch[64];
    while (read(wake_pipe[0], scratch, sizeof scratch) > 0) {}
}

void *background_loop(void *)
{
    // Signals belong to the game's own thread.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    long long beat = now_ms();
    int broken_fd = -1;  // a connection that reported an error is not waited on again
    while (running) {
        pthread_mutex_lock(&handlers_lock);
        const long period = handler_count > 1 ? kSoundBeatMs : kQuietBeatMs;
        pthread_mutex_unlock(&handlers_lock);

        long long now = now_ms();
        if (beat <= now) beat = (now - beat > period) ? now + period : beat + period;
        pollfd fds[2] = {{wake_pipe[0], POLLIN, 0}, {window_system_fd(), POLLIN, 0}};
        int count = (fds[1].fd >= 0 && fds[1].fd != broken_fd) ? 2 : 1;
        poll(fds, count, static_cast<int>(beat - now));
        if (fds[0].revents) drain_wake_pipe();
        if (count == 2 && (fds[1].revents & (POLLERR | POLLHUP | POLLNVAL))) broken_fd = fds[1].fd;
        if (!running) break;

        pthread_mutex_lock(&handlers_lock);
        for (int n = 0; n < handler_count; n++) handlers[n](1);
        pthread_mutex_unlock(&handlers_lock);
    }
    return nullptr;
}

int background_init()
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&handlers_lock, &attr);
    pthread_mutexattr_destroy(&attr);
    handler_count = 0;
    disabled_depth = 0;
    if (pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) return -1;
    running = true;
    if (pthread_create(&worker, nullptr, background_loop, nullptr) != 0) {
        running = false;
        close(wake_pipe[0]);
        close(wake_pipe[1]);
        wake_pipe[0] = wake_pipe[1] = -1;
        return -1;
    }
    return 0;
}

void background_exit()
{
    if (!running) return;
    running = false;
    wake_background_thread();
    pthread_join(worker, nullptr);
    pthread_mutex_destroy(&handlers_lock);
    handler_count = 0;
    close(wake_pipe[0]);
    close(wake_pipe[1]);
    wake_pipe[0] = wake_pipe[1] = -1;
}

int background_register(bg_func f)
{
    pthread_mutex_lock(&handlers_lock);
    int result = -1;
    if (handler_count < kMaxHandlers) {
        handlers[handler_count++] = f;
        result = 0;
    }
    pthread_mutex_unlock(&handlers_lock);
    wake_background_thread();  // the beat may have changed
    return result;
}

int background_unregister(bg_func f)
{
    pthread_mutex_lock(&handlers_lock);
    for (int n = 0; n < handler_count; n++)
        if (handlers[n] == f) {
            for (int m = n; m + 1 < handler_count; m++) handlers[m] = handlers[m + 1];
            handler_count--;
            break;
        }
    pthread_mutex_unlock(&handlers_lock);
    return 0;
}

void background_disable()
{
    pthread_mutex_lock(&handlers_lock);
    disabled_depth++;
}

void background_enable()
{
    disabled_depth--;
    pthread_mutex_unlock(&handlers_lock);
}

int background_disabled() { return disabled_depth; }

}  // namespace

void calm_background_thread()
{
    _bg_man_pthreads.multi_threaded = TRUE;
    _bg_man_pthreads.init = background_init;
    _bg_man_pthreads.exit = background_exit;
    _bg_man_pthreads.register_func = background_register;
    _bg_man_pthreads.unregister_func = background_unregister;
    _bg_man_pthreads.enable_interrupts = background_enable;
    _bg_man_pthreads.disable_interrupts = background_disable;
    _bg_man_pthreads.interrupts_disabled = background_disabled;
}

void wake_background_thread()
{
    if (wake_pipe[1] >= 0) {
        char one = 1;
        ssize_t ignored = write(wake_pipe[1], &one, 1);
        (void)ignored;
    }
}

}  // namespace game
