#pragma once

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <optional>

#include "ledger/LedgerPass.h"

// Whether the ledger figures of counterparts or products may be shown and printed as
// final: not while their rows are still marked for a rebuild. A pass that holds a row
// keeps its mark (in the taken form) until the rebuilt ledger is committed, so a row
// claimed, also by a pass that died, counts as marked too. The windows that show or print
// ledger figures ask here; each answer is read afresh from the queue table.
class LedgerFreshness {
public:
    using Side = LedgerPass::Side;

    // The codes whose rebuild was refused (a month's figure past what a row holds,
    // LedgerPastRange), with the refusal's word: their ledgers stay marked, and cannot be
    // rebuilt until those figures change.
    using Refused = QMap<qint32, QString>;

    // The codes of `codes` whose ledgers are still to be rebuilt, in their order.
    static QList<qint32> pending(Side side, const QList<qint32>& codes);
    // Any row of the whole queue still to be rebuilt.
    static bool anyPending(Side side);
    // Every code of the queue still to be rebuilt, for a read that learns only afterwards
    // which codes it shows: none where the read failed (then nothing is final).
    static std::optional<QSet<qint32>> allPending(Side side);
    // Of the codes `shown` by rows read while the codes `atRead` were pending, those whose
    // rows hold figures from before a rebuild: pending at the read or when a check began
    // (`atCheck`), and not among those pending now (`marked`). A set not known (nullopt:
    // its read failed) counts as holding every code.
    static QList<qint32> rebuiltSince(const std::optional<QSet<qint32>>& atRead,
                                      const std::optional<QSet<qint32>>& atCheck, const QList<qint32>& shown,
                                      const QList<qint32>& marked);
    // The pending ones of `codes` rebuilt now on this thread, one by one through the
    // pass's claim (without waiting for a pass that holds one), at most `atMost` of them;
    // the codes still pending afterwards. A longer queue is left to the background passes.
    // `failure`, where given, gets the first rebuild that failed for another reason than
    // a pass holding its row (the database's), for the caller to tell; `refused`, where
    // given, every code whose rebuild was refused; `rebuilt`, where given, gets the codes
    // rebuilt here.
    static QList<qint32> bringUp(Side side, const QList<qint32>& codes, int atMost = 50,
                                 QUBRAresult* failure = nullptr, Refused* refused = nullptr,
                                 QList<qint32>* rebuilt = nullptr);

    // bringUp over the whole queue: its marked rows when there are at most `atMost`; the
    // codes still pending afterwards (some of them for a longer queue), empty for none.
    // The codes of `passOver` (known to be refused) are neither rebuilt nor counted.
    static QList<qint32> bringUpAll(Side side, int atMost = 50, QUBRAresult* failure = nullptr,
                                    Refused* refused = nullptr, const QSet<qint32>& passOver = {},
                                    QList<qint32>* rebuilt = nullptr);

    // Before a print of the ledgers of `codes` (of every row of the queue, for
    // readyToPrintAll): their marked ones brought up as bringUp does; false, after telling
    // the user once, while any is still being rebuilt: nothing is to be printed then.
    static bool readyToPrint(Side side, const QList<qint32>& codes);
    static bool readyToPrintAll(Side side);

    // Shown in place of a figure that is not final.
    static const QString kRecalculating;
    // What is refused while ledgers are not final.
    enum class Use { Print, Export };
    // Told once when `use` of the ledgers of `side` is refused: the reason where their
    // rebuild failed (`failure`, as bringUp gives it), else that they are being rebuilt.
    static QString refusal(Side side, Use use, const QUBRAresult& failure = {});
    // refusal() of the accounts' print while they are being rebuilt.
    static const QString kNoPrintYet;
};
