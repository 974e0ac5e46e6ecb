// quorv: the platform layer.
//
// Every wait, present, pointer call, input poll, sound and mode switch of the
// game goes through here.  The game runs on one Backend at a time: the
// Allegro backend drives a real window, sound card, mouse and keyboard; a test
// driver installs a headless backend with memory bitmaps, a virtual clock and
// scripted input (see tests/driver).
#ifndef QUORV_PLATFORM_H
#define QUORV_PLATFORM_H

#include <allegro.h>
#include <string>

namespace game {

class Backend {
public:
    virtual ~Backend() = default;

    // Library start-up: allegro_init, timer, keyboard.  False when it fails.
    virtual bool init_library() = 0;
    // The 640x480 8-bit window the game starts in.  False when it cannot be set.
    virtual bool open_window() = 0;
    // Full screen at 640x480; false (and the window kept) when it cannot be set.
    virtual bool open_fullscreen() = 0;
    virtual void install_sound_device() = 0;
    virtual void install_pointer_device() = 0;
    virtual void set_pointer_sprite(BITMAP *sprite) = 0;
    // The Escape exit: the library shut down.
    virtual void shutdown_library() = 0;

    virtual void wait(int ms) = 0;            // a pause of the game's own
    virtual void yield() = 0;                 // a short rest between polls
    virtual void present(BITMAP *canvas) = 0; // canvas onto the screen at (0, 0)
    virtual void pointer_show(BITMAP *where) = 0;
    virtual void pointer_scare() = 0;
    virtual void pointer_unscare() = 0;
    virtual void pointer_move(int x, int y) = 0;

    virtual int mouse_buttons() = 0;
    virtual int mouse_xpos() = 0;
    virtual int mouse_ypos() = 0;
    virtual bool key_down(int scancode) = 0;

    virtual void sound_play(int asset, int vol, int pan, int freq, int loop) = 0;
    virtual void sound_stop(int asset) = 0;

    virtual void fade_in_to(const RGB *palette, int speed) = 0;
    virtual void fade_out_from(int speed) = 0;

    // Open a web page in the user's browser; nothing happens when it cannot.
    virtual void open_web_page(const std::string &url) = 0;
};

// The backend in use; the Allegro one unless a test driver installed its own.
Backend &backend();
void install_backend(Backend *b);   // nullptr puts the Allegro backend back

// Short forms used throughout the game.
inline void pause_ms(int ms) { backend().wait(ms); }
inline void yield_pass() { backend().yield(); }
inline void present(BITMAP *canvas) { backend().present(canvas); }
inline void pointer_show(BITMAP *where) { backend().pointer_show(where); }
inline void pointer_scare() { backend().pointer_scare(); }
inline void pointer_unscare() { backend().pointer_unscare(); }
inline void pointer_move(int x, int y) { backend().pointer_move(x, y); }
inline int mouse_held() { return backend().mouse_buttons() & 1; }
inline int pointer_x() { return backend().mouse_xpos(); }
inline int pointer_y() { return backend().mouse_ypos(); }
inline bool key_held(int scancode) { return backend().key_down(scancode); }
inline void sound_play(int asset, int vol, int pan, int freq, int loop)
{
    backend().sound_play(asset, vol, pan, freq, loop);
}
inline void sound_stop(int asset) { backend().sound_stop(asset); }

// Once the library has opened its display: when the window system goes away
// (the X server ends or drops the connection), the game ends at once with one
// line on stderr and this status (platform_x11.cpp).
constexpr int kDisplayLostStatus = 3;
void watch_window_system();

// Before the library starts: its background thread wakes every 5 ms instead
// of every millisecond (platform_background.cpp).
void calm_background_thread();

// Start a program with arguments, without a shell; false when it cannot start.
bool spawn_detached(const char *program, const std::string &arg);

// True when a present of canvas would leave what screen shows unchanged.
bool same_as_screen(BITMAP *canvas);

}  // namespace game

#endif
