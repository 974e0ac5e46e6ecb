// SPDX-License-Identifier: MIT
#include "headless.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "assets.h"
#include "quorv.h"

#ifndef QUORV_BUILD_DIR
#error "QUORV_BUILD_DIR names the build directory that holds the built assets"
#endif

namespace drv {

namespace {

// A poll pass's rest, as long as the real one.
constexpr int kYieldMs = 20;

// Seconds of real time since some fixed moment.
double wall_now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string ms_text(long ms) { return std::to_string(ms) + " ms"; }

// The library, once per test program, with a memory bitmap for a screen.
void ensure_library()
{
    static bool ready = false;
    if (ready) return;
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "headless driver: cannot start Allegro\n");
        std::abort();
    }
    set_color_depth(8);
    set_color_conversion(COLORCONV_NONE);
    // No graphics mode is set, so Allegro's global screen is filled in by hand. The colour depth
    // has to be set before this, because create_bitmap uses the depth current at the call.
    screen = create_bitmap(640, 480);
    clear_bitmap(screen);
    ready = true;
}

void destroy(BITMAP *&b)
{
    if (b) destroy_bitmap(b);
    b = nullptr;
}

}  // namespace

// Allegro must be running before reset_game frees bitmaps, and the driver becomes the backend
// last, once the globals are back at their start values.
Driver::Driver()
{
    wall_base_ = wall_now();
    ensure_library();
    reset_game();
    clear_bitmap(screen);
    game::install_backend(this);
}

// Installs nullptr without checking which driver is current, so two drivers must not overlap. The
// game's bitmaps and asset file stay allocated until the next reset_game.
Driver::~Driver() { game::install_backend(nullptr); }

std::string Driver::built_dat() { return std::string(QUORV_BUILD_DIR) + "/quorv.dat"; }
std::string Driver::built_state() { return std::string(QUORV_BUILD_DIR) + "/quorvelin.bmp"; }

void Driver::load_game()
{
    using namespace game;
    datafile = load_assets(built_dat());
    if (!datafile) throw std::runtime_error("headless driver: cannot load " + built_dat());
    set_up_screens();
}

// Needs datafile loaded, with the palette as its first object. The bitmap pointers are overwritten
// without being freed, so they should be null on entry, as reset_game leaves them.
void Driver::set_up_screens()
{
    using namespace game;
    buffer = create_bitmap(640, 480);
    bmp = create_bitmap(640, 480);
    bmpyyy = create_bitmap(640, 480);
    bmpyyyy = create_bitmap(640, 480);
    soup2 = create_bitmap(43, 32);
    clear_bitmap(buffer);
    clear_bitmap(bmp);
    set_palette(static_cast<RGB *>(datafile[0].dat));
    nohiddd();
}

/* Script ------------------------------------------------------------- */

void Driver::add(Step s)
{
    s.added = now;
    s.wall_added = wall_now();
    script_.push_back(std::move(s));
    idle_since_ = -1;
}

Driver &Driver::after(long ms, Action act, std::string label)
{
    add({Step::AFTER, ms, nullptr, std::move(act), std::move(label)});
    return *this;
}

Driver &Driver::on_present(Action act, std::string label)
{
    add({Step::PRESENT, 0, nullptr, std::move(act), std::move(label)});
    return *this;
}

Driver &Driver::when(std::function<bool()> cond, Action act, std::string label)
{
    add({Step::WHEN, 0, std::move(cond), std::move(act), std::move(label)});
    return *this;
}

Driver &Driver::move(int x, int y, long after_ms)
{
    return after(after_ms, [x, y](Input &input) { input.x = x; input.y = y; },
                 "move to " + std::to_string(x) + "," + std::to_string(y));
}

Driver &Driver::press(int x, int y, long after_ms)
{
    return after(after_ms, [x, y](Input &input) { input.x = x; input.y = y; input.buttons = 1; },
                 "press at " + std::to_string(x) + "," + std::to_string(y));
}

Driver &Driver::release(long after_ms)
{
    return after(after_ms, [](Input &input) { input.buttons = 0; }, "release");
}

Driver &Driver::click_on_present(int x, int y, long hold_ms)
{
    on_present([x, y](Input &input) { input.x = x; input.y = y; input.buttons = 1; },
               "click at " + std::to_string(x) + "," + std::to_string(y));
    return release(hold_ms);
}

Driver &Driver::click_after(long ms, int x, int y, long hold_ms)
{
    press(x, y, ms);
    return release(hold_ms);
}

Driver &Driver::key_down_after(long ms, int scancode)
{
    return after(ms, [scancode](Input &input) { input.keys.insert(scancode); },
                 "key down " + std::to_string(scancode));
}

Driver &Driver::key_up_after(long ms, int scancode)
{
    return after(ms, [scancode](Input &input) { input.keys.erase(scancode); },
                 "key up " + std::to_string(scancode));
}

// Only the front step is ever tested, so a later step whose trigger already holds still waits its
// turn. The loop goes on after each firing, which lets a run of steps with zero delay all fire in
// one call.
void Driver::run_due_steps(bool at_present)
{
    bool fired = true;
    while (fired && !script_.empty()) {
        fired = false;
        Step &s = script_.front();
        switch (s.kind) {
        case Step::AFTER: fired = now >= step_base_ + s.ms; break;
        // The count must have grown since the previous step fired, so a step reached during a
        // present waits for the following one.
        case Step::PRESENT: fired = at_present && presents > presents_at_base_; break;
        case Step::WHEN: fired = s.cond(); break;
        }
        if (fired) {
            // The action and label are taken out before pop_front destroys the step. The action
            // runs with its step already gone, so it may itself append steps to the script.
            Action act = std::move(s.act);
            last_fired_ = s.label.empty() ? "(unnamed step)" : s.label;
            script_.pop_front();
            act(in);
            // Telling the latch after every action keeps a press and its release apart even when
            // both fire within one wait.
            sync_latch();
            step_base_ = now;
            presents_at_base_ = presents;
            wall_base_ = wall_now();
            at_present = false;   // one present fires at most one present step
        }
    }
    // Marks the moment the script ran out, once. A run with no script at all is marked at its
    // first wait, present or button poll.
    if (script_.empty() && idle_since_ < 0) {
        idle_since_ = now;
        wall_base_ = wall_now();
    }
}

// The step the run waits for, as the failure messages name it.
std::string Driver::waiting_for() const
{
    if (script_.empty()) return "nothing (the script has run out)";
    const Step &s = script_.front();
    const std::string label = s.label.empty() ? "(unnamed step)" : s.label;
    switch (s.kind) {
    case Step::AFTER: return "'" + label + "', due " + ms_text(s.ms) + " after the previous step";
    case Step::PRESENT: return "'" + label + "', due at the next present";
    case Step::WHEN: return "'" + label + "', due when its condition holds";
    }
    return label;
}

// Each limit catches a different kind of hang: virtual time after the script, virtual time on one
// step, total virtual time, polling with the clock at rest, and real time.
void Driver::check_limits()
{
    const std::string where = " (at t=" + ms_text(now) + ", after " + std::to_string(presents) +
                              " presents; last step fired: " + last_fired_ + ")";
    if (script_.empty() && idle_since_ >= 0 && now - idle_since_ > idle_limit_ms) {
        throw ScriptEnded("headless driver: the script ran out at t=" + ms_text(idle_since_) +
                          " and the game was still running " + ms_text(now - idle_since_) + " later" + where);
    }
    if (!script_.empty() && script_.front().kind != Step::AFTER) {
        const Step &s = script_.front();
        // The later of the two moments counts. With the previous step fired at 1000, this one
        // added at 500000 and a limit of 600000, the run fails once now passes 1100000.
        const long since = std::max(step_base_, s.added);
        if (now - since > step_limit_ms)
            throw ScriptEnded("headless driver: the game ran " + ms_text(now - since) + " of virtual time waiting for " +
                              waiting_for() + ", which never came" + where);
    }
    if (run_limit_ms > 0 && now > run_limit_ms) {
        throw ScriptEnded("headless driver: the run passed its limit of " + std::to_string(run_limit_ms) +
                          " ms with its script waiting at: " +
                          (script_.empty() ? std::string("(no step)") : script_.front().label));
    }
    if (polls_without_time_ > 2000000) {
        throw ScriptEnded("headless driver: the game polled 2000000 times without any wait (busy loop), waiting for " +
                          waiting_for() + where);
    }
    // The real clock, now and then: a run may not go on for ever whatever
    // the virtual clock does.
    if (++checks_ % 256 == 0) {
        // Real time is measured from the last firing, the script's end or the adding of the front
        // step, whichever came last, so a long test passes as long as it keeps making progress.
        double since = wall_base_;
        if (!script_.empty()) since = std::max(since, script_.front().wall_added);
        const double spent = wall_now() - since;
        if (spent > wall_limit_s)
            throw ScriptEnded("headless driver: " + std::to_string(static_cast<int>(spent)) +
                              " s of real time went by waiting for " + waiting_for() + where);
    }
}

void Driver::advance(long ms, bool may_hurry)
{
    // Steps due part-way through a long wait fire at their own time, so that
    // input changes land where they would in real time; the fast-forward is
    // looked at again after each of them.  The pause is counted in quarters
    // of its own milliseconds: four of them go by in a virtual ms at the
    // normal pace, sixteen while hurried.
    long left = 4 * ms;
    const long from = now;
    for (;;) {
        const int per_ms = may_hurry && fast_forward_held() ? 16 : 4;
        const long end = now + (left + per_ms - 1) / per_ms;
        if (script_.empty() || script_.front().kind != Step::AFTER || step_base_ + script_.front().ms >= end) {
            now = end;
            hurried_ms += ms - (now - from);
            break;
        }
        const long at = std::max(now, step_base_ + script_.front().ms);
        left -= (at - now) * per_ms;
        now = at;
        run_due_steps(false);
    }
    polls_without_time_ = 0;
    run_due_steps(false);
    check_limits();
}

/* Backend -------------------------------------------------------------- */

void Driver::sync_latch()
{
    const bool button = (in.buttons & 1) != 0;
    if (button != latch_button_) latch_.button(button, in.x, in.y);
    latch_button_ = button;
    if (in.keys == latch_keys_) return;
    for (int key : latch_keys_)
        if (!in.keys.count(key)) latch_.key(key, false);
    for (int key : in.keys)
        if (!latch_keys_.count(key)) latch_.key(key, true);
    latch_keys_ = in.keys;
}

void Driver::wait(int ms)
{
    if (on_wait_hook) on_wait_hook(ms);
    sync_latch();
    latch_.pause_begins();
    waits.push_back(ms);
    resting = Rest::pause;
    advance(ms, true);
    resting = Rest::none;
    sync_latch();
    latch_.pause_ends();
}

void Driver::pass_wait(int ms, bool steady)
{
    if (on_wait_hook) on_wait_hook(ms);
    sync_latch();
    latch_.rest_begins();
    waits.push_back(ms);
    if (steady) steady_passes++;
    resting = Rest::pass;
    advance(ms, !steady);
    resting = Rest::none;
    sync_latch();
    latch_.rest_ends();
}

void Driver::yield()
{
    sync_latch();
    latch_.rest_begins();
    yielded_ms += kYieldMs;
    resting = Rest::yield;
    advance(kYieldMs);
    resting = Rest::none;
    sync_latch();
    latch_.rest_ends();
}

void Driver::present(BITMAP *canvas)
{
    blit(canvas, screen, 0, 0, 0, 0, 640, 480);
    if (draw_pointer && pointer_on == canvas && canvas != screen) {
        static BITMAP *block = nullptr;
        if (!block) {
            block = create_bitmap(8, 8);
            clear_to_color(block, 255);
        }
        // Drawn on the screen alone, leaving the game's canvas unmarked. The size given is larger
        // than the sprite, and Allegro clips it to the sprite and the screen edges.
        masked_blit(pointer_sprite ? pointer_sprite : block, screen, 0, 0, in.x, in.y, 640, 480);
    }
    presents++;
    if (on_present_hook) on_present_hook();
    run_due_steps(true);
    check_limits();
}

bool Driver::open_fullscreen()
{
    fullscreen_requests++;
    return fullscreen_works;
}

int Driver::mouse_buttons()
{
    polls++;
    polls_without_time_++;
    run_due_steps(false);
    check_limits();
    sync_latch();
    const bool held = latch_.button_held();
    // The two counts differ when the latch still reports a press that the script has already
    // released.
    if (held) button_polls_held++;
    if (held && (in.buttons & 1)) button_polls_live++;
    return held ? 1 : 0;
}

int Driver::mouse_xpos()
{
    int x, y;
    return latch_.pressed_at(x, y) ? x : in.x;
}

int Driver::mouse_ypos()
{
    int x, y;
    return latch_.pressed_at(x, y) ? y : in.y;
}

// Fires no script steps, so a loop that polls only keys sees no scripted change until a wait,
// yield, fade, present or button poll.
bool Driver::key_down(int scancode)
{
    polls_without_time_++;
    check_limits();   // a loop that polls only the keys (a choice without a wait) fails too
    sync_latch();
    // Escape and F1 go through the latch, as in a real window: a tap inside
    // a pause or a rest is seen at the next check.
    if (game::InputLatch::kept(scancode)) return latch_.key_held(scancode);
    return in.keys.count(scancode) != 0;
}

bool Driver::key_typed(int scancode)
{
    polls_without_time_++;
    run_due_steps(false);
    check_limits();
    sync_latch();
    return latch_.take_press(scancode);
}

// The game hands the platform each sample with its asset's number; the record
// keeps the number, so the two must be one object of the asset file.
static void check_sample(SAMPLE *sample, int asset)
{
    const bool known = game::datafile && asset >= 0 && asset < game::ASSET_COUNT;
    if (sample != (known ? static_cast<SAMPLE *>(game::datafile[asset].dat) : nullptr))
        throw std::runtime_error("headless driver: sound asset " + std::to_string(asset) +
                                 " was handed over with another object's sample");
}

void Driver::sound_play(SAMPLE *sample, int asset, int vol, int pan, int freq, int loop)
{
    check_sample(sample, asset);
    const SoundEvent ev{now, asset, vol, pan, freq, loop, false};
    sounds.push_back(ev);
    if (on_sound_hook) on_sound_hook(ev);
}

void Driver::sound_stop(SAMPLE *sample, int asset)
{
    check_sample(sample, asset);
    const SoundEvent ev{now, asset, 0, 0, 0, 0, true};
    sounds.push_back(ev);
    if (on_sound_hook) on_sound_hook(ev);
}

void Driver::pointer_scare()
{
    // A null entry is pushed when nothing was hidden, so nested pairs match up. After two scares
    // of a visible pointer, the first unscare pops null and leaves it hidden, and the second
    // brings it back.
    scared_.push_back(pointer_on == screen ? screen : nullptr);
    if (pointer_on == screen) pointer_on = nullptr;
}

void Driver::pointer_unscare()
{
    if (scared_.empty()) return;
    BITMAP *back = scared_.back();
    scared_.pop_back();
    if (back) pointer_on = back;
}

// Allegro's fade with the timer installed: the palette moves from one end to
// the other in 64ths, speed / 2 of them per 70 Hz retrace, each step set on a
// retrace of its own, until 64 is reached; the final palette takes one more
// retrace.  So a fade takes 128 / speed retraces (rounded up) and one: 143 ms
// at speed 15 (bench/fade_time.sh measures the real ones).  The clock moves
// on by that time (steps due meanwhile fire at their time); the game looks at
// nothing while it fades, so the palettes in between are not kept.
void Driver::fade(const RGB *to, int speed, bool fading_in)
{
    if (speed < 1) speed = 1;
    const long retraces = (128 + speed - 1) / speed + 1;
    FadeEvent ev{now, now, speed, fading_in};
    advance((retraces * 1000 + 35) / 70, true);
    set_palette(to);
    ev.end = now;
    fades.push_back(ev);
}

void Driver::fade_in_to(const RGB *palette, int speed)
{
    fade(palette, speed, true);
    fade_ins++;
}

void Driver::fade_out_from(int speed)
{
    fade(black_palette, speed, false);
    fade_outs++;
}

// A negative asset number matches every sample.
std::vector<SoundEvent> Driver::played(int asset) const
{
    std::vector<SoundEvent> out;
    for (const SoundEvent &s : sounds)
        if (!s.stop && (asset < 0 || s.asset == asset)) out.push_back(s);
    return out;
}

long Driver::total_wait() const
{
    long sum = 0;
    for (int w : waits) sum += w;
    return sum;
}

/* Helpers ---------------------------------------------------------------- */

void reset_game()
{
    using namespace game;
    if (datafile) unload_datafile(datafile);
    datafile = nullptr;
    destroy(buffer);
    destroy(bmp);
    destroy(bmpyyy);
    destroy(bmpyyyy);
    destroy(bmp777);
    destroy(bmp7777);
    destroy(soup);
    destroy(soup2);
    destroy(bmp842);
    reset_to_start();
}

GameDir::GameDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quorv-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in pattern, which is why it needs a writable
    // buffer.
    const char *made = mkdtemp(pattern.data());
    if (!made) throw std::runtime_error("cannot make a test directory");
    dir = made;
    std::filesystem::create_symlink(Driver::built_dat(), dir + "/quorv.dat");
    // The state file is copied, not linked, so a game that writes it leaves the built one
    // unchanged.
    std::filesystem::copy_file(Driver::built_state(), state());
}

GameDir::~GameDir()
{
    std::error_code ignored;
    // Gives the owner access again in case a test took it away, since remove_all could not empty
    // the directory otherwise. It removes the asset link itself, not the built file behind it.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(dir, ignored);
}

int px(BITMAP *b, int x, int y)
{
    if (!b || x < 0 || y < 0 || x >= b->w || y >= b->h) return -1;
    return getpixel(b, x, y);
}

}  // namespace drv
