#pragma once

#include <functional>

class QWidget;

// A window of the program hidden while it has the keyboard gives the window system's keyboard
// focus straight to the window that takes the keys next, before it goes. Left to the window
// manager, the focus falls for a moment to the going window's frame, and a key typed then (a
// scan's Return right after the key that closed a tender window or a look-up) reaches no window
// at all. The next window is a modal one of the program's still shown, else the one that was
// active before; the toolkit's own activation follows as before. A key the window system had
// sent the going window, read once the toolkit has destroyed it, goes to the window that takes
// the keys then (the toolkit would drop it). Installed once on the application; where the
// window system has no such call (offscreen) nothing is sent.
namespace QUBRAkeyboardHandOver {

void install();

// Test seam: called in place of the window system for each hand-over, with the window given
// the keys and the one going; an empty function puts the window system back.
void setSink(std::function<void(QWidget* to, QWidget* going)> sink);

}  // namespace QUBRAkeyboardHandOver
