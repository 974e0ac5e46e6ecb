// The spine of the program, run whole: start-up, the screens, the game start
// with its music, quitting by Escape or by the quit flag, F1, and new games.
#include <gtest/gtest.h>

#include <cstdint>

#include "expected.h"
#include "headless.h"
#include "pictures.h"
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

// The game screen as a game starts: the screen picture, the stop button and
// "0" at the pot and at every bank, nothing else.
BITMAP *game_start_frame()
{
    BITMAP *want = create_bitmap(640, 480);
    draw(want, 1, 0, 0);
    draw(want, 67, 535, 206);
    textout_ex(want, fnt(52), "0", expected::pot_tx, expected::pot_ty, 0, -1);
    for (const expected::Seat &seat : expected::seats)
        textout_ex(want, fnt(52), "0", expected::bank_tx, seat.bank_ty, 0, -1);
    return want;
}

}  // namespace

// What the player sees when a game starts: the whole game screen with its
// stop button and zeros, presented before the 200 ms pause that follows
// the start of the music.  The first game's palette is still black there
// (the first spin fades it in); a new game fades in at once, at speed 15.
TEST_F(SpineTest, TheGameStartsWithItsScreenPresentedAndANewGameFadesIn)
{
    struct Seen {
        int pixels_off = -1;     // pixels of the screen that differ from the game-start frame
        bool black = false, game_palette = false;
        long music_at = -1, pause_at = -1;
    };
    Seen seen[2];
    int game = 0;
    drv.on_wait_hook = [&](int ms) {
        const bool after_music = !drv.sounds.empty() && drv.sounds.back().asset == 74 && !drv.sounds.back().stop;
        if (ms != 200 || !after_music || game >= 2) return;
        Seen &s = seen[game++];
        BITMAP *want = game_start_frame();
        s.pixels_off = pix::differ(want, screen, 0, 0, 639, 479);
        destroy_bitmap(want);
        PALETTE now_pal;
        get_palette(now_pal);
        const RGB *game_pal = static_cast<RGB *>(datafile[0].dat);
        s.black = s.game_palette = true;
        for (int c = 0; c < 256; c++) {
            s.black = s.black && now_pal[c].r + now_pal[c].g + now_pal[c].b == 0;
            s.game_palette = s.game_palette && now_pal[c].r == game_pal[c].r && now_pal[c].g == game_pal[c].g &&
                             now_pal[c].b == game_pal[c].b;
        }
        s.music_at = drv.sounds.back().t;
        s.pause_at = drv.now;
        if (game == 1) pix::shot(screen, "game-start");
    };
    drv::walk_to_game(drv, 1, 2, 0, 60000);
    drv.when([&] { return game == 1; }, [](drv::Input &) {
        yhyh4 = 1;   // as the menu's new game leaves it
        newg();
    }, "new game");
    drv::walk_setup(drv, 1, 3, 0, 60000);
    drv.when([&] { return game == 2; }, hold_escape, "Escape in the second game");
    run();
    ASSERT_EQ(game, 2);
    for (int g = 0; g < 2; g++) {
        SCOPED_TRACE(g == 0 ? "first game" : "new game");
        EXPECT_EQ(seen[g].pixels_off, 0) << "the game screen is not what the game start shows";
    }
    EXPECT_TRUE(seen[0].black) << "the first game's palette is faded in by its first spin";
    EXPECT_EQ(seen[0].pause_at, seen[0].music_at) << "no fade before the first game's pause";
    EXPECT_TRUE(seen[1].game_palette) << "a new game fades in before its pause";
    ASSERT_FALSE(drv.fades.empty());
    const drv::FadeEvent &last = drv.fades.back();
    EXPECT_TRUE(last.in);
    EXPECT_EQ(last.speed, 15);
    EXPECT_EQ(last.start, seen[1].music_at);
    EXPECT_EQ(last.end, seen[1].pause_at);
}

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
