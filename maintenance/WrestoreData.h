#pragma once

#include <atomic>

#include "maintenance/WdataRunWindow.h"

// The restore window: asks for a backup file as soon as it opens and puts it in
// place of the company's tables (BackupRestore). A restore that went through ends
// the program, so that nothing held in memory from before is written back.
class WrestoreData : public WdataRunWindow {
    Q_OBJECT
public:
    WrestoreData();
    // Asks for the file and starts; false when no file was chosen (the window then says so).
    bool start();

protected:
    void finished(bool ok, const QString& message) override;

private:
    // How a run that did not go through ended: stopped as asked, its file refused, or its load failed.
    enum class Ending { Stopped, Refused, Failed, Unknown };
    std::atomic<Ending> ending_{Ending::Stopped};
};
