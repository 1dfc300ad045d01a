#pragma once
// The schema version of every account-set script, read from its number: the scripts
// below 100 make version 3.00, and each number from 100 on is a version of its own,
// 3.00 + (number - 99) / 100 (100 is 3.01, 126 is 3.27); scripts sharing a number
// form one version and run in the order of their names. Adding a script is all it
// takes for its changes to reach older sets: the build stores each version's scripts
// in XTUpgrade, the upgrade package carries them, and a set below runs them at login.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

struct SchemaVersionScripts {
    QString version;        // "3.27", two decimals
    QStringList files;      // in the order they run
};

// The number a script's file name starts with ("126_goodsprice_sql.sql" → 126); -1
// when it starts with no digits.
int ScriptNumber(const QString& fileName);

// The version of a script number: "3.00" below 100, else 3.00 + (number − 99) / 100.
QString ScriptSchemaVersion(int number);

// The scripts (in the order they run) grouped by version, lowest first. A script
// without a number raises DbError: it cannot say which version it belongs to.
QList<SchemaVersionScripts> GroupScriptsByVersion(const QStringList& scripts);

// Text of a version: its scripts one after another, each closed by a GO line, as the
// upgrade runs it. Raises DbError when a file cannot be read.
QString VersionScriptText(const SchemaVersionScripts& version);

// Stores one XTUpgrade row per version on the set the scripts built: the version, the
// scripts' names and their text as the version's table script. Rows already there
// (3.00 from the system script) are brought to the same text.
void RecordSchemaVersions(const QSqlDatabase& db, const QList<SchemaVersionScripts>& versions);

// The newest version of the scripts ("3.00" for none).
QString NewestSchemaVersion(const QList<SchemaVersionScripts>& versions);
