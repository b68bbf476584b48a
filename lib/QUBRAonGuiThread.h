#pragma once

#include <functional>

// Runs `work` on the user-interface thread, where widgets live, and returns once it has run
// there; on that thread it runs at once. A worker waits meanwhile: a unit open on its server
// connection (a question in the middle of a job's unit) is kept busy as the window's thread
// keeps its own, so the server never takes a live unit's session for a dead program's.
void QUBRArunOnGuiThread(const std::function<void()>& work);
