/*
 * Fills a popup from a table of rows and translates between the selected row and the value stored
 * for it. The constructor copies the table and adds its rows in order, so that a popup index is
 * also an index into rows_; the lookups rely on that match. The static functions build the tables
 * a caller can hand to the constructor. The fallback row is selected at the start and for a value
 * that no selectable row has.
 */
#include "slips/PMuriageChoice.h"

#include <algorithm>

#include "slips/UriageGB480Layout.h"

PMuriageChoice::PMuriageChoice(const QVector<Row>& rows, int fallbackRow, QWidget* parent)
    : QComboBox(parent), rows_(rows), fallbackRow_(fallbackRow) {
    // An item added or removed later through QComboBox alone would shift the popup against rows_,
    // and the lookups would answer for the wrong row.
    for (const Row& row : rows_) addItem(row.caption, row.value);
    setCurrentIndex(fallbackRow_);
}

int PMuriageChoice::getValue() const {
    // The index is -1 with nothing selected; that answers 0, which real rows carry too. A selected
    // separator answers -1.
    const int i = currentIndex();
    return i >= 0 && i < rows_.size() ? rows_[i].value : 0;
}

void PMuriageChoice::setValue(int value) {
    // The first row with the value wins. The test for value >= 0 keeps -1 from matching a
    // separator, so setValue(-1) ends at the fallback row.
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i].value == value && value >= 0) {
            setCurrentIndex(i);
            return;
        }
    setCurrentIndex(fallbackRow_);
}

// Separators and the tax and rounding rows carry no explanation, so an empty text is an ordinary
// answer.
QString PMuriageChoice::explanation() const {
    const int i = currentIndex();
    return i >= 0 && i < rows_.size() ? rows_[i].explanation : QString();
}

QVector<PMuriageChoice::Row> PMuriageChoice::taxRaisingRows() {
    return {{QStringLiteral("明細単位"), 0},
            {QStringLiteral("伝票単位"), 1},
            {QStringLiteral("請求単位"), 2},
            {QStringLiteral("内/非課税"), 3}};
}

QVector<PMuriageChoice::Row> PMuriageChoice::taxCalcRows() {
    return {
        {QStringLiteral("四捨五入"), 0}, {QStringLiteral("切り捨て"), 1}, {QStringLiteral("切り上げ"), 2}};
}

QVector<PMuriageChoice::Row> PMuriageChoice::prodTaxRaisingRows() {
    return {{QStringLiteral("内税"), 0}, {QStringLiteral("外税"), 1}, {QStringLiteral("非課税"), 2}};
}

QVector<PMuriageChoice::Row> PMuriageChoice::paperTypeRows() {
    // The values are codes, not positions: code 9 stands in row 4 and code 4 in row 5.
    QVector<Row> rows = {
        {QStringLiteral("定型（A4縦/B5縦/A5横）納品書＆納品書(控)"), 0,
         QStringLiteral(
             "定型サイズで印刷します。相手先の住所も印刷しますので，適切な窓空き封筒であればそのまま郵送可能"
             "です。\n控えのみ印刷したい場合は，本伝の時はキャンセルをして，次の控えのみ印刷してください。")},
        {QStringLiteral("定型（A4縦/B5縦/A5横）納品請求書/納品請求書(控)"), 1,
         QStringLiteral(
             "定型サイズで単独請求書を印刷します。\nこの単独請求書を出力しても月締請求書にはあらためて明細と"
             "金額が計上されます。\n相手先の住所も印刷しますので，適切な窓空き封筒であればそのまま郵送可能で"
             "す。\n控えのみ印刷したい場合は，本伝の時はキャンセルをして，次の控えのみ印刷してください。")},
        {QStringLiteral("A4 二分割（納品書＆納品書(控)）"), 2,
         QStringLiteral("Ａ４縦で納品書を二分割（本伝と控え）印刷します。相手先の住所も印刷しますので，適切な"
                        "窓空き封筒であればそのまま郵送可能です。")},
        {QStringLiteral("A4 二分割（納品請求書＆納品請求書(控)）"), 3,
         QStringLiteral("Ａ４縦で納品請求書を二分割（本伝と控え）印刷します。相手先の住所も印刷しますので，適"
                        "切な窓空き封筒であればそのまま郵送可能です。")},
        {QStringLiteral("A4 二分割（請求書＆請求書(控)）"), 9,
         QStringLiteral("Ａ４縦で請求書を二分割（本伝と控え）印刷します。相手先の住所も印刷しますので，適切な"
                        "窓空き封筒であればそのまま郵送可能です。")},
        {QStringLiteral("A4 三分割（納品/受領/納品(控)）"), 4,
         QStringLiteral("Ａ４縦を三分割し，それぞれ「納品書」「受領書」「納品書(控)"
                        "」のピースに別れています。\n相手先の住所も印刷しますので，適切な窓空き封筒であればそ"
                        "のまま郵送可能です。\nただし，消費税を印刷しないため，請求時に消費税を計上する事業所"
                        "に向いています。\n明細件数\n　●全ページ，全ピースとも：5 "
                        "件\nミシンの入った用紙が切り離しに便利ですが，お近くの事務用品店などで入手が困難な場"
                        "合は，ご連絡いただければ販売可能です。")},
        {QStringLiteral("A4 三分割（納品/請求/納品(控)）"), 5,
         QStringLiteral("Ａ４縦を三分割し，それぞれ「納品書」「請求書」「納品書(控)"
                        "」のピースに別れています。\n相手先の住所も印刷しますので，適切な窓空き封筒であればそ"
                        "のまま郵送可能です。\nただし，消費税を印刷しないため，請求時に消費税を計上する事業所"
                        "に向いています。\n明細件数\n　●全ページ，全ピースとも：5 "
                        "件\nミシンの入った用紙が切り離しに便利ですが，お近くの事務用品店などで入手が困難な場"
                        "合は，ご連絡いただければ販売可能です。")},
        {QStringLiteral("B5横 納品請求書タイプ(二枚目は受領書)"), 6,
         QStringLiteral("Ｂ５横で明細納品請求書として印刷します。相手先の住所も印刷しますので，適切な窓空き封"
                        "筒であればそのまま郵送可能です。二枚目は受領書として印刷します。\n")},
        {QStringLiteral("B5横 納品請求書タイプ(二枚目なし)"), 7,
         QStringLiteral("Ｂ５横で明細納品請求書として印刷します。相手先の住所も印刷しますので，適切な窓空き封"
                        "筒であればそのまま郵送可能です。\n")},
        {QStringLiteral("-----"), -1, QString()},
        {QStringLiteral("見積書として印刷（A4縦/B5縦/A5横）"), 8,
         QStringLiteral("入力されている内容を定型サイズで見積書として印刷します。見積書の後追い提出などにご利"
                        "用ください。\n")}};
#if TALVEX_CONTINUOUS_FORM
    // The customer editions offer the continuous form after the first separator, with a separator of its own.
    const auto separator = std::find_if(rows.begin(), rows.end(), [](const Row& r) { return r.value == -1; });
    // Kept as an index because the first insert invalidates the iterator. With the separator in
    // row 9, this is 10.
    const qsizetype after = separator - rows.begin() + 1;
    // Both inserts use the same place, so the later one ends up in front: rows 9 to 12 then carry
    // -1, 10, -1 and 8.
    rows.insert(after, {QStringLiteral("-----"), -1, QString()});
    rows.insert(after, {QStringLiteral("連続用紙 HISAGO GB-480"), 10,
                        QStringLiteral("ドットプリンタ用 HISAGO GB-480 に印刷します。")});
#endif
    return rows;
}
