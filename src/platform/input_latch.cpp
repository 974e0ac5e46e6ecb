// SPDX-License-Identifier: MIT
// The input latch: a press let go before the game looked still counts once.
#include "platform.h"

namespace game {

bool InputLatch::Track::read()
{
    if (down) {
        // Held now: the press is seen as it is, and is spent.
        seen = downs;
        shown = false;
        return true;
    }
    if (shown) return true;
    if (downs != seen) {
        seen = downs;
        shown = true;
        return true;
    }
    return false;
}

void InputLatch::button(bool down, int x, int y)
{
    std::lock_guard<std::mutex> hold(lock_);
    if (down && !mouse_.down) {
        mouse_.downs++;
        press_x_ = x;
        press_y_ = y;
    }
    mouse_.down = down;
}

void InputLatch::key(int scancode, bool down)
{
    if (typed(scancode)) {
        std::lock_guard<std::mutex> hold(lock_);
        Press &p = presses_[scancode];
        if (down && !p.down) {
            p.waiting = true;
            p.until = pass_ + 1;
        }
        p.down = down;
        return;
    }
    if (!kept(scancode)) return;
    std::lock_guard<std::mutex> hold(lock_);
    Track &t = track(scancode);
    if (down && !t.down) t.downs++;
    t.down = down;
}

bool InputLatch::button_held()
{
    std::lock_guard<std::mutex> hold(lock_);
    looked_ = true;
    return mouse_.read();
}

bool InputLatch::pressed_at(int &x, int &y)
{
    std::lock_guard<std::mutex> hold(lock_);
    if (!mouse_.shown) return false;
    x = press_x_;
    y = press_y_;
    return true;
}

bool InputLatch::key_held(int scancode)
{
    if (!kept(scancode)) return false;
    std::lock_guard<std::mutex> hold(lock_);
    return track(scancode).read();
}

bool InputLatch::take_press(int scancode)
{
    if (!typed(scancode)) return false;
    std::lock_guard<std::mutex> hold(lock_);
    Press &p = presses_[scancode];
    if (!p.waiting) return false;
    p.waiting = false;
    return true;
}

void InputLatch::rest_begins()
{
    std::lock_guard<std::mutex> hold(lock_);
    mouse_.shown = esc_.shown = f1_.shown = false;
    looked_ = false;
    for (Press &p : presses_)
        if (p.until <= pass_) p.waiting = false;
}

void InputLatch::pause_begins()
{
    std::lock_guard<std::mutex> hold(lock_);
    fixed_pause_ = !looked_;
    mouse_.shown = esc_.shown = f1_.shown = false;
    looked_ = false;
}

void InputLatch::rest_ends()
{
    std::lock_guard<std::mutex> hold(lock_);
    pass_++;
}

void InputLatch::pause_ends()
{
    std::lock_guard<std::mutex> hold(lock_);
    // Nothing answered a press during a fixed pause: one let go by now is
    // over, and only a press still held goes on to the next look.
    if (fixed_pause_ && !mouse_.down) mouse_.seen = mouse_.downs;
    fixed_pause_ = false;
    // A key typed while the game was showing something does not act afterwards.
    pass_++;
    for (Press &p : presses_) p.waiting = false;
}

void InputLatch::clear()
{
    std::lock_guard<std::mutex> hold(lock_);
    mouse_ = esc_ = f1_ = Track();
    for (Press &p : presses_) p = Press();
}

void InputLatch::forget_key(int scancode)
{
    if (!kept(scancode)) return;
    std::lock_guard<std::mutex> hold(lock_);
    Track &t = track(scancode);
    t = Track();
}

}  // namespace game
