// SPDX-License-Identifier: MIT
// Prints the game's layout tables as JSON for the asset builder, so that the
// pictures and hit maps are drawn from the very tables the game reads.
#include <cstdio>

#include "tables.h"

using namespace game;

// Streams one JSON object to standard output, piece by piece. The text that opens a section also
// closes the brackets left open by the section before, so the blocks cannot be reordered or
// dropped on their own. Tables the game counts from 1 get a filler at index 0, which keeps a JSON
// index equal to the C++ one.
int main()
{
    std::printf("{\n  \"keys\": [\n");
    for (int n = 0; n < 26; n++) {
        const Key &k = keys[n];
        // JSON allows no trailing comma, so the last key (n = 25) ends without one.
        std::printf(
            "    {\"letter\": \"%c\", \"row\": %d, \"flag\": %d, \"hidd\": %d, \"seed\": [%d, %d], "
            "\"blank\": [%d, %d, %d, %d], \"hover\": %d, \"hover_at\": [%d, %d], \"tile\": %d, "
            "\"pop_x\": %d, \"draw\": %d}%s\n",
            k.letter, k.row, k.flag, k.hidd, k.seed_x, k.seed_y, k.x1, k.y1, k.x2, k.y2, k.hover, k.hover_x, k.hover_y,
            k.tile, k.pop_x, k.draw, n < 25 ? "," : "");
    }
    std::printf("  ],\n  \"pop_frames\": [0");
    for (int f = 1; f <= 8; f++) std::printf(", %d", pop_frame[f]);
    std::printf("],\n  \"pop_dx\": [0");
    for (int f = 1; f <= 8; f++) std::printf(", %d", pop_dx[f]);
    // Row 0 is null and each row starts with a 0, so pop_y[2][5] names the same number on both
    // sides.
    std::printf("],\n  \"pop_y\": [null");
    for (int row = 1; row <= 3; row++) {
        std::printf(", [0");
        for (int f = 1; f <= 8; f++) std::printf(", %d", pop_y[row][f]);
        std::printf("]");
    }
    // Counted from 0, so no filler here.
    std::printf("],\n  \"pop_snap\": [%d, %d, %d, %d", pop_snap[0], pop_snap[1], pop_snap[2], pop_snap[3]);
    std::printf("],\n  \"positions\": [null");
    for (int n = 1; n <= 21; n++) {
        const Position &p = positions[n];
        std::printf(",\n    {\"picture\": %d, \"picture_x\": %d, \"arrow_x\": %d, \"value\": %d, \"flag\": %d}",
                    p.picture, p.picture_x, p.arrow_x, p.value, p.flag);
    }
    std::printf("\n  ],\n  \"seats\": [null");
    for (int s = 1; s <= 6; s++) {
        const Seat &t = seats[s];
        std::printf(",\n    {\"panel\": %d, \"current\": %d, \"panel_y\": %d, \"arrow_y\": %d, \"marker_y\": %d}",
                    t.panel, t.current, t.panel_y, t.arrow_y, t.marker_y);
    }
    std::printf("\n  ],\n  \"menu_labels\": {");
    // Each label becomes a list of [x, y] pairs: two seeds print as [[x, y], [x, y]]. Pass last as
    // true only for the final set, as it drops the comma.
    auto labels = [](const char *name, const MenuLabel *set, int count, bool last) {
        std::printf("\n    \"%s\": [", name);
        for (int n = 0; n < count; n++) {
            std::printf("%s[", n ? ", " : "");
            for (int s = 0; s < set[n].count; s++)
                std::printf("%s[%d, %d]", s ? ", " : "", set[n].seeds[s][0], set[n].seeds[s][1]);
            std::printf("]");
        }
        std::printf("]%s", last ? "" : ",");
    };
    labels("voice", voice_labels, 2, false);
    labels("skill", skill_labels, 3, true);
    std::printf("\n  },\n  \"menu_panel\": [%d, %d]\n}\n", MENU_PANEL_X, MENU_PANEL_Y);
    return 0;
}
