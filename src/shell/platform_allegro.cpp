// The Allegro backend: a real window, the sound card, mouse and keyboard.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "quorv.h"


namespace game {

namespace {

// Milliseconds a poll pass rests when it has no wait of its own.  Allegro reads
// the mouse and keyboard every 10 ms in its own thread, so a press is still seen
// on the first pass after it happened, a few milliseconds later than without
// the rest; a waiting screen then costs about one percent of a core instead of
// a whole core.
constexpr int kYieldMs = 20;

class AllegroBackend : public Backend {
public:
    bool init_library() override
    {
        calm_background_thread();
        if (allegro_init() != 0) return false;
        watch_window_system();
        install_timer();
        install_keyboard();
        return true;
    }

    bool open_window() override
    {
        set_color_depth(8);
        set_color_conversion(COLORCONV_NONE);
        if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 640, 480, 0, 0) != 0) return false;
        set_window_title("quorv");
        return true;
    }

    bool open_fullscreen() override
    {
        if (set_gfx_mode(GFX_AUTODETECT, 640, 480, 0, 0) == 0) return true;
        // The window may be gone after a failed switch: bring it back.
        set_gfx_mode(GFX_AUTODETECT_WINDOWED, 640, 480, 0, 0);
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
    }
    void set_pointer_sprite(BITMAP *sprite) override { set_mouse_sprite(sprite); }
    void shutdown_library() override { allegro_exit(); }

    // A pause watches Escape in slices, so that a press let go before the
    // pause ends is still seen at the next check.
    void wait(int ms) override
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            rest(static_cast<unsigned>(std::min<long long>(left.count(), 10)));
            if (key[KEY_ESC]) escape_seen_ = true;
        }
    }
    void yield() override { rest(kYieldMs); }

    void present(BITMAP *canvas) override
    {
        if (same_as_screen(canvas)) return;
        blit(canvas, screen, 0, 0, 0, 0, 640, 480);
    }

    void pointer_show(BITMAP *where) override { show_mouse(where); }
    void pointer_scare() override { scare_mouse(); }
    void pointer_unscare() override { unscare_mouse(); }
    void pointer_move(int x, int y) override { position_mouse(x, y); }

    int mouse_buttons() override { poll_mouse(); return mouse_b; }
    int mouse_xpos() override { return mouse_x; }
    int mouse_ypos() override { return mouse_y; }
    bool key_down(int scancode) override
    {
        return key[scancode] != 0 || (scancode == KEY_ESC && escape_seen_);
    }

    void sound_play(int asset, int vol, int pan, int freq, int loop) override
    {
        if (datafile) play_sample(snd(asset), vol, pan, freq, loop);
    }
    void sound_stop(int asset) override
    {
        if (datafile) stop_sample(snd(asset));
    }

    void fade_in_to(const RGB *palette, int speed) override { fade_in(palette, speed); }
    void fade_out_from(int speed) override { fade_out(speed); }

    void open_web_page(const std::string &url) override { spawn_detached("xdg-open", url); }

private:
    bool escape_seen_ = false;
};

AllegroBackend allegro_one;
Backend *current = &allegro_one;

// Full path of a program found on PATH, or "" when there is none.
std::string find_on_path(const char *program)
{
    const char *path = getenv("PATH");
    if (!path) return "";
    std::string all(path);
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        std::string dir = all.substr(start, end - start);
        if (dir.empty()) dir = ".";
        std::string full = dir + "/" + program;
        if (access(full.c_str(), X_OK) == 0) return full;
        start = end + 1;
    }
    return "";
}

}  // namespace

Backend &backend() { return *current; }
void install_backend(Backend *b) { current = b ? b : &allegro_one; }

bool same_as_screen(BITMAP *canvas)
{
    if (!screen || !canvas || canvas->w < 640 || canvas->h < 480) return false;
    if (screen->w < 640 || screen->h < 480 || bitmap_color_depth(screen) != bitmap_color_depth(canvas))
        return false;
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
