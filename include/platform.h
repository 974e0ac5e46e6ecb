// SPDX-License-Identifier: MIT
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
#include <mutex>
#include <string>

namespace game {

// Presses that come and go between two polls.
//
// The window system tells of a press and of its release as they happen; the
// game looks at the button once a pass.  The latch keeps a press that was let
// go before any poll saw it: every poll up to the next rest sees the button
// held (at the place it went down), the polls after that rest see it up.  A
// press still held when a poll looks is just held, as it always was, and is
// never shown a second time.  Escape and F1 are kept the same way.
//
// Rests are of two kinds.  A poll loop's rest (a waiting screen's, a pass of
// the light bar or the solved screen) comes after a look at the button since
// the rest before: a tap inside it is kept for the loop's next look.  A
// fixed pause (a lead-in, a panel, a sign, an animation) comes without such
// a look: nothing on the screen answers during it, so a press that came and
// went while it lasted is let go when it ends, instead of being carried to
// whatever polls next.  A press still held when the pause ends is kept, and
// the keys are always kept (Escape ends the game from inside any pause).
//
// The keys a player types (the letters, Space, Enter) count by their presses:
// each press is taken once by the poll that asks for it, however long the
// key is held.  A press waits for the game through the pass it came in and
// the pass after (so that one made during a rest, or during a pass after its
// poll had looked, is not lost), and is spent at the rest after that; a fixed
// pause spends every typed press made before its end, so that a key typed while
// the game was showing something does not act afterwards.
class InputLatch {
public:
    // Told by the input side (any thread) as things happen.
    void button(bool down, int x, int y);
    void key(int scancode, bool down);
    // What the game's polls see.
    bool button_held();
    bool pressed_at(int &x, int &y);  // where a latched press went down, while it is shown
    bool key_held(int scancode);
    bool take_press(int scancode);  // a press of a typed key waiting for the game: taken
    // A rest between passes begins: a latched press already shown is spent.
    void rest_begins();
    // A wait of the game's own (wait(), never yield()): between these two
    // calls it is a rest as above; when no look at the button came since the
    // rest before, it is a fixed pause, and a press let go by its end is
    // dropped there.
    void pause_begins();
    // A rest ends: a new pass begins (the typed presses' count of passes).
    void rest_ends();
    void pause_ends();
    // Everything back to "nothing pressed, nothing pending".
    void clear();
    void forget_key(int scancode);

    // Escape and F1 are the keys the game reads held.
    static bool kept(int scancode) { return scancode == KEY_ESC || scancode == KEY_F1; }
    // The keys the game reads typed: the letters, Space and Enter.
    static bool typed(int scancode)
    {
        return (scancode >= KEY_A && scancode <= KEY_Z) || scancode == KEY_SPACE || scancode == KEY_ENTER ||
               scancode == KEY_ENTER_PAD;
    }

private:
    struct Track {
        int downs = 0;       // presses so far
        int seen = 0;        // presses a poll has seen
        bool down = false;   // held now
        bool shown = false;  // a press that came and went is shown until the next rest
        bool read();
    };
    Track &track(int scancode) { return scancode == KEY_ESC ? esc_ : f1_; }
    struct Press {
        bool down = false;     // held now
        bool waiting = false;  // a press the game has not taken
        long until = 0;        // the last pass it may be taken in
    };
    std::mutex lock_;
    Track mouse_, esc_, f1_;
    int press_x_ = 0, press_y_ = 0;
    bool looked_ = false;       // the button was polled since the last rest began
    bool fixed_pause_ = false;  // the pause under way follows no poll
    Press presses_[KEY_MAX];
    long pass_ = 0;  // passes begun so far
};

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

    // A pause of the game's own.  Pauses follow one timeline: one that comes
    // less than its own length after the end of the last pause ends exactly
    // ms after that end, so that a loop of a pause and some drawing runs at
    // the pause's rate whatever the drawing costs.  It never ends early.
    // While the player holds the fast-forward (Tab or the right button) a
    // pause runs four times as fast; that is looked at all through the pause,
    // so letting go brings the normal pace back at once.  Keys typed before
    // a pause ends are spent.
    virtual void wait(int ms) = 0;
    // The rest of one pass of a loop that runs at a pace (the light bar's
    // 20 ms, the twinkle of the solved screen): on the pauses' timeline, and
    // typed keys wait for the next pass as after a poll's rest.  A steady
    // pass (a human seat's spinning bar) is never hurried by the fast-forward.
    virtual void pass_wait(int ms, bool steady) = 0;
    // The rest between two polls of a waiting screen: 20 ms, or less when
    // input arrives first.
    virtual void yield() = 0;
    virtual void present(BITMAP *canvas) = 0;  // canvas onto the screen at (0, 0)
    virtual void pointer_show(BITMAP *where) = 0;
    virtual void pointer_scare() = 0;
    virtual void pointer_unscare() = 0;
    virtual void pointer_move(int x, int y) = 0;

    virtual int mouse_buttons() = 0;
    virtual int mouse_xpos() = 0;
    virtual int mouse_ypos() = 0;
    virtual bool key_down(int scancode) = 0;
    // A press of a typed key (InputLatch::typed) waiting for the game: taken.
    virtual bool key_typed(int scancode) = 0;
    // The fast-forward is held (Tab or the right button).
    virtual bool fast_forward_held() = 0;

    // A sample of the game's, handed over with the number of its asset (the
    // name it goes by in a test's record); sample may be nullptr (no asset
    // file loaded), and then nothing is heard.
    virtual void sound_play(SAMPLE *sample, int asset, int vol, int pan, int freq, int loop) = 0;
    virtual void sound_stop(SAMPLE *sample, int asset) = 0;

    // The palette set at once (a window has no retrace to wait for).
    virtual void set_game_palette(const RGB *palette) { set_palette(palette); }
    virtual void fade_in_to(const RGB *palette, int speed) = 0;
    virtual void fade_out_from(int speed) = 0;

    // Open a web page in the user's browser; nothing happens when it cannot.
    virtual void open_web_page(const std::string &url) = 0;
};

// The backend in use; the Allegro one unless a test driver installed its own.
Backend &backend();
void install_backend(Backend *b);  // nullptr puts the Allegro backend back

// Short forms used throughout the game.
inline void pause_ms(int ms) { backend().wait(ms); }
inline void pass_ms(int ms) { backend().pass_wait(ms, false); }
inline void steady_pass_ms(int ms) { backend().pass_wait(ms, true); }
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
inline bool key_typed(int scancode) { return backend().key_typed(scancode); }
inline void sound_play(SAMPLE *sample, int asset, int vol, int pan, int freq, int loop)
{
    backend().sound_play(sample, asset, vol, pan, freq, loop);
}
inline void sound_stop(SAMPLE *sample, int asset) { backend().sound_stop(sample, asset); }

// Once the library has opened its display: when the window system goes away
// (the X server ends or drops the connection), the game ends at once with one
// line on stderr and this status (platform_x11.cpp).
constexpr int kDisplayLostStatus = 3;
void watch_window_system();

// The end of the player's session or a stop asked from the terminal (SIGHUP,
// SIGINT, SIGQUIT, SIGTERM) is seen as Escape held: the game unwinds and shuts
// the library down in order, then ends by that signal (platform_signals.cpp).
// hold_end_signals() goes just before the library starts, catch_end_signals()
// just after, in place of the library's own handlers.
void hold_end_signals();
void catch_end_signals();
int end_signal();         // the signal that is ending the game, or 0
void end_if_signalled();  // once the game has unwound: end by that signal

// Before the library starts: its background thread runs its handlers when
// the window system has something to say and otherwise every 10 ms (with a
// sound driver to feed) or 50 ms, instead of looking every millisecond
// (platform_background.cpp).
void calm_background_thread();
// Have the background thread run its handlers now (input the game's own
// thread has read off the window system's connection waits in the queue).
void wake_background_thread();

// Start a program with arguments, without a shell; false when it cannot start.
bool spawn_detached(const char *program, const std::string &arg);

// True when a present of canvas would leave what screen shows unchanged.
bool same_as_screen(BITMAP *canvas);

}  // namespace game

#endif
