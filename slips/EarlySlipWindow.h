#pragma once

#include "slips/SellingSlipWindow.h"

class QCheckBox;
class QPlainTextEdit;
class EFdate;
class EFstring;
class PMstaff;

// The selling slip window of an earlier stage (estimate, order received): beside the
// customers, the slip date, three staff members, subject and memo, the four terms of an
// estimate (kept as typed) and the completion box on the header tab, bound as the
// untaxed header. The kind adds its own pages and says whether a blank date is today.
class EarlySlipWindow : public SellingSlipWindow {
    Q_OBJECT

public:
    SLIP_CONTROL(EFdate, EFdate1)
    SLIP_STAFF_MEMO()
public:
    SLIP_CONTROL(EFstring, EFestKIGEN)
    SLIP_CONTROL(EFstring, EFestNOUKI)
    SLIP_CONTROL(EFstring, EFestPLACE)
    SLIP_CONTROL(EFstring, EFestPAYMENT)
    SLIP_CONTROL(QCheckBox, CBtimeOut)

protected:
    explicit EarlySlipWindow(SlipWindowFrame frame);

    // The frame of an earlier stage's slip named `slip` ("見積書"): its captions from the
    // name, the tabs given (header second, earlier lines third), a new slip asked about
    // and stored flagged when incomplete, lines only for a customer the master holds.
    static SlipWindowFrame earlyFrame(SlipKind kind, const QString& slip, const QStringList& tabs);

    // The header on tab `tab`, the slip date captioned as the kind's traits say. Return walks
    // the customers to the date, the date to the terms, the terms one by one back to the
    // subject, and the subject to the memo. Leaving a blank or invalid date makes it
    // today where `blankDateIsToday`.
    void buildEarlyHeader(int tab, bool blankDateIsToday);

    // ---- The earlier stages' configuration ----
    // A new slip: the focus in the bill-to, today's date, this workstation's staff member.
    void setNewHeader() override;
    // The customers first (the bill-to's choice sets the first staff member), then the
    // stored values over them, with the band above the tabs.
    void showHeader(const DMSThead& head) override;
    void takeHeader(DMSThead& head) const override;
    // A customer found brings its staff member; none found leaves the rest.
    void billToChosen(const DMSTcust* cust) override;
};
