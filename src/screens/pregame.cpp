// SPDX-License-Identifier: MIT
// The pre-game screens: splash, window or full screen, title with help and credits.
//
// Each screen polls as fast as it can: a pass with the button held is a press,
// a pass without is a hover; every pass rebuilds its hit map on buffer, draws
// its pictures over it and presents buffer with the pointer drawn in.
#include "quorv.h"

#ifndef QUORV_WEB_PAGE
#error "QUORV_WEB_PAGE names the maker's web page opened from the splash screen"
#endif

namespace game {

namespace {

constexpr int kClick = asset::CLICK;

// The two lines of the credits panel, in font 52's capitals: from x 428 and
// x 443 in the box (405, 30)-(572, 62), these two lengths (120 and 89 pixels)
// stand centred in it.
constexpr const char *kCreditLine1 = "PRODUCED BY";
constexpr const char *kCreditLine2 = "QUORV TV";

// The pointer device and its picture, used for the whole run.
void pointer_up()
{
    backend().install_pointer_device();
    backend().set_pointer_sprite(pic(asset::POINTER));
    show_pointer();
}

// The screen black for a second, as the splash and the window choice end.
void black_second()
{
    clear_to_color(screen, 0);
    pause_ms(1000);
}

bool in_link(int x, int y) { return 238 < x && x <= 402 && 411 < y && y <= 422; }

void title_pictures()
{
    draw(buffer, asset::BACKDROP, asset::BACKDROP_X, asset::BACKDROP_Y);
    draw(buffer, asset::LOGO, asset::LOGO_X, asset::LOGO_Y);
    draw(buffer, asset::TITLE_BAR, asset::TITLE_BAR_X, asset::TITLE_BAR_Y);
}

void credits_panel()
{
    draw(buffer, asset::CREDITS, asset::CREDITS_X, asset::CREDITS_Y);
    rectfill(buffer, 405, 30, 572, 62, hidd[44]);
    textout_ex(buffer, fnt(asset::TEXT_FONT), kCreditLine1, 428, 31, 1, -1);
    textout_ex(buffer, fnt(asset::TEXT_FONT), kCreditLine2, 443, 44, 1, -1);
}

}  // namespace

int demoo()
{
    if (!esc_held()) {
        pause_ms(1000);
        pointer_up();
        for (;;) {
            draw(buffer, asset::BACKDROP, asset::BACKDROP_X, asset::BACKDROP_Y);
            draw(buffer, asset::SPLASH, asset::SPLASH_X, asset::SPLASH_Y);
            if (mouse_held()) {
                hide_pointer();
                // Any press ends the splash; one on the link also opens the page.
                if (in_link(pointer_x(), pointer_y())) backend().open_web_page(QUORV_WEB_PAGE);
                break;
            }
            hide_pointer();
            if (esc_held()) break;
            present_with_pointer(buffer);
            yield_pass();
        }
    }
    black_second();
    return 0;
}

int winorfull()
{
    if (esc_held()) {
        sound_stop(kClick);
    } else {
        pause_ms(3000);
        if (nohid != 2) nohiddd();
        pointer_up();
        for (;;) {
            bool press = mouse_held();
            hide_pointer();
            if (esc_held()) {
                sound_stop(kClick);
                break;
            }
            hit_test(buffer, hidd[43], asset::TWO_CHOICE_MAP, asset::TWO_CHOICE_MAP_WINDOW_X,
                     asset::TWO_CHOICE_MAP_WINDOW_Y);
            draw(buffer, asset::BACKDROP, asset::BACKDROP_X, asset::BACKDROP_Y);
            draw(buffer, asset::WINDOW_HEADING, asset::WINDOW_HEADING_X, asset::WINDOW_HEADING_Y);
            if (press) {
                if (mm == hidd[2]) {
                    play(kClick);
                    modaa = 1;
                    break;
                }
                if (mm == hidd[3]) {
                    play(kClick);
                    modaa = 2;
                    break;
                }
                // A press beside the buttons: nothing shown until it is let go.
                yield_pass();
                continue;
            }
            draw(buffer, asset::WINDOWED, asset::WINDOWED_X, asset::WINDOWED_Y);
            draw(buffer, asset::FULL_SCREEN, asset::FULL_SCREEN_X, asset::FULL_SCREEN_Y);
            if (mm == hidd[2]) draw(buffer, asset::WINDOWED_LIT, asset::WINDOWED_LIT_X, asset::WINDOWED_LIT_Y);
            if (mm == hidd[3]) draw(buffer, asset::FULL_SCREEN_LIT, asset::FULL_SCREEN_LIT_X, asset::FULL_SCREEN_LIT_Y);
            present_with_pointer(buffer);
            yield_pass();
        }
    }
    if (modaa == 2) {
        // Where full screen cannot be had, the game plays on in its window.
        if (!backend().open_fullscreen()) modaa = 1;
        backend().set_game_palette(static_cast<RGB *>(datafile[0].dat));
    }
    black_second();
    return 0;
}

int quorv()
{
    if (esc_held()) {
        sound_stop(kClick);
        return 0;
    }
    if (quitting()) return 0;
    if (nohid != 2) nohiddd();
    pause_ms(3000);
    pointer_up();
    for (;;) {
        bool waited = false;
        if (mouse_held()) {
            hide_pointer();
            if (esc_held()) {
                sound_stop(kClick);
                return 0;
            }
            if (quitting()) return 0;
            hit_test(buffer, hidd[43], asset::TITLE_MAP, asset::TITLE_MAP_X, asset::TITLE_MAP_Y);
            title_pictures();
            if (mm == hidd[2]) {
                play(kClick);
                draw(screen, asset::BACKDROP, asset::BACKDROP_X, asset::BACKDROP_Y);
                fad = 1;
                backend().fade_out_from(15);
                pause_ms(500);
                sound_stop(kClick);
                return 0;
            }
            if (mm == hidd[3]) {
                play(kClick);
                pause_ms(200);
                waited = true;
                draw(buffer, asset::HELP_LIT, asset::HELP_LIT_X, asset::HELP_LIT_Y);
                mbz = 1;
            }
            if (mm == hidd[4]) {
                play(kClick);
                pause_ms(200);
                waited = true;
                draw(buffer, asset::CREDITS_LIT, asset::CREDITS_LIT_X, asset::CREDITS_LIT_Y);
                mbz = 2;
            }
            if (mm == hidd[43]) mbz = 4;
        } else {
            hide_pointer();
            if (esc_held()) {
                sound_stop(kClick);
                return 0;
            }
            if (quitting()) return 0;
            f1_rule();
            hit_test(buffer, hidd[43], asset::TITLE_MAP, asset::TITLE_MAP_X, asset::TITLE_MAP_Y);
            title_pictures();
            if (mm == hidd[2]) draw(buffer, asset::PLAY_LIT, asset::PLAY_LIT_X, asset::PLAY_LIT_Y);
            if (mm == hidd[3]) draw(buffer, asset::HELP_LIT, asset::HELP_LIT_X, asset::HELP_LIT_Y);
            if (mm == hidd[4]) draw(buffer, asset::CREDITS_LIT, asset::CREDITS_LIT_X, asset::CREDITS_LIT_Y);
        }
        // An open panel is drawn on every pass until a press closes or replaces it.
        if (mbz == 1) instructions();
        if (mbz == 2) credits_panel();
        present_with_pointer(buffer);
        if (!waited) yield_pass();
    }
}

int instructions()
{
    if (quitting()) return 0;
    for (;;) {
        if (mouse_held()) {
            // The press goes back to the title, which hit-tests it.
            hide_pointer();
            return 0;
        }
        hide_pointer();
        if (quitting()) return 0;
        // The topic map goes over what the title drew; the panel then covers it.
        hit_test(buffer, -1, asset::HELP_MAP, asset::HELP_MAP_X, asset::HELP_MAP_Y);
        draw(buffer, asset::HELP_PANEL, asset::HELP_PANEL_X, asset::HELP_PANEL_Y);
        for (int topic = 0; topic < 7; topic++) {
            if (mm == hidd[10 + topic]) {
                draw(buffer, asset::HELP_PAGES + topic, asset::HELP_PAGES_X, asset::HELP_PAGES_Y);
                break;
            }
        }
        present_with_pointer(buffer);
        yield_pass();
    }
}

}  // namespace game
