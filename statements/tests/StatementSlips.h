/*
 * Stores a slip and its lines from plain values, so a test can state one in a single expression.
 * add writes the head first because each line carries the head's key, and it returns that key for
 * later lookups.
 */
#pragma once

#include <QString>
#include <QVector>

#include "data/DMSThead.h"
#include "data/DMSTmeisai.h"
#include "data/MSThead.h"
#include "data/MSTmeisai.h"
#include "testsupport/ResultAssertions.h"

// Builders of stored slips with the line texts a statement shows: name, prices,
// unit, memo and tax, each line under its own counterpart when one is given.
namespace StatementSlips {

struct Line {
    QString name;
    QString tanka = QStringLiteral("0");
    QString count = QStringLiteral("1");
    QString price = QStringLiteral("0");
    QString tax = QStringLiteral("0");
    QString memo = {};
    int unit = 0;
    int cust = 0;  // 0: the slip's counterpart
};

struct Slip {
    int kind = 4;
    int cust = 0;
    QString date1;
    QString date2 = {};  // empty: date1
    QString X_Dno = {};
    QString DnoFree = {};
    double price2 = 0;
    int taxRise = 0;
    QVector<Line> lines = {};
};

// A text of 10 characters is a bare date and gets midnight: 2009-07-20 becomes 2009-07-20
// 00:00:00. Other text must have the full form, or the result is an invalid QDateTime.
inline QDateTime at(const QString& text) {
    return QDateTime::fromString(text.size() == 10 ? text + QStringLiteral(" 00:00:00") : text,
                                 QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The slip's U_CODE.
inline int add(const Slip& s) {
    DMSThead h;
    h.Dcat = s.kind;
    h.cust1U_CODE = s.cust;
    h.date1 = at(s.date1);
    h.date2 = at(s.date2.isEmpty() ? s.date1 : s.date2);
    h.X_Dno = s.X_Dno;
    h.DnoFree = s.DnoFree;
    h.price2 = QUBRAcurrency::fromDouble(s.price2);
    h.taxRise = s.taxRise;
    // The head's price1 is the sum of the line prices without tax: lines of 1000 and 500 give 1500
    // whatever their tax.
    QUBRAcurrency total;
    for (const Line& l : s.lines) total += QUBRAcurrency::fromText(l.price);
    h.price1 = total;
    const int head = insertedKey(MSThead().insertRecord(h));
    int no = 1;
    for (const Line& l : s.lines) {
        DMSTmeisai m;
        m.U_U_CODE = head;
        m.no = no;
        m.X_Dcat = s.kind;
        m.X_Ddate = h.date1;
        m.custU_CODE = l.cust ? l.cust : s.cust;
        m.prodName = l.name;
        m.prodTanka = QUBRAcurrency::fromText(l.tanka);
        m.prodCount = QUBRAcurrency::fromText(l.count);
        m.prodPrice = QUBRAcurrency::fromText(l.price);
        m.prodTax = QUBRAcurrency::fromText(l.tax);
        m.prodMemo = l.memo;
        m.prodUnit = l.unit;
        // Numbers run from 1, so of three lines the one with number 3 is flagged. A slip without
        // lines stores its head alone.
        m.FLGlastMeisai = no == s.lines.size();
        requireDone(MSTmeisai().insertRecord(m));
        ++no;
    }
    return head;
}

}  // namespace StatementSlips
