#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>
#include <QStringDecoder>
#include <QTest>

#include <memory>

#include "testsupport/TestAppContext.h"
#include "data/MSTschemaSetUp.h"
#include "lib/AppContext.h"
#include "lib/QUBRAclock.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAexportWriter.h"
#include "lib/QUBRAformat.h"
#include "lib/QUBRAlistBox.h"
#include "lib/QUBRAjobRunner.h"
#include "lib/QUBRAprintJob.h"
#include "stats/WcalcCatProdU.h"
#include "stats/WcalcCatProdU2.h"
#include "testsupport/CompanyTest.h"
#include "testsupport/DialogScript.h"
#include "testsupport/GeneratedCompanyTest.h"

// The test application context of the statistics windows over the open company, and the
// writes their tests put in: categories, products, slip headers and lines.
class StatsApp {
public:
    void start() {
        // The exports' notice of characters the code page lacks is acknowledged; tests that
        // look for a dialog of their own script theirs.
        notices_ = std::make_unique<DialogScript>();
        notices_->acknowledgeNotices();
        app_ = std::make_unique<TestAppContext>();
        if (!app_->DruntimeDefUnique) app_->DruntimeDefUnique = std::make_unique<::DruntimeDefUnique>();
    }
    void stop() {
        AppContext::liveModifiers = [] { return Qt::KeyboardModifiers(); };
        QUBRAprintJob::setTarget({});
        QUBRAjobRunner::stopAll();
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app_.reset();
        notices_.reset();
    }
    void workingMonth(int year, int month) {
        app_->DruntimeDefUnique->useYear = year;
        app_->DruntimeDefUnique->useMonth = month;
    }

    static QUBRAcurrency whole(qint64 v) { return QUBRAcurrency::fromWhole(v); }
    static QString at(QDate d, const char* time) {
        return QUBRAformat::date(d, u"yyyy-MM-dd") + u' ' + QString::fromLatin1(time);
    }
    // The lines of a Shift_JIS file on the Desktop.
    static QStringList desktopLines(const QString& name) {
        QFile f(QUBRAexportWriter::desktopPath(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        QStringDecoder decode("Shift_JIS");
        QStringList lines = QString(decode(f.readAll())).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }

    static int key(const QString& table) {
        return int(QUBRA_SYS_DBsqlSelect(QStringLiteral("select max(U_CODE) from ") + table)
                       .IdxField(1)
                       .IntegerValue());
    }
    static int addCat(int no, const QString& name) {
        requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("insert into TBLcatProd(no,name) values(?,?)"),
                                            {no, name}));
        return key(QStringLiteral("TBLcatProd"));
    }
    static int addProd(const QString& name, int cat) {
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("insert into TBLprod(name,PcatU_CODE) values(?,?)"), {name, cat}));
        return key(QStringLiteral("TBLprod"));
    }
    static int addHead(int dcat, const QString& date1) {
        requireDone(QUBRA_SYS_DBsqlExecuteP(QStringLiteral("insert into TBLhead(Dcat,date1) values(?,?)"),
                                            {dcat, date1}));
        return key(QStringLiteral("TBLhead"));
    }
    // A line of kind `dcat` dated `date` (its own copies of the header's kind and date).
    static void addLine(int head, int dcat, const QString& date, int prod, double price, double profit = 0,
                        double count = 1) {
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral(
                "insert into TBLmeisai(U_U_CODE,X_Dcat,X_Ddate,prodU_CODE,prodPrice,X_profit,prodCount) "
                "values(?,?,?,?,?,?,?)"),
            {head, dcat, date, prod, price, profit, count}));
    }
    // A slip of one line, its header and line of one kind and date.
    static void addSlip(int dcat, const QString& date, int prod, double price, double profit = 0,
                        double count = 1) {
        addLine(addHead(dcat, date), dcat, date, prod, price, profit, count);
    }

    // The window once its run has ended.
    template <class W>
    static W* calculated(W* w) {
        EXPECT_TRUE(QTest::qWaitFor([w] { return !w->calculating(); }, 20000));
        return w;
    }
    // The monthly sales window on a month, its list loaded.
    static WcalcCatProdU* salesOn(int year, int month) {
        WcalcCatProdU* w = calculated(WcalcCatProdU::open());
        w->EFyear->setText(QString::number(year));
        w->EFmonth->setText(QString::number(month));
        w->PBexecCalc->click();
        return calculated(w);
    }
    // The multi-month window of `w` run for `months` months in `sort` order, Shift held
    // or not; true when the run ended.
    template <class Monthly>
    [[nodiscard]] static bool runMultiMonth(Monthly* w, int months, int sort, bool shift) {
        w->PBprint->click();
        auto* m = w->multiMonth();
        if (!m) return false;
        m->PMmonthCount->setCurrentIndex(months - 1);
        m->PMsortType->setCurrentIndex(sort);
        AppContext::liveModifiers = [shift] {
            return shift ? Qt::KeyboardModifiers(Qt::ShiftModifier) : Qt::KeyboardModifiers();
        };
        m->PBprint->click();
        return QTest::qWaitFor([m] { return !m->calculating(); }, 20000);
    }

    // The rows of a list window as its cells show them, from column `from` on (the hidden
    // code left out).
    static QVector<QStringList> shown(QUBRAlistBox* list, int from = 1) {
        QVector<QStringList> rows;
        for (int r = 0; r < list->ListCount(); ++r) {
            QStringList cells;
            for (int c = from; c < list->ColumnCount(); ++c) cells << list->Cell(r, c);
            rows << cells;
        }
        return rows;
    }
    // The cells of a totals row from the caption on.
    static QStringList footOf(QUBRAlistBox* foot) { return shown(foot).value(0); }
    // Per key, the plain sums of a grouped select (key, then the sums).
    static QHash<qint64, QVector<QUBRAcurrency>> plain(const QString& sql, const QVariantList& values) {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(sql, values);
        EXPECT_TRUE(rs.ok()) << sql.toStdString();
        QHash<qint64, QVector<QUBRAcurrency>> sums;
        for (int r = 0; r < rs.RecordCount(); ++r) {
            QVector<QUBRAcurrency> v;
            for (int c = 1; c < rs.columnCount(); ++c)
                v << QUBRAcurrency::fromDouble(QUBRAfield(rs.row(r)[c], rs.localFile()).DoubleValue());
            sums[QUBRAfield(rs.row(r)[0], rs.localFile()).IntegerValue()] = v;
        }
        return sums;
    }

    std::unique_ptr<TestAppContext> app_;
    std::unique_ptr<DialogScript> notices_;
};

// A company of its own for the tests at the edges: the schema made, the clock at `now`
// and the application started; the clock let go after.
class StatsCompanyTest : public CompanyTest, public StatsApp {
protected:
    // A name of quotes, a backslash and a character beyond the basic plane.
    static inline const QString kOBrien = QStringLiteral("O'Brien 'x \\ 𠮷");

    explicit StatsCompanyTest(QDateTime now) : now_(std::move(now)) {}
    void SetUp() override {
        CompanyTest::SetUp();
        QUBRAsetClock(now_);
        ASSERT_TRUE(MSTschemaSetUp().createTables().ok);
        start();
    }
    void TearDown() override {
        stop();
        QUBRAsetClock(QDateTime());
        CompanyTest::TearDown();
    }

private:
    QDateTime now_;
};

// A generated company with the application started.
class StatsGeneratedTest : public GeneratedCompanyTest, public StatsApp {
protected:
    void SetUp() override {
        GeneratedCompanyTest::SetUp();
        start();
    }
    void TearDown() override {
        stop();
        GeneratedCompanyTest::TearDown();
    }
};
