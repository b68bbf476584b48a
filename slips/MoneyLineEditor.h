#pragma once

#include <QLabel>

#include <functional>

#include "lib/QUBRAcurrency.h"
#include "slips/SlipLineEditor.h"

class EFnumDBL;
class EFstring;
class PMcatMoney;
class SlipControlPlacer;

// The money line editor of receipts and payments: the money category (TBLcatMoney),
// the amount in whole yen and the memo. A line keeps the category's code in
// prodU_CODE and its name as entered in prodName, the amount in prodTanka and
// prodPrice. The category stays chosen from one line to the next. An amount of 0 yen is
// no line: it is refused with a message and the focus goes back to the amount.
class MoneyLineEditor : public SlipLineEditor {
    Q_OBJECT

public:
    // Lays its controls out on tab `tab` of the window the placer serves; `correcting`
    // says whether a line of the list is being corrected.
    MoneyLineEditor(SlipControlPlacer& placer, int tab, std::function<bool()> correcting, QObject* parent);

    void showLine(const DMSTmeisai& line) override;
    void clear() override;
    QUBRAresult take(DMSTmeisai& line, SlipLineModel::Look& look) const override;
    bool complete() override;
    void focusToCorrect() override;
    void showMode(bool correcting) override;
    QWidget* firstField() const override;
    bool needsPartner() const override { return true; }
    QList<QWidget*> tabOrder(const Around& around, QWidget* extra) const override;

    // The amount as the field shows it: whole yen, halves away from zero.
    QUBRAcurrency enteredAmount() const;

    PMcatMoney* PMcatMoney1() const { return PMcatMoney1_; }
    EFnumDBL* EFm_tanka() const { return EFm_tanka_; }
    EFstring* EFm_memo() const { return EFm_memo_; }
    QLabel* STdispMode() const { return STdispMode_; }

private:
    bool EFm_tanka_keyDown(const QString& key);
    bool EFm_memo_KeyDown(const QString& key);

    std::function<bool()> correcting_;
    PMcatMoney* PMcatMoney1_ = nullptr;
    EFnumDBL* EFm_tanka_ = nullptr;
    EFstring* EFm_memo_ = nullptr;
    QLabel* STdispMode_ = nullptr;
};
