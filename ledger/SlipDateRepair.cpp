#include "ledger/SlipDateRepair.h"

#include <QStringList>

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "data/MSTcolumnNames.h"
#include "data/SlipKindTraits.h"
#include "lib/QUBRAdate.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAseam.h"

namespace {
const QString kFromTheStart = QStringLiteral("1902-01-01 00:00:00");
const QString kWrongLength =
    QStringLiteral("not(length(date1)=19) or not(length(date2)=19) or not(length(date3)=19)");

// ---- The statements of the repair, one per step ----

// The slips with a date that is not whole. Ordered here, not by the engine, which would
// walk the customer index through every header.
const QString kSlipsToRepair =
    QStringLiteral("select U_CODE,date1,date2,date3,cust1U_CODE,Dcat from TBLhead where ") + kWrongLength;
// The slip's dates, only while one is still not whole.
const QString kRepairDates = QStringLiteral("update TBLhead set ") +
                             MSTsetClause<DMSThead>({&DMSThead::date1, &DMSThead::date2, &DMSThead::date3}) +
                             QStringLiteral(" where U_CODE=? and (") + kWrongLength + u')';
// The lines' copies of the old date.
const QString kRepairLineDates = QStringLiteral("update TBLmeisai set ") +
                                 MSTsetClause<DMSTmeisai>({&DMSTmeisai::X_Ddate}) +
                                 QStringLiteral(" where U_U_CODE=? and X_Ddate=?");
// The customer's and the slip's products' ledgers marked from the beginning.
const QString kMarkCustomer = QStringLiteral("update TBLcust set ") +
                              MSTsetClause<DMSTcust>({&DMSTcust::X_updateDate}) +
                              QStringLiteral(" where U_CODE=?");
const QString kMarkProducts =
    QStringLiteral("update TBLprod set ") + MSTsetClause<DMSTprod>({&DMSTprod::X_updateDate}) +
    QStringLiteral(" where U_CODE in (select prodU_CODE from TBLmeisai where U_U_CODE=?)");

// The repaired date, or an empty text when the stored one cannot be read as a date; a
// day past the month's end is repaired to its last day.
QString repaired(const QUBRAfield& stored) {
    const QString day = QUBRAclampDateFormat(stored.DateXvalue().left(10));
    return day.isEmpty() ? QString() : day + QStringLiteral(" 00:00:00");
}
}  // namespace

QUBRAresult SlipDateRepair::calcDcheck() {
    counts_ = {};
    // The server's date columns are date-times: their text is always whole, so the scan
    // below could never find a slip there and is not run at every pass for nothing.
    if (!QUBRAdbFLGrealSQL) return {};
    // Kept to this one select when every date is in order: it runs at every pass.
    const QUBRArecordSet slips = QUBRA_SYS_DBsqlSelect(kSlipsToRepair);
    if (!slips.ok()) return QUBRAresult::failure(QStringLiteral("TBLhead"), QUBRAlastErrorText());
    const auto code = [&](int row, int column) {
        return QUBRAfield(slips.row(row)[column], slips.localFile()).IntegerValue();
    };
    std::vector<int> order(slips.RecordCount());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return std::pair(code(a, 4), code(a, 0)) < std::pair(code(b, 4), code(b, 0));
    });
    for (const int i : order) {
        const auto field = [&](int column) { return QUBRAfield(slips.row(i)[column], slips.localFile()); };
        const qint64 slip = field(0).IntegerValue();
        const qint64 cust = field(4).IntegerValue();
        const qint64 kind = field(5).IntegerValue();
        const QString dates[3] = {repaired(field(1)), repaired(field(2)), repaired(field(3))};
        if (dates[0].isEmpty() || dates[1].isEmpty() || dates[2].isEmpty()) {
            ++counts_.unreadable;
            QUBRAseam::beep();
            continue;
        }
        // The header and its marks become visible together, so a pass running on another
        // thread never rebuilds from a mark before the dates it was set for are in order.
        QUBRAtransaction unit;
        if (!unit.started()) return unit.result();
        QUBRAresult done = QUBRA_SYS_DBsqlExecuteP(kRepairDates, {dates[0], dates[1], dates[2], slip});
        if (done.failed()) return done;
        // Another sweep repaired it meanwhile, and marked what it marks.
        if (QUBRAlastRowsAffected() < 1) continue;
        // The lines carry a copy of the slip date, from which the stock ledger takes their
        // months: the copies of the old text follow the header.
        done = QUBRA_SYS_DBsqlExecuteP(kRepairLineDates, {dates[0], slip, field(1).StringValue()});
        if (done.failed()) return done;
        done = QUBRA_SYS_DBsqlExecuteP(kMarkCustomer, {kFromTheStart, cust});
        if (done.failed()) return done;
        if (SlipKindTraits::of(SlipKind(kind)).marksProducts) {
            done = QUBRA_SYS_DBsqlExecuteP(kMarkProducts, {kFromTheStart, slip});
            if (done.failed()) return done;
        }
        done = unit.commit();
        if (done.failed()) return done;
        ++counts_.repaired;
    }
    return {};
}
