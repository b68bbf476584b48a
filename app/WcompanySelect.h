#pragma once

#include <QString>
#include <QVector>

#include "lib/QUBRAlib.h"
#include "lib/QUBRAwindow.h"

class QPushButton;
class QUBRAlistBox;

// The company selection window "会社選択": lists the companies of the company list
// "_def.dat", lets the user add, edit and delete entries (each change rewrites the
// whole file at once, lines after the 99th company kept as they are) and chooses the
// company to work on. One shared instance, hidden (never closed) between selections;
// every selection reads the list afresh.
//
// The company chosen is identified by its 1-based place in the list, which also
// names its settings file "_defNN.dat"; a deletion moves the settings files of the
// companies behind it down with them. Problems with the list file are reported by
// the company list functions of the library and leave the table as it was.
class WcompanySelect : public QUBRAwindow {
    Q_OBJECT

public:
    WcompanySelect();

    static WcompanySelect& shared();

    // The company choice: 1..99 after a choice (the runtime record then describes the
    // company), 0 when none was chosen (the record is left alone). With autoSelect and
    // exactly one company that company is taken without showing the window; otherwise
    // the window waits modally until a row is chosen or "終了" is pressed.
    int getCompanyNo(bool autoSelect);

    // The company table as loaded and changed.
    const QVector<QUBRAcompanyEntry>& companies() const { return companies_; }
    int INTmaxCompNo() const { return int(companies_.size()); }
    int selectedCompanyNo() const { return INTselectedCompanyNo; }

    // What an editor result text ("name TAB location TAB 1|0 TAB number") describes,
    // the company number aside.
    static QUBRAcompanyEntry entryFromEditorResult(const QString& result);
    // The settings files of the companies behind a deleted one move down one place
    // with them; the deleted company's own file goes. Stops at the first file that
    // cannot be removed or moved and tells the user which; true when all moved.
    [[nodiscard]] static bool moveSettingsFilesDown(int deletedPosition, int countBefore);

    QUBRAlistBox* LBlist = nullptr;
    QPushButton* PBadd = nullptr;
    QPushButton* PBedit = nullptr;
    QPushButton* PBdelete = nullptr;
    QPushButton* PBend = nullptr;

public slots:
    bool LBlist_KeyDown(const QString& key);
    bool LBlist_CellClick(int row, int column, int x, int y);
    void LBlist_Change();
    void LBlist_DoubleClick();
    void PBadd_Action();
    void PBedit_Action();
    void PBdelete_Action();
    void PBend_Action();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void getCompanyDataFromFile();
    void showCompanies();
    // True when the list file was written (a failure has been told).
    [[nodiscard]] bool saveCompanyDatatoFile();
    void refreshCompanyList();
    void refreshButton();
    void resizeWindow();
    void fitWindowToRows();
    void choose(int row);
    bool confirmDelete(const QString& name);

    QVector<QUBRAcompanyEntry> companies_;
    QByteArray unreadLines_;  // the list's lines after the 99th company, written back as they are
    int INTselectedCompanyNo = 0;
    bool scrollOnShow_ = false;
};
