// SPDX-License-Identifier: MIT
// The quorv program.
#include <allegro.h>

#include "assets.h"
#include "platform.h"
#include "quorv.h"
#include "scale.h"

extern "C" {
extern void *allegro_icon;                           // Allegro gives it to the window it makes
extern const char *quorv_icon_xpm[];                 // made by the asset builder
extern const unsigned long long quorv_asset_digest;  // of the quorv.dat built with the program
extern const long long quorv_asset_size;
extern const unsigned long quorv_icon_argb[];  // the desktop's icons, by the asset builder
extern const long quorv_icon_argb_count;
}

int main(int argc, char **argv)
{
    allegro_icon = quorv_icon_xpm;
    game::window_icons = {quorv_icon_argb, quorv_icon_argb_count};
    game::take_scale_setting(argc, argv);
    game::built_assets = {quorv_asset_size, quorv_asset_digest};
    int status = game::game_main(argc, argv);
    // Ended by a signal: the game has unwound and shut the library down; the
    // process now ends by that signal.
    game::end_if_signalled();
    return status;
}
END_OF_MAIN()
