#pragma once

#include <QString>

#include "lib/QUBRAwindow.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The company editor "会社編集": name, use style (local file "単独利用" or server
// "複数利用") and data location of one company entry. startEdit() shows it modally
// and answers the edit as "name TAB location TAB 1|0 TAB number" (for a server the
// location typed as host:number is split), or the empty text when cancelled.
// "決定" refuses (beep, the editor stays open) an empty name or location, a TAB or
// line break in either, and a server database number outside 1..99. A local data
// location that was changed is kept as a folder (CompanyDataFolder): a missing one is
// created after a question, a file in its place is refused with a message.
// One shared instance, hidden between uses.
class WcompanyEdit : public QUBRAwindow {
    Q_OBJECT

public:
    WcompanyEdit();

    static WcompanyEdit& shared();

    QString startEdit(const QString& name, const QString& location, bool multiUser);

    QLabel* StaticText1 = nullptr;
    QLineEdit* EFcompName = nullptr;
    QRadioButton* RBsel1 = nullptr;
    QRadioButton* RBsel2 = nullptr;
    QLabel* StaticText2 = nullptr;
    QLineEdit* EFfilePath = nullptr;
    QPushButton* Bselect = nullptr;
    QPushButton* Bdone = nullptr;
    QPushButton* Bcancel = nullptr;
    QLabel* StaticText3 = nullptr;

public slots:
    void RBsel1_Action();
    void RBsel2_Action();
    void Bselect_Action();
    void Bdone_Action();
    void Bcancel_Action();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QString getFolderName(const QString& startPath);
    // False (after a message, or the question declined) keeps the editor open.
    bool takeDataFolder();

    bool FLGcancel = false;
    QString startLocation_;
};
