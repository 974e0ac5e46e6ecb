// SPDX-License-Identifier: MIT
// The 21 positions of the light bar.
#include "tables.h"

namespace game {

// picture picture_x arrow_x value kind, value, flag
const Position positions[22] = {
    {},
    // clang-format off
    { 3, 165, 161, FIXED,     0,    REVE},     //  1 reveal
    { 4, 186, 183, FIXED,     5000, ENDTURN},  //  2 end of turn
    { 5, 207, 203, THE_POT,   0,    DOUD},     //  3 double
    { 6, 228, 225, FIXED,     100,  NONE},
    { 7, 249, 245, FIXED,     400,  NONE},
    { 8, 270, 266, FIXED,     0,    GRBO},     //  6 grab bonus
    { 9, 291, 288, FIXED,     200,  NONE},
    {10, 312, 308, FIXED,     2000, NONE},
    {11, 333, 330, FIXED,     600,  NONE},
    {12, 354, 350, FIXED,     0,    BOUNC},    // 10 bounce
    {13, 375, 371, FIXED,     0,    BAN},      // 11 bandit
    {14, 396, 392, FIXED,     0,    BOUNC},    // 12 bounce
    {15, 417, 414, FIXED,     2000, NONE},
    {16, 438, 434, FIXED,     200,  NONE},
    {17, 459, 456, FIXED,     1000, NONE},
    {18, 480, 476, FIXED,     500,  NONE},
    {19, 501, 498, FIXED,     5000, ENDTURN},  // 17 end of turn
    {20, 522, 519, UNCHANGED, 0,    BONC},     // 18 bonus
    {21, 543, 539, FIXED,     800,  NONE},
    {22, 564, 561, FIXED,     4000, NONE},
    {23, 585, 581, FIXED,     100,  NONE},
    // clang-format on
};

}  // namespace game
