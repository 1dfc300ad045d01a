#include "MessageBox.h"

#include "Language.h"

#include "MessageBoxDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QPointer>

namespace {

MessageBoxPresenter* g_presenter = nullptr;

MessageBoxPresenter& presenter()
{
    static DialogMessageBoxPresenter dialog;
    return g_presenter ? *g_presenter : dialog;
}

// Where the keyboard was when a box came up. A box takes the keyboard from a clerk who
// is typing; a cell editor losing it to the box commits and closes, and the window, when
// it becomes active again, would hand the keyboard to its first control (the menu bar's
// button) instead of the grid. The place is given back when the box has been answered.
struct KeyboardPlace {
    QPointer<QWidget> window;
    QPointer<QWidget> widget;
    QPointer<QAbstractItemView> view;   // the item view whose cell editor had it
};

KeyboardPlace keyboardPlace()
{
    KeyboardPlace place;
    QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return place;
    place.widget = focused;
    place.window = focused->window();
    for (QWidget* p = focused->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (auto* view = qobject_cast<QAbstractItemView*>(p))
            place.view = view;   // the outermost: a grid's frozen part belongs to the grid
    return place;
}

// A cell editor given the keyboard back may still be closed by the edit that raised the
// box (Enter commits, the box comes up, the editor closes after it): the grid takes the
// keyboard then. Watches only until the event loop runs again.
class ClosingEditorWatch final : public QObject {
public:
    ClosingEditorWatch(QWidget* editor, QAbstractItemView* view, QWidget* window)
        : QObject(editor), view_(view), window_(window)
    {
        editor->installEventFilter(this);
        deleteLater();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched == parent()) {
            // Unless the keyboard was given elsewhere meanwhile.
            if (view_ && window_ && window_->focusWidget() == watched && view_->isVisible() && view_->isEnabled())
                view_->setFocus(Qt::ActiveWindowFocusReason);
            watched->removeEventFilter(this);
        }
        return false;
    }

private:
    QPointer<QAbstractItemView> view_;
    QPointer<QWidget> window_;
};

void giveKeyboardBack(const KeyboardPlace& place)
{
    if (!place.window || !place.window->isVisible())
        return;
    QWidget* target = nullptr;
    auto usable = [&place](QWidget* w) {
        return w && w->window() == place.window && w->isVisible() && w->isEnabled();
    };
    if (usable(place.widget))
        target = place.widget;
    else if (usable(place.view))
        target = place.view;   // its editor closed while the box was up: the grid, on its cell
    else
        return;   // the answer closed what had it: the window's own choice stands
    // The window remembers the control even while it is not yet active again: the window
    // system's activation hands it the keyboard.
    target->setFocus(Qt::ActiveWindowFocusReason);
    if (target == place.widget && place.view)
        new ClosingEditorWatch(target, place.view, place.window);
    if (QApplication::activeWindow() != place.window)
        place.window->activateWindow();
}

} // namespace

void SetMessageBoxPresenter(MessageBoxPresenter* p)
{
    g_presenter = p;
}

MessageBoxPresenter* CurrentMessageBoxPresenter()
{
    return &presenter();
}

int ShowMessageBox(int kind, const QString& title, const QString& message, int seconds, bool& askAgain,
                   const QString& detail)
{
    MessageBoxRequest r;
    r.kind = kind;
    r.title = title;
    // Messages are joined from translated pieces around the Chinese marks between them; in
    // English those marks read as the language writes them.
    r.message = TranslatePunctuation(message);
    r.detail = TranslatePunctuation(detail);
    r.seconds = seconds;
    r.offerRemember = askAgain;
    const KeyboardPlace place = keyboardPlace();
    const MessageBoxAnswer a = presenter().present(r);
    giveKeyboardBack(place);

    if (a.rememberTicked)
        askAgain = false;
    return a.result;
}

int ShowSimpleMessageBox(int kind, const QString& title, const QString& message, const QString& detail)
{
    bool askAgain = false;
    return ShowMessageBox(kind, title, message, 0, askAgain, detail);
}

void ShowInfoBox(const QString& message, const QString& detail)
{
    ShowSimpleMessageBox(mbkInfo, TranslateText(QStringLiteral("提示")), message, detail);
}

void ShowInfoBoxTimed(const QString& message, const QString& detail)
{
    bool askAgain = false;
    ShowMessageBox(mbkInfo, TranslateText(QStringLiteral("提示")), message, 1, askAgain, detail);
}

void ShowWarningBox(const QString& message, const QString& detail)
{
    ShowSimpleMessageBox(mbkWarning, TranslateText(QStringLiteral("警告")), message, detail);
}

void ShowErrorBox(const QString& message, const QString& detail)
{
    ShowSimpleMessageBox(mbkError, TranslateText(QStringLiteral("错误")), message, detail);
}

int AskQuestionBox(const QString& message, const QString& detail)
{
    return ShowSimpleMessageBox(mbkQuestion, TranslateText(QStringLiteral("询问")), message, detail);
}

int AskQuestionBoxRemember(const QString& message, bool& askAgain, const QString& detail)
{
    return ShowMessageBox(mbkQuestion, TranslateText(QStringLiteral("询问")), message, 0, askAgain, detail);
}
