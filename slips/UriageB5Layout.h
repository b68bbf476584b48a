#pragma once

#include <QString>

#include <array>

#include "lib/QUBRAprintLayout.h"
#include "slips/UriageB5Sheet.h"

class QUBRAprintSession;

// The B5 landscape sheets of a bill-to customer's billing month: the delivery-and-invoice
// sheet (its lines of sales and receipts under the balance box) and the acknowledgement of
// delivery that follows it (its sales lines with quantities only, under a declaration
// of receipt with a date line and a seal box). Both have the same frame on every page
// (title box, page number, closing day), the same customer block and own address box on
// page 1, the same grid and the same rows; a later page starts with the customer's name.
// Its rows are the lines of the month, or one carry-over-only row when there are none.
class UriageB5Layout : public QUBRAprintLayout {
public:
    enum class Sheet { Invoice, Acknowledgement };

    static constexpr int kFirstTop = 215;
    static constexpr int kLaterTop = 65;
    static constexpr int kPitch = 12;

    // The x of the date, slip number, name, name end, unit price, quantity, unit end,
    // amount and tax on a page that wide.
    static std::array<int, 9> grid(int width);
    // The bottom margin under the last row.
    static int bottomMargin(Sheet sheet) { return sheet == Sheet::Invoice ? 20 : 30; }

    // The sheet is read when the layout prints, so it may be loaded after this.
    UriageB5Layout(const UriageB5Sheet& data, Sheet sheet);

    // The whole print for the customer and billing date with its dialogs (page setup under
    // "NOU-B5YOKO", printer); true when it printed. A failed check has shown its message.
    // `session`: the print session of a command that prints both sheets.
    static bool exec(qint32 custU_CODE, const QString& billingDate, Sheet sheet,
                     QUBRAprintSession* session = nullptr);

    // Both sheets are drawn across a Japanese B5 sheet (257 × 182 mm).
    PageSetup paper() const override { return PageSetup::on(QPageSize::JisB5, QPageLayout::Landscape); }
    // The title the sheet's box prints.
    QString title() const override {
        return sheet_ == Sheet::Invoice ? QStringLiteral("納品／請求書") : QStringLiteral("受領書");
    }

protected:
    Pages pagesFor(QSizeF page) const override;
    int rowCount() const override { return qMax(1, int(data_.lines.size())); }
    void beginPrint() override;
    void pageHead(int page) override;
    int drawRow(int row, int slot) override;
    // A line whose name needs a second line at the readable size takes two rows.
    int placesOf(int row) const override;
    void pageFoot(int page) override;

private:
    // The line's name as its row shows it: a money line's after its kind.
    static QString nameOf(const UriageB5Sheet::Line& l);
    mutable int countedWidth_ = 0;  // the page width the rows' places were last counted for
    void frame();
    void firstPageBlock();
    void balanceBox();
    void declaration();
    void sealBox(int y);
    void columnHeadings(int y);
    void fitted(const QString& s, int room, double x, double y, bool right);
    QString suffix() const;
    int top() const { return pageNo() == 1 ? kFirstTop : kLaterTop; }
    int capacity() const { return pageNo() == 1 ? pages().rowsFirst : pages().rowsLater; }

    const UriageB5Sheet& data_;
    Sheet sheet_;
    std::array<int, 9> x_{};
    int W_ = 0, H_ = 0;
    QRectF titleBox_;  // the filled box of the title, as frame drew it
    int lastSlot_ = 0;
    int previousKind_ = 0;
    QString previousDate_, previousNumber_;
};
