/*
 * Keeps the open slip windows in one list per kind, so that a stored slip already on screen is
 * brought forward instead of opened twice. open() searches by code(), checks the limit and the
 * factory, then appends the entry and starts the window. An entry leaves through close(), or
 * through forget() when its QObject is destroyed first. Both renumber the windows behind the gap:
 * close() removes by index, so a stale WINarrayNum would take out another window's entry.
 */
#include "slips/SlipWindowRegistry.h"

#include <QWidget>

#include "lib/SlipWindow.h"
#include "lib/QUBRAdialogSheet.h"
#include "lib/QUBRAseam.h"
#include "slips/WlistDENPYO.h"

SlipWindowRegistry::SlipWindowRegistry(QObject* parent) : QObject(parent) {}

void SlipWindowRegistry::setFactory(int kind, Factory factory) {
    if (validKind(kind)) factories_[kind] = std::move(factory);
}

void SlipWindowRegistry::open(int kind, int slipCode) {
    if (!validKind(kind)) {
        QUBRAseam::beep();
        return;
    }
    QVector<Entry>& entries = kinds_[kind];
    // A code below 1 skips the search, so several unsaved slips can be open side by side.
    if (slipCode >= 1) {
        for (int i = 0; i < entries.size(); ++i) {
            if (code(kind, i) == slipCode) {
                entries[i].window->bringToFront();
                return;
            }
        }
    }
    // Tested after the search: with ten windows open, a slip among them still comes forward, and
    // an eleventh window is refused.
    if (entries.size() >= kLimit) {
        QUBRAseam::beep();
        QUBRAdialogSheet::shared().mainLoop(QStringLiteral("限界です"),
                                            QStringLiteral("これ以上伝票が開けません"),
                                            QStringLiteral("はい"), QString(), QString());
        return;
    }
    if (!factories_[kind]) {
        QUBRAseam::beep();
        QUBRAmsgBox(
            QStringLiteral("この版には%1伝票の画面はまだありません。\n%1伝票の登録・修正はできません。")
                .arg(WlistDENPYO::kindWord(kind)));
        return;
    }
    SlipWindow* window = factories_[kind]();
    if (!window) return;
    QObject* object = window->asWidget();
    // Registered before start(): whatever start() sets off (a dialog, another
    // window, its own close) already sees the window in its place.
    const int index = int(entries.size());
    entries.append({window, object, slipCode});
    connect(object, &QObject::destroyed, this, &SlipWindowRegistry::forget);
    window->start(slipCode, index);
    // start() may already have removed the window, so it is looked up by pointer again; the index
    // from before the call may now belong to another entry or to none.
    for (const Entry& e : kinds_[kind])
        if (e.window == window) {
            window->bringToFront();
            break;
        }
    WlistDENPYO::slipWindowsChanged(kind);
}

void SlipWindowRegistry::close(int kind, int registryIndex) {
    if (registryIndex < 0 || registryIndex >= kLimit || !validKind(kind)) return;
    // Only a registered window can leave; the count never goes below the windows held.
    if (registryIndex >= kinds_[kind].size()) return;
    removeAt(kind, registryIndex);
    WlistDENPYO::slipWindowsChanged(kind);
}

bool SlipWindowRegistry::checkOpened(int kind, int slipCode) const {
    if (slipCode < 1) return true;
    if (!validKind(kind)) return false;
    for (int i = 0; i < kinds_[kind].size(); ++i)
        if (code(kind, i) == slipCode) return true;
    return false;
}

void SlipWindowRegistry::clear() {
    for (QVector<Entry>& entries : kinds_) {
        // Without this, a window destroyed later would still call forget(). The windows themselves
        // stay open and keep their WINarrayNum.
        for (const Entry& e : entries) disconnect(e.object, nullptr, this, nullptr);
        entries.clear();
    }
}

int SlipWindowRegistry::count(int kind) const {
    return validKind(kind) ? int(kinds_[kind].size()) : 0;
}

SlipWindow* SlipWindowRegistry::window(int kind, int index) const {
    if (!validKind(kind) || index < 0 || index >= kinds_[kind].size()) return nullptr;
    return kinds_[kind][index].window;
}

int SlipWindowRegistry::code(int kind, int index) const {
    if (!validKind(kind) || index < 0 || index >= kinds_[kind].size()) return 0;
    const Entry& e = kinds_[kind][index];
    const int shown = e.window->currentSlipCode();
    // A window opened with 0 and saved as 57 answers 57; one opened with 57 answers 57 even while
    // it shows no stored slip.
    return shown >= 1 ? shown : e.openedCode;
}

void SlipWindowRegistry::removeAt(int kind, int index) {
    QVector<Entry>& entries = kinds_[kind];
    // Must come before the removal, while the entry still holds its object.
    disconnect(entries[index].object, nullptr, this, nullptr);
    entries.remove(index);
    // Removing index 1 of four moves entries 2 and 3 to 1 and 2, and their windows are told so.
    for (int j = index; j < entries.size(); ++j) entries[j].window->WINarrayNum = j;
}

void SlipWindowRegistry::forget(QObject* object) {
    for (SlipKind k : kAllSlipKinds) {
        QVector<Entry>& entries = kinds_[storedValue(k)];
        for (int i = 0; i < entries.size(); ++i) {
            // destroyed is emitted from the QObject destructor, when the window's own part is
            // already gone, so the pointer is compared and not followed.
            if (entries[i].object != object) continue;
            // The window is being destroyed: only the entries after it are touched.
            entries.remove(i);
            for (int j = i; j < entries.size(); ++j) entries[j].window->WINarrayNum = j;
            WlistDENPYO::slipWindowsChanged(storedValue(k));
            return;
        }
    }
}
