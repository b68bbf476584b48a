#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include "data/DMSThead.h"
#include "data/SlipKindTraits.h"
#include "lib/QUBRAcurrency.h"
#include "slips/SlipBillingDates.h"
#include "slips/SlipBlockHost.h"

class QLabel;
class EFcustBase;
class EFdate;
class EFstring;
class LBbeforeMeisaiIP;
class LBlistMotoKbyCUST;
class LedgerHoldWatch;
class PMstaff;

// The header of a money slip (receipts and payments), built around the kind's partner
// field: the partner with its name from the master, the slip date and the closing date
// derived from the partner's closing day (SlipBillingDates), the staff member who entered
// it, subject and memo, the partner's earlier lines of the kind and its ledger months.
// Captions come from the kind's traits. Every change is told to the host.
class SlipMoneyHeader : public QObject {
public:
    struct Fields {
        EFcustBase* partner = nullptr;
        QLabel* partnerName = nullptr;
        EFdate* slipDate = nullptr;
        EFdate* closingDate = nullptr;
        PMstaff* staff3 = nullptr;
        EFstring* kenmei = nullptr;
        EFstring* memo = nullptr;
        LBbeforeMeisaiIP* earlier = nullptr;
        QLabel* total = nullptr;
        // The partner's ledger months under the lines (LBmotocho2) and beside the earlier
        // lines (LBmotocho1).
        LBlistMotoKbyCUST* monthsByLines = nullptr;
        LBlistMotoKbyCUST* monthsByEarlier = nullptr;
    };
    // The tabs the block lays out on, and what it follows of the window: the partner's
    // terms, the totals brought up to date, the turn to the lines, and the band's partner
    // name and date (either may be nullptr).
    struct Window {
        int headerTab;
        int historyTab;
        int linesTab;
        SlipBillingDates::PartnerTerms terms;
        std::function<void()> totals;
        std::function<void()> toLines;
        QLabel* stripName;
        QLabel* stripDate;
    };

    // Builds the block around `partner`; `total` is the lines' total it shows the
    // remainder in (may be nullptr).
    SlipMoneyHeader(const SlipBlockHost& host, SlipKind kind, EFcustBase* partner, QLabel* total,
                    Window window, QObject* parent);

    const Fields& fields() const { return fields_; }
    // True while the partner's ledger months are not final (shown as being rebuilt).
    bool monthsHeld() const { return monthsHeld_; }
    SlipBillingDates& dates() { return *dates_; }
    // A new money slip: this workstation's staff member, today's date.
    void setNew();
    // The stored values: the partner first, then the slip date, then the closing date
    // (each of the first two empties it).
    void show(const DMSThead& head);
    void take(DMSThead& head) const;
    // What a new slip's total leaves of the partner's newest balance, as the total shows it.
    QString remainder(QUBRAcurrency total) const;

private:
    void partnerChanged();
    void loadMonths();

    // Waits for the partner's ledger while a pass holds it; the months come once it is done.
    LedgerHoldWatch* watch_ = nullptr;
    bool monthsHeld_ = false;

    SlipKind kind_;
    Fields fields_;
    Window window_;
    std::function<void()> changed_;
    SlipBillingDates* dates_ = nullptr;
};
