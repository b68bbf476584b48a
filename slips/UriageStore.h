#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>

#include "lib/QUBRAcurrency.h"

// Writes one sales slip, header and lines, as the sales slip window holds it: a new
// slip is numbered, the header written, lines the window no longer holds deleted,
// new lines inserted, every line written with its final number, and the ledger marks
// of the bill-to customer and the products lowered. It is all or nothing: one
// transaction that write-locks the slip, line, customer and product tables (which
// also serialises the numbering between workstations); any failed statement rolls
// the whole save back. Needs no window, so the register and the benchmarks use it too.
class UriageStore {
public:
    // The header values, already taken from the window's controls as they are stored.
    struct Header {
        QString DnoFree;
        qint32 cust1U_CODE = 0;
        QString cust1Name;
        qint32 cust2U_CODE = 0;
        QString cust2Name;
        QString date1;  // "yyyy-MM-dd 00:00:00"
        QString date2;
        QString date3;
        qint32 staff1U_CODE = 0;
        qint32 staff2U_CODE = 0;
        qint32 staff3U_CODE = 0;
        QString kenmei;
        QString memo;
        QString price1;  // plain number texts
        QString price2;
        QString price3;
        qint32 taxCalc = 0;
        qint32 taxRise = 0;
        QString taxRate;
        bool FLGuniqueIP = false;
        bool printTmpFLGuseInfo = false;
        qint32 printPaperType = 0;
        bool printTmpFLGcompany = false;
        QString printTmpZip1;
        QString printTmpZip2;
        QString printTmpAdd1;
        QString printTmpAdd2;
        QString printTmpAdd3;
        QString printTmpTel;
        QString printTmpFax;
        QString ESTkigen;
        QString ESTnouki;
        QString ESTplace;
        QString ESTpayment;
        QString X_profit;
        qint32 X_shitenU_CODE = 0;
        // The texts behind the slip number in the header's search key: "/" + bill-to
        // + "/" + delivery-to + "/" + memo + "/" + subject + "/" + free number.
        QString searchTail;
    };

    // One line in list order; U_CODE below 1 for a line not stored yet.
    struct Line {
        qint32 U_CODE = 0;
        double no = 0;
        qint32 prodU_CODE = 0;
        QString prodKataban;
        QString prodName;
        QUBRAcurrency prodTanka;
        QUBRAcurrency prodGenka;
        QUBRAcurrency prodCount;
        qint32 prodUnit = 0;
        QUBRAcurrency prodPrice;
        qint32 prodTaxU = 0;
        QUBRAcurrency prodTax;
        QString prodMemo;
        qint32 preStageU_CODE = 0;
        QUBRAcurrency X_prodPriceForTax;
        QUBRAcurrency X_profit;
    };

    enum class Outcome {
        Saved,
        Failed,  // a statement failed; everything was rolled back
        Gone,    // the stored slip is no longer a sales slip in the database
    };

    struct Result {
        Outcome outcome = Outcome::Failed;
        qint32 slipU_CODE = 0;
        QString X_Dno;
        QVector<qint32> lineCodes;  // the stored code of every line, in list order
    };

    // Saves the slip `slipU_CODE` (below 1: a new one). `openedSalesDate` is the sales
    // date the slip had when the window read it (a year of 1900 or before: none); the
    // marks go back to the earlier of it and the saved sales date.
    static Result save(qint32 slipU_CODE, const Header& header, const QVector<Line>& lines,
                       const QDateTime& openedSalesDate);

    // The date the ledger marks of a save go back to, as "yyyy-MM-dd".
    static QString markDate(const QString& salesDate, const QDateTime& openedSalesDate);
};
