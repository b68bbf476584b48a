#pragma once

#include <QString>
#include <QStringList>

#include "controls/PMfixedChoice.h"

// The delivery-slip layout popup. Each row carries a layout code; the separator
// row "-----" carries -1 (no layout) and may be chosen. The order of the rows is
// stored data: the settings row keeps the default layout as a row position. Every
// change of the selection raises Changed with the lines that explain the chosen
// layout (none for the separator).
class PMpaperTypeUS : public PMfixedChoice {
    Q_OBJECT

public:
    explicit PMpaperTypeUS(QWidget* parent = nullptr);

    // Whether the popups made from now on offer the continuous form (code 10), which the
    // customer editions print; the slip window prints it only then.
    static bool continuousFormOffered();
    static void setContinuousFormOffered(bool offered);

    // The lines explaining a layout code; none for a code without a layout.
    static QStringList explanationLines(int code);
    // The explanation of the selected row, lines joined by line breaks.
    QString explanation() const;

signals:
    void Changed(const QString& explanation);
};
