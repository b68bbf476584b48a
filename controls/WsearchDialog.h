#pragma once

#include <QString>

#include "lib/QUBRAwindow.h"

class QLabel;
class QPushButton;
class QUBRAlistBox;

// What the look-up dialogs share: the list whose column 0 holds each row's U_CODE and
// column 1 the text shown as the choice, the selection line, the optional "中止" button
// and the modal phase. The phase goes through the dialog seam as a choice among the
// rows' column-1 texts, so a test script can answer it: the chosen text gives that
// row's code, an empty answer cancels (-1), any other text is a confirm with no row (0).
class WsearchDialog : public QUBRAwindow {
    Q_OBJECT

public:
    QUBRAlistBox* LBlist() const { return LBlist_; }
    QLabel* STselectedInfo() const { return STselectedInfo_; }
    QPushButton* PBcancel() const { return PBcancel_; }

    // While one lives, a look-up that finds nothing shows no empty list: it returns 0 at
    // once and the caller, which reads nothingFound(), tells the user.
    class QuietWhenNothing {
    public:
        QuietWhenNothing();
        ~QuietWhenNothing();
        QuietWhenNothing(const QuietWhenNothing&) = delete;
        QuietWhenNothing& operator=(const QuietWhenNothing&) = delete;
        bool nothingFound() const { return nothing_; }

    private:
        friend class WsearchDialog;
        QuietWhenNothing* outer_;
        bool nothing_ = false;
    };

protected:
    // The list must be a child of this window; helpText is the help line's text.
    WsearchDialog(const QString& title, QUBRAlistBox* list, const QString& helpText, bool cancelButton);

    // Ends a look-up whose list was loaded with `loaded` (the list's loadData result):
    // a code of 1 or more is returned at once, otherwise the user chooses.
    int finishLookUp(int loaded);

    void LBlist_Change();
    void LBlist_DoubleClick();
    bool LBlist_KeyDown(const QString& key);
    void PBcancel_Action();
    // The window system's close (Alt+F4) is 中止, as Escape is: no row is chosen by it.
    void closeEvent(QCloseEvent* event) override;

    int returnU_CODE = 0;
    QUBRAlistBox* LBlist_;
    QLabel* help_;
    QLabel* STselectedInfo_;
    QPushButton* PBcancel_ = nullptr;
};
