/*
 * Lets windows call the data routines without naming a connection: each call takes the main
 * connection or the session of the login, hands it to the engine overload of the same name, and
 * turns a returned failure into a message box. Module metadata comes first from the catalogue of
 * the window being opened, when it describes the module asked for, and otherwise from the
 * database. Numbering calls pass through a connection overload that empties the result, asks the
 * engine and reports a NumberResult that failed. Log writes end in WriteUserLog, which passes over
 * the registry database.
 */
#include "DataRoutines.h"

#include "CurrentSession.h"
#include "DmBrim.h"
#include "Globals.h"
#include "Language.h"
#include "MessageBox.h"
#include "SqlUtil.h"
#include "WindowCatalogue.h"

#include <QApplication>

#include <optional>
#include <QMdiSubWindow>
#include <QWidget>

namespace {

QSqlDatabase MainDb()
{
    // Before the data module exists this yields a default QSqlDatabase, which is an invalid
    // connection, so callers never dereference a null DMFM.
    return DMFM ? DMFM->PADOConnetion1 : QSqlDatabase();
}

// The session of the login in force on another connection.
Session SessionOn(const QSqlDatabase& db)
{
    // Only the connection is exchanged on a copy. The login details stay those of the current
    // session, and the session the other routines use is unaffected.
    Session s = CurrentSession();
    s.db = db;
    return s;
}

QString NoSqlText()
{
    return TranslateText(QStringLiteral("该模块没有SQL语句")) + QStringLiteral("！");
}

QString BrokenSqlText()
{
    return TranslateText(QStringLiteral("SQL语句存在语法错误"));
}

void ShowNumberingFailure(const NumberResult& r, bool daily)
{
    // Silent on success, so the numbering wrappers can call it after every attempt without testing
    // the result first.
    if (!r.ok())
        ShowErrorBox(NumberingFailureText(r, daily));
}

} // namespace

// ---------------------------------------------------------------- module metadata

bool GetModuleSQL(const QString& dataNo, QString& sql)
{
    // A catalogue counts only when it is for this very module, compared without regard to case. It
    // then answers alone and no query is sent; a catalogue without SQL is reported just like a
    // missing row in the database.
    if (const WindowCatalogue* c = OpeningCatalogue(); c && c->dataNo.compare(dataNo, Qt::CaseInsensitive) == 0) {
        if (!c->sqlFound) {
            ShowInfoBox(NoSqlText());
            return false;
        }
        sql = c->sql;
        return true;
    }
    // The QSqlDatabase argument selects the engine overload, which returns a MetaFailure instead
    // of a bool. Failures other than NoSql share the syntax error text.
    switch (GetModuleSQL(MainDb(), dataNo, sql)) {
    case MetaFailure::None:
        return true;
    case MetaFailure::NoSql:
        ShowInfoBox(NoSqlText());
        return false;
    default:
        ShowInfoBox(BrokenSqlText() + QStringLiteral("！"));
        return false;
    }
}

bool OpenModuleFields(const QString& dataNo, DataSet& ds)
{
    switch (OpenModuleFields(MainDb(), dataNo, ds)) {
    case MetaFailure::None:
        return true;
    case MetaFailure::NoSql:
        ShowInfoBox(NoSqlText());
        return false;
    default:
        ShowErrorBox(BrokenSqlText());
        return false;
    }
}

bool GetModuleKeyField(const QString& dataNo, QString& keyField)
{
    // The opening window's column rows are at hand: the key is the first row marked as
    // one. Without rows the read below tells what is missing, as it always did.
    if (const WindowCatalogue* c = OpeningCatalogue();
        c && c->dataNo.compare(dataNo, Qt::CaseInsensitive) == 0 && !c->fields.isEmpty()) {
        // Cleared first, so a module without a marked row leaves no earlier key behind. With rows
        // A unmarked, B marked and C marked, the result is B.
        keyField.clear();
        for (const SqlFieldRow& r : c->fields)
            if (r.keyFlag) {
                keyField = r.sqFieldName;
                return true;
            }
        ShowInfoBox(QStringLiteral("该模块的SQL语句没有设置主键!"));
        return false;
    }
    // Reached without a matching catalogue, or with one that has no column rows. Broken SQL shows
    // one error box and stops; missing SQL shows two boxes, the second about the key; a further
    // failure kind shows just the one about the key.
    const MetaFailure f = GetModuleKeyField(MainDb(), dataNo, keyField);
    if (f == MetaFailure::None)
        return true;
    if (f == MetaFailure::BrokenSql) {
        ShowErrorBox(BrokenSqlText());
        return false;
    }
    // Column rows that are missing hold no key either: both are told.
    if (f == MetaFailure::NoSql)
        ShowInfoBox(NoSqlText());
    ShowInfoBox(QStringLiteral("该模块的SQL语句没有设置主键!"));
    return false;
}

void GetModuleName(const QString& moduleNo, QString& name)
{
    GetModuleName(MainDb(), moduleNo, name);
}

// ---------------------------------------------------------------- main connection

void BuildInsertSQL(const QString& table, const DataSet& ds, QString& sql)
{
    // MainDb() as first argument is what selects the engine routine, here and in the wrappers
    // below. Called with this function's own arguments it would select the wrapper again and
    // recurse without end.
    BuildInsertSQL(MainDb(), table, ds, sql);
}

void ExecForEachRecord(const QString& sql, DataSet& ds)
{
    ExecForEachRecord(MainDb(), sql, ds);
}

bool IsSystemUser(const QString& userCode)
{
    return IsSystemUser(MainDb(), userCode);
}

bool IsSystemUserName(const QString& userName)
{
    return IsSystemUserName(MainDb(), userName);
}

bool HasRight(const QString& userNo, const QString& moduleNo, const QString& rightName)
{
    // Rights are asked on the whole session, not on the bare connection, because the answer
    // depends on who is logged in as well as on the database.
    return HasRight(CurrentSession(), userNo, moduleNo, rightName);
}

bool HasModuleRight(const QString& moduleNo)
{
    return HasModuleRight(CurrentSession(), moduleNo);
}

bool CheckUserPassword(const QString& userCode, const QString& password)
{
    return CheckUserPassword(MainDb(), userCode, password);
}

bool RecordExists(const QString& table, const QString& field, const QVariant& value)
{
    return RecordExists(MainDb(), table, field, value);
}

void LookupFieldValue(const QString& table, const QString& keyField, const QString& resultField,
                      const QVariant& keyValue, QString& value)
{
    LookupFieldValue(MainDb(), table, keyField, resultField, keyValue, value);
}

void QueryFirstValue(const QString& sql, QString& value, const QVariantList& values)
{
    QueryFirstValue(MainDb(), sql, value, values);
}

bool ColumnExists(const QString& table, const QString& column)
{
    return ColumnExists(MainDb(), table, column);
}

int MaxFieldValue(const QString& table, const QString& field)
{
    return MaxFieldValue(MainDb(), table, field);
}

void GetPrimaryKeyColumns(const QString& table, QString& columns)
{
    GetPrimaryKeyColumns(MainDb(), table, columns);
}

void OpenDataSet(DataSet& ds, const QString& sql, const QVariantList& values)
{
    OpenDataSet(MainDb(), ds, sql, values);
}

QDateTime GetServerTime()
{
    return GetServerTime(MainDb());
}

bool IsFormOpen(const QString& formName)
{
    // An empty name would match widgets that were never given one. The cast ensures a widget
    // application is running, since a program with only a QCoreApplication has no windows to
    // search.
    if (formName.isEmpty() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const auto widgets = QApplication::allWidgets();
    for (QWidget* w : widgets) {
        if (w->objectName() != formName)
            continue;
        // Three forms count as a window: a top-level widget, the content of an MDI subwindow, and
        // the subwindow itself. A control inside a form that happens to bear the same name is
        // passed over and the search goes on.
        if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget()) || qobject_cast<QMdiSubWindow*>(w))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------- numbering

QString NumberingFailureText(const NumberResult& r, bool daily)
{
    // Builds the text without showing it. The detail field means something different per failure:
    // for used-up serials it is shown as it stands, so a detail of 9999 ends the message with " :
    // 9999", while for a key past its column it is a number held as text.
    switch (r.failure) {
    case NumberingFailure::None:
        return {};
    case NumberingFailure::NoBillKind: {
        // The daily numbering has always shown this message as it stands, untranslated.
        const QString text = QStringLiteral("未找到该表相关单类型名");
        return daily ? text : TranslateText(text);
    }
    case NumberingFailure::WidthTooLarge:
        return QStringLiteral("【") + TranslateText(QStringLiteral("表序号")) + QStringLiteral("】")
               + TranslateText(QStringLiteral("长度不能大于")) + QStringLiteral(" : 6");
    case NumberingFailure::SerialsUsedUp:
        return QStringLiteral("【") + TranslateText(QStringLiteral("表序号")) + QStringLiteral("】")
               + TranslateText(QStringLiteral("已达到最大值")) + QStringLiteral(" : ") + r.detail;
    case NumberingFailure::KeyPastColumn:
        return KeyPastColumnText(r.detail.toInt());
    }
    return {};
}

void NewBillNo(const QString& billName, int save, QString& number)
{
    NewBillNo(MainDb(), billName, save, number);
}

void NewBillNoRunning(const QString& billName, int save, QString& number)
{
    NewBillNoRunning(MainDb(), billName, save, number);
}

void NewBillNoDaily(const QString& billName, int save, QString& number)
{
    NewBillNoDaily(MainDb(), billName, save, number);
}

void NewBillNo(const QSqlDatabase& db, const QString& billName, int save, QString& number)
{
    // The account set's numbering option is applied here. The overload without a connection also
    // arrives here through MainDb(), so both forms follow the same scheme.
    if (GGetBillType == kBillNoDaily)
        NewBillNoDaily(db, billName, save, number);
    else
        NewBillNoRunning(db, billName, save, number);
}

void NewBillNoRunning(const QSqlDatabase& db, const QString& billName, int save, QString& number)
{
    // Emptied before the engine is asked: a DbError thrown by the call below then leaves no old
    // number in the caller's string that could be taken for a new one.
    number.clear();
    const NumberResult r = NewBillNoRunning(SessionOn(db), billName, save);
    ShowNumberingFailure(r, false);
    number = r.number;
}

void NewBillNoDaily(const QSqlDatabase& db, const QString& billName, int save, QString& number)
{
    number.clear();
    // Daily numbering needs just the connection, whereas the running one takes a session. The true
    // passed below selects the untranslated message for a missing bill kind.
    const NumberResult r = NewBillNoDaily(db, billName, save);
    ShowNumberingFailure(r, true);
    number = r.number;
}

void NextSerialCode(const QString& table, const QString& keyField, int width, QString& code)
{
    NextSerialCode(MainDb(), table, keyField, width, code);
}

void NextSerialCode(const QSqlDatabase& db, const QString& table, const QString& keyField, int width,
                    QString& code)
{
    code.clear();
    // The engine returns the code together with its failure, so the box is shown before the caller
    // gets the result.
    const NumberResult r = NextSerialCode(SessionOn(db), table, keyField, width);
    ShowNumberingFailure(r, false);
    code = r.number;
}

void NextNumericCode(const QString& table, const QString& field, int width, QString& code)
{
    NextNumericCode(MainDb(), table, field, width, code);
}

void NextNumericCode(const QSqlDatabase& db, const QString& table, const QString& field, int width,
                     QString& code)
{
    code.clear();
    // This engine routine returns the code alone, with no failure to report, hence no box here.
    code = NextNumericCode(db, table, field, width);
}

void EnsureOrganCode()
{
    // The code is fetched once and kept in GOrgDptNo; later calls return at once while it is
    // filled.
    if (!GOrgDptNo.isEmpty())
        return;
    GOrgDptNo = EnsureOrganCode(CurrentSession());
}

// ---------------------------------------------------------------- prices and stock

Decimal GetGoodsPrice(const QString& partnerNo, const QString& goodsNo, int kind)
{
    return GetGoodsPrice(MainDb(), partnerNo, goodsNo, kind);
}

Decimal GetStockQuantity(const QString& storeNo, const QString& goodsNo)
{
    return GetStockQuantity(MainDb(), storeNo, goodsNo);
}

bool GoodsFlagSet(const QString& goodsNo, int kind)
{
    return GoodsFlagSet(MainDb(), goodsNo, kind);
}

void MaskCostFields(DataSet& ds, const QString& field1, const QString& field2, const QString& field3)
{
    MaskCostFields(CurrentSession(), ds, field1, field2, field3);
}

// ---------------------------------------------------------------- operation log

bool WriteUserLog(const QString& operatorNo, const QString& text)
{
    // Before an account set is open the main connection stands on the registry, which
    // keeps no operation log (creating a set from the account dialog): nothing to write.
    const QSqlDatabase db = MainDb();
    // True here means that nothing went wrong, not that a row was written. The open test comes
    // first so that a closed connection goes on to the write below instead of being taken for the
    // registry.
    if (db.isOpen() && db.databaseName().compare(GRegistryDBName, Qt::CaseInsensitive) == 0)
        return true;
    if (WriteUserLog(db, operatorNo, text) == DbFailure::None)
        return true;
    ShowErrorBox(TranslateText(QStringLiteral("日志写入错误，连接服务器失败或日志已满")));
    return false;
}

bool WriteVisitLog(const QString& operatorNo, const QString& text)
{
    // The permission must last until WriteUserLog has returned, yet its constructor may throw. The
    // optional is declared outside the try block for that reason: it is filled inside, outlives
    // the block, and is released when this function ends.
    std::optional<OlderSetWritesAllowed> allowed;
    try {
        allowed.emplace(MainDb());
    } catch (const DbError&) {
        // The connection is lost: the log's own write says so.
    }
    return WriteUserLog(operatorNo, text);
}

ModuleRights ReadModuleRights(const QString& moduleNo)
{
    return ReadModuleRights(CurrentSession(), moduleNo);
}
