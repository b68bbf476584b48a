#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

#include "ledger/LedgerFreshness.h"
#include "ledger/LedgerPass.h"

class LedgerWatchedWindow;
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
//
// A ledger whose rebuild is refused (a month's figure past what a row holds,
// LedgerPastRange) cannot be waited for: it is no longer watched, the person is told once,
// in a box naming the product or counterpart and month (by the first window to find it: one
// whose watch still holds that refusal as told keeps the others silent), and the line says
// that it cannot be recalculated. It still counts as not final, and is tried again whenever
// the window checks its ledgers afresh.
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
    // (at most LedgerFreshness's few); those are watched instead of any watched before,
    // but for the ones refused.
    QList<qint32> check(const QList<qint32>& codes);
    // The whole queue of the side, a short one brought up as check does: true while any
    // row is still marked.
    bool checkAll();
    // Stops waiting (the window shows nothing of a ledger any more).
    void clear();
    // Which codes the window shows figures of, for a refusal this workstation's pass tells
    // (LedgerNotices::rebuildRefused): unset, every code of the side (a list and its totals).
    void setShown(std::function<bool(qint32 code)> shows) { shows_ = std::move(shows); }

    bool waiting() const { return waitingAll_ || !watched_.isEmpty(); }
    const QList<qint32>& watched() const { return watched_; }
    // What the window shows of the wait: that it waits, or, once only refused ledgers are
    // left, that they cannot be recalculated.
    QString signText() const;
    // That it waits for the ledgers to be rebuilt (for one marked elsewhere, not watched).
    QString waitText() const;
    // What `use` of the ledgers is refused with while they are not final: the first
    // refusal's word once one was found, else that they are being rebuilt.
    QString refusal(LedgerFreshness::Use use) const;
    QLabel* sign() const { return sign_; }

    // The rows of `list` whose code (`codeAt`) is still marked: "再計算中" in `columns`;
    // those codes, in list order.
    static QList<qint32> markRows(Side side, QUBRAlistBox* list, const std::function<qint32(int row)>& codeAt,
                                  const QList<int>& columns);
    // The rows of `list` whose code is one of `codes`: "再計算中" in `columns`; whether any was.
    static bool markCodes(QUBRAlistBox* list, const std::function<qint32(int row)>& codeAt,
                          const QList<int>& columns, const QSet<qint32>& codes);

    static inline int pollMs = 1000;  // tests shorten it

signals:
    // What was waited for is final now: the window reads it again.
    void settled();

private:
    void look();
    void showWaiting();
    // Keeps the refusals of `refused` and those found before of codes still in `left`;
    // the codes of `left` not refused are returned.
    QList<qint32> keepRefused(const QList<qint32>& left, const LedgerFreshness::Refused& refused);
    // The box of the refusals not told yet, once the window's work in hand is done.
    void tellRefused();
    // Whether another open window's watch has told `word` of a ledger it still finds refused.
    bool toldElsewhere(const QString& word) const;
    // `rebuilt` here by a check, which the window reads next.
    void readHere(const QList<qint32>& rebuilt);
    // A refusal found by this workstation's pass: kept, said by the line and told as found here.
    void takeRefusal(qint32 code, const QString& word);
    // This workstation's pass has rebuilt `code` (0: every ledger): a refusal of it is dropped,
    // the line says so no more and, with nothing else awaited, the window reads it again. False
    // when none was held.
    bool dropRefusal(qint32 code);

    Side side_;
    QPointer<QWidget> window_;
    QLabel* sign_ = nullptr;
    QString awaited_;
    QTimer* timer_ = nullptr;
    LedgerWatchedWindow* shown_ = nullptr;  // closed: no look
    QList<qint32> watched_;
    bool waitingAll_ = false;
    bool cursorSet_ = false;
    LedgerFreshness::Refused refused_;
    QSet<QString> told_;
    QStringList untold_;
    bool telling_ = false;
    std::function<bool(qint32)> shows_;
};
