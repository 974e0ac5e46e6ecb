// SPDX-License-Identifier: MIT
// The light bar: a spin, the lit position, the stop resolution.
//
// A spin lights the 21 positions one after another, one per 20 ms pass,
// until the seat presses the stop button; the position lit in that pass is
// where the bar stops.  Its value goes into the pot, or its special feature
// runs, and an end-of-turn position passes the turn.
#include "quorv.h"
#include "tables.h"

namespace game {

namespace {

constexpr int BAR = asset::UNLIT_BAR, BAR_X = asset::UNLIT_BAR_X, BAR_Y = asset::UNLIT_BAR_Y,
              PICTURE_Y = asset::LIT_POSITIONS_Y;
constexpr int STRIP = asset::ARROW_STRIP, STRIP_X = asset::ARROW_STRIP_X, STRIP_Y = asset::ARROW_STRIP_Y;
constexpr int ARROW = asset::BAR_ARROW, ARROW_Y = asset::BAR_ARROW_Y;
constexpr int STOP = asset::STOP, STOP_LIT = asset::STOP_LIT, STOP_MAP = asset::STOP_MAP, STOP_AUTO = asset::STOP_AUTO,
              STOP_X = asset::STOP_X, STOP_Y = asset::STOP_Y;
constexpr int SPIN_SOUND = asset::SPIN_SOUND, STOP_SOUND = asset::STOP_SOUND,
              END_OF_TURN_SOUND = asset::END_OF_TURN_SOUND;

bool valid(int pos) { return pos >= 1 && pos <= 21; }

void draw_lit(BITMAP *dst, int pos)
{
    draw(dst, BAR, BAR_X, BAR_Y);
    draw(dst, positions[pos].picture, positions[pos].picture_x, PICTURE_Y);
}

// The stop and menu buttons' hit map in bmp, read under the pointer.  The
// map is the same on every pass, so it is built again only when something
// else may have drawn into bmp since (built is false).
void spin_hit_test(bool &built)
{
    if (!built) {
        clear_to_color(bmp, 0);
        draw(bmp, STOP_MAP, STOP_X, STOP_Y);
        draw(bmp, MENU_MAP, MENU_MAP_X, MENU_MAP_Y);
        built = true;
    }
    mm = getpixel(bmp, pointer_x(), pointer_y());
}

// The human pass loop, until the bar stops or the game ends.
void human_passes()
{
    bool map_built = false;  // the menu draws its own maps into bmp
    for (;;) {
        e++;
        f1_rule();
        if (e == 22) e = 1;
        light_position(e);

        // Space or Enter presses the stop button, M the menu button, as a
        // click on them would.
        int typed = stop_typed() ? hidd[1] : 0;
        if (key_typed(KEY_M) && typed == 0) typed = hidd[2];

        if (mouse_held() || typed != 0) {
            draw(screen, STOP, STOP_X, STOP_Y);
            if (quitting()) return;
            s2 = 4;
            uparrow();
            spin_hit_test(map_built);
            if (typed != 0) mm = typed;
            draw(buffer, STOP, STOP_X, STOP_Y);
            if (mm == hidd[1]) {
                i = 1;
                stop_resolution(STOP_HUMAN);
                return;
            }
            if (mm == hidd[2]) {
                menuu();
                map_built = false;
                if (quitting()) return;
            }
        } else {
            if (quitting()) return;
            f1_rule();
            s2 = 4;
            spin_hit_test(map_built);
            // Both buttons unlit, then the one under the pointer lit: a
            // button the pointer has left does not stay lit.
            draw(buffer, STOP, STOP_X, STOP_Y);
            draw(buffer, MENU_BUTTON, MENU_BUTTON_X, MENU_BUTTON_Y);
            if (mm == hidd[1]) draw(buffer, STOP_LIT, STOP_X, STOP_Y);
            if (mm == hidd[2]) draw(buffer, MENU_BUTTON_LIT, MENU_BUTTON_X, MENU_BUTTON_Y);
        }

        steady_pass_ms(20);  // the player's own timing: never hurried
        pointer_show(buffer);
        present(buffer);
    }
}

}  // namespace

void light_position(int pos)
{
    if (!valid(pos)) return;
    const Position &P = positions[pos];
    draw_lit(buffer, pos);
    if (P.value_kind == FIXED) f = P.value;
    if (P.value_kind == THE_POT) f = k;
    p = endwww = (P.flag == ENDTURN) ? 1 : 0;
    reve = P.flag == REVE;
    doud = P.flag == DOUD;
    grbo = P.flag == GRBO;
    bounc = P.flag == BOUNC;
    ban = P.flag == BAN;
    bonc = P.flag == BONC;
}

int uparrow()
{
    pointer_rule();
    if (esc_held()) {
        show_pointer();
        return 0;
    }
    if (yhyh6 == 1 || rstrt == 1) return 0;
    if (!valid(e)) return 0;

    // Positions that take the turn away or send the light on also show at once.
    if (e == 2 || e == 17) draw_lit(screen, e);
    if (e == 10 || e == 11 || e == 12) {
        draw_lit(screen, e);
        draw_masked(screen, ARROW, positions[e].arrow_x, ARROW_Y);
    }

    draw(buffer, STRIP, STRIP_X, STRIP_Y);
    draw_masked(buffer, ARROW, positions[e].arrow_x, ARROW_Y);
    pointer_rule();
    return 0;
}

int lightbar()
{
    if (yhyh6 == 1 || rstrt == 1) return 0;
    if (w2 != hidd[1]) {
        show_pointer();
        if (mod == 2) {
            draw(screen, STOP_AUTO, STOP_X, STOP_Y);
            draw(buffer, STOP_AUTO, STOP_X, STOP_Y);
        }
    }
    if (quitting()) return 0;

    e4 = 0;
    e3 = 1;
    e = 1;
    draw(buffer, STRIP, STRIP_X, STRIP_Y);

    if (w1 >= 1 && w1 <= 6) w2 = getpixel(buffer, marker_point_x(), marker_point_y(w1));
    if (w2 == hidd[1]) {
        lightbar2();
        if (e4 == 1) return 0;
    }
    if (mod == 2) {
        standy();
        return 0;
    }

    // The lead-in: the screen comes up and stands still before the bar runs.
    show_pointer();
    if (fad == 1) fadein();
    pause_ms(500);
    show_pointer();
    present(buffer);
    show_pointer();
    pause_ms(2000);
    show_pointer();
    if (quitting()) return 0;
    sound_play(SPIN_SOUND, 128, 128, 1000, 1);

    human_passes();
    return 0;
}

// The shared sequence at every stop, in the form of the spin that stopped.
void stop_resolution(int form)
{
    switch (form) {
    case STOP_COMPUTER:
        hide_pointer();
        i = 1;
        uparrow();
        break;
    case STOP_MODE2:
        i = 1;
        show_pointer();
        uparrow();
        show_pointer();
        break;
    default: show_pointer(); break;
    }
    const bool mode2 = form == STOP_MODE2;

    sound_stop(SPIN_SOUND);
    play(STOP_SOUND);

    if (bounc == 1) bounce();  // lights the position where the bounce ends
    if (mode2) show_pointer();
    if (quitting()) return;

    if (grbo == 1) {
        grbonu();  // the pot is not touched
    } else {
        if (mode2) show_pointer();
        if (doud == 1) doublec();
        if (mode2) show_pointer();
        if (bonc == 1) getbonus();
        if (mode2) show_pointer();
        if (ban == 1) banditt();
        if (mode2) show_pointer();
        if (reve == 1)
            rev();
        else
            pot();
    }
    if (quitting()) return;

    switch (form) {
    case STOP_COMPUTER: present(buffer); break;
    case STOP_MODE2:
        show_pointer();
        pointer_show(buffer);
        present(buffer);
        show_pointer();
        break;
    default: show_pointer(); break;
    }
    pause_ms(400);
    if (form == STOP_HUMAN) show_pointer();

    if (p == 1) {
        play(END_OF_TURN_SOUND);
        endtrn();
        pause_ms(350);
        if (quitting()) return;
        s1 = 1;
        s2 = 1;
        player();
    }
}

}  // namespace game
