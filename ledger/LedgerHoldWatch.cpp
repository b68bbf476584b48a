#include "ledger/LedgerHoldWatch.h"

#include <QLabel>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include "ledger/LedgerFreshness.h"
#include "lib/AppContext.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAscreenFont.h"

LedgerHoldWatch::LedgerHoldWatch(Side side, QWidget* window, const QRect& signPlace, const QString& awaited)
    : QObject(window), side_(side), window_(window), awaited_(awaited) {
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
    if (side == Side::Accounts)
        // This workstation's own pass tells at once; a pass elsewhere is seen by the timer.
        connect(&App().ledgerNotices, &LedgerNotices::accountsRebuilt, this, [this](qint32 code) {
            if (waitingAll_ || watched_.contains(code)) look();
        });
}

LedgerHoldWatch::~LedgerHoldWatch() {
    if (cursorSet_ && window_) window_->unsetCursor();
}

QString LedgerHoldWatch::signText() const {
    return awaited_ + QStringLiteral("を") + LedgerFreshness::kRecalculating +
           QStringLiteral("です。終わりしだい表示し直します。");
}

QList<qint32> LedgerHoldWatch::check(const QList<qint32>& codes) {
    waitingAll_ = false;
    watched_ = LedgerFreshness::bringUp(side_, codes);
    showWaiting();
    return watched_;
}

bool LedgerHoldWatch::checkAll() {
    watched_.clear();
    waitingAll_ = !LedgerFreshness::bringUpAll(side_).isEmpty();
    showWaiting();
    return waitingAll_;
}

void LedgerHoldWatch::clear() {
    watched_.clear();
    waitingAll_ = false;
    showWaiting();
}

void LedgerHoldWatch::showWaiting() {
    const bool on = waiting();
    if (on && !timer_->isActive()) {
        timer_->setInterval(pollMs);
        timer_->start();
    } else if (!on) {
        timer_->stop();
    }
    if (sign_) {
        sign_->setText(on ? signText() : QString());
        sign_->setVisible(on);
        if (on) sign_->raise();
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
    if (!waiting()) return;
    // Rebuilt here when a holder has let go of its row, or its claim has aged out.
    const bool still = waitingAll_ ? !LedgerFreshness::bringUpAll(side_).isEmpty()
                                   : !LedgerFreshness::bringUp(side_, watched_).isEmpty();
    if (still) return;
    clear();
    emit settled();
}

QList<qint32> LedgerHoldWatch::markRows(Side side, QUBRAlistBox* list,
                                        const std::function<qint32(int)>& codeAt, const QList<int>& columns) {
    QList<qint32> shown;
    for (int r = 0; r < list->ListCount(); ++r) shown.append(codeAt(r));
    const QList<qint32> marked = LedgerFreshness::pending(side, shown);
    if (marked.isEmpty()) return marked;
    const QSet<qint32> held(marked.begin(), marked.end());
    for (int r = 0; r < list->ListCount(); ++r)
        if (held.contains(shown[r]))
            for (int c : columns) list->setCell(r, c, LedgerFreshness::kRecalculating);
    return marked;
}
