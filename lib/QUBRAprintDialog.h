#pragma once

#include <QPageRanges>
#include <QPrintDialog>

#include "lib/QUBRApageChoice.h"

// The printer dialog, whose Pages field chooses pages as its first/last page boxes do.
// Qt's own dialog hands that field to the print queue as a job option and then refuses
// every text typed there, since the printer holds no range of its own, and greys it for a
// file; here a field of valid pages is taken instead (pagesTyped) and the print draws just
// those pages, with their real numbers, on any output, a file as well as a queue, wherever
// the dialog offers a range. A text that is no list of pages is refused as Qt
// refuses it, in the program's own Japanese word (pagesRefusal) through the dialog seam,
// the dialog left open with the text as typed. Its page set (odd or even pages) is the
// print's to draw in the same way, on a file as on a queue, among the pages the field or the
// first/last page boxes chose, by their real numbers (pageSetChosen).
class QUBRAprintDialog : public QPrintDialog {
public:
    // Names the Pages field in Japanese, which Qt's catalogue leaves in English.
    explicit QUBRAprintDialog(QPrinter* printer, QWidget* parent = nullptr);

    // The word that refuses a Pages text naming no pages.
    static QString pagesRefusal(const QString& typed);

    // The pages the accepted dialog's Pages field chose; empty when it was not chosen.
    const QPageRanges& pagesTyped() const { return typed_; }
    // The page set the accepted dialog chose; every page where it offered none.
    QUBRApageChoice::Set pageSetChosen() const { return set_; }

    void accept() override;
    void setVisible(bool visible) override;

private:
    // The Pages field and the page set open to every output chosen, where the dialog offers a range.
    void offerPagesField();
    // The file to write chosen in the program's own file chooser, which speaks Japanese.
    void chooseFile();

    QPageRanges typed_;
    QUBRApageChoice::Set set_ = QUBRApageChoice::Set::All;
};
