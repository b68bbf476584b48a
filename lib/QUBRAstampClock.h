#pragma once

#include <QDateTime>
#include <QString>

// The clock of the change stamps (DATEcreate, DATEmodify, claims): the one that the lists
// open on other workstations compare them with. On the server it is the server's (the
// session's, whose zone the program sets), however far this workstation's clock is off;
// on the local file it is this machine's, as the file's engine reads it. Whole seconds,
// as the stamps are stored. Not the program's "now" (QUBRAnow), which dates business
// records; but a clock a test has fixed fixes the stamps too (its world stands still).
QDateTime QUBRAstampNow();
// The same as stored text: "yyyy-MM-dd HH:mm:ss".
QString QUBRAstampText();
