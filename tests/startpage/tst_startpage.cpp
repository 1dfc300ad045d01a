// The start page inside a main window on a fresh account set: the trees mirror and
// prune the main menu, group clicks bring their frames and rebuild their trees, tiles
// follow their commands in both languages and open the same windows, sub-frames are
// made once, the colour and setting commands write their keys and apply them, banner
// pictures and icons load (or stay empty) as they should, and a tile of one page never
// reaches another page that was closed.
#include "AccountBranches.h"
#include "DmBrim.h"
#include "FrameTable.h"
#include "Globals.h"
#include "GuidForm.h"
#include "ImageEx.h"
#include "IniFile.h"
#include "Language.h"
#include "Main/MainCommands.h"
#include "MainForm.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "StartPageInstall.h"
#include "StartPageSupport.h"
#include "TestServer.h"
#include "TileFrames.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QTextBrowser>
#include <QTextBlock>
#include <QScrollBar>
#include <QtTest>

namespace {

// Stands in for a real module window. The object name is the only thing the tests look for,
// through startCountNamed(), so it must equal the name the program would give the real window.
class StartFakeModule : public QWidget {
public:
    StartFakeModule(const QString& name, QWidget* parent) : QWidget(parent)
    {
        setObjectName(name);
        setWindowTitle(name);
        resize(200, 100);
    }
};

// Only these classes get a window factory in init(). Commands for other windows without a factory
// stay disabled, which the tests with NJBGoods rely on.
const QStringList kStartFakes = {QStringLiteral("TfrmSupplierInfo"), QStringLiteral("TfrmQryCKSupplierTotal"),
                                 QStringLiteral("TfrmBuyOrder")};

// allWidgets() also lists hidden widgets and those without a parent, so a duplicate window is
// counted even if it never became visible.
int startCountNamed(const QString& name)
{
    int n = 0;
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == name)
            ++n;
    return n;
}

// What a tree should show for a list of menu items: "depth:caption" per visible item.
void startExpectedMirror(const QList<QAction*>& items, int depth, QStringList& out)
{
    for (QAction* a : items) {
        // Skipping happens before the recursion, so a hidden sub-menu drops out together with its
        // whole content, even if the items inside are visible themselves.
        if (a->isSeparator() || a->text().isEmpty() || !a->isVisible())
            continue;
        out << QStringLiteral("%1:%2").arg(depth).arg(PlainCaption(a->text()));
        // A sub-menu's items follow directly after its own line, one level deeper: a branch "0:A"
        // with an item B gives "0:A", "1:B".
        if (a->menu())
            startExpectedMirror(a->menu()->actions(), depth + 1, out);
    }
}

// Walks in the same order as startExpectedMirror(), parent before children, so the two lists can
// be compared directly. The node passed in gets no line of its own; the callers pass the tree's
// root, which has no counterpart in the menu.
void startTreeLines(QTreeWidgetItem* node, int depth, QStringList& out)
{
    for (int i = 0; i < node->childCount(); ++i) {
        out << QStringLiteral("%1:%2").arg(depth).arg(node->child(i)->text(0));
        startTreeLines(node->child(i), depth + 1, out);
    }
}

// Searches depth first by the command name kept in Qt::UserRole, not by caption, so it works in
// either language. Returns null when no node carries the name.
QTreeWidgetItem* startFindNode(QTreeWidgetItem* node, const QString& name)
{
    if (node->data(0, Qt::UserRole).toString() == name)
        return node;
    for (int i = 0; i < node->childCount(); ++i)
        if (QTreeWidgetItem* found = startFindNode(node->child(i), name))
            return found;
    return nullptr;
}

// Returns null both when no frame has this name and when the frame found is not a tile frame, as
// the cast then fails.
TfrmTileFram* startFrame(TfrmGuidForm* page, const QString& name)
{
    for (TfrmRootFram* f : page->frames)
        if (f->objectName() == name)
            return qobject_cast<TfrmTileFram*>(f);
    return nullptr;
}

// A tile's further frame, opened by a click as the mouse would.
TfrmTileFram* startOpenSub(TfrmTileFram* frame, const QString& tile)
{
    // Accepting a null frame lets calls be nested, as in startOpenSub(startFrame(...), ...); a
    // failed inner lookup then ends in a null result that the caller's QVERIFY reports.
    TTileItem* t = frame ? frame->dtxTile1->item(tile) : nullptr;
    if (!t)
        return nullptr;
    t->click();
    return qobject_cast<TfrmTileFram*>(t->detailControl.data());
}

// The file name's extension selects the format. QVERIFY returns only from this helper when saving
// fails: the test is marked as failed, but the caller goes on.
void startWritePicture(const QString& file, const QColor& colour, QSize size = QSize(10, 10))
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    QVERIFY(img.save(file));
}

// The banner buttons' pictures and their hover pictures, both languages.
void startWriteBannerButtons(const QString& root, const QString& missing = {})
{
    // Five names, with and without the hover "1", with and without "_en", give twenty files, for
    // example NET.png, NET1.png, NET_en.png and NET1_en.png. Chinese ones are red and English ones
    // green, so a pixel tells which set was loaded.
    const QStringList names = {QStringLiteral("NET"), QStringLiteral("bbs"), QStringLiteral("QQ"), QStringLiteral("Help"), QStringLiteral("Color")};
    for (const QString& suffix : {QString(), QStringLiteral("_en")})
        for (const QString& hot : {QString(), QStringLiteral("1")})
            for (const QString& n : names) {
                const QString file = n + hot + suffix + QStringLiteral(".png");
                if (file != missing)
                    startWritePicture(root + QStringLiteral("/Image/") + file, suffix.isEmpty() ? Qt::red : Qt::green);
            }
}

// Produces a file that exists but can't be decoded, to tell a broken picture apart from an absent
// one.
void startWriteGarbage(const QString& file)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("no picture in here");
}

} // namespace

class TestStartPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startPageOpensWithTheMainWindow();
    void treesMirrorTheirBranches_data();
    void treesMirrorTheirBranches();
    void pruningHidesSeparatorsAndEmptySubMenus();
    void doubleClickRunsTheCommand();
    void designBranchShowsAfterItWasSwitchedOn();
    void groupClickBringsItsFrame_data();
    void groupClickBringsItsFrame();
    void tilesFollowTheirCommands_data();
    void tilesFollowTheirCommands();
    void tileClickOpensTheMenuCommandsWindow();
    void subFrameIsCreatedOnce();
    void initialStockFrameShowsNoTile();
    void labelTilesShowAndRunNothing();
    void tilesOfUnbuiltWindowsAreDisabled();
    void colourCommands_data();
    void colourCommands();
    void startsCollapsedOnlyWithTrue_data();
    void startsCollapsedOnlyWithTrue();
    void collapsedBarCommand_data();
    void collapsedBarCommand();
    void tabbedStartCommand_data();
    void tabbedStartCommand();
    void tilesOfASecondPageAfterTheFirstClosed();
    void missingPicturesLeaveOnlyThatPictureEmpty();
    void bannerPicturesFollowTheLanguage_data();
    void bannerPicturesFollowTheLanguage();
    void bannerReplacement_data();
    void bannerReplacement();
    void bannerButtons();
    void groupIconsOfTheIconFolder();
    void escapeLeavesTheStartPageOpen();
    void closedStartPageComesBackAsAtLogin_data();
    void closedStartPageComesBackAsAtLogin();
    void productionIsAWorkbenchTileAsTheManualSays_data();
    void productionIsAWorkbenchTileAsTheManualSays();

private:
    // A main window whose settings file is the test's own; shown by show().
    TfrmMain* makeMain();
    // Returns the page that the main window opened by itself, or null if there is none. It builds
    // the main window only when the test has not already done so with makeMain().
    TfrmGuidForm* show();
    QSqlDatabase& db() { return dm->PADOConnetion1; }

    // Members are destroyed in reverse order, so the main window goes before the folder, the
    // databases and the data module it works with. cleanup() releases them in that same order.
    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TfrmMain> main;
    QList<QUrl> opened;
};

void TestStartPage::initTestCase()
{
    // Sends QStandardPaths to test locations, so that a run neither reads nor changes the user's
    // own files there.
    QStandardPaths::setTestModeEnabled(true);
    InstallStartPage();
}

// Runs before each test function and each of its data rows, so every row starts with its own
// databases, folder and login state. The main window is not created here, because tests first set
// globals or settings that it has to see.
void TestStartPage::init()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    dir = std::make_unique<QTemporaryDir>();
    // Must come before the assignments below, which would otherwise be reset again.
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    // The operator set below needs a user record; "on conflict do nothing" keeps an existing
    // record from making the insert fail.
    ExecQuery(db(), "insert into JBUser (UserNo, UserCode, UserName, SystemFlag) values ('001','001','张三',1) on conflict do nothing");
    GOperatorNo = QStringLiteral("001");
    GOperatorName = QStringLiteral("张三");
    GAccountName = QStringLiteral("测试帐套");
    GLanguageFlag = 0;
    GUseOA = false;
    GPosAccount = false;
    // The lambda captures the class name by value, because the factory is called long after this
    // loop has ended.
    for (const QString& cls : kStartFakes)
        RegisterWindowFactory(cls, [cls](QWidget* owner, int) -> QWidget* {
            return new StartFakeModule(ModuleNameOfClass(cls), owner);
        });
    // The replaced banner lies outside the temporary folder, so without this a file left by
    // bannerReplacement() would show up in later tests.
    QFile::remove(TfrmGuidForm::replacedBannerFile());
    opened.clear();
}

void TestStartPage::cleanup()
{
    // The main window goes first, while the database connection, the settings file and the message
    // box recorder still exist for whatever it does on closing.
    main.reset();
    // Factories are registered globally, so they have to be taken back here or they would outlive
    // the test that needed them.
    for (const QString& cls : kStartFakes)
        UnregisterWindowFactory(cls);
    SetStartPageProgramDir(QString());
    GLanguageFlag = 0;
    // The connection is closed before the scratch databases are released, and the data module that
    // owns it goes last.
    db().close();
    dir.reset();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

TfrmMain* TestStartPage::makeMain()
{
    main = std::make_unique<TfrmMain>();
    // The settings file is set after the constructor and before the window is shown. Tests use
    // that gap: what they write to the file between makeMain() and show() is seen by the start
    // page when it opens.
    GIniFileName = dir->filePath(QStringLiteral("ConfigServer.ini"));
    // Module windows as separate windows, so the start page stays among them.
    WriteIniString(GIniFileName, QStringLiteral("MainForm"), QStringLiteral("MainShowFlag"), QStringLiteral("False"));
    // Replaces the opening of addresses: they are only recorded, no browser starts, and the caller
    // is told it succeeded.
    main->openUrl = [this](const QUrl& url) {
        opened << url;
        return true;
    };
    return main.get();
}

TfrmGuidForm* TestStartPage::show()
{
    if (!main)
        makeMain();
    // A fixed size before showing keeps the layout the same from run to run.
    main->resize(1100, 700);
    main->show();
    return qobject_cast<TfrmGuidForm*>(main->frmGuidForm.data());
}

void TestStartPage::startPageOpensWithTheMainWindow()
{
    TfrmGuidForm* page = show();
    QVERIFY(page);
    QCOMPARE(page->objectName(), QStringLiteral("frmGuidForm"));
    QVERIFY(page->isVisible());
    QVERIFY(page->subWindow());
    QCOMPARE(page->frames.size(), 15);
    // The workbench is the frame a new page starts on.
    QCOMPARE(page->activeFrame()->objectName(), QStringLiteral("frmframsysmsg1"));
    // The start page writes no operation-log line.
    QCOMPARE(ScalarQuery(db(), "select count(*) from XTUserLog").toInt(), 0);
    // "导航窗体" opens a further one.
    auto* second = qobject_cast<TfrmGuidForm*>(main->runCommand(QStringLiteral("N62")));
    QVERIFY(second);
    // The command must not simply bring the existing page forward; the count below confirms that
    // both exist side by side.
    QVERIFY(second != page);
    QCOMPARE(startCountNamed(QStringLiteral("frmGuidForm")), 2);
}

void TestStartPage::treesMirrorTheirBranches_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("branch");
    QTest::addColumn<int>("language");
    // Runs each branch once per language, which makes ten rows. An empty branch name stands for
    // the whole menu bar, the others for a single menu.
    for (int lang : {0, 1}) {
        const char* l = lang ? "en" : "zh";
        QTest::addRow("workbench %s", l) << 0 << QString() << lang;
        QTest::addRow("base data %s", l) << 1 << QStringLiteral("NJB") << lang;
        QTest::addRow("stock %s", l) << 5 << QStringLiteral("NCK") << lang;
        QTest::addRow("reports %s", l) << 8 << QStringLiteral("NReport") << lang;
        QTest::addRow("system %s", l) << 11 << QStringLiteral("NXT") << lang;
    }
}

void TestStartPage::treesMirrorTheirBranches()
{
    QFETCH(int, group);
    QFETCH(QString, branch);
    QFETCH(int, language);
    // The language has to be set before show() builds the window, as menu and tree captions are
    // produced in it.
    GLanguageFlag = language;
    TfrmGuidForm* page = show();
    QVERIFY(page);
    // The workbench tree is filled when the page opens and is checked in that state; the other
    // trees are checked after a click on their group.
    if (group != 0)
        page->groupClick(group);
    QTreeWidget* tree = page->trees[group];
    // Tree names count from one while groups count from zero: group 5 has suiTreeView6.
    QCOMPARE(tree->objectName(), QStringLiteral("suiTreeView%1").arg(group + 1));
    QCOMPARE(tree->topLevelItemCount(), 1);
    // The single root is a translated heading, not a command. The real entries hang below it,
    // which is why both lists start there at depth 0.
    QCOMPARE(tree->topLevelItem(0)->text(0), TranslateText(QStringLiteral("菜单树")));
    const QList<QAction*> items = branch.isEmpty() ? main->menuBar()->actions() : main->commandMenu(branch)->actions();
    QStringList expected, shown;
    startExpectedMirror(items, 0, expected);
    startTreeLines(tree->topLevelItem(0), 0, shown);
    // Two empty lists would compare as equal, so an unexpectedly empty menu must fail here first.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(shown, expected);
    // Captions as the menu shows them, without mnemonics; hidden branches absent.
    if (group == 0) {
        QVERIFY(shown.contains(QStringLiteral("0:") + TranslateText(QStringLiteral("资料管理"))));
        QVERIFY(!shown.contains(QStringLiteral("0:") + TranslateText(QStringLiteral("前台管理"))));
    }
}

void TestStartPage::pruningHidesSeparatorsAndEmptySubMenus()
{
    // The main window is created without being shown, so that the extra menu items are in place
    // before the page reads the menu.
    makeMain();
    QMenu* njb = main->commandMenu(QStringLiteral("NJB"));
    QAction* separator = njb->addSeparator();
    // This sub-menu will hold nothing but a separator. Once that is hidden nothing visible
    // remains, and the sub-menu itself has to disappear too.
    QMenu* empty = njb->addMenu(QStringLiteral("空分支"));
    empty->menuAction()->setObjectName(QStringLiteral("NTestEmpty"));
    QAction* innerSeparator = empty->addSeparator();
    TfrmGuidForm* page = show();
    QVERIFY(page);
    QVERIFY(!separator->isVisible());
    QVERIFY(!innerSeparator->isVisible());
    QVERIFY(!empty->menuAction()->isVisible());
    // Pruning stops at the level that still has something to show: the parent menu keeps its other
    // commands and stays.
    QVERIFY(main->commandMenu(QStringLiteral("NJB"))->menuAction()->isVisible());
    // The workbench saw the sub-menu while it was visible: a node without children,
    // whose double-click runs nothing.
    QTreeWidgetItem* node = startFindNode(page->trees[0]->topLevelItem(0), QStringLiteral("NTestEmpty"));
    QVERIFY(node);
    QCOMPARE(node->childCount(), 0);
    // The window count is taken before the double-click, so the comparison doesn't depend on how
    // many windows are already open.
    const int windows = int(main->mdiArea->subWindowList().size());
    // treeDoubleClick() is given only the tree and works on its current item, so the item has to
    // be selected first.
    page->trees[0]->setCurrentItem(node);
    page->treeDoubleClick(page->trees[0]);
    QCOMPARE(int(main->mdiArea->subWindowList().size()), windows);
    // The next click of its group no longer lists it.
    page->groupClick(1);
    // The group click rebuilds its tree from the menu as it is now, after pruning, so the hidden
    // sub-menu is gone from it.
    QVERIFY(!startFindNode(page->trees[1]->topLevelItem(0), QStringLiteral("NTestEmpty")));
    // No separator of the main menu shows.
    for (QMenu* m : main->menuBar()->findChildren<QMenu*>())
        for (QAction* a : m->actions())
            QVERIFY2(!a->isSeparator() || !a->isVisible(), qPrintable(m->objectName()));
}

void TestStartPage::doubleClickRunsTheCommand()
{
    makeMain();
    // Brings the enabled states of the commands up to date before the page is built, since the
    // nodes are expected to be enabled or disabled like their commands.
    main->refreshCommandStates();
    TfrmGuidForm* page = show();
    page->groupClick(1);
    QTreeWidget* tree = page->trees[1];
    QTreeWidgetItem* root = tree->topLevelItem(0);
    // A branch node does nothing.
    QTreeWidgetItem* branch = startFindNode(root, QStringLiteral("N27"));
    // The node must really have children, otherwise the test would not show that branches are
    // ignored.
    QVERIFY(branch && branch->childCount() > 0);
    tree->setCurrentItem(branch);
    page->treeDoubleClick(tree);
    QCOMPARE(startCountNamed(QStringLiteral("frmSupplierInfo")), 0);
    // The value in Qt::UserRole + 2 differs between the two cases: it becomes 2 on a node whose
    // command was run, as checked further down, and must not be 2 on a branch.
    QVERIFY(branch->data(0, Qt::UserRole + 2).toInt() != 2);
    // A command node clicks its command.
    QTreeWidgetItem* node = startFindNode(root, QStringLiteral("NJBSupplier"));
    QVERIFY(node);
    QVERIFY(!node->isDisabled());
    tree->setCurrentItem(node);
    page->treeDoubleClick(tree);
    // Counting to exactly one proves both that the command ran and that it ran once.
    QCOMPARE(startCountNamed(QStringLiteral("frmSupplierInfo")), 1);
    QCOMPARE(node->data(0, Qt::UserRole + 2).toInt(), 2);
    // A command whose window is not built is disabled, as in the menu.
    QTreeWidgetItem* goods = startFindNode(root, QStringLiteral("NJBGoods"));
    QVERIFY(goods);
    QVERIFY(goods->isDisabled());
}

void TestStartPage::designBranchShowsAfterItWasSwitchedOn()
{
    TfrmGuidForm* page = show();
    page->groupClick(11);
    // The design branch is hidden at first, and hidden menu branches get no node.
    QVERIFY(!startFindNode(page->trees[11]->topLevelItem(0), QStringLiteral("NDesign")));
    main->toggleDesignMenu();
    // The tree keeps what it showed until its group is clicked again.
    QVERIFY(!startFindNode(page->trees[11]->topLevelItem(0), QStringLiteral("NDesign")));
    // Clicking the group that is already active still rebuilds its tree; that is the only way the
    // new branch gets into it.
    page->groupClick(11);
    QTreeWidgetItem* design = startFindNode(page->trees[11]->topLevelItem(0), QStringLiteral("NDesign"));
    QVERIFY(design);
    // Exactly the two visible entries of the design menu appear.
    QCOMPARE(design->childCount(), 2);
    QVERIFY(startFindNode(design, QStringLiteral("SQL1")));
}

void TestStartPage::groupClickBringsItsFrame_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("frame");
    QTest::newRow("bgJB") << 1 << QStringLiteral("frmFramBaseInfo1");
    QTest::newRow("bgCK") << 3 << QStringLiteral("frmFramJH1");
    QTest::newRow("bgBB") << 8 << QStringLiteral("frmFramReport1");
    QTest::newRow("bgYD") << 10 << QStringLiteral("frmframyd1");
    QTest::newRow("bgFZ") << 12 << QStringLiteral("frmframFZGJ1");
    // Group 9 has no frame to bring, so the expected name is that of the finance frame chosen just
    // before.
    QTest::newRow("bgWL does nothing") << 9 << QStringLiteral("frmFramCW1");
}

void TestStartPage::groupClickBringsItsFrame()
{
    QFETCH(int, group);
    TfrmGuidForm* page = show();
    page->groupClick(7);   // finance first
    // Starting from a known frame other than the workbench makes a click without effect
    // recognisable: frame and group must then still be those of group 7.
    QCOMPARE(page->activeFrame()->objectName(), QStringLiteral("frmFramCW1"));
    // Clicks the button itself instead of calling groupClick(), so the connection between the two
    // is tested as well.
    page->groups[group]->click();
    QTEST(page->activeFrame()->objectName(), "frame");
    QCOMPARE(page->activeGroup(), group == 9 ? 7 : group);
    // The group's button is hidden in every row; click() still works on it, as a hidden button
    // only has to be enabled.
    QVERIFY(page->groups[9]->isHidden());
}

void TestStartPage::tilesFollowTheirCommands_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("counter");
    QTest::newRow("zh, no counter") << 0 << false;
    QTest::newRow("zh, counter") << 0 << true;
    QTest::newRow("en, no counter") << 1 << false;
    QTest::newRow("en, counter") << 1 << true;
}

void TestStartPage::tilesFollowTheirCommands()
{
    QFETCH(int, language);
    QFETCH(bool, counter);
    GLanguageFlag = language;
    // Like the language, the counter flag must be set before show(), because the visibility of
    // menu, tiles and groups follows from it.
    GPosAccount = counter;
    TfrmGuidForm* page = show();
    QVERIFY(page);
    int checked = 0;
    for (TfrmRootFram* f : page->frames) {
        auto* frame = qobject_cast<TfrmTileFram*>(f);
        // Not every frame of the page is a tile frame; the others have no tiles to compare.
        if (!frame)
            continue;
        const FrameDef* def = FindFrameDef(frame->frameClass());
        QVERIFY(def);
        // Equal sizes make the index below valid for both lists, and tiles must appear in the
        // order of the definition.
        QCOMPARE(frame->dtxTile1->items().size(), def->tiles.size());
        for (int i = 0; i < def->tiles.size(); ++i) {
            TTileItem* t = frame->dtxTile1->items()[i];
            const QString name = QString::fromUtf8(def->tiles[i].name);
            QCOMPARE(t->objectName(), name);
            const QString where = frame->objectName() + QLatin1Char('.') + name;
            // Three cases, tested in this order: a tile with a menu command copies its visibility
            // and caption; a label tile without a command is shown with its translated design
            // text; a tile with neither stays hidden.
            if (QAction* command = FindMainCommandAction(main.get(), name)) {
                QVERIFY2(t->tileVisible() == command->isVisible(), qPrintable(where));
                QCOMPARE(t->text(), PlainCaption(command->text()));
            } else if (IsLabelTile(name)) {
                QVERIFY2(t->tileVisible(), qPrintable(where));
                QCOMPARE(t->text(), TranslateText(QString::fromUtf8(def->tiles[i].designText)));
            } else {
                QVERIFY2(!t->tileVisible(), qPrintable(where));
            }
            ++checked;
        }
    }
    // Guards against a loop that compares next to nothing, for example when the casts above fail
    // and the frames are skipped.
    QVERIFY(checked > 100);
    // The counter's tile and group go with its menu.
    QCOMPARE(page->frmframsysmsg1->dtxTile1->item(QStringLiteral("nqt"))->tileVisible(), counter);
    // isHidden() looks only at the button's own state, so the result doesn't depend on whether its
    // parent is visible at the moment.
    QCOMPARE(!page->groups[2]->isHidden(), counter);
    QVERIFY(page->groups[6]->isHidden());   // customer relations are not in this program
    // A few captions spelled out.
    TTileItem* supplier = startFrame(page, QStringLiteral("frmFramBaseInfo1"))->dtxTile1->item(QStringLiteral("NJBSupplier"));
    // Fixed words complement the loop above, which compares tile and menu with each other and
    // would miss a caption that is wrong in both.
    QCOMPARE(supplier->text(), language ? QStringLiteral("Suppliers") : QStringLiteral("供应商资料"));
    TTileItem* jxc = page->frmframsysmsg1->dtxTile1->item(QStringLiteral("acJBJXC"));
    QCOMPARE(jxc->text(), language ? QStringLiteral("Purchase, Sales and Stock") : QStringLiteral("进销存"));
}

void TestStartPage::tileClickOpensTheMenuCommandsWindow()
{
    makeMain();
    // Without current command states the supplier tile could not be expected to be enabled further
    // down.
    main->refreshCommandStates();
    TfrmGuidForm* page = show();
    TfrmTileFram* baseInfo = startOpenSub(page->frmframsysmsg1, QStringLiteral("NJB"));
    QVERIFY(baseInfo);
    QCOMPARE(baseInfo->frameClass(), QStringLiteral("TfrmFramBaseInfo"));
    // A sub-frame is named after the tile that opened it: "NJB" plus "DetailControl".
    QCOMPARE(baseInfo->objectName(), QStringLiteral("NJBDetailControl"));
    QVERIFY(page->frmframsysmsg1->dtxTile1->detailShown());
    TTileItem* supplier = baseInfo->dtxTile1->item(QStringLiteral("NJBSupplier"));
    QVERIFY(supplier->isEnabled());
    supplier->click();
    QCOMPARE(startCountNamed(QStringLiteral("frmSupplierInfo")), 1);
    // click() returns nothing, so the window it opened is looked up by name and then compared with
    // the one the menu command returns.
    QWidget* fromTile = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String("frmSupplierInfo"))
            fromTile = w;
    // The menu command shows the same one window.
    QCOMPARE(main->runCommand(QStringLiteral("NJBSupplier")), fromTile);
    // Tile and menu share one window: running the command a second time must find the existing one
    // and not add another.
    QCOMPARE(startCountNamed(QStringLiteral("frmSupplierInfo")), 1);
    // A report tile two frames down, through the report frame.
    TfrmTileFram* reports = startOpenSub(page->frmframsysmsg1, QStringLiteral("NReport"));
    QVERIFY(reports);
    // The report frame opened from the workbench has tiles with frames of their own, so the same
    // helper works one level further down.
    TfrmTileFram* purchasing = startOpenSub(reports, QStringLiteral("NReportJH"));
    QVERIFY(purchasing);
    QCOMPARE(purchasing->frameClass(), QStringLiteral("TfrmframBBCGReport"));
    purchasing->dtxTile1->item(QStringLiteral("N172"))->click();
    QCOMPARE(startCountNamed(QStringLiteral("frmQryCKSupplierTotal")), 1);
    // The separator namesake of that frame is hidden.
    QVERIFY(!purchasing->dtxTile1->item(QStringLiteral("N37"))->tileVisible());
}

void TestStartPage::subFrameIsCreatedOnce()
{
    TfrmGuidForm* page = show();
    TTileControl* tiles = page->frmframsysmsg1->dtxTile1;
    TfrmTileFram* first = startOpenSub(page->frmframsysmsg1, QStringLiteral("NJB"));
    QVERIFY(first);
    QVERIFY(tiles->detailShown());
    // Goes back to the tiles without destroying the sub-frame, which is only put out of sight and
    // stays available for the next click.
    tiles->showTiles();
    QVERIFY(!tiles->detailShown());
    TfrmTileFram* second = startOpenSub(page->frmframsysmsg1, QStringLiteral("NJB"));
    // The same pointer means the sub-frame was reused and not built again.
    QCOMPARE(second, first);
    QVERIFY(tiles->detailShown());
    // The pointer comparison alone would not notice a second frame that was created and left lying
    // around, so the children are counted too.
    QCOMPARE(page->frmframsysmsg1->findChildren<TfrmFramBaseInfo*>().size(), 1);
    // The back button returns to the tiles.
    tiles->findChild<QToolButton*>(QStringLiteral("btnBack"))->click();
    QVERIFY(!tiles->detailShown());
}

void TestStartPage::initialStockFrameShowsNoTile()
{
    TfrmGuidForm* page = show();
    TfrmTileFram* qc = startOpenSub(startFrame(page, QStringLiteral("frmFramBaseInfo1")), QStringLiteral("NJBInitStore"));
    QVERIFY(qc);
    QCOMPARE(qc->frameClass(), QStringLiteral("TfrmframQC"));
    // The tiles exist as objects although none of them is visible; checking the number first keeps
    // the loop from passing on an empty list.
    QCOMPARE(qc->dtxTile1->items().size(), 3);
    for (TTileItem* t : qc->dtxTile1->items())
        QVERIFY2(!t->tileVisible(), qPrintable(t->objectName()));
}

void TestStartPage::labelTilesShowAndRunNothing()
{
    TfrmGuidForm* page = show();
    TTileControl* tiles = page->frmframsysmsg1->dtxTile1;
    // A window opened by mistake would show up as a difference from this count.
    const int windows = int(main->mdiArea->subWindowList().size());
    for (const char* name : {"acXTUseraa", "acJBJXC", "acJBXTReport"}) {
        TTileItem* t = tiles->item(QLatin1String(name));
        QVERIFY(t->tileVisible());
        QVERIFY(t->large);
        t->click();
        // A click on a label must neither open a window nor switch to a detail frame.
        QVERIFY(!tiles->detailShown());
    }
    QCOMPARE(int(main->mdiArea->subWindowList().size()), windows);
    QCOMPARE(tiles->item(QStringLiteral("acXTUseraa"))->text(), QStringLiteral("资料管理"));
    QCOMPARE(tiles->item(QStringLiteral("acJBXTReport"))->text(), QStringLiteral("系统和报表"));
}

void TestStartPage::tilesOfUnbuiltWindowsAreDisabled()
{
    makeMain();
    main->refreshCommandStates();
    TfrmGuidForm* page = show();
    TTileControl* tiles = startFrame(page, QStringLiteral("frmFramBaseInfo1"))->dtxTile1;
    QVERIFY(tiles->item(QStringLiteral("NJBSupplier"))->isEnabled());
    TTileItem* goods = tiles->item(QStringLiteral("NJBGoods"));
    // A command without a registered window factory is disabled, and its tile follows it.
    QVERIFY(!goods->isEnabled());
    const int windows = int(main->mdiArea->subWindowList().size());
    // The click goes straight to the tile, so it must itself refuse to act while disabled.
    goods->click();
    QCOMPARE(int(main->mdiArea->subWindowList().size()), windows);
}

void TestStartPage::colourCommands_data()
{
    QTest::addColumn<QString>("item");
    // Each row names the menu entry, the colour the dialog returns, where the setting is stored,
    // the text expected there and, as the probe, the place on the page where the colour must
    // appear.
    QTest::addColumn<QColor>("chosen");   // invalid: the dialog was cancelled
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("probe");
    const QColor c(0x99, 0xCC, 0xFF);
    // The stored text has blue first and red last: red 99, green CC and blue FF are written as
    // $00FFCC99.
    const QString t = QStringLiteral("$00FFCC99");
    const QString tile = QStringLiteral("TileColor");
    const QString nav = QStringLiteral("ZCDHColor");
    QTest::newRow("small tile colour") << "MenuItem1" << c << tile << "BtOne" << t << "small.begin";
    // A cancelled dialog still writes its key, here with the name clBlack; the entries for the
    // tile control and the page fall back to clWhite.
    QTest::newRow("small tile colour cancelled") << "MenuItem1" << QColor() << tile << "BtOne" << "clBlack" << "small.begin";
    QTest::newRow("small tile border") << "MenuItem2" << c << tile << "BtTwo" << t << "small.border";
    QTest::newRow("small tile end") << "MenuItem3" << c << tile << "BtThree" << t << "small.end";
    QTest::newRow("large tile colour") << "MenuItem5" << c << tile << "BtLOne" << t << "large.begin";
    QTest::newRow("large tile end cancelled") << "MenuItem7" << QColor() << tile << "BtLThree" << "clBlack" << "large.end";
    QTest::newRow("tile text") << "MenuItem9" << c << tile << "BtFont" << t << "font";
    QTest::newRow("tile control cancelled") << "MenuItem15" << QColor() << tile << "DHForm1" << "clWhite" << "control.focused";
    QTest::newRow("tile control begin") << "MenuItem16" << c << tile << "DHForm2" << t << "control.begin";
    QTest::newRow("tile control end cancelled") << "MenuItem17" << QColor() << tile << "DHForm3" << "clWhite" << "control.end";
    QTest::newRow("page") << "MenuItem13" << c << tile << "MainForm" << t << "page";
    QTest::newRow("page cancelled") << "MenuItem13" << QColor() << tile << "MainForm" << "clWhite" << "page";
    QTest::newRow("title colour cancelled") << "N3" << QColor() << nav << "TitleColor1" << "clBlack" << "header.color";
    QTest::newRow("title second colour") << "N4" << c << nav << "TitleColor2" << t << "header.color2";
    QTest::newRow("background") << "N5" << c << nav << "ButtonColor1" << t << "background.color";
    QTest::newRow("pressed second colour") << "N8" << c << nav << "HitButtonColor2" << t << "pressed.color2";
    // A colour that has a name is stored by that name and not as a number, so red becomes clRed.
    QTest::newRow("hot colour") << "N9" << QColor(Qt::red) << nav << "HotButtonColor1" << "clRed" << "hot.color";
}

void TestStartPage::colourCommands()
{
    QFETCH(QString, item);
    QFETCH(QColor, chosen);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, probe);
    TfrmGuidForm* page = show();
    int asked = 0;
    // Takes the place of the colour dialog, which would block the test. It ignores the suggested
    // colour and counts its calls, so a command that asks twice or not at all is noticed.
    page->chooseColor = [&](const QColor&) {
        ++asked;
        return chosen;
    };
    QAction* command = page->menuItem(item);
    QVERIFY(command);
    command->trigger();
    QCOMPARE(asked, 1);
    QTEST(ReadIniString(GIniFileName, section, key), "text");
    // A cancelled choice leads to white for probes beginning with "control" and for "page", and to
    // black for the rest: "control.end" expects white, "large.end" black.
    const QColor expected = chosen.isValid() ? chosen : (probe.startsWith(QLatin1String("control")) || probe == QLatin1String("page")) ? QColor(Qt::white) : QColor(Qt::black);
    // Applied at once: the workbench tiles, the page, the navigation bar.
    TTileControl* tiles = page->frmframsysmsg1->dtxTile1;
    // One small and one large tile are sampled, because the two sizes have separate colour
    // settings.
    TTileItem* small = tiles->item(QStringLiteral("NJH"));
    TTileItem* large = tiles->item(QStringLiteral("acJBJXC"));
    // The colours are read after the command has run, on the page that is already open, so a
    // colour that only took effect on the next start would fail.
    const QHash<QString, QColor> seen = {
        {QStringLiteral("small.begin"), small->gradientBegin},   {QStringLiteral("small.border"), small->border},
        {QStringLiteral("small.end"), small->gradientEnd},       {QStringLiteral("large.begin"), large->gradientBegin},
        {QStringLiteral("large.end"), large->gradientEnd},       {QStringLiteral("font"), small->fontColor},
        {QStringLiteral("control.focused"), tiles->focusedColor}, {QStringLiteral("control.begin"), tiles->gradientBegin},
        {QStringLiteral("control.end"), tiles->gradientEnd},     {QStringLiteral("page"), page->pageColor()},
        {QStringLiteral("header.color"), page->stThirdGroupHeader.color},
        {QStringLiteral("header.color2"), page->stThirdGroupHeader.color2},
        {QStringLiteral("background.color"), page->stThirdGroupBackGround.color},
        {QStringLiteral("pressed.color2"), page->stThirdGroupHeaderPressed.color2},
        {QStringLiteral("hot.color"), page->stThirdGroupHeaderHotTracked.color},
    };
    // A mistyped probe would otherwise yield an invalid colour, whose rgb() is black and could
    // match an expected black by accident.
    QVERIFY(seen.contains(probe));
    // rgb() compares the colour values alone; comparing QColor objects would also take their
    // internal representation into account.
    QCOMPARE(seen.value(probe).rgb(), expected.rgb());
}

void TestStartPage::startsCollapsedOnlyWithTrue_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("collapsed");
    QTest::newRow("True") << "True" << true;
    // The comparison is case sensitive: only the exact spelling "True" collapses the bar.
    QTest::newRow("true") << "true" << false;
    QTest::newRow("False") << "False" << false;
    QTest::newRow("empty") << "" << false;
}

void TestStartPage::startsCollapsedOnlyWithTrue()
{
    QFETCH(QString, stored);
    makeMain();
    // Written between makeMain() and show(), as the page reads this setting while it opens.
    WriteIniString(GIniFileName, QStringLiteral("ZCDHColor"), QStringLiteral("ZCDHForm"), stored);
    TfrmGuidForm* page = show();
    QTEST(page->navCollapsed(), "collapsed");
    // The collapsed bar hides its trees. isVisibleTo() asks about visibility relative to the page,
    // whatever the state of the windows above it.
    QCOMPARE(page->trees[0]->isVisibleTo(page), !page->navCollapsed());
}

void TestStartPage::collapsedBarCommand_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("collapsed");
    QTest::newRow("yes") << mrYes << "True" << true;
    QTest::newRow("no") << mrNo << "False" << false;
}

void TestStartPage::collapsedBarCommand()
{
    QFETCH(int, answer);
    makeMain();
    // Start from the other state, so the command visibly changes it.
    WriteIniString(GIniFileName, QStringLiteral("ZCDHColor"), QStringLiteral("ZCDHForm"),
                   answer == mrYes ? QStringLiteral("False") : QStringLiteral("True"));
    TfrmGuidForm* page = show();
    // Confirms the opposite starting state, without which an unchanged bar could pass for a
    // successful command.
    QCOMPARE(page->navCollapsed(), answer != mrYes);
    boxes->clear();
    // The answer has to be queued before the trigger, because the command asks its question and
    // goes on within that call.
    boxes->answerNext(answer);
    page->menuItem(QStringLiteral("MenuItem19"))->trigger();
    // Comparing the whole list also shows that exactly one question was asked.
    QCOMPARE(boxes->messages(), QStringList{QStringLiteral("是否确定默认最小化左侧菜单导航栏？")});
    QTEST(ReadIniString(GIniFileName, QStringLiteral("ZCDHColor"), QStringLiteral("ZCDHForm")), "stored");
    QTEST(page->navCollapsed(), "collapsed");
}

void TestStartPage::tabbedStartCommand_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("stored");
    QTest::newRow("yes") << mrYes << "True";
    QTest::newRow("no") << mrNo << "False";
}

void TestStartPage::tabbedStartCommand()
{
    QFETCH(int, answer);
    TfrmGuidForm* page = show();
    // Remembered so that the last check can show that the command stores the setting but leaves
    // the running window as it is.
    const QMdiArea::ViewMode mode = main->mdiArea->viewMode();
    boxes->clear();
    boxes->answerNext(answer);
    page->menuItem(QStringLiteral("N11"))->trigger();
    QCOMPARE(boxes->messages(), QStringList{QStringLiteral("是否确定打开软件默认组合窗体界面？")});
    QTEST(ReadIniString(GIniFileName, QStringLiteral("MainForm"), QStringLiteral("MainShowFlag")), "stored");
    QCOMPARE(main->mdiArea->viewMode(), mode);   // only at the next start
}

void TestStartPage::tilesOfASecondPageAfterTheFirstClosed()
{
    makeMain();
    main->refreshCommandStates();
    TfrmGuidForm* first = show();
    // The guarded pointer turns null when the page is destroyed, which a plain pointer would not
    // show.
    QPointer<TfrmGuidForm> firstGuard(first);
    // A sub-frame of the first page exists before it closes.
    QVERIFY(startOpenSub(first->frmframsysmsg1, QStringLiteral("NJB")));
    // The second page is opened while the first still exists, so that anything shared between them
    // would be tied to the first page by now.
    auto* second = qobject_cast<TfrmGuidForm*>(main->runCommand(QStringLiteral("N62")));
    QVERIFY(second);
    // Deleting the sub-window destroys the page inside it at once, whereas close() would leave the
    // deletion to the event loop.
    delete first->subWindow();
    QVERIFY(!firstGuard);
    TfrmTileFram* baseInfo = startOpenSub(second->frmframsysmsg1, QStringLiteral("NJB"));
    QVERIFY(baseInfo);
    // The tile must act through its own page and main window; a leftover link to the destroyed
    // page would fail here.
    baseInfo->dtxTile1->item(QStringLiteral("NJBSupplier"))->click();
    QCOMPARE(startCountNamed(QStringLiteral("frmSupplierInfo")), 1);
    // A fixed frame of the second page too.
    startFrame(second, QStringLiteral("frmFramJH1"))->dtxTile1->item(QStringLiteral("NJHORder"))->click();
    QCOMPARE(startCountNamed(QStringLiteral("frmBuyOrder")), 1);
}

void TestStartPage::missingPicturesLeaveOnlyThatPictureEmpty()
{
    // A program folder of the test's own inside the temporary folder, so it vanishes with it in
    // cleanup().
    const QString root = dir->filePath(QStringLiteral("program"));
    startWritePicture(root + QStringLiteral("/Image/ZDH/0.png"), Qt::red);
    // 1.png is missing, 2.png is no picture
    startWriteGarbage(root + QStringLiteral("/Image/ZDH/2.png"));
    // Picture numbers equal tile positions. These files end in .PNG and the first in .png, so both
    // spellings have to be found where file names are case sensitive.
    for (int i = 3; i < 15; ++i)
        startWritePicture(root + QStringLiteral("/Image/ZDH/%1.PNG").arg(i), Qt::blue);
    // Must be set before show(), because the pictures are loaded while the page is built.
    SetStartPageProgramDir(root);
    TfrmGuidForm* page = show();
    const QList<TTileItem*>& tiles = page->frmframsysmsg1->dtxTile1->items();
    QVERIFY(!tiles[0]->picture().isNull());
    // Position 1 has no file and position 2 an unreadable one; both tiles stay empty in the same
    // way and don't shift the pictures after them.
    QVERIFY(tiles[1]->picture().isNull());
    QVERIFY(tiles[2]->picture().isNull());
    for (int i = 3; i < tiles.size(); ++i)
        QVERIFY2(!tiles[i]->picture().isNull(), qPrintable(tiles[i]->objectName()));
    // Captions and visibility went on after the missing pictures.
    QCOMPARE(tiles[6]->objectName(), QStringLiteral("NJH"));
    QCOMPARE(tiles[6]->text(), PlainCaption(main->commandAction(QStringLiteral("NJH"))->text()));
    QVERIFY(tiles[6]->tileVisible());
    QCOMPARE(tiles[9]->objectName(), QStringLiteral("Nwl"));
    QVERIFY(!tiles[9]->tileVisible());
    QCOMPARE(tiles[3]->objectName(), QStringLiteral("NKH"));
    // The tile did get a picture, which must not make it visible: visibility comes from its
    // command alone.
    QVERIFY(!tiles[3]->tileVisible());   // a hidden command's tile stays hidden
    // No banner pictures in this folder: the buttons stay empty, nothing is said.
    QVERIFY(page->imgGS->Picture().isNull());
    // Nothing was asked or reported through message boxes on account of the absent pictures.
    QVERIFY(boxes->asked.isEmpty());
}

void TestStartPage::bannerPicturesFollowTheLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("missing");   // a picture left out of the folder
    QTest::addColumn<int>("loaded");        // pictures loaded in order, the banner last (11)
    QTest::newRow("zh, all") << 0 << QString() << 11;
    QTest::newRow("en, all") << 1 << QString() << 11;
    // The order is NET, bbs, QQ, Help, Color, then their hover pictures. Loading stops at the
    // first one missing: QQ_en.png is the third, so two are loaded and even the banner at the end
    // stays empty.
    QTest::newRow("en, no English chat picture") << 1 << QStringLiteral("QQ_en.png") << 2;
    // Five normal pictures plus NET1, bbs1 and QQ1 make eight before Help1.png is missed.
    QTest::newRow("zh, no hover help picture") << 0 << QStringLiteral("Help1.png") << 8;
    // Chinese mode never asks for the "_en" files, so one of them missing has no effect.
    QTest::newRow("zh, an English picture missing changes nothing") << 0 << QStringLiteral("QQ_en.png") << 11;
}

void TestStartPage::bannerPicturesFollowTheLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, missing);
    QFETCH(int, loaded);
    const QString root = dir->filePath(QStringLiteral("program"));
    startWriteBannerButtons(root, missing);
    // The banner is blue and has a size of its own, so it can't be mistaken for a button picture.
    startWritePicture(root + QStringLiteral("/Image/MainTop.jpg"), Qt::blue, QSize(40, 8));
    SetStartPageProgramDir(root);
    GLanguageFlag = language;
    TfrmGuidForm* page = show();
    // This list must keep the order in which the page loads its pictures, because the loop below
    // expects the loaded ones to form an unbroken run from the start.
    const QList<QPixmap> pictures = {page->imgGS->Picture(),    page->imgLT->Picture(),    page->imgQQ->Picture(),
                                     page->imgHelp->Picture(),  page->imgYS->Picture(),    page->imgGS->HotPicture(),
                                     page->imgLT->HotPicture(), page->imgQQ->HotPicture(), page->imgHelp->HotPicture(),
                                     page->imgYS->HotPicture(), page->suiImagePanel1->picture()};
    const QColor own = language ? QColor(Qt::green) : QColor(Qt::red);
    for (int i = 0; i < pictures.size(); ++i) {
        QCOMPARE(!pictures[i].isNull(), i < loaded);
        // The banner at index 10 is the same for both languages and blue, so it is left out of the
        // colour check.
        if (i < loaded && i < 10)
            QCOMPARE(pictures[i].toImage().pixelColor(0, 0), own);
    }
}

void TestStartPage::bannerReplacement_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::newRow("a picture chosen") << true;
    QTest::newRow("cancelled") << false;
}

void TestStartPage::bannerReplacement()
{
    QFETCH(bool, chosen);
    const QString root = dir->filePath(QStringLiteral("program"));
    startWriteBannerButtons(root);
    startWritePicture(root + QStringLiteral("/Image/MainTop.jpg"), Qt::blue, QSize(40, 8));
    SetStartPageProgramDir(root);
    const QString picked = dir->filePath(QStringLiteral("mine.png"));
    // Its size of 30 x 6 differs from the 40 x 8 of the shipped banner, so the size alone tells
    // which one is shown.
    startWritePicture(picked, Qt::green, QSize(30, 6));
    TfrmGuidForm* page = show();
    QCOMPARE(page->suiImagePanel1->picture().size(), QSize(40, 8));
    // Replaces the file dialog, which would otherwise wait for the user.
    page->choosePicture = [&] { return chosen ? picked : QString(); };
    page->PopupMenu1->actions().first()->trigger();   // "更换图片"
    // init() removed any earlier copy, so the file can exist here only because this command wrote
    // it.
    QCOMPARE(QFileInfo::exists(TfrmGuidForm::replacedBannerFile()), chosen);
    QCOMPARE(page->suiImagePanel1->picture().size(), chosen ? QSize(30, 6) : QSize(40, 8));
    // The shipped picture is never written.
    QCOMPARE(QImage(root + QStringLiteral("/Image/MainTop.jpg")).size(), QSize(40, 8));
    if (chosen) {
        // A later page prefers the replaced one.
        auto* next = qobject_cast<TfrmGuidForm*>(main->runCommand(QStringLiteral("N62")));
        QVERIFY(next);
        // The second page loads its banner anew, so this shows that the choice was stored and not
        // merely applied to the open page.
        QCOMPARE(next->suiImagePanel1->picture().size(), QSize(30, 6));
    }
}

void TestStartPage::bannerButtons()
{
    makeMain();
    // Both addresses are stored before the page exists; the tests further down expect exactly
    // these to be opened, while the web site address comes from the page itself.
    WriteIniString(GIniFileName, QStringLiteral("MainForm"), QStringLiteral("ForumUrl"), QStringLiteral("https://forum.example.org/"));
    WriteIniString(GIniFileName, QStringLiteral("MainForm"), QStringLiteral("SupportChatUrl"), QStringLiteral("https://chat.example.org/"));
    TfrmGuidForm* page = show();
    QTest::mouseClick(page->imgGS, Qt::LeftButton);
    QTest::mouseClick(page->imgLT, Qt::LeftButton);
    QTest::mouseClick(page->imgQQ, Qt::LeftButton);
    QCOMPARE(opened.size(), 3);
    // The expected value passes through fromUserInput(), which adds a scheme where the text has
    // none; the next check makes sure the result is a web address.
    QCOMPARE(opened[0], QUrl::fromUserInput(TfrmGuidForm::webSiteUrl()));
    QVERIFY(opened[0].scheme().startsWith(QLatin1String("http")));
    QCOMPARE(opened[1], QUrl(QStringLiteral("https://forum.example.org/")));
    QCOMPARE(opened[2], QUrl(QStringLiteral("https://chat.example.org/")));
    // Help runs the main window's help command.
    opened.clear();
    // Messages recorded so far are dropped, so the check below covers the help click alone.
    boxes->clear();
    QTest::mouseClick(page->imgHelp, Qt::LeftButton);
    // The manual shows in the program's help window, no desktop program is asked.
    QVERIFY(opened.isEmpty());
    QVERIFY(boxes->messages().isEmpty());
    QVERIFY(main->helpWindow());
    QVERIFY(main->helpWindow()->isVisible());
    QCOMPARE(main->helpWindow()->shownPage(), TfrmMain::helpFile(GLanguageFlag));
    // At the start page's chapter.
    QTextBrowser* manual = main->helpWindow()->tbManual;
    // Scrolling to the chapter may need the event loop to run, so the check is repeated until it
    // holds or times out. A value above 0 shows that the manual is not at its beginning.
    QTRY_VERIFY(manual->verticalScrollBar()->value() > 0);
    // The text block at the top left corner of the view must be the chapter's heading, which
    // proves that the right place was reached and not just some other one.
    QCOMPARE(manual->cursorForPosition(QPoint(4, 4)).block().text(), QStringLiteral("导航窗体"));
    // The colour button opens the settings menu for the left button only.
    QTest::mousePress(page->imgYS, Qt::RightButton);
    QVERIFY(!page->pmColor->isVisible());
    // Only a press is sent, without a release, as the menu opens on the press.
    QTest::mousePress(page->imgYS, Qt::LeftButton);
    QVERIFY(page->pmColor->isVisible());
    // An open popup menu grabs mouse and keyboard, so it is closed before the test ends.
    page->pmColor->close();
}

void TestStartPage::groupIconsOfTheIconFolder()
{
    const QString root = dir->filePath(QStringLiteral("program"));
    startWritePicture(root + QStringLiteral("/Image/Dico/00.png"), Qt::red, QSize(24, 24));
    // A picture of the wrong size is left out of the list altogether, so the ones after it move
    // up.
    startWritePicture(root + QStringLiteral("/Image/Dico/01.png"), Qt::red, QSize(16, 16));   // passed over
    startWriteGarbage(root + QStringLiteral("/Image/Dico/02.png"));                             // its place stays empty
    startWritePicture(root + QStringLiteral("/Image/Dico/03.png"), Qt::blue, QSize(24, 24));
    startWritePicture(root + QStringLiteral("/Image/DTico/00.png"), Qt::red, QSize(24, 24));
    SetStartPageProgramDir(root);
    TfrmGuidForm* page = show();
    // Of the four files 01.png is dropped and 02.png keeps an empty place, leaving 00, 02 and 03
    // at the positions 0, 1 and 2.
    QCOMPARE(page->suiImageList1.size(), 3);
    QVERIFY(!page->suiImageList1[0].isNull());
    QVERIFY(page->suiImageList1[1].isNull());
    QCOMPARE(page->suiImageList1[2].toImage().pixelColor(1, 1), QColor(Qt::blue));
    QVERIFY(!page->groups[0]->icon().isNull());
    QVERIFY(page->groups[1]->icon().isNull());
    QVERIFY(!page->groups[2]->icon().isNull());
    // Group 3 lies beyond the end of the three-entry list and must simply have no icon.
    QVERIFY(page->groups[3]->icon().isNull());
    // The list for the DTico folder is separate and holds only the one picture written there.
    QCOMPARE(page->imgAction.size(), 1);
    QVERIFY(page->isVisible());
}

void TestStartPage::escapeLeavesTheStartPageOpen()
{
    TfrmGuidForm* page = show();
    // The key goes to a child of the page, as it would for a user working in the tree, and must
    // not close the page on its way up.
    page->trees[0]->setFocus();
    QTest::keyClick(page->trees[0], Qt::Key_Escape);
    QVERIFY(page->isVisible());
    QVERIFY(main->frmGuidForm);
}

void TestStartPage::closedStartPageComesBackAsAtLogin_data()
{
    QTest::addColumn<QString>("display");   // MainShowFlag
    // Both display modes are covered, because sub-windows are shown differently as tabs and as
    // separate windows.
    QTest::newRow("separate windows") << "False";
    QTest::newRow("tabs") << "True";
}

// The clerk closes the start page and brings it back by Window → 导航窗体: it stands as it
// stood after the login, filling the main window's area, on its workbench.
void TestStartPage::closedStartPageComesBackAsAtLogin()
{
    QFETCH(QString, display);
    makeMain();
    // Overrides the "False" that makeMain() wrote, and must do so before show() for the main
    // window to use it.
    WriteIniString(GIniFileName, QStringLiteral("MainForm"), QStringLiteral("MainShowFlag"), display);
    TfrmGuidForm* first = show();
    QVERIFY(first);
    // Sizes of the sub-windows are reliable only once the main window is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    QMdiSubWindow* sub = first->subWindow();
    QVERIFY(sub);
    const bool maximized = sub->isMaximized();
    QVERIFY2(maximized, "the start page fills the area after the login");
    // Checked in addition to isMaximized(), since the flag alone doesn't prove that the geometry
    // followed the viewport.
    QCOMPARE(sub->geometry(), main->mdiArea->viewport()->rect());
    QPointer<TfrmGuidForm> gone(first);
    sub->close();
    // Closing only schedules the deletion, so the test lets the event loop run until the guarded
    // pointer is null. Otherwise the old page could still be counted below.
    QTRY_VERIFY(!gone);
    QVERIFY(main->mdiArea->subWindowList().isEmpty());
    main->commandAction(QStringLiteral("N62"))->trigger();
    QList<TfrmGuidForm*> pages;
    // The new page is found through the list of sub-windows, as triggering the menu action returns
    // no window.
    for (QMdiSubWindow* s : main->mdiArea->subWindowList())
        if (auto* p = qobject_cast<TfrmGuidForm*>(s->widget()))
            pages << p;
    QCOMPARE(pages.size(), 1);
    TfrmGuidForm* again = pages.first();
    QVERIFY(again->isVisible());
    QCOMPARE(again->subWindow()->isMaximized(), maximized);
    QCOMPARE(again->subWindow()->geometry(), main->mdiArea->viewport()->rect());
    // The page has to come back as the active window, not hidden behind another one.
    QCOMPARE(main->mdiArea->activeSubWindow(), again->subWindow());
    QCOMPARE(again->activeFrame()->objectName(), QStringLiteral("frmframsysmsg1"));
}

void TestStartPage::productionIsAWorkbenchTileAsTheManualSays_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("manual");
    QTest::addColumn<QString>("tileWords");    // how the manual names the production tile
    QTest::addColumn<QString>("groupWords");   // a production group it must not promise
    QTest::newRow("zh") << 0 << "manual_zh.html" << "“我的工作台”中出现“生产管理”图块" << "对应的分组";
    // The text is searched in the raw HTML, so the line break inside the English phrase has to
    // match the one in the manual's source.
    QTest::newRow("en") << 1 << "manual_en.html" << "workbench\nshows a Production tile" << "Production menu and its start-page group";
}

// Production switched on: the menu shows 生产管理, the navigation bar has no group of it and
// the workbench's 生产管理 tile brings up the production tiles; the manual's production
// chapter says the same.
void TestStartPage::productionIsAWorkbenchTileAsTheManualSays()
{
    QFETCH(int, language);
    QFETCH(QString, manual);
    QFETCH(QString, tileWords);
    QFETCH(QString, groupWords);
    GLanguageFlag = language;
    // Set before show(), so that the main menu is built with the production branch visible.
    GUseProduce = true;
    TfrmGuidForm* page = show();
    QVERIFY(page);
    QAction* production = main->commandAction(QStringLiteral("NSC"));
    QVERIFY(production->isVisible());
    QCOMPARE(page->groups.size(), 13);
    // No navigation group may carry the caption of the production menu. The caption is taken from
    // the command, so the check holds in both languages.
    for (QToolButton* g : page->groups)
        QVERIFY2(g->text() != PlainCaption(production->text()), qPrintable(g->objectName()));
    TTileItem* tile = page->frmframsysmsg1->dtxTile1->item(QStringLiteral("NSC"));
    QVERIFY(tile);
    QVERIFY(tile->tileVisible());
    // The tile takes its caption from the command, without the menu's mnemonic.
    QCOMPARE(tile->text(), PlainCaption(production->text()));
    TfrmTileFram* frame = startOpenSub(page->frmframsysmsg1, QStringLiteral("NSC"));
    QVERIFY(frame);
    QCOMPARE(frame->frameClass(), QStringLiteral("TfrmFramSC"));
    // The manual's production chapter.
    QFile file(QStringLiteral(BRIMTEK_SOURCE_DIR "/resources/help/") + manual);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    const qsizetype from = html.indexOf(QStringLiteral("<h2 id=\"production\">"));
    // Without the heading the cut below would start at a wrong place, so the test stops here.
    QVERIFY(from >= 0);
    // The chapter runs from its own heading to the next "<h2 ". The search starts at from + 1, as
    // it would otherwise find the chapter's own heading again. Cutting it out keeps words from
    // other chapters from counting.
    const QString chapter = html.mid(from, html.indexOf(QStringLiteral("<h2 "), from + 1) - from);
    QVERIFY2(chapter.contains(tileWords), qPrintable(manual));
    QVERIFY2(!chapter.contains(groupWords), qPrintable(manual));
}

// The test class with its Q_OBJECT macro is declared in this source file, so the generated moc
// code has to be included after it for the slots to be found and linked.
BRIMTEK_QTEST_MAIN(TestStartPage)
#include "tst_startpage.moc"
