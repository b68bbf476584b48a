#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <utility>

#include "lib/QUBRAcurrency.h"
#include "lib/QUBRAformat.h"
#include "register/RegisterBasket.h"
#include "testsupport/CupsServer.h"
#include "testsupport/PdfGraphics.h"

// Where a register's receipts went: the first to the file or queue its printer dialog
// chose, every later one to a new file beside that file, or a job of that queue.
struct ReceiptOutputs {
    // The queue of the tests' print server that receipts may be sent to.
    static QString queue() {
        CupsServer& cups = CupsServer::instance();
        EXPECT_TRUE(cups.running()) << cups.error().toStdString();
        EXPECT_TRUE(cups.addKeepingQueue(QStringLiteral("till"))) << cups.error().toStdString();
        return QStringLiteral("till");
    }

    // The files of the next `n` receipts sent to `output`, in the order printed; a file
    // output's folder holds those files and no other.
    static QStringList files(const QString& output, int n) {
        QStringList out;
        if (!QDir::isAbsolutePath(output)) {
            for (int i = 0; i < n; ++i) out << CupsServer::instance().nextJob(output);
            return out;
        }
        const QFileInfo chosen(output);
        QStringList names{chosen.fileName()};
        for (int i = 2; i <= n; ++i)
            names << chosen.completeBaseName() + QStringLiteral("-%1.").arg(i) + chosen.suffix();
        QStringList sorted = names;
        sorted.sort();
        EXPECT_EQ(chosen.dir().entryList(QDir::Files, QDir::Name), sorted);
        for (const QString& name : names) out << chosen.dir().filePath(name);
        return out;
    }

    // The basket as booked lines read it: each row's name and amount.
    static QStringList lines(const RegisterBasket& basket) {
        QStringList out;
        for (const RegisterBasket::Row& r : basket.rows())
            out << r.name + u'|' + QString::number(r.amount.roundedWhole());
        return out;
    }
    // The lines of the last sale booked (name and amount per row), read through the
    // fixture's `rows`, as `lines` reads a basket.
    template <class Rows>
    static QStringList lastSale(Rows rows) {
        const QString sale = rows(QStringLiteral("select max(U_CODE) from TBLhead where Dcat=4"), {})[0][0];
        QStringList out;
        for (const QStringList& l :
             rows(QStringLiteral("select prodName, prodPrice from TBLmeisai where U_U_CODE=? order by no"),
                  {sale}))
            out << l.value(0) + u'|' + QString::number(QUBRAcurrency::fromText(l.value(1)).roundedWhole());
        return out;
    }

    // What a receipt of `basket` prints after its head, in order: each row's name and
    // amount, 合計金額 and `total`, each tender's category and amount, おつり and
    // `change`, and the bottom message's lines.
    static QStringList printedInOrder(const RegisterBasket& basket, qint64 total,
                                      const QList<std::pair<QString, qint64>>& tenders, qint64 change,
                                      const QString& message) {
        const auto yen = [](qint64 v) {
            return QStringLiteral("¥") +
                   QUBRAformat::number(QUBRAcurrency::fromWhole(v), QUBRAformat::kWhole);
        };
        QStringList out;
        for (const RegisterBasket::Row& r : basket.rows()) out << r.shownName << yen(r.amount.roundedWhole());
        out << QStringLiteral("合計金額") << yen(total);
        for (const auto& [label, amount] : tenders) out << u'(' + label + u')' << yen(amount);
        out << QStringLiteral("おつり") << yen(change) << message.split(u'\r');
        return out;
    }
    // The one receipt sent to `output` says every text of `inOrder` in that order, on as
    // many 80 × 297 mm pages as it takes (a queue told the roll), none of them blank.
    static void expectWhole(const QString& output, const QStringList& inOrder) {
        const QStringList sent = files(output, 1);
        ASSERT_EQ(sent.size(), 1);
        const QString text = folded(
            poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), sent[0], QStringLiteral("-")}));
        qsizetype at = 0;
        for (const QString& t : inOrder) {
            const qsizetype found = text.indexOf(folded(t), at);
            EXPECT_GE(found, 0) << t.toStdString() << " after «"
                                << text.mid(at > 40 ? at - 40 : 0, 40).toStdString() << "»";
            if (found >= 0) at = found + folded(t).size();
        }
        const QString info =
            poppler(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                QStringLiteral("-l"), QStringLiteral("999"), sent[0]});
        const int pages =
            QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
        EXPECT_GT(pages, 1) << info.toStdString();
        EXPECT_EQ(info.count(QRegularExpression(QStringLiteral("Page +\\d+ size:\\s+227 x 842 pts"))), pages)
            << info.toStdString();
        for (int p = 1; p <= pages; ++p) {
            const QString page = poppler(QStringLiteral("pdftotext"),
                                         {QStringLiteral("-f"), QString::number(p), QStringLiteral("-l"),
                                          QString::number(p), sent[0], QStringLiteral("-")});
            EXPECT_FALSE(folded(page).isEmpty()) << "page " << p;
        }
        if (!QDir::isAbsolutePath(output)) {
            EXPECT_TRUE(CupsServer::optionsOf(sent[0]).contains(QStringLiteral("media=Custom.80x297mm")));
        }
    }

    // The receipts sent to `output`, one per total in order: each with its own total and
    // the one row named `product`, on the 80 mm roll (a queue told so), titled as a receipt.
    static void expectPrinted(const QString& output, const QStringList& totals, const QString& product) {
        const QStringList sent = files(output, int(totals.size()));
        ASSERT_EQ(sent.size(), totals.size());
        for (qsizetype n = 0; n < totals.size(); ++n) {
            const QString printed = poppler(QStringLiteral("pdftotext"), {sent[n], "-"});
            EXPECT_TRUE(printed.contains(QStringLiteral("¥") + totals[n])) << printed.toStdString();
            EXPECT_EQ(printed.count(product), 1) << printed.toStdString();
            const QString info = poppler(QStringLiteral("pdfinfo"), {sent[n]});
            EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+227 x 842 pts"))))
                << info.toStdString();
            EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+レシート\\n"))))
                << info.toStdString();
            if (!QDir::isAbsolutePath(output)) {
                const QString options = CupsServer::optionsOf(sent[n]);
                EXPECT_TRUE(options.contains(QStringLiteral("media=Custom.80x297mm")))
                    << options.toStdString();
            }
        }
    }
};
