// The seats: turns, computer markers, announcer clips, the end of a turn.
#include "quorv.h"
#include "tables.h"

namespace game {

int player() { return 0; }
int comp() { return 0; }
int agen() { return 0; }
int agen2() { return 0; }
int endtrn() { return 0; }

}  // namespace game
