#pragma once

#include <QObject>

#include <functional>

#include "data/DMSThead.h"
#include "slips/SlipBlockHost.h"
#include "slips/SlipStaffMemo.h"

class QLabel;
class QWidget;
class EFdate;

// The header fields of a kind that is neither taxed nor billed by dates: the slip date
// and the staff, subject and memo (SlipStaffMemo). Return in the date goes on to
// `afterDate`; leaving the date writes it in its stored form. Every change is told to
// the host.
class SlipUntaxedHeader : public QObject {
public:
    struct Fields {
        EFdate* slipDate;
        QWidget* afterDate;
        SlipStaffMemo::Fields people;
        // Leaving a blank date makes it today (SlipRules::dateOrToday).
        bool blankDateIsToday = false;
    };

    // `toLines` turns to the lines; `stripDate` (may be nullptr) shows the date once it is left.
    SlipUntaxedHeader(const SlipBlockHost& host, const Fields& fields, std::function<void()> toLines,
                      QLabel* stripDate, QObject* parent);

    const Fields& fields() const { return fields_; }
    // A new slip: this workstation's staff entering it, today's date.
    void setNew();
    void show(const DMSThead& head) const;
    void take(DMSThead& head) const;

private:
    Fields fields_;
    SlipStaffMemo* staffMemo_;
};
