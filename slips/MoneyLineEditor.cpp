/*
 * Lets the user enter one money line: category, amount, memo. Return leads from the amount to the
 * memo, and Return in the memo emits confirmed; Escape in the amount empties the entry and emits
 * abandoned. The editor does not store the line itself: complete() checks the amount and tells the
 * user of a refusal, and take() writes the entry into a line. Both read the amount through
 * enteredAmount(), so they judge the same figure.
 */
#include "slips/MoneyLineEditor.h"

#include "controls/PMcatMoney.h"
#include "data/SlipFigures.h"
#include "lib/EFnumDBL.h"
#include "lib/EFstring.h"
#include "lib/QUBRAdialogSheet.h"
#include "lib/QUBRAkeys.h"
#include "slips/MoneyLine.h"
#include "slips/SlipControlPlacer.h"
#include "slips/SlipNumberTexts.h"

MoneyLineEditor::MoneyLineEditor(SlipControlPlacer& p, int t, std::function<bool()> correcting,
                                 QObject* parent)
    : SlipLineEditor(parent), correcting_(std::move(correcting)) {
    PMcatMoney1_ = p.make(new PMcatMoney, {"PMcatMoney1", t, 30, 144, 161, 20});
    EFm_tanka_ = p.make(new EFnumDBL, {"EFm_tanka", t, 206, 144, 107, 22});
    EFm_tanka_->setAlignment(Qt::AlignRight);
    EFm_memo_ = p.make(new EFstring, {"EFm_memo", t, 325, 144, 245, 22});
    p.label({"StaticText22", t, 244, 123, 63, 20, "金額", Qt::AlignRight});
    p.label({"StaticText23", t, 330, 123, 63, 20, "備考"});
    STdispMode_ = p.label({"STdispMode", t, 30, 128, 97, 16, "新規入力中", Qt::AlignLeft, 10});
    STdispMode_->setStyleSheet(QStringLiteral("color: #FF0000"));
    STdispMode_->setWordWrap(true);
    EFm_memo_->setToolTip(
        QStringLiteral("ここにカーソルが来た時点で「RETURN/"
                       "ENTER」を押すと，一件の明細が登録され，下のリストに移動します。"));

    // currentIndexChanged fires for changes made by code as well as by the user, so either moves
    // the focus to the amount.
    connect(PMcatMoney1_, &QComboBox::currentIndexChanged, this, [this] { EFm_tanka_->setFocus(); });
    EFm_tanka_->setKeyDownHandler([this](const QString& k) { return EFm_tanka_keyDown(k); });
    // An amount past what a slip holds stays as typed, never shown as the figure it was cut to.
    connect(EFm_tanka_, &EFbase::LostFocus, this, [this] {
        // An amount that fits is rewritten as it will be stored, so 100.5 turns into 101 on
        // leaving the field.
        if (SlipFigures::fits(enteredAmount()))
            EFm_tanka_->setText(SlipNumberTexts::wholeText(enteredAmount()));
    });
    EFm_memo_->setKeyDownHandler([this](const QString& k) { return EFm_memo_KeyDown(k); });
}

QWidget* MoneyLineEditor::firstField() const {
    return EFm_tanka_;
}

QList<QWidget*> MoneyLineEditor::tabOrder(const Around& around, QWidget* extra) const {
    QList<QWidget*> order = {PMcatMoney1_, EFm_tanka_,       EFm_memo_,
                             around.list,  around.duplicate, around.remove};
    // The extra control is optional and comes last, after the list and its buttons.
    if (extra) order.append(extra);
    return order;
}

void MoneyLineEditor::showMode(bool correcting) {
    STdispMode_->setText(correcting ? QStringLiteral("編集入力中") : QStringLiteral("新規入力中"));
}

// The category is left alone on purpose of the next entry; only amount and memo are emptied.
void MoneyLineEditor::clear() {
    EFm_tanka_->setText(QString());
    EFm_memo_->setText(QString());
}

void MoneyLineEditor::showLine(const DMSTmeisai& line) {
    PMcatMoney1_->setValue(line.prodU_CODE);
    EFm_tanka_->setText(SlipNumberTexts::wholeText(line.prodTanka));
    EFm_memo_->setText(line.prodMemo);
    // With the whole amount selected, typing replaces it at once.
    EFm_tanka_->selectAll();
}

QUBRAcurrency MoneyLineEditor::enteredAmount() const {
    return MoneyLine::wholeAmount(QUBRAcurrency::fromText(EFm_tanka_->text()));
}

// Checks the amount only; an unknown category comes to light in take(), which returns the refusal
// without showing it.
bool MoneyLineEditor::complete() {
    const QUBRAresult refused = MoneyLine::checkAmount(enteredAmount());
    if (refused.ok()) return true;
    // A line of no money is refused out loud; the memo stays for the amount to be typed.
    QUBRAdialogSheet::shared().mainLoop(QStringLiteral("確認"), refused.message(), QStringLiteral("はい"),
                                        QString(), QString());
    // Follows the message, so the focus ends in the amount with its text selected, ready to be
    // typed over.
    EFm_tanka_->setFocus();
    EFm_tanka_->selectAll();
    return false;
}

void MoneyLineEditor::focusToCorrect() {
    // The amount is the entry's one figure.
    EFm_tanka_->setFocus();
    EFm_tanka_->selectAll();
}

QUBRAresult MoneyLineEditor::take(DMSTmeisai& line, SlipLineModel::Look& look) const {
    // Works on a copy, so the caller's line changes only when the whole entry was accepted.
    DMSTmeisai taken = line;
    if (QUBRAresult refused =
            MoneyLine::fill(taken, PMcatMoney1_->getValue(), enteredAmount(), EFm_memo_->text());
        refused.failed())
        return refused;
    line = taken;
    // A money line has no unit, so a name left in `look` from elsewhere must not be shown with it.
    look.unitName.clear();
    return {};
}

bool MoneyLineEditor::EFm_tanka_keyDown(const QString& key) {
    if (QUBRAisReturnKey(key)) {
        EFm_memo_->setFocus();
    } else if (key == QChar(27)) {
        clear();
        // The fields are already empty when abandoned is emitted, and the focus is set after it,
        // so that it ends in the amount even if a directly connected slot moved it.
        emit abandoned();
        EFm_tanka_->setFocus();
        EFm_tanka_->selectAll();
    }
    return false;
}

bool MoneyLineEditor::EFm_memo_KeyDown(const QString& key) {
    // Nothing is checked at this point; confirmed only reports that the user has finished the
    // entry.
    if (QUBRAisReturnKey(key)) emit confirmed();
    return false;
}
