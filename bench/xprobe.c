// SPDX-License-Identifier: MIT
/* Measures the game's window from outside, as a player's X server sees it:
 * clicks made with the XTEST extension, and what the window shows watched
 * with the DAMAGE extension (every drawing into the window is reported).
 *
 *   xprobe clicks X Y HOLD_MS COUNT [REOPEN_X REOPEN_Y]
 *       COUNT clicks held HOLD_MS at (X, Y); a click is taken when the window
 *       changes within 400 ms.  With REOPEN, a long click there before each
 *       one (to open again what the click closed).  Prints "taken T of COUNT".
 *   xprobe latency X Y COUNT
 *       COUNT presses at (X, Y); prints the median and the 95th percentile of
 *       the time from the press to the first change of the window, in ms.
 *   xprobe frames SECONDS X1 Y1 X2 Y2
 *       For SECONDS, the moments the window changes inside the rectangle;
 *       prints the changes a second and the spread of the gaps between them.
 *   xprobe still X1 Y1 X2 Y2 MS
 *       Exit status 0 when nothing changes inside the rectangle for MS.
 *   xprobe click X Y HOLD_MS
 *       One click.
 *   xprobe move X Y
 *       The pointer to (X, Y).
 *
 * The libraries' headers are not needed: the few calls are declared here. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

typedef XID Damage;
Bool XTestFakeButtonEvent(Display *, unsigned int, Bool, unsigned long);
Bool XTestFakeMotionEvent(Display *, int, int, int, unsigned long);
Bool XDamageQueryExtension(Display *, int *, int *);
Damage XDamageCreate(Display *, Drawable, int);
typedef struct {
    int type;
    unsigned long serial;
    Bool send_event;
    Display *display;
    Drawable drawable;
    Damage damage;
    int level;
    Bool more;
    Time timestamp;
    XRectangle area;
    XRectangle geometry;
} DamageNotifyEvent;

static Display *dpy;
static int damage_event;
static Window game;

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static void sleep_ms(double ms)
{
    if (ms <= 0) return;
    struct timespec t = {(time_t)(ms / 1000), (long)((ms - (long)(ms / 1000) * 1000) * 1e6)};
    nanosleep(&t, NULL);
}

static Window find_named(Window w, const char *name)
{
    char *got = NULL;
    if (XFetchName(dpy, w, &got) && got) {
        int same = strcmp(got, name) == 0;
        XFree(got);
        if (same) return w;
    }
    Window root, parent, *kids = NULL;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(dpy, w, &root, &parent, &kids, &n)) {
        for (unsigned int i = 0; i < n && !found; i++) found = find_named(kids[i], name);
        if (kids) XFree(kids);
    }
    return found;
}

/* The deepest window under (x, y) of the root: the one the game draws into. */
static Window drawn_window(void)
{
    Window named = find_named(DefaultRootWindow(dpy), "quorv");
    if (!named) return 0;
    Window w = named;
    for (;;) {
        Window root, parent, *kids = NULL;
        unsigned int n = 0;
        if (!XQueryTree(dpy, w, &root, &parent, &kids, &n) || n == 0) {
            if (kids) XFree(kids);
            return w;
        }
        w = kids[n - 1];
        XFree(kids);
    }
}

/* Waits up to ms for a change of the window inside the rectangle (all of it
 * when x2 < 0); returns its time, or -1. */
static double next_change(double ms, int x1, int y1, int x2, int y2)
{
    double end = now_ms() + ms;
    for (;;) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type != damage_event) continue;
            DamageNotifyEvent *d = (DamageNotifyEvent *)&ev;
            double t = now_ms();
            if (x2 < 0) return t;
            int ax2 = d->area.x + d->area.width - 1, ay2 = d->area.y + d->area.height - 1;
            if (d->area.x <= x2 && ax2 >= x1 && d->area.y <= y2 && ay2 >= y1) return t;
        }
        double left = end - now_ms();
        if (left <= 0) return -1;
        sleep_ms(left < 0.2 ? left : 0.2);
    }
}

static void drain(void)
{
    XSync(dpy, False);
    while (XPending(dpy)) {
        XEvent ev;
        XNextEvent(dpy, &ev);
    }
}

static void move(int x, int y)
{
    XTestFakeMotionEvent(dpy, -1, x, y, 0);
    XFlush(dpy);
}

static void button(int down)
{
    XTestFakeButtonEvent(dpy, 1, down ? True : False, 0);
    XFlush(dpy);
}

static void click(int x, int y, double hold)
{
    move(x, y);
    sleep_ms(30);
    button(1);
    sleep_ms(hold);
    button(0);
}

static int by_value(const void *a, const void *b)
{
    double d = *(const double *)a - *(const double *)b;
    return d < 0 ? -1 : d > 0;
}

int main(int argc, char **argv)
{
    if (argc < 2) return 2;
    dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "xprobe: no display\n");
        return 2;
    }
    int error_base;
    if (!XDamageQueryExtension(dpy, &damage_event, &error_base)) {
        fprintf(stderr, "xprobe: no DAMAGE extension\n");
        return 2;
    }
    game = drawn_window();
    if (!game) {
        fprintf(stderr, "xprobe: no window named quorv\n");
        return 2;
    }
    XDamageCreate(dpy, game, 0 /* every rectangle */);
    drain();
    const char *what = argv[1];

    if (strcmp(what, "move") == 0 && argc >= 4) {
        move(atoi(argv[2]), atoi(argv[3]));
        XSync(dpy, False);
        return 0;
    }
    if (strcmp(what, "click") == 0 && argc >= 5) {
        click(atoi(argv[2]), atoi(argv[3]), atof(argv[4]));
        XSync(dpy, False);
        return 0;
    }
    if (strcmp(what, "clicks") == 0 && argc >= 6) {
        int x = atoi(argv[2]), y = atoi(argv[3]), count = atoi(argv[5]);
        double hold = atof(argv[4]);
        int reopen = argc >= 8, taken = 0;
        for (int n = 0; n < count; n++) {
            if (reopen) {
                click(atoi(argv[6]), atoi(argv[7]), 80);
                sleep_ms(500);
            }
            move(x, y);
            sleep_ms(300);
            drain();
            button(1);
            sleep_ms(hold);
            button(0);
            if (next_change(400, 0, 0, -1, -1) >= 0) taken++;
            sleep_ms(300);
        }
        printf("taken %d of %d\n", taken, count);
        return 0;
    }
    if (strcmp(what, "latency") == 0 && argc >= 5) {
        int x = atoi(argv[2]), y = atoi(argv[3]), count = atoi(argv[4]), got = 0;
        double *lat = calloc(count, sizeof *lat);
        for (int n = 0; n < count; n++) {
            move(x, y);
            sleep_ms(250 + (n * 37) % 20); /* presses at every phase of a pass */
            drain();
            double t0 = now_ms();
            button(1);
            double t1 = next_change(500, 0, 0, -1, -1);
            sleep_ms(40);
            button(0);
            if (t1 >= 0) lat[got++] = t1 - t0;
            sleep_ms(200);
        }
        qsort(lat, got, sizeof *lat, by_value);
        if (got == 0) {
            printf("press to first change: none of %d answered\n", count);
            return 1;
        }
        printf("press to first change: median %.2f ms, 95th percentile %.2f ms (%d of %d answered)\n", lat[got / 2],
               lat[(int)(got * 0.95 < got - 1 ? got * 0.95 : got - 1)], got, count);
        return 0;
    }
    if (strcmp(what, "frames") == 0 && argc >= 7) {
        double seconds = atof(argv[2]);
        int x1 = atoi(argv[3]), y1 = atoi(argv[4]), x2 = atoi(argv[5]), y2 = atoi(argv[6]);
        int cap = (int)(seconds * 1000) + 16, count = 0;
        double *at = malloc(cap * sizeof *at);
        double end = now_ms() + seconds * 1000;
        while (count < cap) {
            double t = next_change(end - now_ms(), x1, y1, x2, y2);
            if (t < 0) break;
            /* the rectangles of one present come together */
            if (count == 0 || t - at[count - 1] > 3) at[count++] = t;
        }
        if (count < 3) {
            printf("frames: %d changes in %.0f s\n", count, seconds);
            return 1;
        }
        int gaps = count - 1, short_gaps = 0;
        double *gap = malloc(gaps * sizeof *gap), sum = 0, sq = 0;
        for (int n = 0; n < gaps; n++) {
            gap[n] = at[n + 1] - at[n];
            sum += gap[n];
            sq += gap[n] * gap[n];
            short_gaps += gap[n] < 15;
        }
        double mean = sum / gaps, sd = sq / gaps - mean * mean;
        qsort(gap, gaps, sizeof *gap, by_value);
        printf(
            "frames: %.2f changes a second; gaps median %.2f ms, min %.2f, max %.2f, sd %.2f; %d of %d under 15 ms\n",
            gaps * 1000.0 / (at[count - 1] - at[0]), gap[gaps / 2], gap[0], gap[gaps - 1], sd > 0 ? sqrt(sd) : 0,
            short_gaps, gaps);
        return 0;
    }
    if (strcmp(what, "still") == 0 && argc >= 7) {
        double t = next_change(atof(argv[6]), atoi(argv[2]), atoi(argv[3]), atoi(argv[4]), atoi(argv[5]));
        return t < 0 ? 0 : 1;
    }
    fprintf(stderr, "xprobe: unknown command\n");
    return 2;
}
