/*
 * Loads, prepares and writes the rows of XTSqlData and XTSqlField for two kinds of editing. Module
 * SQL is opened into data sets, changed in memory, and written by SaveModuleSql through a
 * BatchWriter. Column settings are updated directly, row by row or for a whole module. Both sides
 * share the same XTSqlField rows: saving a module copies the design values over the operators' own
 * caption, width and visibility. Writes run in a transaction of their own, and a set older than
 * the program is refused, or left unfilled by FillEmptyOwnColumnSettings.
 */
#include "ModuleSqlStore.h"

#include "Rights.h"
#include "SqlUtil.h"

#include <QSet>
#include <QSqlQuery>

namespace {

// A text searched for as itself inside LIKE: the wildcards and the escape character
// it holds lose their meaning.
QString moduleSqlLikeContains(const QString& text)
{
    QString escaped = text;
    // The backslash must be doubled first; done later, it would also double the ones just added
    // before % and _. For example, 50%_a becomes %50\%\_a%.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

void moduleSqlPrepareModules(DataSet& modules)
{
    modules.setUpdateTable(QStringLiteral("XTSqlData"));
    modules.setKeyFields({QStringLiteral("DataNo")});
}

// Reads the rows whose DataType is group, then calls itself with each row's name to fill its
// children. A row without ClientUseFlag is not listed, and what hangs only under it is not
// reached. path holds the names of the ancestors of the current level.
QList<ModuleTreeNode> moduleSqlTreeLevel(const QSqlDatabase& db, const QString& group, QSet<QString>& path)
{
    QList<ModuleTreeNode> level;
    QSqlQuery q = ExecQuery(db,
                            QStringLiteral("select DataNo, Name, DataType from XTSqlData "
                                           "where coalesce(ClientUseFlag, 0) = 1 and DataType = ? order by DataNo"),
                            {group});
    while (q.next())
        level.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), {}});
    for (ModuleTreeNode& node : level) {
        // A name met again on its own branch would hang the tree under itself.
        if (node.name.isEmpty() || path.contains(node.name))
            continue;
        path.insert(node.name);
        node.children = moduleSqlTreeLevel(db, node.name, path);
        // Taken out again once the branch is done, so the same name may still appear with its
        // children in a neighbouring branch.
        path.remove(node.name);
    }
    return level;
}

} // namespace

void OpenModulesOfKind(const QSqlDatabase& db, DataSet& modules, const QString& kind)
{
    modules.open(db, QStringLiteral("select * from XTSqlData where DataType = ? order by DataNo"), {kind.trimmed()});
    moduleSqlPrepareModules(modules);
}

void OpenModulesBySearch(const QSqlDatabase& db, DataSet& modules, const QString& text)
{
    // An empty text gives the pattern %%, which matches each number or name that is not null.
    const QString pattern = moduleSqlLikeContains(text.trimmed());
    modules.open(db,
                 QStringLiteral("select * from XTSqlData where (DataNo ilike ? or Name ilike ?) order by DataNo"),
                 {pattern, pattern});
    moduleSqlPrepareModules(modules);
}

void OpenModuleFieldRows(const QSqlDatabase& db, DataSet& fields, const QString& dataNo)
{
    fields.open(db, QStringLiteral("select * from XTSqlField where DataNo = ? order by SerialNo, FieldID"), {dataNo});
    fields.setUpdateTable(QStringLiteral("XTSqlField"));
    fields.setKeyFields({QStringLiteral("FieldID")});
}

void PrepareModuleFieldRows(DataSet& fields, const QString& dataNo)
{
    fields.checkBrowseMode();
    int serial = 0;
    int pos = 0;
    // The count is read anew on each pass because deleting shrinks it, and pos moves on only past
    // a kept row. With rows A, blank, B: A gets 1, the blank at position 1 is deleted, B moves up
    // to position 1 and gets 2.
    while (pos < fields.recordCount()) {
        fields.setRecNo(pos);
        if (fields.value(QStringLiteral("SqFieldName")).toString().trimmed().isEmpty()) {
            fields.deleteRecord();   // the rows after it move up to pos
            continue;
        }
        fields.edit();
        fields.setValue(QStringLiteral("SerialNo"), ++serial);
        // Set on each kept row, so rows added without a module number, or loaded under another
        // one, end up under dataNo.
        fields.setValue(QStringLiteral("DataNo"), dataNo);
        // These three lines replace what operators stored through SaveOwnColumnSettings, so saving
        // a module also resets their settings for its columns.
        fields.setValue(QStringLiteral("CClientName"), fields.value(QStringLiteral("SqCFieldName")));
        fields.setValue(QStringLiteral("ClientWidth"), fields.value(QStringLiteral("FieldWidth")));
        fields.setValue(QStringLiteral("ClientVisibleFlag"), fields.value(QStringLiteral("VisibleFlag")));
        fields.post();
        ++pos;
    }
    if (!fields.isEmpty())
        fields.first();
}

void SaveModuleSql(const Session& session, DataSet& modules, DataSet& fields, const QString& dataNo)
{
    // Comes before the data sets are touched, so a refusal here leaves them as the editor had
    // them, with no rows deleted or renumbered.
    RequireCurrentSet(session);
    modules.checkBrowseMode();
    PrepareModuleFieldRows(fields, dataNo);
    TransactionGuard tx(session.db);
    BatchWriter writer(session.db);
    writer.add(modules, QStringLiteral("XTSqlData"), {QStringLiteral("DataNo")});
    writer.add(fields, QStringLiteral("XTSqlField"), {QStringLiteral("FieldID")});
    writer.writePending();
    tx.commit();
    // Only after the commit: if writing or committing throws, the changes stay pending and can be
    // saved again.
    writer.markWritten();
}

void DeleteModuleSql(const Session& session, const QString& dataNo)
{
    RequireCurrentSet(session);
    TransactionGuard tx(session.db);
    // DataNo is compared exactly here, while GetModuleSQL and OpenModuleFields ignore case.
    ExecQuery(session.db, QStringLiteral("delete from XTSqlField where DataNo = ?"), {dataNo});
    ExecQuery(session.db, QStringLiteral("delete from XTSqlData where DataNo = ?"), {dataNo});
    tx.commit();
}

QList<ModuleTreeNode> ReadModuleTree(const QSqlDatabase& db)
{
    QSet<QString> path;
    return moduleSqlTreeLevel(db, QStringLiteral("0"), path);
}

void FillEmptyOwnColumnSettings(const Session& session)
{
    if (session.setOlderThanProgram)
        return;
    const QSqlDatabase& db = session.db;
    TransactionGuard tx(db);
    ExecQuery(db, QStringLiteral("update XTSqlField set CClientName = SqCFieldName where coalesce(CClientName, '') = ''"));
    ExecQuery(db, QStringLiteral("update XTSqlField set ClientWidth = FieldWidth where coalesce(ClientWidth, 0) = 0"));
    // Visibility is filled only where it is null, because 0 is a valid choice. For the width 0
    // counts as not set, so an own width of 0 is replaced by the design width.
    ExecQuery(db, QStringLiteral("update XTSqlField set ClientVisibleFlag = VisibleFlag where ClientVisibleFlag is null"));
    tx.commit();
}

void OpenOwnColumnSettings(const QSqlDatabase& db, DataSet& columns, const QString& dataNo)
{
    // The test on b.ClientUseFlag also drops column rows without a module row, whose flag counts
    // as 0. A null FixFlag counts as not fixed. Only a.* is selected, so the fields are those of
    // the update table XTSqlField.
    columns.open(db,
                 QStringLiteral("select a.* from XTSqlField a left join XTSqlData b on a.DataNo = b.DataNo "
                                "where coalesce(b.ClientUseFlag, 0) = 1 and coalesce(a.FixFlag, 0) = 0 "
                                "and a.DataNo = ? order by a.SerialNo, a.FieldID"),
                 {dataNo});
    columns.setUpdateTable(QStringLiteral("XTSqlField"));
    columns.setKeyFields({QStringLiteral("FieldID")});
}

void SaveOwnColumnSettings(const Session& session, const DataSet& columns)
{
    // Positions are looked up before the transaction starts, and the rows are then read by index,
    // which leaves the current row of the const data set where it is.
    const int id = columns.requireField(QStringLiteral("FieldID"));
    const int caption = columns.requireField(QStringLiteral("CClientName"));
    const int width = columns.requireField(QStringLiteral("ClientWidth"));
    const int visible = columns.requireField(QStringLiteral("ClientVisibleFlag"));
    RequireCurrentSet(session);
    TransactionGuard tx(session.db);
    for (int r = 0; r < columns.recordCount(); ++r) {
        // Rows are written whether changed or not. A FieldID that has been deleted meanwhile
        // matches no row, and the update passes without an error.
        ExecQuery(session.db,
                  QStringLiteral("update XTSqlField set CClientName = ?, ClientWidth = ?, ClientVisibleFlag = ? "
                                 "where FieldID = ?"),
                  {SqlValue(columns.valueAt(r, caption)), SqlValue(columns.valueAt(r, width)),
                   SqlValue(columns.valueAt(r, visible)), columns.valueAt(r, id)});
    }
    tx.commit();
}

void RestoreDefaultColumnSettings(const Session& session, const QString& dataNo)
{
    RequireCurrentSet(session);
    TransactionGuard tx(session.db);
    // Reaches all column rows of the module, including the fixed ones that OpenOwnColumnSettings
    // leaves out. Data sets already open keep the old values until they are opened again.
    ExecQuery(session.db,
              QStringLiteral("update XTSqlField set CClientName = SqCFieldName, ClientWidth = FieldWidth, "
                             "ClientVisibleFlag = VisibleFlag where DataNo = ?"),
              {dataNo});
    tx.commit();
}
