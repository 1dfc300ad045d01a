#pragma once
// The engine's data routines as the windows call them: on the session of the login
// in force (CurrentSession()), with what went wrong told in the message box the
// operator has always seen. Each is a thin wrapper around the engine routine of the
// same name, which takes the session or connection explicitly and hands failures
// back instead of showing them.
#include "FilterCondition.h"
#include "ModuleMeta.h"
#include "Numbering.h"
#include "PriceStock.h"
#include "UserLog.h"

// ---- module metadata: missing or broken metadata is reported in a box and the
// routine returns false.
bool GetModuleSQL(const QString& dataNo, QString& sql);
bool OpenModuleFields(const QString& dataNo, DataSet& ds);
bool GetModuleKeyField(const QString& dataNo, QString& keyField);
void GetModuleName(const QString& moduleNo, QString& name);

// ---- on the main connection; errors are raised as DbError
void BuildInsertSQL(const QString& table, const DataSet& ds, QString& sql);
void ExecForEachRecord(const QString& sql, DataSet& ds);
bool IsSystemUser(const QString& userCode);
bool IsSystemUserName(const QString& userName);
// True at once while the logged-in operator is a system user.
bool HasRight(const QString& userNo, const QString& moduleNo, const QString& rightName);
// Any right of the logged-in operator on the module.
bool HasModuleRight(const QString& moduleNo);
bool CheckUserPassword(const QString& userCode, const QString& password);
bool RecordExists(const QString& table, const QString& field, const QVariant& value);
void LookupFieldValue(const QString& table, const QString& keyField, const QString& resultField,
                      const QVariant& keyValue, QString& value);
void QueryFirstValue(const QString& sql, QString& value, const QVariantList& values = {});
bool ColumnExists(const QString& table, const QString& column);
int MaxFieldValue(const QString& table, const QString& field);
void GetPrimaryKeyColumns(const QString& table, QString& columns);
void OpenDataSet(DataSet& ds, const QString& sql, const QVariantList& values = {});
QDateTime GetServerTime();
// True when an open window (a top-level window or a window inside the MDI area)
// has exactly this object name.
bool IsFormOpen(const QString& formName);

// ---- numbering: a missing counter row or a key past its width is reported in an
// error box and leaves the result empty; server errors are raised as DbError.
void NewBillNo(const QString& billName, int save, QString& number);
void NewBillNoRunning(const QString& billName, int save, QString& number);
void NewBillNoDaily(const QString& billName, int save, QString& number);
void NewBillNo(const QSqlDatabase& db, const QString& billName, int save, QString& number);
void NewBillNoRunning(const QSqlDatabase& db, const QString& billName, int save, QString& number);
void NewBillNoDaily(const QSqlDatabase& db, const QString& billName, int save, QString& number);
void NextSerialCode(const QString& table, const QString& keyField, int width, QString& code);
void NextSerialCode(const QSqlDatabase& db, const QString& table, const QString& keyField, int width,
                    QString& code);
void NextNumericCode(const QString& table, const QString& field, int width, QString& code);
void NextNumericCode(const QSqlDatabase& db, const QString& table, const QString& field, int width,
                     QString& code);
// Makes sure the account set has an organisation code and the login state holds it.
void EnsureOrganCode();
// The box text of a numbering failure.
QString NumberingFailureText(const NumberResult& result, bool daily);

// ---- prices and stock on the main connection
Decimal GetGoodsPrice(const QString& partnerNo, const QString& goodsNo, int kind);
Decimal GetStockQuantity(const QString& storeNo, const QString& goodsNo);
bool GoodsFlagSet(const QString& goodsNo, int kind);
void MaskCostFields(DataSet& ds, const QString& field1, const QString& field2 = {}, const QString& field3 = {});

// ---- the operation log: a failure shows "日志写入错误，连接服务器失败或日志已满" and is
// otherwise ignored. Returns whether the row was written.
bool WriteUserLog(const QString& operatorNo, const QString& text);
// The same for the log of the login and logout and of the windows opened and closed,
// which is written in a set marked older than the program as in any other: it records
// who looked, and changes nothing the set's upgrade brings.
bool WriteVisitLog(const QString& operatorNo, const QString& text);
// Rights of the logged-in operator on a module.
ModuleRights ReadModuleRights(const QString& moduleNo);
