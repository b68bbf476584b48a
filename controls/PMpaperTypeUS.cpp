/*
 * Builds the layout rows when a popup is made and turns the selected layout code into its
 * explanation. The continuous-form flag is shared by the whole program and read while the rows are
 * built, so it must be set before the popup is created; existing popups keep their rows. Codes are
 * not row positions, so translate with getValue and setValue.
 */
#include "controls/PMpaperTypeUS.h"

#include <algorithm>

namespace {

// The static lives inside the function, so it is initialised at first use, whatever order other
// files' globals are set up in.
bool& continuousForm() {
    static bool offered = false;
    return offered;
}

const QString kWindowEnvelope =
    QStringLiteral("相手先の住所も印刷しますので，適切な窓空き封筒であればそのまま郵送可能です。");
const QString kCopyOnly =
    QStringLiteral("控えのみ印刷したい場合は，本伝の時はキャンセルをして，次の控えのみ印刷してください。");

// The five lines that codes 4 and 5 share, after the line naming their three pieces.
QStringList threePartTail() {
    return {
        kWindowEnvelope,
        QStringLiteral("ただし，消費税を印刷しないため，請求時に消費税を計上する事業所に向いています。"),
        QStringLiteral("明細件数"), QStringLiteral("　●全ページ，全ピースとも：5 件"),
        QStringLiteral("ミシンの入った用紙が切り離しに便利ですが，お近くの事務用品店などで入手が困難な場合"
                       "は，ご連絡いただければ販売可能です。")};
}

// Code 9 stands in row 4, which shifts code 4 to row 5. Reordering or inserting rows here changes
// what a stored row position means.
QVector<PMfixedChoice::Row> paperTypeRows() {
    QVector<PMfixedChoice::Row> rows = {
        {QStringLiteral("定型（A4縦/B5縦/A5横）納品書＆納品書(控)"), 0},
        {QStringLiteral("定型（A4縦/B5縦/A5横）納品請求書/納品請求書(控)"), 1},
        {QStringLiteral("A4 二分割（納品書＆納品書(控)）"), 2},
        {QStringLiteral("A4 二分割（納品請求書＆納品請求書(控)）"), 3},
        {QStringLiteral("A4 二分割（請求書＆請求書(控)）"), 9},
        {QStringLiteral("A4 三分割（納品/受領/納品(控)）"), 4},
        {QStringLiteral("A4 三分割（納品/請求/納品(控)）"), 5},
        {QStringLiteral("B5横 納品請求書タイプ(二枚目は受領書)"), 6},
        {QStringLiteral("B5横 納品請求書タイプ(二枚目なし)"), 7},
        {QStringLiteral("-----"), -1},
        {QStringLiteral("見積書として印刷（A4縦/B5縦/A5横）"), 8}};
    if (!continuousForm()) return rows;
    // The continuous form comes after the first separator, with a separator of its own.
    const auto separator =
        std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.value == -1; });
    // Kept as a number because insert invalidates iterators. The separator is row 9, so after is
    // 10.
    const qsizetype after = separator - rows.begin() + 1;
    // Both inserts go to the same index, so the one made last ends up first: row 10 is the
    // continuous form, row 11 the new separator, and the estimate moves from row 10 to row 12. Two
    // rows then carry -1, and setValue(-1) selects the later one, row 11.
    rows.insert(after, {QStringLiteral("-----"), -1});
    rows.insert(after, {QStringLiteral("連続用紙 HISAGO GB-480"), 10});
    return rows;
}

}  // namespace

bool PMpaperTypeUS::continuousFormOffered() {
    return continuousForm();
}

void PMpaperTypeUS::setContinuousFormOffered(bool offered) {
    continuousForm() = offered;
}

PMpaperTypeUS::PMpaperTypeUS(QWidget* parent) : PMfixedChoice(paperTypeRows(), 0, parent) {
    // Connected after the base constructor has chosen row 0, so that first choice raises no
    // Changed; a window that shows the text at opening must ask explanation() itself. Choosing the
    // row already selected is silent too.
    connect(this, &QComboBox::currentIndexChanged, this, [this] { emit Changed(explanation()); });
}

QString PMpaperTypeUS::explanation() const {
    return explanationLines(getValue()).join(u'\n');
}

// Static and keyed by code, so a text can be had without a popup. The number of lines varies by
// code, since some sentences are joined with + into one line and others are entries of their own.
QStringList PMpaperTypeUS::explanationLines(int code) {
    switch (code) {
        case 0:
            // Two lines: the envelope sentence is joined to the first. Code 1 lists it separately
            // and gives four.
            return {QStringLiteral("定型サイズで印刷します。") + kWindowEnvelope, kCopyOnly};
        case 1:
            return {QStringLiteral("定型サイズで単独請求書を印刷します。"),
                    QStringLiteral(
                        "この単独請求書を出力しても月締請求書にはあらためて明細と金額が計上されます。"),
                    kWindowEnvelope, kCopyOnly};
        case 2:
            return {QStringLiteral("Ａ４縦で納品書を二分割（本伝と控え）印刷します。") + kWindowEnvelope};
        case 3:
            return {QStringLiteral("Ａ４縦で納品請求書を二分割（本伝と控え）印刷します。") + kWindowEnvelope};
        case 9:
            return {QStringLiteral("Ａ４縦で請求書を二分割（本伝と控え）印刷します。") + kWindowEnvelope};
        case 4:
            // The type is spelled out because a bare braced list cannot be an operand of +. The
            // result has six lines, one here and five from the tail.
            return QStringList{QStringLiteral("Ａ４縦を三分割し，それぞれ「納品書」「受領書」「納品書(控)"
                                              "」のピースに別れています。")} +
                   threePartTail();
        case 5:
            return QStringList{QStringLiteral("Ａ４縦を三分割し，それぞれ「納品書」「請求書」「納品書(控)"
                                              "」のピースに別れています。")} +
                   threePartTail();
        // All three sentences are joined, so this is a single line.
        case 6:
            return {QStringLiteral("Ｂ５横で明細納品請求書として印刷します。") + kWindowEnvelope +
                    QStringLiteral("二枚目は受領書として印刷します。")};
        case 7:
            return {QStringLiteral("Ｂ５横で明細納品請求書として印刷します。") + kWindowEnvelope};
        case 8:
            return {QStringLiteral(
                "入力されている内容を定型サイズで見積書として印刷します。見積書の後追い提出などにご"
                "利用ください。")};
        case 10:
            return {QStringLiteral("ドットプリンタ用 HISAGO GB-480 に印刷します。")};
        // The separator's -1 ends here, and the joined explanation is then an empty string.
        default:
            return {};
    }
}
