/*
 * Checks how settings are read from and written to an ini file, how a stored password is
 * scrambled, how server passwords reach PostgreSQL's password file, and where the program's
 * folders lie. No server is needed. The SettingsFile tests share only a path in a temporary
 * folder; the file itself comes into being with the first write that has something to store. The
 * two tests at the end change state of the whole process, an environment variable and the
 * application's names, and reset it when they finish.
 */
#include "IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The file's identity on disk: a write replaces the file (a new file renamed over it),
// so a file left untouched keeps it.
ino_t fileIdentity(const QString& f)
{
    struct stat st {};
    // 0 stands for a file that cannot be examined, which is why a test first makes sure its
    // starting value is not 0.
    return ::stat(QFile::encodeName(f).constData(), &st) == 0 ? st.st_ino : 0;
}

QString readAll(const QString& f)
{
    QFile file(f);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

class SettingsFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString ini() const { return dir.filePath(QStringLiteral("ConfigServer.ini")); }
};

TEST_F(SettingsFile, MissingFileSectionOrKeyReadsEmpty)
{
    // Nothing exists yet, not even the file. The two later reads miss the section and then only
    // the key, and all three give an empty string instead of an error.
    EXPECT_EQ(ReadIniString(ini(), "SysSet", "servername"), QString());
    WriteIniString(ini(), "SysSet", "servername", "db1");
    EXPECT_EQ(ReadIniString(ini(), "Other", "servername"), QString());
    EXPECT_EQ(ReadIniString(ini(), "SysSet", "adm"), QString());
}

TEST_F(SettingsFile, RoundTripKeepsSectionsApartAndIgnoresCase)
{
    WriteIniString(ini(), "SysSet", "servername", "srv:5433");
    WriteIniString(ini(), "SysSet", "adm", "postgres");
    WriteIniString(ini(), "Language", "LanguageFlag", "1");
    WriteIniString(ini(), "UserHistory", "DBName", "帐套一");
    // Written after two other sections have followed, so the value must be replaced in its place
    // under [SysSet] and not appended at the end of the file.
    WriteIniString(ini(), "SysSet", "servername", "other");

    EXPECT_EQ(ReadIniString(ini(), "sysset", "SERVERNAME"), "other");
    EXPECT_EQ(ReadIniString(ini(), "SysSet", "adm"), "postgres");
    EXPECT_EQ(ReadIniString(ini(), "UserHistory", "DBName"), "帐套一");
    EXPECT_EQ(ReadLanguageFlag(ini()), 1);
    // Each key stands once, under its own section.
    EXPECT_EQ(readAll(ini()).count("servername"), 1);
    EXPECT_EQ(readAll(ini()).count("[SysSet]"), 1);
}

TEST_F(SettingsFile, EqualValueLeavesFileUntouchedAndEmptyValueForMissingKeyWritesNothing)
{
    // Reading a missing key gives an empty string anyway, so storing one would change nothing, and
    // the file is not even created.
    WriteIniString(ini(), "SysSet", "x", "");
    EXPECT_FALSE(QFileInfo::exists(ini()));

    WriteIniString(ini(), "SysSet", "servername", "a");
    const ino_t before = fileIdentity(ini());
    ASSERT_NE(before, ino_t(0));
    const QString text = readAll(ini());
    WriteIniString(ini(), "SysSet", "servername", "a");
    WriteIniString(ini(), "SysSet", "missing", "");
    EXPECT_EQ(fileIdentity(ini()), before);
    EXPECT_EQ(readAll(ini()), text);
    // A changed value is written: the file is replaced.
    WriteIniString(ini(), "SysSet", "servername", "b");
    // The new file exists beside the old one until the rename, so the two cannot have the same
    // inode number.
    EXPECT_NE(fileIdentity(ini()), before);
}

TEST_F(SettingsFile, LanguageFlagThatIsNoIntegerCountsAsChinese)
{
    // The whole value has to be an integer: "1x" gives 0, not 1.
    const struct { const char* stored; int flag; } cases[] = {{"abc", 0}, {"", 0}, {"1", 1}, {"0", 0}, {"1x", 0}};
    for (const auto& c : cases) {
        // Each case starts without a file. For "" nothing is then written at all, so that case
        // reads a missing key.
        QFile::remove(ini());
        WriteIniString(ini(), "Language", "LanguageFlag", QString::fromUtf8(c.stored));
        EXPECT_EQ(ReadLanguageFlag(ini()), c.flag) << c.stored;
    }
}

TEST_F(SettingsFile, ScrambledPasswordKeepsLengthAndReadsBackFromTheFile)
{
    // Covers the empty password, single characters, the separators and signs used in ini files,
    // characters beyond Latin, and a long run of one letter.
    const QStringList cases{"", "a", "sa", "old", "P@ss: w0rd!~", "密码abc", QString(200, QLatin1Char('z'))};
    for (const QString& plain : cases) {
        const QString stored = ScramblePassword(plain);
        EXPECT_EQ(stored.size(), plain.size());
        EXPECT_EQ(UnscramblePassword(stored), plain);
        // One or two characters may come out of the scrambling unchanged, so a difference is asked
        // only of longer ones.
        if (plain.size() > 2) {
            EXPECT_NE(stored, plain);
        }
        // The scrambled text must also survive the ini file, where a line break or a trimmed blank
        // would spoil it.
        WriteIniString(ini(), "SysSet", "admpsw", stored);
        EXPECT_EQ(UnscramblePassword(ReadIniString(ini(), "SysSet", "admpsw")), plain) << qPrintable(plain);
    }
}

TEST(PgPassFile, StoresOnePasswordPerServerAndUserAtMode0600)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("pgpass");
    // libpq looks for its password file where this variable points, so the user's own file stays
    // untouched.
    qputenv("PGPASSFILE", file.toLocal8Bit());
    ASSERT_TRUE(StoreServerPassword("db.example", 5432, "sa", "first"));
    ASSERT_TRUE(StoreServerPassword("other", 5432, "sa", "x:y\\z"));
    // Same host, port and user as the first entry, so it replaces that line instead of adding
    // another.
    ASSERT_TRUE(StoreServerPassword("db.example", 5432, "sa", "second"));
    const QString text = readAll(file);
    EXPECT_FALSE(text.contains("first"));
    EXPECT_TRUE(text.contains("db.example:5432:*:sa:second"));
    // Colons separate the fields of a line, so a colon or backslash inside the password gets a
    // backslash in front: x:y\z is stored as x\:y\\z.
    EXPECT_TRUE(text.contains("other:5432:*:sa:x\\:y\\\\z"));
    // On Unix, libpq ignores a password file that group or others can access.
    EXPECT_EQ(QFileInfo(file).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                               | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    qunsetenv("PGPASSFILE");
}

} // namespace

// The user's folders are named after the program once, with no organisation folder
// above them, and a settings file an earlier version left one level deeper moves up.
TEST(SettingsPlace, FoldersNamedAfterTheProgramOnly)
{
    const QString org = QCoreApplication::organizationName();
    const QString app = QCoreApplication::applicationName();
    QCoreApplication::setOrganizationName(QStringLiteral("brimtek"));   // as earlier versions had it
    // The generic locations contain neither the organisation's nor the application's name, so they
    // can be taken before SetProgramIdentity changes these.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString now = config + QStringLiteral("/brimtek/ConfigServer.ini");
    const QString old = config + QStringLiteral("/brimtek/brimtek/ConfigServer.ini");
    // If the user running the test already has a settings file, it is left alone and the part
    // about moving is skipped.
    const bool nowExisted = QFileInfo::exists(now);
    if (!nowExisted) {
        // Creates brimtek/brimtek and with it the folder above, where the file is to end up.
        QDir().mkpath(QFileInfo(old).path());
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[SysSet]\nservername=earlier\n");
    }
    SetProgramIdentity();
    EXPECT_EQ(DefaultIniFileName(), now);
    EXPECT_EQ(DataDir(), data + QStringLiteral("/brimtek"));
    if (!nowExisted) {
        EXPECT_EQ(ReadIniString(now, "SysSet", "servername"), "earlier");
        EXPECT_FALSE(QFileInfo::exists(old));
        QFile::remove(now);
        QFile::remove(old);
    }
    // Later tests in the same process see these names too, so the previous ones are put back.
    QCoreApplication::setOrganizationName(org);
    QCoreApplication::setApplicationName(app);
}
