/*
 * Lays out a window of fixed size in which a unit price is worked out, and keeps totalPrice in
 * step with the fields shown. A changed condition, or Return on another diameter, goes through
 * loadData, which reads the grid anew. The two hourly rates are written into the grid, which
 * totals itself; its changePrice signal and the percentage field both lead to calcPrice. A caller
 * uses start, which fills the window through prepare, waits for it to close and then reads
 * totalPrice. decision collects the same fields into a record, so it needs prepare to have set the
 * product and line codes first.
 */
#include "editions/WsryPriceGet.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "data/MSTprod.h"
#include "data/TableObjects.h"
#include "editions/LBsryPriceGet.h"
#include "editions/PMsryCondition.h"
#include "editions/SryPricing.h"
#include "lib/EFnumDBL.h"
#include "lib/EFnumINT.h"
#include "lib/MmainMenuBar.h"
#include "lib/QUBRAfitLabel.h"
#include "lib/QUBRAkeys.h"
#include "lib/QUBRAscreenFont.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAwindowLook.h"

namespace {

const QSize kLaidOut(700, 311);

// The window becomes the label's parent and so deletes it. Callers pass only the horizontal
// alignment; vertical centring is added here.
QLabel* label(QWidget* window, const QString& text, const QRect& place, Qt::Alignment alignment) {
    auto* l = new QLabel(text, window);
    l->setGeometry(place);
    l->setAlignment(alignment | Qt::AlignVCenter);
    return l;
}

QString numberText(double value) {
    return SryPricing::groupedText(QUBRAcurrency::fromDouble(value));
}

}  // namespace

WsryPriceGet::WsryPriceGet(QWidget* parent) : QUBRAwindow(parent) {
    layOut(QStringLiteral("価格決定"), kLaidOut, QColor(0xE6, 0xFF, 0xE6));
    // The mask is applied to the joined flags, so the maximize button goes even if the base window
    // had asked for it.
    setWindowFlags((windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) &
                   ~Qt::WindowMaximizeButtonHint);
    QUBRAaddTitleFrame(this, QStringLiteral("価格決定"));
    PBreturn_ = QUBRAaddCommandButton(this, QStringLiteral("戻る"), 610);

    LBlist_ = new LBsryPriceGet(this);
    LBlist_->setGeometry(20, 95, 660, 163);
    LBlist_->setVisible(false);
    // Enabled again by EFhakei_textChange once there is a diameter.
    LBlist_->setEnabled(false);
    const int conditionLeft[3] = {24, 208, 392};
    for (int i = 0; i < 3; ++i) {
        PMsryCondition_[i] = new PMsryCondition(this);
        PMsryCondition_[i]->setGeometry(conditionLeft[i], 59, 171, 22);
    }
    EFhakei_ = new EFnumDBL(this);
    EFhakei_->setGeometry(626, 59, 54, 22);
    EFtankaNC_ = new EFnumINT(this);
    EFtankaNC_->setGeometry(98, 269, 80, 22);
    EFtankaHAND_ = new EFnumINT(this);
    EFtankaHAND_->setGeometry(286, 269, 80, 22);
    EFrate_ = new EFnumINT(this);
    EFrate_->setGeometry(445, 269, 40, 22);
    // The list type is spelled out because the fields are of two classes, and bare braces would
    // give the compiler no common type to deduce.
    for (EFbase* f : std::initializer_list<EFbase*>{EFhakei_, EFtankaNC_, EFtankaHAND_, EFrate_})
        f->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    STprodname_ = label(this, QStringLiteral("-"), QRect(218, 24, 380, 20), Qt::AlignLeft);
    STprodname_->setStyleSheet(QStringLiteral("color: #0000FF;"));
    // The total and its decided price show whole however many digits they have.
    STtotal_ = new QUBRAfitLabel(QStringLiteral("-"), this);
    STtotal_->setGeometry(506, 271, 174, 20);
    STtotal_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label(this, QStringLiteral("径/M"), QRect(573, 61, 41, 20), Qt::AlignRight);
    label(this, QStringLiteral("NC単価"), QRect(24, 271, 62, 20), Qt::AlignRight);
    label(this, QStringLiteral("円"), QRect(190, 271, 27, 20), Qt::AlignLeft);
    label(this, QStringLiteral("手単価"), QRect(218, 271, 56, 20), Qt::AlignRight);
    label(this, QStringLiteral("円"), QRect(378, 271, 27, 20), Qt::AlignLeft);
    label(this, QStringLiteral("掛率"), QRect(392, 271, 41, 20), Qt::AlignRight);
    label(this, QStringLiteral("%"), QRect(490, 271, 16, 20), Qt::AlignLeft);

    // Each call places its second widget right after its first, so the pairs must be chained from
    // front to back.
    setTabOrder(LBlist_, PMsryCondition_[0]);
    setTabOrder(PMsryCondition_[0], PMsryCondition_[1]);
    setTabOrder(PMsryCondition_[1], PMsryCondition_[2]);
    setTabOrder(PMsryCondition_[2], EFhakei_);
    setTabOrder(EFhakei_, EFtankaNC_);
    setTabOrder(EFtankaNC_, EFtankaHAND_);
    setTabOrder(EFtankaHAND_, EFrate_);
    setTabOrder(EFrate_, PBreturn_);

    for (PMsryCondition* pm : PMsryCondition_)
        connect(pm, &QComboBox::currentIndexChanged, this, [this] { loadData(); });
    EFhakei_->setKeyDownHandler([this](const QString& key) {
        // Return moves on; only another diameter loads the grid anew, so the ticks and entries
        // made (or reopened) for this one stay.
        if (QUBRAisReturnKey(key) && SryPricing::numberOf(EFhakei_->text()).toDouble() != loadedHakei_)
            loadData();
        return false;
    });
    // Typing a diameter only switches the grid on or off; the rows are read when Return is
    // pressed.
    connect(EFhakei_, &EFbase::TextChange, this, [this] { EFhakei_textChange(); });
    // The rate must be in the grid before it totals, or the sum would still use the old one. The
    // hand-work rate below works the same way.
    connect(EFtankaNC_, &EFbase::TextChange, this, [this] {
        LBlist_->tankaNC = SryPricing::numberOf(EFtankaNC_->text());
        LBlist_->calcTotalPrice();
    });
    connect(EFtankaHAND_, &EFbase::TextChange, this, [this] {
        LBlist_->tankaHand = SryPricing::numberOf(EFtankaHAND_->text());
        LBlist_->calcTotalPrice();
    });
    connect(EFrate_, &EFbase::TextChange, this, [this] { calcPrice(); });
    connect(LBlist_, &LBsryPriceGet::changePrice, this, [this] { calcPrice(); });
    connect(PBreturn_, &QPushButton::clicked, this, [this] { PBreturn_Action(); });
    MmainMenuBar::shared().closeCommandPresses(this, PBreturn_);

    // The defaults of a line without a decision.
    EFrate_->setText(QStringLiteral("100"));
    EFtankaHAND_->setText(QStringLiteral("3,800"));
    EFtankaNC_->setText(QStringLiteral("4,500"));
}

// Both codes are stored before the product is looked up, so they are already replaced when this
// returns false.
bool WsryPriceGet::prepare(qint32 prodU_CODE, qint32 meisaiU_CODE,
                           const std::shared_ptr<const SryDecision>& pending) {
    INTprodU_CODE = prodU_CODE;
    INTmeisaiU_CODE = meisaiU_CODE;
    const std::optional<DMSTprod> product = Tables().MSTprod->recordOf(prodU_CODE);
    if (!product) return false;
    STprodname_->setText(product->Name + QStringLiteral("（") + QString::number(meisaiU_CODE) +
                         QStringLiteral("）"));
    // Zero is what each picker is set to when the line has no decision yet.
    qint32 chosen[3] = {0, 0, 0};
    if (pending) {
        chosen[0] = pending->head.condition1U_CODE;
        chosen[1] = pending->head.condition2U_CODE;
        chosen[2] = pending->head.condition3U_CODE;
        // Diameter and rates as they were decided, decimals kept, before the one load below.
        EFhakei_->setText(pending->head.hakei == 0 ? QString() : numberText(pending->head.hakei));
        EFtankaHAND_->setText(numberText(pending->head.tankaHAND));
        EFtankaNC_->setText(numberText(pending->head.tankaNC));
        EFrate_->setText(numberText(pending->head.rate));
    } else {
        // Only the diameter is cleared here. The rates and the percentage keep what they hold, in
        // a new window 4,500, 3,800 and 100.
        EFhakei_->setText(QString());
    }
    for (int i = 0; i < 3; ++i) {
        // Filling a picker and setting its value would each fire currentIndexChanged and load the
        // grid with conditions half set. The blocker ends with each pass of the loop, so later
        // choices by the user do reload. The groups count from 1: index 0 loads group 1.
        const QSignalBlocker quiet(PMsryCondition_[i]);
        PMsryCondition_[i]->loadData(prodU_CODE, i + 1);
        PMsryCondition_[i]->setValue(chosen[i]);
    }
    // The decided processes go in after this load, because a load starts the grid anew and would
    // drop their ticks. The price it works out is therefore without them, and is worked out again
    // below.
    loadData();
    if (pending) {
        LBlist_->setData(pending->processes);
        LBlist_->calcTotalPrice();
        calcPrice();
    }
    return true;
}

std::optional<QUBRAcurrency> WsryPriceGet::start(qint32 prodU_CODE, qint32 meisaiU_CODE,
                                                 const std::shared_ptr<const SryDecision>& pending) {
    if (!prepare(prodU_CODE, meisaiU_CODE, pending)) {
        close();
        return std::nullopt;
    }
    EFhakei_->setFocus();
    runModal();
    // Read only after the modal loop, so the last edit counts. The rounding is done on the
    // returned value; decision passes totalPrice on as it stands.
    return QUBRAcurrency::fromWhole(totalPrice.roundedWhole());
}

void WsryPriceGet::closeEvent(QCloseEvent* event) {
    // Checked before the base class sees the event, since ignoring the event is what keeps the
    // window open for a correction.
    if (!SryPricing::unitPriceHolds(totalPrice)) {
        event->ignore();
        QUBRAmsgBox(SryPricing::tooLargeText(), this);
        return;
    }
    QUBRAwindow::closeEvent(event);
}

// Builds a new record from the fields at every call, so one handed out earlier does not change
// when the window is edited further.
std::shared_ptr<const SryDecision> WsryPriceGet::decision() const {
    auto d = std::make_shared<SryDecision>();
    d->head.U_U_CODE = INTmeisaiU_CODE;
    d->head.condition1U_CODE = PMsryCondition_[0]->getValue();
    d->head.condition2U_CODE = PMsryCondition_[1]->getValue();
    d->head.condition3U_CODE = PMsryCondition_[2]->getValue();
    d->head.tankaNC = SryPricing::numberOf(EFtankaNC_->text()).toDouble();
    d->head.tankaHAND = SryPricing::numberOf(EFtankaHAND_->text()).toDouble();
    d->head.rate = SryPricing::numberOf(EFrate_->text()).toDouble();
    d->head.hakei = SryPricing::numberOf(EFhakei_->text()).toDouble();
    d->head.price = totalPrice.toDouble();
    d->processes = LBlist_->processRows();
    // Each process row gets the code of the line, the same as the head, whatever the grid had in
    // it.
    for (DMSTsryPriceMEISAIreal& p : d->processes) p.U_U_CODE = INTmeisaiU_CODE;
    return d;
}

void WsryPriceGet::loadData() {
    // Remembered together with the load, so that the Return handler can tell a new diameter from
    // the one already shown.
    loadedHakei_ = SryPricing::numberOf(EFhakei_->text()).toDouble();
    LBlist_->loadData(INTprodU_CODE, PMsryCondition_[0]->getValue(), PMsryCondition_[1]->getValue(),
                      PMsryCondition_[2]->getValue(), loadedHakei_);
    calcPrice();
}

void WsryPriceGet::calcPrice() {
    const QUBRAcurrency rate = SryPricing::numberOf(EFrate_->text());
    // The number and the text come from the same total and rate, so what is shown and what is
    // returned belong together.
    totalPrice = SryPricing::decided(LBlist_->totalPrice, rate);
    STtotal_->setText(SryPricing::decidedText(LBlist_->totalPrice, rate));
}

void WsryPriceGet::EFhakei_textChange() {
    // Strictly above zero: a diameter of 0 leaves the grid disabled.
    LBlist_->setEnabled(SryPricing::numberOf(EFhakei_->text()) > QUBRAcurrency());
}

void WsryPriceGet::PBreturn_Action() {
    // Goes through closeEvent, so the button is held to the same price limit as the window's own
    // close box.
    close();
}
