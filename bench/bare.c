// SPDX-License-Identifier: MIT
/* The library alone: a 640x480 window, the timer, keyboard and mouse, and a
 * loop that only sleeps.  What it costs is Allegro's own background thread. */
#include <allegro.h>
#include <unistd.h>

int main(void)
{
    if (allegro_init() != 0) return 1;
    install_timer();
    install_keyboard();
    set_color_depth(8);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 640, 480, 0, 0) != 0) return 1;
    install_mouse();
    for (;;) usleep(100000);
}
END_OF_MAIN()
