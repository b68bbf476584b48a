#pragma once

#include "lib/Editions.h"

#if TALVEX_CONTINUOUS_FORM

#include "lib/QUBRAprintLayout.h"
#include "slips/UriagePrintSlip.h"

// The continuous form HISAGO GB-480: the form brings its title, captions and ruling,
// so only the slip's values are drawn, each at a fixed fraction of the page's width
// and height: slip number, date, page, addressee, own company and staff name at the
// top, five lines per form, the slip total and the form's subtotal at its foot.
class UriageGB480Layout : public QUBRAprintLayout {
public:
    static constexpr int kRowsPerPage = 5;

    // Positions of a page of that size, in whole points.
    struct Geometry {
        int c0 = 0, c2 = 0, c4 = 0,
            c5 = 0;  // name, quantity end and unit, unit price end, amount end and memo
        int firstRowY = 0;
        double rowPitch = 0;
        int totalsY = 0;
    };
    static Geometry geometry(int W, int H);

    // The slip is read when the layout prints, so it may be loaded after this.
    explicit UriageGB480Layout(const UriagePrintSlip& slip) : slip_(slip) {}

    // The whole print of a stored slip with its dialogs (page setup under "NOU-GB480",
    // printer); true when it printed. A failed check has shown its message.
    static bool exec(int headU_CODE);

protected:
    Pages pagesFor(QSizeF page) const override;
    int rowCount() const override { return slip_.rowCount(); }
    void beginPrint() override;
    void pageHead(int page) override;
    int drawRow(int row, int slot) override;
    void pageFoot(int page) override;

private:
    const UriagePrintSlip& slip_;
    int W_ = 0, H_ = 0;
    Geometry geo_;
    double subtotal_ = 0;  // the amounts of the rows of the current form
};

#endif
