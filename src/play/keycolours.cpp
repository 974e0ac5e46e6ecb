// SPDX-License-Identifier: MIT
// The key colours: 44 palette indices read once from the key-colour strip.
#include "quorv.h"

namespace game {

int nohiddd()
{
    if (quitting()) return 0;
    nohid = 2;
    // Only the strip's own 48x2 block is copied; the next screen draws over it.
    blit(pic(asset::KEY_STRIP), buffer, 0, 0, 0, 0, 48, 2);
    for (int colour = 1; colour <= 44; colour++) hidd[colour] = getpixel(buffer, colour - 1, 0);
    return 0;
}

}  // namespace game
