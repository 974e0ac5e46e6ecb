// The in-game menu, its help page, and new games.
#include "quorv.h"

namespace game {

int menuu()
{
    mm = 0;
    return 0;
}

int instructions2() { return 0; }

int newg()
{
    if (quitting()) return 0;
    sound_stop(74);
    // The game that is running unwinds to the set-up screens, which run again
    // with the state set back (see game_main).
    rstrt = 1;
    return 0;
}

}  // namespace game
