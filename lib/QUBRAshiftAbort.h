#pragma once

class QUBRAgraphics;

// Stopping a running print by holding Shift, asked where the print polls it (between
// pages, or at every row). Shift is read as it is held now (through the application
// context, which tests replace). While it is held the user is asked "印刷中止の確認",
// whose default button goes on printing; on "は　い" the user is told "印刷を中止しました",
// the page in progress is stamped with a red box "印刷中止" and the print is to stop.
class QUBRAshiftAbort {
public:
    // True when the print is to stop (the page stamped); false to go on (nothing drawn).
    static bool checkAbortPRINT(QUBRAgraphics& g);
};
