#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QVariantList>

#include <functional>
#include <memory>

#include "data/MSTcatProd.h"
#include "data/MSTcust.h"
#include "data/MSTprice.h"
#include "data/MSTprod.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAtext.h"
#include "controls/ProdLookupQuery.h"
#include "controls/WsearchDialog.h"
#include "testsupport/CompanyTest.h"

// The mark in front of a retired product's name as the installed editions word it.
inline QString retiredMark() {
    return ProdLookupQuery::retiredAsStopped() ? QStringLiteral("【停】") : QStringLiteral("【廃】");
}

// A company with the partner, product, price and category tables and small builders.
class PickerTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        cust.checkTable();
        prod.checkTable();
        price.checkTable();
        requireDone(catProd.checkTable(true));
    }

    struct Cust {
        QString name{};
        QString yomikana{};
        bool ur = true;
        bool sh = false;
        QString tel{};
        QString add1{};
        QString add2{};
        QString number{};
    };
    int addCust(const Cust& c) {
        const QString number =
            c.number.isEmpty() ? QString::number(++numbers_).rightJustified(6, u'0') : c.number;
        const QString key = QUBRAmakeSearchStr(c.name + u'/' + c.yomikana + u'/' + number + u'/' + c.tel);
        EXPECT_DONE(cust.insertDataP(
            QStringLiteral("name,yomikana,URflag,SHflag,addTel,add1,add2,X_number,X_searchStr"),
            {c.name, c.yomikana, c.ur, c.sh, c.tel, c.add1, c.add2, number, key}));
        return int(QUBRAlastInsertId());
    }

    struct Prod {
        QString name{};
        double uprice1 = 0;
        double uprice2 = 0;
        double sprice = 0;
        bool retired = false;
        QString longNum{};
    };
    // The product number serves as both the long and the short number; the search key
    // is built as the product record builds it (name, model, reading, short number).
    int addProd(const Prod& p) {
        EXPECT_DONE(prod.insertDataP(
            QStringLiteral(
                "name,yomikana,Uprice1,Uprice2,Sprice,FLGretire,X_longProdNum,X_shortProdNum,X_searchStr"),
            {p.name, p.name, p.uprice1, p.uprice2, p.sprice, p.retired, p.longNum, p.longNum,
             QUBRAmakeSearchStr(p.name + QStringLiteral("//") + p.name + u'/' + p.longNum)}));
        return int(QUBRAlastInsertId());
    }

    // Types a text key by key as the keyboard sends it: ASCII by key code, anything else as key text.
    static void typeText(QWidget* w, const QString& text) {
        for (const QChar c : text) {
            if (c.unicode() > 0x20 && c.unicode() < 0x7F)
                QTest::keyClick(w, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    // Runs `act` on the look-up dialog once it waits for the user; a dialog that never
    // waits, or is left waiting, fails the test instead of hanging it.
    static void whenDialogWaits(std::function<void(WsearchDialog&)> act) {
        auto* poll = new QTimer;
        auto started = std::make_shared<QElapsedTimer>();
        started->start();
        QObject::connect(poll, &QTimer::timeout, [poll, act, started] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<WsearchDialog*>(w);
                if (d && d->isVisible() && d->isInModalWait()) {
                    poll->stop();
                    poll->deleteLater();
                    act(*d);
                    QTimer::singleShot(5000, d, [d] {
                        if (d->isVisible()) {
                            ADD_FAILURE() << "look-up left waiting";
                            d->hide();
                        }
                    });
                    return;
                }
            }
            if (started->elapsed() > 10000) {
                poll->stop();
                poll->deleteLater();
                ADD_FAILURE() << "look-up never waited";
            }
        });
        poll->start(10);
    }

    MSTcust cust;
    MSTprod prod;
    MSTprice price;
    MSTcatProd catProd;

private:
    int numbers_ = 0;
};
