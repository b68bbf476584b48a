#pragma once

#include <QString>

#include <optional>

// What this run knows about the chosen company: filled by the company choice,
// read by the database open, the main window and the company windows.
struct DruntimeDefSys {
    int systemID = 0;      // position in the company list, 1..99; 0 before a choice
    QString filePathData;  // data folder (with or without a final "/") or server host
    QString companyName;
    QString filePathBaseDefine;  // absolute path of _def.dat
    QString filePathSysUnique;   // absolute path of the company's _defNN.dat
    bool FLGuseStyle = false;    // true: server database, false: local file
    int dbNo = 0;                // database number on the server
    // The database number as the company list writes it ("x", "" …), shown when it is
    // refused; unset when the number was not read from the list.
    std::optional<QString> dbNoText;
};
