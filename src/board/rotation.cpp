// The puzzle catalogue and the rotation store "quorvelin.bmp".
#include "quorv.h"

namespace game {

int num2() { return 0; }
int pik() { return 0; }

}  // namespace game
