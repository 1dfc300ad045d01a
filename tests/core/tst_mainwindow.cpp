// The main window on a fresh account set: the command tree and its registry, the
// one-window rule and the commands that open a new window each time, menu options of
// the account set, the window menu and tabs, the switches of operator and account set,
// help and calculator, and the internal-message poll.
#include "DmBrim.h"
#include "AccountBranches.h"
#include "Globals.h"
#include "IniFile.h"
#include "Main/MainCommands.h"
#include "Main/OARec.h"
#include "MainForm.h"
#include "MessageBoxDialog.h"
#include "Organ.h"
#include "ProgramIcon.h"
#include "RootMDI.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "SchemaVersions.h"
#include "SqlUtil.h"
#include "TestServer.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QTabBar>
#include <QTextBrowser>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// A module window as its subsystem would make it: named after its class, shown in
// the main window's area; it can refuse to close like a window with unsaved changes.
class FakeModule : public QWidget {
public:
    // Takes its object name and its title from the same string. The object name is the part that
    // matters, because countNamed, the journal entries and the tabbed test identify a module by
    // it.
    FakeModule(const QString& name, QWidget* parent) : QWidget(parent)
    {
        setObjectName(name);
        setWindowTitle(name);
        resize(300, 200);
    }
    // While this is true, closeEvent ignores the event, so close() on the window returns false and
    // the window stays, as with a form that holds unsaved work.
    bool refuseClose = false;
    // Borrowed list, null by default, in which case nothing is recorded. It has to outlive the
    // last close event of the module, since closeEvent writes through the pointer.
    QStringList* journal = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        // The entry is written before the refusal is decided, so a refused close is journalled as
        // well. The exit test depends on this when it counts how many windows were asked.
        if (journal)
            *journal << QStringLiteral("close ") + objectName();
        if (refuseClose)
            e->ignore();
        else
            e->accept();
    }
};

// Makes the command that needs cls runnable without its real subsystem. The registration outlasts
// the test that made it, so a class passed here belongs in kFakes too, or must be unregistered by
// the test itself.
void registerFake(const QString& cls)
{
    // cls is captured by value because the factory runs later, when a command is run, after the
    // argument has gone. ModuleNameOfClass gives the window its name: TfrmSupplierInfo becomes
    // frmSupplierInfo.
    RegisterWindowFactory(cls, [cls](QWidget* owner, int) -> QWidget* { return new FakeModule(ModuleNameOfClass(cls), owner); });
}

// Looks through every widget of the process, hidden and nested ones included, and not only the MDI
// area. A second copy of a window is therefore found even if it was made outside the area.
int countNamed(const QString& name)
{
    int n = 0;
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == name)
            ++n;
    return n;
}

// A module window built on the root form, titled as its subsystem would title it.
void registerRootWindow(const QString& cls, const QString& title)
{
    // Both strings are copied into the closure because the factory outlives this call. Unlike
    // registerFake it builds on TfrmRootMDI, for the tests that look at icon, caption, arrangement
    // or the Esc key.
    RegisterWindowFactory(cls, [cls, title](QWidget* owner, int) -> QWidget* {
        auto* w = new TfrmRootMDI(ModuleNameOfClass(cls), owner);
        w->setWindowTitle(title);
        return w;
    });
}

// Answers the exit question and notes what stood open while it was asked.
class ExitAnswer final : public MessageBoxPresenter {
public:
    // Installs itself for the length of its scope. previous_ is read in the initialiser list,
    // before the body replaces the current presenter; read after that call, it would hold this
    // object and the destructor would restore a dangling pointer.
    ExitAnswer(QMdiArea* area, int answer) : area_(area), answer_(answer), previous_(CurrentMessageBoxPresenter())
    {
        SetMessageBoxPresenter(this);
    }
    // Puts back the presenter found at construction, so later questions go where they went before,
    // even when a failed check leaves the test early.
    ~ExitAnswer() override { SetMessageBoxPresenter(previous_); }
    // Answers at once without showing a box. The window count is taken here, during the question,
    // because after w.close() returns it would no longer tell whether windows were closed before
    // or after the answer.
    MessageBoxAnswer present(const MessageBoxRequest& request) override
    {
        asked << request.message;
        openWhenAsked = int(area_->subWindowList().size());
        MessageBoxAnswer a;
        a.result = answer_;
        return a;
    }
    QStringList asked;
    // Stays -1 until a question arrives, which keeps "not asked" apart from "asked with no window
    // open", which gives 0.
    int openWhenAsked = -1;

private:
    QMdiArea* area_;
    int answer_;
    MessageBoxPresenter* previous_;
};

// Collects the message windows that are on screen now. They are top-level widgets and not MDI
// children, and Qt promises no order for the list, so callers must sort or search it.
QList<TfrmOARec*> receiveWindows()
{
    QList<TfrmOARec*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* r = qobject_cast<TfrmOARec*>(w); r && !r->isHidden())
            out << r;
    return out;
}

// The classes cleanup unregisters after each test. One left out would leak into later tests: with
// TfrmUserInfo still registered, NXTUser would be enabled and unbuiltCommandsAreShownDisabled
// would fail.
const QStringList kFakes = {QStringLiteral("TfrmSupplierInfo"), QStringLiteral("TfrmEmployeeInfo"), QStringLiteral("TfrmJHExpense"),
                            QStringLiteral("TfrmQryXSReceiveTotal"), QStringLiteral("TfrmRePayTypeInfo"),
                            QStringLiteral("TfrmUserInfo"), QStringLiteral("TfrmGuidForm"), QStringLiteral("TfrmClientInfo")};

} // namespace

// Qt Test runs init before and cleanup after each test function, and again for each data row, so
// every row starts on its own database and login state. A slot ending in _data supplies the rows
// for the slot of the same name without the suffix.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void commandCaptions_data();
    void commandCaptions();
    void everyCommandSitsInItsMenuWithItsCaption();
    void enabledCommandsHaveAFactory();
    void unbuiltCommandsAreShownDisabled();
    void moduleCommandShowsTheSameWindow();
    void commandsSharingAWindow_data();
    void commandsSharingAWindow();
    void newWindowEachTime_data();
    void newWindowEachTime();
    void menuOptionsFollowTheAccountSet_data();
    void menuOptionsFollowTheAccountSet();
    void branchOptionsShowTheirCommands_data();
    void branchOptionsShowTheirCommands();
    void statusPanelsWhenShown();
    void switchOperatorUpdatesThePanel_data();
    void switchOperatorUpdatesThePanel();
    void switchAccountClosesModuleWindowsFirst();
    void switchAccountStopsWhenAWindowRefuses();
    void switchAccountBringsTheMenuOfTheNewSet();
    void switchAccountWithoutALoginKeepsTheSession();
    void tabbedDisplay();
    void windowActionsNeedAModuleWindow();
    void helpOpensTheManualOfTheLanguage_data();
    void helpOpensTheManualOfTheLanguage();
    void helpMissingNamesTheFileOnly_data();
    void helpMissingNamesTheFileOnly();
    void windowsShowTheProgramIcon();
    void calculatorMissingSaysSo();
    void supportChatSaysWhyNothingOpens_data();
    void supportChatSaysWhyNothingOpens();
    void arrangingLeavesTheTabs_data();
    void arrangingLeavesTheTabs();
    void pollStartsOnlyWithOA_data();
    void pollStartsOnlyWithOA();
    void pollOpensOneWindowPerUnreadRow();
    void pollStopsAfterAFailure();
    void exitAsksEveryWindowFirst_data();
    void exitAsksEveryWindowFirst();
    void escOnTheExitQuestionKeepsEveryWindow();
    void tabbedCaptionNamesTheActiveWindow();
    void f2InTheOwnOrganisationTogglesTheDeveloperMenu();

private:
    // Counts the log rows written for leaving the program. The account set is new for each test,
    // so the count is 0 until an exit goes through and 1 after it.
    int exitLogLines()
    {
        return ScalarQuery(db(), QStringLiteral("select count(*) from XTUserLog where ActionContent = '退出系统'")).toInt();
    }
    // Reaches into dm, so it may be used only between the first line of init and the reset of dm
    // at the end of cleanup.
    QSqlDatabase& db() { return dm->PADOConnetion1; }
    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
};

// Builds the surroundings each main window needs: data module, recording message boxes, a new
// account set and a logged-in operator. A failed check in here makes Qt Test skip the test
// function.
void TestMainWindow::init()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    // The login state lives in globals that survive from test to test. It is reset before the
    // assignments below, which then lay down the operator, the account name and the options the
    // tests start from.
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    // Operator 001 is the one logged in, with the system flag set. Operator 002 is the one
    // switched to and the sender of the polled messages. The conflict clause lets the insert pass
    // if the new set already holds such a row.
    ExecQuery(db(), "insert into JBUser (UserNo, UserCode, UserName, SystemFlag) values ('001','001','张三',1), ('002','002','李四',0) on conflict do nothing");
    GOperatorNo = QStringLiteral("001");
    GOperatorName = QStringLiteral("张三");
    GAccountName = QStringLiteral("测试帐套");
    GLanguageFlag = 0;
    GUseOA = false;
    GPosAccount = false;
}

void TestMainWindow::cleanup()
{
    // The message windows outlive the main window of the test, so they are deleted by hand; left
    // open they would be counted by receiveWindows in the next test. The loop runs over a returned
    // list, so deleting does not disturb it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TfrmOARec*>(w))
            delete w;
    for (const QString& c : kFakes)
        UnregisterWindowFactory(c);
    // The connection is closed before the object that provided the database goes. dm has to go
    // last, because db() dereferences it.
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

void TestMainWindow::commandCaptions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("menu");
    // Each row gives the command name, the exact caption and the menu that holds it; an empty menu
    // means the menu bar itself. Captions are compared character by character, so the space at the
    // end of the one for N181 counts.
    const char* rows[][3] = {
        {"NJB", "资料管理(&A)", ""},
        {"NJBCompany", "本单位信息", "NJB"},
        {"NJBClientLevel", "客户级别", "N27"},
        {"NJBEmployee", "员工资料", "N25"},
        {"NJBPayType", "结算账户", "N28"},
        {"NJBExpense", "费用/收入项目资料", "N49"},
        {"NJBImport", "基本资料导入", "NJB"},
        {"NQT", "前台管理(&B)", ""},
        {"NQTCashierLog", "收银员交接班日志", "NQT"},
        {"NJH", "采购管理(&C)", ""},
        {"N94", "采购退回单明细表", "NJHReport"},
        {"NXS", "销售管理(&D)", ""},
        {"N113", "销售收款单明细表", "NXSReport"},
        {"NCK", "仓库管理(&E)", ""},
        {"NCKCheck", "盘点单（方法一）", "N72"},
        {"NCKInputCheck", "盘点数录入单（方法二）", "N72"},
        {"N21", "退料单明细表", "NCKTakeMaterial"},
        {"N139", "盘点单明细表", "NCKReport"},
        {"NSC", "生产管理(&F)", ""},
        {"MRP2", "MRP运算", "MRP1"},
        {"j1", "加工单汇总表", "NSCReport"},
        {"N3", "加工单明细表", "NSCReport"},
        {"NKH", "客户关系管理(&G)", ""},
        {"N308", "客户跟进明细分析", "NKHReport"},
        {"NCW", "财务管理(&H)", ""},
        {"NCWXSPay", "销售收款单", "NCW"},
        {"N158", "销售收款单明细表", "NCWReport"},
        {"NReport", "报表统计(&I)", ""},
        {"N181", "商品类别采购汇总表 ", "NReportJH"},
        {"N252", "客户催款统计表", "NReportCW"},
        {"Layby1", "Layby单汇总表", "NReportQT"},
        {"frmQryQTDay1", "前台商品类别销售汇总表", "NReportQT"},
        {"NOrderAllMsg", "单据信息汇总表", "NReport"},
        {"NMobile", "移动互联网办公", ""},
        {"N48", "手机端销售汇总表", "N38"},
        {"NFZ", "辅助工具(&J)", ""},
        {"OA3", "OA信息查询", "NFZOA"},
        {"N55", "计算器", "NFZ"},
        {"NXT", "系统管理(&K)", ""},
        {"NXTChangeUeser", "切换操作员", "NXT"},
        {"NXTChangeAccount", "切换帐套", "NXT"},
        {"NXTAccountOptions", "帐套选项", "NXT"},
        {"N298", "制作升级程序", "NDesign"},
        {"N45", "退出系统", "NXT"},
        {"NWindow", "窗口(&L)", ""},
        {"WindowClose1", "关闭窗口(&l)", "NWindow"},
        {"WindowArrange1", "重新排列(&N)", "NWindow"},
        {"N62", "导航窗体", "NWindow"},
        {"N52", "组合窗体", "NWindow"},
        {"NHelp", "帮助(&M)", ""},
        {"NHelpDocunment", "帮助说明", "NHelp"},
        {"QQ1", "在线客服(QQ)", "NHelp"},
        {"NHelpAbount", "关于", "NHelp"},
    };
    for (const auto& r : rows)
        QTest::newRow(r[0]) << QString::fromUtf8(r[0]) << QString::fromUtf8(r[1]) << QString::fromUtf8(r[2]);
}

// Checks one command in a main window that is built but not shown, so the tree has to be complete
// when the constructor returns.
void TestMainWindow::commandCaptions()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, menu);
    TfrmMain w;
    QAction* a = w.commandAction(name);
    QVERIFY2(a, qPrintable(name));
    QCOMPARE(a->objectName(), name);
    QCOMPARE(a->text(), caption);
    // QMenu::actions lists direct entries only. A command placed one submenu too deep or too high
    // therefore fails here even if it is somewhere in the right branch.
    if (menu.isEmpty()) {
        QVERIFY(w.menuBar()->actions().contains(a));
    } else {
        QVERIFY(w.commandMenu(menu));
        QVERIFY(w.commandMenu(menu)->actions().contains(a));
    }
}

// Walks the whole command table and compares it with the actions the window built from it. The row
// checks of commandCaptions are independent of the table; this one catches a table entry that did
// not reach the menu.
void TestMainWindow::everyCommandSitsInItsMenuWithItsCaption()
{
    TfrmMain w;
    QStringList tops;
    int commands = 0;
    for (const MainCommand& c : MainCommandTable()) {
        const QString name = QString::fromUtf8(c.name);
        QAction* a = w.commandAction(name);
        QVERIFY2(a, qPrintable(name));
        QCOMPARE(a->text(), QString::fromUtf8(c.caption));
        // IniForm has not been called and the window is not shown, so the visibility compared here
        // is the table's own flag, before options of the account set are applied.
        QCOMPARE(a->isVisible(), c.visible);
        // parent is a C string and its first character is tested: an empty string marks a
        // top-level menu. tops fills in table order, so the comparison below fixes the order of
        // the menu bar as well.
        if (!*c.parent)
            tops << name;
        if (c.kind != CommandKind::Menu) {
            ++commands;
            const QString target = QString::fromUtf8(c.target);
            // A command may have no window class, but if it names one, the name has to start with
            // Tfrm.
            QVERIFY2(target.isEmpty() || target.startsWith(QLatin1String("Tfrm")), qPrintable(name));
        }
    }
    // Names are unique: the tiles find their command by it.
    QCOMPARE(w.findChildren<QAction*>(QStringLiteral("NJBSupplier")).size(), 1);
    QCOMPARE(tops, (QStringList{"NJB", "NQT", "NJH", "NXS", "NCK", "NSC", "NKH", "NCW", "NReport", "NMobile", "NFZ", "NXT", "NWindow", "NHelp"}));
    // Menus are not counted. Adding or removing a command in the table means changing this number
    // too.
    QCOMPARE(commands, 245);
    // Menu order inside a branch.
    QStringList order;
    for (QAction* a : w.commandMenu(QStringLiteral("NHelp"))->actions())
        order << a->objectName();
    QCOMPARE(order, (QStringList{"NHelpDocunment", "QQ1", "NHelpAbount"}));
}

// Ties the enabled state to the factory registry: an enabled command that should open a window
// must have a factory to make it. The fake is registered before the window is built, so that its
// command is among the enabled ones.
void TestMainWindow::enabledCommandsHaveAFactory()
{
    registerFake(QStringLiteral("TfrmSupplierInfo"));
    TfrmMain w;
    int enabled = 0;
    for (const MainCommand& c : MainCommandTable()) {
        // Menus and plain actions are left out, since the check below is about commands that lead
        // to a window class.
        if (c.kind == CommandKind::Menu || c.kind == CommandKind::Action)
            continue;
        QAction* a = w.commandAction(QString::fromUtf8(c.name));
        if (!a->isEnabled())
            continue;
        ++enabled;
        // A command may borrow the window of another one through sameAs. The target is then read
        // from that other entry; with an empty sameAs the command's own target is used.
        const MainCommand* own = *c.sameAs ? FindMainCommand(QString::fromUtf8(c.sameAs)) : &c;
        QVERIFY2(own, c.name);
        QVERIFY2(WindowFactoryFor(QString::fromUtf8(own->target)), c.name);
    }
    // Without this lower bound the loop would pass just as well if every command were disabled and
    // nothing had been checked.
    QVERIFY(enabled >= 3);
    const QStringList built = BuiltWindowClasses();
    for (const char* cls : {"TfrmOrgan", "TfrmCreateAccount", "TfrmSwitchLanguage", "TfrmSupplierInfo"})
        QVERIFY2(built.contains(QLatin1String(cls)), cls);
    QVERIFY(MissingWindowClasses().contains(QStringLiteral("TfrmGoodsInfo")));
    // A class counts as built as soon as a factory is registered for it, so the fake moves
    // TfrmSupplierInfo out of the missing list, while TfrmGoodsInfo stays in it.
    QVERIFY(!MissingWindowClasses().contains(QStringLiteral("TfrmSupplierInfo")));
}

// No fake is registered here. The commands without a window stay visible but greyed, and running
// one by name returns null as well, so the refusal does not rest on the greyed menu entry alone.
void TestMainWindow::unbuiltCommandsAreShownDisabled()
{
    TfrmMain w;
    for (const char* n : {"NJBGoods", "N90", "NXTUser", "NHelpAbount"}) {
        QAction* a = w.commandAction(QLatin1String(n));
        QVERIFY2(a->isVisible() && !a->isEnabled(), n);
        QVERIFY(!w.runCommand(QLatin1String(n)));
    }
    // A refused command must not leave an empty frame behind in the area.
    QVERIFY(w.mdiArea->subWindowList().isEmpty());
    for (const char* n : {"NXTAccountOptions", "NSwitchLanguage", "NXTChangeUeser", "N55", "NHelpDocunment"})
        QVERIFY2(w.commandAction(QLatin1String(n))->isEnabled(), n);
}

void TestMainWindow::moduleCommandShowsTheSameWindow()
{
    registerFake(QStringLiteral("TfrmSupplierInfo"));
    TfrmMain w;
    w.show();
    // Free windows are needed here: in the tabbed view Qt keeps sub-windows maximised, and the
    // minimise and restore steps below would mean nothing.
    w.setTabbedDisplay(false);
    QWidget* first = w.runCommand(QStringLiteral("NJBSupplier"));
    QVERIFY(first);
    QCOMPARE(first->objectName(), QStringLiteral("frmSupplierInfo"));
    QCOMPARE(w.mdiArea->subWindowList().size(), 1);
    // The area wraps a module in a QMdiSubWindow, which becomes its parent. Minimising and closing
    // act on that frame and not on the module.
    auto* sub = qobject_cast<QMdiSubWindow*>(first->parentWidget());
    QVERIFY(sub);
    sub->showMinimized();
    QVERIFY(sub->isMinimized());
    // Running the command again must return the same pointer and bring the minimised frame back to
    // its normal size, neither left minimised nor maximised.
    QCOMPARE(w.runCommand(QStringLiteral("NJBSupplier")), first);
    QVERIFY(!sub->isMinimized() && !sub->isMaximized());
    QCOMPARE(w.mdiArea->subWindowList().size(), 1);
    // The area's list alone would miss a copy created outside it, so the count is also taken over
    // the whole process.
    QCOMPARE(countNamed(QStringLiteral("frmSupplierInfo")), 1);
    // Closed, the next click makes a new one.
    QPointer<QMdiSubWindow> gone = sub;
    sub->close();
    // The frame is deleted through the event loop and not inside close(), so the check retries
    // until the QPointer reads null. Running the command earlier could still find the old window.
    QTRY_VERIFY(!gone);
    QWidget* again = w.runCommand(QStringLiteral("NJBSupplier"));
    QVERIFY(again);
    QCOMPARE(w.mdiArea->subWindowList().size(), 1);
}

void TestMainWindow::commandsSharingAWindow_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("cls");
    // Each pair names two commands from different menus that lead to one window class.
    QTest::newRow("employee") << "NJBEmployee" << "NQTEmployee" << "TfrmEmployeeInfo";
    QTest::newRow("purchase expense") << "NCWJHExpense" << "NJHExpense" << "TfrmJHExpense";
    QTest::newRow("receipts report") << "N157" << "N112" << "TfrmQryXSReceiveTotal";
}

// The second command has to find the window the first one opened; comparing the pointers shows
// that it was reused and not replaced by another of the same name.
void TestMainWindow::commandsSharingAWindow()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, cls);
    registerFake(cls);
    TfrmMain w;
    w.show();
    QWidget* a = w.runCommand(first);
    QVERIFY(a);
    QCOMPARE(w.runCommand(second), a);
    QCOMPARE(w.mdiArea->subWindowList().size(), 1);
}

// These commands are the exception to the one-window rule: each run gives another window of the
// same class.
void TestMainWindow::newWindowEachTime_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("cls");
    QTest::newRow("结算账户") << "NJBPayType" << "TfrmRePayTypeInfo";
    QTest::newRow("操作员及权限") << "NXTUser" << "TfrmUserInfo";
    QTest::newRow("导航窗体") << "N62" << "TfrmGuidForm";
}

void TestMainWindow::newWindowEachTime()
{
    QFETCH(QString, command);
    QFETCH(QString, cls);
    registerFake(cls);
    TfrmMain w;
    QVERIFY(w.commandAction(command)->isEnabled());
    QWidget* a = w.runCommand(command);
    QWidget* b = w.runCommand(command);
    QVERIFY(a && b && a != b);
    // Both windows carry the same object name. Counting by name over the process works wherever
    // the main window puts them, and shows that the first one survived the second run.
    QCOMPARE(countNamed(ModuleNameOfClass(cls)), 2);
}

void TestMainWindow::menuOptionsFollowTheAccountSet_data()
{
    QTest::addColumn<bool>("useOA");
    QTest::addColumn<bool>("pos");
    QTest::newRow("neither") << false << false;
    QTest::newRow("OA") << true << false;
    QTest::newRow("counter") << false << true;
    QTest::newRow("both") << true << true;
}

void TestMainWindow::menuOptionsFollowTheAccountSet()
{
    QFETCH(bool, useOA);
    QFETCH(bool, pos);
    // The options are set before the window is built, and IniForm is called by hand because this
    // test does not show the window.
    GUseOA = useOA;
    GPosAccount = pos;
    TfrmMain w;
    w.IniForm();
    // The branch is hidden through the action of its menu. With OA off, for example, NFZOA
    // disappears while the command OA3 inside it still reports itself visible, which is checked
    // further down.
    QCOMPARE(w.commandMenu(QStringLiteral("NFZOA"))->menuAction()->isVisible(), useOA);
    QCOMPARE(w.commandMenu(QStringLiteral("NQT"))->menuAction()->isVisible(), pos);
    QCOMPARE(w.commandMenu(QStringLiteral("NReportQT"))->menuAction()->isVisible(), pos);
    // The commands keep their own flags (tiles follow them).
    QVERIFY(w.commandAction(QStringLiteral("NQTShop"))->isVisible());
    QVERIFY(w.commandAction(QStringLiteral("OA3"))->isVisible());
    QVERIFY(w.commandAction(QStringLiteral("N33"))->isVisible());
    // Branches the options do not touch.
    QVERIFY(!w.commandMenu(QStringLiteral("NDesign"))->menuAction()->isVisible());
    QVERIFY(!w.commandMenu(QStringLiteral("NSC"))->menuAction()->isVisible());
    QVERIFY(w.commandMenu(QStringLiteral("NFZ"))->menuAction()->isVisible());
}

void TestMainWindow::branchOptionsShowTheirCommands_data()
{
    QTest::addColumn<bool>("produce");
    QTest::addColumn<bool>("crm");
    QTest::addColumn<bool>("returns");
    QTest::newRow("none") << false << false << false;
    QTest::newRow("production") << true << false << false;
    QTest::newRow("customer relations") << false << true << false;
    QTest::newRow("return orders") << false << false << true;
    QTest::newRow("all") << true << true << true;
}

// Each option shows its branch; every other command keeps the menu's own flag, so
// that with the options off the menu is the one the definition gives.
void TestMainWindow::branchOptionsShowTheirCommands()
{
    QFETCH(bool, produce);
    QFETCH(bool, crm);
    QFETCH(bool, returns);
    GUseProduce = produce;
    GUseCRM = crm;
    GUseReturnOrder = returns;
    GPosAccount = true;   // the counter's branches stand as the definition gives them
    // Both options are on because, switched off, they hide NQT, NReportQT and NFZOA, and the loop
    // below would then find branches that differ from the table's flag.
    GUseOA = true;
    TfrmMain w;
    w.IniForm();
    // Maps each command that an option controls to the value of that option in this row. A command
    // missing here is expected to keep its table flag.
    const QHash<QString, bool> switched = {
        {"NSC", produce},        {"NSCMaterail", produce}, {"NSCMaterBack", produce}, {"NSCMain", produce},
        {"MRP1", produce},       {"NSCMRP", produce},      {"NKH", crm},              {"NJHReORder", returns},
        {"NXSReOrder", returns}, {"N93", returns},         {"N94", returns},          {"N100", returns},
        {"N101", returns},
    };
    for (const MainCommand& c : MainCommandTable()) {
        const QString name = QString::fromUtf8(c.name);
        // An option can only add: with the option on the command shows, and with it off the
        // table's flag decides. For NKH with crm true this gives true; for N14, which is not in
        // the map, c.visible is used whatever the options are.
        const bool expected = switched.contains(name) ? (switched.value(name) || c.visible) : c.visible;
        QCOMPARE(w.commandAction(name)->isVisible(), expected);
    }
    // The duplicates of the production reports under the warehouse reports stay hidden.
    QVERIFY(!w.commandAction(QStringLiteral("N14"))->isVisible());
    QVERIFY(!w.commandAction(QStringLiteral("N23"))->isVisible());
}

void TestMainWindow::statusPanelsWhenShown()
{
    TfrmMain w;
    w.show();
    // The text uses a half-width colon between spaces here. After a switch the panels use a
    // full-width colon without spaces, and the switch tests use that difference to tell a
    // rewritten panel from an untouched one.
    QCOMPARE(w.statusPanels[1]->text(), QStringLiteral("帐套名 : 测试帐套"));
    QCOMPARE(w.statusPanels[2]->text(), QStringLiteral("当前用户 : 张三"));
    QVERIFY(w.statusPanels[0]->text().startsWith(QStringLiteral("服务器名 : ")));
    QVERIFY(w.statusPanels[3]->text().startsWith(QStringLiteral("版本 : ")));
    // A set made new stands at the newest schema version of the scripts.
    const QString newest = NewestSchemaVersion(testsupport::AccountScriptVersions());
    // The expected version is worked out from the scripts themselves, so a new schema script does
    // not require a change here. The leading " V" keeps a longer number that merely ends in the
    // same digits from matching.
    QVERIFY2(w.statusPanels[3]->text().endsWith(QStringLiteral(" V") + newest), qPrintable(w.statusPanels[3]->text()));
    // Exactly one row must be there once the window has been shown: neither missing nor entered
    // twice.
    QCOMPARE(ScalarQuery(db(), "select count(*) from JBGoods where GoodsName = 'LayBy'").toInt(), 1);
}

void TestMainWindow::switchOperatorUpdatesThePanel_data()
{
    QTest::addColumn<bool>("login");
    QTest::addColumn<QString>("panel");
    // The row without a login expects the spaced form that was written when the window was shown,
    // so it also proves that the panel was not written again.
    QTest::newRow("logged in") << true << QStringLiteral("当前用户：李四");
    QTest::newRow("cancelled") << false << QStringLiteral("当前用户 : 张三");
}

void TestMainWindow::switchOperatorUpdatesThePanel()
{
    QFETCH(bool, login);
    QFETCH(QString, panel);
    registerFake(QStringLiteral("TfrmSupplierInfo"));
    TfrmMain w;
    w.show();
    QWidget* open = w.runCommand(QStringLiteral("NJBSupplier"));
    int pageAsked = -1;
    // Stands in for the login dialog. Like a real login it changes the operator globals only when
    // the login succeeds, and reports the outcome through the flag passed by reference.
    w.useAccountDialog = [&](int page, bool& loginFlag, bool&) {
        pageAsked = page;
        if (login) {
            GOperatorNo = QStringLiteral("002");
            GOperatorName = QStringLiteral("李四");
        }
        loginFlag = login;
    };
    w.runCommand(QStringLiteral("NXTChangeUeser"));
    // Page 2 is asked for when the operator is switched, page 1 when the account set is. The
    // initial -1 would show that no dialog was asked for at all.
    QCOMPARE(pageAsked, 2);
    QCOMPARE(w.statusPanels[2]->text(), panel);
    QCOMPARE(w.statusPanels[1]->text(), QStringLiteral("帐套名 : 测试帐套"));
    // Module windows stay open.
    QCOMPARE(w.mdiArea->subWindowList().size(), 1);
    // The same pointer comes back, so the module was kept open through the switch and not closed
    // and made again.
    QCOMPARE(w.runCommand(QStringLiteral("NJBSupplier")), open);
}

void TestMainWindow::switchAccountClosesModuleWindowsFirst()
{
    registerFake(QStringLiteral("TfrmSupplierInfo"));
    registerFake(QStringLiteral("TfrmClientInfo"));
    TfrmMain w;
    w.show();
    QStringList journal;
    // The cast holds because both classes were registered through registerFake, whose factory
    // makes nothing but FakeModule.
    for (const char* n : {"NJBSupplier", "NJBClient"})
        static_cast<FakeModule*>(w.runCommand(QLatin1String(n)))->journal = &journal;
    // The dialog writes into the same journal as the closing windows, so one list shows the order
    // of events: two close entries, then "dialog 1". The order of the two closes is left open.
    w.useAccountDialog = [&](int page, bool& login, bool& select) {
        journal << QStringLiteral("dialog %1").arg(page);
        GServerName = QStringLiteral("srv2");
        GAccountName = QStringLiteral("第二帐套");
        GOperatorName = QStringLiteral("李四");
        select = true;
        login = true;
    };
    w.runCommand(QStringLiteral("NXTChangeAccount"));
    QCOMPARE(journal.size(), 3);
    QCOMPARE(journal.last(), QStringLiteral("dialog 1"));
    QVERIFY(w.mdiArea->subWindowList().isEmpty());
    QCOMPARE(w.statusPanels[0]->text(), QStringLiteral("服务器名：srv2"));
    QCOMPARE(w.statusPanels[1]->text(), QStringLiteral("帐套名：第二帐套"));
    QCOMPARE(w.statusPanels[2]->text(), QStringLiteral("当前用户：李四"));
}

void TestMainWindow::switchAccountBringsTheMenuOfTheNewSet()
{
    TfrmMain w;
    w.show();
    // The starting point is checked first; without it, the later checks could pass on a branch
    // that had been visible all along.
    QVERIFY(!w.commandMenu(QStringLiteral("NKH"))->menuAction()->isVisible());
    QVERIFY(!w.commandAction(QStringLiteral("NJHReORder"))->isVisible());
    w.useAccountDialog = [&](int, bool& login, bool& select) {
        GUseCRM = true;   // as the login into the other set reads its row
        GUseReturnOrder = true;
        select = true;
        login = true;
    };
    w.runCommand(QStringLiteral("NXTChangeAccount"));
    QVERIFY(w.commandMenu(QStringLiteral("NKH"))->menuAction()->isVisible());
    QVERIFY(w.commandAction(QStringLiteral("NJHReORder"))->isVisible());
    QVERIFY(!w.commandMenu(QStringLiteral("NSC"))->menuAction()->isVisible());
    // A dialog left without choosing a set changes nothing.
    w.useAccountDialog = [&](int, bool&, bool& select) {
        // The stub spoils the option on purpose while reporting that no set was chosen. GUseCRM is
        // expected to be true again afterwards, so the main window has to restore what the dialog
        // changed, and not merely skip the menu update.
        GUseCRM = false;
        select = false;
    };
    w.runCommand(QStringLiteral("NXTChangeAccount"));
    QVERIFY(w.commandMenu(QStringLiteral("NKH"))->menuAction()->isVisible());
    QVERIFY(GUseCRM);
}

// A set chosen (its row read into the login state) but no login there: the session
// stays the one before, and so do the status bar and the menu.
void TestMainWindow::switchAccountWithoutALoginKeepsTheSession()
{
    TfrmMain w;
    w.show();
    // The panel texts and the login globals are copied before the dialog runs, to be compared one
    // by one afterwards.
    QString panels[4];
    for (int i = 0; i < 4; ++i)
        panels[i] = w.statusPanels[i]->text();
    const QString account = GAccountName, dbName = GDBName, operatorNo = GOperatorNo, operatorName = GOperatorName;
    w.useAccountDialog = [&](int, bool& login, bool& select) {
        GAccountName = QStringLiteral("第二帐套");
        GDBName = QStringLiteral("second");
        GUseCRM = true;
        select = true;
        login = false;
    };
    w.runCommand(QStringLiteral("NXTChangeAccount"));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(w.statusPanels[i]->text(), panels[i]);
    QCOMPARE(GAccountName, account);
    QCOMPARE(GDBName, dbName);
    QCOMPARE(GOperatorNo, operatorNo);
    QCOMPARE(GOperatorName, operatorName);
    // The options are part of the session too: the stub turned GUseCRM on, and it must be off
    // again together with the names.
    QVERIFY(!GUseCRM);
    QVERIFY(!w.commandMenu(QStringLiteral("NKH"))->menuAction()->isVisible());
}

void TestMainWindow::switchAccountStopsWhenAWindowRefuses()
{
    registerFake(QStringLiteral("TfrmSupplierInfo"));
    TfrmMain w;
    w.show();
    auto* m = static_cast<FakeModule*>(w.runCommand(QStringLiteral("NJBSupplier")));
    m->refuseClose = true;
    bool asked = false;
    // The dialog must not be reached: one refusing window stops the switch before the operator is
    // asked for anything.
    w.useAccountDialog = [&](int, bool&, bool&) { asked = true; };
    w.runCommand(QStringLiteral("NXTChangeAccount"));
    QVERIFY(!asked);
    QCOMPARE(w.mdiArea->subWindowList().size(), 1);
    m->refuseClose = false;
}

void TestMainWindow::tabbedDisplay()
{
    registerFake(QStringLiteral("TfrmSupplierInfo"));
    registerFake(QStringLiteral("TfrmClientInfo"));
    TfrmMain w;
    w.show();
    w.runCommand(QStringLiteral("N52"));
    QCOMPARE(w.mdiArea->viewMode(), QMdiArea::TabbedView);
    QCOMPARE(w.mdiArea->tabPosition(), QTabWidget::South);
    QVERIFY(w.mdiArea->tabsClosable());
    QVERIFY(w.btnSplit->isVisible());
    w.runCommand(QStringLiteral("NJBSupplier"));
    w.runCommand(QStringLiteral("NJBClient"));
    QCOMPARE(w.mdiArea->subWindowList().size(), 2);
    // The tab bar belongs to the area and exists in the tabbed view only, so it is looked up after
    // N52 has run.
    QTabBar* bar = w.mdiArea->findChild<QTabBar*>();
    QVERIFY(bar);
    QCOMPARE(bar->count(), 2);
    // A middle click on a tab closes its window. Tab 0 belongs to the supplier window, opened
    // first, which is why the client window has to be the one left.
    QTest::mouseClick(bar, Qt::MiddleButton, {}, bar->tabRect(0).center());
    QTRY_COMPARE(w.mdiArea->subWindowList().size(), 1);
    QCOMPARE(w.mdiArea->subWindowList().first()->widget()->objectName(), QStringLiteral("frmClientInfo"));
    w.btnSplit->click();
    QCOMPARE(w.mdiArea->viewMode(), QMdiArea::SubWindowView);
    QVERIFY(!w.btnSplit->isVisible());
}

void TestMainWindow::windowActionsNeedAModuleWindow()
{
    registerFake(QStringLiteral("TfrmSupplierInfo"));
    registerFake(QStringLiteral("TfrmClientInfo"));
    TfrmMain w;
    w.show();
    // Set explicitly because the checks on minimising and on geometry need free windows.
    w.setTabbedDisplay(false);
    const QStringList acts{"WindowClose1", "WindowCascade1", "WindowTileHorizontal1", "WindowTileVertical1", "WindowMinimizeAll1", "WindowArrange1"};
    for (const QString& a : acts)
        QVERIFY2(!w.commandAction(a)->isEnabled(), qPrintable(a));
    w.runCommand(QStringLiteral("NJBSupplier"));
    w.runCommand(QStringLiteral("NJBClient"));
    for (const QString& a : acts)
        QVERIFY2(w.commandAction(a)->isEnabled(), qPrintable(a));
    w.runCommand(QStringLiteral("WindowMinimizeAll1"));
    for (QMdiSubWindow* s : w.mdiArea->subWindowList())
        QVERIFY(s->isMinimized());
    w.runCommand(QStringLiteral("WindowTileVertical1"));
    const auto subs = w.mdiArea->subWindowList();
    QVERIFY(!subs[0]->isMinimized());
    // Tiling vertically puts the windows next to each other as columns: the right edge of the
    // first lies left of the left edge of the second. subWindowList returns them in the order they
    // were created.
    QVERIFY(subs[0]->geometry().right() < subs[1]->geometry().left());
    // WindowClose1 acts on the active window, so one is made active first; exactly one window may
    // go.
    w.mdiArea->setActiveSubWindow(subs[0]);
    w.runCommand(QStringLiteral("WindowClose1"));
    QTRY_COMPARE(w.mdiArea->subWindowList().size(), 1);
}

void TestMainWindow::helpOpensTheManualOfTheLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::newRow("Chinese") << 0 << "manual_zh.html" << QStringLiteral("帮助说明");
    QTest::newRow("English") << 1 << "manual_en.html" << QStringLiteral("Help");
}

void TestMainWindow::helpOpensTheManualOfTheLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, file);
    QFETCH(QString, title);
    TfrmMain w;
    QList<QUrl> opened;
    // Records every address handed to the desktop and claims success. The list has to stay empty,
    // as the manual opens inside the program.
    w.openUrl = [&](const QUrl& u) {
        opened << u;
        return true;
    };
    GLanguageFlag = language;
    w.show();
    // F1 is a shortcut of a menu action, and Qt delivers shortcuts only to an active window.
    // Without this wait the key press could be lost.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F1);
    // The manual shows in the program's own window: no desktop program is asked.
    QVERIFY(opened.isEmpty());
    QVERIFY(boxes->asked.isEmpty());
    TfrmHelp* help = w.helpWindow();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->windowTitle(), title);
    // Only the file name is compared, since the folder depends on where the program is run from.
    // The text check below shows that the page was really loaded and not just named.
    QCOMPARE(QFileInfo(help->shownPage()).fileName(), file);
    QCOMPARE(help->tbManual->source(), QUrl::fromLocalFile(help->shownPage()));
    QVERIFY(help->tbManual->toPlainText().contains(language == 0 ? QStringLiteral("使用说明") : QStringLiteral("User manual")));
    QVERIFY(!help->windowIcon().isNull());
    // Esc closes it; the menu command brings the same window back.
    QTest::keyClick(help->tbManual, Qt::Key_Escape);
    QVERIFY(!help->isVisible());
    w.runCommand(QStringLiteral("NHelpDocunment"));
    QCOMPARE(w.helpWindow(), help);
    QVERIFY(help->isVisible());
    GLanguageFlag = 0;
    QCOMPARE(w.commandAction(QStringLiteral("NHelpDocunment"))->shortcut(), QKeySequence(Qt::Key_F1));
}

void TestMainWindow::helpMissingNamesTheFileOnly_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("message");
    QTest::newRow("Chinese") << 0 << QStringLiteral("找不到帮助文件：help/manual_zh.html");
    QTest::newRow("English") << 1 << QStringLiteral("The help file is missing: help/manual_en.html");
}

void TestMainWindow::helpMissingNamesTheFileOnly()
{
    QFETCH(int, language);
    QFETCH(QString, message);
    QTemporaryDir empty;
    TfrmMain w;
    // Points the help at an empty folder, so the manual is missing whatever is installed on the
    // machine.
    w.helpFolder = empty.path();
    GLanguageFlag = language;
    w.runCommand(QStringLiteral("NHelpDocunment"));
    GLanguageFlag = 0;
    QCOMPARE(boxes->messages(), QStringList{message});
    // The shown message was just found equal to the expected one, so this also means that the
    // clerk is not shown the folder.
    QVERIFY(!message.contains(empty.path()));
    // A missing manual must not leave an empty help window behind.
    QVERIFY(!w.helpWindow());
}

void TestMainWindow::windowsShowTheProgramIcon()
{
    registerRootWindow(QStringLiteral("TfrmClientInfo"), QStringLiteral("客户资料"));
    TfrmMain w;
    w.resize(1024, 700);
    w.show();
    w.runCommand(QStringLiteral("NJBClient"));
    const auto subs = w.mdiArea->subWindowList();
    QCOMPARE(subs.size(), 1);
    // QIcon has no comparison of its own, so the icons are rendered at one size and the images
    // compared. The null check matters because two missing icons would otherwise compare as equal.
    const QImage own = ProgramIcon().pixmap(32).toImage();
    QVERIFY(!own.isNull());
    QCOMPARE(w.windowIcon().pixmap(32).toImage(), own);
    QCOMPARE(subs.first()->windowIcon().pixmap(32).toImage(), own);
    // The toolkit's logo is what a window without an icon of its own would show.
    const QImage toolkit = w.style()->standardIcon(QStyle::SP_TitleBarMenuButton).pixmap(32).toImage();
    QVERIFY(subs.first()->windowIcon().pixmap(32).toImage() != toolkit);
}

void TestMainWindow::supportChatSaysWhyNothingOpens_data()
{
    QTest::addColumn<QString>("address");     // SupportChatUrl as configured
    QTest::addColumn<bool>("opens");          // what the desktop answers
    QTest::addColumn<int>("opened");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("language");
    // The clerk is told whom to ask, never a settings key.
    QTest::newRow("no address") << QString() << true << 0 << QStringLiteral("没有设置在线客服的网址，请与系统管理员联系。") << 0;
    QTest::newRow("no address, English")
        << QString() << true << 0
        << QStringLiteral("No address is set for the online support chat; please ask your system administrator.") << 1;
    QTest::newRow("opened") << QStringLiteral("https://chat.example.com/room") << true << 1 << QString() << 0;
    // The desktop is asked once even here, so opened is 1; it is the refusal that brings the
    // message, which repeats the address.
    QTest::newRow("desktop refuses") << QStringLiteral("https://chat.example.com/room") << false << 1
                                     << QStringLiteral("无法打开在线客服：https://chat.example.com/room") << 0;
}

void TestMainWindow::supportChatSaysWhyNothingOpens()
{
    QFETCH(QString, address);
    QFETCH(bool, opens);
    QFETCH(int, opened);
    QFETCH(QString, message);
    QFETCH(int, language);
    GLanguageFlag = language;
    TfrmMain w;
    QTemporaryDir dir;
    // The settings file name is a global. The test points it at a temporary file and keeps the old
    // name to put back. With an empty address no file is written, so the settings are missing
    // altogether.
    const QString keep = GIniFileName;
    GIniFileName = dir.filePath(QStringLiteral("ConfigServer.ini"));
    if (!address.isEmpty())
        WriteIniString(GIniFileName, QStringLiteral("MainForm"), QStringLiteral("SupportChatUrl"), address);
    QList<QUrl> urls;
    w.openUrl = [&](const QUrl& u) {
        urls << u;
        return opens;
    };
    w.runCommand(QStringLiteral("QQ1"));
    // Both globals are restored before the first comparison, because a failing QCOMPARE returns
    // from the function at once and would leave them changed for the following tests.
    GIniFileName = keep;
    GLanguageFlag = 0;
    QCOMPARE(urls.size(), opened);
    // urls is empty in the rows that expect no opening, and first() must not be called on an empty
    // list.
    if (opened)
        QCOMPARE(urls.first(), QUrl(address));
    QCOMPARE(boxes->messages(), message.isEmpty() ? QStringList() : QStringList{message});
}

void TestMainWindow::arrangingLeavesTheTabs_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("sideBySide");   // windows that must not overlap
    QTest::newRow("tile horizontally") << QStringLiteral("WindowTileHorizontal1") << true;
    QTest::newRow("tile vertically") << QStringLiteral("WindowTileVertical1") << true;
    QTest::newRow("arrange") << QStringLiteral("WindowArrange1") << true;
    // Cascaded windows overlap by design, so only the other three arrangements are checked for
    // separate rectangles.
    QTest::newRow("cascade") << QStringLiteral("WindowCascade1") << false;
}

void TestMainWindow::arrangingLeavesTheTabs()
{
    QFETCH(QString, command);
    QFETCH(bool, sideBySide);
    registerRootWindow(QStringLiteral("TfrmClientInfo"), QStringLiteral("客户资料"));
    registerRootWindow(QStringLiteral("TfrmSupplierInfo"), QStringLiteral("供应商资料"));
    TfrmMain w;
    w.resize(1024, 700);
    w.show();
    w.runCommand(QStringLiteral("N52"));
    QCOMPARE(w.mdiArea->viewMode(), QMdiArea::TabbedView);
    w.runCommand(QStringLiteral("NJBClient"));
    w.runCommand(QStringLiteral("NJBSupplier"));
    w.runCommand(command);
    // The arranging command has to leave the tabbed view by itself, since positions and sizes have
    // no effect among tabs.
    QCOMPARE(w.mdiArea->viewMode(), QMdiArea::SubWindowView);
    const auto subs = w.mdiArea->subWindowList();
    QCOMPARE(subs.size(), 2);
    for (QMdiSubWindow* sub : subs) {
        QVERIFY(sub->isVisible());
        // Tabs keep their windows maximised. That state has to be cleared on the way out, or one
        // window would cover the others in spite of the arrangement.
        QVERIFY(!sub->isMaximized());
    }
    if (sideBySide)
        QVERIFY(!subs[0]->geometry().intersects(subs[1]->geometry()));
    for (QMdiSubWindow* sub : subs)
        sub->close();
    QTRY_VERIFY(w.mdiArea->subWindowList().isEmpty());
    UnregisterWindowFactory(QStringLiteral("TfrmClientInfo"));
    UnregisterWindowFactory(QStringLiteral("TfrmSupplierInfo"));
}

void TestMainWindow::calculatorMissingSaysSo()
{
    TfrmMain w;
    QStringList started;
    // Records the program that would be started and starts nothing, so no calculator appears
    // during the test.
    w.startProgram = [&](const QString& p) {
        started << p;
        return true;
    };
    // The calculator is searched for along PATH. An empty folder as the only entry makes the
    // result the same on any machine; the old value is put back right after each command, before a
    // check can leave the function.
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir empty;
    qputenv("PATH", empty.path().toLocal8Bit());
    w.runCommand(QStringLiteral("N55"));
    qputenv("PATH", path);
    QVERIFY(started.isEmpty());
    QCOMPARE(boxes->messages(), QStringList{QStringLiteral("本机没有安装计算器程序。")});
    // With a calculator on the path it is started.
    QFile fake(empty.path() + QStringLiteral("/gnome-calculator"));
    QVERIFY(fake.open(QIODevice::WriteOnly));
    fake.write("#!/bin/sh\n");
    fake.close();
    // The file needs the execute permission to count as a program in a search along PATH. Its
    // contents do not matter, because startProgram is replaced.
    fake.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("PATH", empty.path().toLocal8Bit());
    w.runCommand(QStringLiteral("N55"));
    qputenv("PATH", path);
    QCOMPARE(started.size(), 1);
    QVERIFY(started[0].endsWith(QLatin1String("gnome-calculator")));
}

void TestMainWindow::pollStartsOnlyWithOA_data()
{
    QTest::addColumn<bool>("useOA");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void TestMainWindow::pollStartsOnlyWithOA()
{
    QFETCH(bool, useOA);
    GUseOA = useOA;
    TfrmMain w;
    // Building the window does not start the poll; showing it does, and only with OA on. The
    // interval is in milliseconds, so it ticks once a second.
    QVERIFY(!w.Timer1->isActive());
    QCOMPARE(w.Timer1->interval(), 1000);
    w.show();
    QCOMPARE(w.Timer1->isActive(), useOA);
    // No to the exit question stops it for the rest of the run.
    boxes->answerNext(mrNo);
    w.runCommand(QStringLiteral("N45"));
    QVERIFY(w.isVisible());
    QVERIFY(!w.Timer1->isActive());
}

void TestMainWindow::pollOpensOneWindowPerUnreadRow()
{
    // Three of the five rows are unread and meant for operator 001: the one with Flag 0, the one
    // with a null Flag, and the one addressed to '1', which counts as the same number. The row
    // with Flag 1 is already read, and one row is for operator 002.
    ExecQuery(db(),
              "insert into FZOAInfo (SendOperaterID, ReceiveOperaterID, SendTime, SendSubject, SendMsg, Flag) values "
              "('002','001','2026-03-04 05:06:07','进货','明天到货',0),"
              "('002','001','2026-03-05 08:00:00','付款','已付款',null),"
              "('002','001','2026-03-01 08:00:00','旧','已读',1),"
              "('001','002','2026-03-01 08:00:00','别人','不是给我的',0),"
              "('002','1','2026-03-06 09:00:00','编号','同一个号',0)");
    TfrmMain w;
    // The tick is called directly. The window is not shown, so the timer is not running and no
    // other tick can come in between.
    w.Timer1Timer();
    const auto wins = receiveWindows();
    QCOMPARE(wins.size(), 3);
    QStringList subjects;
    for (TfrmOARec* r : wins) {
        subjects << r->lblSubject->text();
        QCOMPARE(r->SendOperator->text(), QStringLiteral("李四"));
        QVERIFY(r->windowFlags() & Qt::WindowStaysOnTopHint);
    }
    // The windows come in no fixed order, so the subjects are sorted before they are compared with
    // a list in the same order.
    subjects.sort();
    QCOMPARE(subjects, (QStringList{"付款", "编号", "进货"}));
    for (TfrmOARec* r : wins)
        if (r->lblSubject->text() == QStringLiteral("进货")) {
            QCOMPARE(r->lblSendTime->text(), QStringLiteral("2026-03-04 05:06:07"));
            QCOMPARE(r->ReceiveMsg->toPlainText(), QStringLiteral("明天到货"));
        }
    // Showing a message also marks it: all three rows must have Flag 1 and a time of receipt. The
    // next line makes sure that the row of the other operator was left alone.
    QCOMPARE(ScalarQuery(db(), "select count(*) from FZOAInfo where Flag = 1 and ReceiveTime is not null and SendSubject in ('进货','付款','编号')").toInt(), 3);
    QCOMPARE(ScalarQuery(db(), "select coalesce(Flag,0) from FZOAInfo where SendSubject = '别人'").toInt(), 0);
    // Marked read: the next tick opens nothing more.
    w.Timer1Timer();
    // The three windows of the first tick are still open, so an unchanged count means that the
    // second tick added none.
    QCOMPARE(receiveWindows().size(), 3);
}

void TestMainWindow::pollStopsAfterAFailure()
{
    GUseOA = true;
    TfrmMain w;
    w.show();
    QVERIFY(w.Timer1->isActive());
    // Removing the table makes the poll fail at its query, with the timer already running.
    ExecPlain(db(), "drop table FZOAInfo");
    w.Timer1Timer();
    // The timer stops so that the failure does not repeat every second, and no message box is
    // shown, since the clerk did not start the poll.
    QVERIFY(!w.Timer1->isActive());
    QVERIFY(boxes->asked.isEmpty());
    QVERIFY(receiveWindows().isEmpty());
}

void TestMainWindow::exitAsksEveryWindowFirst_data()
{
    QTest::addColumn<int>("refuser");   // index of the window that keeps unsaved work, -1 none
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("questionAsked");
    QTest::addColumn<bool>("ends");
    QTest::newRow("the first window refuses") << 0 << int(mrYes) << false << false;
    QTest::newRow("the last window refuses") << 1 << int(mrYes) << false << false;
    QTest::newRow("No keeps every window") << -1 << int(mrNo) << true << false;
    // Only this row ends the program. The refusing rows carry mrYes too, which shows that a
    // refusal stops the exit before that answer could count.
    QTest::newRow("Yes closes every window") << -1 << int(mrYes) << true << true;
}

void TestMainWindow::exitAsksEveryWindowFirst()
{
    QFETCH(int, refuser);
    QFETCH(int, answer);
    QFETCH(bool, questionAsked);
    QFETCH(bool, ends);
    registerFake(QStringLiteral("TfrmSupplierInfo"));
    registerFake(QStringLiteral("TfrmClientInfo"));
    GUseOA = true;
    TfrmMain w;
    w.show();
    QVERIFY(w.Timer1->isActive());
    QStringList journal;
    // QPointer turns null when its window is deleted. In the row that ends the program the modules
    // are gone afterwards, and plain pointers would dangle.
    QList<QPointer<FakeModule>> modules;
    for (const char* n : {"NJBSupplier", "NJBClient"}) {
        modules << static_cast<FakeModule*>(w.runCommand(QLatin1String(n)));
        modules.last()->journal = &journal;
    }
    if (refuser >= 0)
        modules[refuser]->refuseClose = true;
    // Created after the modules are open and destroyed at the end of the test, so it answers every
    // question asked in between.
    ExitAnswer exit(w.mdiArea, answer);
    // close() reports whether the main window accepted it, which has to match whether the program
    // ends.
    QCOMPARE(w.close(), ends);
    QCOMPARE(exit.asked.isEmpty(), !questionAsked);
    if (questionAsked) {
        QCOMPARE(exit.asked, QStringList{QStringLiteral("你真的要退出系统吗？")});
        QCOMPARE(exit.openWhenAsked, 2);   // nothing closed before the answer
    }
    // Each window was asked once at most, and none before the refusing one was closed.
    const int askedWindows = refuser >= 0 ? refuser + 1 : 2;
    QCOMPARE(journal.size(), askedWindows);
    QCOMPARE(exitLogLines(), ends ? 1 : 0);
    if (ends) {
        // The modules are deleted through the event loop, so the check waits for both pointers to
        // become null.
        QTRY_VERIFY(modules[0].isNull() && modules[1].isNull());
        QVERIFY(!w.isVisible());
    } else {
        QVERIFY(w.isVisible());
        QCOMPARE(w.mdiArea->subWindowList().size(), 2);
        for (const auto& m : modules)
            QVERIFY(m && m->isVisible());
        QCOMPARE(w.Timer1->isActive(), !questionAsked);   // No stops the poll for good
        if (refuser >= 0)
            modules[refuser]->refuseClose = false;
    }
}

void TestMainWindow::escOnTheExitQuestionKeepsEveryWindow()
{
    registerRootWindow(QStringLiteral("TfrmClientInfo"), QStringLiteral("客户资料"));
    GOperatorCode = QStringLiteral("001");   // a system user: the window opens with its rights
    TfrmMain w;
    w.show();
    QApplication::setActiveWindow(&w);
    QPointer<QWidget> module = w.runCommand(QStringLiteral("NJBClient"));
    QVERIFY(module);
    QTRY_VERIFY(module->isVisible());
    // The program's own question box, answered with Esc as a clerk would.
    SetMessageBoxPresenter(nullptr);
    bool escPressed = false;
    // Context object for the timers below. When the function is left, guard goes and pending calls
    // are dropped; otherwise they would run later on local variables that no longer exist.
    QObject guard;
    // w.close() blocks inside the loop of the box, so the key has to come from a timer running in
    // that loop. As long as no box is up, the function queues itself again every 10 milliseconds.
    std::function<void()> pressEsc = [&] {
        auto* box = qobject_cast<TfrmMessageBoxDialog*>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(10, &guard, pressEsc);
            return;
        }
        QTest::keyClick(box, Qt::Key_Escape);
        escPressed = true;
    };
    QTimer::singleShot(0, &guard, pressEsc);
    // A box that did not take the key would hang the test: close it and fail instead.
    bool hung = false;
    // Fires after ten seconds, and acts only if the box is still open then. The hung flag makes
    // the test fail in that case, since closing the box by code says nothing about Esc.
    QTimer::singleShot(10000, &guard, [&] {
        if (auto* box = qobject_cast<TfrmMessageBoxDialog*>(QApplication::activeModalWidget())) {
            hung = true;
            box->done(7);
        }
    });
    // Returns only after the box has been answered, by the key or by the fallback, so both timers
    // have to be set before this line.
    const bool closed = w.close();
    // The recording presenter is put back before the checks, so that a failing one does not leave
    // the real box in place for whatever runs next.
    SetMessageBoxPresenter(boxes.get());
    QVERIFY(escPressed);
    QVERIFY(!hung);
    QVERIFY(!closed);
    // Lets queued events run first, so that a close still waiting in the queue would show up in
    // the checks below.
    QCoreApplication::processEvents();
    QVERIFY(module);
    QVERIFY(module->isVisible());
    QCOMPARE(w.mdiArea->subWindowList().size(), 1);
    QCOMPARE(exitLogLines(), 0);
    UnregisterWindowFactory(QStringLiteral("TfrmClientInfo"));
}

void TestMainWindow::tabbedCaptionNamesTheActiveWindow()
{
    registerRootWindow(QStringLiteral("TfrmClientInfo"), QStringLiteral("客户资料"));
    registerRootWindow(QStringLiteral("TfrmSupplierInfo"), QStringLiteral("供应商资料"));
    GAppTitle = QStringLiteral("Brimtek");
    GOperatorCode = QStringLiteral("001");
    TfrmMain w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.runCommand(QStringLiteral("N52"));
    // Being in the tabbed view is not enough to change the caption: with no module open it is the
    // bare program title.
    QCOMPARE(w.windowTitle(), QStringLiteral("Brimtek"));
    w.runCommand(QStringLiteral("NJBClient"));
    // The caption follows the activation of a sub-window, so the check retries. The comparison is
    // exact, including the leading space and the dash before the module's title.
    QTRY_COMPARE(w.windowTitle(), QStringLiteral(" Brimtek-客户资料"));
    w.runCommand(QStringLiteral("NJBSupplier"));
    QTRY_COMPARE(w.windowTitle(), QStringLiteral(" Brimtek-供应商资料"));
    // The platform adds no program name of its own to the caption.
    QVERIFY(QGuiApplication::applicationDisplayName() != GAppTitle);
    w.btnSplit->click();
    // Back among free windows the caption returns to the bare title, although both modules are
    // still open.
    QCOMPARE(w.windowTitle(), QStringLiteral("Brimtek"));
    for (QMdiSubWindow* sub : w.mdiArea->subWindowList())
        sub->close();
    QTRY_VERIFY(w.mdiArea->subWindowList().isEmpty());
    UnregisterWindowFactory(QStringLiteral("TfrmClientInfo"));
    UnregisterWindowFactory(QStringLiteral("TfrmSupplierInfo"));
}

void TestMainWindow::f2InTheOwnOrganisationTogglesTheDeveloperMenu()
{
    TfrmMain w;
    w.show();
    QMenu* design = w.commandMenu(QStringLiteral("NDesign"));
    QVERIFY(design);
    QVERIFY(!design->menuAction()->isVisible());
    // organ is a child of w but lives on the stack. Declared after w, it is destroyed first and
    // takes itself off its parent; the other way round, w would delete an object it does not own.
    TfrmOrgan organ(&w);
    organ.show();
    QApplication::setActiveWindow(&organ);
    QVERIFY(QTest::qWaitForWindowActive(&organ));
    organ.suidbOrganName->setFocus();
    // The key is sent to the name field, so the test first waits until that field really has the
    // focus.
    QTRY_COMPARE(QApplication::focusWidget(), organ.suidbOrganName);
    QTest::keyClick(organ.suidbOrganName, Qt::Key_F2);
    QVERIFY(design->menuAction()->isVisible());
    // The second press hides the menu again, so F2 has to switch the state and not just turn it
    // on.
    QTest::keyClick(organ.suidbOrganName, Qt::Key_F2);
    QVERIFY(!design->menuAction()->isVisible());
    QTest::keyClick(organ.suidbOrganName, Qt::Key_F2, Qt::ShiftModifier);   // only F2 itself
    QVERIFY(!design->menuAction()->isVisible());
    // The presses must affect the menu only and leave the organisation window open.
    QVERIFY(organ.isVisible());
}

// The macro supplies main() for this test class. The .moc file is included after it because a
// class with Q_OBJECT declared in a source file needs its generated code in the same translation
// unit.
BRIMTEK_QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
