// SPDX-License-Identifier: MIT
// The enlarged picture: our own windows inside Allegro's, on a connection of
// our own to the window system, with a thread of our own for its events.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <allegro.h>
#include <xalleg.h>

#include <X11/Xatom.h>
#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <xcb/shm.h>

#include "platform.h"
#include "platform_scaled.h"
#include "scale.h"

namespace game {

WindowIcons window_icons;

namespace scaled {

namespace {

// Around the picture: the dark of the studio.
constexpr unsigned long kSurround = 0x0c0618;
// Picture rows sent in one piece (the staging image's height).
constexpr int kStageRows = 256;
// Rows that differ, closer than this, are sent as one band.
constexpr int kBandGap = 8;
// How long the window system has to give the window the whole display.
constexpr auto kFullscreenWait = std::chrono::milliseconds(1500);

std::mutex lock;                  // the connection and everything below
std::condition_variable resized;  // a new size of the window arrived
Display *dpy = nullptr;
// Allegro's own two: the window the desktop manages, and the one inside it
// that takes the keyboard.
Window top = 0, inner = 0;
Window frame = 0, picture = 0;
Visual *visual = nullptr;
GC gc = nullptr;
Layout layout;
bool full = false;  // the window over the whole display

unsigned char shadow[kGameH][kGameW];  // the frame as sent
const unsigned char *shadow_rows[kGameH];
bool shadow_sent = false;
PALETTE pal_seen;
uint32_t lut[256];
bool lut_set = false;

XImage *stage = nullptr;
XShmSegmentInfo shm = {};
bool stage_shm = false;
size_t stage_bytes = 0;      // the shared staging memory's length
bool stage_pending = false;  // the server may still be reading the staging image
std::vector<uint32_t> stage_plain;

Cursor blank_cursor = 0, sprite_cursor = 0;
const BITMAP *cursor_sprite = nullptr;  // what sprite_cursor was made of
int cursor_w = 0;
PALETTE cursor_pal;
int cursor_shown = -1;  // 1 the sprite, 0 blank, -1 not set yet

int buttons = 0;  // held, as the game was told

// Allegro's own copy of its screen into its window's picture: nobody sees
// that window while ours covers it, so the copy is skipped meanwhile.
void (*allegro_copy)(int, int, int, int) = nullptr;
void no_copy(int, int, int, int) {}
std::thread worker;
int wake_pipe[2] = {-1, -1};
volatile bool running = false;

Atom atom(const char *name) { return XInternAtom(dpy, name, False); }

// A window property of 32-bit items; empty when there is none.
std::vector<unsigned long> property(Window w, Atom name, Atom type)
{
    std::vector<unsigned long> out;
    Atom got_type;
    int format;
    unsigned long count, after;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(dpy, w, name, 0, 1024, False, type, &got_type, &format, &count, &after, &data) == Success &&
        data) {
        if (format == 32) {
            auto items = reinterpret_cast<unsigned long *>(data);
            out.assign(items, items + count);
        }
        XFree(data);
    }
    return out;
}

bool supports_fullscreen_state()
{
    Window root = DefaultRootWindow(dpy);
    if (property(root, atom("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW).empty()) return false;
    auto supported = property(root, atom("_NET_SUPPORTED"), XA_ATOM);
    return std::find(supported.begin(), supported.end(), atom("_NET_WM_STATE_FULLSCREEN")) != supported.end();
}

// The part of the display windows may take: the desktop's work area, or the
// whole display.
void work_area(int &x, int &y, int &w, int &h)
{
    x = y = 0;
    w = DisplayWidth(dpy, DefaultScreen(dpy));
    h = DisplayHeight(dpy, DefaultScreen(dpy));
    auto area = property(DefaultRootWindow(dpy), atom("_NET_WORKAREA"), XA_CARDINAL);
    if (area.size() >= 4 && area[2] >= static_cast<unsigned long>(kGameW) &&
        area[3] >= static_cast<unsigned long>(kGameH)) {
        x = static_cast<int>(area[0]);
        y = static_cast<int>(area[1]);
        w = static_cast<int>(area[2]);
        h = static_cast<int>(area[3]);
    }
}

void make_lut()
{
    std::memcpy(pal_seen, _current_palette, sizeof(PALETTE));
    for (int i = 0; i < 256; i++) {
        const RGB &c = pal_seen[i];
        lut[i] = static_cast<uint32_t>(_rgb_scale_6[c.r & 63]) << 16 |
                 static_cast<uint32_t>(_rgb_scale_6[c.g & 63]) << 8 | _rgb_scale_6[c.b & 63];
    }
    lut_set = true;
}

// The staging image, as wide as the picture.
void free_stage()
{
    if (!stage) return;
    if (stage_pending) XSync(dpy, False);
    stage_pending = false;
    if (stage_shm) {
        XShmDetach(dpy, &shm);
        XSync(dpy, False);
        munmap(shm.shmaddr, stage_bytes);
        stage->data = nullptr;
    } else {
        stage->data = nullptr;
        stage_plain.clear();
        stage_plain.shrink_to_fit();
    }
    XDestroyImage(stage);
    stage = nullptr;
}

// Memory shared with the server through a file descriptor (the shared
// memory extension's version 1.2), not a System V segment: nothing of it
// outlives the game, however the game ends.  False when the server cannot.
bool share_by_fd(size_t bytes, void *&at)
{
    int major = 0, minor = 0;
    Bool pixmaps = False;
    if (!XShmQueryVersion(dpy, &major, &minor, &pixmaps) || major < 1 || (major == 1 && minor < 2)) return false;
    const int fd = memfd_create("quorv-picture", MFD_CLOEXEC);
    if (fd < 0) return false;
    at = ftruncate(fd, static_cast<off_t>(bytes)) == 0 ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                                                       : MAP_FAILED;
    if (at == MAP_FAILED) {
        close(fd);
        return false;
    }
    xcb_connection_t *conn = XGetXCBConnection(dpy);
    shm.shmseg = xcb_generate_id(conn);
    // (the request takes the descriptor and closes it once sent)
    xcb_generic_error_t *error = xcb_request_check(conn, xcb_shm_attach_fd_checked(conn, shm.shmseg, fd, 0));
    if (error) {
        std::free(error);
        munmap(at, bytes);
        return false;
    }
    return true;
}

bool make_stage(int width)
{
    free_stage();
    const int depth = DefaultDepth(dpy, DefaultScreen(dpy));
    if (XShmQueryExtension(dpy)) {
        stage = XShmCreateImage(dpy, visual, depth, ZPixmap, nullptr, &shm, width, kStageRows);
        if (stage) {
            stage_bytes = static_cast<size_t>(stage->bytes_per_line) * kStageRows;
            void *at = nullptr;
            if (share_by_fd(stage_bytes, at)) {
                shm.shmid = -1;
                shm.shmaddr = stage->data = static_cast<char *>(at);
                shm.readOnly = False;
                stage_shm = true;
                return true;
            }
            stage->data = nullptr;
            XDestroyImage(stage);
            stage = nullptr;
        }
    }
    stage_shm = false;
    stage_plain.assign(static_cast<size_t>(width) * kStageRows, 0);
    stage = XCreateImage(dpy, visual, depth, ZPixmap, 0, reinterpret_cast<char *>(stage_plain.data()), width,
                         kStageRows, 32, width * 4);
    return stage != nullptr;
}

// Picture pixels [x0, x1) x [y0, y1) from the frame as sent.
void put_picture(int x0, int y0, int x1, int y1)
{
    x0 = std::max(0, x0);
    y0 = std::max(0, y0);
    x1 = std::min(layout.w, x1);
    y1 = std::min(layout.h, y1);
    if (!stage || !lut_set || x1 <= x0 || y1 <= y0) return;
    const int stride = stage->bytes_per_line / 4;
    for (int y = y0; y < y1; y += kStageRows) {
        const int end = std::min(y1, y + kStageRows);
        if (stage_pending) XSync(dpy, False);
        enlarge(layout, shadow_rows, lut, x0, y, x1, end, reinterpret_cast<uint32_t *>(stage->data), stride);
        if (stage_shm) {
            XShmPutImage(dpy, picture, gc, stage, 0, 0, x0, y, x1 - x0, end - y, False);
            stage_pending = true;
        } else {
            XPutImage(dpy, picture, gc, stage, 0, 0, x0, y, x1 - x0, end - y);
        }
    }
}

// The pointer at the picture's scale: Allegro's sprite through the palette.
Cursor make_sprite_cursor()
{
    const BITMAP *s = mouse_sprite;
    if (!s || bitmap_color_depth(const_cast<BITMAP *>(s)) != 8) return 0;
    const int w = std::max(1, s->w * layout.w / kGameW), h = std::max(1, s->h * layout.h / kGameH);
    XcursorImage *img = XcursorImageCreate(w, h);
    if (!img) return 0;
    img->xhot = std::min(w - 1, mouse_x_focus * layout.w / kGameW);
    img->yhot = std::min(h - 1, mouse_y_focus * layout.h / kGameH);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const int c = s->line[y * kGameH / layout.h][x * kGameW / layout.w];
            img->pixels[y * w + x] = c == 0 ? 0 : (0xff000000u | lut[c]);
        }
    Cursor made = XcursorImageLoadCursor(dpy, img);
    XcursorImageDestroy(img);
    return made;
}

// The pointer over our windows as the game has it: Allegro's sprite where
// Allegro would show its own over the screen, nothing otherwise (a pointer
// drawn into the frame comes with the frame).
void update_cursor()
{
    const bool want = _mouse_screen != nullptr && _mouse_screen == screen && (gfx_capabilities & GFX_HW_CURSOR);
    if (want && (mouse_sprite != cursor_sprite || cursor_w != layout.w ||
                 std::memcmp(cursor_pal, pal_seen, sizeof(PALETTE)) != 0)) {
        if (sprite_cursor) XFreeCursor(dpy, sprite_cursor);
        sprite_cursor = make_sprite_cursor();
        cursor_sprite = mouse_sprite;
        cursor_w = layout.w;
        std::memcpy(cursor_pal, pal_seen, sizeof(PALETTE));
        cursor_shown = -1;
    }
    const int show = want && sprite_cursor ? 1 : 0;
    if (show == cursor_shown) return;
    XDefineCursor(dpy, frame, show ? sprite_cursor : blank_cursor);
    cursor_shown = show;
}

// Allegro's mouse state told what the pointer did, as its own driver tells it.
void tell_allegro(int x, int y, int held)
{
    XLOCK();
    _mouse_on = TRUE;
    _mouse_x = std::clamp(x, 0, kGameW - 1);
    _mouse_y = std::clamp(y, 0, kGameH - 1);
    _mouse_b = held;
    _handle_mouse_input();
    XUNLOCK();
}

// The game pixel under a window point, or the nearest one at the picture's edge.
void nearest_game_point(int wx, int wy, int &gx, int &gy)
{
    wx = std::clamp(wx, layout.x, layout.x + layout.w - 1);
    wy = std::clamp(wy, layout.y, layout.y + layout.h - 1);
    game_point(layout, wx, wy, gx, gy);
}

// The window has a new size: the picture placed again and sent whole.
void relayout(int w, int h)
{
    if (w == layout.win_w && h == layout.win_h && stage) return;
    const Layout was = layout;
    layout = layout_for(scale_setting(), w, h);
    if (inner != top) XMoveResizeWindow(dpy, inner, 0, 0, w, h);
    XMoveResizeWindow(dpy, frame, 0, 0, w, h);
    XMoveResizeWindow(dpy, picture, layout.x, layout.y, layout.w, layout.h);
    if (!stage || stage->width < layout.w) make_stage(layout.w);
    if (was.w != layout.w || was.h != layout.h) {
        if (shadow_sent) put_picture(0, 0, layout.w, layout.h);
        update_cursor();
    }
    if (was.x != layout.x || was.y != layout.y || was.w != layout.w || was.h != layout.h) {
        // The pointer stays where it is on the display: the game pixel under it changed.
        Window root_back, child_back;
        int rx, ry, fx, fy;
        unsigned mask;
        if (XQueryPointer(dpy, frame, &root_back, &child_back, &rx, &ry, &fx, &fy, &mask) && fx >= 0 && fy >= 0 &&
            fx < w && fy < h) {
            int gx, gy;
            nearest_game_point(fx, fy, gx, gy);
            tell_allegro(gx, gy, buttons);
        }
    }
    resized.notify_all();
}

int button_bit(unsigned button)
{
    switch (button) {
    case Button1: return 1;
    case Button3: return 2;
    case Button2: return 4;
    default: return 0;
    }
}

// What Allegro's screen bitmap shows now, sent where it differs from what
// was sent.  Under the lock.
void send_changes()
{
    if (!screen || screen->w < kGameW || screen->h < kGameH || bitmap_color_depth(screen) != 8) return;
    bool whole = !shadow_sent;
    if (!lut_set || std::memcmp(pal_seen, _current_palette, sizeof(PALETTE)) != 0) {
        make_lut();
        whole = true;
    }
    struct Band {
        int top, bottom, left, right;
    };
    std::vector<Band> bands;
    acquire_bitmap(screen);
    for (int y = 0; y < kGameH; y++) {
        const unsigned char *row = screen->line[y];
        int first = 0, last = kGameW - 1;
        if (!whole) {
            if (std::memcmp(row, shadow[y], kGameW) == 0) continue;
            while (row[first] == shadow[y][first]) first++;
            while (row[last] == shadow[y][last]) last--;
        }
        std::memcpy(shadow[y], row, kGameW);
        if (!bands.empty() && y - bands.back().bottom <= kBandGap) {
            Band &b = bands.back();
            b.bottom = y;
            b.left = std::min(b.left, first);
            b.right = std::max(b.right, last);
        } else {
            bands.push_back({y, y, first, last});
        }
    }
    release_bitmap(screen);
    shadow_sent = true;
    for (const Band &b : bands) {
        int x0, x1, y0, y1;
        picture_span(layout.w, kGameW, b.left, b.right + 1, x0, x1);
        picture_span(layout.h, kGameH, b.top, b.bottom + 1, y0, y1);
        put_picture(x0, y0, x1, y1);
    }
    update_cursor();
    if (!bands.empty() || stage_pending) {
        XSync(dpy, False);
        stage_pending = false;
    } else {
        XFlush(dpy);
    }
}

// A pointer Allegro draws into the screen bitmap moves with the pointer, even
// while the game pauses.
void pointer_moved()
{
    if (_mouse_screen && _mouse_screen == screen && !(gfx_capabilities & GFX_HW_CURSOR)) send_changes();
}

void handle(XEvent &e)
{
    int gx, gy;
    switch (e.type) {
    case ConfigureNotify:
        if (e.xconfigure.window == top) relayout(e.xconfigure.width, e.xconfigure.height);
        break;
    case Expose:
        if (e.xexpose.window == picture)
            put_picture(e.xexpose.x, e.xexpose.y, e.xexpose.x + e.xexpose.width, e.xexpose.y + e.xexpose.height);
        break;
    case MotionNotify:
        // Only the latest place of a run of moves matters.
        while (XCheckTypedWindowEvent(dpy, frame, MotionNotify, &e)) {}
        nearest_game_point(e.xmotion.x, e.xmotion.y, gx, gy);
        tell_allegro(gx, gy, buttons);
        pointer_moved();
        break;
    case EnterNotify:
        nearest_game_point(e.xcrossing.x, e.xcrossing.y, gx, gy);
        tell_allegro(gx, gy, buttons);
        pointer_moved();
        break;
    case ButtonPress: {
        // A press beside the picture hits nothing.
        const int bit = button_bit(e.xbutton.button);
        if (bit && game_point(layout, e.xbutton.x, e.xbutton.y, gx, gy)) {
            buttons |= bit;
            tell_allegro(gx, gy, buttons);
        }
        break;
    }
    case ButtonRelease: {
        const int bit = button_bit(e.xbutton.button);
        if (bit & buttons) {
            buttons &= ~bit;
            nearest_game_point(e.xbutton.x, e.xbutton.y, gx, gy);
            tell_allegro(gx, gy, buttons);
        }
        break;
    }
    default: break;
    }
}

void handle_queued()
{
    while (XEventsQueued(dpy, QueuedAlready) > 0) {
        XEvent e;
        XNextEvent(dpy, &e);
        handle(e);
    }
}

void event_loop()
{
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    const int fd = ConnectionNumber(dpy);
    while (running) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
        poll(fds, 2, -1);
        if (fds[1].revents) {
            char scratch[16];
            while (read(wake_pipe[0], scratch, sizeof scratch) > 0) {}
        }
        if (!running) break;
        std::lock_guard<std::mutex> hold(lock);
        XEventsQueued(dpy, QueuedAfterReading);
        handle_queued();
        XFlush(dpy);
    }
}

// The window system's visual has 8 bits a channel in 32-bit pixels, as the
// picture is made.
bool visual_fits()
{
    const int screen_no = DefaultScreen(dpy);
    visual = DefaultVisual(dpy, screen_no);
    if (visual->c_class != TrueColor || visual->red_mask != 0xff0000 || visual->green_mask != 0xff00 ||
        visual->blue_mask != 0xff)
        return false;
    int count = 0;
    XPixmapFormatValues *formats = XListPixmapFormats(dpy, &count);
    bool fits = false;
    for (int n = 0; n < count; n++)
        if (formats[n].depth == DefaultDepth(dpy, screen_no)) fits = formats[n].bits_per_pixel == 32;
    if (formats) XFree(formats);
    return fits;
}

void close_connection()
{
    if (!dpy) return;
    free_stage();
    if (gc) XFreeGC(dpy, gc);
    gc = nullptr;
    if (frame) XDestroyWindow(dpy, frame);
    frame = picture = 0;
    XCloseDisplay(dpy);
    dpy = nullptr;
    sprite_cursor = blank_cursor = 0;
    cursor_sprite = nullptr;
    cursor_shown = -1;
}

}  // namespace

bool active() { return running; }

bool start()
{
    if (running || scale_setting().whole == 1) return false;
    XLOCK();
    Display *theirs = _xwin.display;
    inner = _xwin.window;
    top = _xwin.wm_window ? _xwin.wm_window : inner;
    const std::string where = theirs ? DisplayString(theirs) : "";
    XUNLOCK();
    if (!theirs || !inner) return false;
    dpy = XOpenDisplay(where.c_str());
    if (!dpy) return false;
    if (!visual_fits()) {
        close_connection();
        return false;
    }
    std::lock_guard<std::mutex> hold(lock);
    for (int y = 0; y < kGameH; y++) shadow_rows[y] = shadow[y];
    shadow_sent = false;
    lut_set = false;

    // The window's first size: the largest the work area takes.
    int ax, ay, aw, ah;
    work_area(ax, ay, aw, ah);
    const Layout first = layout_for(scale_setting(), aw, ah);
    const int w = first.w, h = first.h;

    XSetWindowAttributes attrs = {};
    attrs.background_pixel = kSurround;
    attrs.event_mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask;
    frame = XCreateWindow(dpy, inner, 0, 0, kGameW, kGameH, 0, CopyFromParent, InputOutput, visual,
                          CWBackPixel | CWEventMask, &attrs);
    attrs.event_mask = ExposureMask;
    picture =
        XCreateWindow(dpy, frame, 0, 0, kGameW, kGameH, 0, CopyFromParent, InputOutput, visual, CWEventMask, &attrs);
    gc = XCreateGC(dpy, picture, 0, nullptr);
    static char nothing[1] = {0};
    Pixmap empty = XCreateBitmapFromData(dpy, frame, nothing, 1, 1);
    XColor black = {};
    blank_cursor = XCreatePixmapCursor(dpy, empty, empty, &black, &black, 0, 0);
    XFreePixmap(dpy, empty);
    XDefineCursor(dpy, frame, blank_cursor);
    cursor_shown = 0;
    XSelectInput(dpy, top, StructureNotifyMask);

    // The pointer over the window is ours from now on.
    XLOCK();
    for (Window window : {top, inner}) {
        XWindowAttributes theirs_attrs;
        if (XGetWindowAttributes(theirs, window, &theirs_attrs))
            XSelectInput(theirs, window,
                         theirs_attrs.your_event_mask & ~(ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                                                          ButtonMotionMask | EnterWindowMask | LeaveWindowMask));
    }
    XSync(theirs, False);
    XUNLOCK();

    // A window the player can resize, no smaller than the picture at 1.
    XSizeHints *hints = XAllocSizeHints();
    hints->flags = PMinSize;
    hints->min_width = kGameW;
    hints->min_height = kGameH;
    XSetWMNormalHints(dpy, top, hints);
    XFree(hints);

    layout = Layout{};
    layout.win_w = layout.win_h = -1;
    relayout(kGameW, kGameH);
    XMapWindow(dpy, picture);
    XMapWindow(dpy, frame);
    if (w != kGameW || h != kGameH) {
        // Kept inside the work area where it would reach past it.
        int rx = 0, ry = 0;
        Window child;
        XTranslateCoordinates(dpy, top, DefaultRootWindow(dpy), 0, 0, &rx, &ry, &child);
        if (rx + w > ax + aw || ry + h > ay + ah)
            XMoveResizeWindow(dpy, top, ax + std::max(0, (aw - w) / 2), ay + std::max(0, (ah - h) / 2), w, h);
        else
            XResizeWindow(dpy, top, w, h);
    }
    XSync(dpy, False);
    if (pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        close_connection();
        return false;
    }
    XLOCK();
    allegro_copy = _xwin.screen_to_buffer;
    if (allegro_copy) _xwin.screen_to_buffer = no_copy;
    XUNLOCK();
    running = true;
    worker = std::thread(event_loop);
    return true;
}

void stop()
{
    if (!running) return;
    running = false;
    char one = 1;
    ssize_t ignored = write(wake_pipe[1], &one, 1);
    (void)ignored;
    worker.join();
    close(wake_pipe[0]);
    close(wake_pipe[1]);
    wake_pipe[0] = wake_pipe[1] = -1;
    std::lock_guard<std::mutex> hold(lock);
    close_connection();
    full = false;
    XLOCK();
    if (allegro_copy) _xwin.screen_to_buffer = allegro_copy;
    XUNLOCK();
}

void sync()
{
    if (!running) return;
    std::lock_guard<std::mutex> hold(lock);
    send_changes();
    handle_queued();
}

bool fullscreen()
{
    if (!running) return false;
    std::unique_lock<std::mutex> hold(lock);
    const int dw = DisplayWidth(dpy, DefaultScreen(dpy)), dh = DisplayHeight(dpy, DefaultScreen(dpy));
    int was_x = 0, was_y = 0;
    Window child;
    XTranslateCoordinates(dpy, top, DefaultRootWindow(dpy), 0, 0, &was_x, &was_y, &child);
    const int was_w = layout.win_w, was_h = layout.win_h;
    const bool by_state = supports_fullscreen_state();
    const Atom state = atom("_NET_WM_STATE"), fs = atom("_NET_WM_STATE_FULLSCREEN");
    auto ask_state = [&](long add) {
        XEvent e = {};
        e.xclient.type = ClientMessage;
        e.xclient.window = top;
        e.xclient.message_type = state;
        e.xclient.format = 32;
        e.xclient.data.l[0] = add;
        e.xclient.data.l[1] = static_cast<long>(fs);
        e.xclient.data.l[3] = 1;
        XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    };
    if (by_state) {
        ask_state(1);
    } else {
        // No desktop to ask (or one that knows no full-screen state): the
        // window asks for the whole display itself.
        XMoveResizeWindow(dpy, top, 0, 0, dw, dh);
    }
    XFlush(dpy);
    // The answer comes as a new size, on the event thread.
    const bool got = resized.wait_for(hold, kFullscreenWait, [&] { return layout.win_w == dw && layout.win_h == dh; });
    if (got) {
        XRaiseWindow(dpy, top);
        XSync(dpy, False);
        full = true;
        return true;
    }
    if (by_state) ask_state(0);
    XMoveResizeWindow(dpy, top, was_x, was_y, was_w, was_h);
    XFlush(dpy);
    return false;
}

void warp(int x, int y)
{
    if (!running) return;
    {
        std::lock_guard<std::mutex> hold(lock);
        int wx, wy;
        window_point(layout, std::clamp(x, 0, kGameW - 1), std::clamp(y, 0, kGameH - 1), wx, wy);
        XWarpPointer(dpy, None, frame, 0, 0, 0, 0, wx, wy);
        XFlush(dpy);
    }
    tell_allegro(x, y, buttons);
}

void describe_window()
{
    XLOCK();
    Display *d = _xwin.display;
    Window w = _xwin.wm_window ? _xwin.wm_window : _xwin.window;
    if (d && w) {
        XClassHint *hint = XAllocClassHint();
        if (hint) {
            char name[] = "quorv";
            hint->res_name = name;
            hint->res_class = name;
            XSetClassHint(d, w, hint);
            XFree(hint);
        }
        if (window_icons.data && window_icons.count > 0)
            XChangeProperty(d, w, XInternAtom(d, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char *>(window_icons.data),
                            static_cast<int>(window_icons.count));
        XFlush(d);
    }
    XUNLOCK();
}

}  // namespace scaled
}  // namespace game
