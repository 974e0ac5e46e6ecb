// The spine of the program, run whole: start-up, the screens, the game start
// with its music, quitting by Escape or by the quit flag, F1, and new games.
#include <gtest/gtest.h>

#include <cstdint>

#include "headless.h"
#include "quorv.h"
#include "walk.h"

using namespace game;

namespace {

struct SpineTest : ::testing::Test {
    drv::Driver drv;
    drv::GameDir gd;
    std::string exe = gd.exe();

    int run()
    {
        char *argv[] = {exe.data(), nullptr};
        return game_main(1, argv);
    }
    // How many times the game music has been started.
    int music_starts() const { return drv.count_played(74); }
    std::function<bool()> music_started(int times = 1)
    {
        return [this, times] { return music_starts() >= times; };
    }
};

void hold_escape(drv::Input &in) { in.keys.insert(KEY_ESC); }

}  // namespace

TEST_F(SpineTest, EscapeAtTheGameStartEndsTheProgramAndReleasesTheAssetFile)
{
    drv::walk_to_game(drv, 1, 2, 0, 60000);
    drv.when(music_started(), hold_escape, "Escape at the game start");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(datafile, nullptr);
    EXPECT_EQ(drv.shutdowns, 1);

    // The game start: music looping at 127, the game screen with its stop button.
    ASSERT_EQ(music_starts(), 1);
    const drv::SoundEvent music = drv.played(74)[0];
    EXPECT_EQ(music.vol, 127);
    EXPECT_EQ(music.pan, 128);
    EXPECT_EQ(music.freq, 1000);
    EXPECT_EQ(music.loop, 1);
    EXPECT_EQ(mod, 1);
    EXPECT_EQ(t1, 3);
    EXPECT_EQ(leng, 60000);
}

TEST_F(SpineTest, TheQuitFlagUnwindsEveryOpenRoutineWithoutTheEscapeExit)
{
    size_t waits_at_quit = 0;
    drv::walk_to_game(drv, 1, 3, 0, 200000);
    drv.when(music_started(), [&](drv::Input &) {
        yhyh6 = 1;
        waits_at_quit = drv.waits.size();
    }, "quit flag");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(drv.shutdowns, 0);
    EXPECT_NE(datafile, nullptr) << "the quit flag leaves the clean-up to the end of the process";
    // Only the wait already under way may finish; nothing more is waited for or shown.
    EXPECT_LE(drv.waits.size(), waits_at_quit + 1);
    EXPECT_EQ(music_starts(), 1);
}

TEST_F(SpineTest, F1HeldSilencesTheAnnouncerForTheRestOfTheGame)
{
    int nov_before = -1, nov_after = -1;
    drv::walk_to_game(drv, 1, 2, 0, 60000);
    // F1 pressed while the first spin runs, where the game polls it
    drv.when([this] { return drv.count_played(71) > 0; }, [&](drv::Input &in) {
        nov_before = nov;
        in.keys.insert(KEY_F1);
    }, "F1 down");
    drv.after(300, [](drv::Input &in) { in.keys.erase(KEY_F1); }, "F1 up");
    drv.after(3000, [&](drv::Input &in) {
        nov_after = nov;
        in.keys.insert(KEY_ESC);
    }, "look, then Escape");
    run();
    EXPECT_EQ(nov_before, 0);
    EXPECT_EQ(nov_after, 1);
}

TEST_F(SpineTest, ANewGameRunsTheSetUpAgainAndAQuitThenEndsTheProgram)
{
    int installs_at_first_game = -1;
    drv::walk_to_game(drv, 1, 2, 0, 60000);
    drv.when(music_started(), [&](drv::Input &) {
        installs_at_first_game = drv.mouse_installs;
        // what the game left behind, as the menu's new-game choice finds it
        j[1] = 1234;
        k = 500;
        nov = 1;
        i = 0;
        o = 0;
        yhyh4 = 1;
        newg();
    }, "new game");
    drv::walk_setup(drv, 2, 4, 1, 500000);
    drv.when(music_started(2), [](drv::Input &) { yhyh6 = 1; }, "quit in the second game");
    EXPECT_EQ(run(), 0);

    EXPECT_EQ(music_starts(), 2) << "the music starts again from its beginning";
    bool stopped = false;
    for (const drv::SoundEvent &s : drv.sounds) stopped |= s.stop && s.asset == 74;
    EXPECT_TRUE(stopped);
    EXPECT_EQ(mod, 2);
    EXPECT_EQ(t1, 5);
    EXPECT_EQ(u1, 1);
    EXPECT_EQ(leng, 500000);
    EXPECT_EQ(j[1], 0);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(nov, 0);
    EXPECT_EQ(neg, 1);
    EXPECT_EQ(drv.shutdowns, 0);
    EXPECT_EQ(drv.mouse_installs, installs_at_first_game) << "a new game skips the start-up and the screens before play";
}

TEST_F(SpineTest, AThousandNewGamesDoNotGrowTheStack)
{
    constexpr int kGames = 1000;
    std::uintptr_t first_depth = 0, last_depth = 0;
    drv.on_wait_hook = [&](int ms) {
        // the game start's 200 ms pause, right after the music started
        if (ms != 200 || drv.sounds.empty() || drv.sounds.back().asset != 74 || drv.sounds.back().stop) return;
        int here = 0;
        auto depth = reinterpret_cast<std::uintptr_t>(&here);
        if (first_depth == 0) first_depth = depth;
        last_depth = depth;
    };
    drv::walk_to_game(drv, 1, 2, 0, 60000);
    for (int game = 1; game < kGames; game++) {
        drv.when(music_started(game), [](drv::Input &) { newg(); }, "new game");
        drv::walk_setup(drv, 1, 2, 0, 60000);
    }
    drv.when(music_started(kGames), hold_escape, "Escape");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(music_starts(), kGames);
    EXPECT_NE(first_depth, 0u);
    EXPECT_EQ(last_depth, first_depth);
}
