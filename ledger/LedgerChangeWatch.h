#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

#include "ledger/LedgerPass.h"

class LedgerWatchedWindow;
class QTimer;
class QUBRAjobRunner;
class QUBRAlistBox;
class QUBRArecordSet;

// What an open list learns of ledgers changed by another workstation (or another program
// on this one), whose passes send it no notice: every pollMs it reads the marked rows of the
// side through the mark's index, and the rows of the queue table stamped lately (a pass
// stamps a row's DATEmodify with the database server's time as it clears the mark, and so
// does every other write of the row: QUBRAstampNow). A code stamped anew is told once through
// changed(); the list reads it again. A stamp is told once: one of the server's current second
// once that second is over. A mark is told once, at the first look that sees it: the list shows
// that ledger's figures as not final, reading and working out nothing for it; its figures are
// read once, when its rebuild is told. A rebuild that left the ledger's rows as they were (a
// name edited) is told as such: a list that shows only figures need not work them out again.
// What this workstation's own pass rebuilt it tells at once (LedgerNotices): the stamp the
// watch finds then is taken as told, so that a rebuild is told once, by the notice, however
// else it is seen; so is what a window's own check rebuilt, which the window reads at once
// (takeAsTold). (A stamp is of a second: another workstation's mark and rebuild of the same
// code within the second of a rebuild told or taken here leave the stamp as it was; a look
// that saw the mark lets go of the stamp, so they are told, and they go untold where no look
// did.)
class LedgerChangeWatch : public QObject {
    Q_OBJECT

public:
    using Side = LedgerPass::Side;

    // Starts looking at once; what is marked or stamped by then is taken as known.
    LedgerChangeWatch(Side side, QObject* parent);
    ~LedgerChangeWatch() override;

    // One look now, on this thread; true when it could read what it looks at. The timer's
    // looks read on a worker of the watch's own, so that a server that stops answering holds
    // no window: what one read is taken here once it is back.
    bool look();
    Side side() const { return side_; }

    // The codes of `codes` that rows of `list` show (`codeAt`), in list order.
    static QList<qint32> shownOf(const QUBRAlistBox* list, const std::function<qint32(int row)>& codeAt,
                                 const QList<qint32>& codes);
    // The watch of a window that shows one ledger, the code `shown` gives (none below 1):
    // `showNotFinal` once it is marked elsewhere (the window shows its figures as not final
    // and refuses its print, reading nothing), `readAgain` once it is rebuilt.
    static LedgerChangeWatch* forShown(Side side, QObject* window, std::function<qint32()> shown,
                                       std::function<void()> showNotFinal, std::function<void()> readAgain);

    // What the window's own check has just rebuilt and the window reads now (LedgerHoldWatch):
    // the stamps those codes carry are taken as told, so that no look tells them again.
    void takeAsTold(const QList<qint32>& codes);

    static inline int pollMs = 1000;  // tests shorten it
    // How far back a look reads the stamps: longer than any pass's commit can lag its stamp.
    static constexpr int kLagSeconds = 10;

signals:
    // Codes marked since the last look (their figures not final: nothing of them need be read
    // now), and codes whose rows were stamped since (either may be empty, not both);
    // `figuresKept`: those of `rebuilt` whose ledger rows no write touched (the record alone
    // was edited).
    void changed(const QList<qint32>& marked, const QList<qint32>& rebuilt, const QList<qint32>& figuresKept);
    // The notices of this workstation's pass (0: every ledger), for a window that does not
    // listen to them itself; a code the watch had told already is left out.
    void rebuiltHere(const QList<qint32>& codes);

private:
    void lookAside();
    bool apply(const QUBRArecordSet& rs);
    void heard(qint32 code);
    // Takes the stamps `codes` carry now as told; those whose stamp no look had told yet
    // (or that could not be read).
    QList<qint32> take(const QList<qint32>& codes);

    Side side_;
    QTimer* timer_ = nullptr;
    QUBRAjobRunner* runner_ = nullptr;  // the timer's looks, made when first due
    // Counts what this thread has read since (a look of its own, stamps taken as told): a look
    // of the worker read before it is left, as the next one reads again.
    int readHere_ = 0;
    struct Aside;                            // what the worker's look read, and readHere_ as it began
    std::shared_ptr<Aside> aside_;           // the look at work
    LedgerWatchedWindow* window_ = nullptr;  // closed: no look, no notice read
    bool primed_ = false;
    // Each marked code with its ledger rows as first seen while it was marked (their count and
    // newest stamp), with the server's second of that look: a ledger row stamped within it may
    // be the rebuild's.
    struct Ledger {
        QString key;
        QString second;
    };
    QHash<qint32, Ledger> marked_;
    QHash<qint32, QString> stamps_;
    QHash<qint32, Ledger> ledgerBefore_;  // of codes unmarked since the last look, not yet told
    QList<qint32> heardHere_;             // not yet told on through rebuiltHere
};
