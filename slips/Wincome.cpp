/*
 * Puts a sales slip picker under the shared money header and carries its choice as uniqueIPu_code.
 * A header shown or taken goes through the base's money header first and the picker second. A
 * change of the picker rewrites the summary label below it and marks the slip changed.
 */
#include "slips/Wincome.h"

#include "controls/EFcustU.h"
#include "lib/EFstring.h"
#include "lib/AppContext.h"
#include "slips/LinkedSaleInfo.h"
#include "slips/PMuniqueU.h"

Wincome::Wincome() : SlipWindowBase(SlipWindowFrame::money(SlipKind::Receipt)) {
    EFcust_ = new EFcustU;
    buildMoneyHeader(EFcust_);
    const int tab = 1;
    PMuniqueU1_ = make(new PMuniqueU, {"PMuniqueU1", tab, 123, 229, 470, 20});
    label({"StaticText9", tab, 30, 234, 81, 20, "特定伝票", Qt::AlignRight});
    STuniqueDinfo_ = label({"STuniqueDinfo", tab, 123, 266, 470, 87, "-"});
    STuniqueDinfo_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    STuniqueDinfo_->setWordWrap(true);
    QWidget::setTabOrder(moneyHeader().memo, PMuniqueU1_);
    // QComboBox sends currentIndexChanged for changes made in code too, so a setValue() that moves
    // the index refreshes the summary and marks the slip changed as a user's pick does.
    connect(PMuniqueU1_, &QComboBox::currentIndexChanged, this, [this] { PMuniqueU1_Change(); });
    finishOpening();
}

Wincome::~Wincome() = default;

void Wincome::registerWindowKind() {
    App().registerSlipWindow(storedValue(SlipKind::Receipt), [] { return new Wincome; });
}

void Wincome::setNewHeader() {
    newMoneyHeader();
    PMuniqueU1_->setValue(0);
}

void Wincome::showHeader(const DMSThead& head) {
    showMoneyHeader(head);
    PMuniqueU1_->setValue(head.uniqueIPu_code);
}

void Wincome::takeHeader(DMSThead& head) const {
    takeMoneyHeader(head);
    head.uniqueIPu_code = PMuniqueU1_->getValue();
}

// The receipts counted are those stored; this one counts once it is saved.
void Wincome::PMuniqueU1_Change() {
    STuniqueDinfo_->setText(LinkedSaleInfo::text(PMuniqueU1_->getValue()));
    markChanged();
}
