// The bonus features of the light bar's special positions.
#include "quorv.h"

namespace game {

// Each feature clears its own flag so that play goes on.
int doublec() { doud = 0; return 0; }
int getbonus() { bonc = 0; return 0; }
int grbonu() { grbo = 0; return 0; }
int bounce() { bounc = 0; return 0; }
int banditt() { ban = 0; return 0; }

}  // namespace game
