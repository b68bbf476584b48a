#pragma once

#include <QPixmap>
#include <QString>

// The small pictures of the delivery-slip layouts on the sales slip window's print
// tab, drawn here when no picture file of that name is installed: the sheet, its
// parts and a few ruled rows, enough to tell the layouts apart.
class UriagePreviewPicture {
public:
    // The picture for one of the layout picture names ("納品書A5.jpg" ...); an
    // unknown name gives a null pixmap.
    static QPixmap draw(const QString& file);
};
