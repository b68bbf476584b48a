#include "slips/PMuriageChoice.h"

PMuriageChoice::PMuriageChoice(const QVector<Row>& rows, int fallbackRow, QWidget* parent)
    : QComboBox(parent), rows_(rows), fallbackRow_(fallbackRow) {
    for (const Row& row : rows_) addItem(row.caption, row.value);
    setCurrentIndex(fallbackRow_);
}

int PMuriageChoice::getValue() const {
    const int i = currentIndex();
    return i >= 0 && i < rows_.size() ? rows_[i].value : 0;
}

void PMuriageChoice::setValue(int value) {
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i].value == value && value >= 0) {
            setCurrentIndex(i);
            return;
        }
    setCurrentIndex(fallbackRow_);
}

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
    return {
        {QStringLiteral("納品書（控付）"), 0, QStringLiteral("標準サイズの納品書と控えを印刷します。")},
        {QStringLiteral("納品書・請求書（控付）"), 1,
         QStringLiteral("標準サイズの納品書・請求書と控えを印刷します。")},
        {QStringLiteral("----------"), -1, QString()},
        {QStringLiteral("A4 2枚複写 納品書"), 2, QStringLiteral("A4用紙に納品書を2枚分印刷します。")},
        {QStringLiteral("A4 2枚複写 納品書・請求書"), 3,
         QStringLiteral("A4用紙に納品書・請求書を2枚分印刷します。")},
        {QStringLiteral("A4 2枚複写 請求書"), 9, QStringLiteral("A4用紙に請求書を2枚分印刷します。")},
        {QStringLiteral("A4 3枚複写 納品書/受領書/控"), 4, QStringLiteral("A4用紙を3つに分けて印刷します。")},
        {QStringLiteral("A4 3枚複写 納品書/請求書/控"), 5, QStringLiteral("A4用紙を3つに分けて印刷します。")},
        {QStringLiteral("----------"), -1, QString()},
        {QStringLiteral("B5横 納品書・請求書（受領書付）"), 6, QStringLiteral("B5横の用紙に印刷します。")},
        {QStringLiteral("B5横 納品書・請求書"), 7, QStringLiteral("B5横の用紙に印刷します。")},
        {QStringLiteral("連続伝票 GB-480"), 10, QStringLiteral("連続伝票に印刷します。")},
        {QStringLiteral("見積書"), 8, QStringLiteral("標準サイズの見積書として印刷します。")}};
}
