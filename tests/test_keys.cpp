// SPDX-License-Identifier: MIT
// Play from the keyboard, and the fast-forward: each key against its click
// twin, letters typed when no pick is due, and the fast-forward's pace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "headless.h"
#include "menu_steps.h"
#include "quorv.h"
#include "tables.h"
#include "walk.h"

using namespace game;

namespace {

constexpr int STOP_AT_X = 583, STOP_AT_Y = 254;   // the middle of the stop button
constexpr int REST_X = 600, REST_Y = 10;          // the pointer away from every button

// What a player saw and heard: the screen at every present and every pause,
// and every sound with its time.
struct Record {
    std::vector<unsigned> frames;
    std::vector<std::string> sounds;
    std::vector<int> sound_order;  // the same without their times: the assets, stops negative
    std::string used;              // the letters used when the run ended
    int banks[3] = {};
    long computer_turn_ms = 0;     // how long seat 2 (a computer, when there is one) had the turn
    long human_spin_ms = 0;        // from the human's bar starting to its stop
};

unsigned checksum(BITMAP *b)
{
    unsigned sum = 2166136261u;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++) sum = (sum ^ b->line[y][x]) * 16777619u;
    return sum;
}

// How the scripted player acts on a button or a key: by the mouse or by the key.
enum class By { mouse, key };

// A press on (x, y) or a typed key at the next check, let go 60 ms later with
// the pointer back at rest (so that the twins see the same hover afterwards).
drv::Driver::Action act(By by, int x, int y, int scancode)
{
    if (by == By::mouse) return [x, y](drv::Input &in) { in.x = x; in.y = y; in.buttons |= 1; };
    return [scancode](drv::Input &in) { in.keys.insert(scancode); };
}
void let_go(drv::Driver &drv)
{
    drv.after(60, [](drv::Input &in) {
        in.buttons &= ~1;
        in.x = REST_X;
        in.y = REST_Y;
        for (int key = KEY_A; key <= KEY_Z; key++) in.keys.erase(key);
        in.keys.erase(KEY_SPACE);
        in.keys.erase(KEY_ENTER);
    }, "let go");
}

// The spin number `spin` (1 for the game's first) running, the light just
// before `pos`: the next pass lights pos.
std::function<bool()> lit_before(drv::Driver &drv, int spin, int pos)
{
    return [&drv, spin, pos] {
        return drv.count_played(71) >= spin && e % 21 + 1 == pos && drv.resting == drv::Driver::Rest::pass;
    };
}

// Stop spin number `spin` of a human seat on pos, by a click on the stop
// button or by a key.
void stop_on(drv::Driver &drv, int spin, int pos, By by = By::mouse, int scancode = KEY_SPACE)
{
    drv.when(lit_before(drv, spin, pos), act(by, STOP_AT_X, STOP_AT_Y, scancode), "stop on " + std::to_string(pos));
    let_go(drv);
}

// A human seat's pick is due (the bar stopped, the turn loop resting).
std::function<bool()> pick_due(drv::Driver &drv)
{
    return [&drv] { return i == 1 && w2 != hidd[1] && drv.resting == drv::Driver::Rest::yield; };
}

// A game of two seats (seat 2 a computer when computers is 1) in mode 1 with
// a target nobody reaches, the random source seeded as the game starts; the
// test's steps follow, and Escape ends the run tail_ms after the last.
Record play(const std::function<void(drv::Driver &)> &script, int computers = 0, long tail_ms = 3000)
{
    drv::Driver drv;
    drv::GameDir gd;
    Record rec;
    drv::walk_to_game(drv, 1, 2, computers, 999999999);
    drv.when([&] { return drv.count_played(74) > 0; }, [](drv::Input &in) {
        std::srand(7);
        in.x = REST_X;
        in.y = REST_Y;
        in.buttons = 0;
    }, "the game starts");
    script(drv);
    drv.escape_after(tail_ms);

    long turn_from = -1, spin_from = -1;
    int computer_spins = 0;   // spins before the computer's first turn
    size_t sounds_seen = 0;
    auto look = [&] {
        // The menu's backdrop alone is the menu waiting for a held button to
        // be let go (a key has no such wait): not one of the frames compared.
        if (!drv::on_screen(MENU_BACKDROP, 0, 0)) rec.frames.push_back(checksum(screen));
        for (; sounds_seen < drv.sounds.size(); sounds_seen++) {
            const drv::SoundEvent &s = drv.sounds[sounds_seen];
            rec.sounds.push_back(std::to_string(s.t) + (s.stop ? " stop " : " play ") + std::to_string(s.asset));
            rec.sound_order.push_back(s.stop ? -s.asset : s.asset);
            if (s.asset == 71 && !s.stop && w2 != hidd[1]) spin_from = s.t;
            if (s.asset == 71 && !s.stop && turn_from < 0 && rec.computer_turn_ms == 0 && g1 != 2)
                computer_spins = drv.count_played(71);
            if (s.asset == 75 && spin_from >= 0) {
                rec.human_spin_ms += s.t - spin_from;
                spin_from = -1;
            }
        }
        if (computers == 1 && g1 == 2 && turn_from < 0 && rec.computer_turn_ms == 0) turn_from = drv.now;
        if (turn_from >= 0 && (g1 != 2 || drv.count_played(71) > computer_spins + 1)) {
            rec.computer_turn_ms += drv.now - turn_from;
            turn_from = -1;
        }
    };
    drv.on_present_hook = look;
    drv.on_wait_hook = [&](int) { look(); };
    std::string exe = gd.exe();
    char *argv[] = {exe.data(), nullptr};
    game_main(1, argv);
    for (const Key &key : keys)
        if (r[key.flag] == key.flag) rec.used += key.letter;
    rec.banks[1] = j[1];
    rec.banks[2] = j[2];
    return rec;
}

// The middle of the menu button.
void menu_button(int &x, int &y)
{
    drv::Driver drv;
    drv.load_game();
    if (!drv::centre_of(MENU_MAP, 2, MENU_MAP_X, MENU_MAP_Y, x, y)) ADD_FAILURE() << "no menu button";
}

// The same frames and sounds, and say where they part.
void expect_same(const Record &a, const Record &b, const std::string &what, bool timed = true)
{
    // untimed, a screen held for more or fewer passes counts once
    auto frames = [timed](std::vector<unsigned> f) {
        if (!timed) f.erase(std::unique(f.begin(), f.end()), f.end());
        return f;
    };
    const std::vector<unsigned> fa = frames(a.frames), fb = frames(b.frames);
    if (timed)
        EXPECT_EQ(a.sounds, b.sounds) << what;
    else
        EXPECT_EQ(a.sound_order, b.sound_order) << what;
    size_t n = 0;
    while (n < fa.size() && n < fb.size() && fa[n] == fb[n]) n++;
    EXPECT_TRUE(n == fa.size() && n == fb.size())
        << what << ": the screens part at look " << n << " of " << fa.size() << " and " << fb.size();
    EXPECT_EQ(a.used, b.used) << what;
}

}  // namespace

// The latch's typed keys: what successive takes of one key see ("t", 1 when
// a press is taken) for presses (d) and releases (u) around the rests of
// poll passes (| a rest, [ and ] its start and end) and fixed pauses (P).
TEST(TypedKeys, EachPressIsTakenOnceAndAFixedPauseSpendsIt)
{
    struct Case {
        const char *name;
        const char *script;
        const char *want;
    };
    const Case cases[] = {
        {"typed inside a rest", "t[du]t t", "010"},
        {"held is one press", "[d]t|t|t|u|t", "1000"},
        {"pressed and let go twice between takes", "[dudu]tt", "10"},
        {"typed again after a take", "[du]t|[du]t", "11"},
        {"typed during a pass after its take: kept for the next", "tdu|t", "01"},
        {"not taken in the pass after: spent", "du||t", "0"},
        {"typed inside a rest, not taken in that pass: spent", "[du]|t", "0"},
        {"typed inside a fixed pause", "[duP t", "0"},
        {"held through a fixed pause", "[dP t|t u|t", "000"},
        {"typed before a fixed pause", "duP t", "0"},
        {"typed after a fixed pause", "P du t", "1"},
    };
    for (const Case &c : cases) {
        InputLatch latch;
        std::string seen;
        for (const char *s = c.script; *s; s++) {
            if (*s == 'd') latch.key(KEY_E, true);
            if (*s == 'u') latch.key(KEY_E, false);
            if (*s == '[' || *s == '|') latch.rest_begins();
            if (*s == ']' || *s == '|') latch.rest_ends();
            if (*s == 'P') latch.pause_ends();
            if (*s == 't') seen += latch.take_press(KEY_E) ? '1' : '0';
        }
        EXPECT_EQ(seen, c.want) << c.name;
    }
    // each key counts for itself, and keys the game does not type are never taken
    InputLatch latch;
    latch.key(KEY_E, true);
    latch.key(KEY_TAB, true);
    EXPECT_FALSE(latch.take_press(KEY_F));
    EXPECT_FALSE(latch.take_press(KEY_TAB));
    EXPECT_TRUE(latch.take_press(KEY_E));
}

// Each key does exactly what a click on its button does: the same screens at
// every present and pause, the same sounds at the same times, the same
// letters used.
TEST(TypedKeys, EachKeyPlaysAsItsClickTwin)
{
    struct Twin {
        const char *name;
        int scancode;
        std::function<void(drv::Driver &, By, int)> script;
    };
    const Key &E = keys['E' - 'A'];
    int menu_x = 0, menu_y = 0;
    menu_button(menu_x, menu_y);
    const Twin twins[] = {
        {"E picks E", KEY_E,
         [&](drv::Driver &drv, By by, int code) {
             stop_on(drv, 1, 8);
             drv.when(pick_due(drv), act(by, E.seed_x, E.seed_y, code), "E");
             let_go(drv);
         }},
        {"Space stops the bar", KEY_SPACE,
         [&](drv::Driver &drv, By by, int code) { stop_on(drv, 1, 8, by, code); }},
        {"Enter stops the bar", KEY_ENTER,
         [&](drv::Driver &drv, By by, int code) { stop_on(drv, 1, 15, by, code); }},
        {"M opens the menu during the spin", KEY_M,
         [&](drv::Driver &drv, By by, int code) {
             drv.when(lit_before(drv, 1, 5), act(by, menu_x, menu_y, code), "menu");
             let_go(drv);
             drv::click_menu_entry(drv, drv::MENU_VOICE_OFF);
             drv::click_menu_entry(drv, drv::MENU_BACK);
             stop_on(drv, 1, 8);
         }},
        {"M opens the menu during a computer's spin", KEY_M,
         [&](drv::Driver &drv, By by, int code) {
             stop_on(drv, 1, 2);   // the turn goes to the computer
             drv.when(lit_before(drv, 2, 9), act(by, menu_x, menu_y, code), "menu");
             let_go(drv);
             drv::click_menu_entry(drv, drv::MENU_BACK);
         }},
    };
    for (const Twin &t : twins) {
        SCOPED_TRACE(t.name);
        const int computers = std::string(t.name).find("computer") != std::string::npos ? 1 : 0;
        Record clicked = play([&](drv::Driver &drv) { t.script(drv, By::mouse, t.scancode); }, computers);
        Record typed = play([&](drv::Driver &drv) { t.script(drv, By::key, t.scancode); }, computers);
        // a click on the menu button holds the menu's first passes back until
        // it is let go: the menu's steps then come that much later
        const bool menu = t.scancode == KEY_M;
        expect_same(clicked, typed, t.name, !menu);
        // and the twins did something: the run differs from one without it
        Record neither = play([&](drv::Driver &) {}, computers);
        EXPECT_NE(typed.sounds, neither.sounds) << t.name << ": the key did nothing";
    }
}

// A letter typed at a moment that is not a human's pick does nothing, then
// or later: the run is the same as one without it, screen for screen and
// sound for sound, and the letter stays free.
TEST(TypedKeys, LettersTypedWhenNoPickIsDueDoNothing)
{
    struct Moment {
        const char *name;
        int computers;
        std::function<void(drv::Driver &, bool)> script;   // with the letter typed or not
    };
    auto type_z = [](drv::Driver &drv, bool typed) {
        drv.after(0, [typed](drv::Input &in) { if (typed) in.keys.insert(KEY_Z); }, "Z down");
        drv.after(40, [](drv::Input &in) { in.keys.erase(KEY_Z); }, "Z up");
    };
    int menu_x = 0, menu_y = 0;
    menu_button(menu_x, menu_y);
    // every run goes on to seat 1's next pick and rests there a while
    auto then_a_pick = [](drv::Driver &drv, int spin) {
        stop_on(drv, spin, 8);
        drv.when(pick_due(drv), [](drv::Input &) {}, "the pick is due");
    };
    const Moment moments[] = {
        {"while the bar runs", 0,
         [&](drv::Driver &drv, bool typed) {
             drv.when(lit_before(drv, 1, 4), [](drv::Input &) {}, "spinning");
             type_z(drv, typed);
             then_a_pick(drv, 1);
         }},
        {"during the lead-in", 0,
         [&](drv::Driver &drv, bool typed) {
             drv.when([&drv] { return !drv.waits.empty() && drv.waits.back() == 2000; }, [](drv::Input &) {},
                      "the lead-in's long wait");
             drv.after(300, [](drv::Input &) {}, "into it");
             type_z(drv, typed);
             then_a_pick(drv, 1);
         }},
        {"on the end-of-turn panel", 0,
         [&](drv::Driver &drv, bool typed) {
             stop_on(drv, 1, 2);
             drv.when([&drv] { return drv.count_played(155) > 0; }, [](drv::Input &) {}, "the panel");
             drv.after(1000, [](drv::Input &) {}, "into it");
             type_z(drv, typed);
             then_a_pick(drv, 2);
         }},
        {"in the menu at the pick", 0,
         [&](drv::Driver &drv, bool typed) {
             then_a_pick(drv, 1);
             const int x = menu_x, y = menu_y;
             drv.after(0, [x, y](drv::Input &in) { in.x = x; in.y = y; in.buttons = 1; }, "menu");
             let_go(drv);
             drv.when(drv::menu_showing, [](drv::Input &) {}, "the menu");
             type_z(drv, typed);
             drv::click_menu_entry(drv, drv::MENU_BACK);
             drv.when(pick_due(drv), [](drv::Input &) {}, "the pick again");
         }},
        {"during the pop of a pick", 0,
         [&](drv::Driver &drv, bool typed) {
             then_a_pick(drv, 1);
             const Key &T = keys['T' - 'A'];
             drv.after(0, [&T](drv::Input &in) { in.x = T.seed_x; in.y = T.seed_y; in.buttons = 1; }, "T");
             let_go(drv);
             drv.when([&drv] { return drv.count_played(154) > 0; }, [](drv::Input &) {}, "the pop");
             type_z(drv, typed);
             then_a_pick(drv, 2);
         }},
        {"right after a pick, in the same pass", 0,
         [&](drv::Driver &drv, bool typed) {
             then_a_pick(drv, 1);
             const Key &T = keys['T' - 'A'];
             drv.after(0, [&T](drv::Input &in) { in.x = T.seed_x; in.y = T.seed_y; in.buttons = 1; }, "T");
             let_go(drv);
             // the first look at the input once T's pick is over, before any rest
             drv.when([&drv, &T] { return r[T.flag] == T.flag && drv.resting == drv::Driver::Rest::none &&
                                          drv.count_played(154) > 0 && (drv.count_played(156) > 0 || g1 == 2); },
                      [](drv::Input &) {}, "T's pick over");
             type_z(drv, typed);
             then_a_pick(drv, 2);
         }},
        {"through a computer's turn", 1,
         [&](drv::Driver &drv, bool typed) {
             stop_on(drv, 1, 2);   // the computer's turn
             drv.when(lit_before(drv, 2, 6), [](drv::Input &) {}, "its spin");
             type_z(drv, typed);
             drv.when([&drv] { return !drv.waits.empty() && drv.waits.back() == 1400; }, [](drv::Input &) {},
                      "its think");
             drv.after(0, [](drv::Input &) {}, "");
             type_z(drv, typed);
             drv.when([&drv] { return drv.count_played(154) > 0; }, [](drv::Input &) {}, "its pop");
             type_z(drv, typed);
             drv.when([] { return g1 == 1 || i == 1; }, [](drv::Input &) {}, "after its pick");
             type_z(drv, typed);
         }},
        {"a used letter at the pick", 0,
         [&](drv::Driver &drv, bool typed) {
             then_a_pick(drv, 1);
             const Key &Z = keys['Z' - 'A'];
             drv.after(0, [&Z](drv::Input &in) { in.x = Z.seed_x; in.y = Z.seed_y; in.buttons = 1; }, "Z clicked");
             let_go(drv);
             then_a_pick(drv, 2);
             type_z(drv, typed);
         }},
    };
    for (const Moment &m : moments) {
        SCOPED_TRACE(m.name);
        Record quiet = play([&](drv::Driver &drv) { m.script(drv, false); }, m.computers);
        Record typed = play([&](drv::Driver &drv) { m.script(drv, true); }, m.computers);
        expect_same(quiet, typed, m.name);
        if (std::string(m.name).find("used") == std::string::npos)
            EXPECT_EQ(typed.used.find('Z'), std::string::npos) << m.name;
    }
}

// A computer's turn with the fast-forward held (Tab, or the right button)
// takes at most a third of its normal time and ends the same; the human's
// own bar keeps its pace while it is held, and letting go brings the pace
// back at once.
TEST(FastForward, AComputerTurnRunsFourTimesAsFastAndEndsTheSame)
{
    auto game = [](std::function<void(drv::Input &, bool)> hold) {
        return play([hold](drv::Driver &drv) {
            drv.when([&drv] { return drv.count_played(71) > 0; }, [hold](drv::Input &in) { hold(in, true); },
                     "held from the first spin");
            stop_on(drv, 1, 2);   // the turn goes to the computer
            auto spins = std::make_shared<int>(0);
            drv.when([] { return g1 == 2; }, [&drv, spins](drv::Input &) { *spins = drv.count_played(71); },
                     "the computer's turn");
            // its turn is over when it passes, or when its first pick is made
            // and it spins again
            drv.when([&drv, spins] { return g1 == 1 || drv.count_played(71) > *spins + 1; },
                     [hold](drv::Input &in) { hold(in, false); }, "let go when the computer's turn is over");
        }, 1);
    };
    const Record normal = game([](drv::Input &, bool) {});
    const Record tab = game([](drv::Input &in, bool down) { down ? (void)in.keys.insert(KEY_TAB) : (void)in.keys.erase(KEY_TAB); });
    const Record right = game([](drv::Input &in, bool down) { in.buttons = down ? 2 : 0; });
    ASSERT_GT(normal.computer_turn_ms, 5000);
    for (const Record *held : {&tab, &right}) {
        SCOPED_TRACE(held == &tab ? "Tab" : "the right button");
        EXPECT_LE(held->computer_turn_ms * 3, normal.computer_turn_ms)
            << held->computer_turn_ms << " ms against " << normal.computer_turn_ms;
        EXPECT_EQ(held->frames, normal.frames);   // the same screens, only sooner
        EXPECT_EQ(held->used, normal.used);
        EXPECT_EQ(held->banks[1], normal.banks[1]);
        EXPECT_EQ(held->banks[2], normal.banks[2]);
        // the human's bar ran at 20 ms a light all the same
        EXPECT_EQ(held->human_spin_ms, normal.human_spin_ms);
        EXPECT_GT(held->human_spin_ms, 0);
    }

    // letting go inside a pause: the rest of it at the normal pace
    drv::Driver drv;
    drv.in.keys.insert(KEY_TAB);
    drv.key_up_after(250, KEY_TAB);   // 1000 ms of the pause gone by then
    pause_ms(4000);
    EXPECT_EQ(drv.now, 250 + 3000);
    // and a human seat's pass is never hurried
    drv.in.keys.insert(KEY_TAB);
    const long before = drv.now;
    steady_pass_ms(20);
    EXPECT_EQ(drv.now - before, 20);
}
