/*
 * Turns numbered script files into schema versions and stores them in the account set.
 * GroupScriptsByVersion comes first: it checks each number, names its version and sorts the
 * result, and the other functions rely on that order and on its range check. RecordSchemaVersions
 * then writes one row per version, with the text VersionScriptText joins from the files on disk.
 */
#include "SchemaVersions.h"

#include "DbError.h"
#include "SqlUtil.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>

int ScriptNumber(const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    int digits = 0;
    // isDigit() also accepts digits of other scripts, so the second test keeps to ASCII.
    while (digits < name.size() && name[digits].isDigit() && name[digits].unicode() < 128)
        ++digits;
    // Six digits at most, so toInt() cannot overflow; "1234567_a.sql" counts as having no number.
    if (digits == 0 || digits > 6)
        return -1;
    return name.left(digits).toInt();
}

QString ScriptSchemaVersion(int number)
{
    // Counted in hundredths, so no binary fraction comes near a version. The hundredths
    // end at 3.99 (198); a growth of the whole number would send every set down the
    // new-set road, so the scripts after it count in ten-thousandths: 199 is 3.9901.
    if (number > LastHundredthScript) {
        const int more = number - LastHundredthScript;
        // Padded to two digits: 199 gives "3.9901" and 297 "3.9999". 298 would give "3.99100",
        // which is why GroupScriptsByVersion refuses numbers above LastScriptNumber.
        return QStringLiteral("3.99%1").arg(more, 2, 10, QLatin1Char('0'));
    }
    // Script 126 gives 300 + 27 = 327, hence "3.27"; 99 stays at 300, "3.00".
    const int hundredths = 300 + (number >= 100 ? number - 99 : 0);
    return QStringLiteral("%1.%2").arg(hundredths / 100).arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

QList<SchemaVersionScripts> GroupScriptsByVersion(const QStringList& scripts)
{
    QMap<int, SchemaVersionScripts> byHundredths;
    for (const QString& s : scripts) {
        const int n = ScriptNumber(s);
        if (n < 0)
            throw DbError(QStringLiteral("脚本名称不以编号开头") + QStringLiteral("：") + QFileInfo(s).fileName());
        if (n > LastScriptNumber)
            throw DbError(QStringLiteral("脚本编号超出版本范围") + QStringLiteral("：") + QFileInfo(s).fileName());
        const QString version = ScriptSchemaVersion(n);
        // The key is the script number itself, with 0 for all below 100, and the map's ascending
        // keys put the versions in order. Files keep the order of the input list, so the caller
        // must pass them already sorted.
        const int key = n >= 100 ? n : 0;
        SchemaVersionScripts& v = byHundredths[key];
        v.version = version;
        v.files << s;
    }
    return byHundredths.values();
}

QString VersionScriptText(const SchemaVersionScripts& version)
{
    QString text;
    for (const QString& s : version.files) {
        QFile f(s);
        if (!f.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("【") + s + QStringLiteral("】") + f.errorString());
        QString body = QString::fromUtf8(f.readAll());
        // Without a final newline the GO below would be glued to the script's last line instead of
        // standing alone.
        if (!body.endsWith(QLatin1Char('\n')))
            body += QLatin1Char('\n');
        // Each script ends its last batch, so two scripts never share one.
        text += QStringLiteral("-- ") + QFileInfo(s).fileName() + QLatin1Char('\n') + body + QStringLiteral("GO\n");
    }
    return text;
}

void RecordSchemaVersions(const QSqlDatabase& db, const QList<SchemaVersionScripts>& versions)
{
    for (const SchemaVersionScripts& v : versions) {
        QStringList names;
        for (const QString& s : v.files)
            names << QFileInfo(s).fileName();
        // The version is cast to numeric, so it meets an existing row by value. The names are cut
        // to 500 characters; the script text is stored whole.
        ExecQuery(db,
                  QStringLiteral("insert into XTUpgrade (CurrVersion, Description, TableSQL, ProceViewSQL) "
                                 "values (cast(? as numeric), ?, ?, '') on conflict (CurrVersion) do update set "
                                 "Description = excluded.Description, TableSQL = excluded.TableSQL, "
                                 "ProceViewSQL = excluded.ProceViewSQL"),
                  {v.version, names.join(QStringLiteral(", ")).left(500), VersionScriptText(v)});
    }
}

QString NewestSchemaVersion(const QList<SchemaVersionScripts>& versions)
{
    // Relies on the list being lowest first, as GroupScriptsByVersion returns it.
    return versions.isEmpty() ? ScriptSchemaVersion(0) : versions.last().version;
}
