// SPDX-License-Identifier: MIT
// Whole games with the in-game menu: the voice switched off and on again
// during spins, a new game from the menu with everything it sets back and
// what it keeps, a quit in the second game, a thousand new games from the
// menu and the win dialog, and the computer's knowledge set back at every
// puzzle.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "headless.h"
#include "menu_steps.h"
#include "pictures.h"
#include "quorv.h"
#include "tables.h"
#include "walk.h"

using namespace game;

namespace {

constexpr int STOP_AT_X = 583, STOP_AT_Y = 254;

void menu_button(int &x, int &y)
{
    if (!drv::centre_of(MENU_MAP, 2, MENU_MAP_X, MENU_MAP_Y, x, y)) throw std::runtime_error("no menu button");
}

// A game run: the program from its start in a directory of its own, and the
// passes of the spin under way counted, so that a stop can be aimed.
struct GameRun {
    drv::Driver drv;
    drv::GameDir gd;
    int passes = 0;   // passes of the spin under way

    GameRun()
    {
        drv.run_limit_ms = 1000L * 3600 * 24;
        drv.on_wait_hook = [this](int ms) {
            if (ms == 2000) passes = 0;   // a spin's lead-in
            if (ms == 20) passes++;
        };
    }
    int run()
    {
        std::string exe = gd.exe();
        char *argv[] = {exe.data(), nullptr};
        return game_main(1, argv);
    }
    int played(int asset) const { return drv.count_played(asset); }
    int stopped(int asset) const
    {
        int count = 0;
        for (const drv::SoundEvent &s : drv.sounds) count += s.stop && s.asset == asset;
        return count;
    }
    // At the poll of the pass that lights pos, in the spin that started
    // with the spin sound's nth play: the stop button pressed and let go.
    void stop_on(int pos, int spin, std::function<void()> also = nullptr)
    {
        drv.when([this, pos, spin] { return played(71) == spin && e == pos && e == (passes + 1) % 21 + 1; },
                 [also](drv::Input &in) {
                     if (also) also();
                     in.x = STOP_AT_X;
                     in.y = STOP_AT_Y;
                     in.buttons = 1;
                 }, "stop on " + std::to_string(pos));
        drv.release(40);
    }
    // A few passes into the spin that started with the spin sound's nth play:
    // a press on the menu button, let go.
    void menu_in_spin(int spin, std::function<void()> also = nullptr)
    {
        drv.when([this, spin] { return played(71) == spin && passes >= 3; },
                 [also](drv::Input &in) {
                     if (also) also();
                     menu_button(in.x, in.y);
                     in.buttons = 1;
                 }, "menu in spin " + std::to_string(spin));
        drv.release(40);
    }
};

}  // namespace

// The menu during a spin stops its sound and the bar runs on silently; voice
// off there, and the lost turn that follows is not announced; voice on in the
// next seat's spin, and the next lost turn is.
TEST(MenuInAGame, VoiceOffInASpinThenOnAgain)
{
    GameRun g;
    drv::walk_to_game(g.drv, 1, 2, 0, 999999999);
    int spin_stops_in_menu = -1, passes_at_menu = -1, passes_at_stop = -1, clips_at_off = -1;
    g.menu_in_spin(1, [&] { passes_at_menu = g.passes; });
    g.drv.when(drv::menu_showing, [&](drv::Input &) { spin_stops_in_menu = g.stopped(71); }, "the menu");
    drv::click_menu_entry(g.drv, drv::MENU_VOICE_OFF);
    drv::click_menu_entry(g.drv, drv::MENU_BACK);
    bool strip_clear = false;   // the arrow drawn by the press on the menu button is gone
    g.drv.when([&] { return g.passes > passes_at_menu + 3; },
               [&](drv::Input &) { strip_clear = pix::shows(screen, 150, 159, 128); }, "back in the spin");
    g.stop_on(2, 1, [&] {
        passes_at_stop = g.passes;
        clips_at_off = g.played(76) + g.played(77);
    });
    int clips_after_off = -1, nov_in_spin_two = -1;
    g.menu_in_spin(2, [&] {
        clips_after_off = g.played(76) + g.played(77);
        nov_in_spin_two = nov;
    });
    drv::click_menu_entry(g.drv, drv::MENU_VOICE_ON);
    drv::click_menu_entry(g.drv, drv::MENU_BACK);
    g.stop_on(17, 2);
    int seat_one_clips = -1;
    g.drv.when([&] { return g.played(71) == 3; }, [&](drv::Input &in) {
        seat_one_clips = g.played(76);
        in.keys.insert(KEY_ESC);
    }, "the third spin");
    EXPECT_EQ(g.run(), 0);

    EXPECT_EQ(spin_stops_in_menu, 1) << "the menu stops the spin sound";
    EXPECT_GT(passes_at_stop, passes_at_menu) << "the bar ran on after the menu";
    EXPECT_TRUE(strip_clear);
    EXPECT_EQ(clips_after_off, clips_at_off) << "voice off: the lost turn is not announced";
    EXPECT_EQ(nov_in_spin_two, 1);
    EXPECT_EQ(g.played(77), 0);
    EXPECT_EQ(seat_one_clips, 2) << "voice on: the game start's and the second lost turn's clips of seat 1";
    EXPECT_EQ(nov, 0);
}

// A new game from the menu sets back every value of a game, keeps the key
// colours, the display mode and the rotation (the next puzzle of it comes),
// and starts at the mode screen with the music from its beginning; a quit in
// that second game ends the program.
TEST(MenuInAGame, NewGameSetsTheGameBackAndAQuitInItEndsTheProgram)
{
    GameRun g;
    drv::click_when_showing(g.drv, drv::Screen::splash, 320, 348);
    g.drv.when([] { return drv::showing(drv::Screen::window_choice); }, [](drv::Input &in) {
        drv::centre_of(188, 3, 66, 333, in.x, in.y);   // full screen
        in.buttons = 1;
    }, "full screen");
    g.drv.release(60);
    drv::click_when_showing(g.drv, drv::Screen::title, 104, 410);
    drv::walk_setup(g.drv, 1, 2, 0, 60000);

    int first_slot = -1;
    std::vector<int> key_colours;
    g.menu_in_spin(1, [&] {
        first_slot = n;
        key_colours.assign(hidd, hidd + 45);
    });
    g.drv.when(drv::menu_showing, [](drv::Input &) {
        // a game well under way, as far as the state goes
        std::fill(c, c + 35, 77);
        d = e = e2 = e3 = e4 = f = 5;
        g1 = 2, g2 = 1, h = 3, i = 1, k = 999, o = 9, p = 1, q = 42;
        std::fill(j, j + 7, 1234);
        for (int flag = 1; flag <= 27; flag++) r[flag] = flag;
        s1 = 4, s2 = 4, t1 = 5, u1 = 2, w1 = 3, w2 = 7;
        std::fill(v, v + 7, 1);
        x7 = 3, x8 = 11, y1 = 1, y3 = 2, z1 = 5;
        leng = 5, tit = 3, ban = 1, mod = 1, nov = 1, yhyh1 = 2;
    }, "state of a game");
    drv::click_menu_entry(g.drv, drv::MENU_NEW_GAME);

    std::vector<std::string> not_reset;
    int slot_at_mode = -1, neg_at_mode = -1, music_at_mode = -1;
    g.drv.when([&] { return drv::showing(drv::Screen::mode); }, [&](drv::Input &) {
        auto want = [&](const char *name, int value, int expected) {
            if (value != expected) not_reset.push_back(std::string(name) + " = " + std::to_string(value));
        };
        for (int n_ = 1; n_ <= 34; n_++)
            if (n_ != 13) want("c", c[n_], 0);
        for (int n_ = 1; n_ <= 27; n_++)
            if (n_ != 13) want("r", r[n_], 0);
        for (int n_ = 1; n_ <= 6; n_++) {
            want("j", j[n_], 0);
            want("v", v[n_], 0);
        }
        const std::pair<const char *, std::pair<int, int>> values[] = {
            {"d", {d, 0}},   {"e", {e, 0}},   {"e2", {e2, 0}}, {"e3", {e3, 0}}, {"e4", {e4, 0}},   {"f", {f, 0}},
            {"mm", {mm, 0}}, {"g1", {g1, 1}}, {"g2", {g2, 0}}, {"h", {h, 0}},   {"i", {i, 0}},     {"k", {k, 0}},
            {"o", {o, 0}},   {"p", {p, 0}},   {"q", {q, 0}},   {"s1", {s1, 1}}, {"s2", {s2, 0}},   {"t1", {t1, 0}},
            {"u1", {u1, 0}}, {"w1", {w1, 0}}, {"w2", {w2, 0}}, {"x7", {x7, 0}}, {"x8", {x8, 0}},   {"y1", {y1, 0}},
            {"y3", {y3, 0}}, {"z1", {z1, 0}}, {"leng", {leng, 0}}, {"tit", {tit, 0}}, {"ban", {ban, 0}},
            {"mod", {mod, 0}}, {"nov", {nov, 0}}, {"yhyh6", {yhyh6, 0}}, {"yhyh1", {yhyh1, 0}},
            {"yhyh4", {yhyh4, 1}},
        };
        for (const auto &v_ : values) want(v_.first, v_.second.first, v_.second.second);
        slot_at_mode = n;
        neg_at_mode = neg;
        music_at_mode = g.played(74);
    }, "the mode screen again");
    drv::walk_setup(g.drv, 1, 3, 0, 200000);

    int second_slot = -1, modaa_then = -1, switches_then = -1, presents_after_quit = 0;
    g.menu_in_spin(2, [&] {
        second_slot = n;
        modaa_then = modaa;
        switches_then = g.drv.fullscreen_requests;
    });
    drv::click_menu_entry(g.drv, drv::MENU_QUIT);
    g.drv.on_present_hook = [&] { presents_after_quit += yhyh6 == 1; };
    EXPECT_EQ(g.run(), 0);

    EXPECT_TRUE(not_reset.empty()) << not_reset.front();
    EXPECT_EQ(slot_at_mode, 158);
    EXPECT_EQ(neg_at_mode, 1);
    EXPECT_EQ(music_at_mode, 1);
    EXPECT_EQ(g.played(74), 2) << "the music from its beginning in the new game";
    EXPECT_EQ(g.stopped(74), 1);
    EXPECT_EQ(first_slot, 1);
    EXPECT_EQ(second_slot, 2) << "the rotation goes on where it stood";
    EXPECT_EQ(modaa_then, 2);
    EXPECT_EQ(switches_then, 1) << "the display mode is kept, not set again";
    EXPECT_EQ(std::vector<int>(hidd, hidd + 45), key_colours);
    EXPECT_EQ(t1, 4);
    EXPECT_EQ(leng, 200000);
    EXPECT_EQ(yhyh6, 1);
    EXPECT_EQ(g.drv.shutdowns, 0);
    EXPECT_EQ(presents_after_quit, 0) << "nothing is shown after the quit";
}

// A thousand new games, one after another, from the menu and from the win
// dialog in turn: each game starts with the stack as deep as the first and
// the heap as large as after the first few (a leak of a few bytes a game
// would add up past the margin).
TEST(MenuInAGame, AThousandNewGamesKeepTheStackAndTheMemory)
{
    constexpr int kGames = 1000, kSettled = 20;
    GameRun g;
    g.drv.idle_limit_ms = 1000L * 3600 * 24;
    int game = 0;
    std::uintptr_t depth_first = 0, depth_last = 0;
    size_t heap_settled = 0, heap_last = 0, heap_most = 0;
    int from_menu = 0, from_dialog = 0;
    drv::walk_to_game(g.drv, 1, 2, 0, 60000);

    std::function<void()> next_game = [&] {
        // this game's start is under way: measure, then start the next one
        g.drv.when([&] { return g.played(74) == 1; }, [&](drv::Input &in) {
            game++;
            int here = 0;
            const auto depth = reinterpret_cast<std::uintptr_t>(&here);
            const size_t heap = mallinfo2().uordblks;
            if (game == 1) depth_first = depth;
            depth_last = depth;
            if (game == kSettled) heap_settled = heap;
            if (game >= kSettled) heap_most = std::max(heap_most, heap);
            heap_last = heap;
            g.drv.sounds.clear();
            g.drv.waits.clear();
            g.drv.fades.clear();
            if (game == kGames) {
                in.keys.insert(KEY_ESC);
                return;
            }
            if (game % 2) {
                // from the menu
                from_menu++;
                g.menu_in_spin(1);
                drv::click_menu_entry(g.drv, drv::MENU_NEW_GAME);
            } else {
                // from the win dialog: a grab bonus lifts seat 1 over the target
                from_dialog++;
                g.stop_on(6, 1, [] { j[1] = 100000; });
                g.drv.when([] { return drv::on_screen(167, 332, 58); },
                           [](drv::Input &dialog) {
                               dialog.x = 514;   // new game
                               dialog.y = 246;
                               dialog.buttons = 1;
                           }, "new game in the win dialog");
                g.drv.release(60);
            }
            drv::walk_setup(g.drv, 1, 2, 0, 60000);
            next_game();
        }, "game start");
    };
    next_game();
    EXPECT_EQ(g.run(), 0);

    EXPECT_EQ(game, kGames);
    EXPECT_EQ(from_menu + from_dialog, kGames - 1);
    EXPECT_NE(depth_first, 0u);
    EXPECT_EQ(depth_last, depth_first);
    EXPECT_LE(heap_most, heap_settled + 1024) << "the heap grew from " << heap_settled;
    EXPECT_LE(heap_last, heap_settled + 1024);
}

// What the computer knows of a puzzle starts afresh with the next one: the
// knowing flag, the board verdict, the scan position and the draw counter are
// 0 again by the time the new puzzle's keyboard shows, whatever the last
// puzzle left in them.
TEST(PuzzleInAGame, TheComputersKnowledgeStartsAfreshWithEveryPuzzle)
{
    GameRun g;
    drv::walk_to_game(g.drv, 1, 2, 1, 60000);
    g.stop_on(4, 1);   // seat 1's first spin: 100 into the pot, a pick due
    g.drv.when([&] { return g.played(75) == 1 && i == 1; }, [](drv::Input &) {
        h = o;   // the puzzle is solved at the next check, the computer knowing it
        y1 = 1, y3 = 1, z1 = 7, x8 = 50;
    }, "a puzzle at its end");
    g.drv.when([&] { return g.played(219) == 1; }, [](drv::Input &in) {
        in.x = 300;
        in.y = 200;
        in.buttons = 1;
    }, "the solved screen, clicked away");
    g.drv.release(60);
    struct Start {
        int slot, y1, y3, z1, x8;
    };
    std::vector<Start> starts;   // at each puzzle's keyboard pause
    const auto passes_hook = g.drv.on_wait_hook;
    g.drv.on_wait_hook = [&](int ms) {
        passes_hook(ms);
        if (ms == 2500) starts.push_back({n, y1, y3, z1, x8});
    };
    g.drv.when([&] { return starts.size() == 2; }, [](drv::Input &in) { in.keys.insert(KEY_ESC); }, "the next puzzle");
    g.run();

    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1].slot, starts[0].slot + 1);
    EXPECT_EQ(starts[1].y1, 0);
    EXPECT_EQ(starts[1].y3, 0);
    EXPECT_EQ(starts[1].z1, 0);
    EXPECT_EQ(starts[1].x8, 0);
}
