#pragma once

#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAprintLayout.h"
#include "slips/SlipPrintData.h"

// The continuous form HISAGO GB-480: the form brings its title, captions and ruling,
// so only the slip's values are drawn, each at its place on the form in millimetres
// from the paper's edges, whatever margins the printer keeps: slip number, date,
// page, addressee, own company and staff name at the top, five lines per form, the
// slip total and the form's subtotal at its foot.
class UriageGB480Layout : public QUBRAprintLayout {
public:
    static constexpr int kRowsPerPage = 5;

    // The columns and rows on the form, in millimetres from the paper's edges.
    struct Columns {
        double name = 16.3;
        double quantityEnd = 105.7;  // the unit starts there
        double priceEnd = 142.2;
        double amountEnd = 174.8;  // the memo and the subtotal start there
        double firstRowY = 57.9;
        double rowPitch = 7.1;
        double totalsY = 96.5;
    };
    static const Columns kColumns;

    // The slip is read when the layout prints, so it may be loaded after this.
    explicit UriageGB480Layout(const SlipPrintData& slip) : slip_(slip) {}

    // The whole print of a stored slip with its dialogs (page setup under "NOU-GB480",
    // printer); true when it printed. A failed check has shown its message.
    static bool exec(int headU_CODE);

    QString title() const override { return QStringLiteral("納品書"); }

protected:
    Pages pagesFor(QSizeF page) const override;
    int rowCount() const override { return slip_.rowCount(); }
    void beginPrint() override;
    void pageHead(int page) override;
    int drawRow(int row, int slot) override;
    void pageFoot(int page) override;

private:
    // A text of the memo column (a line's memo, the form's subtotal) on the row at yMm; on
    // further lines where `furtherLines`, else on that one line.
    void afterAmount(const QString& s, double yMm, bool furtherLines);
    // Where the memo column's texts on the row at yMm start and stand, and how wide they may be.
    struct Room {
        double x = 0;
        double baseline = 0;
        int width = 0;
    };
    Room memoRoom(double yMm);
    // The subtotal's figure on the total's line and its label above it, where the two on one
    // line would not stand whole even at the smallest size; false where not drawn so.
    bool subtotalOnTwoLines(const QString& label, const QString& figure);

    const SlipPrintData& slip_;
    QUBRAcurrency subtotal_;  // the amounts of the rows of the current form
};
