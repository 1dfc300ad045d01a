#pragma once
// Writes of the two editors of module metadata: the developers' module SQL editor
// (XTSqlData and its XTSqlField rows) and the operators' column settings (the own
// caption, width and visibility of XTSqlField rows). Values are bound; each write
// runs in one transaction of its own and raises DbError when refused. The module SQL
// editor has no row in the module catalogue (every operator who reaches it may), but
// its writes change what the program's windows read: in a set older than the program
// they are refused (RequireCurrentSet). The column settings are the operators' view
// of the same rows the grids' saved layouts write, and are written in any set.
#include "DataSet.h"
#include "Session.h"

#include <QList>
#include <QString>

// ---- module SQL editor
// The modules of one kind (XTSqlData.DataType), by data number.
void OpenModulesOfKind(const QSqlDatabase& db, DataSet& modules, const QString& kind);
// The modules whose data number or name contains the text, without regard to case
// and whatever their kind; an empty text finds every module. Wildcards in the text
// are plain characters.
void OpenModulesBySearch(const QSqlDatabase& db, DataSet& modules, const QString& text);
// The column rows of a module in column order, editable (update table XTSqlField,
// key FieldID).
void OpenModuleFieldRows(const QSqlDatabase& db, DataSet& fields, const QString& dataNo);
// Gets the column rows ready to be saved, in the data set only: a row without field
// name is deleted, the others are numbered 1..n in their order, belong to dataNo and
// get their own caption, width and visibility back from the design values.
void PrepareModuleFieldRows(DataSet& fields, const QString& dataNo);
// Prepares the column rows, then writes every pending module row and column row in
// one transaction; on a refusal nothing is written and both keep their pending changes.
void SaveModuleSql(const Session& session, DataSet& modules, DataSet& fields, const QString& dataNo);
// Removes a module's column rows, then its module row, in one transaction.
void DeleteModuleSql(const Session& session, const QString& dataNo);

// ---- column settings
// One row of XTSqlData offered to operators, with the rows that hang under it (their
// DataType is its Name). A node with children is a group.
struct ModuleTreeNode {
    QString dataNo;
    QString name;
    QString dataType;
    QList<ModuleTreeNode> children;
};
// The tree of modules that allow operators' settings, from the rows whose DataType
// is "0" down; each level in data-number order. A name that refers back to one of
// its own ancestors ends the branch.
QList<ModuleTreeNode> ReadModuleTree(const QSqlDatabase& db);
// Fills the own caption, width and visibility of every column row where they are
// empty (no caption, no width, no visibility) from the design values. In a set older
// than the program nothing is filled: the rows are shown as they stand.
void FillEmptyOwnColumnSettings(const Session& session);
// The columns of a module an operator may set: not fixed, and only when the module
// allows operators' settings; in column order.
void OpenOwnColumnSettings(const QSqlDatabase& db, DataSet& columns, const QString& dataNo);
// Writes CClientName, ClientWidth and ClientVisibleFlag of every row by its FieldID in
// one transaction (refused in a set older than the program, RequireCurrentSet); nothing else of the rows (a caption translated for display stays
// on the client).
void SaveOwnColumnSettings(const Session& session, const DataSet& columns);
// The module's own caption, width and visibility become the design values again
// (refused in a set older than the program).
void RestoreDefaultColumnSettings(const Session& session, const QString& dataNo);
