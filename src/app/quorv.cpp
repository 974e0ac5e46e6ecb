// The quorv program.
#include <allegro.h>

#include "quorv.h"

extern "C" {
extern void *allegro_icon;              // Allegro gives it to the window it makes
extern const char *quorv_icon_xpm[];    // made by the asset builder
}

int main(int argc, char **argv)
{
    allegro_icon = quorv_icon_xpm;
    return game::game_main(argc, argv);
}
END_OF_MAIN()
