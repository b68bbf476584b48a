#include "slips/SlipUntaxedHeader.h"

#include <QLabel>

#include "lib/EFdate.h"
#include "lib/QUBRAstampClock.h"
#include "lib/QUBRAdate.h"
#include "lib/QUBRAkeys.h"
#include "slips/SlipDayTexts.h"
#include "slips/SlipRules.h"

SlipUntaxedHeader::SlipUntaxedHeader(const SlipBlockHost& host, const Fields& f,
                                     std::function<void()> toLines, QLabel* stripDate, QObject* parent)
    : QObject(parent), fields_(f) {
    staffMemo_ = new SlipStaffMemo(host, f.people, std::move(toLines), this);
    connect(f.slipDate, &EFdate::textChange, this, host.changed);
    f.slipDate->setKeyDownHandler([this](const QString& k) {
        if (QUBRAisReturnKey(k)) fields_.afterDate->setFocus();
        return false;
    });
    // The date as it is stored; a blank one stays blank (the slip is not saved so) unless
    // the kind dates it today. A day the calendar lacks stays as typed, to be put right.
    connect(f.slipDate, &EFbase::LostFocus, this, [this, stripDate] {
        EFdate* date = fields_.slipDate;
        if (fields_.blankDateIsToday)
            date->setText(SlipRules::dateOrToday(date->text(), QUBRAstampNow().date()));
        else if (!date->impossible())
            date->setText(QUBRAmakeDateFormat(date->text()));
        if (stripDate) stripDate->setText(date->text());
    });
}

void SlipUntaxedHeader::setNew() {
    staffMemo_->setNew();
    // (By the slips' numbering clock: see SlipBillingDates::dateToday.)
    fields_.slipDate->setText(QUBRAstampNow().date().toString(QStringLiteral("yyyy-MM-dd")));
}

void SlipUntaxedHeader::show(const DMSThead& h) const {
    fields_.slipDate->setText(SlipDayTexts::dayText(h.date1));
    staffMemo_->showStaff(h);
    staffMemo_->showTexts(h);
}

void SlipUntaxedHeader::take(DMSThead& h) const {
    h.date1 = SlipDayTexts::dayOf(fields_.slipDate);
    staffMemo_->take(h);
}
