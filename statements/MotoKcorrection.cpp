/*
 * Checks and stores a correction of one month's carried-over balance. check rolls the loaded
 * months forward from the corrected one and refuses an entry that would take a figure out of
 * range. write sets or withdraws the correction in the ledger row, marks the counterpart from that
 * month on and starts the ledger jobs. write repeats only the range test on the entry itself, so a
 * caller has to run check first to cover the later months.
 */
#include "statements/MotoKcorrection.h"

#include "data/MSTcust.h"
#include "controls/LedgerWindowFrame.h"
#include "data/MSTmotoK.h"
#include "ledger/LedgerPastRange.h"
#include "ledger/LedgerRowWriter.h"
#include "lib/AppContext.h"
#include "lib/LedgerJobs.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAoutcome.h"

namespace {

// Pointers to members let one write path serve all four column groups; flag and amount must belong
// to the same group.
struct Members {
    bool DMSTmotoK::*flag;
    QUBRAcurrency DMSTmotoK::*amount;
};

Members members(MotoKgroup g) {
    if (g.salesSide)
        return g.closingDayBasis ? Members{&DMSTmotoK::UD02FLGbeforeRepair, &DMSTmotoK::UD02beforeRepair}
                                 : Members{&DMSTmotoK::UM02FLGbeforeRepair, &DMSTmotoK::UM02beforeRepair};
    return g.closingDayBasis ? Members{&DMSTmotoK::SD02FLGbeforeRepair, &DMSTmotoK::SD02beforeRepair}
                             : Members{&DMSTmotoK::SM02FLGbeforeRepair, &DMSTmotoK::SM02beforeRepair};
}

}  // namespace

QString MotoKcorrection::refusalWord() {
    return QUBRAformat::pastRangeWord(QStringLiteral("訂正額"), -QUBRAcurrency::kLargestWhole,
                                      QUBRAcurrency::kLargestWhole);
}

QString MotoKcorrection::notWholeWord() {
    return LedgerWindowFrame::notWholeWord(QStringLiteral("訂正額"), -QUBRAcurrency::kLargestWhole,
                                           QUBRAcurrency::kLargestWhole);
}

qint64 MotoKcorrection::firstPastRange(const QVector<MotoKmonthList::Row>& months, int row,
                                       std::optional<qint64> entered) {
    if (row < 0 || row >= months.size()) return 0;
    // Whole yen in 64 bits: two figures inside the currency's range never pass them.
    qint64 carried = months[row].before.wholePart();
    // Newest first: the later months stand above the corrected one.
    for (int i = row; i >= 0; --i) {
        const MotoKmonthList::Row& m = months[i];
        // The corrected month uses the entry, or its carried balance when blank; a later month's
        // own correction replaces what is rolled into it. With 500 entered, 200 received, 300 sold
        // and 30 tax, afterMoney is 300 and closing 630, which the next newer month carries.
        const qint64 used = i == row            ? entered.value_or(carried)
                            : m.FLGbeforeRepair ? m.beforeRepair.wholePart()
                                                : carried;
        const qint64 received = m.received.wholePart(), sold = m.sold.wholePart(), tax = m.tax.wholePart();
        const qint64 afterMoney = used - received, closing = afterMoney + sold + tax;
        // A month without a row of its own carries the balance; the rebuild writes no row for it.
        if (m.U_CODE != 0 &&
            !LedgerRowWriter::holdsFigures({carried, received, afterMoney, sold, tax, sold + tax, closing},
                                           QUBRAcurrency::kLargestWhole))
            return m.key();
        // Passed on also from a month without a row, so the chain isn't broken there.
        carried = closing;
    }
    return 0;
}

QUBRAresult MotoKcorrection::check(const QVector<MotoKmonthList::Row>& months, int row, qint32 custU_CODE,
                                   std::optional<qint64> entered) {
    // Comes first, so that firstPastRange only rolls entries the currency can hold.
    if (entered && !QUBRAcurrency::holdsWhole(*entered)) return QUBRArefusal(refusalWord());
    const qint64 past = firstPastRange(months, row, entered);
    if (past == 0) return {};
    return QUBRArefusal(QStringLiteral("訂正額が大きすぎます。\n") +
                        LedgerPastRange::accounts(custU_CODE, past).message());
}

bool MotoKcorrection::withdraws(std::optional<qint64> entered, QUBRAcurrency carried) {
    // With 500 carried over, a blank or 500 withdraws, while 0 is a real correction to zero.
    return !entered || QUBRAcurrency::fromWhole(*entered) == carried;
}

QUBRAresult MotoKcorrection::write(qint32 ledgerU_CODE, qint32 custU_CODE, int monthKey, MotoKgroup group,
                                   std::optional<qint64> entered, QUBRAcurrency carried) {
    // Cut to the range it would store a figure the user did not type.
    if (entered && !QUBRAcurrency::holdsWhole(*entered)) return QUBRArefusal(refusalWord());
    const Members m = members(group);
    DMSTmotoK rec;
    rec.U_CODE = ledgerU_CODE;
    const bool off = withdraws(entered, carried);
    // Flag and amount are set together, so a withdrawn correction leaves no old amount behind.
    rec.*m.flag = !off;
    rec.*m.amount = off ? QUBRAcurrency() : QUBRAcurrency::fromWhole(*entered);
    QUBRAresult r = MSTmotoK().updateRecord(rec, {m.flag, m.amount});
    // The counterpart is marked even after a failed write, so its ledger is rebuilt
    // from what is stored.
    const QString firstDay = QStringLiteral("%1-%2-01")
                                 .arg(monthKey / 100, 4, 10, QChar(u'0'))
                                 .arg(monthKey % 100, 2, 10, QChar(u'0'));
    // A monthKey of 202405 marks from 2024-05-01; the padding keeps the month at two digits.
    r &= MSTcust().LIBsetUpdateDate(custU_CODE, firstDay);
    // Started after the mark is set, so the jobs can find it. Without a job runner the mark is
    // still written.
    if (LedgerJobs* jobs = App().ledgerJobs()) jobs->THREADstart();
    return r;
}
