#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <functional>

#include "ledger/LedgerPass.h"

class QTimer;
class QUBRAlistBox;

// What an open list learns of ledgers changed by another workstation (or another program
// on this one), whose passes send it no notice: every pollMs it reads the marked rows of the
// side through the mark's index, and the rows of the queue table stamped lately (a pass
// stamps a row's DATEmodify with the database server's time as it clears the mark, and so
// does every other write of the row: QUBRAstampNow). A code newly marked, or stamped anew,
// is told once through changed(); the list shows its figures as not final and reads them
// again. A stamp is told once: one of the server's current second once that second is over.
class LedgerChangeWatch : public QObject {
    Q_OBJECT

public:
    using Side = LedgerPass::Side;

    // Starts looking at once; what is marked or stamped by then is taken as known.
    LedgerChangeWatch(Side side, QObject* parent);

    // One look now (the timer's); true when it could read what it looks at.
    bool look();

    // The codes of `codes` that rows of `list` show (`codeAt`), in list order.
    static QList<qint32> shownOf(const QUBRAlistBox* list, const std::function<qint32(int row)>& codeAt,
                                 const QList<qint32>& codes);
    // The watch of a window that shows one ledger: `readAgain` once the code `shown` gives
    // (none below 1) is marked or rebuilt elsewhere. The window's own read shows a marked
    // one as not final and refuses its print, as for one marked here.
    static LedgerChangeWatch* forShown(Side side, QObject* window, std::function<qint32()> shown,
                                       std::function<void()> readAgain);

    static inline int pollMs = 1000;  // tests shorten it
    // How far back a look reads the stamps: longer than any pass's commit can lag its stamp.
    static constexpr int kLagSeconds = 10;

signals:
    // Codes marked since the last look, and codes whose ledgers were rebuilt since (either may
    // be empty, not both).
    void changed(const QList<qint32>& marked, const QList<qint32>& rebuilt);

private:
    Side side_;
    QTimer* timer_ = nullptr;
    bool primed_ = false;
    QSet<qint32> marked_;
    QHash<qint32, QString> stamps_;
};
