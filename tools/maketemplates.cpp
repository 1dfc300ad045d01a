// brimtek-maketemplates --server S --user U --sql DIR --out DIR [--upgrade FILE]
// Builds the empty and the demonstration account set from the scripts under
// DIR/account and DIR/demo and writes them as OUT/Kavro.dat and OUT/yszt.dat; with
// --upgrade also the upgrade package from the empty set, so that a fresh install
// finds nothing newer than the sets it makes. Both sets record the schema version of
// every account script; the package so carries each version's scripts. The
// demonstration set's documents are audited by the engine before it is written.
#include "AccountTemplates.h"
#include "AccountUpgrade.h"
#include "DbError.h"
#include "DmBrim.h"
#include "MessageBox.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <cstdio>

namespace {

// Boxes of the build go to the console.
class ConsoleBoxes : public MessageBoxPresenter {
public:
    MessageBoxAnswer present(const MessageBoxRequest& r) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(r.message + (r.detail.isEmpty() ? QString() : QLatin1Char('\n') + r.detail)));
        return {};
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.addHelpOption();
    p.addOption({QStringLiteral("server"), QStringLiteral("server (socket folder or host:port)"), QStringLiteral("server")});
    p.addOption({QStringLiteral("user"), QStringLiteral("database user"), QStringLiteral("user"), QStringLiteral("postgres")});
    p.addOption({QStringLiteral("sql"), QStringLiteral("folder holding account/ and demo/"), QStringLiteral("dir")});
    p.addOption({QStringLiteral("out"), QStringLiteral("folder the templates go to"), QStringLiteral("dir")});
    p.addOption({QStringLiteral("upgrade"), QStringLiteral("upgrade package to write"), QStringLiteral("file")});
    p.process(app);
    if (!p.isSet(QStringLiteral("server")) || !p.isSet(QStringLiteral("sql")) || !p.isSet(QStringLiteral("out")))
        p.showHelp(2);

    ConsoleBoxes boxes;
    SetMessageBoxPresenter(&boxes);
    ServerEndpoint ep;
    QString error;
    if (!ResolveEndpoint(p.value(QStringLiteral("server")), &ep, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    int rc = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("maketemplates"));
        PrepareConnection(db, ep, p.value(QStringLiteral("user")), MaintenanceDBName(), qEnvironmentVariable("PGPASSWORD"), 10);
        if (!db.open()) {
            std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
            rc = 1;
        } else {
            const QDir sql(p.value(QStringLiteral("sql")));
            const QDir out(p.value(QStringLiteral("out")));
            const QStringList account = SqlScriptsIn(sql.filePath(QStringLiteral("account")));
            const QStringList demo = account + SqlScriptsIn(sql.filePath(QStringLiteral("demo")));
            const QString upgrade = p.value(QStringLiteral("upgrade"));
            auto writePackage = [&](const QSqlDatabase& set) {
                if (upgrade.isEmpty())
                    return true;
                // Written beside and then moved, so a failed build leaves no half package.
                const QString part = upgrade + QStringLiteral(".part");
                QFile::remove(part);
                try {
                    WriteUpgradePackage(set, part);
                } catch (const DbError& e) {
                    std::fprintf(stderr, "%s\n", qPrintable(e.message()));
                    QFile::remove(part);
                    return false;
                }
                QFile::remove(upgrade);
                return QFile::rename(part, upgrade);
            };
            // Both sets stand at the scripts' newest version; the package carries every version.
            auto versions = [&](const QSqlDatabase& set) { return RecordScriptVersions(set, account); };
            if (!WriteAccountTemplate(db, account, out.filePath(QStringLiteral("Kavro.dat")),
                                      [&](const QSqlDatabase& set) { return versions(set) && writePackage(set); })
                || !WriteAccountTemplate(db, demo, out.filePath(QStringLiteral("yszt.dat")),
                                         [&](const QSqlDatabase& set) { return versions(set) && PostDemonstrationSet(set); }))
                rc = 1;
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("maketemplates"));
    SetMessageBoxPresenter(nullptr);
    return rc;
}
