// SPDX-License-Identifier: MIT
/* How long Allegro's fades take in a real window, at several speeds: the
 * headless test driver makes its fades take as long (tests/driver). */
#include <allegro.h>
#include <stdio.h>
#include <sys/time.h>

static double now_ms(void)
{
    struct timeval t;
    gettimeofday(&t, NULL);
    return t.tv_sec * 1000.0 + t.tv_usec / 1000.0;
}

int main(void)
{
    static const int speeds[] = {64, 32, 15, 5, 1};
    PALETTE pal;
    int i;
    if (allegro_init() != 0) return 1;
    install_timer();
    set_color_depth(8);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 640, 480, 0, 0) != 0) return 1;
    for (i = 0; i < 256; i++) pal[i].r = pal[i].g = pal[i].b = i / 4;
    for (i = 0; i < 5; i++) {
        double t = now_ms(), out, in;
        fade_out(speeds[i]);
        out = now_ms() - t;
        t = now_ms();
        fade_in(pal, speeds[i]);
        in = now_ms() - t;
        printf("fade speed %2d: out %6.1f ms, in %6.1f ms (the driver: %ld ms)\n", speeds[i], out, in,
               (((128 + speeds[i] - 1) / speeds[i] + 1) * 1000L + 35) / 70);
    }
    return 0;
}
END_OF_MAIN()
