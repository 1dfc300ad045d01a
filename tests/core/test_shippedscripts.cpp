// A script, once in a version that shipped, never changes: a set already past that
// version never runs it again, so a later change would reach new sets only. What
// changes later goes into a new script. The digests of every script of every version
// below the newest are held in tests/fixtures/shipped_account_scripts.sha256; when a
// new version begins, the scripts of the one before it are added there.
#include "SchemaVersions.h"
#include "ServerOps.h"
#include "SqlUtil.h"
#include "TestServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// File name -> SHA-256 (hex) as sha256sum writes it.
QHash<QString, QString> shippedDigests()
{
    QHash<QString, QString> out;
    const QString text = QString::fromUtf8(
        fileBytes(QStringLiteral(BRIMTEK_SOURCE_DIR "/tests/fixtures/shipped_account_scripts.sha256")));
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList parts = line.simplified().split(QLatin1Char(' '));
        if (parts.size() == 2)
            out.insert(parts[1], parts[0].toLower());
    }
    return out;
}

TEST(ShippedScripts, NoScriptOfAnEarlierVersionChanged)
{
    const QHash<QString, QString> held = shippedDigests();
    ASSERT_FALSE(held.isEmpty());
    const QList<SchemaVersionScripts> versions = testsupport::AccountScriptVersions();
    ASSERT_GE(versions.size(), 2);
    QSet<QString> seen;
    for (qsizetype v = 0; v + 1 < versions.size(); ++v) {
        for (const QString& path : versions[v].files) {
            const QString name = QFileInfo(path).fileName();
            seen.insert(name);
            const QString digest = QString::fromLatin1(
                QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha256).toHex());
            ASSERT_TRUE(held.contains(name))
                << qPrintable(name) << " of version " << qPrintable(versions[v].version)
                << " is not among the shipped scripts: a new script takes the newest number";
            EXPECT_EQ(digest, held.value(name))
                << qPrintable(name) << " of shipped version " << qPrintable(versions[v].version)
                << " changed: put the change into a new script";
        }
    }
    // A shipped script is never removed either.
    for (auto it = held.cbegin(); it != held.cend(); ++it)
        EXPECT_TRUE(seen.contains(it.key())) << qPrintable(it.key()) << " shipped and is gone";
}

// Default print-outs of a set made before their layout changed: the upgrade brings the
// shipped layouts to today's and keeps a firm's own.
class DefaultPrintRefresh : public testsupport::AccountSetTest {
protected:
    QByteArray layout(const QString& module)
    {
        // The Chinese default (an English one stands beside it).
        return ScalarQuery(db(), QStringLiteral("select Report from XTReport where ModuleNo = ? and IsDefault = 1 "
                                                "order by ReportNo limit 1"),
                           {module})
            .toByteArray();
    }
    void setLayout(const QString& module, const QByteArray& bytes)
    {
        // As hex text: the layout's bytes reach the set exactly, line ends included.
        ExecQuery(db(), QStringLiteral("update XTReport set Report = decode(?, 'hex') where ReportNo = (select min(ReportNo) "
                                       "from XTReport where ModuleNo = ? and IsDefault = 1)"),
                  {QString::fromLatin1(bytes.toHex()), module});
    }
    void runRefresh()
    {
        QDir dir(QStringLiteral(BRIMTEK_SOURCE_DIR "/sql/account"));
        const QStringList scripts = dir.entryList({QStringLiteral("198_prints_*.sql"), QStringLiteral("199_trust_prints_*.sql")},
                                                  QDir::Files, QDir::Name);
        ASSERT_FALSE(scripts.isEmpty());
        for (const QString& s : scripts)
            for (const QString& batch : SplitSqlBatches(QString::fromUtf8(fileBytes(dir.filePath(s)))))
                if (!batch.trimmed().isEmpty())
                    ExecPlain(db(), batch);
    }
};

TEST_F(DefaultPrintRefresh, ShippedLayoutsBecomeTodaysAndOwnLayoutsStay)
{
    const QByteArray today = layout(QStringLiteral("frmBuyOrder"));
    ASSERT_FALSE(today.isEmpty());
    QByteArray earlier = fileBytes(QStringLiteral(BRIMTEK_SOURCE_DIR "/tests/fixtures/prints/frmBuyOrder_earlier.xml"));
    ASSERT_FALSE(earlier.isEmpty());
    ASSERT_NE(earlier, today);

    struct Case {
        const char* name;
        QByteArray stored;
        bool refreshed;
    };
    QByteArray crlf = earlier;
    crlf.replace("\r\n", "\n").replace("\n", "\r\n");
    QByteArray own = earlier;
    own.replace("采购订单", "本公司采购订单");
    const Case cases[] = {
        {"earlier layout with bare line ends", QByteArray(crlf).replace("\r\n", "\n"), true},
        // An early script wrote the layout as text, and the program runs a script with
        // CR LF at the end of every line: a set upgraded through it holds this form.
        {"earlier layout with CR LF line ends", crlf, true},
        {"a firm's own edit of the earlier layout", own, false},
        {"today's layout", today, true},
    };
    for (const Case& c : cases) {
        setLayout(QStringLiteral("frmBuyOrder"), c.stored);
        runRefresh();
        EXPECT_EQ(layout(QStringLiteral("frmBuyOrder")), c.refreshed ? today : c.stored) << c.name;
        // Running again changes nothing.
        runRefresh();
        EXPECT_EQ(layout(QStringLiteral("frmBuyOrder")), c.refreshed ? today : c.stored) << c.name;
    }
}

} // namespace
