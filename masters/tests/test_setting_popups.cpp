// The fixed-choice popups and the paper-type popups: their rows, the stored value of
// each row, the fallback for a value no row has, and the layout explanations.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

#include "masters/PMmonthStep.h"
#include "masters/PMpaperTypeSEIKYU.h"
#include "controls/PMpaperTypeUS.h"
#include "slips/UriageGB480Layout.h"
#include "controls/PMprodTaxRaising.h"
#include "controls/PMtaxCalc.h"
#include "controls/PMtaxRaising.h"
#include "testsupport/HookScope.h"

namespace {

// Each popup opens on its default row, round-trips every valid code and shows the
// default row for a code outside its rows.
TEST(SettingPopups, DefaultsRoundTripsAndFallbacks) {
    struct Case {
        std::unique_ptr<PMfixedChoice> popup;
        int rows, fallback;
        QString last, fallbackCaption;
    };
    Case cases[4];
    cases[0] = {std::make_unique<PMmonthStep>(), 13, 0, QStringLiteral("一年後"), QStringLiteral("当月")};
    cases[1] = {std::make_unique<PMtaxRaising>(), 4, 1, QStringLiteral("内/非課税"),
                QStringLiteral("伝票単位")};
    cases[2] = {std::make_unique<PMtaxCalc>(), 3, 0, QStringLiteral("切り上げ"), QStringLiteral("四捨五入")};
    cases[3] = {std::make_unique<PMprodTaxRaising>(), 3, 1, QStringLiteral("非課税"), QStringLiteral("外税")};
    for (Case& c : cases) {
        PMfixedChoice& p = *c.popup;
        SCOPED_TRACE(c.last.toStdString());
        ASSERT_EQ(p.count(), c.rows);
        EXPECT_EQ(p.getValue(), c.fallback);
        for (int v = 0; v < c.rows; ++v) {
            p.setValue(v);
            EXPECT_EQ(p.getValue(), v);
        }
        EXPECT_EQ(p.currentText(), c.last);
        for (int v : {c.rows, -1, 1000}) {
            p.setValue(v);
            EXPECT_EQ(p.currentText(), c.fallbackCaption);
            EXPECT_EQ(p.getValue(), c.fallback);
        }
    }
    EXPECT_EQ(PMmonthStep().itemText(3), QStringLiteral("三ヶ月後"));
}

// The delivery-slip layouts: codes by row (position 4 is code 9, the separator -1, the
// estimate last), the last row of a code wins, an unknown code shows the first row,
// and every change raises Changed with the explanation of the chosen layout.
TEST(SettingPopups, PaperTypeRowsCodesAndExplanations) {
    for (const bool continuous : {false, true}) {
        SCOPED_TRACE(continuous ? "with the continuous form" : "without the continuous form");
        const HookScope<bool> offered(&PMpaperTypeUS::continuousFormOffered,
                                      &PMpaperTypeUS::setContinuousFormOffered, continuous);
        PMpaperTypeUS p;
        // The customer editions add the continuous form and a separator before the estimate row.
        const int extra = continuous ? 2 : 0;
        ASSERT_EQ(p.count(), 11 + extra);
        EXPECT_EQ(p.getValue(), 0);
        QSignalSpy changed(&p, &PMpaperTypeUS::Changed);
        const struct {
            int code, position, lines;
        } cases[] = {{9, 4, 1}, {8, 10 + extra, 1}, {-1, 9 + extra, 0}, {10, extra ? 10 : 0, extra ? 1 : 2},
                     {1, 1, 4}, {4, 5, 6},          {5, 6, 6},          {2, 2, 1},
                     {3, 3, 1}, {6, 7, 1},          {7, 8, 1},          {-5, 0, 2}};
        for (const auto& c : cases) {
            p.setValue(c.code);
            EXPECT_EQ(p.currentIndex(), c.position) << c.code;
            EXPECT_EQ(p.explanation().isEmpty() ? 0 : p.explanation().split(u'\n').size(), c.lines) << c.code;
        }
        EXPECT_EQ(changed.count(), 12);
        EXPECT_EQ(changed.last().at(0).toString(), p.explanation());
        p.setCurrentIndex(9);
        EXPECT_EQ(p.getValue(), -1);
        EXPECT_TRUE(changed.last().at(0).toString().isEmpty());
        EXPECT_EQ(p.itemText(4), QStringLiteral("A4 二分割（請求書＆請求書(控)）"));
        EXPECT_EQ(PMpaperTypeUS::explanationLines(4).at(4),
                  QStringLiteral("　●全ページ，全ピースとも：5 件"));
        EXPECT_EQ(PMpaperTypeUS::explanationLines(10),
                  QStringList{QStringLiteral("ドットプリンタ用 HISAGO GB-480 に印刷します。")});
    }

    PMpaperTypeSEIKYU billing;
    ASSERT_EQ(billing.count(), 2);
    EXPECT_EQ(billing.currentText(), QStringLiteral("白紙を使用する"));
    EXPECT_EQ(billing.itemText(1), QStringLiteral("ヒサゴ　BP0304 用紙"));
}

}  // namespace
