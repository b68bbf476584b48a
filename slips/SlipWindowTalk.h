#pragma once

#include <QString>

// What a slip window says and asks through the dialog seam, with its texts: the save
// question and the notices around a save, a slip gone or with invalid data, a line or
// transfer the slip cannot take, and the question before a line is deleted.
class SlipWindowTalk {
public:
    // The save question: 1 は　い, 2 いいえ, 3 the answer that goes back to editing.
    static int askSave(const QString& question, const QString& backCaption);
    // A check before saving refused the slip.
    static void tellRefused(const QString& message);
    static void tellSaveFailed();
    // The slip was changed elsewhere after it was opened: 1 saved as a new slip, 2
    // opened again, 3 back to editing.
    static int askChangedElsewhere();
    static void tellGone();
    static void tellInvalidData();
    // A line or transferred lines the slip cannot take, and a partner the master lacks.
    static void tellDataProblem(const QString& message);
    static void tellPartnerMissing();
    // True when the user answers that the selected line is to go.
    static bool confirmLineDelete();
};
