#pragma once

#include <QHash>
#include <QString>
#include <QVector>

#include "data/DMSTcust.h"
#include "data/MSTmotoK.h"

// What the B5 landscape sheets of one bill-to customer and billing month read, loaded
// once before any dialog and drawn from these copies only: the customer, the calendar
// month of the billing date, the slip lines billed in it (sales, and receipts when the
// sheet lists them), the firm's own texts, the unit names and the month's balance line.
class UriageB5Sheet {
public:
    // One slip line as a sheet prints it.
    struct Line {
        QString date1;  // "yyyy-MM-dd HH:mm:ss"
        QString X_Dno, DnoFree, prodName;
        QUBRAcurrency prodTanka, prodCount, prodPrice, prodTax, price2;
        qint32 prodUnit = 0, Dcat = 0, taxRise = 0;
        bool FLGlastMeisai = false;
        qint32 U_CODE = 0;
        // The SRY edition's process prices, while the process rows are on.
        bool hasProcesses = false;  // the line has process prices: a process row follows it
        QString processes;          // " name" of each process found, in process order
    };

    // Loads the sheet (with receipts: the invoice sheet, whose balance box is brought up
    // to date first); false after a message when the billing date is no date, the
    // customer code finds no single customer (nothing of another customer is printed) or
    // the balance could not be brought up to date.
    bool load(qint32 custU_CODE, const QString& billingDate, bool withReceipts);

    // The calendar month of a billing date: "yyyy-MM-dd HH:mm:ss" from day 1 00:00:00 to
    // the last day 23:59:59, and its ledger month (year × 100 + month).
    struct Period {
        QString start, end;
        int year = 0, month = 0, daysInMonth = 0;
        int ledgerMonth() const { return year * 100 + month; }
    };
    static Period periodOf(const QString& billingDate);
    // "2008年3月20日締切分": a closing day of 28 or more is the month's last day.
    static QString closingText(const Period& p, int closingDay);

    // The month's balance line of the customer's accounts ledger, on the closing-day basis.
    static MSTmotoK::BalanceLine balanceOf(qint32 custU_CODE, int ledgerMonth);

    Period period;
    DMSTcust cust;
    QString ownAddress, bank;
    QVector<Line> lines;
    QHash<qint32, QString> unitNames;
    MSTmotoK::BalanceLine balance;
};
