/*
 * Keeps a field in one of two states: search armed with code 0, or a row chosen. Return or Enter
 * runs the subclass's look-up while armed and goes to the window's key handler otherwise.
 * Subclasses hold the code and send the signal, so state changes here set the code before calling
 * codeChanged().
 */
#include "controls/EFcodeSearch.h"

#include <QPalette>
#include <QPointer>

#include "lib/QUBRAtext.h"

namespace {
const QColor kSet(0xFF, 0xFF, 0xFF);
const QColor kError(0xFF, 0xEE, 0xEE);
}  // namespace

EFcodeSearch::EFcodeSearch(QWidget* parent, const QColor& searching, bool otherKeysToWindow)
    : EFbase(parent), searching_(searching), otherKeysToWindow_(otherKeysToWindow) {}

// Arms only when a row was chosen, so further edits of a search word don't report a code change
// again.
void EFcodeSearch::Event_TextReplaced() {
    if (!FLGsearchEnable) armSearch();
    EFbase::Event_TextReplaced();
}

void EFcodeSearch::armSearch() {
    FLGsearchEnable = true;
    setCode(0);
    codeChanged();
    paint(searching_);
}

void EFcodeSearch::paint(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

void EFcodeSearch::Event_Open() {
    setText(QString());
    setCode(0);
    FLGsearchEnable = true;
    FLGneedWait = false;
    Event_open();
}

void EFcodeSearch::Event_open() {
    emit open();
}

bool EFcodeSearch::Event_KeyDown(const QString& key) {
    if (key != QString(QChar(13)) && key != QString(QChar(3))) {
        if (otherKeysToWindow_) keyDown(key);
        return false;
    }
    if (!FLGsearchEnable) {
        keyDown(key);
        return true;
    }
    // The look-up waits and shows its window: the field's own window may close meanwhile.
    const QPointer<EFcodeSearch> alive(this);
    // Any code below 1, cancelled or nothing chosen, leaves the search armed and the word in
    // place.
    const int n = runSearch(QUBRAmakeSearchStr(text()));
    if (!alive) return true;
    if (n < 1) {
        setFocus();
        return true;
    }
    setCode(n);
    QString shown;
    const bool found = readShown(n, &shown);
    if (!alive) return true;
    // Cleared before the text is set, so that Event_TextChange() would paint a chosen row and not
    // a search word.
    FLGsearchEnable = false;
    if (found) {
        setText(shown);
        paint(kSet);
    } else {
        setText(QStringLiteral("※　検索異常　※"));
        paint(kError);
    }
    codeChanged();
    // Listeners of codeChanged() may also destroy the field, hence the renewed tests.
    if (alive && !FLGneedWait) keyDown(key);
    if (alive) setCursorPosition(int(text().size()));
    return true;
}

void EFcodeSearch::Event_TextChange() {
    if (text().isEmpty()) {
        armSearch();
        return;
    }
    paint(FLGsearchEnable ? searching_ : kSet);
}

void EFcodeSearch::showCode(int code, const QString& shown) {
    setText(shown);
    setCode(code);
    FLGsearchEnable = code == 0;
    paint(FLGsearchEnable ? searching_ : kSet);
    codeChanged();
}
