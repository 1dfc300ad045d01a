#include "MainForm.h"

#include "system/AdminServices.h"
#include "AccountUpgrade.h"
#include "DbError.h"
#include "DmBrim.h"
#include "AccountBranches.h"
#include "Globals.h"
#include "IniFile.h"
#include "Language.h"
#include "LoginService.h"
#include "Main/MainCommands.h"
#include "Main/OARec.h"
#include "MessageBox.h"
#include "Organ.h"
#include "ProgramIcon.h"
#include "DataRoutines.h"
#include "RootMDI.h"
#include "ServerOps.h"
#include "Splash.h"
#include "SqlUtil.h"
#include "StartUp.h"
#include "UseAccount.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QProcess>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    GIniFileName = DefaultIniFileName();
    // No application display name: the platform would add it to every caption again.
    mainCaption_ = GAppTitle;
    setWindowTitle(mainCaption_);
    setWindowIcon(ProgramIcon());
    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("suiMDIForm1"));
    mdiArea->setBackground(QBrush(WelcomePicture(QSize(1024, 700))));
    // The picture is drawn again for every size of the area: a brush would repeat it.
    mdiArea->viewport()->installEventFilter(this);
    // F1 in a window of its own (a dialog, a list opened beside the main window) opens
    // the manual too: the menu's shortcut reaches only the main window and its tabs.
    qApp->installEventFilter(this);
    mdiArea->setTabPosition(QTabWidget::South);
    mdiArea->setTabsClosable(true);
    mdiArea->setTabsMovable(true);
    setCentralWidget(mdiArea);
    SetMainMdiArea(mdiArea);
    connect(mdiArea, &QMdiArea::subWindowActivated, this, [this] {
        updateWindowActions();
        updateCaption();
    });
    resize(1024, 700);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfrmMain::Timer1Timer);

    const int widths[] = {180, 320, 240, 160};
    for (int i = 0; i < 4; ++i) {
        statusPanels[i] = new QLabel(statusBar());
        statusPanels[i]->setObjectName(QStringLiteral("suiStatusPanel%1").arg(i));
        statusPanels[i]->setMinimumWidth(widths[i]);
        statusBar()->addWidget(statusPanels[i]);
    }

    openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    helpFolder = AppDir() + QStringLiteral("/help");
    startProgram = [](const QString& program) { return QProcess::startDetached(program, {}); };
    buildMenus();
    TfrmOrgan::toggleDesignMenu = [this] { toggleDesignMenu(); };
}

TfrmMain::~TfrmMain()
{
    TfrmOrgan::toggleDesignMenu = nullptr;
    // The area's children close after the members here are gone: no more updates.
    disconnect(mdiArea, nullptr, this, nullptr);
    mdiArea->removeEventFilter(this);
    mdiArea->viewport()->removeEventFilter(this);
    for (QTabBar* bar : mdiArea->findChildren<QTabBar*>())
        bar->removeEventFilter(this);
    if (MainMdiArea() == mdiArea)
        SetMainMdiArea(nullptr);
}

void TfrmMain::buildMenus()
{
    menuBar()->setObjectName(QStringLiteral("suiMainMenu1"));
    for (const MainCommand& c : MainCommandTable()) {
        const QString name = QString::fromUtf8(c.name);
        const QString parent = QString::fromUtf8(c.parent);
        QAction* item = nullptr;
        if (c.kind == CommandKind::Menu) {
            QMenu* m = parent.isEmpty() ? menuBar()->addMenu(QString()) : menus_.value(parent)->addMenu(QString());
            m->setObjectName(name);
            menus_.insert(name, m);
            item = m->menuAction();
        } else {
            item = menus_.value(parent)->addAction(QString());
            connect(item, &QAction::triggered, this, [this, name] { runCommand(name); });
        }
        item->setObjectName(name);
        item->setText(QString::fromUtf8(c.caption));
        item->setProperty("chineseCaption", QString::fromUtf8(c.caption));
        item->setVisible(c.visible);
        actions_.insert(name, item);
    }
    actions_.value(QStringLiteral("NHelpDocunment"))->setShortcut(QKeySequence(Qt::Key_F1));
    connect(menus_.value(QStringLiteral("NWindow")), &QMenu::aboutToShow, this, &TfrmMain::updateWindowActions);

    // "拆分窗体" beside the menu while the module windows show as tabs.
    btnSplit = new QToolButton(menuBar());
    btnSplit->setObjectName(QStringLiteral("btnSplit"));
    btnSplit->setText(QStringLiteral("拆分窗体"));
    btnSplit->setAutoRaise(true);
    connect(btnSplit, &QToolButton::clicked, this, [this] { setTabbedDisplay(false); });
    menuBar()->setCornerWidget(btnSplit, Qt::TopRightCorner);
    refreshCommandStates();
    updateWindowActions();
}

QAction* TfrmMain::commandAction(const QString& name) const { return actions_.value(name); }
QMenu* TfrmMain::commandMenu(const QString& name) const { return menus_.value(name); }

void TfrmMain::refreshCommandStates()
{
    for (const MainCommand& c : MainCommandTable()) {
        if (c.kind == CommandKind::Menu || c.kind == CommandKind::Action)
            continue;
        const MainCommand* own = *c.sameAs ? FindMainCommand(QString::fromUtf8(c.sameAs)) : &c;
        actions_.value(QString::fromUtf8(c.name))->setEnabled(bool(WindowFactoryFor(QString::fromUtf8(own->target))));
    }
}

void TfrmMain::showNormalAndRaise(QWidget* w)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
        // As tabs the area keeps its windows filling it.
        if (mdiArea->viewMode() == QMdiArea::TabbedView)
            sub->showMaximized();
        else if (sub->isMinimized() || sub->isMaximized())
            sub->showNormal();
        sub->show();
        w->show();
        mdiArea->setActiveSubWindow(sub);
        return;
    }
    if (w->isMinimized() || w->isMaximized())
        w->showNormal();
    w->show();
    w->raise();
    w->activateWindow();
}

QWidget* TfrmMain::placeNewWindow(QWidget* w)
{
    if (auto* mdi = qobject_cast<TfrmRootMDI*>(w)) {
        mdi->showAsChild();
    } else if (!w->isWindow()) {
        QMdiSubWindow* sub = mdiArea->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        w->setAttribute(Qt::WA_DeleteOnClose);
        if (mdiArea->viewMode() == QMdiArea::TabbedView)
            sub->showMaximized();
        else
            sub->showNormal();
        w->show();
    } else {
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->showNormal();
    }
    return w;
}

void TfrmMain::openModuleWindow(const QString& cls, const WindowHandOver& handOver, QWidget*& shown)
{
    const QString module = ModuleNameOfClass(cls);
    QPointer<QWidget> w = moduleWindows_.value(cls);
    if (!IsFormOpen(module)) {
        w = WindowFactoryFor(cls)(this, handOver);
        moduleWindows_.insert(cls, w);
        placeNewWindow(w);
    } else if (!w || w->objectName() != module) {
        // Opened elsewhere (a tile): find that one window.
        for (QWidget* c : QApplication::allWidgets())
            if (c->objectName() == module && (c->isWindow() || qobject_cast<QMdiSubWindow*>(c->parentWidget()))) {
                w = c;
                break;
            }
        moduleWindows_.insert(cls, w);
    }
    if (w) {
        showNormalAndRaise(w);
        shown = w;
    }
}

QWidget* TfrmMain::runCommand(const QString& name, const WindowHandOver& handOver)
{
    const MainCommand* c = FindMainCommand(name);
    if (!c || c->kind == CommandKind::Menu)
        return nullptr;
    if (*c->sameAs)
        return runCommand(QString::fromUtf8(c->sameAs), handOver);
    WindowHandOver handed = handOver;
    if (handed.page < 0)
        handed.page = c->page;
    // A hidden command is disabled by its menu as well: ask the registry instead.
    const QString cls = QString::fromUtf8(c->target);
    if (c->kind != CommandKind::Action && !WindowFactoryFor(cls))
        return nullptr;
    QWidget* shown = nullptr;
    switch (c->kind) {
    case CommandKind::Module:
        if (name == QLatin1String("N51")) {
            openModuleWindow(cls, handed, shown);
            frmMainDock = shown;
        } else {
            openModuleWindow(cls, handed, shown);
        }
        break;
    case CommandKind::Dialog:
    case CommandKind::AppDialog: {
        QPointer<QWidget> w = WindowFactoryFor(cls)(c->kind == CommandKind::AppDialog ? nullptr : this, handed);
        if (auto* d = qobject_cast<QDialog*>(w.data()))
            d->exec();
        delete w.data();
        break;
    }
    case CommandKind::NewWindow:
        shown = placeNewWindow(WindowFactoryFor(cls)(this, handed));
        break;
    case CommandKind::Action: {
        if (name == QLatin1String("NXTChangeUeser")) {
            NXTChangeUeserClick();
        } else if (name == QLatin1String("NXTChangeAccount")) {
            NXTChangeAccountClick();
        } else if (name == QLatin1String("N45")) {
            close();
        } else if (name == QLatin1String("N52")) {
            setTabbedDisplay(true);
        } else if (name == QLatin1String("NHelpDocunment")) {
            showHelp();
        } else if (name == QLatin1String("QQ1")) {
            // The maker's chat is whatever address this workstation was given.
            const QString url = supportChatUrl();
            if (url.isEmpty())
                ShowInfoBox(TranslateText(QStringLiteral("没有设置在线客服的网址，请与系统管理员联系。")));
            else if (!openUrl(QUrl::fromUserInput(url)))
                ShowInfoBox(TranslateText(QStringLiteral("无法打开在线客服：")) + url);
        } else if (name == QLatin1String("N55")) {
            const QString calc = findCalculator();
            if (calc.isEmpty() || !startProgram(calc))
                ShowInfoBox(TranslateText(QStringLiteral("本机没有安装计算器程序。")));
        } else if (name == QLatin1String("WindowClose1")) {
            if (QMdiSubWindow* sub = mdiArea->activeSubWindow())
                sub->close();
        } else if (name == QLatin1String("WindowCascade1")) {
            leaveTabsForArrangement();
            mdiArea->cascadeSubWindows();
        } else if (name == QLatin1String("WindowTileHorizontal1")) {
            // Windows one below the other, each the full width.
            leaveTabsForArrangement();
            const auto subs = mdiArea->subWindowList();
            const int h = subs.isEmpty() ? 0 : mdiArea->viewport()->height() / int(subs.size());
            for (int i = 0; i < subs.size(); ++i) {
                subs[i]->showNormal();
                subs[i]->setGeometry(0, i * h, mdiArea->viewport()->width(), h);
            }
        } else if (name == QLatin1String("WindowTileVertical1")) {
            leaveTabsForArrangement();
            const auto subs = mdiArea->subWindowList();
            const int wd = subs.isEmpty() ? 0 : mdiArea->viewport()->width() / int(subs.size());
            for (int i = 0; i < subs.size(); ++i) {
                subs[i]->showNormal();
                subs[i]->setGeometry(i * wd, 0, wd, mdiArea->viewport()->height());
            }
        } else if (name == QLatin1String("WindowMinimizeAll1")) {
            for (QMdiSubWindow* sub : mdiArea->subWindowList())
                sub->showMinimized();
        } else if (name == QLatin1String("WindowArrange1")) {
            leaveTabsForArrangement();
            mdiArea->tileSubWindows();
        }
        break;
    }
    case CommandKind::Menu:
        break;
    }
    updateWindowActions();
    return shown;
}

void TfrmMain::updateWindowActions()
{
    const bool any = !mdiArea->subWindowList().isEmpty();
    for (const char* n : {"WindowClose1", "WindowCascade1", "WindowTileHorizontal1", "WindowTileVertical1", "WindowMinimizeAll1", "WindowArrange1"})
        if (QAction* a = actions_.value(QLatin1String(n)))
            a->setEnabled(n == std::string_view("WindowClose1") ? mdiArea->activeSubWindow() != nullptr || any : any);
}

void TfrmMain::setMainCaption(const QString& caption)
{
    mainCaption_ = caption;
    updateCaption();
}

void TfrmMain::updateCaption()
{
    QMdiSubWindow* sub = mdiArea->activeSubWindow();
    if (mdiArea->viewMode() == QMdiArea::TabbedView && sub && sub->widget())
        // The window's own caption may still be the Chinese one it was made with.
        setWindowTitle(QStringLiteral(" %1-%2").arg(mainCaption_, TranslateText(sub->widget()->windowTitle())));
    else
        setWindowTitle(mainCaption_);
}

void TfrmMain::leaveTabsForArrangement()
{
    // Tabs show one window at a time: windows placed side by side or cascaded would lie
    // maximised over each other's tool bars. Arranging them switches to separate windows.
    if (mdiArea->viewMode() == QMdiArea::TabbedView)
        setTabbedDisplay(false);
}

void TfrmMain::toggleDesignMenu()
{
    if (QMenu* m = menus_.value(QStringLiteral("NDesign")))
        m->menuAction()->setVisible(!m->menuAction()->isVisible());
}

void TfrmMain::setTabbedDisplay(bool on)
{
    mdiArea->setViewMode(on ? QMdiArea::TabbedView : QMdiArea::SubWindowView);
    btnSplit->setVisible(on);
    if (on) {
        for (QTabBar* bar : mdiArea->findChildren<QTabBar*>()) {
            bar->installEventFilter(this);
            bar->setExpanding(false);
        }
        // The start page and the desktop are not kept among the tabs.
        for (const char* n : {"frmGuidForm", "frmMainDock"})
            if (IsFormOpen(QLatin1String(n)))
                for (QWidget* w : QApplication::allWidgets())
                    if (w->objectName() == QLatin1String(n)) {
                        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
                            sub->close();
                        else
                            w->close();
                        break;
                    }
    }
    updateCaption();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* w = qobject_cast<QWidget*>(watched);
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier && w && w->window() != this
            && !qobject_cast<TfrmHelp*>(w->window())) {
            showHelp();
            return true;
        }
    }
    if (watched == mdiArea->viewport() && event->type() == QEvent::Resize) {
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        if (!size.isEmpty())
            mdiArea->setBackground(QBrush(WelcomePicture(size)));
    }
    // A middle click closes the tab under the mouse.
    auto* bar = qobject_cast<QTabBar*>(watched);
    if (bar && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
        && static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) {
        if (event->type() == QEvent::MouseButtonRelease) {
            const int i = bar->tabAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            const auto subs = mdiArea->subWindowList();
            if (i >= 0 && i < subs.size())
                subs[i]->close();
        }
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TfrmMain::IniMain()
{
    return ::IniMain(this);
}

namespace {

// The menu branches of the account set logged into: OA, the counter, and the branches the
// menu's definition hides although their windows are built.
void applyAccountMenus(const QHash<QString, QMenu*>& menus, const QHash<QString, QAction*>& actions)
{
    if (QMenu* m = menus.value(QStringLiteral("NFZOA")))
        m->menuAction()->setVisible(GUseOA);
    for (const char* n : {"NQT", "NReportQT"})
        if (QMenu* m = menus.value(QLatin1String(n)))
            m->menuAction()->setVisible(GPosAccount);
    // The account set's options show these; without the option each keeps its own flag.
    const struct {
        bool on;
        std::initializer_list<const char*> commands;
    } branches[] = {
        {GUseProduce, {"NSC", "NSCMaterail", "NSCMaterBack", "NSCMain", "MRP1", "NSCMRP"}},
        {GUseCRM, {"NKH"}},
        {GUseReturnOrder, {"NJHReORder", "NXSReOrder", "N93", "N94", "N100", "N101"}},
    };
    for (const auto& b : branches)
        for (const char* n : b.commands) {
            const MainCommand* c = FindMainCommand(QLatin1String(n));
            if (QAction* a = actions.value(QLatin1String(n)); a && c)
                a->setVisible(b.on || c->visible);
        }
}

} // namespace

void TfrmMain::IniForm()
{
    applyAccountMenus(menus_, actions_);
    GServerName = ReadIniString(GIniFileName, QStringLiteral("SysSet"), QStringLiteral("servername"));
    QString version;
    try {
        version = GetSchemaVersion(DMFM->PADOConnetion1);
    } catch (const DbError&) {
    }
    statusPanels[0]->setText(TranslateText(QStringLiteral("服务器名")) + QStringLiteral(" : ") + GServerName);
    statusPanels[1]->setText(TranslateText(QStringLiteral("帐套名")) + QStringLiteral(" : ") + GAccountName);
    statusPanels[2]->setText(TranslateText(QStringLiteral("当前用户")) + QStringLiteral(" : ") + TranslateAdminText(GOperatorName));
    statusPanels[3]->setText(TranslateText(QStringLiteral("版本")) + QStringLiteral(" : ") + GAppTitle + QStringLiteral(" V") + version);

    // Tabbed module windows unless the settings say otherwise ("True" exactly, or nothing).
    const QString tabbed = ReadIniString(GIniFileName, QStringLiteral("MainForm"), QStringLiteral("MainShowFlag"));
    setTabbedDisplay(tabbed.isEmpty() || tabbed == QLatin1String("True"));

    // Captions in the operator's language.
    for (QAction* a : std::as_const(actions_))
        a->setText(TranslateText(a->property("chineseCaption").toString()));
    btnSplit->setText(TranslateText(QStringLiteral("拆分窗体")));
}

void TfrmMain::FormShow()
{
    try {
        EnsureLayByGoods();
    } catch (const DbError& err) {
        ShowErrorBox(err.message());
    }
    IniForm();
    // The start page and the desktop, when their windows exist in this build.
    if (WindowFactoryFor(QStringLiteral("TfrmGuidForm")))
        frmGuidForm = placeNewWindow(WindowFactoryFor(QStringLiteral("TfrmGuidForm"))(this, -1));
    if (WindowFactoryFor(QStringLiteral("TfrmMainDock")))
        frmMainDock = placeNewWindow(WindowFactoryFor(QStringLiteral("TfrmMainDock"))(this, -1));
    if (GUseOA)
        Timer1->start();
}

void TfrmMain::showEvent(QShowEvent* e)
{
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
    QMainWindow::showEvent(e);
}

void TfrmMain::NXTChangeUeserClick()
{
    bool login = false, select = false;
    if (useAccountDialog) {
        useAccountDialog(kLoginPage, login, select);
    } else {
        TfrmUseAccount dlg(this);
        dlg.setPage(kLoginPage);
        dlg.lblLanguage->setEnabled(false);
        dlg.rbChinese->setEnabled(false);
        dlg.rbEnglish->setEnabled(false);
        dlg.exec();
        login = dlg.Loginflag;
    }
    if (login)
        statusPanels[2]->setText(TranslateText(QStringLiteral("当前用户")) + QStringLiteral("：") + TranslateAdminText(GOperatorName));
}

void TfrmMain::NXTChangeAccountClick()
{
    // Module windows belong to the account set in use: they close first (each asks
    // about unsaved changes) so that nothing is saved into the next one.
    if (!CloseModuleWindowsForRestart())
        return;
    for (const auto& w : std::as_const(moduleWindows_))
        if (w && w->isWindow() && w != this)
            w->close();
    // Choosing a set moves the connection into it before anyone has logged in there: a
    // switch whose login does not succeed (cancelled, a wrong password, a set whose
    // database is gone) leaves the program in the set and the session it had. Meanwhile
    // the message poll waits, for it would read the other set as this operator.
    const LoginState before = TakeLoginState();
    const bool polling = Timer1->isActive();
    Timer1->stop();
    bool login = false, select = false;
    if (useAccountDialog) {
        useAccountDialog(kAccountPage, login, select);
    } else {
        TfrmUseAccount dlg(this);
        dlg.setPage(kAccountPage);
        dlg.lblLanguage->setEnabled(false);
        dlg.rbChinese->setEnabled(false);
        dlg.rbEnglish->setEnabled(false);
        dlg.exec();
        select = dlg.SelectAccountFlag;
        login = dlg.Loginflag;
    }
    if (!(select && login))
        RestoreLoginState(before);
    if (polling)
        Timer1->start();
    if (select && login) {
        // The set logged into brings its own options (the start page closed with the
        // module windows; "导航窗体" builds it from this menu).
        applyAccountMenus(menus_, actions_);
        statusPanels[0]->setText(TranslateText(QStringLiteral("服务器名")) + QStringLiteral("：") + GServerName);
        statusPanels[1]->setText(TranslateText(QStringLiteral("帐套名")) + QStringLiteral("：") + GAccountName);
        statusPanels[2]->setText(TranslateText(QStringLiteral("当前用户")) + QStringLiteral("：") + TranslateAdminText(GOperatorName));
        // The set's version is measured as the login measures it; no upgrade runs here.
        MarkSwitchedAccountSet();
    }
}

void TfrmMain::Timer1Timer()
{
    try {
        // Claimed and marked read in one statement: a second login of the same
        // operator never shows these again.
        for (const OAMessage& m : MessageService::claim(DMFM->PADOConnetion1, GOperatorNo)) {
            auto* w = new TfrmOARec(this);
            w->SendOperator->setText(m.senderName);
            w->lblSendTime->setText(m.sendTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
            w->ReceiveMsg->setPlainText(m.text);
            w->lblSubject->setText(m.subject);
            w->showSliding();
        }
    } catch (...) {
        Timer1->stop();   // for the rest of the run, silently
    }
}

QString TfrmMain::helpFile(int languageFlag)
{
    return AppDir() + (languageFlag != 0 ? QStringLiteral("/help/manual_en.html") : QStringLiteral("/help/manual_zh.html"));
}

QString TfrmMain::helpChapterOf(const QWidget* window)
{
    if (!window)
        return {};
    struct ClassChapter {
        const char* className;
        const char* chapter;
    };
    // Windows with a chapter of their own, before the families they belong to.
    static const ClassChapter own[] = {
        {"TfrmQTSaleOrder", "counter"},         {"TfrmQTDaySale_Total", "counter"},
        {"TfrmQTSaleCheck", "counter"},         {"TfrmQTOnOverLog", "counter"},
        {"TfrmSHOPSysSet", "counter"},          {"TfrmSelectQTSaleORder", "counter"},
        {"TfrmShopInfoEdit", "counter"},        {"TfrmShopTemEdit", "counter"},
        {"TfrmCardDiscountEdit", "counter"},    {"TfrmAddCardAmountEdit", "counter"},
        {"TfrmCardsInfoEdit", "counter"},       {"TfrmCashierEdit", "counter"},
        {"TfrmSelectCards", "counter"},         {"TfrmSelectQTShop", "counter"},
        {"TfrmSelectCashier", "counter"},
        {"TfrmCKCheck", "stocktaking"},         {"TfrmCKAllCheck", "stocktaking"},
        {"TfrmCKInputCheck", "stocktaking"},    {"TfrmSelectCKCheck", "stocktaking"},
        {"TfrmSelectCKAllCheck", "stocktaking"}, {"TfrmSelectInputCheck", "stocktaking"},
        {"TfrmAllCheckMsg", "stocktaking"},     {"TStockTakingChoice", "stocktaking"},
        {"TfrmSCMPlan", "production"},          {"TfrmSCManuOrder", "production"},
        {"TfrmAutoCreatePlan", "production"},   {"TfrmProductionHeaderBill", "production"},
        {"TfrmMaterialBill", "production"},     {"TfrmMRPCalculate", "production"},
        {"TfrmSCSOmrpBala", "production"},      {"TfrmQrySCRequery", "production"},
        {"TfrmSelectSCManu", "production"},     {"TfrmSelectSCMPlan", "production"},
        {"TfrmSelectSCTakeMaterial", "production"}, {"TfrmSelectReturnMaterial", "production"},
        {"TfrmSelectSCInstore", "production"},
        {"TfrmSCBom", "bom"},                   {"TfrmSetBom", "bom"},
        {"TfrmGuidForm", "startpage"},          {"TfrmRootFram", "startpage"},
        {"TfrmMainDock", "desktop"},            {"TfrmAfficheInfo", "desktop"},
        {"TfrmAfficheEdit", "desktop"},         {"TfrmFZMemory", "desktop"},
        {"TfrmFZMemoryEdit", "desktop"},
        {"TfrmClientManage", "crm"},            {"TfrmRootClientSet", "crm"},
        {"TfrmShareClient", "crmshare"},        {"TfrmMoveClient", "crmshare"},
        {"TfrmKHBaseData", "crmtypes"},         {"TfrmKHTypeEdit", "crmtypes"},
        {"TfrmUserInfo", "administration"},     {"TfrmUserEdit", "administration"},
        {"TfrmSelectUser", "administration"},   {"TfrmUserRightEdit", "administration"},
        {"TfrmChangePasswoed", "administration"}, {"TfrmBackUpBase", "administration"},
        {"TfrmSysTemReset", "administration"},  {"TfrmSystemLog", "administration"},
        {"TfrmOASend", "administration"},       {"TfrmSQLMade", "administration"},
        {"TfrmSetColumns", "administration"},
        {"TfrmImportBaseInfo", "import"},       {"TfrmPrintBarcode", "labels"},
        {"TfrmOutChengType", "labels"},         {"TfrmPDAPrint2", "pdaprint"},
        {"TfrmVoucherInfo", "vouchers"},        {"TfrmVoucherEdit", "vouchers"},
        {"TfrmAllAddVoucher", "vouchers"},      {"TfrmMobileSet", "vouchers"},
        {"TfrmCreateUpgrade", "upgrade"},       {"TfrmVesionInput", "upgrade"},
        {"TfrmAbout", "upgrade"},
        {"TfrmReportDesign", "templates"},      {"TfrmRepNameInPut", "templates"},
        {"TfrmReptModel", "templates"},         {"TfrmUpdateRptName", "templates"},
        {"TfrmCreateAccount", "accounts"},      {"TfrmUseAccount", "accounts"},
        {"TfrmOpertorLogin", "login"},          {"TfrmSwitchLanguage", "main"},
        {"TfrmFilterCondition", "lists"},
    };
    // Windows made from data share a class; their module number tells them apart.
    static const ClassChapter modules[] = {
        {"frmShopInfo", "counter"},   {"frmShopTemInfo", "counter"}, {"frmCashierInfo", "counter"},
        {"frmCardsInfo", "counter"},  {"frmCardDiscount", "counter"}, {"frmAddCardAmount", "counter"},
        {"frmQryQT", "counter"},      {"frmQrySC", "prodqueries"},
    };
    // The families every other window belongs to.
    static const ClassChapter families[] = {
        {"TfrmRootOrder", "documents"},        {"TfrmRootSelectOrder", "documents"},
        {"TfrmSelectSettleDetail", "documents"}, {"TfrmSelectUnit", "documents"},
        {"TfrmAdjCostPrice", "documents"},
        {"TfrmRootReport", "queries"},
        {"TfrmRootBaseInfo", "basedata"},      {"TfrmRootSet", "basedata"},
        {"TfrmTypeBase", "basedata"},          {"TfrmTypeEdit", "basedata"},
        {"TfrmSelect", "basedata"},            {"TfrmBarCodeInPut", "basedata"},
        {"TfrmOrgan", "basedata"},
    };
    for (const auto& c : own)
        if (window->inherits(c.className))
            return QLatin1String(c.chapter);
    if (window->inherits("TfrmRoot")) {
        const QString module = window->objectName();
        for (const auto& c : modules)
            if (module.startsWith(QLatin1String(c.className)))
                return QLatin1String(c.chapter);
    }
    for (const auto& c : families)
        if (window->inherits(c.className))
            return QLatin1String(c.chapter);
    return {};
}

void TfrmMain::showHelp()
{
    const QString name = GLanguageFlag != 0 ? QStringLiteral("manual_en.html") : QStringLiteral("manual_zh.html");
    const QString page = QDir(helpFolder).filePath(name);
    if (!QFileInfo::exists(page)) {
        // The program's folder is the workstation's business, not the clerk's: the
        // shipped name tells the one who installs what to put back.
        ShowInfoBox(TranslateText(QStringLiteral("找不到帮助文件：")) + QStringLiteral("help/") + name);
        return;
    }
    // A help window of another language gives way to one of the present language.
    if (help_ && help_->property("language").toInt() != GLanguageFlag)
        delete help_.data();
    // Over a modal dialog the help window belongs to that dialog, or the dialog would
    // block it; it goes with the dialog.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner || qobject_cast<TfrmHelp*>(owner))
        owner = this;
    if (help_ && help_->parentWidget() != owner)
        delete help_.data();
    if (!help_) {
        help_ = new TfrmHelp(owner);
        help_->setProperty("language", GLanguageFlag);
    }
    // The chapter of the window the clerk works in: the one holding the focus, else the
    // active module window.
    QString chapter;
    for (QWidget* w = QApplication::focusWidget(); w && chapter.isEmpty(); w = w->parentWidget())
        chapter = helpChapterOf(w);
    if (chapter.isEmpty() && mdiArea->activeSubWindow())
        chapter = helpChapterOf(mdiArea->activeSubWindow()->widget());
    help_->showChapter(page, chapter);
    help_->show();
    help_->raise();
    help_->activateWindow();
}

QString TfrmMain::supportChatUrl()
{
    return GIniFileName.isEmpty() ? QString()
                                  : ReadIniString(GIniFileName, QStringLiteral("MainForm"), QStringLiteral("SupportChatUrl")).trimmed();
}

QString TfrmMain::findCalculator()
{
    for (const char* p : {"gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk", "xcalc"}) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(p));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

QList<QWidget*> TfrmMain::openModuleWindows() const
{
    QList<QWidget*> out;
    for (QMdiSubWindow* sub : mdiArea->subWindowList())
        if (sub->widget())
            out << sub->widget();
    for (const auto& w : moduleWindows_)
        if (w && w->isWindow() && w->isVisible() && !out.contains(w.data()))
            out << w.data();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TfrmRoot*>(w) && w->isVisible() && !out.contains(w))
            out << w;
    return out;
}

namespace {

// Whether a window agrees to close, asked without closing it: a root window answers
// its close query; any other widget gets a close event, which only asks.
bool mayClose(QWidget* w)
{
    if (auto* root = qobject_cast<TfrmRoot*>(w))
        return root->CloseQuery();
    if (qobject_cast<QDialog*>(w))
        return true;   // a dialog's close event would already close it
    QCloseEvent ask;
    QCoreApplication::sendEvent(w, &ask);
    return ask.isAccepted();
}

// After a window agreed, its real close must not ask a second time.
class AgreedClose : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::Close; }
};

void closeAgreed(QWidget* w)
{
    if (auto* root = qobject_cast<TfrmRoot*>(w))
        root->setCloseAgreed(true);
    else
        w->installEventFilter(new AgreedClose(w));
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        sub->close();
    else
        w->close();
}

} // namespace

void TfrmMain::closeEvent(QCloseEvent* e)
{
    // Every module window is asked first and nothing closes before all agreed and the
    // exit question was answered Yes: one refusal, or No, leaves every window as it was.
    const QList<QWidget*> windows = openModuleWindows();
    for (QWidget* w : windows) {
        if (!mayClose(w)) {
            e->ignore();
            return;
        }
    }
    if (!AskExitQuestion()) {
        Timer1->stop();
        e->ignore();
        return;
    }
    for (QWidget* w : windows) {
        QPointer<QWidget> guard(w);
        if (guard)
            closeAgreed(guard);
    }
    WriteExitSystemLog();
    e->accept();
}

TBrimApplication::TBrimApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Every window without an icon of its own shows the program's.
    setWindowIcon(ProgramIcon());
}

bool TBrimApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception&) {
        static bool busy = false;   // detached while it runs
        if (!busy && DMFM) {
            busy = true;
            ApplicationEvents1Exception(DMFM->PADOConnetion1);
            busy = false;
        }
        return false;
    }
}
