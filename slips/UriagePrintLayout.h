#pragma once

#include <QString>
#include <QVector>

#include <array>
#include <utility>

#include "slips/SlipPrintData.h"
#include "slips/SlipSheetLayout.h"

// The plain-paper layouts of a sales slip: one sheet (delivery slip or
// delivery-invoice, each as original or copy, or estimate) and the A4 sheet in two
// halves (the slip above, its copy below: delivery-invoice, invoice or delivery
// slip). Both draw the same blocks from one table of places and sizes: page heading,
// on page 1 the own company block, addressee and amount line, on later pages the
// addressee's name, then the table frame and the rows of the lines and their memos.
// What differs between the two sheets is a second table; the title, bank text and
// greeting follow the form.
class UriagePrintLayout : public SlipSheetLayout {
public:
    using EstimateTerms = Terms;

    // Which print: one sheet with its three flags, or the two halves with their kind.
    struct Form {
        bool twoPiece = false;
        bool invoice = false, original = true, estimate = false;
        int kind = 0;  // two halves: 0 delivery-invoice, 1 invoice, 2 delivery slip
        EstimateTerms terms;
    };
    static Form onePiece(bool invoice, bool original, bool estimate, const EstimateTerms& terms = {});
    static Form twoPiece(int kind);

    // The page geometry of a print, in whole points.
    struct Geometry {
        int W = 0, H = 0;
        int halfOffset = 0;   // two halves: the lower half's distance below the upper one
        int pieceHeight = 0;  // two halves: the height of one half
        std::array<int, 11> col{};
        int rowsFirst = 0;  // rows on page 1
        int rowsLater = 0;  // rows on every later page
        int pageTotal = 1;
    };
    static Geometry geometry(int W, int H, bool twoPiece, int rows);

    static constexpr int kFirstTableTop = 195;
    static constexpr int kLaterTableTop = 70;

    // The slip is read when the layout prints, so it may be loaded after this.
    UriagePrintLayout(const SlipPrintData& slip, const Form& form);

    // The whole print of a stored slip with its dialogs (page setup under "NOU-A4",
    // printer); true when it printed. A failed check has shown its message.
    static bool exec(int headU_CODE, const Form& form);

    // One sheet: A4 or B5 upright, or A5 on its side; two halves: A4 upright.
    QList<PageSetup> papers() const override;
    // The title of its first piece.
    QString title() const override { return titles_.first(); }

protected:
    Pages pagesFor(QSizeF page) const override;
    void beginPrint() override;
    void pageHead(int page) override;
    int lineRow(int line, int row, int y) override;
    void memoRow(const QString& memo, int y) override;

private:
    void ownCompanyAndAddressee();
    // The greeting, or an estimate's terms in its place.
    QString greetingText() const;
    // Answers where the greeting (or the terms) and the amount line's text end.
    std::pair<int, int> amountLine();
    // Under the own company block at the right, clear of the greeting and the amount line.
    void bankText(int greetingEnd, int amountEnd);

    Form form_;
    // The title on each piece, the text the title box is measured on, the bank text, the greeting.
    QStringList titles_;
    QString measuring_;
    bool bank_ = false;
    QString greeting_;  // empty for an estimate: its terms stand there

    Geometry geo_;
};
