#pragma once

#include <QString>
#include <QStringList>

#include "data/SlipCodes.h"

// What a slip window of one kind is framed by: its kind, captions, tabs, the tab a
// new slip opens on and the tab of the earlier lines.
struct SlipWindowFrame {
    SlipKind kind;
    QString caption;    // the window's title while it is built
    QString heading;    // the heading in the box at the top left
    QString newTitle;   // a slip not stored yet
    QString editTitle;  // a stored slip
    QStringList tabs;   // the line editor is on the first
    int headerTab;      // where a new slip opens
    int historyTab;     // the earlier lines
    QString historyWidths;
    bool showsProfit;  // the totals show the gross profit
    // The question on saving a new slip and a stored one (empty: a stored slip is saved
    // without asking), and the caption of the answer that goes back to editing.
    QString newSlipQuestion;
    QString storedSlipQuestion;
    QString backCaption;
    // A slip that fails the checks before saving is stored flagged invalid
    // (X_FLGinvalidData) instead of being refused.
    bool storesInvalid;
    // The laid-out height, and whether the window may grow wider than laid out.
    int height = 550;
    bool widens = true;
    // A line is entered only while the slip's partner is one the master holds.
    bool linesNeedPartner = false;
    // Opening a stored slip of another kind says its data are invalid, and one that is
    // gone closes the window without a word (otherwise both are told as gone).
    bool tellsInvalidKind = false;

    // The frame of a money slip of `kind`: captions from the kind's word, three tabs,
    // 470 high and no wider, a new slip asked about and stored flagged when incomplete.
    static SlipWindowFrame money(SlipKind kind);
};
