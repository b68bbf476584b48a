#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>

#include <optional>

#include "lib/QUBRAquery.h"
#include "register/RegisterPeriodCalc.h"

// What the register report reads, by a handful of set queries on the calling thread's
// connection (a worker's own). A period runs from its start (included) to its end
// (excluded), an end before the start being taken the other way round; staff 0 is
// every member, another code the member who entered the slip.
namespace RegisterPeriodStore {

// The selects behind rows(): the period's sales slips with their lines, the receipts
// created within 3 seconds of it with theirs, and the sum of the period's money lines of
// the cash category.
struct Statements {
    QUBRAstatement sales, receipts, cash;
};
Statements statements(QString start, QString end, qint32 staff, qint32 cashCategory);
// What those selects read, in rows of the calculation; none when a select did not run.
std::optional<RegisterPeriodCalc::Rows> rows(QString start, QString end, qint32 staff, qint32 cashCategory);

// The products sold in the period: code, category name, name and quantity, in the
// categories' order and then by code; a slip counts for a member named as its second or
// third staff.
const QUBRAquery& productsSoldQuery();
QUBRAstatement productsSold(QString start, QString end, qint32 staff);

// The creation time of the newest sales slip, none when there is no sales slip.
std::optional<QDateTime> newestSale();
// The first staff member by branch order, 0 when there is none.
qint32 firstStaff();
// The name of a money or product category; none unless exactly one row has the code.
std::optional<QString> moneyCategoryName(qint32 code);
std::optional<QString> productCategoryName(qint32 code);

}  // namespace RegisterPeriodStore
