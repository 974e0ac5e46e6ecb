// SPDX-License-Identifier: MIT
// The letter keyboard: the turn loop's poll, the letter pick and its pop.
//
// The keyboard is asset 53 on the back buffer; its hit map is asset 2 in the
// work bitmap, both at (25, 332).  A used key is blanked on the back buffer
// and flooded out of the hit map, so it neither lights up nor answers.
#include "quorv.h"
#include "tables.h"

namespace game {

namespace {


bool used(const Key &key) { return r[key.flag] == key.flag; }

void blank_key(const Key &key) { rectfill(buffer, key.x1, key.y1, key.x2, key.y2, hidd[43]); }

void blank_used_keys()
{
    for (const Key &key : keys)
        if (used(key)) blank_key(key);
}

// The keyboard and menu-button hit map in bmp.
void draw_hit_map()
{
    draw(bmp, KEYBOARD_MAP, KEYBOARD_X, KEYBOARD_Y);
    draw(bmp, MENU_MAP, MENU_MAP_X, MENU_MAP_Y);
}

}  // namespace

int black()
{
    if (quitting()) return 0;
    blank_used_keys();
    return 0;
}

int grab()
{
    hide_pointer();
    pointer_rule();
    if (quitting()) return 0;
    get_palette(pal);
    // the keyboard's part of the back buffer, put back over each pop frame
    remake(bmp777, pop_snap[2], pop_snap[3]);
    blit(buffer, bmp777, pop_snap[0], pop_snap[1], 0, 0, 640, 480);
    return 0;
}

int boom()
{
    if (quitting()) return 0;
    hide_pointer();
    present(buffer);  // the picked key shows blank
    grab();
    play(asset::POP_SOUND);
    pointer_scare();
    for (int frame = 1; frame <= 8; frame++) {
        draw_masked(screen, pop_frame[frame], popx[frame], popy[frame]);
        pause_ms(60);
        blit(bmp777, screen, 0, 0, pop_snap[0], pop_snap[1], 640, 480);
    }
    pause_ms(350);
    pointer_unscare();
    show_pointer();
    return 0;
}

// The letter pick sequence: every picker (a click, a computer seat, the
// reveal feature) picks key 0..25 through here.
void pick_key(int key)
{
    if (key < 0 || key > 25) return;
    const Key &K = keys[key];
    blank_key(K);
    for (int frame = 1; frame <= 8; frame++) {
        popx[frame] = K.pop_x + pop_dx[frame];
        popy[frame] = pop_y[K.row][frame];
    }
    mm = hidd[K.hidd];  // anser looks for this colour on the board
    d = K.tile;
    i = 0;
    r[K.flag] = K.flag;
    s2 = 1;
    black();
    boom();
    anser();
}

bool human_may_pick()
{
    // w2 is the marker colour of the seat the turn loop read this pass; a pick
    // clears i, so a second pick in the same pass, or one for the seat the
    // pick passed the turn to, has to wait for that seat's spin.
    return i == 1 && reve != 1 && w2 != hidd[1] && !quitting();
}

// The button is held: a press on a free key picks it when a human may pick,
// a press on the menu button opens the menu.  A key typed presses as a click
// on its place would: typed is the key colour the press finds (0 for
// nothing), or -1 for the colour under the pointer.
void keyboard_press(int typed)
{
    clear_to_color(bmp, 0);
    draw_hit_map();
    for (const Key &key : keys) {
        if (!used(key)) continue;
        floodfill(bmp, key.seed_x, key.seed_y, 14);
        floodfill(bmp, key.seed_x, key.seed_y, 0);
    }
    mm = typed >= 0 ? typed : getpixel(bmp, pointer_x(), pointer_y());

    if (mm == hidd[2]) {
        menuu();
        if (quitting()) return;
    }

    draw(buffer, MENU_BUTTON, MENU_BUTTON_X, MENU_BUTTON_Y);
    draw(buffer, KEYBOARD_PIC, KEYBOARD_X, KEYBOARD_Y);

    // The colour is taken once: the pick itself may read other colours into
    // mm (the win dialog), which must not pick a second key.
    const int pressed = mm;
    if (human_may_pick())
        for (int key = 0; key < 26; key++)
            if (hidd[keys[key].hidd] == pressed) pick_key(key);

    blank_used_keys();
}

// The keys typed in this pass, each taken whether it acts or not: a letter
// picks as a click on its key would while the seat may pick (a used one
// reads as nothing, as its place does), M at any other moment opens the menu
// as a click on the menu button would.  Returns true when it pressed.
bool keyboard_typed()
{
    int letter = -1;
    for (int at = 0; at < 26; at++)
        if (key_typed(KEY_A + at) && letter < 0) letter = at;
    if (letter < 0) return false;
    if (human_may_pick()) {
        keyboard_press(used(keys[letter]) ? 0 : hidd[keys[letter].hidd]);
        return true;
    }
    if (keys[letter].letter == 'M') {
        keyboard_press(hidd[2]);
        return true;
    }
    return false;
}

// Space or Enter typed in this pass (all three taken).
bool stop_typed()
{
    const bool space = key_typed(KEY_SPACE);
    const bool enter = key_typed(KEY_ENTER);
    const bool pad = key_typed(KEY_ENTER_PAD);
    return space || enter || pad;
}

// The button is up: the key and the menu button under the pointer light up.
void keyboard_hover()
{
    draw_hit_map();
    mm = getpixel(bmp, pointer_x(), pointer_y());

    draw(buffer, MENU_BUTTON, MENU_BUTTON_X, MENU_BUTTON_Y);
    if (mm == hidd[2]) draw_masked(buffer, MENU_BUTTON_LIT, MENU_BUTTON_X, MENU_BUTTON_Y);
    draw(buffer, KEYBOARD_PIC, KEYBOARD_X, KEYBOARD_Y);

    // A key lights only while a click on it would pick it: not under the
    // pointer hidden through a computer's turn.
    if (human_may_pick())
        for (const Key &key : keys)
            if (hidd[key.hidd] == mm) draw(buffer, key.hover, key.hover_x, key.hover_y);

    blank_used_keys();  // a used key under the pointer is covered again
}

}  // namespace game
