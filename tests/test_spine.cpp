// SPDX-License-Identifier: MIT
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

namespace {

// Script steps of a turn, the way a player makes them.
struct Turn {
    drv::Driver &drv;
    long f1_up_at = -1;   // when F1 was let go, for the calls that came after it

    // Is the game in a wait of ms now (the wait seen last, once the game has started)?
    std::function<bool()> in_wait(int ms)
    {
        return [this, ms] { return drv.count_played(74) > 0 && !drv.waits.empty() && drv.waits.back() == ms; };
    }
    void key(bool down, int scancode, long after_ms, const char *label)
    {
        drv.after(after_ms, [down, scancode](drv::Input &in) {
            if (down) in.keys.insert(scancode);
            else in.keys.erase(scancode);
        }, label);
    }
    // Stop the bar on position pos; `then` runs when the stop has been resolved.
    void stop_on(int pos, std::function<void()> then = nullptr)
    {
        drv.when([this, pos] { return drv.count_played(71) > 0 && e == pos; },
                 [](drv::Input &in) { in.x = 583; in.y = 254; in.buttons = 1; }, "stop on " + std::to_string(pos));
        drv.when(in_wait(400), [then](drv::Input &in) {
            in.buttons = 0;
            in.x = 400;
            in.y = 300;
            if (then) then();
        }, "let go of the stop button");
    }
    void click(char letter, long after_ms)
    {
        const expected::Key &k = expected::keys[letter - 'A'];
        drv.click_after(after_ms, k.seed_x, k.seed_y);
    }
};

}  // namespace

// F1 held for a moment, at any of the places the game looks at it, silences
// the announcer for the rest of the game: the call that would come next is
// not heard.  Without F1 the same run has it.  The first puzzle of the
// shipped rotation is "LOCK STOCK AND BARREL" (O in it, Z not).
TEST(F1, HeldWhereverTheGameLooksSilencesTheNextCall)
{
    constexpr int ANY = 0;   // whichever call comes next after F1 is let go
    struct Case {
        const char *where;
        int clip;             // the call that comes next without F1
        std::function<void(Turn &, bool f1)> script;
        int mode = 1, computers = 0;
    };
    // The drawn advances of the nth spin set to land on 4, as the other
    // cases stop there: a stop drawn at random may land where no call
    // follows before the Escape (the reveal on 1 runs for 12 s).
    auto spin_stops_on_4 = [](Turn &t, int spin) {
        t.drv.when([&t, spin] { return t.drv.count_played(71) == spin; }, [](drv::Input &) {
            const int n = ((4 - e) % 21 + 21) % 21;   // advances still to make
            e2 = e3 + (n ? n : 21);
        }, "the spin drawn to stop on 4");
    };
    // F1 down for 100 ms once the spin sound has started for the nth time.
    auto f1_in_spin = [](Turn &t, bool f1, int spin) {
        t.drv.when([&t, spin] { return t.drv.count_played(71) == spin; },
                   [f1](drv::Input &in) { if (f1) in.keys.insert(KEY_F1); }, "F1 down in the spin");
        t.drv.after(100, [&t](drv::Input &in) {
            in.keys.erase(KEY_F1);
            t.f1_up_at = t.drv.now;
        }, "F1 up");
    };
    const Case cases[] = {
        {"as the puzzle comes up", 76,    // seat 1's turn, called as the first puzzle begins
         [](Turn &t, bool f1) {
             t.drv.when(t.in_wait(2500), [f1](drv::Input &in) { if (f1) in.keys.insert(KEY_F1); }, "F1 down");
             t.drv.when(t.in_wait(500), [](drv::Input &in) { in.keys.erase(KEY_F1); }, "F1 up in the lead-in");
             t.drv.when(t.in_wait(2000), hold_escape, "Escape");
         }},
        {"during a spin", 77,             // seat 2's turn, after seat 1's miss
         [](Turn &t, bool f1) {
             t.drv.when([&t] { return t.drv.count_played(71) > 0; },
                        [f1](drv::Input &in) { if (f1) in.keys.insert(KEY_F1); }, "F1 down");
             t.key(false, KEY_F1, 100, "F1 up");
             t.stop_on(4);
             t.click('Z', 100);
             t.drv.escape_after(3000);
         }},
        {"while the seat picks its letter", 77,
         [](Turn &t, bool f1) {
             t.stop_on(4);
             if (f1) t.key(true, KEY_F1, 100, "F1 down");
             t.key(false, KEY_F1, 100, "F1 up");
             t.click('Z', 100);
             t.drv.escape_after(3000);
         }},
        {"in the win dialog", 82,         // seat 1 keeps the turn after its winning hit
         [](Turn &t, bool f1) {
             t.stop_on(4, [] { j[1] = 59950; });
             t.click('O', 100);
             t.drv.when([&t] { return t.drv.count_played(219) > 0; },
                        [f1](drv::Input &in) { if (f1) in.keys.insert(KEY_F1); }, "F1 down in the dialog");
             t.key(false, KEY_F1, 100, "F1 up");
             t.drv.click_after(100, 260, 225);   // play on
             t.drv.escape_after(3000);
         }},
        {"during a computer's spin", ANY,   // seat 2's, after seat 1's miss
         [spin_stops_on_4, f1_in_spin](Turn &t, bool f1) {
             t.stop_on(4);
             t.click('Z', 100);
             spin_stops_on_4(t, 2);
             f1_in_spin(t, f1, 2);
             t.drv.escape_after(15000);
         }, 1, 1},
        {"during an automatic spin in mode 2", ANY,
         [spin_stops_on_4, f1_in_spin](Turn &t, bool f1) {
             spin_stops_on_4(t, 1);
             f1_in_spin(t, f1, 1);
             t.drv.when([] { return i == 1; }, [](drv::Input &) {}, "the stop");
             t.click('Z', 3000);
             t.drv.escape_after(6000);
         }, 2, 0},
    };
    for (const Case &c : cases)
        for (bool f1 : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.where << (f1 ? ", F1 held" : ", no F1"));
            drv::Driver drv;
            drv::GameDir gd;
            drv::walk_to_game(drv, c.mode, 2, c.computers, 60000);
            drv::seed_game(drv, 1);   // the computer's letter the same on every run
            Turn turn{drv};
            c.script(turn, f1);
            std::string exe = gd.exe();
            char *argv[] = {exe.data(), nullptr};
            game_main(1, argv);
            if (c.clip == ANY) {
                ASSERT_GE(turn.f1_up_at, 0);
                int calls = 0;
                for (const drv::SoundEvent &s : drv.played())
                    calls += s.t > turn.f1_up_at && s.asset >= 76 && s.asset <= 87;
                if (f1)
                    EXPECT_EQ(calls, 0);
                else
                    EXPECT_GT(calls, 0);
            } else {
                EXPECT_EQ(drv.count_played(c.clip), f1 ? 0 : 1);
            }
            EXPECT_EQ(nov, f1 ? 1 : 0);
        }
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
