#pragma once

#include "maintenance/WdataRunWindow.h"

// The backup window: writes the whole company to "BKUP.DAT" on the Desktop as soon
// as it opens (BackupWriter), showing each table's block as it is written.
class WbackupData : public WdataRunWindow {
    Q_OBJECT
public:
    WbackupData();

protected:
    void finished(bool ok, const QString& message) override;
};
