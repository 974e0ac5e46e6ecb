// SPDX-License-Identifier: MIT
// The pot, the banks and the win dialog.
//
// Every stop of the light bar pays its value into the pot; a seat that finds
// a letter takes the whole pot into its bank.  The first bank to reach the
// target opens the win dialog: play on without a target, or a new game.
#include <climits>
#include <cstdio>

#include "quorv.h"
#include "tables.h"

namespace game {

namespace {

constexpr int POT_BOX[6] = {444, 408, 546, 428, 449, 412};  // box corners, text origin
constexpr int BANK_X1 = 26, BANK_X2 = 128, BANK_TX = 30;

constexpr int DIALOG = asset::WIN_DIALOG, DIALOG_X = asset::WIN_DIALOG_X, DIALOG_Y = asset::WIN_DIALOG_Y,
              DIALOG_W = asset::WIN_DIALOG_W, DIALOG_H = asset::WIN_DIALOG_H;
constexpr int DIALOG_MAP = asset::WIN_DIALOG_MAP, DIALOG_MAP_X = asset::WIN_DIALOG_MAP_X,
              DIALOG_MAP_Y = asset::WIN_DIALOG_MAP_Y;
constexpr int BANNER = asset::WINNER_BANNERS, BANNER_X = asset::WINNER_BANNERS_X,
              BANNER_Y = asset::WINNER_BANNERS_Y;  // the banner of seat n is 167 + n - 1

// Label paint seeds: one per shape of the continue and the new-game labels.
constexpr int CONTINUE_SEEDS[][2] = {{260, 225}, {237, 245}};
constexpr int NEW_GAME_SEEDS[][2] = {{514, 246}, {542, 233}, {504, 259}, {519, 254}, {531, 256}};

void draw_pot() { draw_amount(k, POT_BOX[0], POT_BOX[1], POT_BOX[2], POT_BOX[3], POT_BOX[4], POT_BOX[5]); }

// The dialog's hit map under the pointer, then the dialog over it.
void dialog_hit_test()
{
    draw(buffer, DIALOG_MAP, DIALOG_MAP_X, DIALOG_MAP_Y);
    mm = getpixel(buffer, pointer_x(), pointer_y());
    draw(buffer, DIALOG, DIALOG_X, DIALOG_Y);
}

}  // namespace

// Money never wraps round: a sum past the largest amount stays there.
int add_money(int a, int b)
{
    long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

void draw_bank(int seat)
{
    const Seat &s = seats[seat];
    draw_amount(j[seat], BANK_X1, s.bank_y1, BANK_X2, s.bank_y2, BANK_TX, s.bank_ty);
}

void draw_amount(int amount, int left, int top, int right, int bottom, int tx, int ty)
{
    rectfill(buffer, left, top, right, bottom, hidd[44]);
    std::snprintf(tmp, sizeof tmp, "%-5d", amount);
    textout_ex(buffer, fnt(asset::TEXT_FONT), tmp, tx, ty, 0, -1);
}

int pot()
{
    if (quitting()) return 0;
    k = add_money(k, f);
    draw_pot();
    draw(buffer, asset::STOP, asset::STOP_X, asset::STOP_Y);
    if (mod == 2) {
        draw(screen, asset::STOP_AUTO, asset::STOP_AUTO_X, asset::STOP_AUTO_Y);
        draw(buffer, asset::STOP_AUTO, asset::STOP_AUTO_X, asset::STOP_AUTO_Y);
    }
    present(buffer);
    return 0;
}

int dollars()
{
    if (quitting() || reve == 1) return 0;
    const int seat = g1;
    if (seat >= 1 && seat <= 6) {
        j[seat] = add_money(j[seat], k);
        draw_bank(seat);
        k = 0;
        draw_pot();
    }
    win_check();
    return 0;
}

void win_check()
{
    for (int seat = 1; seat <= 6; seat++)
        if (j[seat] >= leng) win();
}

int win()
{
    if (quitting()) return 0;
    get_palette(pal);
    remake(bmp777, DIALOG_W, DIALOG_H);
    blit(screen, bmp777, DIALOG_X, DIALOG_Y, 0, 0, 640, 480);
    play(asset::FANFARE);

    for (;;) {
        if (mouse_held()) {
            if (quitting()) return 0;
            play(asset::CLICK);
            dialog_hit_test();
            if (mm == hidd[1]) {
                // Play on: no target any more, the game screen comes back.
                leng = 999999999;
                hide_pointer();
                blit(bmp777, screen, 0, 0, DIALOG_X, DIALOG_Y, 640, 480);
                blit(bmp777, buffer, 0, 0, DIALOG_X, DIALOG_Y, 640, 480);
                return 0;
            }
            if (mm == hidd[2]) {
                i = 0;
                o = 0;
                yhyh4 = 1;
                mm = 0;
                newg();
            }
        } else {
            if (quitting()) return 0;
            f1_rule();
            dialog_hit_test();
            for (int seat = 1; seat <= 6; seat++)
                if (j[seat] >= leng) draw(buffer, BANNER + seat - 1, BANNER_X, BANNER_Y);
            if (mm == hidd[1])
                for (const auto &seed : CONTINUE_SEEDS) floodfill(buffer, seed[0], seed[1], hidd[27]);
            if (mm == hidd[2])
                for (const auto &seed : NEW_GAME_SEEDS) floodfill(buffer, seed[0], seed[1], hidd[27]);
        }
        pointer_show(buffer);
        present(buffer);
        yield_pass();
    }
}

}  // namespace game
