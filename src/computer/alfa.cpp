// The computer's letter choice.
#include "quorv.h"

namespace game {

int alfa() { return 0; }
int doit() { return 0; }
int doit2() { return 0; }
int uparrow2() { return 0; }
void computer_hitmap() {}

}  // namespace game
