#pragma once

#include "app/WmigrationGage.h"
#include "data/MSTmigrationHost.h"

// The migration's host in the running program: the progress window while the
// steps run, the branch picker for step 54 and its notice as the library dialog.
class MigrationWindows : public MSTmigrationHost {
public:
    void begin() override;
    void step(int number) override;
    void rows(int done, int total) override;
    void end() override;
    // Asks the user through a new WselectShitenForUpdate.
    qint32 chooseBranch() override;
    void notice(const QString& text) override;

    WmigrationGage& gage() { return gage_; }

private:
    WmigrationGage gage_;
};
