// SPDX-License-Identifier: MIT
// The spine of the game: start-up, the set-up screens, the game start, the
// puzzle loop and the turn loop, quitting and new games.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "assets.h"
#include "pack.h"
#include "paths.h"
#include "quorv.h"
#include "tables.h"

// The game's version, for --version (the build gives the project's).
#ifndef QUORV_VERSION
#define QUORV_VERSION "(version not set by the build)"
#endif

namespace game {

namespace {

const char HELP[] =
    "Usage: quorv [--scale N|fill] [--puzzles PACK]\n"
    "       quorv --check-puzzles PACK\n"
    "       quorv --help | --version\n"
    "\n"
    "The letter game show for one screen and two to six players: spin the light\n"
    "bar, pick a letter, and bank the pot when the letter is on the board.  The\n"
    "first bank to reach the target wins.  Computer players can fill the last\n"
    "seats.  The game draws a 640x480 picture, in a window enlarged the largest\n"
    "whole number of times the display takes; it asks for everything else on its\n"
    "own screens.\n"
    "\n"
    "Options:\n"
    "  -h, --help              show this help and end\n"
    "  --version               show the version and end\n"
    "  --puzzles PACK          play the puzzles of a puzzle pack instead of the\n"
    "                          built-in forty: a file, or the name of a pack that\n"
    "                          comes with the game (everyday)\n"
    "  --check-puzzles PACK    check a pack and show each puzzle as it will stand\n"
    "                          on the board, without playing\n"
    "  --scale N|fill          enlarge the picture N times (1 = not enlarged), or\n"
    "                          \"fill\" for the largest 4:3 picture; also\n"
    "                          QUORV_SCALE=N; by default the largest whole number\n"
    "                          that fits\n"
    "\n"
    "Puzzle packs:\n"
    "  A pack is a UTF-8 text file of one puzzle a line: letters A to Z and\n"
    "  spaces (lower case counts as upper case); blank lines and lines starting\n"
    "  with # are left out.  The game lays each puzzle out on the board's three\n"
    "  rows of eleven cells: whole words, each row centred, a one-row puzzle on\n"
    "  the middle row.  A | in a line ends a row where you want it:\n"
    "      ONE FOR ALL|AND|ALL FOR ONE\n"
    "  A pack with a line that does not fit is refused, every such line told as\n"
    "  FILE:LINE: reason.  Each pack's place in its rotation is kept in the state\n"
    "  folder below, in a file named after its contents.  QUORV_PUZZLES, when set,\n"
    "  names the pack to play when --puzzles does not.\n"
    "\n"
    "Keys:\n"
    "  the mouse        plays: the buttons, the light bar's stop and the letters\n"
    "  A to Z           picks that letter, when it is your pick\n"
    "  Space or Enter   stops the light bar\n"
    "  M                opens the menu\n"
    "  Tab, held        fast-forwards the game's waits (so does the right mouse\n"
    "                   button, held)\n"
    "  Escape, held     leaves the game\n"
    "  F1, held         silences the announcer for the rest of the game\n"
    "\n"
    "Files:\n"
    "  quorv.dat and quorvelin.bmp, the pictures and sounds and the shipped puzzle\n"
    "  rotation, beside the program or in the installed data folder (for the\n"
    "  packaged game /usr/share/games/quorv).  The game keeps each player's\n"
    "  rotation in $XDG_STATE_HOME/quorv/ (~/.local/state/quorv/ when that is not\n"
    "  set), unless it runs from a folder of its own that the player may write.\n"
    "  The packs that come with the game are in its data folder, in puzzles/.\n"
    "\n"
    "See quorv(6) for more.\n";

// The command line, read before anything of the library starts: --help and
// --version answer on the terminal, --check-puzzles checks a pack there, and
// --puzzles (or QUORV_PUZZLES) puts a pack in play once it is checked;
// anything else is refused.  -1 to play, else the status to end with.
int command_line(int argc, char **argv)
{
    const char *argv0 = argc > 0 && argv ? argv[0] : nullptr;
    const char *puzzles = nullptr, *check = nullptr, *unknown = nullptr, *needs = nullptr;
    for (int n = 1; n < argc && argv; n++) {
        const char *arg = argv[n] ? argv[n] : "";
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            std::fputs(HELP, stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (std::strcmp(arg, "--version") == 0) {
            std::printf("quorv %s\n", QUORV_VERSION);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        // --puzzles PACK or --puzzles=PACK, and the same for --check-puzzles
        const struct {
            const char *name;
            const char **value;
        } takes[] = {{"--puzzles", &puzzles}, {"--check-puzzles", &check}};
        bool taken = false;
        for (const auto &t : takes) {
            const size_t len = std::strlen(t.name);
            if (std::strncmp(arg, t.name, len) != 0 || (arg[len] != '=' && arg[len] != '\0')) continue;
            *t.value = arg[len] == '=' ? arg + len + 1 : n + 1 < argc && argv[n + 1] ? argv[++n] : "";
            if (!**t.value && !needs) needs = arg;
            taken = true;
        }
        if (taken) continue;
        if (!unknown) unknown = arg;
    }
    if (unknown) {
        std::fprintf(stderr, "quorv: unknown %s '%s' (quorv --help lists the options)\n",
                     unknown[0] == '-' ? "option" : "argument", unknown);
        return 2;
    }
    if (needs) {
        std::fprintf(stderr, "quorv: %s needs a puzzle pack: a file, or the name of a pack that comes with the game\n",
                     needs);
        return 2;
    }
    if (check) return check_pack_command(check, argv0);
    forget_pack();
    const char *from_env = std::getenv("QUORV_PUZZLES");
    if (puzzles) return choose_pack(puzzles, argv0, nullptr);
    if (from_env && *from_env) return choose_pack(from_env, argv0, "QUORV_PUZZLES");
    return -1;
}

// How a game ended, as seen by the loops that unwind it.
enum class Exit { none, escape, quit, restart };

// The quit check of the loops: Escape held first, then the quit flag, then a
// new game asked for from the menu or the win dialog.
Exit quit_check()
{
    if (esc_held()) return Exit::escape;
    if (yhyh6 == 1) return Exit::quit;
    if (rstrt == 1) return Exit::restart;
    return Exit::none;
}

#define QUIT_CHECK()                         \
    do {                                     \
        Exit why_ = quit_check();            \
        if (why_ != Exit::none) return why_; \
    } while (0)

int fail(const char *what, const std::string &detail)
{
    std::fprintf(stderr, "quorv: %s%s\n", what, detail.c_str());
    return 1;
}

// The Escape exit: the asset file released, the library shut down.
void escape_exit()
{
    if (datafile) unload_datafile(datafile);
    datafile = nullptr;
    backend().shutdown_library();
}

// One-time start-up; returns a non-zero status when the game cannot go on.
int start_up(int argc, char **argv)
{
    const char *argv0 = argc > 0 ? argv[0] : nullptr;
    if (!backend().init_library())
        return fail("cannot start the graphics library (is there a display to open the game window on?)",
                    allegro_error[0] ? std::string(": ") + allegro_error : std::string());
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    if (!backend().open_window())
        return fail("cannot open the 640x480 256-colour game window (is there a display?)", "");

    const Places places = find_places(argv0);
    bufff = places.state;
    state_seed = places.state_seed;
    packfile_password(nullptr);
    // The state file itself is read, checked, at the start of every puzzle (pik).
    soup2 = create_bitmap(43, 32);

    packfile_password(nullptr);
    backend().install_sound_device();

    buf = places.assets;
    AssetTrouble trouble = AssetTrouble::none;
    datafile = load_assets(buf, &trouble);
    if (!datafile) return fail("cannot read the asset file ", buf + " (" + asset_trouble_words(trouble) + ")");

    buffer = create_bitmap(640, 480);
    backend().set_game_palette(static_cast<RGB *>(datafile[0].dat));
    bmpyyy = create_bitmap(640, 480);
    bmpyyyy = create_bitmap(640, 480);
    bmp = create_bitmap(640, 480);
    if (!buffer || !bmpyyy || !bmpyyyy || !bmp || !soup2) return fail("out of memory for the screen bitmaps", "");
    // Blank from the start: the hover passes read the work bitmap where no hit
    // map has been drawn yet.
    for (BITMAP *b : {buffer, bmp, bmpyyy, bmpyyyy}) clear_bitmap(b);
    return 0;
}

Exit set_up()
{
    modey();
    quorv22();
    QUIT_CHECK();
    quorv32();
    QUIT_CHECK();
    length();
    QUIT_CHECK();
    return Exit::none;
}

void game_start()
{
    mm = 0;
    draw(buffer, asset::GAME_SCREEN, asset::GAME_SCREEN_X, asset::GAME_SCREEN_Y);
    draw(buffer, asset::STOP, asset::STOP_X, asset::STOP_Y);
    zeros();
    sound_play(asset::GAME_MUSIC, 127, 128, 1000, 1);
    present(buffer);
    if (yhyh4 == 1) fadein();
    pause_ms(200);
}

// The seat to play's computer marker colour.
void read_marker()
{
    w2 = 0;
    if (w1 >= 1 && w1 <= 6) w2 = getpixel(buffer, marker_point_x(), marker_point_y(w1));
}

// One pass of the turn loop; Exit::none to go on.  solved is set when the
// puzzle has just been solved and the next one must start.
Exit turn_pass(bool &solved)
{
    check();
    QUIT_CHECK();
    if (o == 1) {
        solved = true;
        return Exit::none;
    }

    if (i != 1) {
        do {
            mm = 0;
            doud = 0;
            endwww = 0;
            lightbar();
        } while (endwww == 1 && quit_check() == Exit::none);
        endwww = 0;
        if (w2 != hidd[1]) show_pointer();
        QUIT_CHECK();
    }

    player();
    QUIT_CHECK();

    read_marker();
    const bool computer_plays = w2 == hidd[1];
    if (computer_plays) alfa();
    // The keyboard poll reads the key under the pointer into mm; on a
    // computer seat's pass that colour is the player's, not the computer's,
    // and its next draw of 0 must not examine it.
    const int examined = mm;

    if (mouse_held()) {
        if (reve != 1) {
            QUIT_CHECK();
            keyboard_press();
            QUIT_CHECK();
        }
    } else {
        f1_rule();
        QUIT_CHECK();
        s2 = 4;
        if (reve != 1) keyboard_hover();
    }
    // The keys typed: a letter as a click on its key, M as one on the menu button.
    if (reve != 1) {
        QUIT_CHECK();
        keyboard_typed();
        QUIT_CHECK();
    }
    if (computer_plays) mm = examined;

    if (noblink != 1) show_pointer();
    noblink = 1;
    present(buffer);
    QUIT_CHECK();
    yield_pass();
    return Exit::none;
}

Exit puzzle_loop()
{
    for (;;) {
        y1 = 0;
        y3 = 0;
        z1 = 0;
        num2();
        QUIT_CHECK();
        num3();
        QUIT_CHECK();
        num4();
        QUIT_CHECK();
        f1_rule();
        player();
        QUIT_CHECK();

        bool solved = false;
        while (!solved) {
            Exit why = turn_pass(solved);
            if (why != Exit::none) return why;
        }
    }
}

}  // namespace

int fadein()
{
    if (quitting()) return 0;
    show_pointer();
    backend().fade_in_to(static_cast<RGB *>(datafile[0].dat), 15);
    fad = 2;
    return 0;
}

int zeros()
{
    if (quitting()) return 0;
    textout_ex(buffer, fnt(asset::TEXT_FONT), "0", 449, 412, 0, -1);
    for (int seat = 1; seat <= 6; seat++)
        textout_ex(buffer, fnt(asset::TEXT_FONT), "0", 30, seats[seat].bank_ty, 0, -1);
    return 0;
}

int game_main(int argc, char **argv)
{
    if (neg != 1) {
        int answered = command_line(argc, argv);
        if (answered >= 0) return answered;
        if (yhyh6 == 1) return 0;
        int status = start_up(argc, argv);
        if (status != 0) return status;
        demoo();
        winorfull();
        quorv();
        if (esc_held()) {
            escape_exit();
            return 0;
        }
        if (yhyh6 == 1) return 0;
    }

    // Set-up and game, once per game: a new game comes back here instead of
    // starting the program again inside the old game.
    for (;;) {
        Exit why = set_up();
        if (why == Exit::none) {
            game_start();
            why = puzzle_loop();
        }
        if (why == Exit::escape) {
            escape_exit();
            return 0;
        }
        if (why == Exit::quit) return 0;

        // A new game: the old one has unwound; set the state back and go on
        // with the set-up screens.
        rstrt = 0;
        reset_game_state();
        if (esc_held()) {
            escape_exit();
            return 0;
        }
        n = 158;
        neg = 1;
    }
}

}  // namespace game
