#include "AccountUpgrade.h"

#include "AccountRegistry.h"
#include "CreateAccount.h"
#include "DataRoutines.h"
#include "DbError.h"
#include "DmBrim.h"
#include "Globals.h"
#include "IniFile.h"
#include "Language.h"
#include "LoginService.h"
#include "MessageBox.h"
#include "Rights.h"
#include "Msg.h"
#include "ServerOps.h"
#include "SqlUtil.h"
#include "UpgradePackage.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <optional>

namespace {

QString UpgT(const char* text)
{
    return TranslateText(QString::fromUtf8(text));
}

void upgradeStep(const std::function<void(const QString&)>& step, const QString& text)
{
    if (step)
        step(text);
}

// Saves a script where ExecuteSQLScript reads it; false when the file cannot be written.
bool saveUpgradeScript(const QString& fileName, const QString& text)
{
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = text.toUtf8();
    return f.write(bytes) == bytes.size() && f.flush();
}

// A connection of its own on the new account set, removed when the scope ends.
class UpgradeSecondConnection {
public:
    UpgradeSecondConnection()
        : name_(QStringLiteral("brimtek_upgrade_%1").arg(QDateTime::currentMSecsSinceEpoch()))
    {
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
    }
    ~UpgradeSecondConnection()
    {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    QSqlDatabase& db() { return db_; }
    void close() { db_.close(); }

private:
    QString name_;
    QSqlDatabase db_;
};

// The set's version as a number. Sets made before versions were numbers keep the
// version as text, spelt "3.0.0": that is 3.00.
std::optional<Decimal> parseSetVersion(const QString& text)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("3.0.0"))
        return Decimal::parse(QStringLiteral("3.00"));
    return Decimal::parse(t);
}

} // namespace

QString UpgradePackageFile()
{
    return AppDir() + QStringLiteral("/Upgrade.dat");
}

QList<UpgradeVersion> NewerVersions(const UpgradePackage& package, const Decimal& current)
{
    const QList<PackageColumn> cols = package.columns(QStringLiteral("XTUpgrade"));
    int version = -1, tableSql = -1, proceViewSql = -1;
    for (int i = 0; i < cols.size(); ++i) {
        if (cols[i].name.compare(QLatin1String("CurrVersion"), Qt::CaseInsensitive) == 0)
            version = i;
        else if (cols[i].name.compare(QLatin1String("TableSQL"), Qt::CaseInsensitive) == 0)
            tableSql = i;
        else if (cols[i].name.compare(QLatin1String("ProceViewSQL"), Qt::CaseInsensitive) == 0)
            proceViewSql = i;
    }
    if (version < 0)
        throw DbError(QStringLiteral("【") + package.fileName() + QStringLiteral("】") + UpgT("不是升级文件"));
    QList<UpgradeVersion> out;
    package.forEachRow(QStringLiteral("XTUpgrade"), {}, {}, [&](const QList<QVariant>& row) {
        bool ok = false;
        const Decimal v = Decimal::fromVariant(row[version], &ok);
        if (!ok)
            throw DbError(QStringLiteral("【") + package.fileName() + QStringLiteral("】") + UpgT("版本号不是数字")
                          + QStringLiteral("：") + row[version].toString());
        if (v > current)
            out << UpgradeVersion{v, tableSql < 0 ? QString() : row[tableSql].toString(),
                                  proceViewSql < 0 ? QString() : row[proceViewSql].toString()};
    });
    // The file keeps versions as text: the order is the numbers', so 3.20 comes after 3.15.
    std::stable_sort(out.begin(), out.end(),
                     [](const UpgradeVersion& a, const UpgradeVersion& b) { return a.version < b.version; });
    return out;
}

bool NeedsNewAccountSet(const Decimal& current, const Decimal& newest)
{
    return newest.toLongLong() - current.toLongLong() >= 1;
}

bool UpgradeInPlace(const QSqlDatabase& conn, const UpgradePackage& package, QList<UpgradeVersion> versions,
                    const QString& scriptFolder, const std::function<void(const QString&)>& step)
{
    try {
        TransactionGuard tx(conn);
        // Two workstations may log in to the same old set at once: the second waits here
        // until the first has committed, and then reads the version the first left.
        ExecPlain(conn, QStringLiteral("lock table XTUpgrade in exclusive mode"));
        const QString text = GetSchemaVersion(conn);
        const auto current = parseSetVersion(text);
        if (!current)
            throw UpgradeFailure(UpgT("帐套版本号不是数字") + QStringLiteral("：") + text);
        versions.erase(std::remove_if(versions.begin(), versions.end(),
                                      [&](const UpgradeVersion& v) { return !(v.version > *current); }),
                       versions.end());
        if (versions.isEmpty())
            return false;
        // A set whose versions are still text gets the number column a new set has; one
        // whose column keeps two decimals gets room for the versions after 3.99 (3.9901),
        // before the package's rows are read into it.
        const QVariantList column = RowQuery(conn, QStringLiteral("select data_type, numeric_scale from "
                                                                  "information_schema.columns where table_schema = "
                                                                  "current_schema() and table_name = 'xtupgrade' and "
                                                                  "column_name = 'currversion'"));
        const bool isNumber = column.size() == 2 && column[0].toString() == QLatin1String("numeric");
        if (!isNumber)
            ExecPlain(conn, QStringLiteral("alter table XTUpgrade alter column CurrVersion type numeric using "
                                           "(case when trim(CurrVersion) = '3.0.0' then 3.00 "
                                           "else cast(trim(CurrVersion) as numeric) end)"));
        else if (!column[1].isNull())
            ExecPlain(conn, QStringLiteral("alter table XTUpgrade alter column CurrVersion type numeric"));
        auto empty = [&](const char* table) { DeleteRows(conn, QString::fromLatin1(table), {}); };
        auto fill = [&](const char* table) {
            CopyTableRows(package, conn, QString::fromLatin1(table), {}, QString::fromLatin1(table));
        };
        // The catalogue, in this order: groups and rights before the modules that use
        // them, module SQL before its columns.
        empty("XTFCondition");
        fill("XTFCondition");
        empty("XTFConditionE");
        fill("XTFConditionE");
        for (const char* t : {"XTSQLField", "XTSqlData", "XTModule", "XTGroupRight", "XTSysRight", "XTModuleGroup",
                              "XTSqlFieldE", "XTSqlDataE", "XTModuleE", "XTModuleGroupE"})
            empty(t);
        for (const char* t : {"XTModuleGroup", "XTModuleGroupE", "XTSysRight", "XTGroupRight", "XTModule", "XTModuleE",
                              "XTSqlData", "XTSQLField", "XTSqlDataE", "XTSqlFieldE"})
            fill(t);
        empty("XTTables");
        fill("XTTables");
        empty("XTUpgrade");
        fill("XTUpgrade");
        MergeReportTemplates(package, conn);

        upgradeStep(step, UpgT("升级数据库") + QStringLiteral("【") + UpgT("表结构") + QStringLiteral("，") + UpgT("存储过程")
                              + QStringLiteral("，") + UpgT("视图") + QStringLiteral("】") + QStringLiteral("......."));
        const QString tableFile = QDir(scriptFolder).filePath(QStringLiteral("Table.txt"));
        const QString viewFile = QDir(scriptFolder).filePath(QStringLiteral("ProcedureView.txt"));
        for (const UpgradeVersion& v : versions) {
            if (!saveUpgradeScript(tableFile, v.tableSql) || !saveUpgradeScript(viewFile, v.proceViewSql))
                throw UpgradeFailure(QStringLiteral("【") + scriptFolder + QStringLiteral("】") + UpgT("无法写入"));
            if (!ExecuteSQLScript(conn, tableFile))
                throw UpgradeFailure(QStringLiteral("升级表结构时发生错误！"));
            if (!ExecuteSQLScript(conn, viewFile))
                throw UpgradeFailure(QStringLiteral("升级存储过程和视图时发生错误！"));
        }
        tx.commit();
    } catch (const DbError& e) {
        throw UpgradeFailure(e.message());
    }
    return true;
}

void CopyIntoNewAccountSet(QSqlDatabase& oldConn, const QString& dbName,
                           const std::function<void(const QString&)>& step)
{
    {
        UpgradeSecondConnection second;
        try {
            upgradeStep(step, UpgT("升级数据库") + QStringLiteral("......"));
            const ServerSettings s = ReadServerSettings();
            if (!ConnectDatabase(second.db(), s.server, s.user, dbName, s.password))
                throw UpgradeFailure(UpgT("与新建数据库连接失败，请检查系统连接设置！"));
            upgradeStep(step, UpgT("正在将数据从旧帐套中导入新帐套，这可能要花几分钟时间") + QStringLiteral("......"));
            TransactionGuard tx(second.db());
            CopyAccountData(oldConn, second.db());
            tx.commit();
            second.close();
            return;
        } catch (const DbError& e) {
            second.close();
            throw UpgradeFailure(e.message());
        } catch (const UpgradeFailure&) {
            second.close();
            throw;
        }
    }
}

void WriteUpgradePackage(const QSqlDatabase& account, const QString& fileName)
{
    UpgradePackage package;
    package.openOrCreate(fileName);
    package.begin();
    try {
        for (const QString& table : UpgradePackage::CarriedTables()) {
            if (!TableExists(account, table))
                continue;
            DeleteRows(package, table, {});
            CopyTableRows(account, package, table, {}, table);
        }
        package.writeDigests();
        package.commit();
    } catch (...) {
        package.rollback();
        throw;
    }
}

namespace {

// Removes the account set made for the upgrade: its database, then its registry row.
void removeUpgradeAccountSet(QSqlDatabase& main, const QString& accountName, const QString& dbName)
{
    bool dropped = false;
    try {
        dropped = DropDatabase(main, dbName);
    } catch (const DbError&) {
        dropped = false;
    }
    if (!dropped) {
        ShowInfoBox(UpgT("删除新建升级帐套时失败！可能有人正在使用该帐套") + QStringLiteral("！"));
        return;
    }
    try {
        RegistryLink reg;
        ExecQuery(reg.db(), QStringLiteral("Delete From AccountInfo Where AccountName = ?"), {accountName});
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
}

} // namespace

namespace {

// The package's versions above the set on conn, lowest first; current receives the
// set's. A package that cannot be read, or whose scripts or catalogue differ from what
// its maker wrote, and a set version that is no number raise UpgradeStopped.
QList<UpgradeVersion> versionsAboveSet(UpgradePackage& package, const QString& packageFile, const QSqlDatabase& conn,
                                       Decimal* current)
{
    try {
        package.open(packageFile.isEmpty() ? UpgradePackageFile() : packageFile);
        package.verifyDigests();
        const QString text = GetSchemaVersion(conn);
        const auto parsed = parseSetVersion(text);
        if (!parsed)
            throw UpgradeStopped(UpgT("帐套版本号不是数字") + QStringLiteral("：") + text);
        *current = *parsed;
        return NewerVersions(package, *current);
    } catch (const DbError& e) {
        throw UpgradeStopped(e.message());
    }
}

} // namespace

void MarkSwitchedAccountSet(const QString& packageFile)
{
    bool older = true;
    try {
        UpgradePackage package;
        Decimal current;
        older = !versionsAboveSet(package, packageFile, DMFM->PADOConnetion1, &current).isEmpty();
    } catch (const UpgradeStopped& e) {
        // The set's version cannot be measured against the program's: nothing is written
        // into it until a start measures it.
        ShowErrorBox(e.reason());
    }
    GSetOlderThanProgram = older;
    if (older)
        ShowInfoBox(OlderSetText());
}

int UpdateOldAccount(QWidget* owner, const UpgradeHooks& hooks)
{
    QSqlDatabase& main = DMFM->PADOConnetion1;
    GSetOlderThanProgram = false;
    UpgradePackage package;
    Decimal current;
    const QList<UpgradeVersion> versions = versionsAboveSet(package, hooks.packageFile, main, &current);
    if (versions.isEmpty())
        return kUpgradeNothing;

    // Not upgraded, the set stays below the program: its services refuse in words
    // (backup and restore excepted), which the operator is told once, here.
    const auto stayOlder = [] {
        GSetOlderThanProgram = true;
        ShowInfoBox(OlderSetText());
        return kUpgradeNothing;
    };
    if (AskQuestionBox(UpgT("系统检测到新版本，将升级到新版本。") + QStringLiteral("\r\n ")
                       + UpgT("强烈建议您升级前先备份该帐套数据！") + QStringLiteral("\r\n") + UpgT("是否需要升级？"))
        == mrNo)
        return stayOlder();
    bool system = false;
    try {
        system = IsSystemUser(GOperatorCode);
    } catch (const DbError&) {
    }
    if (!system) {
        ShowInfoBox(UpgT("对不起，只有系统管理员有该权限！"));
        return stayOlder();
    }

    std::unique_ptr<TfrmMsg> msg;
    auto show = [&](const QString& text) {
        if (!msg && qobject_cast<QApplication*>(QCoreApplication::instance())) {
            msg = std::make_unique<TfrmMsg>(owner);
            msg->show();
        }
        if (msg)
            msg->showStep(text);
        if (hooks.stepShown)
            hooks.stepShown(text);
    };

    if (NeedsNewAccountSet(current, versions.last().version)) {
        ShowInfoBox(UpgT("系统为了数据的安全性，要求重建一帐套，并把现帐套数据复制到新帐套中") + QStringLiteral(".\r\n ")
                    + UpgT("升级后请使用新帐套") + QStringLiteral("！"));
        QString accountName, dbName;
        {
            TfrmCreateAccount dlg(owner);
            dlg.setPage(0);
            if (hooks.createAccount)
                hooks.createAccount(dlg);
            else
                dlg.exec();
            accountName = dlg.AccountName;
            dbName = dlg.DBName;
        }
        if (dbName.isEmpty())
            throw UpgradeStopped(UpgT("未创建升级帐套！"));
        try {
            CopyIntoNewAccountSet(main, dbName, show);
        } catch (const UpgradeFailure&) {
            // The cause is not shown: the operator is told the upgrade failed.
            removeUpgradeAccountSet(main, accountName, dbName);
            return kUpgradeFailed;
        }
        return kUpgradeDone;
    }

    show(UpgT("升级数据库") + QStringLiteral(" 【") + UpgT("系统数据") + QStringLiteral("】......"));
    QTemporaryDir scripts;
    try {
        if (!scripts.isValid())
            throw UpgradeFailure(scripts.errorString());
        if (!UpgradeInPlace(main, package, versions, scripts.path(), show)) {
            // Another workstation upgraded the set while this one waited for it.
            msg.reset();
            return kUpgradeNothing;
        }
    } catch (const UpgradeFailure& f) {
        msg.reset();
        ShowInfoBox(UpgT("系统升级") + QStringLiteral(" ") + UpgT("失败") + QStringLiteral("！") + UpgT("失败原因")
                    + QStringLiteral("：") + f.text());
        return kUpgradeFailed;
    }
    return kUpgradeDone;
}
