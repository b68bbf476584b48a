/*
 * Builds the frame settings of a money slip's window, deriving its name, heading and two titles
 * from the kind's word in the traits.
 */
#include "slips/SlipWindowFrame.h"

#include "data/SlipKindTraits.h"

SlipWindowFrame SlipWindowFrame::money(SlipKind kind) {
    const QString slip = QString::fromUtf8(SlipKindTraits::of(kind).word) + QStringLiteral("伝票");
    QString heading;
    // Spaces go only between characters, none leading: 入金伝票 would become 入 金 伝 票.
    for (QChar c : slip) heading += heading.isEmpty() ? QString(c) : u' ' + QString(c);
    // These values bind by position, so inserting or moving one shifts those after it.
    SlipWindowFrame f{kind,
                      slip,
                      heading,
                      slip + QStringLiteral("新規登録"),
                      slip + QStringLiteral("編集"),
                      {QStringLiteral("明細編集"), QStringLiteral("伝票情報"), QStringLiteral("明細参照")},
                      1,
                      2,
                      QString(),
                      false,
                      QStringLiteral("この新規伝票を保存しますか？"),
                      QString(),
                      QStringLiteral("戻　る"),
                      true};
    f.height = 470;
    f.widens = false;
    return f;
}
