#pragma once

#include <QString>
#include <QStringList>

// Runs `statements` in another process, which opens the company open in this one as
// a second instance of the program on the same data would (another workstation, a
// newer version migrating it), runs them one by one through the library and ends.
// False, with the other process's output in `output`, when they did not all run.
bool runInOtherProgram(const QStringList& statements, QString* output = nullptr);
