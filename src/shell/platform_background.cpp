// Allegro's background thread, at a calmer pace.
//
// On Unix, Allegro runs the window system's input and screen handlers (and
// the sound drivers' mixing) on one background thread that wakes every
// millisecond.  Those thousand wake-ups a second alone cost a few percent of
// a core while the game waits on a screen.  This is the same background
// manager, waking every 5 ms: the handlers still run far more often than the
// window system delivers input (Allegro reads it every 10 ms), and a waiting
// screen costs a fraction of what it did.
//
// Allegro looks its background manager up through the exported table
// _bg_man_pthreads when it starts, so the table's entries are pointed at
// these functions before allegro_init.
#include <allegro.h>
#include <allegro/platform/aintunix.h>

#include <pthread.h>
#include <signal.h>
#include <time.h>

#include "platform.h"

namespace game {

namespace {

constexpr long kPeriodNs = 10L * 1000 * 1000;
constexpr int kMaxHandlers = 16;

bg_func handlers[kMaxHandlers];
int handler_count = 0;
pthread_mutex_t handlers_lock;      // held while the handlers run, and while "interrupts" are off
int disabled_depth = 0;
pthread_t worker;
volatile bool running = false;

void *background_loop(void *)
{
    // Signals belong to the game's own thread.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    while (running) {
        timespec pause = {0, kPeriodNs};
        nanosleep(&pause, nullptr);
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
    running = true;
    if (pthread_create(&worker, nullptr, background_loop, nullptr) != 0) {
        running = false;
        return -1;
    }
    return 0;
}

void background_exit()
{
    if (!running) return;
    running = false;
    pthread_join(worker, nullptr);
    pthread_mutex_destroy(&handlers_lock);
    handler_count = 0;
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

}  // namespace game
