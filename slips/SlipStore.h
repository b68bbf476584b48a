#pragma once

#include <QDateTime>
#include <QStringList>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

#include "lib/QUBRAoutcome.h"
#include "slips/SlipDocument.h"

// Writes slips of any kind, header and lines, all or nothing: one transaction that
// write-locks the slip, line, customer and product tables (which also serialises the
// numbering between workstations) and reads the staff members' branches under a read
// lock. Several slips may go in one unit (a sale and the receipt that pays it), all
// stamped by one reading of the clock; within a caller's own unit the save joins it. A new slip is numbered
// per kind and calendar year; the header gets the columns its kind keeps; stored lines the document no longer
// holds are deleted, the others updated or inserted with their final numbers 1..n and the last-line flag; the
// ledger marks of the partner and of the products go down as the kind asks. Needs no window, so the register
// and the benchmarks use it too.
//
// A stored slip is written only while its header still carries the DATEmodify that
// the caller read when it opened the slip: a save from another workstation or
// another window in between makes this one ChangedElsewhere, with nothing written.
// Every save moves DATEmodify forward by at least a second, so no save goes unseen.
class SlipStore {
public:
    enum class Outcome {
        Saved,
        Gone,              // the stored slip is no longer there, or no longer of this kind
        ChangedElsewhere,  // the stored slip was saved by someone else since it was read
    };

    // What a unit wrote of one slip, by which to tell afterwards whether it is stored.
    struct Written {
        qint32 U_CODE = 0;
        qint32 Dcat = 0;
        bool isNew = false;
        QString X_Dno;
        QDateTime stamp;
        QVector<qint32> lineCodes;
    };

    // A failed statement is the result's failure: everything was rolled back (and told).
    // A failure whose outcome is unknown (the COMMIT got no answer) has `unsettled`: what the
    // unit wrote, for settle() before the slips are saved again, so they are not saved twice.
    struct [[nodiscard]] Result : QUBRAoutcome<Outcome> {
        using QUBRAoutcome<Outcome>::QUBRAoutcome;
        // Not saved (yet): a failure.
        Result()
            : QUBRAoutcome(QUBRAresult::failure(QString(), QStringLiteral("not saved")), Outcome::Saved) {}
        qint32 slipU_CODE = 0;
        QString X_Dno;
        QDateTime DATEmodify;       // the header's new stamp: the next save's `openedModify`
        QVector<qint32> lineCodes;  // the stored code of every line, in document order
        QVector<Written> unsettled;
    };

    // Saves `doc` (head.U_CODE below 1: a new slip of doc.kind()). `openedModify` is
    // the header's DATEmodify when the caller read it (not valid: no check);
    // `openedDate` the slip date it had then (a year of 1900 or before: none): the
    // marks go back to the earlier of it and the saved date. The totals are the
    // caller's (SlipRules::applyTotals); the store adds the slip number, the search
    // keys, the line numbers and the branch of the responsible staff member.
    static Result save(const SlipDocument& doc, const QDateTime& openedModify, const QDateTime& openedDate);

    // One slip of a unit, with what save() takes beside it.
    struct UnitSlip {
        SlipDocument doc;
        QDateTime openedModify;
        QDateTime openedDate;
        // An earlier slip of the unit (its index) whose key this one's uniqueIPu_code takes:
        // the sale a receipt pays. -1 for none.
        int pays = -1;
    };
    // Either every slip was saved (Saved, each one's result in `slips`) or none was:
    // `slip` names the one that was Gone or ChangedElsewhere, or whose write failed.
    struct [[nodiscard]] UnitResult : QUBRAoutcome<Outcome> {
        using QUBRAoutcome<Outcome>::QUBRAoutcome;
        UnitResult()
            : QUBRAoutcome(QUBRAresult::failure(QString(), QStringLiteral("not saved")), Outcome::Saved) {}
        int slip = -1;
        QVector<Result> slips;
        // What the unit wrote of each slip: when saved, and when unknown (outcomeUnknown()).
        QVector<Written> written;
    };
    // Saves `slips` in their order as one unit.
    static UnitResult saveAll(const QVector<UnitSlip>& slips);

    // Whether a unit whose outcome was unknown is stored: true when every slip is as it wrote
    // it, false when none is, nullopt when that cannot be told (yet).
    static std::optional<bool> settle(const QVector<Written>& written);
    // The same, read inside a unit the caller holds (its commit check).
    static std::optional<bool> storedAsWritten(const QVector<Written>& written);

    // What an edition keeps beside the lines (SlipDocument::extras) is written in the same
    // unit, once the lines have their codes: `write` gets the document, the stored code of
    // every line in document order and the codes of the stored lines the save deleted, and
    // its failure rolls the whole unit back. `tables` are the tables it writes (locked with
    // the rest). None unless an edition sets it.
    struct LineExtrasStep {
        QStringList tables;
        std::function<QUBRAresult(const SlipDocument&, const QVector<qint32>& lineCodes,
                                  const QVector<qint32>& deletedLines)>
            write;
    };
    static void setLineExtrasStep(LineExtrasStep step);
    static const LineExtrasStep& lineExtrasStep();

    // What a save locks, for a caller that holds saves in a unit of its own: the tables
    // written and those read.
    static QStringList writtenTables();
    static QStringList readTables();

    // Counts one print run of stored slip `slip` (MSThead::LIBcountPrintRun), which
    // also moves its DATEmodify. When `openedModify` still was the stored stamp, it
    // becomes the new one, so counting a print does not look like a change made
    // elsewhere; a stamp already behind stays behind, and the next save sees it.
    static QUBRAresult countPrintRun(qint32 slip, QDateTime& openedModify);

    // The date the ledger marks of a save go back to, as "yyyy-MM-dd": the first month
    // when the slip has no date from 1901 on.
    static QString markDate(const QDate& slipDate, const QDateTime& openedDate);
};
