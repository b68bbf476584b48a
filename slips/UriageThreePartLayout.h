#pragma once

#include <QRectF>

#include "lib/QUBRAcurrency.h"

#include <QString>

#include <array>

#include "lib/QUBRAprintLayout.h"
#include "slips/SlipPrintData.h"

// The A4 sheet printed as three pieces one above the other: the delivery slip, a
// middle piece (an acknowledgement of receipt with a seal box, or an invoice) and the
// delivery slip's file copy. Every page repeats the same five lines on all three
// pieces; each piece has its title box, slip number, date and page, addressee, own
// company and staff name, a grid of five row bands, a memo line and the page's totals.
// Positions are fixed points from each piece's top; only the pieces' tops, the title
// boxes, the right-aligned texts and the grid follow the page's size.
class UriageThreePartLayout : public QUBRAprintLayout {
public:
    enum class Member {
        Receipt,  // 納品書 / 受領書 / 納品書(控)
        Invoice,  // 納品書 / 請求書 / 納品書(控)
    };

    static constexpr int kRowsPerPage = 5;

    // The tops of the three pieces on a page of that height.
    static std::array<int, 3> pieceTops(int H);

    // The slip is read when the layout prints, so it may be loaded after this.
    UriageThreePartLayout(const SlipPrintData& slip, Member member);

    // The whole print of a stored slip with its dialogs (page setup under "NOU-A4TP",
    // printer); true when it printed. A failed check has shown its message.
    static bool exec(int headU_CODE, Member member);

    QString title() const override {
        return member_ == Member::Invoice ? QStringLiteral("納品書／請求書")
                                          : QStringLiteral("納品書／受領書");
    }

protected:
    Pages pagesFor(QSizeF page) const override;
    int rowCount() const override { return slip_.rowCount(); }
    void beginPrint() override;
    void pageHead(int page) override;
    int drawRow(int row, int slot) override;
    void pageFoot(int page) override;

private:
    void pieceHeads();
    void addresseeAndIssuer();
    void tableFrame();

    // Draws on one piece: at `y` below its top.
    void at(int piece, const QString& s, double x, double y);
    // Ends at `right` on one piece: drawn at right less the whole-point width.
    void atRight(int piece, const QString& s, int right, int y);
    // The middle piece of the receipt member shows no prices.
    bool priced(int piece) const { return member_ == Member::Invoice || piece != 1; }
    // The right edge of a piece's grid: the receipt member's middle piece stops short of its
    // seal box.
    int gridEnd(int piece) const;
    // The pieces whose totals are boxed where the build switch is on: the first and the third.
    static bool boxedPiece(int piece) { return piece != 1; }

    const SlipPrintData& slip_;
    Member member_;
    int W_ = 0;
    QRectF titleBox_;         // the title box of the first piece (the same place on each)
    QRectF dateLine_;         // the letters of the date and page line at the right
    QUBRAcurrency subtotal_;  // the amounts of the rows of the current page
};
