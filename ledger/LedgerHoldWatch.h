#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <functional>

#include "ledger/LedgerPass.h"

class QLabel;
class QTimer;
class QUBRAlistBox;
class QWidget;

// The wait of a window whose ledger figures are not final while their rows are marked
// (held by a pass elsewhere or of this workstation, or left by one that died). It never
// blocks: the free marked rows are rebuilt at once, and the held ones are watched on a
// timer, and on this workstation's rebuild notices, until none of them is marked any more;
// then settled() asks the window to read them again. While it waits, the window shows the
// busy cursor and one line saying what is awaited; a row whose holder stops stamping is
// taken over by the first look after its claim has aged out.
class LedgerHoldWatch : public QObject {
    Q_OBJECT

public:
    using Side = LedgerPass::Side;

    // `window` carries the busy cursor and the line, placed at `signPlace` (window
    // coordinates; a null place: the window shows signText() itself); `awaited` names
    // what is waited for ("取引先の残高").
    LedgerHoldWatch(Side side, QWidget* window, const QRect& signPlace, const QString& awaited);
    ~LedgerHoldWatch() override;

    // The codes of `codes` whose ledgers are not final now, after the free ones were rebuilt
    // (at most LedgerFreshness's few); those are watched instead of any watched before.
    QList<qint32> check(const QList<qint32>& codes);
    // The whole queue of the side, a short one brought up as check does: true while any
    // row is still marked.
    bool checkAll();
    // Stops waiting (the window shows nothing of a ledger any more).
    void clear();

    bool waiting() const { return waitingAll_ || !watched_.isEmpty(); }
    const QList<qint32>& watched() const { return watched_; }
    QString signText() const;
    QLabel* sign() const { return sign_; }

    // The rows of `list` whose code (`codeAt`) is still marked: "再計算中" in `columns`;
    // those codes, in list order.
    static QList<qint32> markRows(Side side, QUBRAlistBox* list, const std::function<qint32(int row)>& codeAt,
                                  const QList<int>& columns);

    static inline int pollMs = 1000;  // tests shorten it

signals:
    // What was waited for is final now: the window reads it again.
    void settled();

private:
    void look();
    void showWaiting();

    Side side_;
    QPointer<QWidget> window_;
    QLabel* sign_ = nullptr;
    QString awaited_;
    QTimer* timer_ = nullptr;
    QList<qint32> watched_;
    bool waitingAll_ = false;
    bool cursorSet_ = false;
};
