#pragma once

#include <QComboBox>
#include <QString>

// Font chooser popup: row 0 "(指定なし)" (no font chosen), then the installed fonts
// in the system's order, each carrying its name as the row's tag. The fonts are
// read once, when the popup is made.
class QUBRAfontList : public QComboBox {
    Q_OBJECT

public:
    explicit QUBRAfontList(QWidget* parent = nullptr);

    // Selects the row whose font name equals the name exactly, or row 0.
    void setValue(const QString& fontName);
    // The chosen font name, empty while row 0 is selected.
    QString getValue() const;

protected:
    void Event_Open();
};
