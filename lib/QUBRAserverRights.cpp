#include "lib/QUBRAserverRights.h"

#include <QSet>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAdbInternal.h"

namespace {

// A name no table of the program has (each probe's "%1"): its probes find no table to act on.
const QString kProbeTable = QStringLiteral("talvex_rights_probe");

// The engine's codes for a statement refused for a right (of the database, a table, a column,
// or one named right), as opposed to one that went on to find no such table.
bool refusedForARight(const QString& code) {
    static const QSet<QString> codes{QStringLiteral("1044"), QStringLiteral("1142"), QStringLiteral("1143"),
                                     QStringLiteral("1227")};
    return codes.contains(code);
}

// The database name as a grant names it: "_" and "%" match any character there otherwise.
QString grantDatabase(const QString& database) {
    QString escaped = database;
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'_', QStringLiteral("\\_"));
    escaped.replace(u'%', QStringLiteral("\\%"));
    escaped.replace(u'`', QStringLiteral("``"));
    return u'`' + escaped + u'`';
}

// "user@host" as a grant names the account: 'user'@'host'.
QString grantAccount(const QString& account) {
    const qsizetype at = account.lastIndexOf(u'@');
    const QString user = at < 0 ? account : account.left(at);
    const QString host = at < 0 ? QStringLiteral("%") : account.mid(at + 1);
    return QUBRAsq(user) + u'@' + QUBRAsq(host);
}

}  // namespace

const QList<QUBRAserverRights::Right>& QUBRAserverRights::needed() {
    static const QList<Right> rights{
        {QStringLiteral("SELECT"),
         QStringLiteral("データを読む"),
         QStringLiteral("select 1 from %1 where 1=0"),
         {}},
        // A column no table has: were there such a table, nothing would be added to it.
        {QStringLiteral("INSERT"),
         QStringLiteral("データを追加する"),
         QStringLiteral("insert into %1 (talvex_no_column) values (null)"),
         {}},
        {QStringLiteral("UPDATE"),
         QStringLiteral("データを書き換える"),
         QStringLiteral("update %1 set talvex_no_column=null where 1=0"),
         {}},
        {QStringLiteral("DELETE"),
         QStringLiteral("データを削除する"),
         QStringLiteral("delete from %1 where 1=0"),
         {}},
        // Two columns of one name: refused for the right, or else as a table that cannot be.
        {QStringLiteral("CREATE"),
         QStringLiteral("表を作る（会社を初めて開くとき，版の更新，データ復旧）"),
         QStringLiteral("create table %1 (a int, a int)"),
         {}},
        // A view: were there a table of the name, it would not be dropped.
        {QStringLiteral("DROP"),
         QStringLiteral("表を削除する（データ復旧）"),
         QStringLiteral("drop view %1"),
         {}},
        {QStringLiteral("ALTER"),
         QStringLiteral("表を変更する（版の更新，データ復旧）"),
         QStringLiteral("alter table %1 add column a int, add column a int"),
         {}},
        {QStringLiteral("INDEX"),
         QStringLiteral("索引を作る（会社を初めて開くとき，版の更新）"),
         QStringLiteral("create index %1 on %1 (a)"),
         {}},
        {QStringLiteral("CREATE TEMPORARY TABLES"),
         QStringLiteral("作業用の一時表を作る（元帳の再計算）"),
         QStringLiteral("create temporary table %1 (a int, a int)"),
         {}},
        {QStringLiteral("LOCK TABLES"),
         QStringLiteral("表をロックする（伝票やマスターの保存）"),
         QStringLiteral("lock tables %1 read"),
         {QStringLiteral("SELECT")}},
    };
    return rights;
}

QStringList QUBRAserverRights::missing() {
    if (QUBRAdbFLGrealSQL || !QUBRAdbIsOpen()) return {};
    QUBRAsilenceErrors quiet;
    QSet<QString> refused;
    for (const Right& r : needed()) {
        const QUBRAresult tried = QUBRA_SYS_DBsqlExecute(r.probe.arg(kProbeTable));
        if (tried.ok()) {
            // A table of the probe's name after all: what the probe held is let go. Its failure
            // is left unheeded: only a lost connection fails it, and the open's next statement
            // meets and tells that.
            if (r.name == QLatin1String("LOCK TABLES"))
                QUBRA_SYS_DBsqlExecute(QStringLiteral("unlock tables")).ignore();
        } else if (refusedForARight(QUBRAdbInternal::lastCode())) {
            refused.insert(r.name);
        }
    }
    // A refusal that another right's lack explains says nothing of the right itself.
    QStringList out;
    for (const Right& r : needed()) {
        if (!refused.contains(r.name)) continue;
        bool explained = false;
        for (const QString& b : r.before) explained = explained || refused.contains(b);
        if (!explained) out << r.name;
    }
    return out;
}

QString QUBRAserverRights::currentAccount() {
    QUBRAsilenceErrors quiet;
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(QStringLiteral("select current_user()"));
    return rs.ok() && rs.RecordCount() > 0 ? rs.IdxField(1).StringValue() : QString();
}

QString QUBRAserverRights::notice(const QStringList& missing, const QString& database,
                                  const QString& account) {
    QString lines;
    for (const Right& r : needed())
        if (missing.contains(r.name)) lines += QStringLiteral("・%1：%2\n").arg(r.name, r.use);
    QStringList all;
    for (const Right& r : needed()) all << r.name;
    return QStringLiteral(
               "データベースサーバーのアカウント %1 には，データベース %2 に対する次の権限がないため，"
               "会社を開けません。\n%3"
               "サーバーの管理者（レンタルサーバーでは，その管理画面かホスティング会社）に，このアカウントに"
               "次の権限を付けてもらってから，起動し直してください。\n"
               "GRANT %4 ON %5.* TO %6;\n"
               "　プログラムを終了します。")
        .arg(account, database, lines, all.join(QStringLiteral(", ")), grantDatabase(database),
             grantAccount(account));
}
