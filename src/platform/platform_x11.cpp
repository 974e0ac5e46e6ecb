// SPDX-License-Identifier: MIT
// When the window system goes away: the X server ends, or it drops the game's
// connection (a killed client, a lost network display).
//
// Xlib's own answer is to print a few lines and call exit(), on whichever
// thread met the dead connection, which is often Allegro's background thread.
// The exit handlers then shut the library down on that thread while the game
// thread goes on presenting to a screen that is being destroyed, and talk to
// the dead server again on the way: the program ends with status 1 or an
// abort, or crashes in a blit.  Instead the game ends at once, from the thread
// that noticed, with one line and one status, and without the exit handlers:
// there is nothing left to shut down on a display that is gone, and the state
// file is only ever replaced whole (a temporary file renamed over it), so it
// is valid whenever the process ends.
#include <X11/Xlib.h>

#include <atomic>
#include <signal.h>
#include <unistd.h>

#include "platform.h"

namespace game {

namespace {

const char kLostMessage[] = "quorv: the connection to the display was lost; the game has ended\n";

int on_connection_lost(Display *)
{
    // Only what is safe on any thread at any moment: one write, then the end.
    // The game has two connections (Allegro's and the enlarged picture's),
    // so two threads can meet the loss at once: the first says it and ends
    // the process, the other waits for that end.
    static std::atomic<bool> told{false};
    if (told.exchange(true))
        for (;;) pause();
    ssize_t written = write(STDERR_FILENO, kLostMessage, sizeof kLostMessage - 1);
    (void)written;
    _exit(kDisplayLostStatus);
}

// A write to the dead connection then fails with EPIPE, which Xlib reports as
// the connection lost, instead of killing the program with SIGPIPE.  A handler
// rather than SIG_IGN, so that programs the game starts get the default back.
void on_broken_pipe(int) {}

}  // namespace

void watch_window_system()
{
    XSetIOErrorHandler(on_connection_lost);
    struct sigaction pipe_action = {};
    pipe_action.sa_handler = on_broken_pipe;
    sigemptyset(&pipe_action.sa_mask);
    sigaction(SIGPIPE, &pipe_action, nullptr);
}

}  // namespace game
