// SPDX-License-Identifier: MIT
// The Allegro backend: a real window, the sound card, mouse and keyboard.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string>
#include <sys/shm.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "paths.h"
#include "platform.h"
#include "platform_scaled.h"

#include <xalleg.h>


namespace game {

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds a waiting screen rests between two polls when nothing happens.
// Input ends the rest at once: the background thread hears of a press, a
// release, a move or a key as the window system sends it, and wakes the game.
constexpr int kYieldMs = 20;

// Rows of a present that differ from the screen are sent in bands; bands
// closer than this are sent as one.
constexpr int kBandGap = 8;

// What the input side (the background thread) tells the game's own thread.
InputLatch latch;
std::mutex wake_lock;
std::condition_variable wake_signal;
unsigned long input_count = 0;  // under wake_lock

void input_arrived()
{
    {
        std::lock_guard<std::mutex> hold(wake_lock);
        input_count++;
    }
    wake_signal.notify_all();
}

// The fast-forward's two ways, as the input side hears of them.
std::atomic<bool> tab_down{false}, right_down{false};

bool fast_forward() { return tab_down || right_down; }

void on_mouse(int flags)
{
    if (flags & MOUSE_FLAG_LEFT_DOWN) latch.button(true, mouse_x, mouse_y);
    if (flags & MOUSE_FLAG_LEFT_UP) latch.button(false, mouse_x, mouse_y);
    if (flags & MOUSE_FLAG_RIGHT_DOWN) right_down = true;
    if (flags & MOUSE_FLAG_RIGHT_UP) right_down = false;
    input_arrived();
}

void on_key(int scancode)
{
    const int code = scancode & 0x7f;
    const bool down = (scancode & 0x80) == 0;
    if (code == KEY_TAB) tab_down = down;
    latch.key(code, down);
    input_arrived();
}

// How many times as fast a hurried pause runs.
constexpr int kFastForward = 4;

// Sleeps of a pause are cut into slices of at most this, so that a signal to
// end the game ends a long pause soon even when it reaches another thread.
constexpr auto kSleepSlice = std::chrono::milliseconds(50);

// Until end, or until a signal ends the game.
void sleep_until(Clock::time_point end)
{
    while (end_signal() == 0) {
        const auto now = Clock::now();
        if (now >= end) return;
        const auto until = std::min(end, now + kSleepSlice);
        auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(until.time_since_epoch()).count();
        timespec at = {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
    }
}

// A pause of length (its own time) counted from start, run four times as fast
// while the fast-forward is held; returns the moment it ended.  The game's
// time goes on at the pace seen when the fast-forward was last looked at,
// and it is looked at again whenever input arrives, so that a press or a
// release of Tab or the right button changes the pace at once.
Clock::time_point sleep_paced(Clock::time_point start, Clock::duration length)
{
    using Fine = std::chrono::duration<double, std::nano>;
    Fine left = length;            // of the game's own time
    Clock::time_point at = start;  // the game's time is counted up to here
    int rate = fast_forward() ? kFastForward : 1;
    for (;;) {
        const auto now = Clock::now();
        const Fine spent = (now - at) * rate;
        if (spent >= left) return at + std::chrono::duration_cast<Clock::duration>(left / rate);
        left -= spent;
        at = now;
        if (end_signal() != 0) return now;
        rate = fast_forward() ? kFastForward : 1;
        const auto end = now + std::chrono::duration_cast<Clock::duration>(left / rate);
        std::unique_lock<std::mutex> hold(wake_lock);
        const unsigned long seen = input_count;
        wake_signal.wait_until(hold, std::min(end, now + kSleepSlice),
                               [seen] { return input_count != seen || end_signal() != 0; });
    }
}

// One step of a fade every few milliseconds: the palette the library's fade
// would show after the time gone by, on the game's hurried time.
void paced_fade(const RGB *from, const RGB *to, int speed)
{
    PALETTE step;
    const auto start = Clock::now();
    auto at = start;
    double game_ms = 0;
    int last = -1;
    for (;;) {
        const auto now = Clock::now();
        game_ms += std::chrono::duration<double, std::milli>(now - at).count() * (fast_forward() ? kFastForward : 1);
        at = now;
        // as the library's own: speed / 2 64ths of the way per 70 Hz retrace
        const int c = static_cast<int>(game_ms * 70 / 1000) * speed / 2;
        if (c >= 64 || end_signal() != 0) break;
        if (c != last) {
            fade_interpolate(from, to, step, c, 0, PAL_SIZE - 1);
            set_palette_range(step, 0, PAL_SIZE - 1, FALSE);
            scaled::sync();  // the enlarged picture through the new palette
            last = c;
        }
        sleep_until(Clock::now() + std::chrono::milliseconds(2));
    }
    set_palette_range(to, 0, PAL_SIZE - 1, FALSE);
    scaled::sync();
}

// Whatever the game drew goes to the window system now; input that the game's
// own thread read off the connection is handed to the background thread.
void send_to_window(bool wait_for_server)
{
    scaled::sync();
    if (!_xwin.display) return;
    XLOCK();
    if (wait_for_server)
        XSync(_xwin.display, False);
    else
        XFlush(_xwin.display);
    bool queued = XEventsQueued(_xwin.display, QueuedAlready) > 0;
    XUNLOCK();
    if (queued) wake_background_thread();
}

// First and last column in which two rows of n bytes differ; false when none.
bool row_difference(const unsigned char *a, const unsigned char *b, int n, int &first, int &last)
{
    if (std::memcmp(a, b, n) == 0) return false;
    first = 0;
    while (a[first] == b[first]) first++;
    last = n - 1;
    while (a[last] == b[last]) last--;
    return true;
}

// The keyboard driver opens the window system's input method, which reads
// the locale's whole compose table (some 20 ms at start).  The game reads no
// text, only keys held or pressed: the input method gets an empty table, and
// the setting is put back at once for the programs the game may start.
void install_keyboard_quickly()
{
    const char *was = getenv("XCOMPOSEFILE");
    const std::string kept = was ? was : "";
    setenv("XCOMPOSEFILE", "/dev/null", 1);
    install_keyboard();
    if (was)
        setenv("XCOMPOSEFILE", kept.c_str(), 1);
    else
        unsetenv("XCOMPOSEFILE");
}

// The picture of the window the library shares with the X server lives in a
// System V shared-memory segment that the library marks for removal only
// when it shuts down; between its shmget and any mark of ours there are some
// milliseconds of start-up in which a kill (SIGKILL, a fault, the display
// lost) leaves 1.2 MB in the system until reboot, and once the system's limit
// is reached no program gets shared memory for its pictures.
//
// For a 640x480 window the shared memory brings nothing the player can see:
// an update of the whole window through the connection instead takes about
// a millisecond more (see bench/fade_time.sh).  The library uses it only on a
// display it takes for local, a name that starts with ":" or "unix:"; while
// the window is made, the display is named to it in the equal form "unix/:N",
// which it takes for another machine's, and the name is put back at once for
// the programs the game may start.
class NoSharedScreen {
public:
    NoSharedScreen()
    {
        const char *was = getenv("DISPLAY");
        if (!was) return;
        kept_ = was;
        had_ = true;
        if (kept_[0] == ':')
            setenv("DISPLAY", ("unix/" + kept_).c_str(), 1);
        else if (kept_.compare(0, 5, "unix:") == 0)
            setenv("DISPLAY", ("unix/" + kept_.substr(4)).c_str(), 1);
    }
    ~NoSharedScreen()
    {
        if (had_) setenv("DISPLAY", kept_.c_str(), 1);
    }
    NoSharedScreen(const NoSharedScreen &) = delete;
    NoSharedScreen &operator=(const NoSharedScreen &) = delete;

private:
    std::string kept_;
    bool had_ = false;
};

// A graphics mode.  Full screen needs the display taken for local (the mode
// switch is only tried there), and so has the shared picture; its segment is
// marked for removal as soon as both sides have attached it (the library
// waits for the server's attach before set_gfx_mode returns), so that it goes
// with the last of them.
bool set_mode(int card)
{
    const bool windowed = card == GFX_AUTODETECT_WINDOWED;
    {
        std::unique_ptr<NoSharedScreen> no_shm(windowed ? new NoSharedScreen : nullptr);
        if (set_gfx_mode(card, 640, 480, 0, 0) != 0) return false;
    }
    XLOCK();
    if (_xwin.display && _xwin.use_shm && _xwin.shminfo.shmid >= 0) shmctl(_xwin.shminfo.shmid, IPC_RMID, nullptr);
    XUNLOCK();
    return true;
}

class AllegroBackend : public Backend {
public:
    bool init_library() override
    {
        calm_background_thread();
        hold_end_signals();
        const bool started = allegro_init() == 0;
        catch_end_signals();
        if (!started) return false;
        watch_window_system();
        install_keyboard_quickly();
        keyboard_lowlevel_callback = on_key;
        tab_down = key[KEY_TAB] != 0;
        return true;
    }

    bool open_window() override
    {
        set_color_depth(8);
        set_color_conversion(COLORCONV_NONE);
        xwin_set_window_name("quorv", "quorv");
        if (!set_mode(GFX_AUTODETECT_WINDOWED)) return false;
        set_window_title("quorv");
        scaled::describe_window();
        // The timer after the first mode: with it installed, the library's
        // own setting of the default palette in set_gfx_mode waits for a
        // simulated retrace (up to 14 ms, twice) before the window shows.
        // Nothing before this point needs it: the window system's keyboard
        // driver repeats no keys itself, and no pointer, sound or fade is
        // set up yet.
        install_timer();
        // Enlarged for the display, unless the setting is 1 or the display
        // cannot take it: then Allegro shows the picture itself.
        scaled::start();
        return true;
    }

    bool open_fullscreen() override
    {
        if (scaled::active()) return scaled::fullscreen();
        if (set_mode(GFX_AUTODETECT)) {
            scaled::describe_window();
            return true;
        }
        // The window may be gone after a failed switch: bring it back.
        set_mode(GFX_AUTODETECT_WINDOWED);
        return false;
    }

    void install_sound_device() override
    {
        // Without a sound card Allegro picks its "no sound" driver and the game
        // plays on silently.  The sound libraries' own complaints about the
        // missing device are kept off the terminal.
        fflush(stderr);
        int saved = dup(2);
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 2);
        // Each voice at its full level: the samples carry the mix, with their
        // own headroom (Allegro's default halves every voice once more).
        set_volume_per_voice(0);
        if (install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) != 0) install_sound(DIGI_NONE, MIDI_NONE, nullptr);
        fflush(stderr);
        if (saved >= 0) {
            dup2(saved, 2);
            close(saved);
        }
        if (null >= 0) close(null);
    }

    void install_pointer_device() override
    {
        // The window system draws the pointer where it can, so that frames
        // copied to the screen never wipe it.
        install_mouse();
        enable_hardware_cursor();
        latch.button((mouse_b & 1) != 0, mouse_x, mouse_y);
        right_down = (mouse_b & 2) != 0;
        mouse_callback = on_mouse;
    }
    void set_pointer_sprite(BITMAP *sprite) override { set_mouse_sprite(sprite); }
    void shutdown_library() override
    {
        mouse_callback = nullptr;
        keyboard_lowlevel_callback = nullptr;
        scaled::stop();
        allegro_exit();
    }

    void wait(int ms) override
    {
        latch.pause_begins();
        rest_on_timeline(ms, false);
        latch.pause_ends();
    }

    void pass_wait(int ms, bool steady) override
    {
        rest_on_timeline(ms, steady);
        latch.rest_ends();
    }

    void yield() override
    {
        send_to_window(false);
        latch.rest_begins();
        std::unique_lock<std::mutex> hold(wake_lock);
        wake_signal.wait_until(hold, Clock::now() + std::chrono::milliseconds(kYieldMs),
                               [this] { return input_count != input_seen_ || end_signal() != 0; });
        input_seen_ = input_count;
        hold.unlock();
        latch.rest_ends();
    }

    void present(BITMAP *canvas) override
    {
        if (!screen || !canvas) return;
        // What the game drew onto the screen itself since the last rest (a
        // flash) shows before the canvas covers it, as Allegro shows it.
        scaled::sync();
        if (canvas->w < 640 || canvas->h < 480 || screen->w < 640 || screen->h < 480 ||
            bitmap_color_depth(canvas) != 8 || bitmap_color_depth(screen) != 8) {
            blit(canvas, screen, 0, 0, 0, 0, 640, 480);
            send_to_window(true);
            return;
        }
        // Only the rows that differ from what the screen shows are sent, in
        // bands from the first to the last column that differs.
        struct Band {
            int top, bottom, left, right;
        };
        Band bands[480 / (kBandGap + 1) + 2];
        int count = 0;
        acquire_bitmap(screen);
        for (int y = 0; y < 480; y++) {
            int first, last;
            if (!row_difference(canvas->line[y], screen->line[y], 640, first, last)) continue;
            Band *b = count > 0 ? &bands[count - 1] : nullptr;
            if (b && y - b->bottom <= kBandGap) {
                b->bottom = y;
                b->left = std::min(b->left, first);
                b->right = std::max(b->right, last);
            } else {
                bands[count++] = {y, y, first, last};
            }
        }
        release_bitmap(screen);
        if (count == 0) return;
        for (int n = 0; n < count; n++) {
            const Band &b = bands[n];
            blit(canvas, screen, b.left, b.top, b.left, b.top, b.right - b.left + 1, b.bottom - b.top + 1);
        }
        send_to_window(true);
    }

    void pointer_show(BITMAP *where) override
    {
        // Showing the window system's pointer where it is shown already would
        // only build the same X cursor again.
        if (where == _mouse_screen && (where == nullptr || (where == screen && (gfx_capabilities & GFX_HW_CURSOR))))
            return;
        show_mouse(where);
    }
    void pointer_scare() override { scare_mouse(); }
    void pointer_unscare() override { unscare_mouse(); }
    void pointer_move(int x, int y) override
    {
        if (scaled::active())
            scaled::warp(x, y);
        else
            position_mouse(x, y);
    }

    int mouse_buttons() override { return latch.button_held() ? 1 : 0; }
    int mouse_xpos() override
    {
        int x, y;
        return latch.pressed_at(x, y) ? x : mouse_x;
    }
    int mouse_ypos() override
    {
        int x, y;
        return latch.pressed_at(x, y) ? y : mouse_y;
    }
    bool key_down(int scancode) override
    {
        // A signal to end the game is Escape held from then on.
        if (scancode == KEY_ESC && end_signal() != 0) return true;
        if (InputLatch::kept(scancode)) return latch.key_held(scancode);
        return key[scancode] != 0;
    }
    bool key_typed(int scancode) override { return latch.take_press(scancode); }
    bool fast_forward_held() override { return fast_forward(); }

    void sound_play(SAMPLE *sample, int, int vol, int pan, int freq, int loop) override
    {
        if (sample) play_sample(sample, vol, pan, freq, loop);
    }
    void sound_stop(SAMPLE *sample, int) override
    {
        if (sample) stop_sample(sample);
    }

    void set_game_palette(const RGB *palette) override
    {
        set_palette_range(palette, 0, PAL_SIZE - 1, is_windowed_mode() ? FALSE : TRUE);
    }
    // The library's own fades; our own fade of the same steps when the
    // fast-forward is held as one begins (on the hurried time), or when the
    // enlarged picture must follow every step of the palette.
    void fade_in_to(const RGB *palette, int speed) override
    {
        if (!fast_forward() && !scaled::active()) return fade_in(palette, speed);
        paced_fade(black_palette, palette, std::max(1, speed));
    }
    void fade_out_from(int speed) override
    {
        if (!fast_forward() && !scaled::active()) return fade_out(speed);
        PALETTE now;
        get_palette(now);
        paced_fade(now, black_palette, std::max(1, speed));
    }

    void open_web_page(const std::string &url) override { spawn_detached("xdg-open", url); }

private:
    // A pause on the timeline (see wait), hurried by the fast-forward unless steady.
    void rest_on_timeline(int ms, bool steady)
    {
        send_to_window(false);
        latch.rest_begins();
        const auto now = Clock::now();
        const auto length = std::chrono::milliseconds(ms);
        const bool on_timeline = timeline_set_ && now >= timeline_ && now - timeline_ < length;
        const auto start = on_timeline ? timeline_ : now;
        timeline_set_ = true;
        if (steady) {
            timeline_ = start + length;
            sleep_until(timeline_);
        } else {
            timeline_ = sleep_paced(start, length);
        }
    }

    Clock::time_point timeline_;  // where the last pause ended
    bool timeline_set_ = false;
    unsigned long input_seen_ = 0;  // input_count at the end of the last rest
};

AllegroBackend allegro_one;
Backend *current = &allegro_one;

}  // namespace

Backend &backend() { return *current; }
void install_backend(Backend *b) { current = b ? b : &allegro_one; }

bool same_as_screen(BITMAP *canvas)
{
    if (!screen || !canvas || canvas->w < 640 || canvas->h < 480) return false;
    if (screen->w < 640 || screen->h < 480 || bitmap_color_depth(screen) != bitmap_color_depth(canvas)) return false;
    const int bytes = 640 * ((bitmap_color_depth(canvas) + 7) / 8);
    bool same = true;
    acquire_bitmap(screen);
    for (int y = 0; y < 480 && same; y++) {
        auto row = reinterpret_cast<const void *>(bmp_read_line(screen, y));
        same = std::memcmp(row, canvas->line[y], bytes) == 0;
    }
    bmp_unwrite_line(screen);
    release_bitmap(screen);
    return same;
}

bool spawn_detached(const char *program, const std::string &arg)
{
    // The page address goes to the program as one argument: no shell sees it.
    std::string path = find_on_path(program);
    if (path.empty()) return false;
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        // The child starts the program in a grandchild and ends, so that the
        // game never has to wait for the browser.
        setsid();
        if (fork() == 0) {
            int null = open("/dev/null", O_RDWR);
            if (null >= 0) {
                dup2(null, 0);
                dup2(null, 1);
                dup2(null, 2);
            }
            char *argv[] = {const_cast<char *>(path.c_str()), const_cast<char *>(arg.c_str()), nullptr};
            execv(path.c_str(), argv);
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace game
