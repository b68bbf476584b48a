#pragma once

#include <QString>

// Placeholder until the library dialog lands: answers through the seam.
class QUBRAdialog {
public:
    static QUBRAdialog& shared();
    int mainLoop(const QString& title, const QString& message, const QString& yes, const QString& no,
                 const QString& cancel);
};
