// A solved puzzle: the check, the solved screen, and the menu-button poll.
#include "quorv.h"

namespace game {

int check() { return 0; }
int solv() { return 0; }
int light2() { return 0; }

}  // namespace game
