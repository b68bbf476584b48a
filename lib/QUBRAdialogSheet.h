#pragma once

#include "lib/QUBRAdialog.h"

// The message dialog presented as a sheet over the window that asks. Its message
// field is read-only and comes last in the tab order; everything else, mainLoop
// included, is the dialog's own. It stays application-modal: a sheet is a window
// kind of one platform only, so elsewhere it is a dialog tied to the active window.
class QUBRAdialogSheet : public QUBRAdialog {
    Q_OBJECT

public:
    QUBRAdialogSheet();

    static QUBRAdialogSheet& shared();

private:
    QUBRAdialog* makeFresh() const override;
};
