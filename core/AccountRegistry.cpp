/*
 * Keeps the registry rows that describe account sets, and creates and drops the databases behind
 * them. Registry work goes through a RegistryLink, which borrows the main connection or opens its
 * own. Creating a set restores a template, gives it its own administrator hash and first log line,
 * and then registers it; a failure on the way drops the new database. Deleting a set holds the
 * row's removal open until the drop has gone through. Option rows travel from the registry into
 * the global login state, or through AccountOptionsRow to the options page and back.
 */
#include "AccountRegistry.h"

#include "DbError.h"
#include "AccountBranches.h"
#include "Globals.h"
#include "IniFile.h"
#include "Language.h"
#include "MessageBox.h"
#include "ServerOps.h"
#include "SqlUtil.h"
#include "UserLog.h"

#include <QFileInfo>
#include <QSqlQuery>

namespace {

// Empty means the Data folder beside the program; AccountTemplateFile tests for that on each call,
// so a change takes effect at once.
QString g_templateFolder;

// Translates the field name and the message separately, so each needs its own entry in the
// translation table. The result reads like 【帐套名】不能为空.
QString infoText(const QString& field, const QString& text)
{
    return QStringLiteral("【") + TranslateText(field) + QStringLiteral("】") + TranslateText(text);
}

// Drops a database this program has just made, through the maintenance database so
// that no transaction of the main connection is in the way. Errors are swallowed:
// the caller is already reporting the failure that led here.
void dropNewDatabase(const QString& dbName)
{
    try {
        ScopedConnection maint(DMFM->PADOConnetion1, MaintenanceDBName());
        if (maint.open() && DatabaseExists(maint.db(), dbName))
            ExecPlain(maint.db(), QStringLiteral("drop database ") + QuoteIdent(dbName));
    } catch (const DbError&) {
        // Clearing up after a creation that failed and was reported already: a database
        // left behind is dropped by the next attempt, so this failure changes nothing.
    }
}

bool serverHasDatabase(const QString& dbName)
{
    return DatabaseExists(DMFM->PADOConnetion1, dbName);
}

// A null column, or one the record lacks, reads as 0, because an invalid QVariant converts to 0.
// Callers that compare with 1 therefore treat a missing option as switched off.
int flag(const QSqlRecord& r, const char* name)
{
    return r.value(QLatin1String(name)).toInt();
}

} // namespace

// db_ points either at the main connection or into own_, so the reference from db() must not
// outlive this object. When the main connection is borrowed, a transaction begun through the link
// is a transaction on the main connection. Throws DbError when its own connection cannot be
// opened.
RegistryLink::RegistryLink()
{
    QSqlDatabase& main = DMFM->PADOConnetion1;
    if (main.isOpen() && main.databaseName() == GRegistryDBName) {
        db_ = &main;
        return;
    }
    own_ = std::make_unique<ScopedConnection>(main, GRegistryDBName);
    if (!own_->open())
        throw DbError(own_->db().lastError());
    db_ = &own_->db();
}

// With kAccountVersionFlag at 3 this gives Vosk3. Changing the flag changes the default name as
// well as which sets ListAccountSets returns.
QString DefaultAccountDBName()
{
    return QStringLiteral("Vosk") + QString::number(kAccountVersionFlag);
}

QString DefaultAccountName()
{
    return GAppTitle + QStringLiteral("(") + TranslateText(QStringLiteral("默认帐套")) + QStringLiteral(")");
}

QString AccountTemplateFile(bool demo)
{
    const QString folder = g_templateFolder.isEmpty() ? AppDir() + QStringLiteral("/Data") : g_templateFolder;
    return folder + (demo ? QStringLiteral("/yszt.dat") : QStringLiteral("/Kavro.dat"));
}

void SetAccountTemplateFolder(const QString& folder)
{
    g_templateFolder = folder;
}

void EnsureAccountRegistry()
{
    // Two cases run the script: no ACCountInfo table, or fewer than the three named columns. A
    // table with useproduce and usecrm but no usereturnorder counts 2, not 3, and so is brought up
    // to date. The column names are in lower case because PostgreSQL folds unquoted identifiers
    // that way.
    RegistryLink reg;
    // The script creates what is missing and leaves the rest: it runs again on a registry
    // made by an earlier build that lacks a column read here.
    const bool current = DBObjectExists(reg.db(), {}, QStringLiteral("ACCountInfo"))
        && ScalarQuery(reg.db(), QStringLiteral("select count(*) from information_schema.columns "
                                                "where table_schema = current_schema() and table_name = 'accountinfo' "
                                                "and column_name in ('useproduce', 'usecrm', 'usereturnorder')"))
                   .toInt()
            == 3;
    if (!current)
        ExecuteSQLScript(reg.db(), AppDir() + QStringLiteral("/account.brim"));
}

QList<AccountRow> ListAccountSets(const QString& hostedDb)
{
    RegistryLink reg;
    // A null HideFlag counts as visible, so rows inserted without one are listed. Values are bound
    // by position: the version flag comes first, and the database name is appended in step with
    // its clause.
    QString sql = QStringLiteral("Select AccountNo, AccountName, DBName, PosFlag From AccountInfo "
                                 "Where VersionFlag = ? And coalesce(HideFlag,0) = 0");
    QVariantList values{kAccountVersionFlag};
    if (!hostedDb.isEmpty()) {
        sql += QStringLiteral(" And DBName = ?");
        values << hostedDb;
    }
    sql += QStringLiteral(" Order By AccountNo");
    QSqlQuery q = ExecQuery(reg.db(), sql, values);
    QList<AccountRow> rows;
    while (q.next())
        rows.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt() == 1});
    return rows;
}

// The condition is pasted into the statement, so it must be fixed text with exactly one
// placeholder; the value itself is bound. The record is returned by value and stays usable after
// the query and the link are gone. No matching row gives an empty record.
static QSqlRecord readRow(const QString& where, const QVariant& value)
{
    RegistryLink reg;
    QSqlQuery q = ExecQuery(reg.db(), QStringLiteral("Select * From AccountInfo Where ") + where, {value});
    return q.next() ? q.record() : QSqlRecord();
}

QSqlRecord ReadAccountRow(int accountNo)
{
    return readRow(QStringLiteral("AccountNo = ?"), accountNo);
}

QSqlRecord ReadAccountRowByDB(const QString& dbName)
{
    return readRow(QStringLiteral("DBName = ?"), dbName);
}

// Works on trimmed copies, so a name of blanks counts as empty; the caller's strings stay
// untrimmed. The text checks come first and need no connection, while the registry is opened only
// for names that pass them. badField, when given, tells the caller which input the message was
// about.
bool CheckAccount(const QString& accountNameIn, const QString& dbNameIn, AccountField* badField)
{
    const QString accountName = accountNameIn.trimmed();
    const QString dbName = dbNameIn.trimmed();
    auto fail = [&](AccountField f, const QString& message) {
        if (badField)
            *badField = f;
        ShowInfoBox(message);
        return false;
    };
    // Cleared first, so that a successful check leaves None and not the field of an earlier
    // failure.
    if (badField)
        *badField = AccountField::None;
    if (accountName.isEmpty())
        return fail(AccountField::AccountName, infoText(QStringLiteral("帐套名"), QStringLiteral("不能为空")));
    if (dbName.isEmpty())
        return fail(AccountField::DBName, infoText(QStringLiteral("数据库名"), QStringLiteral("不能为空")));
    if (dbName.startsWith(QLatin1String("Demo")))
        return fail(AccountField::DBName, infoText(QStringLiteral("数据库名"), QStringLiteral("前四位不能为"))
                                              + QStringLiteral(" Demo"));
    // The emptiness test above makes at(0) valid here. A name such as 2024set is refused, while
    // set2024 passes.
    if (dbName.at(0) >= QLatin1Char('0') && dbName.at(0) <= QLatin1Char('9'))
        return fail(AccountField::DBName, infoText(QStringLiteral("数据库名"), QStringLiteral("不能以数字开头")));
    RegistryLink reg;
    // Both sides are lowered, so Sales is taken when SALES is already registered. The query
    // selects a constant, and a valid result means that a row was found.
    if (ScalarQuery(reg.db(), QStringLiteral("Select 1 From AccountInfo Where lower(AccountName) = lower(?)"),
                    {accountName}).isValid())
        return fail(AccountField::AccountName, infoText(QStringLiteral("帐套名"), QStringLiteral("已存在")));
    // A database of that name that the registry does not know is refused as well:
    // restoring over it would destroy its data.
    if (ScalarQuery(reg.db(), QStringLiteral("Select 1 From AccountInfo Where lower(DBName) = lower(?)"), {dbName})
            .isValid()
        || serverHasDatabase(dbName))
        return fail(AccountField::DBName, infoText(QStringLiteral("数据库名"), QStringLiteral("已存在")));
    return true;
}

bool insetToAccount(const QString& accountName, const QString& dbName, const QString& dataFolder)
{
    if (accountName.isEmpty() || dbName.isEmpty())
        return false;
    RegistryLink reg;
    // Numbers go one above the highest in use: 8 after 7, and 1 in an empty table, where Max is
    // null and coalesce supplies 0.
    const int next = ScalarQuery(reg.db(), QStringLiteral("Select coalesce(Max(AccountNo), 0) + 1 From AccountInfo")).toInt();
    ExecQuery(reg.db(),
              QStringLiteral("insert Into AccountInfo(AccountNo,AccountName,DBName,SqlPath,VersionFlag,PosFlag) "
                             "values(?,?,?,?,?,?)"),
              {next, accountName, dbName, dataFolder, kAccountVersionFlag, 0});
    return true;
}

bool CreateAccountSet(const QString& accountName, const QString& dbName, bool demo, const std::function<void(int)>& step)
{
    // Calling an empty std::function would throw, so progress is passed on only when the caller
    // gave a step.
    auto progress = [&](int n) {
        if (step)
            step(n);
    };
    const QString templateFile = AccountTemplateFile(demo);
    if (!QFileInfo::exists(templateFile)) {
        ShowErrorBox(QStringLiteral("Kavro.dat ") + TranslateText(QStringLiteral("文件不存在")));
        return false;
    }
    // Must come before the restore: the failure paths below drop whatever database bears this
    // name, so from here on it has to be one made by this call.
    if (serverHasDatabase(dbName)) {
        ShowInfoBox(infoText(QStringLiteral("数据库名"), QStringLiteral("已存在")));
        return false;
    }
    progress(20);
    const QString dataFolder = GetSQLDataFolder();
    if (!RestoreDatabase(templateFile, dbName, dataFolder))
        return false;   // RestoreDatabase showed why and left no database behind
    progress(20);
    try {
        // The template's administrator hash carries the salt it was built with: every
        // set gets its own.
        {
            // The connection lives in its own block so that it is closed before any drop below:
            // PostgreSQL refuses to drop a database that still has sessions.
            ScopedConnection set(DMFM->PADOConnetion1, dbName);
            if (!set.open())
                throw DbError(set.db().lastError());
            // Only an administrator whose password is still empty gets a new hash: crypt('',
            // PassWord) gives back the stored hash exactly when that hash was made from the empty
            // password. The case expression keeps crypt away from values that do not start with $,
            // since SQL does not promise to evaluate the sides of an and in order.
            ExecPlain(set.db(), QStringLiteral("update JBUser set PassWord = HashPassword('') "
                                               "where UserNo = '001' and case when PassWord like '$%' "
                                               "then PassWord = crypt('', PassWord) else false end"));
            // The creation is the new set's first log line: its own log exists only now.
            // A line that cannot be written costs the operator nothing here.
            WriteUserLog(set.db(), GOperatorNo,
                         TranslateText(QStringLiteral("创建帐套")) + QLatin1Char(' ') + accountName);
        }
        RegistryLink reg;
        TransactionGuard tx(reg.db());
        if (!insetToAccount(accountName, dbName, dataFolder)) {
            dropNewDatabase(dbName);
            return false;
        }
        progress(50);
        tx.commit();
        return true;
    } catch (const DbError& e) {
        // The guard and the links were declared inside the try block, so they are already
        // destroyed when the drop runs.
        dropNewDatabase(dbName);
        ShowErrorBox(TranslateText(QStringLiteral("创建帐套")) + TranslateText(QStringLiteral("失败")) + QStringLiteral("！")
                     + TranslateText(QStringLiteral("出错原因")) + QStringLiteral("：") + e.message());
        return false;
    }
}

bool DeleteAccountSet(int accountNo, const QString& dbName)
{
    QSqlDatabase& main = DMFM->PADOConnetion1;
    try {
        // The main connection may stand in the very database to be dropped, and its own session
        // would block the drop. It stays on the registry afterwards, even when the drop fails.
        if (main.databaseName() != GRegistryDBName && !UseDatabase(main, GRegistryDBName))
            throw DbError(main.lastError());
        RegistryLink reg;
        // The row goes in the same transaction that waits for the drop: when the drop
        // fails the row is rolled back and the account set stays listed.
        TransactionGuard tx(reg.db());
        ExecQuery(reg.db(), QStringLiteral("Delete From AccountInfo Where AccountNo = ?"), {accountNo});
        // PostgreSQL does not allow drop database inside a transaction block, and the registry
        // connection is in one, so the drop needs this second connection.
        ScopedConnection maint(main, MaintenanceDBName());
        if (!maint.open())
            throw DbError(maint.db().lastError());
        // When the database is already gone the drop is skipped and the row is still deleted,
        // which clears a stale entry from the list.
        if (DatabaseExists(maint.db(), dbName))
            ExecPlain(maint.db(), QStringLiteral("drop database ") + QuoteIdent(dbName));
        tx.commit();
        return true;
    } catch (const DbError&) {
        ShowErrorBox(TranslateText(QStringLiteral("删除")) + TranslateText(QStringLiteral("帐套"))
                     + TranslateText(QStringLiteral("失败")) + QStringLiteral("！")
                     + TranslateText(QStringLiteral("可能有其他用户正在使用该帐套")));
        return false;
    }
}

// Only the flag changes; the row and its database stay, and ShowAllAccountSets brings the set
// back. An unknown number updates nothing.
void SetAccountHidden(int accountNo)
{
    RegistryLink reg;
    ExecQuery(reg.db(), QStringLiteral("Update AccountInfo Set HideFlag = 1 Where AccountNo = ?"), {accountNo});
}

void ShowAllAccountSets()
{
    RegistryLink reg;
    ExecPlain(reg.db(), QStringLiteral("Update AccountInfo Set HideFlag = 0"));
}

// Fills the globals from one registry row. Columns that are null or absent become 0, false or an
// empty string, so an empty record would reset the login state; pass a row that was found.
static void copyRow(const QSqlRecord& r, bool atLogin)
{
    GAccountNo = flag(r, "AccountNo");
    GAccountName = r.value(QStringLiteral("AccountName")).toString();
    GDBName = r.value(QStringLiteral("DBName")).toString();
    GSqlPath = r.value(QStringLiteral("SqlPath")).toString();
    GStorageCountType = flag(r, "StorageCountType");
    GGetBillType = flag(r, "GetBillType");
    GOrderNoLength = flag(r, "OrderNoLength");
    GMinusStorage = flag(r, "MinusStorage") == 1;
    GUnderCostSale = flag(r, "UnderCostSale") == 1;
    GDayAlarm = flag(r, "DayAlarm") == 1;
    GBirthAlarm = flag(r, "BirthAlarm") == 1;
    GAlarmBeforeDay = flag(r, "AlarmBeforeDay");
    GSalePriceType = flag(r, "SGetPriceType");
    GBuyPriceType = flag(r, "BuyPriceType");
    GOrgDptNo = r.value(QStringLiteral("OrgDptNo")).toString();
    GPrintPreview = flag(r, "PrintPrivew") == 1;
    // The menu's branches are set up at login: these wait for the next one.
    if (atLogin) {
        GUseOA = flag(r, "USeOA") == 1;
        GPosAccount = flag(r, "PosFlag") == 1;
        GUseProduce = flag(r, "UseProduce") == 1;
        GUseCRM = flag(r, "UseCRM") == 1;
        GUseReturnOrder = flag(r, "UseReturnOrder") == 1;
    }
}

void GetAccountSet(const QSqlRecord& row)
{
    copyRow(row, true);
}

void ApplyAccountOptions(const QSqlRecord& row)
{
    copyRow(row, false);
}

// Mirrors the columns that SaveAccountOptions writes, so an option added to one belongs in the
// other as well.
AccountOptionsRow OptionsFromRow(const QSqlRecord& r)
{
    AccountOptionsRow o;
    o.storageCountType = flag(r, "StorageCountType");
    o.getBillType = flag(r, "GetBillType");
    o.orderNoLength = flag(r, "OrderNoLength");
    o.minusStorage = flag(r, "MinusStorage") == 1;
    o.underCostSale = flag(r, "UnderCostSale") == 1;
    o.printPreview = flag(r, "PrintPrivew") == 1;
    o.birthAlarm = flag(r, "BirthAlarm") == 1;
    o.alarmBeforeDay = flag(r, "AlarmBeforeDay");
    o.salePriceType = flag(r, "SGetPriceType");
    o.buyPriceType = flag(r, "BuyPriceType");
    // A null price factor is shown as 1, not as 0 or blank, which matches what saving a blank
    // field stores.
    const QVariant x = r.value(QStringLiteral("CPriceX")), y = r.value(QStringLiteral("CPriceY"));
    o.cPriceX = x.isNull() ? QStringLiteral("1") : x.toString();
    o.cPriceY = y.isNull() ? QStringLiteral("1") : y.toString();
    o.useOA = flag(r, "USeOA") == 1;
    o.posAccount = flag(r, "PosFlag") == 1;
    o.useProduce = flag(r, "UseProduce") == 1;
    o.useCRM = flag(r, "UseCRM") == 1;
    o.useReturnOrder = flag(r, "UseReturnOrder") == 1;
    return o;
}

// Writes the registry row only; the running program sees the change after ApplyAccountOptions or
// the next login. DayAlarm is not in the statement and keeps its stored value.
void SaveAccountOptions(int accountNo, const AccountOptionsRow& o)
{
    RegistryLink reg;
    // Blank input is saved as 1, and other text is trimmed, so " 12.5 " goes out as 12.5. The
    // server does the conversion to numeric, and text it cannot convert makes the statement fail.
    auto num = [](const QString& text) { return text.trimmed().isEmpty() ? QVariant(QStringLiteral("1")) : QVariant(text.trimmed()); };
    // Values are bound by position, so the list must follow the order of the columns, with
    // accountNo last for the Where clause.
    ExecQuery(reg.db(),
              QStringLiteral("Update AccountInfo Set StorageCountType=?, GetBillType=?, OrderNoLength=?, MinusStorage=?, "
                             "UnderCostSale=?, PrintPrivew=?, BirthAlarm=?, AlarmBeforeDay=?, SGetPriceType=?, "
                             "BuyPriceType=?, CPriceX=cast(? as numeric), CPriceY=cast(? as numeric), USeOA=?, "
                             "PosFlag=?, UseProduce=?, UseCRM=?, UseReturnOrder=? "
                             "Where AccountNo=?"),
              {o.storageCountType, o.getBillType, o.orderNoLength, int(o.minusStorage), int(o.underCostSale),
               int(o.printPreview), int(o.birthAlarm), o.alarmBeforeDay, o.salePriceType, o.buyPriceType,
               num(o.cPriceX), num(o.cPriceY), int(o.useOA), int(o.posAccount), int(o.useProduce), int(o.useCRM),
               int(o.useReturnOrder), accountNo});
}
