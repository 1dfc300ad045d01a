// Makes every picture of docs/screens: brimtek-screens FOLDER [GROUP...]
// Run it under a display (scripts/screenshots.sh runs it under xvfb-run with a
// throw-away PostgreSQL for the windows that need an account set).
#include "Screens.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <cstdio>
#include <functional>

namespace screens {

// Waits by running the event loop for ms milliseconds, so queued paints, layouts and timers are
// handled meanwhile; a plain sleep would leave them pending and the picture stale.
void settle(int ms)
{
    QTest::qWait(ms);
}

// Takes the name without its suffix: "grid" in /tmp/out becomes /tmp/out/grid.png, and the suffix
// makes Qt choose the PNG format. The folder must exist already, since saving doesn't create it.
// Failure is reported on stderr and by returning false.
bool save(const QPixmap& picture, const QString& folder, const QString& name)
{
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (!picture.isNull() && picture.save(file))
        return true;
    std::fprintf(stderr, "could not write %s\n", qPrintable(file));
    return false;
}

// Renders the widget and its children straight into a pixmap, so the window manager's frame and
// overlapping windows don't appear. The overload above does the writing and reports errors.
bool save(QWidget& window, const QString& folder, const QString& name)
{
    return save(window.grab(), folder, name);
}

} // namespace screens

// Exit status is 0 when all chosen groups succeed, 1 when at least one fails and 2 when no folder
// is given.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("brimtek"));
    // Pictures and settings the windows write go to throw-away folders, not the user's.
    QStandardPaths::setTestModeEnabled(true);
    // Read after app is built, because QApplication removes the options it handles itself, such as
    // -platform; what remains is the folder and the group names.
    const QStringList args = QApplication::arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: brimtek-screens FOLDER [GROUP...]\n");
        return 2;
    }
    // Made absolute so the groups write to the same place even if the current directory changes.
    const QString folder = QDir(args.first()).absolutePath();
    QDir().mkpath(folder);

    // Groups run in the order of this table, not of the command line: "out stock grid" makes grid
    // first, then stock. Each function gets the folder and returns false on failure.
    const QList<QPair<QString, std::function<bool(const QString&)>>> groups = {
        {QStringLiteral("messagebox"), screens::messageBoxes}, {QStringLiteral("grid"), screens::gridKit},
        {QStringLiteral("start"), screens::startWindows},      {QStringLiteral("goodscard"), screens::goodsCard},
        {QStringLiteral("customer"), screens::customerEditor}, {QStringLiteral("picker"), screens::goodsPicker},
        {QStringLiteral("mainwindow"), screens::mainWindow},
        {QStringLiteral("menus"), screens::menuBranches},   {QStringLiteral("reports"), screens::reports},
        {QStringLiteral("lists"), screens::listWindows},       {QStringLiteral("pickers"), screens::documentPickers},
        {QStringLiteral("document"), screens::documentWindow},
        {QStringLiteral("buyorder"), screens::buyOrderWindows},
        {QStringLiteral("receipts"), screens::purchasingReceiptWindows},
        {QStringLiteral("payment"), screens::paymentDocuments},
        {QStringLiteral("receipts2"), screens::receiptDocuments},
        {QStringLiteral("saleorder"), screens::saleOrderWindows},
        {QStringLiteral("ckxsorder"), screens::salesDeliveryWindows},
        {QStringLiteral("finance"), screens::financeWindows},
        {QStringLiteral("query"), screens::queryWindows},
        {QStringLiteral("docquery"), screens::documentQueries},
        {QStringLiteral("analysis"), screens::analysisQueries},
        {QStringLiteral("financequeries"), screens::financeQueries},
        {QStringLiteral("bom"), screens::bomWindows},
        {QStringLiteral("prodqueries"), screens::productionQueries},
        {QStringLiteral("chart"), screens::chartQueries},
        {QStringLiteral("stock"), screens::stockWindows},
        {QStringLiteral("stockcheck"), screens::stockCheckWindows},
        {QStringLiteral("wholecheck"), screens::wholeCheckWindows},
        {QStringLiteral("costrecompute"), screens::costRecomputeWindows},
        {QStringLiteral("costadjust"), screens::costAdjustWindows},
        {QStringLiteral("startpage"), screens::startPage},
        {QStringLiteral("desktop"), screens::desktopWindows},
        {QStringLiteral("sqleditor"), screens::sqlEditors},
        {QStringLiteral("admin"), screens::adminWindows},
        {QStringLiteral("tools"), screens::toolWindows},
        {QStringLiteral("crm"), screens::crmWindows},
        {QStringLiteral("prodorders"), screens::productionOrderWindows},
        {QStringLiteral("mrp"), screens::mrpWindows},
        {QStringLiteral("counter"), screens::counterWindows},
        {QStringLiteral("upgrade"), screens::upgradeWindows},
    };
    const QStringList wanted = args.mid(1);
    int failed = 0;
    for (const auto& [name, make] : groups) {
        // With no names given, the whole table runs; otherwise the match is exact and
        // case-sensitive.
        if (!wanted.isEmpty() && !wanted.contains(name))
            continue;
        std::printf("%s\n", qPrintable(name));
        // Flushed before the group starts, so the name shows even through a pipe and tells which
        // group was running if the program dies.
        std::fflush(stdout);
        // A failed group is counted and the rest still run.
        if (!make(folder))
            ++failed;
    }
    // Only when asked for by name: pictures to look at, not pictures of the documentation.
    if (wanted.contains(QStringLiteral("layouts")) && !screens::layouts(folder))
        ++failed;
    // Outside the table, so a run without names leaves it out; naming only this one skips every
    // table group.
    if (wanted.contains(QStringLiteral("clerk-purchase")) && !screens::clerkPurchasing(folder))
        ++failed;
    // The count isn't returned itself: two failures would look like the usage error, 2.
    return failed == 0 ? 0 : 1;
}
