#pragma once
// The main menu as data: every command's component name (tiles find their command by
// it), caption, own visible flag, the window it opens and how it opens it; and the one
// registry that maps a window class to the code that creates it.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <type_traits>

#include "WindowHandOver.h"

class QWidget;

enum class CommandKind {
    Menu,        // a submenu (top menu or branch)
    Module,      // module window: at most one, created only when none is open
    Dialog,      // modal dialog owned by the main window, released after it closed
    AppDialog,   // modal dialog owned by the application
    NewWindow,   // another window on every click
    Action,      // handled by the main window itself (switches, help, window actions, exit)
};

struct MainCommand {
    const char* name;      // component name
    const char* parent;    // component name of the menu it sits in ("" for the menu bar)
    const char* caption;   // Chinese caption
    CommandKind kind;
    const char* target;    // window class ("" when none)
    bool visible;          // the command's own flag
    const char* sameAs;    // runs the handler of this command ("" for its own)
    int page = -1;         // page selected before showing (-1: none)
};

// The whole tree in menu order.
const QList<MainCommand>& MainCommandTable();
const MainCommand* FindMainCommand(const QString& name);

// Module number of a window class: the class name without its leading "T".
QString ModuleNameOfClass(const QString& className);

// Creates a window of the class owned by owner and hands it what the opening window
// passes on (page, document number, drill condition ...). A factory written for the
// page alone, (QWidget* owner, int page), takes the hand-over's page.
class WindowFactory {
public:
    using Make = std::function<QWidget*(QWidget* owner, const WindowHandOver& handOver)>;

    WindowFactory() = default;
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, WindowFactory>
                 && std::is_invocable_r_v<QWidget*, F&, QWidget*, const WindowHandOver&>)
    WindowFactory(F f) : make_(std::move(f))
    {
    }
    template <class F>
        requires(!std::is_invocable_r_v<QWidget*, F&, QWidget*, const WindowHandOver&>
                 && std::is_invocable_r_v<QWidget*, F&, QWidget*, int>)
    WindowFactory(F f)
        : make_([f = std::move(f)](QWidget* owner, const WindowHandOver& h) mutable -> QWidget* { return f(owner, h.page); })
    {
    }

    QWidget* operator()(QWidget* owner, const WindowHandOver& handOver) const { return make_(owner, handOver); }
    QWidget* operator()(QWidget* owner, int page = -1) const { return make_(owner, WindowHandOver::forPage(page)); }
    explicit operator bool() const { return bool(make_); }

private:
    Make make_;
};

// The registry of window classes that exist in the program. Windows register here as
// their subsystem is built; a command whose class has no factory is shown disabled.
void RegisterWindowFactory(const QString& className, WindowFactory factory);
void UnregisterWindowFactory(const QString& className);
WindowFactory WindowFactoryFor(const QString& className);
// Classes with a factory, sorted.
QStringList BuiltWindowClasses();
// Classes the menu names that have no factory yet, sorted.
QStringList MissingWindowClasses();

// Opens a window of the class for a window that hands it values (a drill-down, a
// document to show): an open window of the same module is closed first, so that the
// new one shows what it was handed; the new one is owned by owner and shown (a module
// window as a child of the main window's area). Null when the class has no factory or
// the open window refused to close.
QWidget* OpenHandedWindow(const QString& className, QWidget* owner, const WindowHandOver& handOver);
