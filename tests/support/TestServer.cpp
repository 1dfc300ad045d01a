#include "TestServer.h"

#include <QUuid>

#include "DbError.h"
#include "Globals.h"
#include "ServerOps.h"
#include "SqlUtil.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>

namespace testsupport {

QString ServerName()
{
    const QString s = qEnvironmentVariable("BRIMTEK_TEST_SERVER");
    if (s.isEmpty())
        qFatal("BRIMTEK_TEST_SERVER is not set: run the tests through scripts/test.sh");
    return s;
}

QString ServerUser()
{
    const QString u = qEnvironmentVariable("BRIMTEK_TEST_USER");
    return u.isEmpty() ? QStringLiteral("postgres") : u;
}

bool Connect(QSqlDatabase& conn, const QString& database)
{
    ServerEndpoint ep;
    if (!ResolveEndpoint(ServerName(), &ep))
        return false;
    if (conn.isOpen())
        conn.close();
    PrepareConnection(conn, ep, ServerUser(), database, {}, 10);
    return conn.open();
}

namespace {

QStringList scriptsIn(const QString& sub)
{
    QDir dir(QStringLiteral(BRIMTEK_SOURCE_DIR "/sql/") + sub);
    QStringList out;
    for (const QString& f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        out << dir.filePath(f);
    return out;
}

struct Maintenance {
    QString name = QStringLiteral("testsupport_maint_%1").arg(QRandomGenerator::global()->generate());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    Maintenance()
    {
        if (!Connect(db, MaintenanceDBName()))
            qFatal("cannot connect to the test server: %s", qPrintable(db.lastError().text()));
    }
    ~Maintenance()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
};

// Runs scripts into a new database and keeps it as a template, once per server:
// parallel test programs wait on an advisory lock while one of them builds it.
QString buildTemplate(const QString& prefix, const QStringList& scripts)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& s : scripts) {
        QFile f(s);
        if (f.open(QIODevice::ReadOnly)) {
            hash.addData(s.toUtf8());
            hash.addData(f.readAll());
        }
    }
    const QString name = prefix + QString::fromLatin1(hash.result().toHex().left(12));
    Maintenance m;
    ExecQuery(m.db, QStringLiteral("select pg_advisory_lock(hashtext(?))"), {name});
    if (!DatabaseExists(m.db, name)) {
        const QString building = name + QStringLiteral("_building");
        if (DatabaseExists(m.db, building))
            ExecPlain(m.db, QStringLiteral("drop database ") + QuoteIdent(building));
        CreateDatabase(m.db, building);
        {
            const QString cname = QStringLiteral("testsupport_build");
            {
                QSqlDatabase b = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), cname);
                if (!Connect(b, building))
                    qFatal("cannot connect to %s", qPrintable(building));
                RecordingMessageBoxes boxes;
                for (const QString& s : scripts)
                    if (!ExecuteSQLScript(b, s))
                        qFatal("script %s failed: %s", qPrintable(s), qPrintable(boxes.messages().join('\n')));
                b.close();
            }
            QSqlDatabase::removeDatabase(cname);
        }
        ExecPlain(m.db, QStringLiteral("alter database ") + QuoteIdent(building) + QStringLiteral(" rename to ")
                            + QuoteIdent(name));
    }
    ExecQuery(m.db, QStringLiteral("select pg_advisory_unlock(hashtext(?))"), {name});
    return name;
}

} // namespace

QStringList AccountScripts()
{
    return scriptsIn(QStringLiteral("account"));
}

QStringList DemoScripts()
{
    return AccountScripts() + scriptsIn(QStringLiteral("demo"));
}

QString AccountTemplate()
{
    static const QString name = buildTemplate(QStringLiteral("tpl_account_"), AccountScripts());
    return name;
}

QString DemoTemplate()
{
    static const QString name = buildTemplate(QStringLiteral("tpl_demo_"), DemoScripts());
    return name;
}

void LogInOperator(const QSqlDatabase& db, const QString& no, const QString& code, bool systemUser)
{
    ExecQuery(db, "insert into JBUser (UserNo, UserCode, UserName, SystemFlag) values (?,?,?,?) on conflict do nothing",
              {no, code, QStringLiteral("操作员") + no, systemUser ? 1 : 0});
    GOperatorNo = no;
    GOperatorCode = code;
    GOperatorName = QStringLiteral("操作员") + no;
}

QString ScratchDatabases::uniqueName(const QString& prefix)
{
    return QStringLiteral("%1_%2_%3")
        .arg(prefix)
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->generate() % 100000000);
}

QString ScratchDatabases::create(const QString& templateName)
{
    Maintenance m;
    const QString name = uniqueName();
    QString sql = QStringLiteral("create database ") + QuoteIdent(name);
    if (templateName.isEmpty())
        sql += QStringLiteral(" template template0 encoding 'UTF8'");
    else
        sql += QStringLiteral(" template ") + QuoteIdent(templateName) + QStringLiteral(" strategy file_copy");
    ExecPlain(m.db, sql);
    names_ << name;
    return name;
}

QString ScratchDatabases::freshRegistry()
{
    const QString name = create();
    const QString cname = QStringLiteral("testsupport_registry");
    {
        QSqlDatabase r = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), cname);
        if (!Connect(r, name))
            qFatal("cannot connect to %s", qPrintable(name));
        RecordingMessageBoxes boxes;
        if (!ExecuteSQLScript(r, QStringLiteral(BRIMTEK_SOURCE_DIR "/sql/registry/account.brim")))
            qFatal("registry script failed: %s", qPrintable(boxes.messages().join('\n')));
        r.close();
    }
    QSqlDatabase::removeDatabase(cname);
    return name;
}

void ScratchDatabases::forget(const QString& name)
{
    names_.removeAll(name);
}

ScratchDatabases::~ScratchDatabases()
{
    if (names_.isEmpty())
        return;
    Maintenance m;
    for (const QString& n : names_) {
        QSqlQuery q(m.db);
        q.exec(QStringLiteral("drop database if exists ") + QuoteIdent(n) + QStringLiteral(" with (force)"));
    }
}

void AccountSetTest::SetUp()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    ResetLoginState();
    registryDb = scratch.freshRegistry();
    GRegistryDBName = registryDb;
    accountDb = scratch.freshAccountSet();
    ASSERT_TRUE(Connect(db(), accountDb)) << qPrintable(db().lastError().text());
    GDBName = accountDb;
}

void AccountSetTest::TearDown()
{
    db().close();
    boxes.reset();
    dm.reset();
    GRegistryDBName = QStringLiteral("msdb");
}

OwnConnection::OwnConnection(const QString& database)
    : name_(QStringLiteral("own_") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
    ok_ = Connect(db_, database);
}

OwnConnection::~OwnConnection()
{
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

} // namespace testsupport
