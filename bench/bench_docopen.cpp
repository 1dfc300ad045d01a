// Time to open every document window over the demonstration account set, in Chinese
// and in English, as a clerk opens it: in a program just logged in (a child process per
// window and language, so that nothing another window read before is warm), the main
// window's menu command (main window 1600 x 1000, module windows as tabs) places the
// window in its area, the events are processed and the main window painted once; then
// the window is closed. The first opening and the median of the following ones are
// printed per window.
//
// Run: scripts/bench.sh --docopen  (builds, starts a throw-away server, runs this)
// or, with a server of your own:  BRIMTEK_TEST_SERVER=/socket/dir BRIMTEK_TEST_USER=postgres
//                                 QT_QPA_PLATFORM=offscreen build/bin/bench_docopen [runs] [goods]
// (goods: that many goods, and a tenth as many customers and suppliers, added first).
#include "SelectStore.h"
#include "BenchTiming.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "Main/MainCommands.h"
#include "MainForm.h"
#include "OperatorLogin.h"
#include "RootOrder.h"
#include "ScratchSets.h"
#include "SqlUtil.h"
#include "StartUp.h"
#include "WindowBench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QMdiArea>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

double benchDocOpenMs(TfrmMain& main, const QString& command)
{
    QElapsedTimer t;
    t.start();
    main.runCommand(command);
    QApplication::processEvents();
    main.grab();
    const double ms = t.nsecsElapsed() / 1e6;
    if (main.mdiArea->subWindowList().isEmpty()) {
        std::fprintf(stderr, "%s opened no window\n", qPrintable(command));
        std::exit(1);
    }
    main.mdiArea->closeAllSubWindows();
    QApplication::processEvents();
    return ms;
}

double benchDocOpenMedian(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

// The child: a program just logged in to the set in the language, its main window up;
// prints the first opening of the command's window and the median of the next ones.
int benchDocOpenChild(const QStringList& args)
{
    const QString database = args.value(2), command = args.value(3);
    const int language = args.value(4).toInt(), runs = std::max(1, args.value(5).toInt());
    TDMFM dm;
    bench::SilentBoxes boxes;
    SetMessageBoxPresenter(&boxes);
    if (!scratchsets::Connect(DMFM->PADOConnetion1, database))
        return 2;
    GDBName = database;
    scratchsets::LogInOperator(DMFM->PADOConnetion1, QStringLiteral("001"), QStringLiteral("001"), true);
    GLanguageFlag = language;
    LoadQtTranslations(language);
    InstallBaseDataWindows();
    InstallDocumentWindows();
    TfrmMain main;
    main.resize(1600, 1000);
    main.show();
    main.mdiArea->closeAllSubWindows();   // the start page
    // Module windows as tabs filling the area, the program's default display.
    main.runCommand(QStringLiteral("N52"));
    QApplication::processEvents();
    const double first = benchDocOpenMs(main, command);
    QList<double> times;
    for (int r = 0; r < runs; ++r)
        times << benchDocOpenMs(main, command);
    std::printf("%.1f %.1f\n", first, benchDocOpenMedian(times));
    DMFM->PADOConnetion1.close();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--measure"))
        return benchDocOpenChild(args);
    const int runs = args.size() > 1 ? std::max(1, args.at(1).toInt()) : 5;

    TDMFM dm;
    bench::SilentBoxes boxes;
    SetMessageBoxPresenter(&boxes);
    scratchsets::ScratchDatabases scratch;
    const QString database = scratch.freshDemoSet();
    if (!scratchsets::Connect(DMFM->PADOConnetion1, database)) {
        std::fprintf(stderr, "cannot connect: set BRIMTEK_TEST_SERVER or run scripts/bench.sh\n");
        return 2;
    }
    scratchsets::LogInOperator(DMFM->PADOConnetion1, QStringLiteral("001"), QStringLiteral("001"), true);
    // A set grown by use: as many goods, and a tenth as many customers and suppliers, as asked.
    const int goods = args.size() > 2 ? args.at(2).toInt() : 0;
    if (goods > 0) {
        const QSqlDatabase db = DMFM->PADOConnetion1;
        ExecQuery(db, QStringLiteral("insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice) "
                                     "select 'BG' || g, 'BG' || g, '商品 ' || g, '个', 1 from generate_series(1, ?::int) g"),
                  {goods});
        ExecQuery(db, QStringLiteral("insert into JBClient (ClientNo, ClientCode, ClientName) "
                                     "select 'BC' || g, 'BC' || g, '客户 ' || g from generate_series(1, ?::int) g"),
                  {goods / 10});
        ExecQuery(db, QStringLiteral("insert into JBSupplier (SupplierNo, SupplierCode, SupplierName) "
                                     "select 'BS' || g, 'BS' || g, '供应商 ' || g from generate_series(1, ?::int) g"),
                  {goods / 10});
        ExecPlain(db, QStringLiteral("analyze"));
    }
    InstallBaseDataWindows();
    InstallDocumentWindows();

    // The document windows among the registered classes (those built on the document
    // base), each with the menu command that opens it.
    QStringList documents;
    QHash<QString, QString> commands;
    for (const MainCommand& c : MainCommandTable())
        if (c.kind == CommandKind::Module && !commands.contains(QLatin1String(c.target)))
            commands.insert(QLatin1String(c.target), QLatin1String(c.name));
    for (const QString& className : BuiltWindowClasses()) {
        std::unique_ptr<QWidget> w(WindowFactoryFor(className)(nullptr, WindowHandOver{}));
        if (qobject_cast<TfrmRootOrder*>(w.get()) && commands.contains(className))
            documents << className;
    }
    DMFM->PADOConnetion1.close();

    QTextStream out(stdout);
    out << documents.size() << " document windows, ms to open: the first opening in a program just logged in, "
        << "then the median of " << runs << " more\n";
    out << QStringLiteral("%1 %2 %3 %4 %5\n")
               .arg(QStringLiteral("window"), -28)
               .arg(QStringLiteral("zh first"), 10)
               .arg(QStringLiteral("zh median"), 10)
               .arg(QStringLiteral("en first"), 10)
               .arg(QStringLiteral("en median"), 10);
    double worst = 0;
    for (const QString& className : documents) {
        out << className.leftJustified(28);
        for (int language : {0, 1}) {
            const QStringList f = bench::MeasureInChild(
                {database, commands.value(className), QString::number(language), QString::number(runs)}, 2, out);
            for (const QString& figure : f) {
                worst = std::max(worst, figure.toDouble());
                out << figure.rightJustified(11);
            }
        }
        out << "\n";
        out.flush();
    }
    out << "slowest opening " << QString::number(worst, 'f', 1) << " ms\n";
    return 0;
}
