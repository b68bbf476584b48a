#include "ledger/LedgerHoldWatch.h"

#include <QLabel>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <utility>

#include "ledger/LedgerChangeWatch.h"
#include "ledger/LedgerFreshness.h"
#include "ledger/LedgerWatchedWindow.h"
#include "lib/AppContext.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAoutcome.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAseam.h"

namespace {

// The watches of the open windows, for a refusal to be told once whichever of them finds it.
QList<LedgerHoldWatch*>& openWatches() {
    static QList<LedgerHoldWatch*> watches;
    return watches;
}

}  // namespace

LedgerHoldWatch::LedgerHoldWatch(Side side, QWidget* window, const QRect& signPlace, const QString& awaited)
    : QObject(window), side_(side), window_(window), awaited_(awaited) {
    openWatches().append(this);
    if (!signPlace.isNull()) {
        sign_ = new QLabel(window);
        sign_->setGeometry(signPlace);
        sign_->setStyleSheet(QStringLiteral("color:#C00000;"));
        QUBRAsetScreenFont(sign_, 12);
        sign_->setWordWrap(true);
        sign_->hide();
    }
    timer_ = new QTimer(this);
    timer_->setInterval(pollMs);
    connect(timer_, &QTimer::timeout, this, &LedgerHoldWatch::look);
    shown_ = new LedgerWatchedWindow(window, timer_);
    // This workstation's own pass tells at once; a pass elsewhere is seen by the timer.
    if (AppExists())
        connect(&App().ledgerNotices,
                side == Side::Accounts ? &LedgerNotices::accountsRebuilt : &LedgerNotices::stockRebuilt, this,
                [this](qint32 code) {
                    if (!dropRefusal(code) && (waitingAll_ || watched_.contains(code))) look();
                });
    // A ledger marked after the window read it is shown as not final until its rebuild: one that
    // this workstation's pass cannot rebuild is said, as one the window's own check found.
    if (AppExists())
        connect(&App().ledgerNotices, &LedgerNotices::rebuildRefused, this,
                [this](bool stock, qint32 code, const QString& word) {
                    if (stock != (side_ == Side::Stock) || (shows_ && !shows_(code))) return;
                    if (!window_ || !window_->isVisible()) return;
                    takeRefusal(code, word);
                });
}

void LedgerHoldWatch::takeRefusal(qint32 code, const QString& word) {
    refused_.insert(code, word);
    watched_.removeAll(code);
    showWaiting();
    tellRefused();
}

bool LedgerHoldWatch::dropRefusal(qint32 code) {
    const QList<qint32> held = code == 0 ? refused_.keys() : QList<qint32>{code};
    QList<qint32> gone;
    for (qint32 c : held)
        if (refused_.contains(c)) gone << c;
    if (gone.isEmpty()) return false;
    // A notice may be older than the refusal: a ledger still marked stands refused.
    for (qint32 c : LedgerFreshness::pending(side_, gone)) gone.removeAll(c);
    if (gone.isEmpty()) return false;
    // Refused again later, it is told again.
    for (qint32 c : std::as_const(gone)) told_.remove(refused_.take(c));
    showWaiting();
    if (!waiting()) emit settled();
    return true;
}

LedgerHoldWatch::~LedgerHoldWatch() {
    openWatches().removeOne(this);
    if (cursorSet_ && window_) window_->unsetCursor();
}

QString LedgerHoldWatch::signText() const {
    if (!waiting() && !refused_.isEmpty())
        return awaited_ + QStringLiteral("を再計算できません。元帳の数字が桁あふれになります。");
    return waitText();
}

QString LedgerHoldWatch::waitText() const {
    return awaited_ + QStringLiteral("を") + LedgerFreshness::kRecalculating +
           QStringLiteral("です。終わりしだい表示し直します。");
}

QString LedgerHoldWatch::refusal(LedgerFreshness::Use use) const {
    return LedgerFreshness::refusal(side_, use,
                                    refused_.isEmpty() ? QUBRAresult() : QUBRArefusal(refused_.first()));
}

QList<qint32> LedgerHoldWatch::keepRefused(const QList<qint32>& left,
                                           const LedgerFreshness::Refused& refused) {
    LedgerFreshness::Refused kept;
    QList<qint32> rest;
    for (qint32 code : left) {
        if (const auto found = refused.constFind(code); found != refused.constEnd())
            kept.insert(code, *found);
        else if (const auto before = refused_.constFind(code); before != refused_.constEnd())
            kept.insert(code, *before);
        else
            rest << code;
    }
    refused_ = kept;
    return rest;
}

QList<qint32> LedgerHoldWatch::check(const QList<qint32>& codes) {
    waitingAll_ = false;
    LedgerFreshness::Refused refused;
    QList<qint32> rebuilt;
    const QList<qint32> left = LedgerFreshness::bringUp(side_, codes, 50, nullptr, &refused, &rebuilt);
    readHere(rebuilt);
    watched_ = keepRefused(left, refused);
    showWaiting();
    tellRefused();
    return left;
}

bool LedgerHoldWatch::checkAll() {
    watched_.clear();
    LedgerFreshness::Refused refused;
    QList<qint32> rebuilt;
    const QList<qint32> left = LedgerFreshness::bringUpAll(side_, 50, nullptr, &refused, {}, &rebuilt);
    readHere(rebuilt);
    waitingAll_ = !keepRefused(left, refused).isEmpty();
    showWaiting();
    tellRefused();
    return !left.isEmpty();
}

void LedgerHoldWatch::readHere(const QList<qint32>& rebuilt) {
    if (rebuilt.isEmpty() || !window_) return;
    // The window reads what its check rebuilt: its own change watch is not to tell that again.
    for (LedgerChangeWatch* changes : window_->findChildren<LedgerChangeWatch*>(Qt::FindDirectChildrenOnly))
        if (changes->side() == side_) changes->takeAsTold(rebuilt);
}

void LedgerHoldWatch::clear() {
    watched_.clear();
    waitingAll_ = false;
    refused_.clear();
    showWaiting();
}

bool LedgerHoldWatch::toldElsewhere(const QString& word) const {
    const QList<LedgerHoldWatch*>& watches = openWatches();
    return std::any_of(watches.begin(), watches.end(), [&](const LedgerHoldWatch* w) {
        // A closed window's watch, not yet destroyed, tells nobody any more.
        if (w == this || w->side_ != side_ || !w->window_ || !w->window_->isVisible() ||
            !w->told_.contains(word))
            return false;
        const auto& held = w->refused_;
        return std::find(held.cbegin(), held.cend(), word) != held.cend();
    });
}

void LedgerHoldWatch::tellRefused() {
    for (const QString& word : std::as_const(refused_))
        if (!told_.contains(word)) {
            told_.insert(word);
            if (!toldElsewhere(word)) untold_ << word;
        }
    if (untold_.isEmpty() || telling_) return;
    telling_ = true;
    // After the window has shown what it loaded, and never inside a look of the timer.
    QTimer::singleShot(0, this, [this] {
        const QString hint =
            side_ == Side::Stock
                ? QStringLiteral("その月までの伝票の数量か、在庫の訂正を直すと再計算できます。")
                : QStringLiteral("その月までの伝票の金額か、残高の訂正を直すと再計算できます。");
        while (!untold_.isEmpty()) {
            const QStringList words = std::exchange(untold_, {});
            QUBRAseam::beep();
            QUBRAmsgBox(awaited_ + QStringLiteral("を再計算できません。\n") + words.join(u'\n') + u'\n' +
                        hint);
        }
        telling_ = false;
    });
}

void LedgerHoldWatch::showWaiting() {
    const bool on = waiting();
    if (on && !timer_->isActive() && !shown_->closed()) {
        timer_->setInterval(pollMs);
        timer_->start();
    } else if (!on) {
        timer_->stop();
    }
    if (sign_) {
        const bool shown = on || !refused_.isEmpty();
        sign_->setText(shown ? signText() : QString());
        sign_->setVisible(shown);
        if (shown) sign_->raise();
    }
    if (window_ && on != cursorSet_) {
        // The window's own cursor: it still paints and answers while it waits.
        if (on)
            window_->setCursor(Qt::BusyCursor);
        else
            window_->unsetCursor();
        cursorSet_ = on;
    }
}

void LedgerHoldWatch::look() {
    // A box telling of a refusal is open: its window waits for it.
    if (!waiting() || telling_ || shown_->closed()) return;
    // Rebuilt here when a holder has let go of its row, or its claim has aged out; a ledger
    // found refused is waited for no more.
    LedgerFreshness::Refused refused;
    QList<qint32> still;
    QList<qint32> rebuilt;
    if (waitingAll_) {
        const QList<qint32> known = refused_.keys();
        still = LedgerFreshness::bringUpAll(side_, 50, nullptr, &refused,
                                            QSet<qint32>(known.begin(), known.end()), &rebuilt);
    } else {
        still = LedgerFreshness::bringUp(side_, watched_, 50, nullptr, &refused, &rebuilt);
    }
    for (auto r = refused.cbegin(); r != refused.cend(); ++r) refused_.insert(r.key(), r.value());
    still.removeIf([this](qint32 code) { return refused_.contains(code); });
    if (!still.isEmpty()) {
        if (!waitingAll_) watched_ = still;
        tellRefused();
        return;
    }
    watched_.clear();
    waitingAll_ = false;
    showWaiting();
    tellRefused();
    readHere(rebuilt);
    // Settled, but for the ledgers refused: the window reads them again and shows what is final.
    emit settled();
}

QList<qint32> LedgerHoldWatch::markRows(Side side, QUBRAlistBox* list,
                                        const std::function<qint32(int)>& codeAt, const QList<int>& columns) {
    QList<qint32> shown;
    for (int r = 0; r < list->ListCount(); ++r) shown.append(codeAt(r));
    const QList<qint32> marked = LedgerFreshness::pending(side, shown);
    if (marked.isEmpty()) return marked;
    (void)markCodes(
        list, [&shown](int r) { return shown[r]; }, columns, QSet<qint32>(marked.begin(), marked.end()));
    return marked;
}

bool LedgerHoldWatch::markCodes(QUBRAlistBox* list, const std::function<qint32(int)>& codeAt,
                                const QList<int>& columns, const QSet<qint32>& codes) {
    bool any = false;
    for (int r = 0; r < list->ListCount(); ++r)
        if (codes.contains(codeAt(r))) {
            any = true;
            for (int c : columns) list->setCell(r, c, LedgerFreshness::kRecalculating);
        }
    return any;
}
