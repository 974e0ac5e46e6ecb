// The light bar: a spin, the lit position, the stop resolution.
#include "quorv.h"
#include "tables.h"

namespace game {

int lightbar() { return 0; }
int uparrow() { return 0; }
void light_position(int) {}
void stop_resolution(int) {}

}  // namespace game
