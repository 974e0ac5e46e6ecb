// SPDX-License-Identifier: MIT
// quorv: the game state.
//
// Every routine of the game works on the process-wide state declared here,
// grouped under the subsystem that owns it.  Numbered families are arrays
// indexed by their own numbers: hidd[17] is key colour 17, c[34] is board
// cell 34, r[27] is the used flag of Z, j[3] is the bank of seat 3.  Slots
// that have no member (c[0], c[13], r[0], r[13], ...) are never used.
//
// The shared drawing, sound and quit helpers are at the end of this file;
// the platform layer they stand on is "platform.h".
#ifndef QUORV_QUORV_H
#define QUORV_QUORV_H

#include <allegro.h>
#include <string>

#include "asset_names.h"
#include "platform.h"

namespace game {

/* ------------------------------------------------------------------ */
/* Application shell: start-up, screens, quitting                     */
/* ------------------------------------------------------------------ */

// clang-format off
extern DATAFILE *datafile;   // the loaded asset file; objects by index
extern BITMAP *buffer;       // 640x480 back buffer of the game and pre-game screens
extern BITMAP *bmp;          // 640x480 work bitmap: puzzle text, keyboard and computer hit maps
extern BITMAP *bmpyyy;       // 640x480 copy of the screen while the in-game menu is open
extern BITMAP *bmpyyyy;      // 640x480 back buffer and hit-map canvas of the menu
extern PALETTE pal;          // palette read from the state file, later get_palette's target
extern std::string bufff;    // full path of the state file "quorvelin.bmp"
extern std::string buf;      // full path of the asset file "quorv.dat"

extern int yhyh6;            // quit flag: 1 = end the program (menu's quit entry)
extern int escd;             // 1 once Escape has been seen held: the program is ending
extern int rstrt;            // 1 = a new game was asked for: the old game unwinds to the set-up
extern int neg;              // 1 = the set-up runs again for a new game; start-up is skipped
extern int nov;              // 1 = seat announcements off (F1, or the menu)
extern int fad;              // 1 = palette faded out, the next screen fades in; 2 = faded in
extern int yhyh4;            // 1 once a new game was started; the game start fades in at once
extern int noblink;          // 0 after a letter reveal: the turn loop shows the pointer once
extern int w2;               // colour at the current seat's computer marker point
extern int yhyh1;            // computer skill: 0 full method, 1 and 2 the weaker ones

/* Key colours and hit testing */
extern int hidd[45];         /* [1..44] palette indices of the key colours; hidd[43] is 0 */
extern int nohid;            // 2 once the key colours have been read
extern int mm;               // the colour under the pointer, or under examination

/* Pre-game and set-up screens */
extern int modaa;            // display choice: 1 window, 2 full screen
extern int mbz;              // title panel: 1 help open, 2 credits open, 4 none
extern int mod;              // game mode: 1 the stop button, 2 automatic spins for everybody
extern int t1;               // number of seats plus 1 (3..7)
extern int u1;               // number of computer seats (0..seats-1)

/* Letter keyboard */
extern int r[28];            /* [1..12, 14..27] used flags: r[n] == n when the key is used */
extern int d;                // asset of the picked letter's face-up tile (24..49)
extern int popx[9];          /* [1..8] x of the pop frames (ba, bb, .. bh) */
extern int popy[9];          /* [1..8] y of the pop frames (baa, bbb, .. bhh) */
extern BITMAP *bmp777;       // saved screen area: keyboard, interlude, win dialog, bandit

/* ------------------------------------------------------------------ */
/* Puzzle board                                                       */
/* ------------------------------------------------------------------ */

extern int n;                // slot chosen by the last rotation read (1..41)
extern int o;                // letters in the current puzzle; 1 = just solved
extern int gkg;              // background colour of the state bitmap
extern BITMAP *soup;         // the state bitmap as loaded
extern BITMAP *soup2;        // 43x32 working copy of the state bitmap
extern BITMAP *bmp842;       // the left 42x32 part of soup2, the part written back
extern std::string name;     // path under which the state file is written
extern int c[35];            /* [1..12, 14..34] board cells: a letter's key colour or hidd[43] */
extern int h;                // cells revealed so far in this puzzle
extern int sx, sy;           // screen position of the cell revealed last
extern BITMAP *bmp7777;      // 351x101 snapshot of the board area at (155, 180)
extern int g2;               // last pick: 0 hit, 1 miss (5 and 4 while a reveal runs)
extern int tit;              // twinkle frame of the solved screen (1..5)

/* ------------------------------------------------------------------ */
/* Seats, turns and money                                             */
/* ------------------------------------------------------------------ */

extern int g1;               // current seat (1..t1-1)
extern int v[7];             /* [1..6] 1 when the seat is played by the computer */
extern int w1;               // the seat highlighted last
extern int p;                // 1 when the bar stopped on an end-of-turn position
extern int s1;               // voice selector: 1 turn passed, 2 seat kept the turn, 4 played
extern int s2;               // second voice gate: 1 pick resolved, 4 nothing to announce
extern int k;                // the pot
extern int j[7];             /* [1..6] the banks */
extern int leng;             // target: a bank at least this high wins
extern int f;                // value of the stopped position
extern char tmp[16];         // one formatted amount

/* ------------------------------------------------------------------ */
/* Light bar and features                                             */
/* ------------------------------------------------------------------ */

extern int e;                // lit position (1..21)
extern int i;                // 1 once the bar has stopped: a letter pick is pending
extern int endwww;           // 1 while an end-of-turn position is lit
extern int reve;             // 1 while the reveal position is lit
extern int doud;             // 1 while the double position is lit
extern int grbo;             // 1 while the grab-bonus position is lit
extern int bounc;            // 1 while a bounce position is lit
extern int ban;              // 1 while the bandit position is lit
extern int bonc;             // 1 while the bonus position is lit
extern int e2;               // advances of an automatic spin (17..216)
extern int e3;               // advances made so far
extern int e4;               // 1 once an automatic spin has begun
extern int q;                // last random draw of the bonus features (0..149)
extern int grkk;             // grab bonus: the draw that decides gain or loss
extern int grre;             // grab bonus: the signed amount
extern int jummp;            // hop counter of the bounce feature

/* ------------------------------------------------------------------ */
/* Computer opponents                                                 */
/* ------------------------------------------------------------------ */

extern int x7;               // last draw value (0..26)
extern int x8;               // draws made in this puzzle
extern int z1;               // scan position (0, 1..26)
extern int y1;               // 1 = examined colours are tested against the board
extern int y3;               // board verdict: 1 on no cell, 2 on a cell
// clang-format on

/* ------------------------------------------------------------------ */
/* Routines                                                           */
/* ------------------------------------------------------------------ */

// shell
int game_main(int argc, char **argv);  // start-up, set-up, game; returns the exit status
void reset_game_state();               // everything a new game sets back
void reset_to_start();                 // every value back to program start (bitmaps untouched)
int fadein();
int zeros();
int nohiddd();
int demoo();
int winorfull();
int quorv();
int instructions();
int modey();
int quorv22();
int quorv32();
int length();
int menuu();
int instructions2();
int newg();
int black();
int boom();
int grab();
void keyboard_press(int typed = -1);  // the turn loop's keyboard poll, button held (or a key typed)
bool keyboard_typed();                // the same for the keys typed in this pass
bool stop_typed();                    // Space or Enter typed in this pass
void keyboard_hover();                // the same with the button up
void pick_key(int key);               // the letter pick sequence for key 0..25
// True when a human may pick a letter now: a human seat has the turn and its
// spin has stopped with no letter picked since (no pick for a computer seat,
// none while the reveal chooses, none after the pass's pick).  Every way a
// player picks a key asks this first.
bool human_may_pick();

// board
int num2();
int pik();
int num3();
int num4();
int anser();
int grab2();
int star();
int xxx();
int check();
int solv();
int light2();

// seats and money
int player();
int comp();
int agen();
int agen2();
int endtrn();
int pot();
int dollars();
void win_check();
int win();
void draw_amount(int amount, int left, int top, int right, int bottom, int tx, int ty);
void draw_bank(int seat);     // seat 1..6: its bank in its box
int add_money(int a, int b);  // a + b, held at the ends of the int range

// light bar and features
int lightbar();
int uparrow();
void light_position(int pos);    // the lighting of a position
void stop_resolution(int form);  // the shared sequence at every stop, in one of these forms:
enum StopForm { STOP_HUMAN = 1, STOP_COMPUTER = 2, STOP_MODE2 = 3 };  // lightbar, lightbar2, standy
int lightbar2();
int standy();
int doublec();
int getbonus();
int grbonu();
int bounce();
int banditt();
int rev();

// computer
int alfa();
int notsmarta();
int notsmartb();
int doit();
int doit2();
int uparrow2();
void computer_hitmap();

/* ------------------------------------------------------------------ */
/* Shared helpers                                                     */
/* ------------------------------------------------------------------ */

// Object obj of the asset file.
inline BITMAP *pic(int obj) { return static_cast<BITMAP *>(datafile[obj].dat); }
inline SAMPLE *snd(int obj) { return static_cast<SAMPLE *>(datafile[obj].dat); }
inline FONT *fnt(int obj) { return static_cast<FONT *>(datafile[obj].dat); }

// Draw asset obj with its top-left corner at (x, y): opaque, or with colour 0 transparent.
inline void draw(BITMAP *dst, int obj, int x, int y) { blit(pic(obj), dst, 0, 0, x, y, 640, 480); }
inline void draw_masked(BITMAP *dst, int obj, int x, int y) { masked_blit(pic(obj), dst, 0, 0, x, y, 640, 480); }

// Sound asset obj handed to the platform with its sample (none before the
// asset file is loaded); play() at the game's defaults: volume 128, centre,
// normal pitch, once.
inline SAMPLE *sound_of(int obj) { return datafile ? snd(obj) : nullptr; }
inline void sound_play(int obj, int vol, int pan, int freq, int loop)
{
    sound_play(sound_of(obj), obj, vol, pan, freq, loop);
}
inline void sound_stop(int obj) { sound_stop(sound_of(obj), obj); }
inline void play(int obj) { sound_play(obj, 128, 128, 1000, 0); }

// The pointer: shown on the screen, hidden, and the pointer rule of the turn
// (the pointer stays hidden while a computer seat plays).
inline void show_pointer() { pointer_show(screen); }
inline void hide_pointer() { pointer_show(nullptr); }
inline void pointer_rule()
{
    if (w2 != hidd[1]) show_pointer();
}
// A waiting screen's pass ends: the pointer drawn into the canvas, the canvas
// onto the screen (the rest before the next pass is the caller's).
inline void present_with_pointer(BITMAP *canvas)
{
    pointer_show(canvas);
    present(canvas);
}

// The quit rule: Escape held, the quit flag, or a new game asked for; every
// open routine returns when this is true.  Once Escape has been seen it
// counts as held until the program ends, so that a short press is not lost
// when it is let go during a pause between two checks (the black seconds
// between the splash, the window choice and the title).
inline bool esc_held()
{
    if (key_held(KEY_ESC)) escd = 1;
    return escd == 1;
}
inline bool quitting() { return esc_held() || yhyh6 == 1 || rstrt == 1; }

// The F1 rule: F1 held switches the seat announcements off for the game.
inline void f1_rule()
{
    if (key_held(KEY_F1)) nov = 1;
}

// The hit test: fill the canvas (unless fill < 0), draw the hit map, read the
// colour under the pointer into mm.
inline int hit_test(BITMAP *canvas, int fill, int map, int x, int y)
{
    if (fill >= 0) clear_to_color(canvas, fill);
    draw(canvas, map, x, y);
    mm = getpixel(canvas, pointer_x(), pointer_y());
    return mm;
}

// Replace a snapshot bitmap with a new one of the given size.
inline BITMAP *remake(BITMAP *&b, int width, int height)
{
    if (b) destroy_bitmap(b);
    b = create_bitmap(width, height);
    return b;
}

}  // namespace game

#endif
