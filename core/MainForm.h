#pragma once
// The main window: the MDI frame with the main menu (every module is opened from it),
// the window menu and tabbed display of module windows, the switches of operator and
// account set, help, the internal-message poll and the status bar; and the
// application object whose one exception hook restores a lost connection.
#include <QApplication>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QUrl>
#include <functional>

#include "HelpWindow.h"
#include "WindowHandOver.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QToolButton;

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;
    // False: the program ends without showing the main window.
    bool IniMain();
    // Menu options of the account set, status bar, tabbed display.
    void IniForm();

    QMdiArea* mdiArea = nullptr;
    QTimer* Timer1 = nullptr;               // the internal-message poll
    QLabel* statusPanels[4] = {};           // server, account set, operator, version
    QToolButton* btnSplit = nullptr;        // "拆分窗体" while module windows show as tabs
    QPointer<QWidget> frmGuidForm;          // start page kept from the first show
    QPointer<QWidget> frmMainDock;          // simple desktop

    // The menu item (or submenu's item) of a command by its component name.
    QAction* commandAction(const QString& name) const;
    QMenu* commandMenu(const QString& name) const;
    // Runs a command as its menu item does. Returns the window it showed, if any.
    // The hand-over reaches the window the command creates; a module window already
    // open is only raised. Without a page of its own the command's page is taken.
    QWidget* runCommand(const QString& name, const WindowHandOver& handOver = {});
    // Enables each command whose window exists in the registry (after registrations).
    void refreshCommandStates();

    void NXTChangeUeserClick();
    void NXTChangeAccountClick();
    void setTabbedDisplay(bool on);
    void Timer1Timer();
    // Shows or hides the developer menu "开发制作" (F2 in the own-organisation window).
    void toggleDesignMenu();
    // The program's caption; while module windows show as tabs the active one's caption
    // follows it as " [MainFormCaption]-[ChildFormCaption]".
    Q_INVOKABLE void setMainCaption(const QString& caption);
    QString mainCaption() const { return mainCaption_; }

    // Replaceable for tests. The account dialog on a page: gives Loginflag and
    // SelectAccountFlag. Empty: TfrmUseAccount with its language choice disabled.
    std::function<void(int page, bool& loginFlag, bool& selectAccountFlag)> useAccountDialog;
    // Opens a document or link in the desktop's program for it.
    std::function<bool(const QUrl&)> openUrl;
    // Starts a program; false when it could not be started.
    std::function<bool(const QString& program)> startProgram;

    static QString helpFile(int languageFlag);
    // The folder the manual pages are read from (the program's help folder; tests
    // point it elsewhere).
    QString helpFolder;
    // Shows the manual of the operator's language in the program's help window, at the
    // chapter of the active window; says which file is missing when it is not shipped.
    void showHelp();
    // The chapter the help opens at for a window (empty: the top of the manual).
    static QString helpChapterOf(const QWidget* window);
    TfrmHelp* helpWindow() const { return help_; }
    // The online support chat: SupportChatUrl of section MainForm; empty when none is set.
    static QString supportChatUrl();
    // The desktop's calculator program, empty when none is installed.
    static QString findCalculator();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void leaveTabsForArrangement();

private:
    void buildMenus();
    void openModuleWindow(const QString& cls, const WindowHandOver& handOver, QWidget*& shown);
    void showNormalAndRaise(QWidget* w);
    QWidget* placeNewWindow(QWidget* w);
    void updateWindowActions();
    void updateCaption();
    void FormShow();
    // Module windows the exit asks: the area's windows and the module windows of their own.
    QList<QWidget*> openModuleWindows() const;

    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, QPointer<QWidget>> moduleWindows_;   // the one window of each class
    QPointer<TfrmHelp> help_;
    bool shownOnce_ = false;
    QString mainCaption_;
};

// QApplication whose notify() passes exceptions that reach the event loop to the
// lost-connection handler instead of ending the program.
class TBrimApplication : public QApplication {
public:
    TBrimApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
