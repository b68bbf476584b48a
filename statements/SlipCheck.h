#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include "data/SlipCodes.h"

// The check before a statement prints: none of the counterpart's slips of the side's
// kinds whose slip date or closing date lies in the month may carry a header total
// other than the sum of its lines (a header with a total and no lines sums to 0).
// The earliest such slip is named, opened for correction, and the statement window is
// closed once the handler that printed has returned, so nothing prints from slips that
// contradict themselves.
class SlipCheck {
public:
    struct Found {
        qint32 U_CODE = 0;
        SlipKind kind = SlipKind::Sale;
        QString X_Dno;
    };

    // The kinds a statement of the side lists: sales and receipts, or purchases and payments.
    static QList<SlipKind> statementKinds(bool salesSide);

    // The earliest disagreeing slip of the counterpart and month, by slip date.
    static std::optional<Found> find(qint32 custU_CODE, qint32 targetYM, bool salesSide);
    // The message naming a disagreeing slip.
    static QString message(const Found& found);

    // False when every slip agrees. Otherwise the user is told, the slip opens in its
    // window, the statement window is asked to close (`closeWindow`, which it does once
    // the print command has returned), and the answer is true: the print stops.
    static bool CheckDenpyo(qint32 custU_CODE, qint32 targetYM, bool salesSide,
                            const std::function<void()>& closeWindow);
};
