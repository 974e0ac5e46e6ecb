// A turn as it is seen on the game screen, and whole games played on the
// virtual clock.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "catalogue.h"
#include "headless.h"
#include "quorv.h"
#include "tables.h"
#include "pictures.h"
#include "walk.h"

using namespace game;

namespace {

constexpr int STOP_AT_X = 583, STOP_AT_Y = 254;

}  // namespace

// The main moments of a turn on the screen: the bar running, the stop with
// its arrow, a pick with its pop, the reveal's sparkle, the end of a turn and
// the win dialog.  With QUORV_SHOTS set they are saved as pictures.
TEST(GameScreen, TheMomentsOfATurnShowOnTheScreen)
{
    drv::Driver drv;
    drv.load_game();
    pix::game_screen_up();
    t1 = 4;
    u1 = 1;
    mod = 1;
    leng = 60000;
    g1 = 1;
    j[2] = 12300;
    j[3] = 800;
    pix::puzzle_on_board(8);   // WAKE UP SLEEPY HEAD
    player();
    draw_amount(j[2], 26, 89, 128, 109, 30, 93);
    draw_amount(j[3], 26, 139, 128, 159, 30, 143);
    present(buffer);

    // the bar running, then a stop on 2000
    int spin_presents = 0;
    bool spin_shot = false, stop_shot = false;
    drv.on_present_hook = [&] {
        if (++spin_presents == 14) {
            pix::shot(screen, "1-spinning");
            spin_shot = pix::differ(screen, buffer, 0, 0, 639, 479) == 0;
        }
    };
    drv.on_wait_hook = [&](int ms) {
        if (ms == 400 && !stop_shot) {
            pix::shot(screen, "2-stop");
            stop_shot = pix::shows(screen, 148, positions[8].arrow_x, 129, true);
        }
    };
    drv.move(STOP_AT_X, STOP_AT_Y, 2700);
    drv.when([&] { return e == 8 && spin_presents > 20; },
             [](drv::Input &in) { in.buttons = 1; }, "stop on 2000");
    lightbar();
    EXPECT_TRUE(spin_shot);
    EXPECT_TRUE(stop_shot);
    EXPECT_EQ(k, 2000);

    // a pick of E: the pop, then the sparkle on each E
    drv.in.buttons = 0;
    int pops = 0, sparkles = 0;
    bool pop_shot = false, sparkle_shot = false;
    drv.on_present_hook = nullptr;
    drv.on_wait_hook = [&](int ms) {
        if (ms == 60 && ++pops == 5) {
            pix::shot(screen, "3-pick");
            pop_shot = pix::shows(screen, pop_frame[5], popx[5], popy[5], true);
        }
        if (ms == 90 && ++sparkles == 3) {
            pix::shot(screen, "4-reveal");
            sparkle_shot = true;
        }
    };
    const Key &E = keys['E' - 'A'];
    drv.in = {E.seed_x, E.seed_y, 1, {}};
    keyboard_press();
    const Key &R = keys['R' - 'A'];
    drv.in = {R.seed_x, R.seed_y, 0, {}};   // the pointer over R: it lights
    keyboard_hover();
    present(buffer);
    pix::shot(screen, "4-after-reveal");
    EXPECT_TRUE(pix::shows(screen, R.hover, R.hover_x, R.hover_y));
    EXPECT_TRUE(pop_shot);
    EXPECT_TRUE(sparkle_shot);
    EXPECT_EQ(j[1], 2000);
    EXPECT_EQ(k, 0);

    // an end-of-turn stop
    bool end_shot = false;
    drv.on_wait_hook = [&](int ms) {
        if (ms == 4000) {
            pix::shot(screen, "5-end-of-turn");
            end_shot = pix::shows(screen, 220, 155, 180, true);
        }
    };
    drv.when([] { return e == 17; }, [](drv::Input &in) { in.x = STOP_AT_X; in.y = STOP_AT_Y; in.buttons = 1; },
             "stop on lose a turn");
    lightbar();
    EXPECT_TRUE(end_shot);
    EXPECT_EQ(g1, 2);
    EXPECT_EQ(k, 5000);

    // seat 2 finds a letter and reaches the target: the win dialog
    drv.on_wait_hook = nullptr;
    drv.in = {};
    j[2] = 55000;
    bool dialog_shot = false;
    drv.on_present([](drv::Input &in) { in.x = 260; in.y = 225; }, "over play on");
    drv.on_present([&](drv::Input &in) {
        pix::shot(screen, "6-win-dialog");
        dialog_shot = pix::shows(screen, 168, 332, 58);
        in.buttons = 1;
    }, "play on");
    const Key &A = keys['A' - 'A'];
    mm = hidd[A.hidd];
    pick_key(0);
    EXPECT_TRUE(dialog_shot);
    EXPECT_EQ(j[2], 60000);
    EXPECT_EQ(leng, 999999999);
    present(buffer);
    pix::shot(screen, "7-play-on");
}

namespace {

// A player and a referee at once, for a whole game of human seats: the
// player stops the bar on chosen positions and clicks letters; the referee
// keeps its own books from the rules (the values of the positions, the
// puzzle texts) and compares them with what the game does.
struct Referee {
    Referee(drv::Driver &d, int seat_count, int target_amount) : drv(d), seats(seat_count), target(target_amount) {}
    drv::Driver &drv;
    int seats;
    int target;

    // what the referee expects
    int seat = 1;
    int pot = 0;
    int bank[7] = {0};
    long put_in = 0;           // everything the stops put into the pot
    int passes = 0, hits = 0, misses = 0, stops = 0, end_stops = 0, puzzles = 0;
    int winner = 0;            // the seat the referee sees reach the target first
    int dialog_winner = 0;     // the banner the dialog showed
    std::vector<std::string> faults;

    // the player's state
    enum Phase { WAITING, SPIN, PICK, PICKING, USED_PRESS, SOLVED, NEXT_PUZZLE, CONTINUED, DONE } phase = WAITING;
    int target_pos = 0;
    int pressed_key = -1;
    int pops_before = 0;
    std::string picked;        // letters picked in this puzzle, as the game's pops show them
    int pick_count = 0;
    int pop_frames = 0;
    long spin_due = -1;        // since when a spin is due (a stop, a pick or a puzzle start before it)

    static int value_of(int pos)
    {
        // the money positions of the bar, from the rules
        switch (pos) {
        case 2: case 17: return 5000;
        case 4: case 21: return 100;
        case 5: return 400;
        case 7: case 14: return 200;
        case 8: case 13: return 2000;
        case 9: return 600;
        case 15: return 1000;
        case 16: return 500;
        case 19: return 800;
        case 20: return 4000;
        default: return -1;
        }
    }

    void fault(const std::string &what) { faults.push_back("t=" + std::to_string(drv.now) + ": " + what); }
    // A fault after which the game cannot be refereed any more: end it.
    void give_up(const std::string &what)
    {
        fault(what);
        drv.in.keys.insert(KEY_ESC);
        phase = DONE;
    }
    std::string text() const { return catalogue[n].text; }
    bool in_puzzle(char letter) const { return text().find(letter) != std::string::npos; }
    bool solved() const
    {
        for (char ch : text())
            if (ch != ' ' && picked.find(ch) == std::string::npos) return false;
        return true;
    }
    int next_seat(int s) const { return s == seats ? 1 : s + 1; }

    void choose_stop()
    {
        static const int plan[] = {20, 8, 13, 15, 2, 20, 19, 9, 17, 16, 20, 5, 8, 4, 7, 14, 21, 20, 13};
        target_pos = plan[stops % (sizeof plan / sizeof plan[0])];
    }

    // The letter to click: mostly one in the puzzle, every third a miss.
    int choose_key()
    {
        const std::string order = "ETAOINSHRDLUCMFWYPVBGKQJXZ";
        const bool want_miss = pick_count % 3 == 2;
        for (int pass = 0; pass < 2; pass++)
            for (char ch : order) {
                if (picked.find(ch) != std::string::npos) continue;
                bool miss = !in_puzzle(ch);
                if (pass == 0 && miss != want_miss) continue;
                return ch - 'A';
            }
        return -1;
    }

    void press_at(int x, int y)
    {
        drv.in.x = x;
        drv.in.y = y;
        drv.in.buttons = 1;
    }
    void release()
    {
        drv.in.buttons = 0;
        drv.in.x = 400;
        drv.in.y = 300;
    }

    void on_wait(int ms)
    {
        if (phase == WAITING || phase == DONE) return;
        if (ms == 20 && phase == SPIN && drv.in.buttons == 0 && e % 21 + 1 == target_pos)
            press_at(STOP_AT_X, STOP_AT_Y);   // the next pass lights the target
        if (ms == 400 && phase == SPIN) stopped();
        if (ms == 60 && ++pop_frames % 8 == 1) popped();
        if (ms == 2000) {   // the lead-in of a spin
            if (phase != SPIN) fault("a spin while a letter pick was due");
            spin_due = -1;
        }
        if (ms == 800 && phase == SPIN && solved()) phase = SOLVED;
        if (ms == 2500 && (phase == NEXT_PUZZLE || phase == SPIN)) {   // a puzzle starts
            release();
            picked.clear();
            puzzles++;
            phase = SPIN;
            choose_stop();
        }
    }

    // The bar stopped (the stop resolution's wait): book the value.
    void stopped()
    {
        release();
        stops++;
        if (e != target_pos) fault("stopped on " + std::to_string(e) + ", aimed at " + std::to_string(target_pos));
        if (g1 != seat) fault("stop by seat " + std::to_string(g1) + ", expected " + std::to_string(seat));
        int value = value_of(e);
        if (value < 0) fault("stopped on a special position " + std::to_string(e));
        pot += value;
        put_in += value;
        if (stops == 12) pix::shot(screen, "game-twelfth-stop");
        if (e == 2 || e == 17) {
            end_stops++;
            passes++;
            seat = next_seat(seat);
            phase = SPIN;   // the next seat spins at once
            spin_due = drv.now;
        } else {
            phase = PICK;
        }
        choose_stop();
        if (stops > 400) give_up("no winner after 400 stops");
    }

    // A pick's pop has begun: which key the game picked, and the outcome.
    void popped()
    {
        if (phase != PICKING) {
            give_up("a pop without a click on a free key");
            return;
        }
        release();
        const Key &K = keys[pressed_key];
        if (popx[1] != K.pop_x || d != K.tile) fault(std::string("the pop is not the one of ") + K.letter);
        if (picked.find(K.letter) != std::string::npos) fault(std::string(K.letter, 1) + " picked twice");
        if (g1 != seat) fault("pick by seat " + std::to_string(g1) + ", expected " + std::to_string(seat));
        picked += K.letter;
        pick_count++;
        if (in_puzzle(K.letter)) {
            hits++;
            bank[seat] += pot;
            pot = 0;
            if (winner == 0 && bank[seat] >= target) winner = seat;
        } else {
            misses++;
            passes++;
            seat = next_seat(seat);
        }
        phase = SPIN;
        spin_due = drv.now;
        choose_stop();
    }

    void on_present()
    {
        if (phase != WAITING && phase != DONE && phase != CONTINUED) {
            for (int s = 1; s <= 6; s++)
                if (pix::shows_now(screen, 166 + s, 332, 58)) dialog_winner = s;
            if (dialog_winner != 0 && winner == 0) give_up("the win dialog opened before a bank reached the target");
            if (dialog_winner != 0 && phase != DONE) {
                pix::shot(screen, "game-win-dialog");
                press_at(260, 225);   // play on
                phase = CONTINUED;
                return;
            }
        }
        // after an end-of-turn stop or a pick the bar runs again without
        // waiting for anything (the longest way there: the end-of-turn picture,
        // a solved puzzle's screen aside)
        if (phase == SPIN && spin_due >= 0 && drv.now - spin_due > 8000) {
            give_up("no spin came after the stop or the pick");
            return;
        }
        switch (phase) {
        case WAITING:
            if (drv.count_played(74) > 0) {   // the game has started
                phase = SPIN;
                choose_stop();
                release();
            }
            break;
        case PICK:
            if (i != 1) break;
            if (pick_count % 4 == 3 && !picked.empty()) {
                // first a click on a key already used: nothing may happen
                const Key &used = keys[picked[0] - 'A'];
                pops_before = drv.count_played(154);
                press_at(used.seed_x, used.seed_y);
                phase = USED_PRESS;
                break;
            }
            pressed_key = choose_key();
            if (pressed_key < 0) {
                give_up("no letter left to pick");
                break;
            }
            press_at(keys[pressed_key].seed_x, keys[pressed_key].seed_y);
            phase = PICKING;
            break;
        case USED_PRESS:
            if (drv.count_played(154) != pops_before) fault("a used key popped again");
            release();
            pick_count++;   // go on with a free key at the next present
            phase = PICK;
            break;
        case SOLVED:
            spin_due = -1;
            press_at(300, 300);   // on to the next puzzle
            phase = NEXT_PUZZLE;
            break;
        case CONTINUED:
            release();
            drv.in.keys.insert(KEY_ESC);
            phase = DONE;
            break;
        default:
            break;
        }
    }
};

}  // namespace

// A whole game of two human seats in mode 1, from the first spin to the win
// dialog, played and refereed on the virtual clock.
TEST(WholeGame, TwoHumanSeatsPlayToTheTarget)
{
    drv::Driver drv;
    drv::GameDir gd;
    drv.idle_limit_ms = 20L * 60 * 1000;   // a game takes some five virtual minutes
    drv::walk_to_game(drv, 1, 2, 0, 60000);
    Referee ref(drv, 2, 60000);
    drv.on_wait_hook = [&](int ms) { ref.on_wait(ms); };
    drv.on_present_hook = [&] { ref.on_present(); };

    const auto started = std::chrono::steady_clock::now();
    std::string exe = gd.exe();
    char *argv[] = {exe.data(), nullptr};
    game_main(1, argv);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    for (const std::string &f : ref.faults) ADD_FAILURE() << f;
    EXPECT_EQ(ref.phase, Referee::DONE);
    EXPECT_GT(ref.puzzles, 1);          // at least one puzzle solved on the way
    EXPECT_GT(ref.misses, 0);
    EXPECT_GT(ref.end_stops, 0);
    // the money: every amount the stops put in is in a bank or still in the pot
    EXPECT_EQ(j[1] + j[2] + k, ref.put_in);
    EXPECT_EQ(j[1], ref.bank[1]);
    EXPECT_EQ(j[2], ref.bank[2]);
    EXPECT_EQ(k, ref.pot);
    // the winner: the first bank to reach the target, and only that one
    ASSERT_NE(ref.winner, 0);
    EXPECT_EQ(ref.dialog_winner, ref.winner);
    EXPECT_GE(j[ref.winner], 60000);
    EXPECT_LT(j[3 - ref.winner], 60000);
    EXPECT_EQ(leng, 999999999);
    // the turn passed exactly on the misses and end-of-turn stops, announced
    EXPECT_EQ(ref.passes, ref.misses + ref.end_stops);
    EXPECT_EQ(drv.count_played(76) + drv.count_played(77), ref.passes + 1);
    EXPECT_EQ(drv.count_played(82) + drv.count_played(83), ref.hits);
    EXPECT_EQ(drv.shutdowns, 1);
    EXPECT_LT(seconds, 20.0);
    std::printf("whole game: %d stops, %d hits, %d misses, %d end-of-turn stops, %d puzzles, %ld virtual s, "
                "%.2f real s\n",
                ref.stops, ref.hits, ref.misses, ref.end_stops, ref.puzzles, drv.now / 1000, seconds);
}
