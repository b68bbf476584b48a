#pragma once

#include "lib/QUBRAwindow.h"

class QLabel;
class QPushButton;

// The main window, as far as the start-up road and the orderly stop need it: the
// start-up sequence for the chosen company, the company settings file, the
// company switch "切替" and the quit button "終了". Its close is refused while the
// open-window check finds another window open; otherwise it writes the company
// settings file, stops the background jobs and closes the database.
// The menu of the program's windows is still to come.
class WmainMenu : public QUBRAwindow {
    Q_OBJECT

public:
    // Builds the window and shows it; touches no database.
    WmainMenu();

    // The start-up sequence for the company just chosen. A database that cannot be
    // opened ends the program inside it.
    void mainLoop();
    void PCuniqueDataLoad();
    void PCuniqueDataSave();

    // The ready flag: set once the start-up sequence is through.
    bool FLGnotInStartUp = false;

    QLabel* STversion = nullptr;
    QPushButton* PBchangeCompany = nullptr;
    QPushButton* PBquit = nullptr;

public slots:
    void PBchangeCompany_Action();
    void PBquit_Action();

protected:
    void closeEvent(QCloseEvent* event) override;
};
