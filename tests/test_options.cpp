// SPDX-License-Identifier: MIT
// The command line: --help and --version answer on the terminal and end
// before anything of the game starts (no window, no asset file, no pointer);
// an argument the game does not know is refused in one line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless.h"
#include "quorv.h"

using namespace game;

namespace {

struct Answer {
    int status;
    std::string out, err;
};

Answer run(std::vector<std::string> args)
{
    std::vector<char *> argv;
    for (std::string &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int status = game_main(static_cast<int>(args.size()), argv.data());
    Answer a{status, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
    return a;
}

}  // namespace

TEST(Options, HelpAndVersionAnswerWithoutStartingTheGame)
{
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> says;   // each must be in the answer
    };
    const std::vector<std::string> help = {
        "Usage: quorv [--scale N|fill] [--puzzles PACK]", "--help", "--version", "--scale", "QUORV_SCALE",
        // the keys, as a player uses them
        "the mouse", "A to Z", "Space or Enter", "stops the light bar", "M   ", "opens the menu",
        "Tab, held", "right mouse", "Escape, held", "leaves the game", "F1, held", "silences the announcer",
        // the files and the state folder
        "quorv.dat", "quorvelin.bmp", "/usr/share/games/quorv", "$XDG_STATE_HOME/quorv/", "~/.local/state/quorv/",
    };
    const std::vector<Case> cases = {
        {{"quorv", "--help"}, help},
        {{"quorv", "-h"}, help},
        {{"quorv", "--version"}, {"quorv " QUORV_VERSION "\n"}},
        {{"quorv", "play", "--version"}, {"quorv " QUORV_VERSION "\n"}},
    };
    for (const Case &c : cases) {
        drv::Driver drv;
        const std::string what = c.args.back();
        Answer a = run(c.args);
        EXPECT_EQ(a.status, 0) << what;
        EXPECT_EQ(a.err, "") << what;
        for (const std::string &s : c.says) EXPECT_NE(a.out.find(s), std::string::npos) << what << " lacks " << s;
        if (what == "--version") EXPECT_EQ(a.out, "quorv " QUORV_VERSION "\n");
        EXPECT_EQ(drv.presents, 0) << what << ": nothing is shown";
        EXPECT_EQ(drv.mouse_installs, 0) << what;
        EXPECT_EQ(datafile, nullptr) << what << ": the asset file is not read";
        EXPECT_EQ(buffer, nullptr) << what << ": no screen bitmaps are made";
    }
}

TEST(Options, AnUnknownArgumentIsRefusedInOneLine)
{
    for (const char *arg : {"--bogus", "-v", "play", ""}) {
        drv::Driver drv;
        Answer a = run({"quorv", arg});
        EXPECT_EQ(a.status, 2) << arg;
        EXPECT_EQ(a.out, "") << arg;
        EXPECT_NE(a.err.find(std::string("'") + arg + "'"), std::string::npos) << a.err;
        EXPECT_NE(a.err.find("--help"), std::string::npos) << a.err;
        EXPECT_EQ(std::count(a.err.begin(), a.err.end(), '\n'), 1) << a.err;
        EXPECT_EQ(drv.presents, 0) << arg;
        EXPECT_EQ(datafile, nullptr) << arg;
    }
}
