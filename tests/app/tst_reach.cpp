// The branches of the menu an account set switches on (production, customer relations,
// return orders, the counter back office), with the program's real windows: with the
// option on a clerk reaches each window from the menu bar by keys alone and the start
// page shows its tiles; with it off the command cannot be reached and the tiles stay hidden.
#include "DmBrim.h"
#include "AccountBranches.h"
#include "Globals.h"
#include "GuidForm.h"
#include "IniFile.h"
#include "Language.h"
#include "Main/MainCommands.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "ReportHooks.h"
#include "SelectStore.h"
#include "TestServer.h"
#include "TileControl.h"
#include "TileFrames.h"
#include "ProgramTest.h"

#include <QDialog>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <tuple>

namespace {

enum Option { Produce, CRM, Returns, Counter };

void setOption(Option option, bool on)
{
    GUseProduce = option == Produce && on;
    GUseCRM = option == CRM && on;
    GUseReturnOrder = option == Returns && on;
    GPosAccount = option == Counter && on;
}

void closePopups()
{
    while (QWidget* p = QApplication::activePopupWidget())
        p->close();
}

// The menu bar walked by keys as a clerk walks it: Alt and the top menu's letter, Down
// to each item of the path, Right into a branch, Enter on the command. False when an
// item of the path cannot be reached (hidden or disabled); no menu stays open then.
bool typeMenuPath(TfrmMain& w, const QStringList& path)
{
    QAction* top = w.commandAction(path.first());
    if (!top || !top->isVisible())
        return false;
    const QString text = top->text();
    const int amp = text.indexOf(QLatin1Char('&'));
    if (amp < 0 || amp + 1 >= text.size())
        return false;
    QTest::keyClick(&w, Qt::Key(text.at(amp + 1).toUpper().unicode()), Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || menu != top->menu())
        return false;
    for (int i = 1; i < path.size(); ++i) {
        QAction* want = w.commandAction(path[i]);
        for (int guard = int(menu->actions().size()) + 1; menu->activeAction() != want && guard > 0; --guard)
            QTest::keyClick(menu, Qt::Key_Down);
        if (!want || menu->activeAction() != want) {
            closePopups();
            return false;
        }
        if (i + 1 < path.size()) {
            QTest::keyClick(menu, Qt::Key_Right);
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || menu != want->menu()) {
                closePopups();
                return false;
            }
        } else {
            QTest::keyClick(menu, Qt::Key_Return);
        }
    }
    return true;
}

QWidget* shownNamed(const QString& name)
{
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

class TestReach : public ProgramTest {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void commandsOpenByKeysOnlyWithTheirOption_data();
    void commandsOpenByKeysOnlyWithTheirOption();
    void startPageTilesFollowTheOptions_data();
    void startPageTilesFollowTheOptions();
    void altOpensEveryTopMenuAtTheFirstSize_data();
    void altOpensEveryTopMenuAtTheFirstSize();

private:
    TfrmMain& showMain();

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TfrmMain> main;
};

void TestReach::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // As the program installs them.
    installWindows();
}

void TestReach::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(openSet());
    GAccountName = QStringLiteral("测试帐套");
    GIniFileName = dir->filePath(QStringLiteral("ConfigServer.ini"));
}

void TestReach::cleanup()
{
    closePopups();
    main.reset();
    ResetLoginState();
    closeSet();
    dir.reset();
}

TfrmMain& TestReach::showMain()
{
    main = std::make_unique<TfrmMain>();
    main->resize(1100, 700);
    main->show();
    main->activateWindow();
    if (!QTest::qWaitForWindowActive(main.get()))
        qWarning("the main window did not become active");
    return *main;
}

void TestReach::commandsOpenByKeysOnlyWithTheirOption_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("option");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("dialog");
    const struct {
        const char* row;
        Option option;
        QStringList path;
        const char* window;
        bool dialog;
    } rows[] = {
        {"bill of materials", Produce, {"NSC", "NSCMaterail"}, "frmSCBom", false},
        {"reverse explosion", Produce, {"NSC", "NSCMaterBack"}, "frmSCCBOM", false},
        {"master plan", Produce, {"NSC", "NSCMain", "NSCMainPlanOrder"}, "frmSCMPlan", false},
        {"MRP run", Produce, {"NSC", "MRP1", "MRP2"}, "frmMRPCalculate", true},
        {"material analysis", Produce, {"NSC", "NSCMRP"}, "frmQryMaterialAny", false},
        {"manufacturing order", Produce, {"NSC", "NSCMacOrder"}, "frmSCManuOrder", false},
        {"customer process", CRM, {"NKH", "NKHManage"}, "frmClientManage", false},
        {"customer level analysis", CRM, {"NKH", "NKHReport", "N280"}, "frmQryClientLevel", false},
        {"purchase return", Returns, {"NJH", "NJHReORder"}, "frmBuyReturnOrder", false},
        {"purchase return total", Returns, {"NJH", "NJHReport", "N93"}, "frmQryJHReOederTatol", false},
        {"sales return", Returns, {"NXS", "NXSReOrder"}, "frmSaleReturnOrder", false},
        {"sales return detail", Returns, {"NXS", "NXSReport", "N101"}, "frmQryXSReOrderDetail", false},
        {"shops", Counter, {"NQT", "NQTShop"}, "frmShopInfo", false},
        {"shop sales", Counter, {"NReport", "NReportQT", "N33"}, "frmQryShopSaleT", false},
    };
    for (int language : {0, 1})
        for (const auto& r : rows)
            QTest::newRow(qPrintable(QString::fromUtf8(r.row) + (language ? QStringLiteral(", en") : QStringLiteral(", zh"))))
                << language << int(r.option) << r.path << QString::fromUtf8(r.window) << r.dialog;
}

void TestReach::commandsOpenByKeysOnlyWithTheirOption()
{
    QFETCH(int, language);
    QFETCH(int, option);
    QFETCH(QStringList, path);
    QFETCH(QString, window);
    QFETCH(bool, dialog);
    GLanguageFlag = language;

    // Off: the menu's own definition, the command out of reach.
    setOption(Option(option), false);
    {
        TfrmMain& w = showMain();
        QVERIFY(!typeMenuPath(w, path));
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(!shownNamed(window));
    }
    main.reset();

    // On (as the next login finds it): typed through to the window.
    setOption(Option(option), true);
    TfrmMain& w = showMain();
    // A dialog runs a loop of its own: a queued step, run again until the dialog stands, notes and closes it.
    QString modal;
    bool stepRan = false;
    int rounds = 0;
    std::function<void()> step = [&] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m && ++rounds < 1000) {
            QTimer::singleShot(0, &w, step);
            return;
        }
        stepRan = true;
        if (m) {
            modal = m->objectName();
            if (auto* d = qobject_cast<QDialog*>(m))
                d->reject();
        }
    };
    if (dialog)
        QTimer::singleShot(0, &w, step);
    QVERIFY(typeMenuPath(w, path));
    if (dialog) {
        QVERIFY(stepRan);
        QCOMPARE(modal, window);
    } else {
        QWidget* opened = shownNamed(window);
        QVERIFY2(opened, qPrintable(window));
        QVERIFY(w.mdiArea->isAncestorOf(opened));
    }
    QVERIFY2(boxes->messagesOfKind(mbkError).isEmpty(), qPrintable(boxes->messages().join(QLatin1Char('\n'))));
}

void TestReach::startPageTilesFollowTheOptions_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("on");
    QTest::newRow("zh, off") << 0 << false;
    QTest::newRow("zh, on") << 0 << true;
    QTest::newRow("en, off") << 1 << false;
    QTest::newRow("en, on") << 1 << true;
}

void TestReach::startPageTilesFollowTheOptions()
{
    QFETCH(int, language);
    QFETCH(bool, on);
    GLanguageFlag = language;
    GUseProduce = GUseCRM = GUseReturnOrder = GPosAccount = on;
    TfrmMain& w = showMain();
    auto* page = qobject_cast<TfrmGuidForm*>(w.frmGuidForm.data());
    QVERIFY(page);
    TTileControl* workbench = page->frmframsysmsg1->dtxTile1;
    for (const char* tile : {"NSC", "NKH", "nqt"}) {
        TTileItem* t = workbench->item(QLatin1String(tile));
        QVERIFY2(t, tile);
        QCOMPARE(t->tileVisible(), on);
    }
    // The groups of the navigation bar follow their menus.
    for (const char* group : {"bgKH", "bgQT"}) {
        auto* b = page->findChild<QToolButton*>(QLatin1String(group));
        QVERIFY2(b, group);
        QCOMPARE(b->isVisibleTo(page), on);
    }
    if (!on)
        return;
    // Production's frame, reached from its workbench tile, opens the bill of materials.
    TTileItem* sc = workbench->item(QStringLiteral("NSC"));
    sc->click();
    auto* frame = qobject_cast<TfrmTileFram*>(sc->detailControl.data());
    QVERIFY(frame);
    TTileItem* bom = frame->dtxTile1->item(QStringLiteral("NSCMaterail"));
    QVERIFY(bom && bom->tileVisible() && bom->isEnabled());
    bom->click();
    QVERIFY(shownNamed(QStringLiteral("frmSCBom")));
    // The return orders' reports show in the purchase and sales report frames.
    for (const auto& [group, sub, tile] : {std::tuple{"NJH", "NJHReport", "N93"}, std::tuple{"NXS", "NXSReport", "N101"}}) {
        TTileItem* t = workbench->item(QLatin1String(group));
        QVERIFY2(t, group);
        t->click();
        auto* f = qobject_cast<TfrmTileFram*>(t->detailControl.data());
        QVERIFY2(f, group);
        TTileItem* s = f->dtxTile1->item(QLatin1String(sub));
        QVERIFY2(s, sub);
        s->click();
        auto* reports = qobject_cast<TfrmTileFram*>(s->detailControl.data());
        QVERIFY2(reports, sub);
        QVERIFY2(reports->dtxTile1->item(QLatin1String(tile))->tileVisible(), tile);
    }
}

void TestReach::altOpensEveryTopMenuAtTheFirstSize_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QSize>("size");   // empty: the size the main window opens at
    QTest::newRow("zh, first size") << 0 << QSize();
    QTest::newRow("en, first size") << 1 << QSize();
    QTest::newRow("zh, narrow") << 0 << QSize(640, 480);
    QTest::newRow("en, narrow") << 1 << QSize(640, 480);
}

// With every option of the account set on, the top menus do not all fit the menu bar at the
// main window's own size: Alt with each top menu's key still opens that menu, those behind
// the bar's overflow button too, with the start page open as after the login.
void TestReach::altOpensEveryTopMenuAtTheFirstSize()
{
    QFETCH(int, language);
    QFETCH(QSize, size);
    GLanguageFlag = language;
    GUseProduce = true;
    GUseCRM = true;
    GUseReturnOrder = true;
    GPosAccount = true;
    main = std::make_unique<TfrmMain>();
    TfrmMain& w = *main;
    if (!size.isEmpty())
        w.resize(size);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(w.frmGuidForm);
    QStringList overflowed;
    int opened = 0;
    for (QAction* top : w.menuBar()->actions()) {
        if (!top->isVisible() || !top->menu())
            continue;
        const QKeySequence mnemonic = QKeySequence::mnemonic(top->text());
        if (mnemonic.isEmpty())
            continue;   // a top menu without a key of its own
        if (!w.menuBar()->rect().contains(w.menuBar()->actionGeometry(top)))
            overflowed << top->objectName();
        QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
        QTest::keyClick(keys, Qt::Key(mnemonic[0].key()), mnemonic[0].keyboardModifiers());
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY2(menu == top->menu(), qPrintable(top->text() + QStringLiteral(" did not open by ") + mnemonic.toString()));
        closePopups();
        ++opened;
    }
    QCOMPARE(opened, 13);
    QVERIFY2(!overflowed.isEmpty(), "every top menu fits the bar: nothing went through the overflow");
}

BRIMTEK_QTEST_MAIN(TestReach)
#include "tst_reach.moc"
