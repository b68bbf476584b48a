#pragma once

#include <QComboBox>

// Popup menu base. LIBerrorOccured draws the user's eye to the popup (a beep and
// a blink of its text size) and leaves its size, value and rows as they were.
class PMqubra : public QComboBox {
    Q_OBJECT

public:
    explicit PMqubra(QWidget* parent = nullptr);

    void LIBerrorOccured();
};
