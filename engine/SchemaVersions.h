#pragma once
// The schema version of every account-set script, read from its number: the scripts
// below 100 make version 3.00, and each number from 100 on is a version of its own,
// 3.00 + (number - 99) / 100 (100 is 3.01, 126 is 3.27, 198 is 3.99). After 3.99 the
// versions count in ten-thousandths, 3.99 + (number - 198) / 10000 (199 is 3.9901, 297
// is 3.9999), so the whole number stays 3 and every set keeps upgrading in place; a
// number above 297 has no version. Scripts sharing a number form one version and run in the order of their names. Adding a script is all it
// takes for its changes to reach older sets: the build stores each version's scripts
// in XTUpgrade, the upgrade package carries them, and a set below runs them at login.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

struct SchemaVersionScripts {
    QString version;        // "3.27", two decimals ("3.9901" after 3.99)
    QStringList files;      // in the order they run
};

// The number a script's file name starts with ("126_goodsprice_sql.sql" → 126); -1
// when it starts with no digits.
int ScriptNumber(const QString& fileName);

// The last script number counted in hundredths (3.99) and the last one with a version.
constexpr int LastHundredthScript = 198;
constexpr int LastScriptNumber = 297;

// The version of a script number: "3.00" below 100, 3.00 + (number − 99) / 100 up to
// 198, then 3.99 + (number − 198) / 10000.
QString ScriptSchemaVersion(int number);

// The scripts (in the order they run) grouped by version, lowest first. A script
// without a number, or numbered above LastScriptNumber, raises DbError: it cannot say
// which version it belongs to.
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
