// The reveal feature: a free letter for the seat.
#include "quorv.h"

namespace game {

// Until the reveal is built the seat simply spins again.
int rev() { i = 0; return 0; }

}  // namespace game
