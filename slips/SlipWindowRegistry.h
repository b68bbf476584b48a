#pragma once

#include <QObject>
#include <QVector>

#include <array>
#include <functional>

#include "data/SlipCodes.h"

class SlipWindow;

// The slip windows open in this program, per slip kind (1 estimate, 2 order
// received, 3 purchase order, 4 sales, 5 receipt, 6 purchase, 7 payment), at most
// ten per kind. Entries of a kind lie together from index 0 in the order the
// windows were opened; when one closes, those after it move down and their
// WINarrayNum follows. Each entry knows its window, so the slip code it answers
// for is the one the window shows now: a new slip, once saved, is found under its
// U_CODE. A window destroyed without reporting its close leaves the registry too.
// Whenever a window of a kind comes or goes, the open slip list of the kind sets its
// buttons again, so that they follow whether its selected slip is being edited.
//
// The windows of a kind are made by the factory that the kind's window registers;
// a kind without one cannot open windows yet: the request beeps and says so.
// Used on the user-interface thread only; it belongs to this running program and
// does not coordinate workstations.
class SlipWindowRegistry : public QObject {
    Q_OBJECT

public:
    static constexpr int kLimit = 10;
    using Factory = std::function<SlipWindow*()>;

    explicit SlipWindowRegistry(QObject* parent = nullptr);

    void setFactory(int kind, Factory factory);

    // Brings forward the window that shows the stored slip, or opens a new window
    // (start(slipCode, index), then shown), or at the limit beeps and says "限界です";
    // for a kind this version has no window of, it beeps and says that.
    void open(int kind, int slipCode);
    // Removes the entry at registryIndex; out-of-range indices are ignored.
    void close(int kind, int registryIndex);
    // True when the slip counts as being edited: any code below 1, or a registered
    // window of the kind that shows it.
    bool checkOpened(int kind, int slipCode) const;
    // Forgets every entry (the start-up of a company).
    void clear();

    int count(int kind) const;
    // The window at an index below the count, otherwise nullptr.
    SlipWindow* window(int kind, int index) const;
    // The slip code of the entry: the stored slip the window shows, else the code it
    // was opened with; 0 for an empty entry.
    int code(int kind, int index) const;

    static bool validKind(int kind) { return isSlipKind(kind); }

private:
    struct Entry {
        SlipWindow* window;
        QObject* object;  // the window as a QObject, to know it when it is destroyed
        int openedCode;
    };

    void removeAt(int kind, int index);
    void forget(QObject* object);

    std::array<QVector<Entry>, 8> kinds_;  // index 0 unused
    std::array<Factory, 8> factories_;
};
