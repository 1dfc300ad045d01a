// Build tool: loads account-set scripts into a database exactly as the program runs
// them (ExecuteSQLScript, batches split at GO), so that the shipped templates are
// made by the same code that runs upgrade and registry scripts.
#include "DmBrim.h"
#include "MessageBox.h"
#include "ServerOps.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSqlError>
#include <cstdio>

namespace {
class StderrPresenter final : public MessageBoxPresenter {
public:
    MessageBoxAnswer present(const MessageBoxRequest& r) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(r.message));
        return {mrNo, false};
    }
};
} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: mktemplate SOCKET_FOLDER DATABASE SCRIPT...\n");
        return 2;
    }
    StderrPresenter presenter;
    SetMessageBoxPresenter(&presenter);
    TDMFM dm;
    ServerEndpoint ep;
    if (!ResolveEndpoint(args[1], &ep)) {
        std::fprintf(stderr, "bad server %s\n", qPrintable(args[1]));
        return 1;
    }
    PrepareConnection(dm.PADOConnetion1, ep, QStringLiteral("postgres"), args[2], {}, 30);
    if (!dm.PADOConnetion1.open()) {
        std::fprintf(stderr, "cannot connect: %s\n", qPrintable(dm.PADOConnetion1.lastError().text()));
        return 1;
    }
    for (int i = 3; i < args.size(); ++i)
        if (!ExecuteSQLScript(dm.PADOConnetion1, args[i]))
            return 1;
    return 0;
}
