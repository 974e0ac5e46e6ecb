// SPDX-License-Identifier: MIT
// A turn as it is seen on the game screen, and whole games played on the
// virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalogue.h"
#include "headless.h"
#include "pack.h"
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
    i = 1;                                   // once the next spin has stopped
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

// What the rules say, written out by the referee for itself.
int turn_clip(int seat) { return 75 + seat; }   // the turn has come to the seat
int keep_clip(int seat) { return 81 + seat; }   // the seat found a letter and keeps the turn
int arrow_y(int seat) { return 14 + 50 * (seat - 1); }
// The money positions of the bar; -1 for the special ones.
int money_of(int pos)
{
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
// Positions whose outcome is drawn at random by their feature: grab bonus,
// bounce, bandit, bounce, bonus.  The referee reads their outcome from the
// money boxes on the screen.
bool drawn_feature(int pos) { return pos == 6 || pos == 10 || pos == 11 || pos == 12 || pos == 18; }

// A player and a referee at once, for a whole game: the scripted human (seat
// 1) stops the bar on chosen positions in mode 1 and clicks letters; the
// computer seats and the automatic spins play by themselves.  The referee
// keeps its own books from the rules (the values of the positions, its own
// model of the puzzle rotation and the puzzle texts, who plays after a hit, a
// miss or a lost turn, which announcer clip each turn gets) and compares them
// with what the game shows and plays.
struct Referee {
    Referee(drv::Driver &d, int seat_count, int computer_count, int game_mode, int target_amount, unsigned first_seed)
        : drv(d), seats(seat_count), computers(computer_count), mode(game_mode), target(target_amount), seed(first_seed)
    {
    }
    drv::Driver &drv;
    const int seats, computers, mode, target;
    const unsigned seed;          // the random source from the game's start on
    // The computer seats' skill (0 raw luck .. 2 smart) from the game's start
    // on, as the menu sets it; -1 leaves it as the game starts.
    int skill = -1;

    // the referee's books
    int seat = 1;
    int pot = 0;
    int bank[7] = {0};
    int feature_pos = 0;   // the lit position when a feature of this stop opened
    int slot = 0;
    int next_slot = 1;            // the shipped store starts the rotation at slot 1
    // A puzzle pack played instead of the built-in puzzles: its boards (33
    // cells each) in its order; the interludes seen between its rounds.
    std::vector<std::string> pack;
    int interludes = 0;
    std::string picked;           // letters picked in this puzzle
    std::vector<int> clips;       // the announcer clips the rules call for, in order
    int winner = 0;               // the first seat whose bank reached the target
    bool dialog_due = false;      // the winning pick has been made: the dialog must open now
    int dialog_winner = 0;        // the banner the dialog showed
    int stops = 0, human_stops = 0, auto_stops = 0, special_stops = 0, drawn_stops = 0, end_stops = 0;
    int picks = 0, computer_picks = 0, reveals = 0, hits = 0, misses = 0, passes = 0, puzzles = 0;
    std::vector<std::string> faults;
    std::string log;              // every pick: the seat's number and the letter

    // How the scripted human plays: from the keyboard alone (Space stops the
    // bar, letters are typed, Space goes on from the solved screen), and with
    // the fast-forward (Tab) held all game long.
    bool keyboard = false;
    bool fast_forward = false;
    // The waits of seat 1 between its own turns: from the turn passing away
    // from it to its bar running again, in virtual ms.
    std::vector<long> own_turn_waits;
    long left_at = -1;

    // the scripted human's state
    enum Phase { WAITING, SPIN, PICK, PICKING, USED_PRESS, SOLVED_DUE, SOLVED, NEXT_PUZZLE, CONTINUED, DONE };
    Phase phase = WAITING;
    int target_pos = 0;
    int pressed_key = -1;
    int pops_before = 0;
    int human_picks = 0;
    int pop_frames = 0;
    bool pressed_stop = false;    // the human pressed the stop button in this spin
    bool revealing = false;       // the free letter's banner showed in this stop
    bool board_due = false;       // the board of a new puzzle is to be checked at its first spin
    int stop_sounds = 0, hop_sounds = 0;
    long due_since = -1;          // since when a spin or a pick is due
    long last_progress = 0;

    bool computer(int s) const { return s > seats - computers; }
    bool humans_turn() const { return !computer(seat); }
    int next_seat(int s) const { return s == seats ? 1 : s + 1; }
    int last_slot() const { return pack.empty() ? PUZZLES : static_cast<int>(pack.size()); }
    std::string text() const
    {
        if (slot < 1 || slot > last_slot()) return "";
        return pack.empty() ? catalogue[slot].text : pack[slot - 1];
    }
    bool in_puzzle(char letter) const { return text().find(letter) != std::string::npos; }
    bool solved() const
    {
        for (char ch : text())
            if (ch != ' ' && picked.find(ch) == std::string::npos) return false;
        return true;
    }
    bool stop_under_way() const { return drv.count_played(75) > stop_sounds; }

    void fault(const std::string &what) { faults.push_back("t=" + std::to_string(drv.now) + ": " + what); }
    // A fault after which the game cannot be refereed any more: end it.
    void give_up(const std::string &what)
    {
        fault(what);
        drv.in.keys.insert(KEY_ESC);
        phase = DONE;
    }

    void press_at(int x, int y)
    {
        if (keyboard && phase != CONTINUED) fault("a click while playing from the keyboard");
        drv.in.x = x;
        drv.in.y = y;
        drv.in.buttons = 1;
    }
    // Let go; the pointer rests over a used key if there is one (the hover
    // poll then leaves that key's colour for the computer), else over the board.
    // A key of the human's typed (held until the next release).
    void type(int scancode) { drv.in.keys.insert(scancode); }
    void let_go_of_keys()
    {
        for (int key = KEY_A; key <= KEY_Z; key++) drv.in.keys.erase(key);
        drv.in.keys.erase(KEY_SPACE);
    }
    void release()
    {
        let_go_of_keys();
        drv.in.buttons = 0;
        drv.in.x = 400;
        drv.in.y = 300;
        if (!picked.empty()) {
            const Key &K = keys[picked[picks % picked.size()] - 'A'];
            drv.in.x = K.seed_x;
            drv.in.y = K.seed_y;
        }
    }

    void choose_stop()
    {
        // money, the free letter, a lost turn, the double and the drawn features
        static const int plan[] = {20, 8, 1, 13, 15, 2, 3, 19, 9, 17, 16, 20, 11, 5, 8, 18, 4, 7, 14, 6, 21, 1, 20, 13};
        target_pos = plan[human_stops % (sizeof plan / sizeof plan[0])];
    }

    // The letter the human clicks: mostly one in the puzzle, every third a miss.
    int choose_key() const
    {
        const std::string order = "ETAOINSHRDLUCMFWYPVBGKQJXZ";
        const bool want_miss = human_picks % 3 == 2;
        for (int pass = 0; pass < 2; pass++)
            for (char ch : order) {
                if (picked.find(ch) != std::string::npos) continue;
                if (pass == 0 && in_puzzle(ch) == want_miss) continue;
                return ch - 'A';
            }
        return -1;
    }

    // Which position the back buffer shows lit.
    static int bar_position()
    {
        for (int pos = 1; pos <= 21; pos++)
            if (pix::shows_now(buffer, 2 + pos, 144 + 21 * pos, 21)) return pos;
        return 0;
    }
    // The pot and the seat's bank after a drawn feature, read from their
    // boxes: the pot may be emptied, doubled or raised by up to 14 900, the
    // bank raised or lowered by up to 14 900.  A box shows its amount once it
    // has been drawn by a payment; one that shows none of these counts as
    // unchanged (the books are compared with the game's money at the end).
    void read_drawn_outcome()
    {
        std::vector<int> pots = {0, 2 * pot};
        for (int q = 1; q < 150; q++) pots.push_back(pot + 100 * q);
        for (int amount : pots)
            if (amount != pot && pix::pot_shows(amount)) {
                pot = amount;
                break;
            }
        for (int q = 1; q < 150; q++)
            for (int sign : {1, -1})
                if (pix::bank_shows(seat, bank[seat] + sign * 100 * q)) {
                    bank[seat] += sign * 100 * q;
                    return;
                }
    }

    void pass_turn()
    {
        if (seat == 1) left_at = drv.now;
        passes++;
        seat = next_seat(seat);
        clips.push_back(turn_clip(seat));
    }

    void on_wait(int ms)
    {
        // (after play on the game is over for the referee: a grab bonus that
        // opened the dialog still ends its stop, which is not booked again)
        if (phase == WAITING || phase == CONTINUED || phase == DONE) return;
        // A click on STOP, not a press held through the stop: a grab bonus
        // that reaches the target opens the win dialog before the stop ends,
        // and a button still held there would answer the dialog.
        if (pressed_stop && drv.in.buttons != 0 && stop_under_way()) drv.in.buttons = 0;
        switch (ms) {
        case 2500: puzzle_starts(); break;
        case 2000: spin_starts(); break;
        case 20:
            if (seat == 1 && left_at >= 0) {
                own_turn_waits.push_back(drv.now - left_at);
                left_at = -1;
            }
            if (phase == SPIN && mode == 1 && humans_turn() && !pressed_stop && drv.in.buttons == 0 &&
                e % 21 + 1 == target_pos) {
                // the next pass lights the target
                if (keyboard)
                    type(KEY_SPACE);
                else
                    press_at(STOP_AT_X, STOP_AT_Y);
                pressed_stop = true;
            }
            break;
        case 200:   // a feature's opening: its position lit, its sign to come
            if (stop_under_way()) feature_pos = bar_position();
            break;
        case 400:
            if (stop_under_way()) stopped();
            break;
        case 4000:
            if (stop_under_way() && pix::shows(screen, 181, 155, 180, true)) revealing = true;
            break;
        case 60:
            if (++pop_frames % 8 == 1) popped();
            break;
        case 800:
            if (phase == SOLVED_DUE) phase = SOLVED;
            break;
        case 10000:
            if (pix::shows(screen, asset::INTERLUDE, asset::INTERLUDE_X, asset::INTERLUDE_Y)) interludes++;
            break;
        default: break;
        }
    }

    // The rotation's next slot; after slot 40 comes the interlude, then slot 1.
    void puzzle_starts()
    {
        if (phase != NEXT_PUZZLE && puzzles > 0) fault("a new puzzle before this one was solved");
        slot = next_slot;
        next_slot = slot == last_slot() ? 1 : slot + 1;
        picked.clear();
        puzzles++;
        board_due = true;
        phase = SPIN;
        due_since = -1;
        let_go_of_keys();
        drv.in.buttons = 0;
        drv.in.x = 400;
        drv.in.y = 300;
    }

    void spin_starts()
    {
        last_progress = drv.now;
        if (phase == PICK || phase == PICKING) fault("a spin while a letter pick was due");
        if (phase == SOLVED_DUE || phase == SOLVED) fault("a spin on a solved puzzle");
        if (dialog_due) {
            fault("no win dialog on the pick that reached the target");
            dialog_due = false;
        }
        if (!pix::shows(screen, 147, 134, arrow_y(seat), true))
            fault("a spin without the arrow at seat " + std::to_string(seat));
        if (mode == 2 && humans_turn() && !pix::shows(buffer, 189, 535, 206))
            fault("a human's spin in mode 2 without the automatic button");
        if (board_due) {   // the new puzzle's tiles stand where its letters are
            board_due = false;
            const std::string t = text();
            for (int cell = 0; cell < 33; cell++) {
                const bool letter = cell < static_cast<int>(t.size()) && t[cell] != ' ';
                if (pix::shows(screen, 50, cell_tile_x(cell), cell_tile_y(cell)) != letter)
                    fault("slot " + std::to_string(slot) + ": the board disagrees at cell " + std::to_string(cell));
            }
        }
        phase = SPIN;
        pressed_stop = false;
        revealing = false;
        due_since = -1;
        stop_sounds = drv.count_played(75);
        hop_sounds = drv.count_played(179);
        feature_pos = 0;
        choose_stop();
    }

    // The end of a stop (the stop resolution's last wait): book the position.
    void stopped()
    {
        stop_sounds = drv.count_played(75);
        last_progress = drv.now;
        stops++;
        const bool human = mode == 1 && humans_turn();
        const bool bounced = drv.count_played(179) > hop_sounds;
        const int pos = bar_position();
        if (human) {
            human_stops++;
            if (!pressed_stop) fault("the human's spin stopped by itself");
            if (!bounced && pos != target_pos)
                fault("stopped on " + std::to_string(pos) + ", aimed at " + std::to_string(target_pos));
        } else {
            auto_stops++;
        }
        if (money_of(pos) < 0) special_stops++;
        if (pos == 1 && !revealing) fault("a stop on the free letter without its banner");
        if (stops == 12) pix::shot(screen, "game-twelfth-stop");

        if (bounced || drawn_feature(pos)) {
            drawn_stops++;
            read_drawn_outcome();
        } else if (pos == 3) {
            pot *= 2;
        } else if (pos != 1) {
            pot += money_of(pos);
        }
        if (!revealing && !pix::shows(buffer, 147, 134, arrow_y(seat), true))
            fault("stop by another seat than " + std::to_string(seat));

        drv.in.buttons = 0;
        let_go_of_keys();
        if (pos == 2 || pos == 17) {
            end_stops++;
            pass_turn();
            phase = SPIN;   // the next seat spins at once
            due_since = drv.now;
        } else if (revealing) {
            // the free letter has been picked during the stop
        } else {
            phase = PICK;
            due_since = drv.now;
        }
        if (stops > 600) give_up("no winner after 600 stops");
    }

    // A pick's pop has begun: which key went blank, by whom, and the outcome.
    void popped()
    {
        last_progress = drv.now;
        int key = -1, fresh = 0;
        for (int n = 0; n < 26; n++) {
            const Key &K = keys[n];
            if (picked.find(K.letter) != std::string::npos) continue;
            if (pix::not_colour(buffer, K.x1, K.y1, K.x2, K.y2, hidd[43]) == 0) {
                key = n;
                fresh++;
            }
        }
        if (fresh != 1) {
            give_up("a pop with " + std::to_string(fresh) + " keys newly blank (a used letter picked again?)");
            return;
        }
        const char letter = keys[key].letter;
        const bool free_pick = revealing && stop_under_way();
        if (free_pick) {
            reveals++;
        } else if (humans_turn()) {
            if (phase != PICKING) {
                give_up("a pick without a click on the human's turn");
                return;
            }
            if (key != pressed_key) fault(std::string("clicked ") + keys[pressed_key].letter + ", picked " + letter);
            human_picks++;
        } else {
            if (phase != PICK) fault(std::string("the computer picked ") + letter + " with no stop before it");
            computer_picks++;
        }
        if (!pix::shows(buffer, 147, 134, arrow_y(seat), true))
            fault(std::string(1, letter) + " picked by another seat than " + std::to_string(seat));

        picked += letter;
        log += std::to_string(seat) + letter;
        picks++;
        if (in_puzzle(letter)) {
            hits++;
            if (!free_pick) {
                bank[seat] += pot;
                pot = 0;
                if (winner == 0 && bank[seat] >= target) {
                    winner = seat;
                    dialog_due = true;
                }
            }
            clips.push_back(keep_clip(seat));
        } else {
            misses++;
            pass_turn();
        }
        phase = solved() ? SOLVED_DUE : SPIN;
        due_since = drv.now;
        release();
    }

    void on_present()
    {
        if (phase == DONE) return;
        if (phase == WAITING) {
            if (drv.count_played(74) > 0) {   // the game has started
                // a target below the screen's least: walked to 60 000, set here
                if (target < 60000) leng = target;
                if (skill >= 0) yhyh1 = skill;
                std::srand(seed);
                if (fast_forward) drv.in.keys.insert(KEY_TAB);
                phase = SPIN;
                clips.push_back(turn_clip(1));
                last_progress = drv.now;
                release();
            }
            return;
        }
        if (phase != CONTINUED) {
            for (int s = 1; s <= 6; s++)
                if (pix::shows_now(screen, 166 + s, 332, 58)) dialog_winner = s;
            if (dialog_winner != 0) {
                win_dialog();
                return;
            }
        }
        if (drv.now - last_progress > 90000) {
            give_up("nothing happened for 90 s");
            return;
        }
        // after a lost turn or a pick the bar runs again without waiting for
        // anything (the longest way there: the end-of-turn picture)
        if (phase == SPIN && due_since >= 0 && drv.now - due_since > 8000) {
            give_up("no spin came after the stop or the pick");
            return;
        }
        if (phase == PICK && !humans_turn() && drv.now - due_since > 30000) {
            give_up("the computer seat made no pick");
            return;
        }
        switch (phase) {
        case PICK: {
            if (!humans_turn()) break;
            if (human_picks % 4 == 3 && !picked.empty() && drv.in.buttons == 0) {
                // first a click on a key already used: nothing may happen
                const Key &used = keys[picked[0] - 'A'];
                pops_before = drv.count_played(154);
                if (keyboard)
                    type(KEY_A + (used.letter - 'A'));
                else
                    press_at(used.seed_x, used.seed_y);
                phase = USED_PRESS;
                break;
            }
            pressed_key = choose_key();
            if (pressed_key < 0) {
                give_up("no letter left to pick");
                break;
            }
            if (keyboard)
                type(KEY_A + pressed_key);
            else
                press_at(keys[pressed_key].seed_x, keys[pressed_key].seed_y);
            phase = PICKING;
            break;
        }
        case USED_PRESS:
            if (drv.count_played(154) != pops_before) fault("a used key popped again");
            drv.in.buttons = 0;
            let_go_of_keys();
            human_picks++;   // go on with a free key at the next present
            phase = PICK;
            break;
        case SOLVED:
            due_since = -1;
            if (keyboard)
                type(KEY_SPACE);
            else
                press_at(300, 300);   // on to the next puzzle
            phase = NEXT_PUZZLE;
            break;
        case CONTINUED:
            drv.in.buttons = 0;
            drv.in.keys.insert(KEY_ESC);
            phase = DONE;
            break;
        default:
            break;
        }
    }

    // The win dialog is up: it must come with the pick (or the grab bonus)
    // that first brought a bank to the target, and name that seat.
    void win_dialog()
    {
        if (!dialog_due && winner == 0 && stop_under_way()) {
            // a grab bonus pays straight into the bank, outside any pick
            // The dialog stands over the bar on the back buffer: the position
            // is the one lit when the feature's sign came up.
            const int pos = feature_pos;
            if (pos == 6 || drv.count_played(179) > hop_sounds) {
                read_drawn_outcome();
                if (bank[seat] >= target) {
                    winner = seat;
                    dialog_due = true;
                }
            }
        }
        if (!dialog_due) {
            give_up("the win dialog opened before a bank reached the target");
            return;
        }
        if (dialog_winner != winner) fault("the dialog names seat " + std::to_string(dialog_winner));
        dialog_due = false;
        pix::shot(screen, "game-win-dialog");
        phase = CONTINUED;
        press_at(260, 225);   // play on
    }

    // The clips played, in order.
    std::vector<int> clips_played() const
    {
        std::vector<int> out;
        for (const drv::SoundEvent &s : drv.played())
            if (s.asset >= 76 && s.asset <= 87) out.push_back(s.asset);
        return out;
    }
};

struct GameResult {
    double seconds;
    long virtual_ms;
};

// A whole game refereed from the first spin to the win dialog; with a pack's
// text, the game plays that pack (--puzzles), its rotation kept in a state
// folder of the game folder's own.
GameResult referee_game(drv::Driver &drv, Referee &ref, const std::string &pack_text = "")
{
    drv::GameDir gd;
    const std::string pack_path = gd.dir + "/pack.txt", state_home = gd.dir + "/player-state";
    std::string option = "--puzzles", path_arg = pack_path, store_before;
    const char *old_home = std::getenv("XDG_STATE_HOME");
    const std::string kept_home = old_home ? old_home : "";
    if (!pack_text.empty()) {
        std::ofstream(pack_path, std::ios::binary) << pack_text;
        std::ifstream in(gd.state(), std::ios::binary);
        store_before.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        setenv("XDG_STATE_HOME", state_home.c_str(), 1);
    }
    drv.idle_limit_ms = 4L * 3600 * 1000;   // the referee's own watchdog ends a game that stalls
    drv::walk_to_game(drv, ref.mode, ref.seats, ref.computers, ref.target < 60000 ? 60000 : ref.target);
    drv.on_wait_hook = [&](int ms) { ref.on_wait(ms); };
    drv.on_present_hook = [&] { ref.on_present(); };
    const auto started = std::chrono::steady_clock::now();
    std::string exe = gd.exe();
    std::vector<char *> argv = {exe.data()};
    if (!pack_text.empty()) argv.insert(argv.end(), {option.data(), path_arg.data()});
    const int argc = static_cast<int>(argv.size());
    argv.push_back(nullptr);
    game_main(argc, argv.data());
    if (!pack_text.empty()) {
        if (old_home) setenv("XDG_STATE_HOME", kept_home.c_str(), 1);
        else unsetenv("XDG_STATE_HOME");
        std::ifstream in(gd.state(), std::ios::binary);
        const std::string store_after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(store_after, store_before) << "the built-in store while a pack is played";
        // the pack's own file holds the slot after the last one started
        int files = 0;
        std::string next;
        for (const auto &e : std::filesystem::directory_iterator(state_home + "/quorv")) {
            std::ifstream f(e.path(), std::ios::binary);
            next.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
            files++;
        }
        EXPECT_EQ(files, 1);
        EXPECT_EQ(next, std::to_string(ref.slot + 1) + "\n");
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    drv.on_wait_hook = nullptr;
    drv.on_present_hook = nullptr;

    for (const std::string &f : ref.faults) ADD_FAILURE() << f;
    EXPECT_EQ(ref.phase, Referee::DONE);
    EXPECT_GT(ref.puzzles, 1);   // at least one puzzle solved on the way
    // the money: the referee's books against the banks and the pot
    for (int s = 1; s <= ref.seats; s++) EXPECT_EQ(j[s], ref.bank[s]) << "bank of seat " << s;
    EXPECT_EQ(k, ref.pot);
    // the winner: the first bank to reach the target, and only that one
    EXPECT_NE(ref.winner, 0);
    EXPECT_EQ(ref.dialog_winner, ref.winner);
    EXPECT_EQ(leng, 999999999);
    // the turn passed exactly on the misses and lost turns, each announced
    EXPECT_EQ(ref.passes, ref.misses + ref.end_stops);
    EXPECT_EQ(ref.clips_played(), ref.clips);
    EXPECT_EQ(drv.shutdowns, 1);
    std::printf("whole game, %d seats (%d computers), mode %d: %d puzzles, %d stops (%d automatic, %d special, %d "
                "drawn), %d picks (%d by computers, %d revealed), %d hits, %d misses, %d lost turns, winner seat %d, "
                "%ld virtual s, %.2f real s\n",
                ref.seats, ref.computers, ref.mode, ref.puzzles, ref.stops, ref.auto_stops, ref.special_stops,
                ref.drawn_stops, ref.picks, ref.computer_picks, ref.reveals, ref.hits, ref.misses, ref.end_stops,
                ref.winner, drv.now / 1000, seconds);
    return {seconds, drv.now};
}

}  // namespace

// A whole game of two human seats in mode 1, from the first spin to the win
// dialog, played and refereed on the virtual clock.
TEST(WholeGame, TwoHumanSeatsPlayToTheTarget)
{
    drv::Driver drv;
    Referee ref(drv, 2, 0, 1, 60000, 1);
    const GameResult r = referee_game(drv, ref);
    EXPECT_GT(ref.misses, 0);
    EXPECT_GT(ref.end_stops, 0);
    EXPECT_GT(ref.reveals, 0);
    EXPECT_LT(r.seconds, 20.0);
}

// One human against five computer seats, with the stop button (mode 1) and
// with every spin automatic (mode 2): nobody clicks for a computer, and the
// game comes to the win dialog.
// QUORV_GAME_SEEDS sets the games per mode (1 by default; bench/liveness.sh
// plays many).
TEST(WholeGame, OneHumanAgainstFiveComputersInBothModes)
{
    const char *games_text = std::getenv("QUORV_GAME_SEEDS");
    const int games = games_text && std::atoi(games_text) > 0 ? std::atoi(games_text) : 1;
    double most_seconds = 0;
    for (int run = 0; run < 2 * games; run++) {
        const int mode = run % 2 + 1;
        SCOPED_TRACE(testing::Message() << "mode " << mode << ", game " << run / 2 + 1);
        drv::Driver drv;
        Referee ref(drv, 6, 5, mode, 60000, 100 * (run / 2 + 1) + mode);
        const GameResult r = referee_game(drv, ref);
        EXPECT_GT(ref.computer_picks, 10);
        EXPECT_GT(ref.auto_stops, 10);
        if (mode == 2) EXPECT_EQ(ref.auto_stops, ref.stops);
        if (r.seconds > most_seconds) most_seconds = r.seconds;
        if (HasFailure()) break;
    }
    EXPECT_LT(most_seconds, 30.0);
}

// Whole games over many seeds in every test run: twenty per mode, each with
// its own seat count (two to six), computer seats (none to all but one) and
// computer skill (all three in turn), on the least target, 60 000, so that a game
// takes two or three puzzles; the human seats are played by the referee.
// Every game must referee clean to the win dialog.
class ManySeeds : public ::testing::TestWithParam<int> {};

TEST_P(ManySeeds, WholeGamesRefereeCleanAtEverySkill)
{
    const int mode = GetParam();
    const std::clock_t started = std::clock();
    int puzzles = 0, computer_picks = 0, human_picks = 0;
    int skills[3] = {0, 0, 0};
    for (int game = 1; game <= 20; game++) {
        const int seats = 2 + game % 5;
        const int computers = (game * 7) % seats;   // 0 .. seats - 1
        const int skill = game % 3;
        SCOPED_TRACE(testing::Message() << "mode " << mode << ", game " << game << ": " << seats << " seats, "
                                        << computers << " computers, skill " << skill);
        drv::Driver drv;
        Referee ref(drv, seats, computers, mode, 60000, 7000u + 31u * game + mode);
        ref.skill = skill;
        referee_game(drv, ref);
        if (HasFailure()) return;
        puzzles += ref.puzzles;
        computer_picks += ref.computer_picks;
        human_picks += ref.human_picks;
        if (computers > 0) skills[skill]++;
    }
    for (int skill = 0; skill < 3; skill++) EXPECT_GT(skills[skill], 0) << "no game at skill " << skill;
    EXPECT_GT(computer_picks, 100);
    EXPECT_GT(human_picks, 100);
    std::printf("many seeds, mode %d: 20 games, %d puzzles, %d picks by computers, %d by humans; %.2f CPU s\n", mode,
                puzzles, computer_picks, human_picks, double(std::clock() - started) / CLOCKS_PER_SEC);
}

// Whole games with a puzzle pack instead of the built-in puzzles, at each
// computer skill in both modes: its puzzles stand on the board in its order
// (the referee checks every board against the pack's layout), the interlude
// comes after each full round, and the built-in store is never written.
TEST(WholeGame, APackIsPlayedLikeTheBuiltInPuzzlesAtEverySkillInBothModes)
{
    const std::string text = "# two puzzles a round\nzz top\none for all|and|all for one\n";
    const Pack pack = read_pack("pack.txt", reinterpret_cast<const unsigned char *>(text.data()), text.size());
    ASSERT_TRUE(pack.ok());
    int interludes = 0, puzzles = 0;
    for (int mode = 1; mode <= 2; mode++)
        for (int skill = 0; skill < 3; skill++) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", skill " << skill);
            drv::Driver drv;
            Referee ref(drv, 3, 2, mode, 60000, 500u + 10u * mode + skill);
            ref.skill = skill;
            for (const PackPuzzle &p : pack.puzzles) ref.pack.push_back(p.cells);
            referee_game(drv, ref, text);
            EXPECT_GT(ref.computer_picks, 0);
            EXPECT_EQ(ref.interludes, (ref.puzzles - 1) / 2) << "one after each round of two";
            interludes += ref.interludes;
            puzzles += ref.puzzles;
            if (HasFailure()) return;
        }
    EXPECT_GT(interludes, 0);
    std::printf("packs: 6 games, %d puzzles, %d interludes\n", puzzles, interludes);
}

INSTANTIATE_TEST_SUITE_P(WholeGame, ManySeeds, ::testing::Values(1, 2),
                         [](const testing::TestParamInfo<int> &p) { return "Mode" + std::to_string(p.param); });

namespace {

// Seat 1's waits between its own turns, as "median N s (min A, max B, over C waits)".
std::string waits_text(std::vector<long> w)
{
    if (w.empty()) return "no waits";
    std::sort(w.begin(), w.end());
    char text[160];
    std::snprintf(text, sizeof text, "median %.1f s (min %.1f, max %.1f, over %zu waits)", w[w.size() / 2] / 1000.0,
                  w.front() / 1000.0, w.back() / 1000.0, w.size());
    return text;
}

}  // namespace

// One human against five computers, the human playing from the keyboard
// alone (Space to stop the bar and to go on from a solved puzzle, letters
// typed, now and then a used one): refereed to the win dialog as with the
// mouse.  The same game again with Tab held from start to end makes the same
// picks by the same seats and ends with the same banks and winner, in less
// time.  QUORV_GAME_SEEDS sets the games (1 by default; bench/turn_wait.sh
// plays more and reads the waits printed).
TEST(WholeGame, OneHumanFromTheKeyboardAgainstFiveComputersAndFastForwardChangesNothing)
{
    const char *games_text = std::getenv("QUORV_GAME_SEEDS");
    const int games = games_text && std::atoi(games_text) > 0 ? std::atoi(games_text) : 1;
    std::vector<long> waits_normal, waits_hurried;
    const testing::TestResult *result = testing::UnitTest::GetInstance()->current_test_info()->result();
    auto faults_so_far = [result] { return result->total_part_count(); };
    int failed_games = 0;
    for (int game = 1; game <= games; game++) {
        const int faults_before = faults_so_far();
        std::vector<long> game_waits[2];
        SCOPED_TRACE(testing::Message() << "game " << game);
        std::string log[2];
        int banks[2][7] = {};
        int winner[2] = {};
        long length[2] = {};
        for (int held = 0; held < 2; held++) {
            SCOPED_TRACE(held ? "fast-forward held" : "at the normal pace");
            drv::Driver drv;
            Referee ref(drv, 6, 5, 1, 60000, 700 + game);
            ref.keyboard = true;
            ref.fast_forward = held == 1;
            const GameResult r = referee_game(drv, ref);
            EXPECT_GT(ref.human_picks, 3);
            EXPECT_GT(ref.human_stops, 3);
            EXPECT_EQ(drv.button_polls_held, drv.button_polls_live);
            log[held] = ref.log;
            for (int s = 1; s <= 6; s++) banks[held][s] = j[s];
            winner[held] = ref.winner;
            length[held] = r.virtual_ms;
            game_waits[held] = ref.own_turn_waits;
            if (held) EXPECT_GT(drv.hurried_ms, 0);
            if (faults_so_far() != faults_before) break;
        }
        EXPECT_EQ(log[1], log[0]);
        for (int s = 1; s <= 6; s++) EXPECT_EQ(banks[1][s], banks[0][s]) << "bank of seat " << s;
        EXPECT_EQ(winner[1], winner[0]);
        EXPECT_LT(length[1] * 2, length[0]);
        if (faults_so_far() != faults_before) {
            failed_games++;
            continue;
        }
        waits_normal.insert(waits_normal.end(), game_waits[0].begin(), game_waits[0].end());
        waits_hurried.insert(waits_hurried.end(), game_waits[1].begin(), game_waits[1].end());
    }
    std::printf("seat 1's wait between its own turns against five computers (%d games, %d left out for a fault): "
                "%s; with Tab held: %s\n",
                games - failed_games, failed_games, waits_text(waits_normal).c_str(),
                waits_text(waits_hurried).c_str());
}
