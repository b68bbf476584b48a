#pragma once

#include <QPointer>

#include "lib/QUBRAwindow.h"

class QLabel;
class QProgressBar;
class QUBRAjobRunner;

// Loads a postal-code dictionary file chosen by the user into TBLqubraZIP on a
// worker thread, showing its progress. The old dictionary stays until the new
// one has loaded whole; closing the window stops the load and keeps the old one.
class WqubraZIPload : public QUBRAwindow {
    Q_OBJECT
public:
    // The loader window, created (and shown) when there is none.
    static WqubraZIPload* instance();
    static bool exists();

    // Asks for the file and starts loading it; a second call while loading does nothing.
    void start();
    bool isWorking() const;

    QProgressBar* PB01() const { return PB01_; }

signals:
    // The load has ended (the window closes itself right after).
    void loadFinished(bool ok, const QString& message);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    WqubraZIPload();
    void ThreadLoadData_Finished(bool ok, const QString& message);

    QLabel* StaticText1_;
    QProgressBar* PB01_;
    QUBRAjobRunner* ThreadLoadData_;
};
