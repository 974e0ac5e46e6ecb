// SPDX-License-Identifier: MIT
// The game state: definitions and their starting values.
#include "quorv.h"

#include <cstring>

#include "pack.h"
#include "paths.h"

namespace game {

DATAFILE *datafile = nullptr;
BITMAP *buffer = nullptr;
BITMAP *bmp = nullptr;
BITMAP *bmpyyy = nullptr;
BITMAP *bmpyyyy = nullptr;
PALETTE pal;
std::string bufff;
std::string buf;

int yhyh6 = 0;
int escd = 0;
int rstrt = 0;
int neg = 0;
int nov = 0;
int fad = 0;
int yhyh4 = 0;
int noblink = 0;
int w2 = 0;
int yhyh1 = 0;

// Colours of the hit maps, compared with mm after a pixel read: entry 43 is the blank that used
// keys take, entry 2 the menu button.
int hidd[45];
int nohid = 1;
int mm = 0;

int modaa = 0;
int mbz = 0;
int mod = 0;
int t1 = 0;
int u1 = 0;

// A key is used when r[flag] == flag, so zeroing the array reopens the keys.
int r[28];
int d = 0;
int popx[9];
int popy[9];
BITMAP *bmp777 = nullptr;

int n = 0;
int o = 0;
int gkg = 0;
BITMAP *soup = nullptr;
BITMAP *soup2 = nullptr;
BITMAP *bmp842 = nullptr;
std::string name;
int c[35];
// The puzzle is solved when h equals o; check() then sets o to 1 and h to 0, and the turn loop
// takes o == 1 as its sign to start the next puzzle.
int h = 0;
int sx = 0, sy = 0;
BITMAP *bmp7777 = nullptr;
int g2 = 0;
int tit = 0;

int g1 = 1;
int v[7];
int w1 = 0;
int p = 0;
int s1 = 1;
int s2 = 0;
int k = 0;
int j[7];
int leng = 0;
int f = 0;
char tmp[16];

// Light position, 1 to 21 while the bar runs: an advance from 21 gives 22, which wraps to 1.
int e = 0;
int i = 0;
int endwww = 0;
int reve = 0;
int doud = 0;
int grbo = 0;
int bounc = 0;
int ban = 0;
int bonc = 0;
int e2 = 0;
int e3 = 0;
int e4 = 0;
int q = 0;
int grkk = 0;
int grre = 0;
int jummp = 0;

int x7 = 0;
int x8 = 0;
int z1 = 0;
int y1 = 0;
int y3 = 0;

// Runs after the old game's loops have unwound. The caller sets n and neg afterwards, since both
// are zeroed here.
void reset_game_state()
{
    // What a new game sets back; the key colours, the display mode, fad, yhyh4,
    // the light bar's feature flags and the rotation store are kept.
    std::memset(c, 0, sizeof c);
    d = e = e2 = e3 = e4 = f = 0;
    mm = 0;
    g1 = 1;
    g2 = 0;
    h = 0;
    i = 0;
    std::memset(j, 0, sizeof j);
    k = 0;
    n = 0;
    o = 0;
    p = 0;
    q = 0;
    std::memset(r, 0, sizeof r);
    s1 = 1;
    s2 = 0;
    t1 = 0;
    u1 = 0;
    std::memset(v, 0, sizeof v);
    w1 = 0;
    w2 = 0;
    x7 = 0;
    // Computer guesses start narrow again: the first draw makes x8 1, so the full method takes
    // rand() % 4.
    x8 = 0;
    y1 = 0;
    y3 = 0;
    z1 = 0;
    leng = 0;
    neg = 0;
    tit = 0;
    ban = 0;
    mod = 0;
    nov = 0;
    yhyh6 = 0;
    yhyh1 = 0;
}

// Unlike a new game, this also wipes the key colours, paths and pack choice; it assigns no bitmap
// or datafile pointer.
void reset_to_start()
{
    reset_game_state();
    std::memset(hidd, 0, sizeof hidd);
    yhyh6 = rstrt = neg = nov = fad = yhyh4 = noblink = 0;
    escd = 0;
    nohid = 1;
    modaa = mbz = 0;
    std::memset(popx, 0, sizeof popx);
    std::memset(popy, 0, sizeof popy);
    gkg = 0;
    name.clear();
    bufff.clear();
    state_seed.clear();
    buf.clear();
    sx = sy = 0;
    f = 0;
    std::memset(tmp, 0, sizeof tmp);
    endwww = reve = doud = grbo = bounc = ban = bonc = 0;
    grkk = grre = jummp = 0;
    forget_pack();
}

}  // namespace game
