/*
 * Puts the fixed texts and button captions of the slip windows' messages into calls of the shared
 * QUBRAdialogSheet, whose mainLoop() returns the number of the answer. The asking methods hand
 * that number on or turn it into a bool; the telling ones pass a single caption and drop the
 * result. Answers are numbered by the order of the captions, so reordering captions changes what
 * callers receive.
 */
#include "slips/SlipWindowTalk.h"

#include "lib/QUBRAdialogSheet.h"

int SlipWindowTalk::askSave(const QString& question, const QString& backCaption) {
    return QUBRAdialogSheet::shared().mainLoop(QStringLiteral("保存確認"), question, QStringLiteral("は　い"),
                                               QStringLiteral("いいえ"), backCaption);
}

void SlipWindowTalk::tellRefused(const QString& message) {
    QUBRAdialogSheet::shared().mainLoop(QStringLiteral("確認"), message, QStringLiteral("はい"), QString(),
                                        QString());
}

void SlipWindowTalk::tellSaveFailed() {
    QUBRAdialogSheet::shared().mainLoop(
        QStringLiteral("保存エラー"),
        QStringLiteral("伝票を保存できませんでした。データベースは保存前のままです。"),
        QStringLiteral("はい"), QString(), QString());
}

int SlipWindowTalk::askChangedElsewhere() {
    // The captions stand in the order of the numbers promised to the caller: 1 saves as a new
    // slip, 2 reopens the stored one, 3 returns to editing.
    return QUBRAdialogSheet::shared().mainLoop(
        QStringLiteral("保存の確認"),
        QStringLiteral("この伝票は，開いた後に他のパソコンまたは他のウィンドウで変更されました。"
                       "この画面の内容は保存されていません。\n"
                       "「新規保存」はこの画面の内容を新しい伝票として保存します。"
                       "「開き直す」は保存されている伝票を開き直します（この画面の変更は失われます）。"),
        QStringLiteral("新規保存"), QStringLiteral("開き直す"), QStringLiteral("編集に戻る"));
}

void SlipWindowTalk::tellGone() {
    QUBRAdialogSheet::shared().mainLoop(
        QStringLiteral("確認"), QStringLiteral("他のパソコンでこの伝票が既に削除された可能性があります。"),
        QStringLiteral("はい"), QString(), QString());
}

void SlipWindowTalk::tellInvalidData() {
    QUBRAdialogSheet::shared().mainLoop(
        QString(), QStringLiteral("データが不正です。保守契約をされているお客さまは開発元にご連絡ください"),
        QStringLiteral("はい"), QString(), QString());
}

void SlipWindowTalk::tellDataProblem(const QString& message) {
    QUBRAdialogSheet::shared().mainLoop(QStringLiteral("データ異常"), message, QStringLiteral("はい"),
                                        QString(), QString());
}

void SlipWindowTalk::tellPartnerMissing() {
    // Shares the title and the single answer of the other data problems.
    tellDataProblem(QStringLiteral("顧客データが正しく設定されていないため，処理が継続できません。"));
}

bool SlipWindowTalk::confirmLineDelete() {
    // Here the refusal is the first answer and the consent the second, the reverse of askSave(); a
    // result other than 2 leaves the line in place.
    return QUBRAdialogSheet::shared().mainLoop(
               QStringLiteral("削除の確認"), QStringLiteral("本当に指定された明細行を削除しますか？"),
               QStringLiteral("いいえ"), QStringLiteral("はい"), QString()) == 2;
}
