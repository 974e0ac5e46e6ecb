// The two weaker computer methods.
#include "quorv.h"

namespace game {

int notsmarta() { return 0; }
int notsmartb() { return 0; }

}  // namespace game
