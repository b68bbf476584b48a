#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include "lib/QUBRAprintLayout.h"

// The register report's one page: a title with the staff choice, the moment of printing
// and the period, the totals table as the list shows it (headings and every row), and a
// closing row for the cash count, the difference and the staff member. The grid fills
// the page's height whatever the number of rows; the page is never wider than three
// times its height.
class RegisterReportPrintLayout : public QUBRAprintLayout {
public:
    struct Data {
        QString staff;
        QDateTime printed, start, end;
        QStringList headings;
        QVector<QStringList> cells;  // every row of the list, a text per column
    };
    static constexpr const char* kSetupKey = "TOVRIKCALC";

    explicit RegisterReportPrintLayout(Data data) : data_(std::move(data)) {}

    // "2024年 03月 05日 18時 07分 " and the like.
    static QString moment(const QDateTime& at);
    QString title() const override;

protected:
    Pages pagesFor(QSizeF) const override { return {1, 1, 1}; }
    int rowCount() const override { return 1; }
    void pageHead(int) override {}
    int drawRow(int row, int slot) override;

private:
    // The size from 10 down (never below 1) at which the text's width less 1 is below `limit`.
    void fit(const QString& s, int limit);

    Data data_;
};
