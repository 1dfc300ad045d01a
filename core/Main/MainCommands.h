#pragma once
// The main menu as data: every command's component name (tiles find their command by
// it), caption, own visible flag, the window it opens and how it opens it; and the one
// registry that maps a window class to the code that creates it.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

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

// Creates a window of the class owned by owner (nullptr: owned by the application);
// page is the page to select, -1 for none.
using WindowFactory = std::function<QWidget*(QWidget* owner, int page)>;

// The registry of window classes that exist in the program. Windows register here as
// their subsystem is built; a command whose class has no factory is shown disabled.
void RegisterWindowFactory(const QString& className, WindowFactory factory);
void UnregisterWindowFactory(const QString& className);
WindowFactory WindowFactoryFor(const QString& className);
// Classes with a factory, sorted.
QStringList BuiltWindowClasses();
// Classes the menu names that have no factory yet, sorted.
QStringList MissingWindowClasses();
