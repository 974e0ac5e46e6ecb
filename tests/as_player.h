// SPDX-License-Identifier: MIT
// Checks that depend on file permissions, run as an ordinary player.
//
// Root reads and writes every file whatever its mode, so a test of what the
// game does with a file or folder it may not write would prove nothing when
// the tests run as root.  as_player runs such a check in a child process that
// is an ordinary user: the one running the tests, or "nobody" (65534) when
// that is root.
#ifndef QUORV_TESTS_AS_PLAYER_H
#define QUORV_TESTS_AS_PLAYER_H

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace drv {

constexpr uid_t PLAYER_ID = 65534;

// Runs check in a child process (as an ordinary player when as_other is
// true); returns what it found wrong, "" when all held, and how the child
// ended when it did not end normally.
inline std::string in_child(const std::function<std::string()> &check, bool as_other = false)
{
    int link[2];
    if (pipe(link) != 0) return "cannot make a pipe";
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) return "cannot fork";
    if (child == 0) {
        close(link[0]);
        std::string said;
        if (as_other && getuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(PLAYER_ID) != 0 || setuid(PLAYER_ID) != 0))
            said = "cannot become an ordinary user";
        else
            said = check();
        if (write(link[1], said.data(), said.size()) < 0) _exit(2);
        _exit(0);
    }
    close(link[1]);
    std::string said;
    char chunk[512];
    ssize_t got;
    while ((got = read(link[0], chunk, sizeof chunk)) > 0) said.append(chunk, static_cast<size_t>(got));
    close(link[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) said += " (the check was ended by signal " + std::to_string(WTERMSIG(status)) + ")";
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        said += " (the check ended with status " + std::to_string(status) + ")";
    return said;
}

// Runs check as an ordinary player; files the check needs must be reachable
// by that player: player_owns gives them to it.
inline std::string as_player(const std::function<std::string()> &check) { return in_child(check, true); }

// Gives path to the player as_player runs as (nothing to do when the tests
// do not run as root).
inline void player_owns(const std::string &path)
{
    if (getuid() == 0 && chown(path.c_str(), PLAYER_ID, PLAYER_ID) != 0) std::perror(path.c_str());
}

}  // namespace drv

#endif
