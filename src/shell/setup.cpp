// The set-up screens: mode, seats, computer seats, target.
#include "quorv.h"

namespace game {

int modey() { return 0; }
int quorv22() { return 0; }
int quorv32() { return 0; }
int length() { return 0; }

}  // namespace game
