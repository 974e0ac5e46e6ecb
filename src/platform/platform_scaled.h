// SPDX-License-Identifier: MIT
// The enlarged picture on the display (platform_scaled.cpp).
//
// Allegro's window stays the game's window: its keyboard, its title, its
// close button.  Over its whole inside lies a window of our own, dark, with
// the picture window centred in it; what Allegro's screen bitmap holds is
// sent there enlarged, the rows that changed only.  The pointer is ours over
// that window: its events are turned into game pixels and handed to Allegro's
// mouse state as its own driver would, and the pointer is drawn at the
// picture's scale.
#ifndef QUORV_PLATFORM_SCALED_H
#define QUORV_PLATFORM_SCALED_H

#include <allegro.h>

namespace game {
namespace scaled {

// Once Allegro's window is up.  False (and nothing changed) under the setting
// 1, or where the display cannot take our picture: Allegro shows its own.
bool start();
// Before the library shuts down.
void stop();
bool active();

// What Allegro's screen bitmap shows now, onto the display.
void sync();
// The window over the whole display; false (the window as it was) when the
// window system refuses.
bool fullscreen();
// The pointer to the middle of game pixel (x, y).
void warp(int x, int y);

// The class and name "quorv" and the icons on Allegro's window (at any scale).
void describe_window();

}  // namespace scaled
}  // namespace game

#endif
