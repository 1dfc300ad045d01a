/*
 * Names the program's folders, reads and edits an INI file as plain lines, and keeps server
 * passwords in libpq's password file. Reading and writing go through the same line parsers, so
 * both agree on what a section or a key is. An edit replaces or adds an entry and keeps the other
 * lines, comments included. SetProgramIdentity has to run before the folder functions, because Qt
 * builds their paths from the names it sets.
 */
#include "IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>
#include <QTextStream>

void SetProgramIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("brimtek"));
    QCoreApplication::setOrganizationName(QString());
    // The generic location does not contain the program's name, so both paths are spelled out in
    // full.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString old = base + QStringLiteral("/brimtek/brimtek/ConfigServer.ini");
    const QString now = base + QStringLiteral("/brimtek/ConfigServer.ini");
    if (QFileInfo::exists(old) && !QFileInfo::exists(now))
        QFile::rename(old, now);
}

QString AppDir()
{
    return QCoreApplication::applicationDirPath();
}

QString ConfigDir()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(dir);
    return dir;
}

QString DataDir()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    return dir;
}

QString DefaultIniFileName()
{
    return ConfigDir() + QStringLiteral("/ConfigServer.ini");
}

namespace {

QStringList readLines(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    // A byte order mark left here would keep a section header on the first line from being
    // recognised.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // The closing newline yields an empty last element; dropping it keeps the file from growing by
    // a blank line at each write.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool isSection(const QString& line, QString* name)
{
    // Both brackets are needed after trimming: "[ Server ]" gives "Server", while "[Server" is no
    // section.
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return false;
    *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

bool keyOf(const QString& line, QString* key, QString* value)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return false;
    // The first equals sign splits the line, so a value may hold more of them: "a=b=c" gives key
    // "a" and value "b=c".
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    *key = line.left(eq).trimmed();
    if (value)
        *value = line.mid(eq + 1).trimmed();
    return true;
}

} // namespace

QString ReadIniString(const QString& fileName, const QString& section, const QString& key)
{
    bool inSection = false;
    for (const QString& line : readLines(fileName)) {
        QString name, k, v;
        if (isSection(line, &name)) {
            // Set anew at each header, so a section that appears twice is searched in both places
            // and the first match wins.
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
        } else if (inSection && keyOf(line, &k, &v) && k.compare(key, Qt::CaseInsensitive) == 0) {
            return v;
        }
    }
    return {};
}

void WriteIniString(const QString& fileName, const QString& section, const QString& key, const QString& value)
{
    if (ReadIniString(fileName, section, key) == value)
        return;

    QStringList lines = readLines(fileName);
    int sectionStart = -1, sectionEnd = -1, keyLine = -1;
    for (int i = 0; i < lines.size(); ++i) {
        QString name, k;
        if (isSection(lines[i], &name)) {
            // Only the first section of that name is edited. It ends at the next header, or at the
            // end of the file when sectionEnd stays -1.
            if (sectionStart >= 0 && sectionEnd < 0)
                sectionEnd = i;
            if (sectionStart < 0 && name.compare(section, Qt::CaseInsensitive) == 0)
                sectionStart = i;
        } else if (sectionStart >= 0 && sectionEnd < 0 && keyLine < 0 && keyOf(lines[i], &k, nullptr)
                   && k.compare(key, Qt::CaseInsensitive) == 0) {
            keyLine = i;
        }
    }
    const QString entry = key + QLatin1Char('=') + value;
    if (keyLine >= 0) {
        lines[keyLine] = entry;
    } else if (sectionStart >= 0) {
        int at = sectionEnd < 0 ? lines.size() : sectionEnd;
        // Steps back over blank lines, so the new key stands right below the section's last entry
        // and the gap before the next header stays.
        while (at > sectionStart + 1 && lines[at - 1].trimmed().isEmpty())
            --at;
        lines.insert(at, entry);
    } else {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
    }

    QDir().mkpath(QFileInfo(fileName).absolutePath());
    // The file is replaced only at commit, so a write that fails half-way leaves the old settings
    // in place.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    f.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    f.commit();
}

int ReadLanguageFlag(const QString& iniFileName)
{
    bool ok = false;
    const int flag = ReadIniString(iniFileName, QStringLiteral("Language"), QStringLiteral("LanguageFlag")).toInt(&ok);
    return ok ? flag : 0;
}

namespace {
// Visible ASCII is rotated within itself by a position-dependent step; any other
// character (the blank included) passes unchanged, so the length is kept, the mapping
// is reversible and no blank appears at an end, where the settings file would trim it.
constexpr int kFirst = 33, kSpan = 94;
// Gives 0 to 93: position 0 steps by 13, position 12 by 97 % 94 = 3.
int stepAt(int i) { return (7 * i + 13) % kSpan; }
} // namespace

QString ScramblePassword(const QString& plain)
{
    QString out = plain;
    for (int i = 0; i < out.size(); ++i) {
        const int c = out[i].unicode();
        // "A" (65) at position 0 becomes 33 + (32 + 13) % 94 = 78, which is "N".
        if (c >= kFirst && c < kFirst + kSpan)
            out[i] = QChar(kFirst + (c - kFirst + stepAt(i)) % kSpan);
    }
    return out;
}

QString UnscramblePassword(const QString& stored)
{
    QString out = stored;
    for (int i = 0; i < out.size(); ++i) {
        const int c = out[i].unicode();
        // The added span keeps the sum from going negative: "N" at position 0 gives 33 + (45 - 13
        // + 94) % 94 = 65, "A" again.
        if (c >= kFirst && c < kFirst + kSpan)
            out[i] = QChar(kFirst + (c - kFirst - stepAt(i) + kSpan) % kSpan);
    }
    return out;
}

QString PgPassFileName()
{
    const QString env = qEnvironmentVariable("PGPASSFILE");
    return env.isEmpty() ? QDir::homePath() + QStringLiteral("/.pgpass") : env;
}

namespace {
QString pgpassEscape(QString s)
{
    // Backslashes go first; the other way round would double those just added before the colons.
    s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    s.replace(QLatin1Char(':'), QLatin1String("\\:"));
    return s;
}
} // namespace

bool StoreServerPassword(const QString& host, int port, const QString& user, const QString& password)
{
    const QString fileName = PgPassFileName();
    // Escaped as in the stored lines, so comparing text finds the entry. The closing colon keeps
    // user "ann" from matching "anna".
    const QString prefix = pgpassEscape(host) + QLatin1Char(':') + QString::number(port) + QStringLiteral(":*:")
                           + pgpassEscape(user) + QLatin1Char(':');
    QStringList kept;
    for (const QString& line : readLines(fileName))
        if (!line.startsWith(prefix))
            kept << line;
    // With an empty password the old entry is dropped and none is added.
    if (!password.isEmpty())
        kept << prefix + pgpassEscape(password);

    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Set before the password is written, so it does not stand open to others meanwhile. libpq
    // ignores a password file that group or others can read.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write((kept.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    if (!f.commit())
        return false;
    return QFile::setPermissions(fileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
