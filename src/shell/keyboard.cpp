// The letter keyboard: the turn loop's poll, the letter pick and its pop.
#include "quorv.h"
#include "tables.h"

namespace game {

int black() { return 0; }
int boom() { return 0; }
int grab() { return 0; }
void pick_key(int) {}
void keyboard_press() {}
void keyboard_hover() {}

}  // namespace game
