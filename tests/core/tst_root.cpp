// The root form and its bases on a fresh account set: the show and close sequences,
// rights by case, a failing log, rights checked when an action runs, the keyboard
// rules with simulated keys, the developer keys, grid columns and the print menu.
#include "DataSet.h"
#include "DataSetModel.h"
#include "DmBrim.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "Root.h"
#include "RootDialog.h"
#include "RootMDI.h"
#include "SqlUtil.h"
#include "StartUp.h"
#include "TestServer.h"
#include "DataRoutines.h"
#include "WindowCatalogue.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QTableView>
#include <QToolButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Name of the window's control that holds the widget (an editor inside a grid, the
// line edit inside a date editor).
QString controlName(QWidget* w)
{
    // Climbs from the widget to the direct child of the window. An editor in a grid cell leads
    // through the viewport to the grid and gives "grid". A null widget, or one outside a TfrmRoot,
    // gives an empty name.
    while (w && !qobject_cast<TfrmRoot*>(w->parentWidget()))
        w = w->parentWidget();
    return w ? w->objectName() : QString();
}

// The tests compare this text literally, so a change of the wording in the program has to be made
// here as well.
const QString kRefusal = QStringLiteral("对不起，您没有权限使用该功能，请与后台管理员联系");

// A small module window with one control of every kind the keyboard rules name.
class TfrmRootProbe : public TfrmRootMDI {
public:
    // The order of the add() calls is also the order in which the focus moves, and the tables of
    // the keyboard tests name the neighbours. Inserting or moving a control that takes focus
    // changes their expected targets.
    explicit TfrmRootProbe(QWidget* parent = nullptr) : TfrmRootMDI(QStringLiteral("frmRootProbe"), parent)
    {
        setWindowTitle(QStringLiteral("测试窗口"));
        auto* lay = new QVBoxLayout(this);
        // Adding the widget to the layout makes this window its parent, which controlName() and
        // findChild() rely on. The plain QWidget that comes back is cast to the type just created.
        auto add = [&](QWidget* w, const char* name) {
            w->setObjectName(QString::fromLatin1(name));
            lay->addWidget(w);
            return w;
        };
        eFirst = static_cast<QLineEdit*>(add(new QLineEdit, "eFirst"));
        // A label takes no focus, so Enter in eFirst is expected to skip it and reach eSecond. Its
        // text serves the translation tests.
        lblState = static_cast<QLabel*>(add(new QLabel(QStringLiteral("审核状态")), "lblState"));
        eSecond = static_cast<QLineEdit*>(add(new QLineEdit, "eSecond"));
        mMemo = static_cast<QPlainTextEdit*>(add(new QPlainTextEdit, "mMemo"));
        cbPlain = static_cast<QComboBox*>(add(new QComboBox, "cbPlain"));
        cbPlain->addItems({QStringLiteral("数量"), QStringLiteral("金额")});
        cbKeys = static_cast<QComboBox*>(add(new QComboBox, "cbKeys"));
        // A combo with this property shows its keys translated and keeps the Chinese key as item
        // data. The x and y added next are placeholders that have to be gone once the window is
        // shown.
        cbKeys->setProperty("keyItems", QStringList{QStringLiteral("现金"), QStringLiteral("备注")});
        cbKeys->addItems({QStringLiteral("x"), QStringLiteral("y")});
        model = new QStandardItemModel(3, 2, this);
        // The model gives its field names in the user role of the header, the same names the grid
        // columns below carry.
        model->setHeaderData(0, Qt::Horizontal, QStringLiteral("GoodsName"), Qt::UserRole);
        model->setHeaderData(1, Qt::Horizontal, QStringLiteral("Quantity"), Qt::UserRole);
        // Cells hold row * 10 + column, so row 2, column 1 reads 21 and no two cells are alike.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c)
                model->setItem(r, c, new QStandardItem(QString::number(r * 10 + c)));
        grid = static_cast<TBrimGrid*>(add(new TBrimGrid, "grid"));
        TBrimGridColumn name;
        name.fieldName = QStringLiteral("GoodsName");
        name.title = QStringLiteral("商品名称");
        TBrimGridColumn qty;
        qty.fieldName = QStringLiteral("Quantity");
        // The bar separates two levels of a heading. Each part is translated for itself, so in
        // English this becomes "入库|Quantity" when only the second part has a translation.
        qty.title = QStringLiteral("入库|数量");
        grid->setColumns({name, qty});
        grid->setSourceModel(model);
        list = static_cast<QListWidget*>(add(new QListWidget, "list"));
        list->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        tree = static_cast<QTreeWidget*>(add(new QTreeWidget, "tree"));
        tree->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("商品编号")}));
        tree->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("b")}));
        dDate = static_cast<QDateEdit*>(add(new QDateEdit, "dDate"));
        bButton = static_cast<QPushButton*>(add(new QPushButton(QStringLiteral("新增")), "bButton"));
        eLast = static_cast<QLineEdit*>(add(new QLineEdit, "eLast"));
        // A search edit whose Enter runs the search, as the pick dialogs connect theirs.
        eSearch = static_cast<QLineEdit*>(add(new QLineEdit, "eSearch"));
        // This connection is what sets the edit apart from eFirst: Enter must run the search once
        // and leave the focus here, instead of moving on.
        connect(eSearch, &QLineEdit::returnPressed, this, [this] { ++searchRuns; });
        eMarked = static_cast<QLineEdit*>(add(new QLineEdit, "eMarked"));
        // The mark by which a control without any such connection keeps Enter for itself.
        eMarked->setProperty("ownEnter", true);
        // A date that may stay empty, as the record editors set theirs up.
        dEmpty = static_cast<QDateEdit*>(add(new QDateEdit, "dEmpty"));
        // The minimum date stands for "no date". Qt shows the special value text in place of that
        // date, and the text is a blank because an empty one would switch the feature off.
        dEmpty->setMinimumDate(QDate(1900, 1, 1));
        dEmpty->setSpecialValueText(QStringLiteral(" "));
        dEmpty->setCalendarPopup(true);
        dEmpty->setDate(dEmpty->minimumDate());
        suiDetailMenu->addAction(QStringLiteral("保存列界面"));
        // The counters go up when execute is emitted, so a run that was refused for lack of a
        // right leaves them as they were.
        connect(bAdd, &TBrimAction::execute, this, [this] { ++addRuns; });
        connect(bSave, &TBrimAction::execute, this, [this] { ++saveRuns; });
    }

    // Takes a snapshot in the middle of the show sequence, of the rights tag and of the number of
    // log lines, so a test can tell afterwards what had already happened at that point. The base
    // runs first, which puts "IniForm" before "IniForm:probe" in the trace.
    void IniForm() override
    {
        TfrmRootMDI::IniForm();
        trace(QStringLiteral("IniForm:probe"));
        addTagAtIniForm = bAdd->Tag;
        // An exception leaving this method would break the opening, and the test without a log
        // table wants to see the window open.
        try {
            logRowsAtIniForm = ScalarQuery(DMFM->PADOConnetion1, QStringLiteral("select count(*) from XTUserLog")).toInt();
        } catch (const DbError&) {
            logRowsAtIniForm = -2;   // the log table is gone in one test
        }
    }
    // The tests switch both answers through plain members: whether there is something to print,
    // and whether the window agrees to close.
    bool CanPrint() override { return printable; }
    bool FormCloseQuery() override { return !refuseClose; }

    QLineEdit* eFirst;
    QLabel* lblState;
    QLineEdit* eSecond;
    QPlainTextEdit* mMemo;
    QComboBox* cbPlain;
    QComboBox* cbKeys;
    QStandardItemModel* model;
    TBrimGrid* grid;
    QListWidget* list;
    QTreeWidget* tree;
    QDateEdit* dDate;
    QPushButton* bButton;
    QLineEdit* eLast;
    QLineEdit* eSearch;
    QLineEdit* eMarked;
    QDateEdit* dEmpty;
    int searchRuns = 0;
    bool refuseClose = false;
    int addRuns = 0;
    int saveRuns = 0;
    // -1 means the set-up never ran. For the log count below, 0 or more is the number read and -2
    // a query that failed.
    int addTagAtIniForm = -1;
    int logRowsAtIniForm = -1;
    bool printable = false;
};

// A record editor that keeps an unsaved row when its close is refused, as the
// base-data editors ask in done().
class TfrmEditorProbe : public TfrmRootDialog {
public:
    TfrmEditorProbe() : TfrmRootDialog(QStringLiteral("frmEditorProbe"))
    {
        setWindowTitle(QStringLiteral("编辑窗口"));
        auto* lay = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        lay->addWidget(edit);
    }
    // Esc and close() both end in QDialog's done(), so one override sees either way. Leaving out
    // the base call keeps the dialog open.
    void done(int r) override
    {
        // Counted before the decision, so refused attempts show up too.
        ++asked;
        if (!keepRow)
            TfrmRootDialog::done(r);
    }
    QLineEdit* edit;
    bool keepRow = true;
    int asked = 0;
};

} // namespace

class TestRoot : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void showSequenceInOrder();
    void moduleNameFromTheCatalogue();
    void rights_data();
    void rights();
    void failingLogStillOpensTheWindow();
    void refusedActionsSaySoHoweverReached();
    void keys_data();
    void keys();
    void gridUpLeavesOnlyFromTheBeginning();
    void escapeClosesTheWindow();
    void enterKeepsAControlsOwnRule_data();
    void enterKeepsAControlsOwnRule();
    void refusedCloseWritesNoExitLine_data();
    void refusedCloseWritesNoExitLine();
    void emptyDateOpensTheCalendarOnToday_data();
    void emptyDateOpensTheCalendarOnToday();
    void calendarSpeaksTheLanguageAndMarksToday_data();
    void calendarSpeaksTheLanguageAndMarksToday();
    void developerKeysOnlyForSystemUsers();
    void translationOnShow();
    void keyCombosShowTheirKeysInChinese();
    void mdiWindowFreesItselfAndShowsAgainAnew();
    void dialogBorderFollowsTheSystem();
    void gridColumnsFromRowsOrBuiltIn();
    void columnLayoutOnlyForSystemUsers();
    void printMenuListsTemplatesAndDesigner();
    void catalogueOfAnOpeningReadAtOnce();
    void rightsEditorTranslatesItsNames();

private:
    // The connection belongs to dm, so this may be called only between init() and the end of
    // cleanup().
    QSqlDatabase& db() { return dm->PADOConnetion1; }
    void login(const QString& no, const QString& code, bool system) { testsupport::LogInOperator(db(), no, code, system); }
    QStringList logLines()
    {
        QStringList out;
        // Ordered by LogNo, so the list gives the entries in the order of their numbers, and the
        // tests can compare entry and exit lines as a sequence.
        QSqlQuery q = ExecQuery(db(), "select ActionContent from XTUserLog order by LogNo");
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // Shows the window, made active, and runs the events the show posted.
    void showActive(QWidget* w)
    {
        // Focus and key tests need an active window, since QApplication::focusWidget() reports
        // nothing for an inactive one. A window that posts its own close while showing is closed
        // by the last step here, so tests of a refused window use plain show().
        w->show();
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCoreApplication::processEvents();
    }

    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
};

void TestRoot::init()
{
    // dm comes first because db() reads from it. The login follows the connection to the fresh
    // account set, as it works on that database.
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    login("001", "001", true);
    // Clears hooks a test may have set. Their lambdas refer to local variables of that test, which
    // no longer exist.
    RootHooks() = TRootHooks();
    GLanguageFlag = 0;
}

void TestRoot::cleanup()
{
    // The connection is closed before scratch, which made its database, goes away. dm is released
    // last because db() lives in it.
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
    GLanguageFlag = 0;
    RootHooks() = TRootHooks();
}

void TestRoot::showSequenceInOrder()
{
    {
        // The inner block destroys the window before the log is read again, so the check after it
        // also proves that destroying a closed window adds no second exit line.
        TfrmRootProbe w;
        // Without other settings, both the module number and the data number come from the name
        // given to the constructor.
        QCOMPARE(w.ModuleNo(), QStringLiteral("frmRootProbe"));
        QCOMPARE(w.MDataSQL(), QStringLiteral("frmRootProbe"));
        showActive(&w);
        // The order matters to derived windows: IniForm may rely on the rights being loaded, and
        // the translation comes last so that it also reaches what IniForm has set up.
        QCOMPARE(w.showTrace(), (QStringList{"ApplyImeName", "LoadModuleRights", "IniForm", "IniForm:probe",
                                             "WriteUserLog", "TranslateComponent"}));
        QCOMPARE(w.addTagAtIniForm, 1);     // rights were loaded before the set-up
        QCOMPARE(w.logRowsAtIniForm, 0);    // the log line follows the set-up
        QCOMPARE(logLines(), QStringList{"进入 [测试窗口]"});
        w.close();
    }
    QCOMPARE(logLines(), (QStringList{"进入 [测试窗口]", "退出 [测试窗口]"}));
    QVERIFY(boxes->asked.isEmpty());
}

void TestRoot::moduleNameFromTheCatalogue()
{
    // With a row for this module number, the catalogue's name replaces the window title, here in
    // ModuleCName() and in the log lines.
    ExecQuery(db(), "insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain) values (9101,'frmRootProbe','探针模块',1)");
    TfrmRootProbe w;
    showActive(&w);
    QCOMPARE(w.ModuleCName(), QStringLiteral("探针模块"));
    w.close();
    QCOMPARE(logLines(), (QStringList{"进入 [探针模块]", "退出 [探针模块]"}));
}

void TestRoot::rights_data()
{
    // The grants are right type numbers. As the rows show, 1 lets the user in without enabling any
    // action, 2 goes with bAdd and 7 with bCheck.
    QTest::addColumn<bool>("system");
    QTest::addColumn<bool>("moduleRow");
    QTest::addColumn<QList<int>>("grants");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<bool>("refused");
    const QStringList all = RightsBearingActions();
    // A system user needs no grants: the list is empty and still the whole set of actions is
    // enabled.
    QTest::newRow("system user") << true << true << QList<int>{} << all << false;
    QTest::newRow("view right only") << false << true << QList<int>{1} << QStringList{} << false;
    QTest::newRow("view, add and audit") << false << true << QList<int>{1, 2, 7} << QStringList{"bAdd", "bCheck"}
                                         << false;
    // Without the view right the other grants count for nothing: 2 would enable bAdd, yet no
    // action is enabled and the window is refused.
    QTest::newRow("no view right") << false << true << QList<int>{2, 3} << QStringList{} << true;
    // A window without a catalogue row is not under rights control, so an ordinary user without
    // grants gets the full set.
    QTest::newRow("no module row") << false << false << QList<int>{} << all << false;
}

void TestRoot::rights()
{
    QFETCH(bool, system);
    QFETCH(bool, moduleRow);
    QFETCH(QList<int>, grants);
    QFETCH(QStringList, enabled);
    QFETCH(bool, refused);
    if (moduleRow)
        ExecQuery(db(), "insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain) values (9101,'frmRootProbe','探针模块',1)");
    if (system) {
        login("001", "001", true);
    } else {
        login("101", "u101", false);
        // 9101 is the ModuleId inserted above; it ties the grants to the probe window.
        for (int r : grants)
            ExecQuery(db(), "insert into XTOPRight (UserNo, ModuleId, RightTypeNo) values ('101', 9101, ?)", {r});
    }
    // Created on the heap and watched through a QPointer, because a refused window closes and
    // deletes itself during the test.
    QPointer<TfrmRootProbe> w = new TfrmRootProbe;
    w->setAttribute(Qt::WA_DeleteOnClose);
    // Plain show() and not showActive(): processing events here would already run the posted close
    // of a refused window, and the checks below would find it gone.
    w->show();
    QCOMPARE(w->opNoViewRight(), refused);
    // Goes through the whole set of rights-bearing actions, so an action enabled without a grant
    // fails as surely as a missing one. Tag holds the right as 1 or 0, and enabled agrees with it
    // after opening.
    for (const QString& a : RightsBearingActions()) {
        QCOMPARE(w->actionByName(a)->isEnabled(), enabled.contains(a));
        QCOMPARE(w->actionByName(a)->Tag, enabled.contains(a) ? 1 : 0);
    }
    QVERIFY(w->showTrace().contains("IniForm:probe"));   // the set-up runs even when refused
    if (refused) {
        QCOMPARE(boxes->messages(), QStringList{kRefusal});
        QTRY_VERIFY(w.isNull());                          // the posted close ran
        QCOMPARE(logLines(), QStringList{"进入 [探针模块]"});  // entry line, no exit line
    } else {
        QVERIFY(boxes->asked.isEmpty());
        QVERIFY(w->isVisible());
        w->close();
        QTRY_VERIFY(w.isNull());
        // One entry line and one exit line.
        QCOMPARE(logLines().size(), 2);
    }
}

void TestRoot::failingLogStillOpensTheWindow()
{
    // With its table gone, writing the entry line fails in the middle of the show sequence.
    ExecPlain(db(), "drop table XTUserLog");
    TfrmRootProbe w;
    showActive(&w);
    QVERIFY(w.isVisible());
    // The translation follows the log step, so finding it in the trace shows that the sequence
    // went on to its end.
    QVERIFY(w.showTrace().contains("TranslateComponent"));
    // One message for one failed line; the failure is reported but does not close the window or
    // take away its rights.
    QCOMPARE(boxes->messagesOfKind(mbkError), QStringList{"日志写入错误，连接服务器失败或日志已满"});
    QVERIFY(w.bAdd->isEnabled());
}

void TestRoot::refusedActionsSaySoHoweverReached()
{
    ExecQuery(db(), "insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain) values (9101,'frmRootProbe','探针模块',1)");
    login("101", "u101", false);
    // Just the view right: the window opens, but bAdd has no right behind it.
    ExecQuery(db(), "insert into XTOPRight (UserNo, ModuleId, RightTypeNo) values ('101', 9101, 1)");
    TfrmRootProbe w;
    w.bAdd->setShortcut(QKeySequence(Qt::Key_F2));
    w.bSave->setShortcut(QKeySequence(Qt::Key_F3));
    showActive(&w);
    QCOMPARE(w.bAdd->Tag, 0);
    w.eFirst->setFocus();
    QTest::keyClick(w.eFirst, Qt::Key_F2);          // the key of the disabled action says why
    QCOMPARE(boxes->messages(), QStringList{kRefusal});
    boxes->clear();
    // A window that switches its actions by its own state enables bAdd again.
    w.bAdd->setEnabled(true);
    QTest::keyClick(w.eFirst, Qt::Key_F2);          // by key
    w.bAdd->trigger();                              // by button or menu
    // run() tells its caller about the refusal by returning false.
    QVERIFY(!w.bAdd->run());                        // by code
    QCOMPARE(w.addRuns, 0);
    QCOMPARE(boxes->messages(), (QStringList{kRefusal, kRefusal, kRefusal}));
    // An action without a right runs.
    QTest::keyClick(w.eFirst, Qt::Key_F3);
    QCOMPARE(w.saveRuns, 1);
    // Printing from the print menu needs the print right too.
    boxes->clear();
    // Gives the window something to print, so that the refusal can come only from the missing
    // print right.
    w.printable = true;
    bool designed = false;
    RootHooks().openReportDesigner = [&](TfrmRoot*) { designed = true; };
    w.LoadPrintMenu();
    // The menu entry is found by its object name and not by its caption, which changes with the
    // language.
    w.PrintMenuClick(w.suiPrintMenu->findChild<QAction*>("Designer"));
    QVERIFY(!designed);
    QCOMPARE(boxes->messages(), QStringList{kRefusal});
}

void TestRoot::keys_data()
{
    // Each row names the control with the focus, the key, and the control that must have the focus
    // afterwards. The targets follow the order in which the probe adds its controls; the modifiers
    // are held as int to fit a simple column.
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("to");
    const int none = Qt::NoModifier;
    QTest::newRow("Enter in an edit moves on") << "eFirst" << int(Qt::Key_Return) << none << "eSecond";
    // Keypad keys arrive with the keypad modifier set, which must not make this Enter different
    // from the main one.
    QTest::newRow("keypad Enter too") << "eFirst" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "eSecond";
    QTest::newRow("Enter on a button moves on") << "bButton" << int(Qt::Key_Return) << none << "eLast";
    QTest::newRow("Enter in a memo stays") << "mMemo" << int(Qt::Key_Return) << none << "mMemo";
    QTest::newRow("Enter in a grid stays") << "grid" << int(Qt::Key_Return) << none << "grid";
    QTest::newRow("Enter in a tree stays") << "tree" << int(Qt::Key_Return) << none << "tree";
    QTest::newRow("Down in an edit moves on") << "eFirst" << int(Qt::Key_Down) << none << "eSecond";
    QTest::newRow("Up in an edit moves back") << "eSecond" << int(Qt::Key_Up) << none << "eFirst";
    QTest::newRow("Up in a memo stays") << "mMemo" << int(Qt::Key_Up) << none << "mMemo";
    QTest::newRow("Down in a memo stays") << "mMemo" << int(Qt::Key_Down) << none << "mMemo";
    QTest::newRow("Down in a combo moves on") << "cbPlain" << int(Qt::Key_Down) << none << "cbKeys";
    // Alt+Down is the usual key for opening a combo's list, so it has to stay with the control
    // while plain Down moves on.
    QTest::newRow("Alt+Down in a combo stays") << "cbPlain" << int(Qt::Key_Down) << int(Qt::AltModifier) << "cbPlain";
    QTest::newRow("Up in a key combo stays") << "cbKeys" << int(Qt::Key_Up) << none << "cbKeys";
    QTest::newRow("Down in a grid stays") << "grid" << int(Qt::Key_Down) << none << "grid";
    QTest::newRow("Up in a tree stays") << "tree" << int(Qt::Key_Up) << none << "tree";
    // The list is placed on its first item before the key is sent. Up has nowhere to go inside it
    // and leaves for the control before it, the grid.
    QTest::newRow("Up from the first list item leaves") << "list" << int(Qt::Key_Up) << none << "grid";
    QTest::newRow("Down from the first list item stays") << "list" << int(Qt::Key_Down) << none << "list";
    QTest::newRow("Up in a date editor moves back") << "dDate" << int(Qt::Key_Up) << none << "tree";
    // The developer keys also need Alt; without it this combination must not move the focus.
    QTest::newRow("Ctrl+Shift+A changes nothing") << "eFirst" << int(Qt::Key_A)
                                                  << int(Qt::ControlModifier | Qt::ShiftModifier) << "eFirst";
}

void TestRoot::keys()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, to);
    TfrmRootProbe w;
    showActive(&w);
    auto* start = w.findChild<QWidget*>(from);
    QVERIFY(start);
    start->setFocus();
    // The rules for leaving a list depend on the current item, so the row is set explicitly to the
    // first.
    if (auto* list = qobject_cast<QListWidget*>(start))
        list->setCurrentRow(0);
    // The focus may land on a widget inside the control, so the names are compared through
    // controlName(). The macro repeats the check until the focus has settled.
    QTRY_COMPARE(QApplication::focusWidget() ? controlName(QApplication::focusWidget()) : QString(), from);
    // The key goes to the widget that really has the focus, as a typed key would, and not to the
    // container around it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(controlName(QApplication::focusWidget()), to);
    QVERIFY(w.isVisible());
}

void TestRoot::gridUpLeavesOnlyFromTheBeginning()
{
    TfrmRootProbe w;
    showActive(&w);
    w.grid->setFocus();
    // The grid shows its proxy model, so a current index has to be made from the proxy and not
    // from the source model.
    w.grid->setCurrentIndex(w.grid->proxy()->index(0, 0));
    QVERIFY(w.grid->atBeginning());     // right after opening
    // From here the sequence is Down to row 1, Up to row 0, Up again without moving, and a further
    // Up that leaves. A user who holds Up is thus stopped at the top row before the focus moves
    // on.
    QTest::keyClick(w.grid, Qt::Key_Down);
    QCOMPARE(w.grid->currentIndex().row(), 1);
    QCOMPARE(controlName(QApplication::focusWidget()), QStringLiteral("grid"));
    QTest::keyClick(w.grid, Qt::Key_Up);     // back to the first row
    QCOMPARE(w.grid->currentIndex().row(), 0);
    QCOMPARE(controlName(QApplication::focusWidget()), QStringLiteral("grid"));
    QTest::keyClick(w.grid, Qt::Key_Up);     // on the first row: sets the flag, stays
    QCOMPARE(controlName(QApplication::focusWidget()), QStringLiteral("grid"));
    QTest::keyClick(w.grid, Qt::Key_Up);     // now it leaves
    QCOMPARE(controlName(QApplication::focusWidget()), QStringLiteral("cbKeys"));
    // Down never leaves, even from the last row.
    w.grid->setFocus();
    // Row 2 is the last of the model's three rows.
    w.grid->setCurrentIndex(w.grid->proxy()->index(2, 0));
    QTest::keyClick(w.grid, Qt::Key_Down);
    QCOMPARE(controlName(QApplication::focusWidget()), QStringLiteral("grid"));
    // A grid without data moves on like any other control.
    w.grid->setSourceModel(nullptr);
    w.grid->setFocus();
    QTest::keyClick(w.grid, Qt::Key_Down);
    // list is the control added after the grid, so that is where Down leads.
    QCOMPARE(controlName(QApplication::focusWidget()), QStringLiteral("list"));
    // A list box lets Down leave only from its last item.
    w.list->setFocus();
    w.list->setCurrentRow(2);
    QTest::keyClick(w.list, Qt::Key_Down);
    QCOMPARE(controlName(QApplication::focusWidget()), QStringLiteral("tree"));
}

void TestRoot::escapeClosesTheWindow()
{
    QPointer<TfrmRootProbe> w = new TfrmRootProbe;
    showActive(w);
    w->grid->setFocus();
    // The key is sent to the grid, not to the window, to show that Esc works from inside a
    // control.
    QTest::keyClick(w->grid, Qt::Key_Escape);
    QTRY_VERIFY(w.isNull());    // an MDI window frees itself
    QCOMPARE(logLines(), (QStringList{"进入 [测试窗口]", "退出 [测试窗口]"}));
}

void TestRoot::developerKeysOnlyForSystemUsers()
{
    int sqlEditor = 0, upgrade = 0;
    // The counters stand in for the real windows: the test needs to know only whether the key
    // reached the hook, and that the hook was given its owner.
    RootHooks().openSqlEditor = [&](TfrmRoot* owner) { QVERIFY(owner); ++sqlEditor; };
    RootHooks().openUpgradeMaker = [&](TfrmRoot*) { ++upgrade; };
    const auto all = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
    {
        TfrmRootProbe w;
        showActive(&w);
        w.eFirst->setFocus();
        QTest::keyClick(w.eFirst, Qt::Key_A, all);
        QTest::keyClick(w.eFirst, Qt::Key_Z, all);
        // The same letter without Alt: the count below must stay at 1.
        QTest::keyClick(w.eFirst, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(sqlEditor, 1);
        QCOMPARE(upgrade, 1);
    }
    // The window is made anew after this login, so it opens as an ordinary user's window.
    login("101", "u101", false);
    {
        TfrmRootProbe w;
        showActive(&w);
        w.eFirst->setFocus();
        QTest::keyClick(w.eFirst, Qt::Key_A, all);
        QTest::keyClick(w.eFirst, Qt::Key_Z, all);
        // The counters still hold 1 from the system user, so unchanged values mean the keys did
        // nothing this time.
        QCOMPARE(sqlEditor, 1);
        QCOMPARE(upgrade, 1);
    }
    // Without the windows the keys do nothing at all.
    login("001", "001", true);
    // Default hooks have no function behind them. The keys must cope with that without a message
    // and without closing the window.
    RootHooks() = TRootHooks();
    TfrmRootProbe w;
    showActive(&w);
    w.eFirst->setFocus();
    QTest::keyClick(w.eFirst, Qt::Key_A, all);
    QVERIFY(w.isVisible());
    QVERIFY(boxes->asked.isEmpty());
}

void TestRoot::translationOnShow()
{
    GLanguageFlag = 1;
    TfrmRootProbe w;
    // Replaces the probe's own title with a word whose translation is known.
    w.setWindowTitle(QStringLiteral("现金"));
    showActive(&w);
    QCOMPARE(w.windowTitle(), QStringLiteral("Cash"));
    QCOMPARE(w.lblState->text(), QStringLiteral("Audit State"));
    QCOMPARE(w.bButton->text(), QStringLiteral("Add"));
    QCOMPARE(w.cbPlain->itemText(1), QStringLiteral("Amount"));
    QCOMPARE(w.cbKeys->itemText(0), QStringLiteral("Cash"));
    // What the user reads is translated, but the stored key stays Chinese, so code reading the key
    // gets the same value in either language.
    QCOMPARE(w.cbKeys->itemData(0).toString(), QStringLiteral("现金"));
    QCOMPARE(w.grid->columns().at(0).title, QStringLiteral("Goods name"));
    QCOMPARE(w.grid->proxy()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("入库|Quantity"));
    QCOMPARE(w.tree->topLevelItem(0)->text(0), QStringLiteral("Goods code"));
    QCOMPARE(w.suiDetailMenu->actions().first()->text(), QStringLiteral("Save column layout"));
    QCOMPARE(w.bUnCheck->text(), QStringLiteral("Un-audit"));
    // The trace has the log step ahead of the translation of the window, yet the line is already
    // in English, both the verb and the title.
    QCOMPARE(logLines(), QStringList{"Enter [Cash]"});
}

void TestRoot::keyCombosShowTheirKeysInChinese()
{
    TfrmRootProbe w;
    // Chosen while the combo still holds its placeholders. The refill on show must keep this
    // position and not fall back to the first item.
    w.cbKeys->setCurrentIndex(1);
    showActive(&w);
    QCOMPARE(w.cbKeys->itemText(0), QStringLiteral("现金"));
    QCOMPARE(w.cbKeys->currentIndex(), 1);
    QCOMPARE(w.lblState->text(), QStringLiteral("审核状态"));
}

void TestRoot::enterKeepsAControlsOwnRule_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("searches");
    QTest::newRow("a search edit runs its search") << "eSearch" << "eSearch" << 1;
    QTest::newRow("a marked control keeps Enter") << "eMarked" << "eMarked" << 0;
    QTest::newRow("a plain edit moves on") << "eFirst" << "eSecond" << 0;
    // The focus arrives at the search edit, and the Enter that brought it there must not also
    // start a search: the count stays 0.
    QTest::newRow("the edit before the search moves on") << "eLast" << "eSearch" << 0;
}

void TestRoot::enterKeepsAControlsOwnRule()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, searches);
    TfrmRootProbe w;
    showActive(&w);
    auto* start = w.findChild<QWidget*>(from);
    QVERIFY(start);
    start->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), start);
    // Sent directly to the control, so the result shows how the window's rule and the control's
    // own handling share a single Enter.
    QTest::keyClick(start, Qt::Key_Return);
    QCOMPARE(controlName(QApplication::focusWidget()), to);
    QCOMPARE(w.searchRuns, searches);
    QVERIFY(w.isVisible());
}

void TestRoot::refusedCloseWritesNoExitLine_data()
{
    QTest::addColumn<bool>("editor");
    QTest::addColumn<bool>("byEsc");
    QTest::newRow("window refuses, Esc") << false << true;
    QTest::newRow("window refuses, close") << false << false;
    QTest::newRow("editor keeps its row, Esc") << true << true;
    QTest::newRow("editor keeps its row, close") << true << false;
}

void TestRoot::refusedCloseWritesNoExitLine()
{
    QFETCH(bool, editor);
    QFETCH(bool, byEsc);
    // Both probes are held through their common base, so the closing steps below are the same for
    // the window and the editor.
    QPointer<TfrmRoot> w;
    QString title;
    if (editor) {
        auto* e = new TfrmEditorProbe;
        // The dialog is given the delete-on-close flag so that its end can be seen through the
        // QPointer as well.
        e->setAttribute(Qt::WA_DeleteOnClose);
        w = e;
        title = QStringLiteral("编辑窗口");
    } else {
        auto* p = new TfrmRootProbe;
        p->refuseClose = true;
        w = p;
        title = QStringLiteral("测试窗口");
    }
    showActive(w);
    const QString in = QStringLiteral("进入 [%1]").arg(title);
    const QString out = QStringLiteral("退出 [%1]").arg(title);
    // Tries to close once, in the way the row asks for, and then runs posted events, so that a
    // late close or log line would show before the checks.
    auto tryClose = [&] {
        if (byEsc)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.data(), Qt::Key_Escape);
        else
            w->close();
        QCoreApplication::processEvents();
    };
    tryClose();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    // done() was reached once, so the editor really was asked and the close did not fail for some
    // other reason.
    if (editor)
        QCOMPARE(static_cast<TfrmEditorProbe*>(w.data())->asked, 1);
    QCOMPARE(logLines(), QStringList{in});
    tryClose();   // refused again: still no line
    QCOMPARE(logLines(), QStringList{in});
    // Allowed now: the close happens and writes its one line.
    if (editor)
        static_cast<TfrmEditorProbe*>(w.data())->keepRow = false;
    else
        static_cast<TfrmRootProbe*>(w.data())->refuseClose = false;
    // The third attempt is the first one allowed. The log must then hold a single exit line, not
    // one for each try.
    tryClose();
    QTRY_VERIFY(w.isNull());
    QCOMPARE(logLines(), (QStringList{in, out}));
}

void TestRoot::emptyDateOpensTheCalendarOnToday_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QDate>("shown");   // year and month of the page shown
    const QDate today = QDate::currentDate();
    // 1 January 1900 is the editor's minimum date and so means empty. Opening on that page would
    // put the user more than a century back, so today's month is expected.
    QTest::newRow("empty date") << QDate(1900, 1, 1) << today;
    QTest::newRow("a date") << QDate(2021, 5, 17) << QDate(2021, 5, 17);
}

void TestRoot::emptyDateOpensTheCalendarOnToday()
{
    QFETCH(QDate, date);
    QFETCH(QDate, shown);
    TfrmRootProbe w;
    showActive(&w);
    w.dEmpty->setDate(date);
    w.dEmpty->setFocus();
    // A click on the drop-down arrow opens the calendar.
    QTest::mouseClick(w.dEmpty, Qt::LeftButton, {}, QPoint(w.dEmpty->width() - 6, w.dEmpty->height() / 2));
    QCalendarWidget* calendar = w.dEmpty->calendarWidget();
    QVERIFY(calendar);
    QTRY_VERIFY(calendar->isVisible());
    QCOMPARE(calendar->yearShown(), shown.year());
    QCOMPARE(calendar->monthShown(), shown.month());
    // Moving the page to today must not write today into the editor; an empty date stays empty
    // until the user picks a day.
    QCOMPARE(w.dEmpty->date(), date);   // opening the calendar picks nothing
    // Hides the popup around the calendar, not just the calendar, so that it does not stay open
    // into the next row.
    calendar->window()->hide();
}

void TestRoot::calendarSpeaksTheLanguageAndMarksToday_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QDate>("date");
    // Here the exact day is compared, not just the page: today for an empty date, the date itself
    // otherwise.
    QTest::addColumn<QDate>("selected");   // the day the calendar's cursor rests on
    const QDate today = QDate::currentDate();
    QTest::newRow("Chinese, empty date") << 0 << QDate(1900, 1, 1) << today;
    QTest::newRow("Chinese, a date") << 0 << QDate(2021, 5, 17) << QDate(2021, 5, 17);
    QTest::newRow("English, empty date") << 1 << QDate(1900, 1, 1) << today;
    QTest::newRow("English, a date") << 1 << QDate(2021, 5, 17) << QDate(2021, 5, 17);
}

void TestRoot::calendarSpeaksTheLanguageAndMarksToday()
{
    QFETCH(int, language);
    QFETCH(QDate, date);
    QFETCH(QDate, selected);
    // Keeps the default locale so that the end of the test can put it back; a changed default
    // would carry over into later tests of the same process.
    const QLocale before;
    // The window exists before the language is chosen, as the main window does before
    // the login.
    TfrmRootProbe w;
    // Both calls come after the constructor on purpose, so a calendar that fixed its locale when
    // the window was made would fail below.
    GLanguageFlag = language;
    LoadQtTranslations(language);
    const QLocale expected = language == 0 ? QLocale(QLocale::Chinese, QLocale::China) : QLocale(QLocale::English, QLocale::UnitedStates);
    showActive(&w);
    w.dEmpty->setDate(date);
    w.dEmpty->setFocus();
    QTest::mouseClick(w.dEmpty, Qt::LeftButton, {}, QPoint(w.dEmpty->width() - 6, w.dEmpty->height() / 2));
    QCalendarWidget* calendar = w.dEmpty->calendarWidget();
    QVERIFY(calendar);
    QTRY_VERIFY(calendar->isVisible());
    // Month and day names in the program's language, as the clerk reads them.
    auto* monthButton = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    QVERIFY(monthButton);
    QCOMPARE(monthButton->text(), expected.standaloneMonthName(selected.month()));
    auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    QVERIFY(days);
    QStringList dayNames;
    // Row 0 of the calendar's model holds the headings. They are gathered and searched by content,
    // because the column of a weekday depends on the first day of the week in that locale.
    for (int c = 0; c < days->model()->columnCount(); ++c)
        dayNames << days->model()->index(0, c).data().toString();
    for (int day = 1; day <= 7; ++day)
        QVERIFY2(dayNames.contains(expected.dayName(day, QLocale::ShortFormat)), qPrintable(dayNames.join(u' ')));
    // Today stands out; the cursor rests on today for an empty date, not on the 1st.
    QCOMPARE(calendar->dateTextFormat(QDate::currentDate()).fontWeight(), int(QFont::Bold));
    QVERIFY(calendar->dateTextFormat(QDate::currentDate()).fontUnderline());
    QCOMPARE(calendar->selectedDate(), selected);
    QCOMPARE(w.dEmpty->date(), date);   // opening the calendar picks nothing
    calendar->window()->hide();
    LoadQtTranslations(1);   // no translator, as the other tests have Qt's texts
    QLocale::setDefault(before);
}

void TestRoot::mdiWindowFreesItselfAndShowsAgainAnew()
{
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    // Windows shown with showAsChild() go into this area. The pointer is set back to null before
    // the local area is destroyed at the end of the test.
    SetMainMdiArea(&area);
    QPointer<TfrmRootProbe> first = new TfrmRootProbe;
    first->showAsChild();
    QVERIFY(first->subWindow());
    QCOMPARE(area.subWindowList().size(), 1);
    // The window draws its title bar as a normal sub-window but not in tabbed view, where the
    // second window below is expected to be without one.
    QVERIFY(first->titleBarVisible());
    first->close();
    QTRY_VERIFY(first.isNull());
    // The area may drop the sub-window a little later than the form inside it, hence the repeated
    // check.
    QTRY_COMPARE(area.subWindowList().size(), 0);
    area.setViewMode(QMdiArea::TabbedView);
    QPointer<TfrmRootProbe> second = new TfrmRootProbe;
    second->showAsChild();
    QVERIFY(!second->titleBarVisible());
    // The second window is a new object and has to pass through the whole show sequence again, up
    // to its last step.
    QCOMPARE(second->showTrace().last(), QStringLiteral("TranslateComponent"));
    // Closes the frame and not the form. The form must still go through its own close, so that it
    // is freed and writes its exit line.
    second->subWindow()->close();
    QTRY_VERIFY(second.isNull());
    SetMainMdiArea(nullptr);
    QCOMPARE(logLines(), (QStringList{"进入 [测试窗口]", "退出 [测试窗口]", "进入 [测试窗口]", "退出 [测试窗口]"}));
}

void TestRoot::dialogBorderFollowsTheSystem()
{
    for (bool xp : {true, false}) {
        GIsWindowsXP = xp;
        TfrmRootDialog d(QStringLiteral("frmProbeDialog"));
        // Queued before exec() blocks, so it runs inside the dialog's event loop and ends it.
        QTimer::singleShot(0, &d, [&d] { d.accept(); });
        d.exec();
        QCOMPARE(d.borderWidth(), xp ? 0 : 2);
        // No title was set and there is no module row, so this default title appears, also in the
        // log lines below.
        QCOMPARE(d.windowTitle(), QStringLiteral("frmRoot1"));
    }
    GIsWindowsXP = false;
    // A dialog closed by its buttons writes its exit line as well.
    QCOMPARE(logLines(), (QStringList{"进入 [frmRoot1]", "退出 [frmRoot1]", "进入 [frmRoot1]", "退出 [frmRoot1]"}));
}

void TestRoot::gridColumnsFromRowsOrBuiltIn()
{
    TfrmRootProbe w;
    // No rows exist for this data number, so the call must leave the two columns of the
    // constructor alone instead of emptying the grid.
    w.initDbGrid(w.grid, QStringLiteral("SQLNoRowsHere"));
    QCOMPARE(w.grid->columnCountDefined(), 2);       // the columns built in code stay
    ExecPlain(db(), "insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, CClientName, ClientWidth, "
                    "ReadFlag, ClientVisibleFlag) values "
                    "('SQLProbe', 1, 'Quantity', '数量', '数量', 0, 1, 1), "
                    "('SQLProbe', 2, 'GoodsName', '商品名称', '商品名称', 120, 0, 1)");
    w.initDbGrid(w.grid, QStringLiteral("SQLProbe"));
    QCOMPARE(w.grid->columnCountDefined(), 2);
    QCOMPARE(w.grid->columns().at(0).fieldName, QStringLiteral("Quantity"));
    // The row stores a ClientWidth of 0, which means no width was chosen, and the column gets 90
    // instead.
    QCOMPARE(w.grid->columns().at(0).width, 90);
    QVERIFY(w.grid->columns().at(0).readOnly);
    // Quantity is column 1 in the model but has SerialNo 1 in the rows, so it is shown first:
    // logical column 1 at visual place 0.
    QCOMPARE(w.grid->horizontalHeader()->visualIndex(1), 0);
}

void TestRoot::columnLayoutOnlyForSystemUsers()
{
    ExecPlain(db(), "insert into XTSqlField (DataNo, SerialNo, SqFieldName, CClientName, ClientWidth) values "
                    "('SQLProbe', 1, 'GoodsName', '商品名称', 80), ('SQLProbe', 2, 'Quantity', '数量', 80)");
    login("101", "u101", false);
    TfrmRootProbe w;
    w.initDbGrid(w.grid, QStringLiteral("SQLProbe"));
    // Moves Quantity in front of GoodsName on screen, as dragging the heading would. The order in
    // the model does not change.
    w.grid->horizontalHeader()->moveSection(1, 0);
    w.SaveGridColumns(w.grid, QStringLiteral("SQLProbe"));
    QCOMPARE(boxes->messages(), QStringList{"对不起，只有系统管理员有该权限！"});
    // The refusal has to leave the stored rows as they were, not just show a message.
    QCOMPARE(ScalarQuery(db(), "select SqFieldName from XTSqlField where DataNo='SQLProbe' and SerialNo=1").toString(),
             QStringLiteral("GoodsName"));
    // The same open window is used after the new login, so the right is judged at the time of
    // saving and not when the window was made.
    login("001", "001", true);
    w.SaveGridColumns(w.grid, QStringLiteral("SQLProbe"));
    // The serial numbers now follow the order on screen: Quantity, moved to the front, has number
    // 1.
    QCOMPARE(ScalarQuery(db(), "select SqFieldName from XTSqlField where DataNo='SQLProbe' and SerialNo=1").toString(),
             QStringLiteral("Quantity"));
}

void TestRoot::printMenuListsTemplatesAndDesigner()
{
    TfrmRootProbe w;
    w.LoadPrintMenu();
    QStringList names;
    for (QAction* a : w.suiPrintMenu->actions())
        names << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + ":" + a->text());
    QCOMPARE(names, (QStringList{"-", "Designer:报表设计器"}));

    // Two templates belong to this window's module and the third to another, which must not show
    // in the menu.
    ExecQuery(db(), "insert into XTReport (ReportNo, ReportName, ModuleNo) values (501, '采购订单', 'frmRootProbe'), "
                    "(502, '采购订单(横)', 'frmRootProbe'), (503, '其他', 'frmOther')");
    QStringList printed;
    int designed = 0;
    RootHooks().printReport = [&](TfrmRoot*, const QString& no) { printed << no; };
    // Plays a designer that saves a new template for the calling window before it returns.
    RootHooks().openReportDesigner = [&](TfrmRoot* owner) {
        ++designed;
        ExecQuery(DMFM->PADOConnetion1, "insert into XTReport (ReportNo, ReportName, ModuleNo) values (?,?,?)",
                  {504, QStringLiteral("新模板"), owner->ModuleNo()});
    };
    // The menu was already loaded once. Loading it again must rebuild it, not append to it, so the
    // separator and the designer entry appear once.
    w.LoadPrintMenu();
    names.clear();
    for (QAction* a : w.suiPrintMenu->actions())
        names << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    QCOMPARE(names, (QStringList{"Pm501", "Pm502", "-", "Designer"}));
    // Nothing prints while the window has nothing to print.
    w.suiPrintMenu->actions().first()->trigger();
    QVERIFY(printed.isEmpty());
    w.printable = true;
    // Entry 1 is Pm502, and the hook receives the bare report number "502" without the prefix of
    // the object name.
    w.suiPrintMenu->actions().at(1)->trigger();
    QCOMPARE(printed, QStringList{"502"});
    w.suiPrintMenu->findChild<QAction*>("Designer")->trigger();
    QCOMPARE(designed, 1);
    // Templates 501, 502 and the new 504, the separator and the designer make 5, without a further
    // LoadPrintMenu() from the test.
    QCOMPARE(w.suiPrintMenu->actions().size(), 5);   // the new template shows at once
    QVariantHash vars;
    w.SetReportVariables(vars);
    // The quotes are part of the value: a text variable is handed over as a quoted literal.
    QCOMPARE(vars.value(QStringLiteral("操作员")).toString(), QStringLiteral("'操作员001'"));
}

void TestRoot::rightsEditorTranslatesItsNames()
{
    GLanguageFlag = 1;
    // Both windows get the same rows. Only the one named frmUserRightEdit may translate the data
    // itself; in any other window the cell texts are records and must stay as stored.
    for (const QString& name : {QStringLiteral("frmUserRightEdit"), QStringLiteral("frmOtherList")}) {
        DataSet ds;
        ds.addField(QStringLiteral("RightTypeName"), FieldKind::Text, 50);
        ds.createDataSet();
        for (const char* n : {"新增", "现金", "审核状态"}) {
            ds.append();
            ds.setValue(QStringLiteral("RightTypeName"), QString::fromUtf8(n));
            ds.post();
        }
        // Places the data set on its first record, so the last check can show that walking through
        // the rows to translate them puts the position back.
        ds.setRecNo(1);
        // The model points to ds and the grid to the model. Local objects are destroyed in reverse
        // order, so the window with its grid goes first and the data last.
        DataSetModel model(&ds);
        TfrmRoot w(name);
        auto* grid = new TBrimGrid(&w);
        grid->setSourceModel(&model);
        // Called directly, without showing the window, so no other step of the show sequence can
        // affect the result.
        w.TranslateComponent();
        QStringList names;
        for (int r = 0; r < ds.recordCount(); ++r)
            names << ds.valueAt(r, 0).toString();
        if (name == QLatin1String("frmUserRightEdit"))
            QCOMPARE(names, (QStringList{"Add", "Cash", "Audit State"}));
        else
            QCOMPARE(names, (QStringList{"新增", "现金", "审核状态"}));
        QCOMPARE(ds.recNo(), 1);
    }
}

// What a window reads of the catalogue while it opens comes from the one read at the
// start of the opening: a change made meanwhile shows at the next opening, and past the
// opening every reader reads for itself again.
void TestRoot::catalogueOfAnOpeningReadAtOnce()
{
    // The field and report rows go in with the higher number first, so the checks below prove
    // sorting by number. The null caption and width of Quantity have to arrive as an empty text
    // and 0.
    ExecPlain(db(), "insert into XTSqlData (DataNo, Name, DataType, DataSql) values ('SQLProbe', 'p', 'p', 'select 1 as Quantity');"
                    "insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, CClientName, ClientWidth, "
                    "ReadFlag, KeyFlag, ClientVisibleFlag) values "
                    "('SQLProbe', 2, 'GoodsName', '商品名称', 100, '品名', 120, 0, 0, 1), "
                    "('SQLProbe', 1, 'Quantity', '数量', 80, null, null, 1, 1, 0);"
                    "insert into XTReport (ReportNo, ReportName, ModuleNo) values (512, '乙', 'frmRootProbe'), "
                    "(511, '甲''s', 'frmRootProbe'), (513, '其他', 'frmOther');"
                    "insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain) values (9102, 'frmRootProbe', '探针', 1)");
    TfrmRootProbe w;
    auto menu = [&] {
        w.LoadPrintMenu();
        QStringList names;
        for (QAction* a : w.suiPrintMenu->actions())
            names << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + ":" + a->text());
        return names;
    };
    {
        // While this object lives, the readers below answer from what it read when it was made,
        // for this module and this data number.
        WindowCatalogueScope opening(QStringLiteral("frmRootProbe"), QStringLiteral("SQLProbe"));
        QVERIFY(OpeningCatalogue());
        QCOMPARE(OpeningCatalogue()->moduleName, QStringLiteral("探针"));
        // Empties the tables while the opening is under way. Whatever is still found after this
        // can come only from the earlier read.
        ExecPlain(db(), "delete from XTSqlField; delete from XTSqlData; delete from XTReport; delete from XTModule");
        QString sql;
        // Asked in lower case on purpose: the data number must match whatever its case.
        QVERIFY(GetModuleSQL(QStringLiteral("sqlprobe"), sql));
        QCOMPARE(sql, QStringLiteral("select 1 as Quantity"));
        const QList<SqlFieldRow> rows = ReadModuleFieldRows(QStringLiteral("SQLProbe"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).sqFieldName, QStringLiteral("Quantity"));
        // The two set flags and the cleared one are checked together, so flags read from the wrong
        // column would show.
        QVERIFY(rows.at(0).readFlag && rows.at(0).keyFlag && !rows.at(0).clientVisibleFlag);
        QCOMPARE(rows.at(0).clientWidth, 0);
        QCOMPARE(rows.at(0).cClientName, QString());
        QCOMPARE(rows.at(1).cClientName, QStringLiteral("品名"));
        QCOMPARE(rows.at(1).fieldWidth, 100);
        QString key;
        QVERIFY(GetModuleKeyField(QStringLiteral("SQLProbe"), key));
        QCOMPARE(key, QStringLiteral("Quantity"));
        // Built from the deleted rows: 511 before 512, the apostrophe in the name intact, and 513
        // of the other module left out.
        QCOMPARE(menu(), (QStringList{"Pm511:甲's", "Pm512:乙", "-", "Designer:报表设计器"}));
        // Another data number is read for itself.
        QVERIFY(!GetModuleSQL(QStringLiteral("SQLOther"), sql));
    }
    // The scope has ended, so there is no catalogue to read from and the same questions now meet
    // the empty tables.
    QVERIFY(!OpeningCatalogue());
    QString sql;
    QVERIFY(!GetModuleSQL(QStringLiteral("SQLProbe"), sql));
    QVERIFY(ReadModuleFieldRows(QStringLiteral("SQLProbe")).isEmpty());
    QCOMPARE(menu(), (QStringList{"-", "Designer:报表设计器"}));
    QCOMPARE(boxes->messages().size(), 3);   // "no SQL" for SQLOther, then twice for SQLProbe
}

// As with other test classes declared in a .cpp file, the generated moc code is included behind
// this line.
BRIMTEK_QTEST_MAIN(TestRoot)
#include "tst_root.moc"
