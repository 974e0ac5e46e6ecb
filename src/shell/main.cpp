// The spine of the game: start-up, the set-up screens, the game start, the
// puzzle loop and the turn loop, quitting and new games.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "assets.h"
#include "paths.h"
#include "quorv.h"
#include "tables.h"

namespace game {

namespace {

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

#define QUIT_CHECK()                                  \
    do {                                              \
        Exit why_ = quit_check();                     \
        if (why_ != Exit::none) return why_;          \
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
    draw(buffer, 1, 0, 0);
    draw(buffer, 67, 535, 206);
    zeros();
    sound_play(74, 127, 128, 1000, 1);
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
    if (w2 == hidd[1]) alfa();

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
    textout_ex(buffer, fnt(52), "0", 449, 412, 0, -1);
    for (int seat = 1; seat <= 6; seat++) textout_ex(buffer, fnt(52), "0", 30, seats[seat].bank_ty, 0, -1);
    return 0;
}

int game_main(int argc, char **argv)
{
    if (neg != 1) {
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
