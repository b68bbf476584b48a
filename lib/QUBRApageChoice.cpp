/*
 * Tests single pages against the named ranges and the odd or even setting, counts those that pass,
 * and words the refusal for when none do.
 */
#include "lib/QUBRApageChoice.h"

bool QUBRApageChoice::contains(int page) const {
    if (!ranges.isEmpty() && !ranges.contains(page)) return false;
    switch (set) {
        case Set::All:
            return true;
        case Set::Odd:
            return page % 2 == 1;
        case Set::Even:
            return page % 2 == 0;
    }
    return true;
}

int QUBRApageChoice::chosen(int total) const {
    int n = 0;
    for (int page = 1; page <= total; ++page) n += contains(page);
    return n;
}

// For a caller who found chosen(total) to be 0, which is not checked here; with All no kind of
// page is to blame, so none is named.
QString QUBRApageChoice::noneChosen(int total) const {
    const QString all = QStringLiteral("全部で %1 ページです。").arg(total);
    if (set == Set::All) return QStringLiteral("指定されたページはありません。\n") + all;
    const QString kind = set == Set::Odd ? QStringLiteral("奇数ページ") : QStringLiteral("偶数ページ");
    if (ranges.isEmpty()) return kind + QStringLiteral("はありません。\n") + all;
    return QStringLiteral("ページ指定「") + ranges.toString() + QStringLiteral("」に") + kind +
           QStringLiteral("はありません。\n") + all;
}
