// SPDX-License-Identifier: MIT
/* A window manager that shows every window where it asks to be and gives it
 * the size it asks for, but never one that covers the whole display, and
 * knows no full-screen state: what a game meets on a desktop that will not
 * give it the whole display.  Prints "ready" once it holds the display's
 * windows. */
#include <stdio.h>
#include <stdlib.h>
#include <X11/Xlib.h>

static int taken(Display *d, XErrorEvent *e)
{
    (void)d;
    if (e->error_code == BadAccess) {
        fprintf(stderr, "refusing_wm: another window manager runs\n");
        exit(1);
    }
    return 0;
}

int main(void)
{
    Display *d = XOpenDisplay(NULL);
    if (!d) return 2;
    XSetErrorHandler(taken);
    XSelectInput(d, DefaultRootWindow(d), SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(d, False);
    printf("ready\n");
    fflush(stdout);
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == MapRequest) XMapWindow(d, e.xmaprequest.window);
        if (e.type == ConfigureRequest) {
            XConfigureRequestEvent *r = &e.xconfigurerequest;
            XWindowAttributes now;
            if (!XGetWindowAttributes(d, r->window, &now)) continue;
            int w = (r->value_mask & CWWidth) ? r->width : now.width;
            int h = (r->value_mask & CWHeight) ? r->height : now.height;
            if (w >= DisplayWidth(d, DefaultScreen(d)) && h >= DisplayHeight(d, DefaultScreen(d))) continue;
            XWindowChanges c = {r->x, r->y, r->width, r->height, r->border_width, r->above, r->detail};
            XConfigureWindow(d, r->window, r->value_mask & (CWX | CWY | CWWidth | CWHeight | CWBorderWidth), &c);
        }
        XFlush(d);
    }
}
