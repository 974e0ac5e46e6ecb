// SPDX-License-Identifier: MIT
// kill_at_write PID FOLDER MICROSECONDS SECONDS
//
// Kills the process PID with SIGKILL while it writes its state file: when a
// temporary file "quorvelin.bmp.quorv-tmp-*" appears in FOLDER, after a random delay of
// 0..MICROSECONDS (a busy wait, for a steady aim).  When no such file appears
// within SECONDS the process is killed then.  Prints what happened: "write"
// and the delay, or "timeout".  Used by the real-window kill tests.
#include <sys/inotify.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: kill_at_write PID FOLDER MICROSECONDS SECONDS\n");
        return 2;
    }
    const pid_t pid = static_cast<pid_t>(std::atol(argv[1]));
    const long max_us = std::atol(argv[3]);
    const int limit_ms = std::atoi(argv[4]) * 1000;
    int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, argv[2], IN_CREATE) < 0) {
        std::perror("kill_at_write: inotify");
        return 2;
    }
    std::random_device seed;
    std::mt19937 random(seed());
    const long delay_us = std::uniform_int_distribution<long>(0, max_us)(random);
    const char prefix[] = "quorvelin.bmp.quorv-tmp-";

    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    alignas(inotify_event) char events[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0 || kill(pid, 0) != 0) break;
        pollfd p{watch, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count() < 100 ? left.count() : 100)) <= 0) continue;
        ssize_t got = read(watch, events, sizeof events);
        for (ssize_t at = 0; at < got;) {
            const inotify_event *e = reinterpret_cast<const inotify_event *>(events + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            if (e->len == 0 || std::strncmp(e->name, prefix, sizeof prefix - 1) != 0) continue;
            const auto seen = std::chrono::steady_clock::now();
            while (std::chrono::steady_clock::now() - seen < std::chrono::microseconds(delay_us)) {
            }
            kill(pid, SIGKILL);
            std::printf("write %ld\n", delay_us);
            return 0;
        }
    }
    kill(pid, SIGKILL);
    std::printf("timeout\n");
    return 0;
}
