// The automatic spins: computer seats, and every seat in mode 2.
#include "quorv.h"

namespace game {

// Until the automatic spins exist, a computer seat's spin goes on as a human one.
int lightbar2() { return 0; }
int standy() { return 0; }

}  // namespace game
