// The language switch's "restart now", ten times over on the program's own server: each
// new copy starts while the one before it leaves, and each reaches the account list;
// the last copy to leave stops the server. The copies are restart_probe, the program's
// start and restart path in a program of its own.
#include "LocalServer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QStringList logLines(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(LanguageRestart, EveryRestartReachesTheAccountListAndTheLastToLeaveStopsTheServer)
{
    if (LocalServer::binFolder().isEmpty())
        GTEST_SKIP() << "PostgreSQL server programs not installed";
    const int starts = 10;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The server's files belong to another user when the tests run as root: it must
    // reach its base folder.
    QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFileDevice::ExeOther | QFileDevice::ExeGroup);
    const QString base = dir.filePath(QStringLiteral("base"));
    const QString log = base + QStringLiteral("/restarts.log");
    ASSERT_TRUE(QDir().mkpath(base));
    {
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QProcess first;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BRIMTEK_RESTART_FOLDER"), base);
    env.insert(QStringLiteral("BRIMTEK_RESTART_STARTS"), QString::number(starts));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    first.setProcessEnvironment(env);
    first.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/restart_probe"));
    qint64 pid = 0;
    ASSERT_TRUE(first.startDetached(&pid)) << qPrintable(first.program());

    // The copies after the first are started by the one before them: the run is over
    // when the log says every copy left, or a copy did not reach the account list.
    const auto over = [&] {
        const QStringList lines = logLines(log);
        return lines.filter(QStringLiteral("left ")).size() == starts || !lines.filter(QStringLiteral("server page")).isEmpty();
    };
    QFileSystemWatcher watcher({log});
    QEventLoop loop;
    QObject::connect(&watcher, &QFileSystemWatcher::fileChanged, &loop, [&] {
        if (over())
            loop.quit();
    });
    // Only against a copy that hangs: the outcome is read from the log.
    QTimer::singleShot(300000, &loop, &QEventLoop::quit);
    if (!over())
        loop.exec();

    const QStringList lines = logLines(log);
    QStringList reached;
    for (int i = 1; i <= starts; ++i)
        reached << QStringLiteral("start %1 account list language %2").arg(i).arg((i - 1) % 2);
    EXPECT_EQ(lines.filter(QStringLiteral("start ")), reached) << qPrintable(lines.join(QLatin1Char('\n')));
    EXPECT_EQ(lines.filter(QStringLiteral("left ")).size(), starts) << qPrintable(lines.join(QLatin1Char('\n')));

    LocalServer& server = LocalServer::instance();
    server.setBaseFolder(base);
    EXPECT_FALSE(server.isRunning());
    server.stop();
    server.setBaseFolder(QString());
}

} // namespace
