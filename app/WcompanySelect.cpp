/*
 * Keeps the company table in step in three places: the list file, the companies_ vector and the
 * visible list box. getCompanyNo reloads the file, runs the window modally and copies the entry at
 * the chosen place into the runtime record. The handlers that end the wait set
 * INTselectedCompanyNo first and then hide the window. Adding, editing and deleting change the
 * vector, write the file from it and put the vector back when the write fails. List row r stands
 * for companies_[r] and for company number r + 1 of the selection, so a change to one of them has
 * to reach the others.
 */
#include "app/WcompanySelect.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <cmath>

#include "app/WcompanyEdit.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAtext.h"
#include "lib/ScreenArea.h"

namespace {

constexpr int kListTop = 14;
// Height of the list at the design size of 600 x 300: 14 above and 266 for the list leave 20 below
// it.
constexpr int kListDesignHeight = 266;
// Bounds both how many companies there may be and the highest number an added one may take.
constexpr int kMaxCompanies = 99;

// Cell alignments of the list box: 1 left, 2 centre, 3 right.
constexpr int kLeft = 1;
constexpr int kCentre = 2;
constexpr int kRight = 3;

// Right-aligns by taking the last five characters of the padded text: 7 becomes four spaces and
// "7", 12 becomes three spaces and "12".
QString numberCell(int number) {
    return (QStringLiteral("     ") + QString::number(number)).right(5);
}

QString useStyleCell(bool server) {
    return server ? QStringLiteral("複数") : QStringLiteral("単独");
}

// The left edge 511 is the design width 600 less 89, the distance resizeWindow keeps from the
// right edge afterwards. The parent owns the button.
QPushButton* makeButton(QWidget* parent, const QString& caption, int top, bool enabled) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(511, top, 69, 22);
    // Return and Enter act only through the list; no button answers them.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setEnabled(enabled);
    return button;
}

}  // namespace

// The window hints give a title bar without a close button, in line with closeEvent, which refuses
// to close.
WcompanySelect::WcompanySelect()
    : QUBRAwindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("会社選択"));
    setMinimumSize(600, 300);
    setMaximumSize(2000, 1000);
    resize(600, 300);

    LBlist = new QUBRAlistBox(this);
    LBlist->setGeometry(20, kListTop, 479, kListDesignHeight);
    LBlist->setColumnCount(4);
    LBlist->setHasHeading(true);
    LBlist->setColumnWidths(QStringLiteral("40,190,80,*"));
    LBlist->setDefaultRowHeight(20);
    LBlist->setShowGrid(true);
    LBlist->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LBlist->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LBlist->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    LBlist->setDragEnabled(false);
    LBlist->setSortingEnabled(false);
    const QStringList headings = {QStringLiteral("No"), QStringLiteral("会社名"), QStringLiteral("利用形態"),
                                  QStringLiteral("データ場所")};
    for (int c = 0; c < 4; ++c) LBlist->setHeading(c, headings[c]);

    PBadd = makeButton(this, QStringLiteral("新規"), 14, true);
    PBedit = makeButton(this, QStringLiteral("編集"), 48, false);
    PBdelete = makeButton(this, QStringLiteral("削除"), 80, false);
    PBend = makeButton(this, QStringLiteral("終了"), 258, true);
    setTabOrder(LBlist, PBadd);
    setTabOrder(PBadd, PBedit);
    setTabOrder(PBedit, PBdelete);
    setTabOrder(PBdelete, PBend);

    LBlist->setKeyDownHandler([this](const QString& key) { return LBlist_KeyDown(key); });
    // The clicked signal carries only an index, so the position handed to the handler is worked
    // out from the cell's rectangle.
    connect(LBlist, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        const QRect cell = LBlist->visualRect(index);
        LBlist_CellClick(index.row(), index.column(), cell.x(), cell.y());
    });
    connect(LBlist, &QUBRAlistBox::Change, this, &WcompanySelect::LBlist_Change);
    connect(LBlist, &QUBRAlistBox::DoubleClick, this, &WcompanySelect::LBlist_DoubleClick);
    connect(PBadd, &QPushButton::clicked, this, &WcompanySelect::PBadd_Action);
    connect(PBedit, &QPushButton::clicked, this, &WcompanySelect::PBedit_Action);
    connect(PBdelete, &QPushButton::clicked, this, &WcompanySelect::PBdelete_Action);
    connect(PBend, &QPushButton::clicked, this, &WcompanySelect::PBend_Action);
}

// The QPointer turns null when the window is destroyed, so a later call builds a new one instead
// of handing out a dangling reference.
WcompanySelect& WcompanySelect::shared() {
    static QPointer<WcompanySelect> instance;
    if (!instance) instance = new WcompanySelect;
    return *instance;
}

// ---- The choice ----

int WcompanySelect::getCompanyNo(bool autoSelect) {
    // A second request while the window is already waiting gets 0 at once; the running selection
    // keeps its table and its number.
    if (isInModalWait()) return 0;
    // When the file cannot be read the earlier table stays, and the steps below work on that one.
    getCompanyDataFromFile();
    if (INTmaxCompNo() == 1 && autoSelect) {
        INTselectedCompanyNo = 1;
    } else {
        // The company already in the runtime record is proposed first, so a switch starts from the
        // current one. Without one the first row is proposed, or nothing when the list is empty.
        if (QUBRAruntimeDefSys.systemID >= 1) {
            INTselectedCompanyNo = QUBRAruntimeDefSys.systemID;
        } else if (INTmaxCompNo() < 1) {
            INTselectedCompanyNo = 0;
            QUBRAmsgBox(QStringLiteral("処理する会社を新規登録してください"));
        } else {
            INTselectedCompanyNo = 1;
        }
        refreshCompanyList();
        // A negative end of the wait counts as no choice: the runtime record has not been touched
        // yet and stays as it is.
        if (runModal() < 0) return 0;
    }
    // Only a row of the list is a choice.
    if (INTselectedCompanyNo > INTmaxCompNo()) INTselectedCompanyNo = 0;
    // Place 3 reads companies_[2]. The record's fields are filled together so that name, data
    // location, settings file and database number belong to the same company.
    if (INTselectedCompanyNo > 0) {
        const QUBRAcompanyEntry& e = companies_[INTselectedCompanyNo - 1];
        QUBRAruntimeDefSys.systemID = INTselectedCompanyNo;
        QUBRAruntimeDefSys.companyName = e.name;
        QUBRAruntimeDefSys.filePathData = e.location;
        QUBRAruntimeDefSys.filePathSysUnique = QUBRAcompanySettingsPath(INTselectedCompanyNo);
        QUBRAruntimeDefSys.FLGuseStyle = e.useStyle;
        QUBRAruntimeDefSys.dbNo = e.dbNo();
        QUBRAruntimeDefSys.dbNoText = e.dbNoText;
    }
    return INTselectedCompanyNo;
}

// Turns the 0-based row into the 1-based company number. The number has to be set before hide,
// because getCompanyNo reads it as soon as the wait is over.
void WcompanySelect::choose(int row) {
    INTselectedCompanyNo = row + 1;
    hide();
}

// ---- Company list file ----

void WcompanySelect::getCompanyDataFromFile() {
    // The file is read into locals, so a failed read cannot leave a half-filled table or lose the
    // unread lines that saveCompanyDatatoFile writes back.
    QVector<QUBRAcompanyEntry> loaded;
    QByteArray unread;
    if (!QUBRAreadCompanyList(QUBRAruntimeDefSys.filePathBaseDefine, loaded, &unread)) return;
    companies_ = loaded;
    unreadLines_ = unread;
    showCompanies();
}

// Rebuilds the list box from companies_ in the same order. PBedit_Action and PBdelete_Action rely
// on that order when they use the list's index as an index into the vector.
void WcompanySelect::showCompanies() {
    LBlist->DeleteAllRows();
    const QStringList headings = {QStringLiteral("No"), QStringLiteral("会社名"), QStringLiteral("利用形態"),
                                  QStringLiteral("データ場所")};
    for (int c = 0; c < 4; ++c) {
        LBlist->setHeading(c, headings[c]);
        LBlist->setColumnAlignment(c, kCentre);
    }
    QVector<QStringList> rows;
    for (const QUBRAcompanyEntry& e : companies_)
        rows.append({numberCell(e.number), e.name, useStyleCell(e.useStyle), e.location});
    LBlist->AddRows(rows);
    // The columns were set to centre above; these cell alignments replace that for the number,
    // name and location of the rows just added.
    for (int r = 0; r < rows.size(); ++r) {
        LBlist->setCellAlignment(r, 0, kRight);
        LBlist->setCellAlignment(r, 1, kLeft);
        LBlist->setCellAlignment(r, 2, kCentre);
        LBlist->setCellAlignment(r, 3, kLeft);
    }
    fitWindowToRows();
}

// Writes the table as it stands in companies_, so callers change the vector first and undo the
// change when this returns false.
bool WcompanySelect::saveCompanyDatatoFile() {
    // A list longer than the program reads keeps its unread lines after the companies shown.
    return QUBRAwriteCompanyList(QUBRAruntimeDefSys.filePathBaseDefine, companies_, unreadLines_);
}

// Makes the window tall enough for the rows, within the first screen. With 20-pixel rows 13
// companies need 260 and change nothing. 20 companies need 400 and give a height of 434. On a
// screen with 1040 available, 60 companies would need 1234, more than 960, so the height becomes
// 926.
void WcompanySelect::fitWindowToRows() {
    const int h = LBlist->ListCount() * LBlist->DefaultRowHeight();
    if (h < kListDesignHeight) return;
    const QList<ScreenArea> screens = screenAreas();
    const int available = screens.isEmpty() ? 0 : screens[0].available.height();
    // 34: the space above (14) and below (20) the list.
    resize(width(), available - 80 < h + 34 ? available - 114 : h + 34);
    move(x(), 60);
}

// ---- List and buttons ----

void WcompanySelect::refreshCompanyList() {
    // A row far enough down shows as the fifth row from the top. A hidden list has
    // not taken its size yet: it scrolls again once shown.
    LBlist->setScrollPosition(std::max(0, INTselectedCompanyNo - 5));
    scrollOnShow_ = !isVisible();
    if (INTselectedCompanyNo > 0) LBlist->setListIndex(INTselectedCompanyNo - 1);
    LBlist->viewport()->update();
    refreshButton();
    LBlist->setFocus(Qt::OtherFocusReason);
}

// Editing and deleting need a highlighted row; adding and ending work without one and are left
// alone.
void WcompanySelect::refreshButton() {
    const bool selected = LBlist->ListIndex() >= 0;
    PBdelete->setEnabled(selected);
    PBedit->setEnabled(selected);
}

// Character 13 or 3 takes the highlighted row and answers true. With no row highlighted they are
// treated like other keys: the buttons are refreshed and the answer is false.
bool WcompanySelect::LBlist_KeyDown(const QString& key) {
    const bool choosing = key == QString(QChar(13)) || key == QString(QChar(3));
    if (choosing && LBlist->ListIndex() >= 0) {
        choose(LBlist->ListIndex());
        return true;
    }
    refreshButton();
    return false;
}

// A single click only moves the selection; the window goes on waiting until choose or PBend_Action
// hides it.
bool WcompanySelect::LBlist_CellClick(int row, int, int, int) {
    INTselectedCompanyNo = row + 1;
    LBlist->setListIndex(row);
    refreshButton();
    return false;
}

// An index of -1, no row, gives company number 0, the value for no choice.
void WcompanySelect::LBlist_Change() {
    INTselectedCompanyNo = LBlist->ListIndex() + 1;
    refreshButton();
}

void WcompanySelect::LBlist_DoubleClick() {
    if (LBlist->ListIndex() >= 0) {
        choose(LBlist->ListIndex());
        return;
    }
    INTselectedCompanyNo = 0;
    refreshButton();
}

// With 0 set before hiding, getCompanyNo returns 0 and leaves the runtime record alone.
void WcompanySelect::PBend_Action() {
    INTselectedCompanyNo = 0;
    hide();
}

// ---- Adding, editing and deleting ----

QUBRAcompanyEntry WcompanySelect::entryFromEditorResult(const QString& result) {
    // value() yields an empty string for a field that is not there, so a short text gives empty
    // fields instead of an index out of range. "Shop", "D:/data", "1" and "3" joined by tabs give
    // the name, the location, the use style and a database number of 3.
    const QStringList f = result.split(u'\t');
    QUBRAcompanyEntry e;
    e.name = f.value(0);
    e.location = f.value(1);
    e.useStyle = QUBRAcnvStrToBoolean(f.value(2));
    e.setDbNo(int(QUBRAval(f.value(3))));
    return e;
}

void WcompanySelect::PBadd_Action() {
    int number = 1;
    if (!companies_.isEmpty()) {
        if (companies_.size() >= kMaxCompanies) {
            QUBRAmsgBox(QStringLiteral("これ以上会社は登録できません"));
            return;
        }
        // Counts on from the last entry's number, not from the number of entries: 1, 2, 5 is
        // followed by 6. A last number of 99 gives 100, which the check below refuses even when
        // fewer than 99 companies are listed.
        number = companies_.last().number + 1;
    }
    // Company numbers stay within 1..99, as the database numbers they stand in for do.
    if (number > kMaxCompanies) {
        QUBRAmsgBox(QStringLiteral("これ以上会社は登録できません"));
        return;
    }
    const QString result = WcompanyEdit::shared().startEdit(QString(), QString(), false);
    // An empty text means the editor delivered nothing, so neither the table nor the file is
    // touched.
    if (result.isEmpty()) return;

    QUBRAcompanyEntry e = entryFromEditorResult(result);
    e.number = number;
    // The editor gives a server company left without a database number its company number;
    // the user sees it with the entry from then on.
    if (e.useStyle && e.dbNo() < 1) e.setDbNo(number);
    companies_.append(e);
    if (!saveCompanyDatatoFile()) {
        // The file still holds the old list, so the entry is taken out again before the list box
        // has shown it.
        companies_.removeLast();
        return;
    }

    LBlist->setListIndex(-1);
    const int row =
        LBlist->AddRow(QStringList{numberCell(e.number), e.name, useStyleCell(e.useStyle), e.location});
    LBlist->setCellAlignment(row, 0, kRight);
    for (int c = 1; c < 4; ++c) LBlist->setCellAlignment(row, c, kLeft);
    // The new entry is the last one, so its place equals the count; refreshCompanyList then
    // scrolls to it and highlights it.
    INTselectedCompanyNo = INTmaxCompNo();
    refreshCompanyList();
    refreshButton();
}

void WcompanySelect::PBedit_Action() {
    const int r = LBlist->ListIndex();
    if (r < 0 || r >= companies_.size()) return;
    INTselectedCompanyNo = r + 1;
    // A reference into companies_: assigning to e changes the table that saveCompanyDatatoFile
    // writes.
    QUBRAcompanyEntry& e = companies_[r];
    // The editor gets a server company's location with the number's text attached: "srv" and "7"
    // become "srv:7".
    QString location = e.location;
    // The number as the list writes it: one that cannot be used is for the user to put right.
    if (e.useStyle && !e.dbNoText.isEmpty()) location += u':' + e.dbNoText;

    const QString result = WcompanyEdit::shared().startEdit(e.name, location, e.useStyle);
    if (!result.isEmpty()) {
        const QUBRAcompanyEntry edited = entryFromEditorResult(result);
        const QUBRAcompanyEntry before = e;
        e.name = edited.name;
        e.location = edited.location;
        e.useStyle = edited.useStyle;
        // A server company left without a database number takes its company number: company 4
        // edited to 0 gets 4. Otherwise the edited number is kept.
        e.setDbNo(edited.useStyle && edited.dbNo() < 1 ? e.number : edited.dbNo());
        // A list that could not be written keeps showing what the file holds.
        if (!saveCompanyDatatoFile()) e = before;
        LBlist->setCell(r, 1, e.name);
        LBlist->setCell(r, 2, useStyleCell(e.useStyle));
        LBlist->setCell(r, 3, e.location);
    }
    refreshCompanyList();
    refreshButton();
}

bool WcompanySelect::confirmDelete(const QString& name) {
    const QString title = QStringLiteral("会社データの削除");
    const QString message = QStringLiteral("【") + name + QStringLiteral("】を本当に削除しますか？");
    const QString explanation = QStringLiteral("ただし実際のデータは削除されないで残ります。");
    QUBRAseam::beep();
    // The button order here fixes the meaning of the answer: 1 is 中止, 2 is 削除. The box built below
    // has to follow the same numbering.
    const QUBRAdialogRequest request{QUBRAdialogKind::MessageBox,
                                     title,
                                     message + u'\n' + explanation,
                                     {QStringLiteral("中止"), QStringLiteral("削除")}, {}};
    const QUBRAdialogAnswer answer = QUBRAseam::ask(request, [&] {
        QMessageBox box(QMessageBox::Warning, title, message, QMessageBox::NoButton, this);
        box.setInformativeText(explanation);
        QPushButton* cancel = box.addButton(QStringLiteral("中止"), QMessageBox::RejectRole);
        QPushButton* remove = box.addButton(QStringLiteral("削除"), QMessageBox::DestructiveRole);
        // Enter and Escape both lead to 中止, so deleting takes a deliberate click.
        box.setDefaultButton(cancel);
        box.setEscapeButton(cancel);
        box.exec();
        QUBRAdialogAnswer a;
        a.button = box.clickedButton() == remove ? 2 : 1;
        return a;
    });
    return answer.button == 2;
}

void WcompanySelect::PBdelete_Action() {
    const int r = LBlist->ListIndex();
    if (r < 0 || r >= companies_.size()) return;
    if (!confirmDelete(companies_[r].name)) return;

    // Both are taken before the table changes: the old count tells moveSettingsFilesDown how far
    // to go, and the copy restores the table when the list cannot be written.
    const int countBefore = INTmaxCompNo();
    const QVector<QUBRAcompanyEntry> before = companies_;
    if (companies_.size() < 2) {
        companies_.clear();
        INTselectedCompanyNo = 0;
        LBlist->DeleteAllRows();
    } else {
        // Each entry behind moves up one place and takes that place's number.
        for (int i = r + 1; i < companies_.size(); ++i) {
            // The number is read before the copy overwrites the entry. Deleting the second of 1,
            // 2, 3, 4 gives the third entry number 2 and the fourth number 3, so the numbers end
            // as 1, 2, 3.
            const int number = companies_[i - 1].number;
            companies_[i - 1] = companies_[i];
            companies_[i - 1].number = number;
        }
        companies_.removeLast();
        LBlist->RemoveRow(r);
        for (int i = r; i < companies_.size(); ++i) LBlist->setCell(i, 0, numberCell(companies_[i].number));
        INTselectedCompanyNo = r;  // the row above the deleted one
        if (INTselectedCompanyNo < 1) INTselectedCompanyNo = 1;
    }
    // The settings files move only once the list is on disk. Moved earlier, they would belong to
    // the wrong companies if the write then failed.
    if (saveCompanyDatatoFile()) {
        // The list is written: a settings file that cannot follow has been named to the user.
        (void)moveSettingsFilesDown(r + 1, countBefore);
    } else {
        // Nothing changed on disk: the list shows the companies as they are.
        companies_ = before;
        showCompanies();
    }
    refreshCompanyList();
    refreshButton();
}

// Deleting company 2 of 4 removes file 2, then renames 3 to 2 and 4 to 3. The ascending order
// matters: QFile::rename does not replace an existing file, so each target name must have been
// freed by the step before. That is also why the first failure ends the loop. A company without a
// settings file is skipped and its new place has none either.
bool WcompanySelect::moveSettingsFilesDown(int deletedPosition, int countBefore) {
    const auto refused = [](const QString& path) {
        QUBRAmsgBox(
            QStringLiteral("設定ファイル %1 を移動できませんでした。\nこのファイルの会社の作業設定を確認して"
                           "ください。")
                .arg(QDir::toNativeSeparators(path)));
        return false;
    };
    const QString deleted = QUBRAcompanySettingsPath(deletedPosition);
    if (QFile::exists(deleted) && !QFile::remove(deleted)) return refused(deleted);
    for (int k = deletedPosition + 1; k <= countBefore; ++k) {
        const QString from = QUBRAcompanySettingsPath(k);
        if (QFile::exists(from) && !QFile::rename(from, QUBRAcompanySettingsPath(k - 1)))
            return refused(from);
    }
    return true;
}

// ---- Window ----

void WcompanySelect::resizeEvent(QResizeEvent* event) {
    QUBRAwindow::resizeEvent(event);
    resizeWindow();
}

// Gives the constructor's layout at 600 x 300: buttons at 511, 終了 at 300 - 20 - 22 = 258, and a
// list 479 wide and 266 high. Extra width and height go to the list, while the upper three buttons
// keep their vertical position.
void WcompanySelect::resizeWindow() {
    const int w = width();
    const int h = height();
    const int left = w - 89;
    PBadd->move(left, PBadd->y());
    PBedit->move(left, PBedit->y());
    PBdelete->move(left, PBdelete->y());
    PBend->move(left, h - 20 - PBend->height());
    LBlist->setGeometry(20, kListTop, left - 12 - 20, h - 20 - kListTop);
}

void WcompanySelect::showEvent(QShowEvent* event) {
    QUBRAwindow::showEvent(event);
    // Company 12 scrolls to row 7, so rows 7 to 11 come first and its own row, index 11, is the
    // fifth. Companies 1 to 5 give 0, the top of the list.
    if (scrollOnShow_) LBlist->setScrollPosition(std::max(0, INTselectedCompanyNo - 5));
    scrollOnShow_ = false;
}

void WcompanySelect::closeEvent(QCloseEvent* event) {
    // No close box: only a choice or "終了" ends the selection.
    event->ignore();
}
