#pragma once

#include <QList>
#include <QStringList>
#include <QVector>

#include <functional>

#include "data/DMSThead.h"
#include "data/SlipCodes.h"
#include "slips/SlipAddressBlock.h"
#include "slips/SlipBlockHost.h"
#include "slips/SlipEstimateTerms.h"
#include "slips/SlipMoneyHeader.h"
#include "slips/SlipTaxedHeader.h"
#include "slips/SlipUntaxedHeader.h"

class QLabel;
class QObject;
class EFcustBase;
class EFdate;

// The header blocks a slip window's kind binds over its controls, as the window holds
// them: which of them the kind has (each nullptr where it has none), the header taken
// from them and shown in them, and the date fields among them. Every block follows the
// window as `Window` says.
class SlipHeaderBlocks {
public:
    // What the blocks follow of the window: its host (placer and change mark), its kind,
    // its partner, whether it holds a stored slip, the totals brought up to date, the turn
    // to the lines, the band's date label and the object that owns the blocks.
    struct Window {
        SlipBlockHost host;
        SlipKind kind;
        std::function<int()> partner;
        SlipAddressBlock::Stored stored;
        std::function<void()> totals;
        std::function<void()> toLines;
        QLabel* stripDate;
        QObject* owner;
    };

    explicit SlipHeaderBlocks(Window window) : window_(std::move(window)) {}

    void bindTaxed(const SlipTaxedHeader::Fields& fields);
    void bindUntaxed(const SlipUntaxedHeader::Fields& fields);
    // The money header around the kind's partner; `tabs` as SlipMoneyHeader takes them,
    // its terms, totals, turn and band date filled here.
    void buildMoney(EFcustBase* partner, QLabel* total, SlipMoneyHeader::Window tabs);
    SlipAddressBlock* bindAddress(SlipAddress which, const SlipAddressFields& fields, SlipTextForm form);
    SlipAddressBlock* placeAddress(SlipAddress which, const SlipAddressBlock::Placement& at,
                                   SlipTextForm form);
    void bindTerms(const SlipEstimateTerms::Fields& fields, SlipTextForm form);

    SlipBillingDates* dates() const { return dates_; }
    SlipTaxedHeader* taxed() const { return taxed_; }
    SlipMoneyHeader* money() const { return money_; }
    SlipUntaxedHeader* untaxed() const { return untaxed_; }
    SlipEstimateTerms* terms() const { return terms_; }

    // The addresses and terms filled from the header, and taken into it.
    void show(const DMSThead& head) const;
    void take(DMSThead& head) const;

    // The kind's date fields, first to third, and their texts.
    QList<EFdate*> dateFields() const;
    QStringList typedDates() const;
    // The date field whose day the calendar lacks, else the first date (nullptr: none).
    EFdate* dateToPutRight() const;

private:
    SlipBillingDates::PartnerTerms partnerTerms() const {
        return SlipBillingDates::termsOf(window_.kind, window_.partner);
    }

    Window window_;
    SlipBillingDates* dates_ = nullptr;
    SlipTaxedHeader* taxed_ = nullptr;
    SlipMoneyHeader* money_ = nullptr;
    SlipUntaxedHeader* untaxed_ = nullptr;
    QVector<SlipAddressBlock*> addresses_;
    SlipEstimateTerms* terms_ = nullptr;
};
