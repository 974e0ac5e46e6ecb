// SPDX-License-Identifier: MIT
// The seat rows at the left of the game screen.
#include "tables.h"

namespace game {

// panel current panel_y arrow_y marker_y turn keep  bank box rows and text y
const Seat seats[7] = {
    {},
    {55, 61, 19, 14, 16, 76, 82, 39, 59, 43},
    {56, 62, 69, 64, 66, 77, 83, 89, 109, 93},
    {57, 63, 119, 114, 116, 78, 84, 139, 159, 143},
    {58, 64, 169, 164, 166, 79, 85, 189, 209, 193},
    {59, 65, 219, 214, 216, 80, 86, 239, 259, 243},
    {60, 66, 269, 264, 266, 81, 87, 289, 309, 293},
};

}  // namespace game
