// SPDX-License-Identifier: MIT
// kill_at_start KILLS MILLISECONDS PROGRAM [ARG...]
//
// Starts PROGRAM KILLS times and kills each start with SIGKILL within its
// first MILLISECONDS: at the moment a System V shared-memory segment it
// created shows in /proc/sysvipc/shm, or else at a random moment of those
// milliseconds.  After each kill it waits for the X server to let go of the
// dead client (up to a second) and counts the segments the start created
// that are still in the system.  Prints one line per start ("kill N after U
// us: seen S, left L") and a total ("kills K, segments seen S, left L");
// ends with status 1 when any segment was left, 2 when it could not run.
// Every segment it counts was made by one of its own children, and the ones
// left are removed before it ends.  Used by the real-window start-up test.
#include <signal.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Segment {
    int id;
    long attached;
};

// The segments in the system whose creator is pid.
std::vector<Segment> segments_of(pid_t pid)
{
    std::vector<Segment> found;
    std::ifstream in("/proc/sysvipc/shm");
    std::string line;
    std::getline(in, line);   // the heading
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        long key, id, perms, size, cpid, lpid, nattch;
        if (fields >> key >> id >> perms >> size >> cpid >> lpid >> nattch && cpid == pid)
            found.push_back({static_cast<int>(id), nattch});
    }
    return found;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: kill_at_start KILLS MILLISECONDS PROGRAM [ARG...]\n");
        return 2;
    }
    if (!std::ifstream("/proc/sysvipc/shm")) {
        std::fprintf(stderr, "kill_at_start: no /proc/sysvipc/shm to count segments in\n");
        return 2;
    }
    const int kills = std::atoi(argv[1]);
    const long window_us = std::atol(argv[2]) * 1000;
    std::random_device seed;
    std::mt19937 random(seed());
    using Clock = std::chrono::steady_clock;
    int seen_total = 0, left_total = 0;
    for (int k = 1; k <= kills; k++) {
        const long deadline_us = std::uniform_int_distribution<long>(0, window_us)(random);
        std::fflush(nullptr);
        const auto start = Clock::now();
        pid_t child = fork();
        if (child < 0) {
            std::perror("kill_at_start: fork");
            return 2;
        }
        if (child == 0) {
            execvp(argv[3], argv + 3);
            _exit(127);
        }
        long at_us = 0;
        bool seen = false;
        for (;;) {
            at_us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
            if (!segments_of(child).empty()) {
                seen = true;
                break;
            }
            if (at_us >= deadline_us) break;
        }
        kill(child, SIGKILL);
        int status;
        waitpid(child, &status, 0);
        // The server lets go of a dead client's segment when it sees the
        // connection close; one that is still there after that was left.
        std::vector<Segment> left = segments_of(child);
        for (int wait_ms = 0; wait_ms < 1000 && !left.empty(); wait_ms += 10) {
            bool held = false;
            for (const Segment &s : left) held = held || s.attached > 0;
            if (!held) break;
            usleep(10000);
            left = segments_of(child);
        }
        seen_total += seen;
        left_total += static_cast<int>(left.size());
        std::printf("kill %d after %ld us: seen %d, left %zu\n", k, at_us, seen ? 1 : 0, left.size());
        for (const Segment &s : left) shmctl(s.id, IPC_RMID, nullptr);
    }
    std::printf("kills %d, segments seen %d, left %d\n", kills, seen_total, left_total);
    return left_total > 0 ? 1 : 0;
}
