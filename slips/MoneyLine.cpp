/*
 * Checks a money line's entries and writes them to the line, judging and storing the same rounded
 * amount.
 */
#include "slips/MoneyLine.h"

#include "data/MSTcatMoney.h"
#include "data/SlipFigures.h"
#include "lib/QUBRAoutcome.h"
#include "slips/SlipRules.h"

QUBRAcurrency MoneyLine::wholeAmount(QUBRAcurrency typed) {
    return SlipRules::rounded(typed, 0);
}

// The limit and the zero test both apply after rounding: 0.4 becomes 0 and is refused, 0.5 becomes
// 1 and passes.
QUBRAresult MoneyLine::checkAmount(QUBRAcurrency amount) {
    if (!SlipFigures::fits(wholeAmount(amount))) return QUBRArefusal(SlipFigures::refusal());
    if (wholeAmount(amount) != QUBRAcurrency()) return {};
    return QUBRArefusal(QStringLiteral("金額が0円の明細は登録できません。金額を入力してください。"));
}

// Every refusal returns before the first assignment, so a refused line keeps its former contents.
QUBRAresult MoneyLine::fill(DMSTmeisai& line, qint32 category, QUBRAcurrency amount, const QString& memo) {
    MSTcatMoney categories;
    const std::optional<DMSTcatMoney> found = categories.recordOf(category);
    if (!found)
        return QUBRArefusal(QStringLiteral("種別が正しく設定されていないため，処理が継続できません。"));
    if (QUBRAresult refused = checkAmount(amount); refused.failed()) return refused;
    line.prodU_CODE = found->U_CODE;
    line.prodName = found->name;
    line.prodTanka = wholeAmount(amount);
    line.prodPrice = line.prodTanka;
    line.prodMemo = memo.trimmed();
    return {};
}
