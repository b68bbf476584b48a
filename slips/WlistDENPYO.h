#pragma once

#include <QPointer>
#include <QString>

#include "data/SlipCodes.h"
#include "lib/QUBRAwindow.h"

class EFdate;
class EFstring;
class LBheadDENPYO;
class QFrame;
class QLabel;
class QPushButton;

// The slip list of one slip kind: a date range, a customer or free-text filter, the
// kind's totals line, and the commands to create, copy (sales only), open and delete
// slips. One window per kind lives in the application object's slot of the kind;
// open() makes or brings it forward. Slip windows are opened through the
// application object's registry.
class WlistDENPYO : public QUBRAwindow {
    Q_OBJECT

public:
    explicit WlistDENPYO(QWidget* parent = nullptr);

    // Opens the slip list of a kind (1-7), or brings the open one forward unchanged.
    static WlistDENPYO* open(int kind);
    // The application object's slot of the kind; nullptr for a kind outside 1-7.
    static QPointer<QWidget>* slotOf(int kind);
    // The kind word of the title ("売上" for 4); empty outside 1-7.
    static QString kindWord(int kind);
    // The totals line of a kind from the list's totals and row count.
    static QString totalsText(int kind, const LBheadDENPYO& list);
    // A slip window of the kind opened or closed: the open list of the kind sets its
    // buttons for its selected row again, whose slip may now be edited or free.
    static void slipWindowsChanged(int kind);

    void start(int kind);
    int kind() const { return denCat; }

    QLabel* STtitleText;
    QPushButton* PBnew;
    QPushButton* PBduplicate;
    QPushButton* PBdelete;
    QPushButton* PBreturn;
    EFdate* EFtargetDate1;
    EFdate* EFtargetDate2;
    EFstring* EFcust;
    QLabel* STdispPriceResult;
    LBheadDENPYO* LBlist;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadData(const QString& searchText);
    void resizeWindow();
    int selectedCode() const;

    bool EFtargetDate_KeyDown(const QString& key, int which);
    void EFtargetDate_LostFocus(EFdate* field);
    void EFcust_textChange();
    void EFcust_GotFocus();
    bool EFcust_KeyDown(const QString& key);
    bool LBlist_KeyDown(const QString& key);
    void LBlist_DoubleClick();
    void LBlist_Change();
    void LBlist_dispComplete();
    void PBnew_Action();
    void PBduplicate_Action();
    void PBdelete_Action();
    void PBreturn_Action();

    int denCat = storedValue(SlipKind::Sale);
    int custU_CODE = 0;
    bool FLGsearchConditionChange = false;
    bool shiftOnKey_ = false;
};
