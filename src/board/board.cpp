// The board: cells, face-down tiles, the reveal of a picked letter.
#include "quorv.h"
#include "tables.h"

namespace game {

int num3() { return 0; }
int num4() { return 0; }
int anser() { return 0; }
int grab2() { return 0; }
int star() { return 0; }
int xxx() { return 0; }

}  // namespace game
