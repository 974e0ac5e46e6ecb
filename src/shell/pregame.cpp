// The pre-game screens: splash, window or full screen, title with help and credits.
#include "quorv.h"

namespace game {

int demoo() { return 0; }
int winorfull() { return 0; }
int quorv() { return 0; }
int instructions() { return 0; }

}  // namespace game
