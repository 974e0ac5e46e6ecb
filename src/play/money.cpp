// The pot, the banks and the win dialog.
#include "quorv.h"
#include "tables.h"

namespace game {

void draw_amount(int, int, int, int, int, int, int) {}
int pot() { return 0; }
int dollars() { return 0; }
void win_check() {}
int win() { return 0; }

}  // namespace game
