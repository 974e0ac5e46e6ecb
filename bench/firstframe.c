// SPDX-License-Identifier: MIT
/* Waits for the first frame the game presents: polls the top-left 640x480 of
 * the X screen every 2 ms until a picture shows (more than eight colours in a
 * sample of its pixels: a blank or freshly mapped window has one or two), then
 * prints the milliseconds since the time given on the command line
 * (CLOCK_REALTIME, in ms). */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

int main(int argc, char **argv)
{
    double start = argc > 1 ? atof(argv[1]) : now_ms();
    double limit = argc > 2 ? atof(argv[2]) : 20000;
    Display *d = XOpenDisplay(NULL);
    if (!d) return 2;
    Window root = DefaultRootWindow(d);
    while (now_ms() - start < limit) {
        XImage *img = XGetImage(d, root, 0, 0, 640, 480, AllPlanes, ZPixmap);
        if (img) {
            unsigned long colours[9];
            int count = 0, seen = 0;
            for (int y = 0; y < 480 && !seen; y += 3)
                for (int x = 0; x < 640 && !seen; x += 3) {
                    unsigned long c = XGetPixel(img, x, y) & 0xffffff;
                    int k = 0;
                    while (k < count && colours[k] != c) k++;
                    if (k == count) colours[count++] = c;
                    if (count > 8) seen = 1;
                }
            XDestroyImage(img);
            if (seen) {
                printf("%.0f\n", now_ms() - start);
                return 0;
            }
        }
        usleep(2000);
    }
    return 1;
}
