#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>

#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAresult.h"
#include "register/RegisterBasket.h"
#include "slips/SlipDocument.h"
#include "slips/SlipStore.h"

struct DMSTdefParm;

// What the register hands the writer for one sale: the register customer with its
// staff member, that member's branch and the tax rate of the day.
struct RegisterHandOver {
    qint32 custU_CODE = 0;
    QString custName;
    qint32 staffU_CODE = 0;
    qint32 shitenU_CODE = 0;
    double taxRate = 0.0;  // a fraction: 0.05 is 5 %
    // The register with a tender window of its own names the staff member as the first
    // and third staff of both slips and leaves the second at 0; the other register
    // names it on every staff column of the sales slip and as the receipt's third.
    bool entrantStaff = false;
    QString changeMemo;  // the memo of the change line
};

// The money taken for a sale: per tender field its whole amount and money category
// (0: the field is not in use).
struct RegisterTender {
    std::array<QUBRAcurrency, 4> amount{};
    std::array<qint32, 4> category{};

    // What was tendered in all: the fields' amounts added.
    QUBRAcurrency received() const;
    // A tender field's text as the register counts it: full-width folded, blanks
    // removed, the number at its start, whole yen toward zero.
    static QUBRAcurrency amountOf(const QString& typed);
};

// Books one register sale: a sales slip of the basket for the register customer (tax
// included or exempt, tied to its receipt) and the receipt slip that pays it, with one
// money line per tender amount and the change given back, as one unit of work: both
// slips or nothing. The customer and every product of the basket are checked first,
// within the unit; a missing one is one "データ異常" message and nothing is stored.
// A failure has been told to the user when book() returns.
class RegisterSaleWriter {
public:
    // The register's clock: the one its sales are numbered and entered by (the server's on a
    // server company, read in this workstation's zone). A sale's date, its number's year, its
    // receipt's time and the register report's day then agree, on every workstation alike,
    // however far a workstation's own clock is off.
    static QDateTime now();
    // The customer of the settings row with its staff member and branch, and the tax
    // rate in force on `today`. A customer that is not there hands over code and nothing else.
    static RegisterHandOver handOver(const DMSTdefParm& settings, const QDate& today);
    // The same with the workstation's staff member in place of the customer's, and that
    // member's branch (0 when the staff row is not there).
    static RegisterHandOver handOverAtWorkstation(const DMSTdefParm& settings, const QDate& today,
                                                  qint32 workstationStaff);

    struct [[nodiscard]] Result : QUBRAresult {
        Result() = default;
        Result(const QUBRAresult& r) : QUBRAresult(r) {}
        qint32 saleU_CODE = 0;
        qint32 receiptU_CODE = 0;
        QString saleDno;
        QString receiptDno;
        // A booking whose outcome is unknown (outcomeUnknown()): what it wrote.
        QVector<SlipStore::Written> unsettled;
    };
    // `discountProdU_CODE` is the settings row's discount product, `today` the sale's date.
    static Result book(const RegisterHandOver& sale, const RegisterBasket& basket,
                       const RegisterTender& tender, qint32 discountProdU_CODE, const QDate& today);
    // book() for a register that keeps `earlier`, what a booking whose outcome was unknown
    // wrote, until the next booking settles it: stored after all, that booking is this one's
    // (the cashier is told); not known yet, nothing is booked (told too), so no sale goes twice.
    static Result bookOnce(QVector<SlipStore::Written>& earlier, const RegisterHandOver& sale,
                           const RegisterBasket& basket, const RegisterTender& tender,
                           qint32 discountProdU_CODE, const QDate& today);
};
