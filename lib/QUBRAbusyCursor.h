#pragma once

// Shows the wait cursor while it lives, so a wait on the database (a lock held by
// another workstation, a reconnect) does not look like a frozen window. Only on the
// user-interface thread; elsewhere, and without a window system, it does nothing.
class QUBRAbusyCursor {
public:
    QUBRAbusyCursor();
    ~QUBRAbusyCursor();
    QUBRAbusyCursor(const QUBRAbusyCursor&) = delete;
    QUBRAbusyCursor& operator=(const QUBRAbusyCursor&) = delete;

    // How many guards show the cursor now (readable from any thread).
    static int active();

private:
    bool shown_ = false;
};
