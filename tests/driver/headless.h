// SPDX-License-Identifier: MIT
// The headless test driver: runs the real game routines on memory bitmaps
// (Allegro's SYSTEM_NONE) with a virtual clock, a script of mouse and key
// states, and a record of what a player would have seen and heard.
//
//   Driver drv;                       // installs itself as the game's backend
//   drv.load_game();                  // asset file, bitmaps, key colours
//   drv.click_on_present(300, 415);   // script: press there at the next present
//   game::demoo();
//   EXPECT_EQ(drv.pages.size(), 1u);
//
// A wait advances the virtual clock and returns at once; a fade takes as long
// as Allegro's does (its speed in steps of a 70 Hz retrace).  Script steps fire
// in order, each when its trigger is met (a time after the previous step, the
// next present, or a condition).  A run that keeps waiting after its script
// has run out, or waits too long for a present or a condition that never
// comes, fails with a clear message (how long, and for what) instead of
// running on to the test's timeout.
#ifndef QUORV_TESTS_HEADLESS_H
#define QUORV_TESTS_HEADLESS_H

#include <allegro.h>

#include <deque>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform.h"

namespace drv {

// Thrown out of the game when a scripted run goes on after its script.
struct ScriptEnded : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Input {
    int x = 600, y = 10;      // away from every button
    int buttons = 0;          // 1 the left button, 2 the right (the fast-forward)
    std::set<int> keys;
};

struct FadeEvent {
    long start, end;          // virtual ms
    int speed;
    bool in;                  // fade_in (to a palette) rather than fade_out (to black)
};

struct SoundEvent {
    long t;                   // virtual ms
    int asset, vol, pan, freq, loop;
    bool stop;                // a stop_sample rather than a play
};

class Driver : public game::Backend {
public:
    Driver();
    ~Driver() override;

    // The game's start-up without its screens: the asset file, the four
    // 640x480 bitmaps, the palette and the key colours.
    void load_game();
    // The four 640x480 bitmaps, the state bitmap's working copy, the game
    // palette and the key colours, for an asset file already in datafile.
    static void set_up_screens();
    // Paths of the built files beside the test program.
    static std::string built_dat();
    static std::string built_state();

    /* Script ------------------------------------------------------- */
    using Action = std::function<void(Input &)>;
    // Fire act ms after the previous step fired (or after the start).
    Driver &after(long ms, Action act, std::string label = "");
    // Fire act at the next present after the previous step fired.
    Driver &on_present(Action act, std::string label = "");
    // Fire act as soon as cond holds (checked at every wait, yield, present and poll).
    Driver &when(std::function<bool()> cond, Action act, std::string label = "");

    // Common steps.
    Driver &move(int x, int y, long after_ms = 0);
    Driver &press(int x, int y, long after_ms = 0);   // move there with the button down
    Driver &release(long after_ms = 0);
    // At the next present: move to (x, y), press, and release hold_ms later.
    Driver &click_on_present(int x, int y, long hold_ms = 60);
    Driver &click_after(long ms, int x, int y, long hold_ms = 60);
    Driver &key_down_after(long ms, int scancode);
    Driver &key_up_after(long ms, int scancode);
    Driver &escape_after(long ms) { return key_down_after(ms, KEY_ESC); }
    // Let go of Escape and forget it was ever pressed (for a test that goes on
    // after an Escape; the game's own latch is escd).
    void forget_escape()
    {
        in.keys.erase(KEY_ESC);
        sync_latch();
        latch_.forget_key(KEY_ESC);
    }

    // How long a run may go on, in virtual ms, after its script has run out.
    long idle_limit_ms = 120000;
    // How long, in virtual ms, the game may go on while the next step waits
    // for a present or a condition (a step due at a time always comes).
    long step_limit_ms = 600000;
    // How long, in seconds of real time, one step may be waited for (or the
    // run go on after the script), whatever the virtual clock says.  Checked
    // by the sanitizers the game runs several times slower, and a whole game
    // of computer players after the script took 14-19 s there on a busy
    // machine: three times the allowance there.
#if defined(__SANITIZE_ADDRESS__)
    double wall_limit_s = 60;
#else
    double wall_limit_s = 20;
#endif

    // When set, a present of a canvas that the pointer is shown on puts the
    // pointer's picture on the screen at the pointer, as Allegro's
    // show_mouse(canvas) followed by a blit does (pointer_sprite, or a small
    // block of colour 255 when the game set none).
    bool draw_pointer = false;
    // When above 0: the virtual time no run may pass, whether or not its
    // script has run out (a step that waits for something that never comes).
    long run_limit_ms = 0;

    /* Record --------------------------------------------------------- */
    long now = 0;                       // the virtual clock, ms
    Input in;                           // the input the game sees now
    std::vector<int> waits;             // every wait of the game's own, in order (pauses and passes)
    long steady_passes = 0;             // the steady passes among them (a human's spinning bar)
    long hurried_ms = 0;                // virtual time the fast-forward saved
    long yielded_ms = 0;                // time spent in poll-pass rests
    // The rest going by now (steps that fire then land in it): none, a poll
    // pass's rest, the pass wait of a running bar or twinkle, a fixed pause.
    enum class Rest { none, yield, pass, pause } resting = Rest::none;
    int presents = 0;
    std::vector<SoundEvent> sounds;
    std::vector<std::string> pages;     // web pages asked for
    int fade_ins = 0, fade_outs = 0;
    std::vector<FadeEvent> fades;
    int shutdowns = 0;
    int fullscreen_requests = 0;
    bool fullscreen_works = true;       // what a switch to full screen answers
    BITMAP *pointer_on = nullptr;       // where the pointer is shown (nullptr hidden or scared)
    BITMAP *pointer_sprite = nullptr;
    int mouse_installs = 0;
    long polls = 0;
    long button_polls_held = 0;         // polls that saw the button held
    long button_polls_live = 0;         // of those, polls made while it really was down

    // Called at every wait (before the clock moves) and every present.
    std::function<void(int ms)> on_wait_hook;
    std::function<void()> on_present_hook;
    // Called at every sound played or stopped, once it is recorded.
    std::function<void(const SoundEvent &)> on_sound_hook;

    // The pointer is on the screen (shown there and not scared away).
    bool pointer_visible() const { return pointer_on == screen && screen != nullptr; }

    // Samples played (not stopped), optionally only those of one asset.
    std::vector<SoundEvent> played(int asset = -1) const;
    int count_played(int asset) const { return static_cast<int>(played(asset).size()); }
    long total_wait() const;

    /* Backend -------------------------------------------------------- */
    bool init_library() override { return true; }
    bool open_window() override { return true; }
    bool open_fullscreen() override;
    void install_sound_device() override {}
    void install_pointer_device() override { mouse_installs++; }
    void set_pointer_sprite(BITMAP *sprite) override { pointer_sprite = sprite; }
    void shutdown_library() override { shutdowns++; }
    void wait(int ms) override;
    void pass_wait(int ms, bool steady) override;
    void yield() override;
    void present(BITMAP *canvas) override;
    void pointer_show(BITMAP *where) override { pointer_on = where; }
    // As Allegro's: scare hides a pointer shown on the screen, unscare brings
    // back what the matching scare hid.
    void pointer_scare() override;
    void pointer_unscare() override;
    void pointer_move(int x, int y) override { in.x = x; in.y = y; }
    int mouse_buttons() override;
    int mouse_xpos() override;
    int mouse_ypos() override;
    bool key_down(int scancode) override;
    bool key_typed(int scancode) override;
    bool fast_forward_held() override { return in.keys.count(KEY_TAB) != 0 || (in.buttons & 2) != 0; }
    void sound_play(SAMPLE *sample, int asset, int vol, int pan, int freq, int loop) override;
    void sound_stop(SAMPLE *sample, int asset) override;
    void fade_in_to(const RGB *palette, int speed) override;
    void fade_out_from(int speed) override;
    void open_web_page(const std::string &url) override { pages.push_back(url); }

private:
    struct Step {
        enum Kind { AFTER, PRESENT, WHEN } kind;
        long ms;
        std::function<bool()> cond;
        Action act;
        std::string label;
        long added = 0;         // virtual ms when the test added it
        double wall_added = 0;  // real s when the test added it
    };
    std::deque<Step> script_;
    long step_base_ = 0;        // when the previous step fired
    int presents_at_base_ = 0;
    long idle_since_ = -1;      // when the script ran out
    long polls_without_time_ = 0;
    std::string last_fired_ = "(none)";
    // The game's own input latch, told of every change of in as the script
    // (or a test) makes it, so that a press inside a rest is kept as in a
    // real window.
    game::InputLatch latch_;
    bool latch_button_ = false;
    std::set<int> latch_keys_;   // the keys the latch was last told are down
    void sync_latch();
    std::vector<BITMAP *> scared_;  // what each open scare hid
    double wall_base_ = 0;      // real time (s) when the step now due became due
    long checks_ = 0;

    void add(Step s);
    std::string waiting_for() const;
    void fade(const RGB *to, int speed, bool fading_in);

    // The clock on by a pause of ms; hurried by the fast-forward when the
    // pause may be, four times as fast while it is held.
    void advance(long ms, bool may_hurry = false);
    void run_due_steps(bool at_present);
    void check_limits();
};

// Everything the game holds back to its values at program start, and the
// bitmaps and asset file of an earlier test released.
void reset_game();

// A fresh directory with the built asset file and a copy of the initial state
// file, as if the game were installed there; removed again at the end.
struct GameDir {
    GameDir();
    ~GameDir();
    std::string dir;
    std::string exe() const { return dir + "/quorv"; }
    std::string state() const { return dir + "/quorvelin.bmp"; }
};

// Pixel of a bitmap, or -1 outside it.
int px(BITMAP *b, int x, int y);

}  // namespace drv

#endif
