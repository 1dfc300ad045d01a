/*
 * Builds an account-set template by running SQL scripts into a scratch database and dumping that
 * database to a file. Two helpers work on a set's connection, one storing its script versions and
 * one posting its demonstration documents. A DbError caught here is shown in a box and turned into
 * false, so callers test the result.
 */
#include "AccountTemplates.h"

#include "DbError.h"
#include "DmBrim.h"
#include "MessageBox.h"
#include "SchemaVersions.h"
#include "ServerOps.h"
#include "SqlUtil.h"
#include "posting/DemonstrationPostings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

QStringList SqlScriptsIn(const QString& folder)
{
    QDir dir(folder);
    QStringList out;
    for (const QString& f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        out << dir.filePath(f);
    return out;
}

bool RecordScriptVersions(const QSqlDatabase& set, const QStringList& accountScripts)
{
    try {
        RecordSchemaVersions(set, GroupScriptsByVersion(accountScripts));
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
        return false;
    }
    return true;
}

bool PostDemonstrationSet(const QSqlDatabase& set)
{
    const QString failed = PostDemonstrationDocuments(set);
    if (failed.isEmpty())
        return true;
    ShowErrorBox(failed);
    return false;
}

bool WriteAccountTemplate(const QSqlDatabase& maintenance, const QStringList& scripts, const QString& fileName,
                          const std::function<bool(const QSqlDatabase& set)>& alsoFromSet)
{
    // Process id plus milliseconds keeps the names of two builds running at once apart on the same
    // server.
    const QString name = QStringLiteral("brimtek_template_%1_%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QDateTime::currentMSecsSinceEpoch());
    try {
        CreateDatabase(maintenance, name);
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
        return false;
    }
    bool ok = true;
    {
        // The inner scope ends this connection before the drop below, because PostgreSQL refuses
        // to drop a database that still has sessions.
        ScopedConnection c(maintenance, name);
        if (!c.open()) {
            ShowErrorBox(c.db().lastError().text());
            ok = false;
        }
        for (const QString& s : scripts) {
            if (!ok)
                break;
            ok = ExecuteSQLScript(c.db(), s);
        }
        if (ok && alsoFromSet)
            ok = alsoFromSet(c.db());
        c.db().close();
    }
    if (ok) {
        QDir().mkpath(QFileInfo(fileName).absolutePath());
        // The earlier file goes first, so a failed dump cannot leave the old template looking like
        // the new one.
        QFile::remove(fileName);
        ok = BackupDatabase(maintenance, name, fileName);
    }
    DropOwnDatabase(maintenance, name);
    return ok;
}
