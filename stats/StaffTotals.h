#pragma once

#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

#include "data/SlipSums.h"
#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAquery.h"

// The staff statistics of a period and one slip kind: per staff member the amount and
// gross profit of the slips on which the member stands first and those on which the
// member stands second, credited under a split rule, the period's totals, and the slips
// behind one member. A staff column is set when it holds a code above 0; an empty one
// counts as not set. The period is from the first day's start to the last day's end;
// a last day before the first matches nothing.
class StaffTotals {
public:
    // How a slip is credited to its two members: 0 each in full; 1 the first p %, the
    // second the rest, a slip without the other member in full; 2 the first p %, the
    // second the rest, always.
    enum Rule { BothInFull = 0, ShareOrFull = 1, ShareAlways = 2 };

    // One member's slips on one side, split by whether the other side names a member.
    struct Side {
        QUBRAcurrency sharedPrice, sharedProfit;  // the other member set
        QUBRAcurrency alonePrice, aloneProfit;    // the other member not set
        QUBRAcurrency price() const { return sharedPrice + alonePrice; }
        QUBRAcurrency profit() const { return sharedProfit + aloneProfit; }
    };
    struct Member {
        int code = 0;
        QString branch;  // empty when the member's branch row is gone
        QString name;    // a retired member's with "【退職】" in front
        Side first, second;
    };
    // The four figures of a member's row.
    struct Figures {
        QUBRAcurrency price1, profit1, price2, profit2;
        friend bool operator==(const Figures&, const Figures&) = default;
    };
    struct Result {
        bool ok = false;  // false: a select failed (the library has told)
        QVector<Member> members;  // by branch number, active before retired, number, code
        QUBRAcurrency totalPrice, totalProfit;  // every slip of the kind once, staff or not
    };

    // p % of a member's period sum, up to the whole number away from zero.
    static QUBRAcurrency share(QUBRAcurrency sum, int percent);
    // The row of a member under a rule and the first member's share; none for a rule
    // that is none of the three.
    static std::optional<Figures> split(const Member& m, int rule, int percent);

    // Every staff member with the sums of the period's slips of `kind`, and the totals.
    static Result load(const QDate& first, const QDate& last, int kind);
    // The grouped sums of one side (SlipSums::groupStatement): per staff code the slips
    // name first (or second), none included, the four sums; the first side also the
    // plain sums "price" and "profit", whose total over its groups is the period's.
    static SlipSums side(bool firstMember, const QDate& first, const QDate& last, int kind);
    // Every staff member in the list's order: "U_CODE", "branch", "name", "retired".
    static const QUBRAquery& staffQuery();
    static QUBRAstatement staff();

    // The staff list: "U_CODE", "branch", "name" and the four figures, shown "-----" where
    // a rule that is none of the three gives none.
    static const QUBRAquery& memberQuery();
    static QUBRAresultTable memberRows(const QVector<Member>& members, int rule, int percent);

    // The slips of the period and kind naming `staff` first or second, newest first:
    // "U_CODE", the slip text "'yy-MM-dd【customer】subject memo", "price1", "X_profit".
    static const QUBRAquery& slipQuery();
    static QUBRAstatement slips(const QDate& first, const QDate& last, int kind, int staff);
    static QString slipText(const QDate& date1, const QString& customer, const QString& subject,
                            const QString& memo);
};
