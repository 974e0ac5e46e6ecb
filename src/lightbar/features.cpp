// SPDX-License-Identifier: MIT
// The bonus features of the light bar's special positions: the double, the
// bonus, the grab bonus, the bounce and the bandit.
//
// Each runs from the stop resolution before the pot is paid, shows its scene
// over the board (or, for the bandit, over the top of the screen), changes
// the money as its position says and clears its own flag.
#include <cstdio>
#include <cstdlib>

#include "quorv.h"
#include "tables.h"

namespace game {

namespace {

constexpr int BAR = asset::UNLIT_BAR, BAR_X = asset::UNLIT_BAR_X, BAR_Y = asset::UNLIT_BAR_Y,
              PICTURE_Y = asset::LIT_POSITIONS_Y;
constexpr int STRIP = asset::ARROW_STRIP, STRIP_X = asset::ARROW_STRIP_X, STRIP_Y = asset::ARROW_STRIP_Y;
constexpr int ARROW = asset::BAR_ARROW, ARROW_Y = asset::BAR_ARROW_Y;

constexpr int OPENING_SOUND = asset::FEATURE_SOUND, HOP_SOUND = asset::HOP_SOUND, BANDIT_SOUND = asset::BANDIT_SOUND;
constexpr int DOUBLE_PANEL = asset::DOUBLE_PANEL, GRAB_PANEL = asset::GRAB_PANEL, BONUS_PANEL = asset::BONUS_PANEL,
              BOUNCE_PANEL = asset::BOUNCE_PANEL;
constexpr int PANEL_MS = 4000;

constexpr int DOUBLE_POS = 3, GRAB_POS = 6, BONUS_POS = 18;
constexpr int BONUS_AMOUNT_X = asset::BONUS_AMOUNT_X, BONUS_AMOUNT_Y = asset::BONUS_AMOUNT_Y;
constexpr int GRAB_AMOUNT_X = asset::GRAB_AMOUNT_X, GRAB_AMOUNT_Y = asset::GRAB_AMOUNT_Y;
constexpr int GRAB_LOSS_UP_TO = 800;  // a second draw of 0..800 (of 0..1999) loses

constexpr int HOPS = 8;

constexpr int BANDIT_SCENE = asset::BANDIT, BANDIT_X = asset::BANDIT_X, BANDIT_Y = asset::BANDIT_Y;
constexpr int BANDIT_PART = asset::BANDIT_HEAD, BANDIT_PART_X = asset::BANDIT_HEAD_X,
              BANDIT_PART_DOWN = asset::BANDIT_HEAD_Y, BANDIT_PART_UP = asset::BANDIT_HEAD_UP_Y;
constexpr int BANDIT_FRAMES = 16, BANDIT_FRAME_MS = 100, BANDIT_HOLD_MS = 1500;
constexpr int SAVED_X = asset::GAME_AREA_X, SAVED_Y = asset::GAME_AREA_Y, SAVED_W = asset::GAME_AREA_W,
              SAVED_H = asset::GAME_AREA_H;
constexpr int POINTER_PARK_X = 462, POINTER_PARK_Y = 308;

// The board as the snapshot holds it, back on the back buffer and the screen.
void restore_board()
{
    if (!bmp7777) return;
    blit(bmp7777, buffer, 0, 0, BOARD_X, BOARD_Y, 640, 480);
    blit(bmp7777, screen, 0, 0, BOARD_X, BOARD_Y, 640, 480);
}

// The opening of a panel feature: the stopped position lit with its arrow on
// the screen, the feature's sound, the board snapshot and the panel over it.
void open_panel(int pos, int panel)
{
    const Position &P = positions[pos];
    draw(screen, BAR, BAR_X, BAR_Y);
    draw(screen, P.picture, P.picture_x, PICTURE_Y);
    draw(screen, STRIP, STRIP_X, STRIP_Y);
    draw_masked(screen, ARROW, P.arrow_x, ARROW_Y);
    pause_ms(200);
    play(OPENING_SOUND);
    grab2();
    draw_masked(screen, panel, BOARD_X, BOARD_Y);
    draw_masked(buffer, panel, BOARD_X, BOARD_Y);
}

// The closing: the panel stays a while, then the board comes back.
void close_panel()
{
    pause_ms(PANEL_MS);
    restore_board();
}

// An amount written straight onto the screen, as the money boxes write it.
void amount_on_screen(int amount, int x, int y)
{
    std::snprintf(tmp, sizeof tmp, "%-5d", amount);
    textout_ex(screen, fnt(asset::TEXT_FONT), tmp, x, y, 0, -1);
}

}  // namespace

int doublec()
{
    // Position 3 has set f to the pot: the pot's own payment doubles it.
    open_panel(DOUBLE_POS, DOUBLE_PANEL);
    close_panel();
    doud = 0;
    return 0;
}

int getbonus()
{
    if (quitting()) return 0;
    open_panel(BONUS_POS, BONUS_PANEL);
    bonc = 0;
    q = std::rand() % 150;
    f = 100 * q;
    amount_on_screen(f, BONUS_AMOUNT_X, BONUS_AMOUNT_Y);
    close_panel();
    return 0;
}

int grbonu()
{
    open_panel(GRAB_POS, GRAB_PANEL);
    if (quitting()) return 0;
    q = std::rand() % 150;
    grkk = std::rand() % 2000;
    grre = 100 * q;
    if (grkk <= GRAB_LOSS_UP_TO) grre = -grre;
    amount_on_screen(grre, GRAB_AMOUNT_X, GRAB_AMOUNT_Y);
    pause_ms(PANEL_MS);

    // Straight into the bank of the seat to play; the pot is not touched.
    const int seat = g1;
    if (seat >= 1 && seat <= 6) {
        j[seat] = add_money(j[seat], grre);
        draw_bank(seat);
    }
    grre = 0;
    restore_board();
    grbo = 0;
    win_check();
    return 0;
}

int bounce()
{
    show_pointer();
    if (quitting()) {
        bounc = 0;
        return 0;
    }
    draw(buffer, STRIP, STRIP_X, STRIP_Y);
    pause_ms(200);
    play(OPENING_SOUND);
    grab2();
    pause_ms(100);
    draw_masked(screen, BOUNCE_PANEL, BOARD_X, BOARD_Y);
    draw_masked(buffer, BOUNCE_PANEL, BOARD_X, BOARD_Y);
    pause_ms(1000);

    // Hops to random positions: a draw on a bounce position is not counted,
    // so the light always ends on some other position.
    for (;;) {
        e = std::rand() % 21 + 1;
        draw(buffer, STRIP, STRIP_X, STRIP_Y);
        pause_ms(500);
        if (quitting()) {
            // the game is ending: no more hops, and nothing lit is paid
            bounc = 0;
            jummp = 0;
            return 0;
        }
        if (e == 10 || e == 12) continue;
        light_position(e);
        f1_rule();
        present(buffer);
        jummp++;
        play(HOP_SOUND);
        if (jummp == HOPS) {
            jummp = 0;
            break;
        }
    }

    bounc = 0;
    // The arrow on the screen too: a bandit where the light ended saves the
    // screen and puts it back over the back buffer when it is done.
    draw_masked(buffer, ARROW, positions[e].arrow_x, ARROW_Y);
    draw_masked(screen, ARROW, positions[e].arrow_x, ARROW_Y);
    restore_board();
    return 0;
}

int banditt()
{
    hide_pointer();
    if (quitting()) return 0;
    get_palette(pal);
    if (!remake(bmp777, SAVED_W, SAVED_H)) return 0;
    blit(screen, bmp777, SAVED_X, SAVED_Y, 0, 0, 640, 480);
    pointer_move(POINTER_PARK_X, POINTER_PARK_Y);
    k = 0;
    pause_ms(BANDIT_HOLD_MS);
    play(BANDIT_SOUND);

    // The scene with its moving part, down and up, and down again at the end.
    for (int frame = 0; frame <= BANDIT_FRAMES; frame++) {
        if (quitting()) return 0;
        draw_masked(buffer, BANDIT_SCENE, BANDIT_X, BANDIT_Y);
        draw_masked(buffer, BANDIT_PART, BANDIT_PART_X, frame % 2 == 0 ? BANDIT_PART_DOWN : BANDIT_PART_UP);
        present(buffer);
        pause_ms(frame < BANDIT_FRAMES ? BANDIT_FRAME_MS : BANDIT_HOLD_MS);
    }

    blit(bmp777, buffer, 0, 0, SAVED_X, SAVED_Y, 640, 480);
    ban = 0;
    return 0;
}

}  // namespace game
