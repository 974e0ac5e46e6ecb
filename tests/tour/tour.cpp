// SPDX-License-Identifier: MIT
// The tour: one real game played headless on the virtual clock, with a
// picture of the screen taken at every moment a reviewer of the art wants to
// see.
//
//   quorv_tour DIR
//
// The game is walked through its set-up (mode 1, three seats, the third the
// computer's, target 60 000) and played by a scripted player who stops the
// bar on chosen positions (money, then each special light in turn) and clicks
// letters, mostly good ones and now and then a miss; the computer plays its
// own turns.  The rotation store is set to slot 40 first, so that the
// interlude follows the first puzzle.  On the way the player opens the menu
// and its help, and plays on after the win dialog.  Each picture is saved
// once, as DIR/NAME.bmp (in the game's palette, whatever a fade has left in
// the display's); bench/shots.sh turns them into PNGs with an index.
//
// Prints the name of every picture taken, and exits 0 when all were taken.
#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalogue.h"
#include "headless.h"
#include "menu_steps.h"
#include "quorv.h"
#include "tables.h"
#include "walk.h"

using namespace game;

namespace {

constexpr int STOP_X = 583, STOP_Y = 254;        // the stop button
constexpr int MENU_X = 594, MENU_Y = 428;        // the menu button
constexpr int SEATS = 3, COMPUTERS = 1;

// Every picture the tour takes, in the order a game shows them.
const std::vector<std::string> WANTED = {
    "game-start", "lead-in", "spinning", "stop-2000", "pick-pop", "reveal-sparkle", "after-hit",
    "menu", "menu-help", "menu-help-topic-2", "menu-help-topic-3", "back-to-the-game",
    "double", "after-the-double", "free-letter", "bonus", "grab-bonus", "bandit", "bounce",
    "lose-a-turn", "miss", "computer-spin", "computer-stop", "computer-pick", "solved", "interlude",
    "win-dialog", "play-on",
};

struct Tour {
    drv::Driver &drv;
    std::string dir;
    std::set<std::string> taken;

    enum Phase { WAITING, SPIN, PICK, PICKING, MENU, SOLVED, DIALOG, DONE };
    Phase phase = WAITING;
    int human_stops = 0, human_picks = 0;
    int target = 0;                  // the position the human stops on
    bool pressed = false;            // the stop is being pressed
    int presents_in_spin = 0;
    int pops = 0, sparkles = 0, hops = 0, bandit_frames = 0, solved_presents = 0;
    size_t sounds_seen = 0;
    int last_sound = 0;              // the last sample played (not stopped)
    long play_on_at = -1;            // when to look at the game after the win dialog
    std::string picked;              // letters picked in this puzzle

    Tour(drv::Driver &d, std::string out) : drv(d), dir(std::move(out)) {}

    // The screen as the player sees it, in the game's own palette.
    void shot(const std::string &name)
    {
        if (taken.count(name)) return;
        taken.insert(name);
        packfile_password(nullptr);
        save_bmp((dir + "/" + name + ".bmp").c_str(), screen, static_cast<RGB *>(datafile[0].dat));
        packfile_password(QUORV_DAT_PASSWORD);
        std::printf("tour: %s (t=%ld s, slot %d)\n", name.c_str(), drv.now / 1000, n);
        if (taken.size() == WANTED.size()) {
            drv.in.buttons = 0;
            drv.in.keys.insert(KEY_ESC);
            phase = DONE;
        }
    }

    bool computer_turn() const { return g1 > SEATS - COMPUTERS; }
    std::string text() const { return n >= 1 && n <= PUZZLES ? catalogue[n].text : ""; }

    // The stops the human aims at: money first, then each special light.
    void choose_target()
    {
        static const int plan[] = {8, 3, 20, 1, 18, 6, 11, 10, 17, 20, 13, 19, 15, 20, 8, 16, 9, 20};
        target = plan[human_stops % (sizeof plan / sizeof plan[0])];
    }

    // The letter to click: a good one, except every fourth pick.
    int choose_key() const
    {
        const std::string order = "ETAOINSHRDLUCMFWYPVBGKQJXZ";
        const bool miss = human_picks % 4 == 3;
        for (int pass = 0; pass < 2; pass++)
            for (char ch : order) {
                if (picked.find(ch) != std::string::npos) continue;
                const bool there = text().find(ch) != std::string::npos;
                if (pass == 0 && there == miss) continue;
                return ch - 'A';
            }
        return -1;
    }

    void release()
    {
        drv.in.buttons = 0;
        drv.in.x = 400;
        drv.in.y = 300;
    }

    // The menu, opened during a spin: its panel, its help with two topics,
    // back to the game.
    void open_menu()
    {
        phase = MENU;
        drv.in = {MENU_X, MENU_Y, 1, {}};
        drv.on_present([](drv::Input &in) { in.buttons = 0; }, "let go of the menu button");
        drv.when(drv::menu_showing, [this](drv::Input &) { shot("menu"); }, "the menu");
        drv::click_menu_entry(drv, drv::MENU_HELP);
        drv.after(1000, [this](drv::Input &) { shot("menu-help"); }, "the help opening");
        drv.after(1100, [](drv::Input &in) { drv::centre_of(195, 11, 110, 295, in.x, in.y); }, "topic 2");
        drv.after(60, [this](drv::Input &) { shot("menu-help-topic-2"); }, "look");
        drv.after(60, [](drv::Input &in) { drv::centre_of(195, 12, 110, 295, in.x, in.y); }, "topic 3");
        drv.after(60, [this](drv::Input &) { shot("menu-help-topic-3"); }, "look");
        drv.click_after(60, 600, 460);
        drv::click_menu_entry(drv, drv::MENU_BACK);
        drv.after(700, [this](drv::Input &in) {
            shot("back-to-the-game");
            in.x = STOP_X;
            in.y = STOP_Y;
            phase = SPIN;
        }, "the game again");
    }

    void on_sound(const drv::SoundEvent &ev)
    {
        if (ev.stop) return;
        last_sound = ev.asset;
        switch (ev.asset) {
        case 74:   // the game has started: from now on the pointer shows in the pictures
            phase = SPIN;
            drv.draw_pointer = true;
            break;
        case 219:
            if (phase != DIALOG) {
                phase = SOLVED;
                solved_presents = 0;
            }
            break;
        case 157:   // the solved screen's click: on to the next puzzle
            release();
            picked.clear();
            phase = SPIN;
            break;
        case 156: sparkles = 0; break;
        case 154: pops = 0; break;
        case 179: hops++; break;
        case 177: bandit_frames = 0; break;
        default: break;
        }
    }

    void on_wait(int ms)
    {
        if (phase == DONE || phase == WAITING || phase == MENU) return;
        switch (ms) {
        case 2000:   // a spin's lead-in
            if (drv.count_played(71) == 0) shot("lead-in");
            if (last_sound >= 82 && last_sound <= 87 && !computer_turn()) shot("after-hit");
            presents_in_spin = 0;
            pressed = false;
            if (!computer_turn()) choose_target();
            break;
        case 20:
            if (phase == SPIN && !computer_turn() && !pressed && drv.in.buttons == 0 && e % 21 + 1 == target) {
                if (human_stops == 1 && !taken.count("menu")) {
                    open_menu();
                    return;
                }
                drv.in = {STOP_X, STOP_Y, 1, {}};
                pressed = true;
            }
            break;
        case 400:   // the end of a stop
            if (pressed && !computer_turn()) {
                human_stops++;
                pressed = false;
                if (e == 8) shot("stop-2000");
                if (e == 3) shot("after-the-double");
                release();
                if (e != 2 && e != 17 && e != 1) phase = PICK;
            } else if (computer_turn() && (last_sound == 75 || last_sound == 180)) {
                shot("computer-stop");
            }
            break;
        case 4000:
            if (e == 2 || e == 17) shot("lose-a-turn");
            if (e == 1) shot("free-letter");
            if (e == 3) shot("double");
            if (e == 18) shot("bonus");
            if (e == 6) shot("grab-bonus");
            break;
        case 500:
            if (last_sound == 72) shot("miss");
            if (last_sound == 179 && hops == 4) shot("bounce");
            break;
        case 100:
            if (last_sound == 177 && ++bandit_frames == 7) shot("bandit");
            break;
        case 60:
            if (++pops == 5) shot(computer_turn() ? "computer-pick" : "pick-pop");
            if (pops == 1 && phase == PICKING) {
                release();
                phase = SPIN;
            }
            break;
        case 90:
            if (++sparkles == 3) shot("reveal-sparkle");
            break;
        case 10000:
            shot("interlude");
            break;
        default:
            break;
        }
    }

    void on_present()
    {
        switch (phase) {
        case DONE:
        case WAITING:
        case MENU:
            return;
        default:
            break;
        }
        if (!taken.count("game-start") && drv.count_played(74) > 0) shot("game-start");
        for (int s = 1; s <= 6; s++)
            if (phase != DIALOG && getpixel(screen, 332 + 20, 58 + 20) != 0 &&
                drv::on_screen(166 + s, 332, 58, true)) {
                shot("win-dialog");
                drv.in = {260, 225, 1, {}};   // play on
                phase = DIALOG;
                return;
            }
        if (phase == DIALOG) {
            release();
            play_on_at = drv.now + 600;
            phase = SPIN;
            return;
        }
        if (play_on_at >= 0 && drv.now >= play_on_at) {
            shot("play-on");
            play_on_at = -1;
        }
        if (phase == SPIN && drv.count_played(71) > 0 && ++presents_in_spin == 14)
            shot(computer_turn() ? "computer-spin" : "spinning");
        if (phase == SOLVED && ++solved_presents == 4) {
            shot("solved");
            drv.in = {300, 300, 1, {}};
        }
        if (phase == PICK && !computer_turn() && i == 1 && drv.in.buttons == 0) {
            const int key = choose_key();
            if (key < 0) return;
            picked += keys[key].letter;
            human_picks++;
            drv.in = {keys[key].seed_x, keys[key].seed_y, 1, {}};
            phase = PICKING;
        }
        // the computer's picks count as used letters too
        for (int key = 0; key < 26; key++)
            if (r[key + 1 + (key >= 12)] != 0 && picked.find(keys[key].letter) == std::string::npos)
                picked += keys[key].letter;
    }
};

// The rotation store with its marker at slot 40, so that the interlude comes
// after the first puzzle.
bool start_at_slot_40(const std::string &path)
{
    PALETTE p;
    packfile_password(nullptr);
    BITMAP *state = load_bmp(path.c_str(), p);
    if (!state) return false;
    const int marker = getpixel(state, 1, 1), ground = getpixel(state, 0, 0);
    putpixel(state, 1, 1, ground);
    putpixel(state, 40, 1, marker);
    const bool ok = save_bmp(path.c_str(), state, p) == 0;
    destroy_bitmap(state);
    return ok;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorv_tour DIR\n");
        return 2;
    }
    drv::Driver drv;
    drv::GameDir gd;
    if (!start_at_slot_40(gd.state())) {
        std::fprintf(stderr, "quorv_tour: cannot set the rotation store\n");
        return 1;
    }
    drv.idle_limit_ms = 4L * 3600 * 1000;
    std::srand(7);
    Tour tour(drv, argv[1]);
    drv::walk_to_game(drv, 1, SEATS, COMPUTERS, 60000);
    // The game seeds its draws from the clock at start; the tour's run is the
    // same every time from the game's music on.
    bool seeded = false;
    drv.on_sound_hook = [&](const drv::SoundEvent &ev) {
        if (!seeded && !ev.stop && ev.asset == 74) {
            std::srand(7);
            seeded = true;
        }
        tour.on_sound(ev);
    };
    drv.on_wait_hook = [&](int ms) { tour.on_wait(ms); };
    drv.on_present_hook = [&] { tour.on_present(); };
    std::string exe = gd.exe();
    char *args[] = {exe.data(), nullptr};
    try {
        game_main(1, args);
    } catch (const drv::ScriptEnded &e) {
        std::fprintf(stderr, "quorv_tour: %s\n", e.what());
    }
    int missing = 0;
    for (const std::string &name : WANTED)
        if (!tour.taken.count(name)) {
            std::printf("tour: not taken: %s\n", name.c_str());
            missing++;
        }
    return missing == 0 ? 0 : 1;
}
