/*
 * Offers a fixed choice of months, from the current one (0) to a year later (12), each label
 * paired with its distance in months. The values run without a gap: 半年後 is 6 and 一年後 is 12.
 */
#include "masters/PMmonthStep.h"

PMmonthStep::PMmonthStep(QWidget* parent)
    : PMfixedChoice({{QStringLiteral("当月"), 0},
                     {QStringLiteral("翌月"), 1},
                     {QStringLiteral("翌々月"), 2},
                     {QStringLiteral("三ヶ月後"), 3},
                     {QStringLiteral("四ヶ月後"), 4},
                     {QStringLiteral("五ヶ月後"), 5},
                     {QStringLiteral("半年後"), 6},
                     {QStringLiteral("七ヶ月後"), 7},
                     {QStringLiteral("八ヶ月後"), 8},
                     {QStringLiteral("九ヶ月後"), 9},
                     {QStringLiteral("十ヶ月後"), 10},
                     {QStringLiteral("十一ヶ月後"), 11},
                     {QStringLiteral("一年後"), 12}},
                    0, parent) {}
