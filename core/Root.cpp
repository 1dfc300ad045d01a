#include "Root.h"

#include "DataSet.h"
#include "DataSetModel.h"
#include "DbError.h"
#include "DmBrim.h"
#include "FilterConditionDialog.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "Grid/GridChoices.h"
#include "Grid/GridLayout.h"
#include "ProgramIcon.h"
#include "LanguageDataSet.h"
#include "MessageBox.h"
#include "DataRoutines.h"
#include "SharedRoutines.h"
#include "SqlUtil.h"
#include "WindowCatalogue.h"

#include <algorithm>
#include <optional>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QMetaMethod>
#include <QPointer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextCharFormat>
#include <QTableView>
#include <QTextEdit>
#include <QToolBox>
#include <QTreeView>
#include <QTreeWidget>

namespace {

QString refusalText() { return TranslateText(QStringLiteral("对不起，您没有权限使用该功能，请与后台管理员联系")); }

bool isMemo(const QWidget* w) { return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w); }
bool isTree(const QWidget* w) { return qobject_cast<const QTreeView*>(w); }
bool isGrid(const QWidget* w) { return qobject_cast<const QTableView*>(w); }
bool isListBox(const QWidget* w) { return qobject_cast<const QListView*>(w); }
// Combo boxes that keep key items behind their shown items take Up and Down themselves.
bool isKeyCombo(const QWidget* w)
{
    return qobject_cast<const QComboBox*>(w) && w->property("keyItems").isValid();
}

} // namespace

TRootHooks& RootHooks()
{
    // The condition dialog is the core's own; the other hooks belong to later subsystems.
    static TRootHooks hooks = [] {
        TRootHooks h;
        h.showFilterDialog = &FilterDialogHook;
        return h;
    }();
    return hooks;
}

// ---------------------------------------------------------------- actions

TBrimAction::TBrimAction(const QString& name, const QString& caption, TfrmRoot* owner)
    : QAction(caption, owner), owner_(owner)
{
    setObjectName(name);
    connect(this, &QAction::triggered, this, &TBrimAction::fire);
}

void TBrimAction::fire()
{
    if (rightsBearing && Tag == 0) {
        ShowInfoBox(refusalText());
        return;
    }
    emit execute();
}

bool TBrimAction::run()
{
    if (rightsBearing && Tag == 0) {
        ShowInfoBox(refusalText());
        return false;
    }
    if (!isEnabled())
        return false;
    emit execute();
    return true;
}

// ---------------------------------------------------------------- creation

TfrmRoot::TfrmRoot(const QString& name, QWidget* parent) : QDialog(parent)
{
    setObjectName(name);
    strModuleNo = name;
    strMDataSQL = strModuleNo;
    setWindowIcon(ProgramIcon());

    bAdd = makeAction(QStringLiteral("bAdd"), QStringLiteral("bAdd"), true);
    bEdit = makeAction(QStringLiteral("bEdit"), QStringLiteral("bEdit"), true);
    bDeleteLine = makeAction(QStringLiteral("bDeleteLine"), QStringLiteral("bDeleteLine"), false);
    bDeleteOrder = makeAction(QStringLiteral("bDeleteOrder"), QStringLiteral("bDeleteOrder"), true);
    bSave = makeAction(QStringLiteral("bSave"), QStringLiteral("bSave"), false);
    bCancel = makeAction(QStringLiteral("bCancel"), QStringLiteral("bCancel"), false);
    bPrint = makeAction(QStringLiteral("bPrint"), QStringLiteral("bPrint"), true);
    bExport = makeAction(QStringLiteral("bExport"), QStringLiteral("bExport"), false);
    bExcel = makeAction(QStringLiteral("bExcel"), QStringLiteral("bExcel"), true);
    bRed = makeAction(QStringLiteral("bRed"), QStringLiteral("bRed"), true);
    bCheck = makeAction(QStringLiteral("bCheck"), QStringLiteral("bCheck"), true);
    bQuit = makeAction(QStringLiteral("bQuit"), QStringLiteral("bQuit"), false);
    bQuery = makeAction(QStringLiteral("bQuery"), QStringLiteral("bQuery"), false);
    bCopy = makeAction(QStringLiteral("bCopy"), QStringLiteral("bCopy"), false);
    bOtherA = makeAction(QStringLiteral("bOtherA"), QStringLiteral("bOtherA"), false);
    bOtherB = makeAction(QStringLiteral("bOtherB"), QStringLiteral("bOtherB"), false);
    bOtherC = makeAction(QStringLiteral("bOtherC"), QStringLiteral("bOtherC"), false);
    bOtherD = makeAction(QStringLiteral("bOtherD"), QStringLiteral("bOtherD"), false);
    bFirOrder = makeAction(QStringLiteral("bFirOrder"), QStringLiteral("第一单"), false);
    bLastOrder = makeAction(QStringLiteral("bLastOrder"), QStringLiteral("最后单"), false);
    bPreOrder = makeAction(QStringLiteral("bPreOrder"), QStringLiteral("上一单"), false);
    bNextOrder = makeAction(QStringLiteral("bNextOrder"), QStringLiteral("下一单"), false);
    bUnCheck = makeAction(QStringLiteral("bUnCheck"), QStringLiteral("反审核"), true);

    suiDetailMenu = new QMenu(this);
    suiDetailMenu->setObjectName(QStringLiteral("suiDetailMenu"));
    suiPrintMenu = new QMenu(this);
    suiPrintMenu->setObjectName(QStringLiteral("suiPrintMenu"));
    connect(suiPrintMenu, &QMenu::triggered, this, [this](QAction* item) { PrintMenuClick(item); });

    // Key preview: the keyboard rules see every key before the focused control.
    qApp->installEventFilter(this);
}

TfrmRoot::~TfrmRoot()
{
    qApp->removeEventFilter(this);
}

TBrimAction* TfrmRoot::makeAction(const QString& name, const QString& caption, bool rightsBearing)
{
    auto* a = new TBrimAction(name, caption, this);
    a->rightsBearing = rightsBearing;
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    brimAction << a;
    return a;
}

TBrimAction* TfrmRoot::actionByName(const QString& name) const
{
    for (TBrimAction* a : brimAction)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

// ---------------------------------------------------------------- show, close, activate

void TfrmRoot::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Once per opening: the MDI area hides and shows its children again when it
    // switches to tabs, which is no new opening of the window.
    if (event->spontaneous() || open_)
        return;
    open_ = true;
    closedOnce_ = false;
    FormShow();
}

void TfrmRoot::FormShow()
{
    // What the opening reads of the catalogue, read at once.
    std::optional<WindowCatalogueScope> catalogue;
    if (!IsStartupModule(strModuleNo))
        catalogue.emplace(strModuleNo, strMDataSQL);
    showTrace_.clear();
    trace(QStringLiteral("ApplyImeName"));
    ApplyImeName(GImeName);
    trace(QStringLiteral("LoadModuleRights"));
    try {
        LoadModuleRights();
    } catch (const DbError& e) {
        // The actions stay disabled; the window says why.
        ShowErrorBox(e.message());
    }
    if (OpNoViewRight)
        trace(QStringLiteral("Close"));   // the close request is already posted
    trace(QStringLiteral("IniForm"));
    IniForm();
    if (!IsStartupModule(strModuleNo)) {
        QString name;
        try {
            if (const WindowCatalogue* c = OpeningCatalogue(); c && c->moduleNo.compare(strModuleNo, Qt::CaseInsensitive) == 0)
                name = c->moduleName;
            else
                GetModuleName(strModuleNo, name);
        } catch (const DbError&) {
            name.clear();
        }
        if (name.isEmpty())
            name = windowTitle();
        strModuleCName = TranslateText(name);
        trace(QStringLiteral("WriteUserLog"));
        ::WriteVisitLog(GOperatorNo, EnterLogLine(strModuleCName));
    }
    trace(QStringLiteral("TranslateComponent"));
    TranslateComponent();
}

void TfrmRoot::closeEvent(QCloseEvent* event)
{
    // Asked first; a visible dialog then goes through done(), where an editor may still
    // keep its unsaved row. The exit line is written only when the window really closed.
    if (!closeAgreed_ && open_ && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
    if (event->isAccepted())
        finishClose();
}

void TfrmRoot::done(int r)
{
    QPointer<TfrmRoot> self(this);
    QDialog::done(r);
    if (self && !isVisible())
        finishClose();
}

void TfrmRoot::finishClose()
{
    closeAgreed_ = false;
    if (open_ && !closedOnce_) {
        closedOnce_ = true;
        open_ = false;
        FormClose();
    }
    open_ = false;
}

void TfrmRoot::FormClose()
{
    if (IsStartupModule(strModuleNo) || OpNoViewRight)
        return;
    if (strModuleCName.isEmpty())
        strModuleCName = windowTitle();
    ::WriteVisitLog(GOperatorNo, ExitLogLine(strModuleCName));
}

void TfrmRoot::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TfrmRoot::FormActivate()
{
    update();
    // The main window composes its caption with the active tab's; it takes the program's
    // title through its own setter when it has one.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmMain")
            && !QMetaObject::invokeMethod(w, "setMainCaption", Q_ARG(QString, TranslateText(GAppTitle))))
            w->setWindowTitle(TranslateText(GAppTitle));
}

void TfrmRoot::WriteUserLog(const QString& operatorNo, const QString& text) { ::WriteUserLog(operatorNo, text); }

// ---------------------------------------------------------------- rights

void TfrmRoot::LoadModuleRights()
{
    OpNoViewRight = false;
    if (IsStartupModule(strModuleNo) || strModuleNo == QLatin1String("frmOpertorLogin") || GOperatorName.isEmpty())
        return;
    const QStringList& names = RightsBearingActions();
    for (const QString& n : names) {
        TBrimAction* a = actionByName(n);
        a->setEnabled(false);
        a->Tag = 0;
    }
    const ModuleRights r = ReadModuleRights(strModuleNo);
    if (r.noViewRight) {
        OpNoViewRight = true;
        ShowInfoBox(refusalText());
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    for (const QString& n : names) {
        if (!r.held.contains(n))
            continue;
        TBrimAction* a = actionByName(n);
        a->setEnabled(true);
        a->Tag = 1;
    }
}

void TfrmRoot::IniForm() {}

// ---------------------------------------------------------------- keys

TfrmRoot* TfrmRoot::owningRoot(QObject* o) const
{
    QWidget* w = qobject_cast<QWidget*>(o);
    while (w) {
        if (auto* r = qobject_cast<TfrmRoot*>(w))
            return r;
        if (w->isWindow())
            return nullptr;
        w = w->parentWidget();
    }
    return nullptr;
}

namespace {

// The control a key belongs to: the editor inside a grid cell belongs to the grid, the
// line edit inside a combo or spin box to that box.
QWidget* controlOf(QWidget* w, const QWidget* window)
{
    QWidget* control = w;
    for (QWidget* p = w; p && p != window && !p->isWindow(); p = p->parentWidget()) {
        if (qobject_cast<QAbstractItemView*>(p) || qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p))
            control = p;
    }
    // The frozen part of a grid belongs to the grid.
    if (control && control->objectName() == QLatin1String("frozenView") && control->parentWidget())
        control = control->parentWidget();
    return control;
}

// Reaches QObject's protected signal query through a member pointer of a derived
// class, which the language allows.
struct SignalPeek : QObject {
    static bool connected(const QObject* o, const QMetaMethod& signal)
    {
        bool (QObject::*query)(const QMetaMethod&) const = &SignalPeek::isSignalConnected;
        return (o->*query)(signal);
    }
};

// A control with an Enter rule of its own keeps the key: a line edit whose Enter the
// window connected (a search, a login), or any control marked with "ownEnter".
bool hasOwnEnter(const QWidget* control)
{
    if (control->property("ownEnter").toBool())
        return true;
    auto* edit = qobject_cast<const QLineEdit*>(control);
    return edit && SignalPeek::connected(edit, QMetaMethod::fromSignal(&QLineEdit::returnPressed));
}

// The date editor whose calendar pop-up this is, if any.
QDateTimeEdit* dateEditOfCalendar(QWidget* calendar)
{
    for (QWidget* p = calendar->parentWidget(); p; p = p->parentWidget())
        if (auto* edit = qobject_cast<QDateTimeEdit*>(p))
            return edit;
    return nullptr;
}

// An empty date box shows its least date as blank text, and digits typed into that
// text made no date (" 027" for "2027"): a digit typed there starts the box on today
// with its first part chosen, so the digits typed replace it.
void startEmptyDateOnToday(QWidget* control, const QKeyEvent* key)
{
    auto* date = qobject_cast<QDateTimeEdit*>(control);
    if (!date || date->specialValueText().isEmpty() || date->dateTime() != date->minimumDateTime())
        return;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier) || key->text().isEmpty()
        || !key->text().at(0).isDigit())
        return;
    date->setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    date->setCurrentSectionIndex(0);
    date->setSelectedSection(date->currentSection());
}

// A date typed as a clerk writes it (2026-12-25, 2026/12/25, 2026.12.25 or the digits
// alone) goes into the box's year, month and day as typed. The box moves on to the next
// part by itself once a part is whole, and a dash typed then moved it on once more (the
// day went into the month's place); a slash or a dot it did not take at all. So a
// separator typed where the box already moved on is passed over, one typed inside a
// part ends that part as the box's own separator does, and a digit the box refuses (a
// thirteenth month, a 30th of February) is refused in words, not dropped without one.
// True when the key was dealt with here.
bool typeIntoDate(QWidget* control, QKeyEvent* key)
{
    auto* date = qobject_cast<QDateTimeEdit*>(control);
    if (!date || date->isReadOnly() || key->text().size() != 1
        || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    auto* line = date->findChild<QLineEdit*>();
    if (!line)
        return false;
    const QChar typed = key->text().at(0);
    if (typed == u'-' || typed == u'/' || typed == u'.') {
        // A part freshly entered stands selected, waiting for its digits.
        if (line->hasSelectedText())
            return true;
        QChar separator = u'-';
        for (const QChar f : date->displayFormat())
            if (!f.isLetter()) {
                separator = f;
                break;
            }
        if (typed == separator)
            return false;
        QKeyEvent own(QEvent::KeyPress, separator == u'-' ? Qt::Key_Minus : Qt::Key_unknown, key->modifiers(),
                      QString(separator));
        QCoreApplication::sendEvent(date, &own);
        return true;
    }
    if (!typed.isDigit())
        return false;
    static bool inside = false;
    if (inside)
        return false;
    const QString before = line->text();
    const int at = line->cursorPosition();
    const bool selected = line->hasSelectedText();
    {
        const QScopedValueRollback<bool> once(inside, true);
        QCoreApplication::sendEvent(date, key);
    }
    if (!selected && line->text() == before && line->cursorPosition() == at) {
        ShowInfoBox(before.left(at) + typed + TranslateText(QStringLiteral("不是有效的日期")));
        date->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

// Alt+Down opens a date box's calendar, an empty one's too (the arrows without Alt move
// between the fields): the press the calendar's arrow takes from the mouse.
bool openDateCalendar(QWidget* control)
{
    auto* date = qobject_cast<QDateTimeEdit*>(control);
    if (!date || !date->calendarPopup() || date->isReadOnly() || !date->isEnabled())
        return false;
    QStyleOptionComboBox option;
    option.initFrom(date);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow = date->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, date);
    if (!arrow.isValid())
        return false;
    const QPointF at = arrow.center();
    QMouseEvent press(QEvent::MouseButtonPress, at, date->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(date, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, date->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(date, &release);
    return true;
}

// The arrows move a choice of radio buttons to the one before or after it, as they are
// read (row by row, left to right), whether the buttons stand side by side or one under
// another: Qt's own arrows follow the direction pressed only, and Down from a row of
// buttons side by side went nowhere. True when the choice moved.
bool moveRadioChoice(QRadioButton* from, bool forward)
{
    if (!from->autoExclusive() || !from->parentWidget())
        return false;
    QList<QRadioButton*> choices;
    for (QRadioButton* r : from->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        if (r->autoExclusive() && r->isEnabled() && r->isVisibleTo(from->parentWidget()))
            choices << r;
    std::sort(choices.begin(), choices.end(), [](const QRadioButton* a, const QRadioButton* b) {
        const QPoint p = a->pos(), q = b->pos();
        // Buttons whose tops lie within half a button's height are on one row.
        if (qAbs(p.y() - q.y()) > a->height() / 2)
            return p.y() < q.y();
        return p.x() < q.x();
    });
    const int i = int(choices.indexOf(from));
    const int to = forward ? i + 1 : i - 1;
    if (i < 0 || to < 0 || to >= choices.size())
        return false;
    QRadioButton* next = choices.at(to);
    next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    if (from->isChecked())
        next->click();
    return true;
}

} // namespace

bool TfrmRoot::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        if (auto* calendar = qobject_cast<QCalendarWidget*>(watched))
            startCalendarOnToday(calendar);
    }
    if (event->type() == QEvent::FocusIn && watched == parentWidget()) {
        // The frame of a module window got the keyboard (opened from a menu, its tab
        // clicked, the focused control gone): the window's keys only work inside it.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(watched); sub && sub->widget() == this)
            TakeKeyboardFocus();
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // A text box claims keys of its own (Ctrl+A selects all, Ctrl+E goes to the end):
        // in a window the key of a command that can run is the command's.
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && owningRoot(w) == this && isCommandKey(static_cast<QKeyEvent*>(event)))
            return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && owningRoot(w) == this) {
            QWidget* focused = QApplication::focusWidget();
            // Between a picker's or box's closing and the window's coming back (the window
            // system makes it active only afterwards) no widget has the keyboard: the key
            // a control left alone then travels up through its parents, and the window's
            // rules are the control's own, not a parent's (Enter would move on from there).
            if (!focused)
                focused = w->window()->focusWidget();
            if (!focused || owningRoot(focused) != this)
                focused = w;
            if (focused == w) {
                QWidget* control = controlOf(w, this);
                // Esc in a cell editor cancels the edit (the grid's delegate does it);
                // only an Esc outside an editor closes the window.
                if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && control != w
                    && qobject_cast<QAbstractItemView*>(control))
                    return false;
                startEmptyDateOnToday(w, static_cast<QKeyEvent*>(event));
                if (typeIntoDate(w, static_cast<QKeyEvent*>(event)))
                    return true;
                return FormKeyDown(control, static_cast<QKeyEvent*>(event));
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmRoot::startCalendarOnToday(QWidget* calendarWidget)
{
    // An empty date (the editor's least date shown as its blank text) opens the
    // calendar on the current month instead of that least date's.
    QDateTimeEdit* edit = dateEditOfCalendar(calendarWidget);
    if (!edit || owningRoot(edit) != this)
        return;
    auto* calendar = static_cast<QCalendarWidget*>(calendarWidget);
    const QDate today = QDate::currentDate();
    // Today stands out on every page; a popup left open over midnight moves the mark.
    const QDate marked = calendar->property("markedToday").toDate();
    if (marked.isValid() && marked != today)
        calendar->setDateTextFormat(marked, QTextCharFormat());
    QTextCharFormat mark = calendar->dateTextFormat(today);
    mark.setFontWeight(QFont::Bold);
    mark.setFontUnderline(true);
    mark.setForeground(QColor(0xc0, 0x10, 0x10));
    calendar->setDateTextFormat(today, mark);
    calendar->setProperty("markedToday", today);
    const bool empty = !edit->specialValueText().isEmpty() && edit->date() == edit->minimumDate();
    if (!empty)
        return;
    // The cursor rests on today, not on the least date's day of the month; the date
    // itself is taken only when the clerk picks it.
    const QSignalBlocker quiet(calendar);
    calendar->setSelectedDate(today);
    calendar->setCurrentPage(today.year(), today.month());
}

void TfrmRoot::keyPressEvent(QKeyEvent* event)
{
    // Keys the controls leave alone end here: no default button, no reject.
    QWidget::keyPressEvent(event);
}

bool TfrmRoot::FormKeyDown(QWidget* control, QKeyEvent* event)
{
    bool consumed = false;
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!(isGrid(control) || isTree(control) || isMemo(control) || hasOwnEnter(control))) {
            focusNeighbour(control, true);
            consumed = true;
        }
    } else if (key == Qt::Key_Escape) {
        close();
        consumed = true;
    } else if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !(mods & (Qt::ControlModifier | Qt::AltModifier))
               && qobject_cast<QDateTimeEdit*>(control)) {
        // Tab leaves a date box for the next field, as it leaves every other one: Qt's
        // date box would keep it to step through its year, month and day (the arrow
        // keys still move between those).
        focusNeighbour(control, key == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
        consumed = true;
    } else if ((key == Qt::Key_Left || key == Qt::Key_Right) && !(mods & (Qt::ControlModifier | Qt::AltModifier))
               && qobject_cast<QRadioButton*>(control)) {
        consumed = moveRadioChoice(static_cast<QRadioButton*>(control), key == Qt::Key_Right);
    } else if (key == Qt::Key_Up || key == Qt::Key_Down) {
        const bool up = key == Qt::Key_Up;
        bool move = true;
        // A group of radio buttons is one stop in Qt's tab order (only its checked
        // button takes the keyboard): the arrows move its choice, or no other choice could
        // be reached by keys.
        if (auto* radio = qobject_cast<QRadioButton*>(control)) {
            move = false;
            consumed = moveRadioChoice(radio, !up);
        } else if (isMemo(control) || isTree(control) || isKeyCombo(control)) {
            move = false;
        } else if (qobject_cast<QDateTimeEdit*>(control) && (mods & Qt::AltModifier)) {
            move = false;
            if (!up && openDateCalendar(control))
                consumed = true;
        } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
            if ((mods & Qt::AltModifier) || (combo->view() && combo->view()->isVisible()))
                move = false;
        } else if (isGrid(control)) {
            auto* view = static_cast<QTableView*>(control);
            auto* brimGrid = qobject_cast<TBrimGrid*>(control);
            if (brimGrid ? brimGrid->sourceModel() != nullptr : view->model() != nullptr) {
                if (!up) {
                    move = false;
                } else if (auto* grid = qobject_cast<TBrimGrid*>(control)) {
                    move = grid->atBeginning();
                } else {
                    move = false;
                }
            }
        } else if (isListBox(control)) {
            auto* list = static_cast<QListView*>(control);
            const int row = list->currentIndex().row();
            const int count = list->model() ? list->model()->rowCount(list->rootIndex()) : 0;
            move = up ? row <= 0 : (count > 0 && row == count - 1);
        }
        if (move) {
            focusNeighbour(control, !up);
            consumed = true;
        }
    }
    // The key of a rights-bearing action the operator lacks: a disabled action would
    // swallow it silently, so the window says why nothing happens.
    if (!consumed && key != Qt::Key_unknown) {
        const QKeySequence pressed(QKeyCombination(mods, Qt::Key(key)));
        for (TBrimAction* a : brimAction) {
            if (a->rightsBearing && a->Tag == 0 && !a->isEnabled() && !a->shortcut().isEmpty() &&
                a->shortcut().matches(pressed) == QKeySequence::ExactMatch) {
                ShowInfoBox(refusalText());
                consumed = true;
                break;
            }
        }
    }
    // Developer keys: the module SQL editor and the upgrade-package maker, for system
    // users only.
    if (mods == (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier) &&
        (key == Qt::Key_A || key == Qt::Key_Z)) {
        const auto& hook = key == Qt::Key_A ? RootHooks().openSqlEditor : RootHooks().openUpgradeMaker;
        bool system = false;
        try {
            system = IsSystemUser(GOperatorCode);
        } catch (const DbError&) {
            system = false;
        }
        if (system && hook)
            hook(this);
    }
    return consumed;
}

bool TfrmRoot::isCommandKey(const QKeyEvent* event) const
{
    if (event->key() == Qt::Key_unknown || (event->key() >= Qt::Key_Shift && event->key() <= Qt::Key_Meta))
        return false;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (!(mods & (Qt::ControlModifier | Qt::AltModifier)))
        return false;   // plain and shifted keys are typing
    const QKeySequence pressed(QKeyCombination(mods, Qt::Key(event->key())));
    for (QAction* a : actions())
        if (a->isEnabled() && a->shortcut().matches(pressed) == QKeySequence::ExactMatch)
            return true;
    return false;
}

void TfrmRoot::TakeKeyboardFocus()
{
    auto usable = [this](QWidget* w) {
        return w && w != this && isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(this)
               && (w->focusPolicy() & Qt::TabFocus);
    };
    QWidget* target = focusWidget();
    if (!usable(target)) {
        target = nullptr;
        QWidget* button = nullptr;
        QWidget* w = this;
        for (int guard = 0; guard < 10000; ++guard) {
            w = w->nextInFocusChain();
            if (!w || w == this)
                break;
            if (!usable(w))
                continue;
            if (qobject_cast<QToolButton*>(w)) {
                if (!button)
                    button = w;
                continue;
            }
            target = controlOf(w, this);
            break;
        }
        if (!target)
            target = button;
    }
    if (target)
        target->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

void TfrmRoot::focusNeighbour(QWidget* from, bool forward)
{
    QWidget* w = from;
    for (int guard = 0; guard < 10000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return;
        if (w != this && !isAncestorOf(w))
            continue;
        QWidget* target = controlOf(w, this);
        if (target == from || target == this || from->isAncestorOf(target))
            continue;
        if (!(target->focusPolicy() & Qt::TabFocus) || !target->isEnabled() || !target->isVisibleTo(this))
            continue;
        target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
}

// ---------------------------------------------------------------- grids

void TfrmRoot::initDbGrid(TBrimGrid* grid, const QString& dataNo)
{
    const QList<SqlFieldRow> rows = ReadModuleFieldRows(dataNo);
    if (rows.isEmpty())
        return;     // the grid keeps the columns it was built with
    grid->setColumns(GridColumnsFromFieldRows(rows));
    // A list shows the kinds, states and stamps the program writes in the operator's language.
    if (grid->isReadOnly())
        ShowSeededValues(*grid);
}

void TfrmRoot::SaveGridColumns(TBrimGrid* grid, const QString& dataNo)
{
    if (!IsSystemUser(GOperatorCode)) {
        ShowInfoBox(TranslateText(QStringLiteral("对不起，只有系统管理员有该权限！")));
        return;
    }
    SaveGridLayout(DMFM->PADOConnetion1, dataNo, *grid);
}

void TfrmRoot::AttachDetailMenu(TBrimGrid* grid)
{
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& pos) {
        suiDetailMenu->popup(grid->viewport()->mapToGlobal(pos));
    });
}

QAction* TfrmRoot::AddModuleColumnsItem(const QString& refusal)
{
    QAction* item = suiDetailMenu->addAction(QStringLiteral("修改模块列"));
    item->setObjectName(QStringLiteral("NEdtColumn"));
    suiDetailMenu->setToolTipsVisible(true);
    // The editor may be installed after the window was built: decided when the menu opens.
    auto update = [item] {
        const bool available = bool(RootHooks().openColumnEditor);
        item->setEnabled(available);
        item->setToolTip(available ? QString()
                                   : TranslateText(QStringLiteral("本程序还没有模块列设置窗口")));
    };
    update();
    connect(suiDetailMenu, &QMenu::aboutToShow, item, update);
    connect(item, &QAction::triggered, this, [this, refusal] { EditModuleColumns(strMDataSQL, refusal); });
    return item;
}

void TfrmRoot::EditModuleColumns(const QString& dataNo, const QString& refusal)
{
    if (dataNo.isEmpty() || !RootHooks().openColumnEditor)
        return;
    bool system = false;
    try {
        system = IsSystemUser(GOperatorCode);
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
        return;
    }
    if (!system) {
        ShowInfoBox(TranslateText(refusal));
        return;
    }
    if (RootHooks().openColumnEditor(this, dataNo))
        ShowInfoBox(TranslateText(QStringLiteral("模块列已保存，重新打开此窗体可改变列设置")) + QStringLiteral("！"));
}

void TfrmRoot::OpenModuleFieldsSnapshot(const QString& dataNo, DataSet& ds)
{
    try {
        ds.open(DMFM->PADOConnetion1, QStringLiteral("select * from XTSqlField where DataNo=? order by SerialNo"),
                {dataNo});
        if (ds.isEmpty())
            ShowInfoBox(TranslateText(QStringLiteral("该模块没有SQL语句")) + QStringLiteral("！"));
    } catch (const DbError&) {
        ShowInfoBox(TranslateText(QStringLiteral("存取数据库错误")) + QStringLiteral("！"));
    }
}

// ---------------------------------------------------------------- printing

void TfrmRoot::LoadPrintMenu()
{
    if (RootHooks().loadReportMenu) {
        RootHooks().loadReportMenu(strModuleNo, suiPrintMenu);
        return;
    }
    suiPrintMenu->clear();
    QList<QPair<QString, QString>> reports;
    if (const WindowCatalogue* c = OpeningCatalogue(); c && c->moduleNo == strModuleNo) {
        reports = c->reports;
    } else {
        QSqlQuery q = ExecQuery(DMFM->PADOConnetion1,
                                QStringLiteral("select ReportNo, ReportName from XTReport where ModuleNo=? order by ReportNo"),
                                {strModuleNo});
        while (q.next())
            reports << qMakePair(q.value(0).toString(), q.value(1).toString());
    }
    for (const auto& [number, name] : reports) {
        QAction* item = suiPrintMenu->addAction(TranslateText(name));
        item->setObjectName(QStringLiteral("Pm") + number);
    }
    suiPrintMenu->addSeparator();
    QAction* designer = suiPrintMenu->addAction(TranslateText(QStringLiteral("报表设计器")));
    designer->setObjectName(QStringLiteral("Designer"));
}

void TfrmRoot::SetReportVariables(QVariantHash& variables)
{
    variables.insert(QStringLiteral("操作员"), QStringLiteral("'%1'").arg(TranslateAdminText(GOperatorName)));
}

bool TfrmRoot::CanPrint() { return false; }

void TfrmRoot::PrintMenuClick(QAction* item)
{
    if (!item)
        return;
    if (bPrint->Tag == 0) {
        ShowInfoBox(refusalText());
        return;
    }
    if (!CanPrint())
        return;
    if (item->objectName() == QLatin1String("Designer")) {
        if (RootHooks().openReportDesigner) {
            RootHooks().openReportDesigner(this);
            LoadPrintMenu();    // new and renamed templates show at once
        }
        return;
    }
    if (RootHooks().printReport)
        RootHooks().printReport(this, item->objectName().mid(2));
}

bool TfrmRoot::ShowFilterDialog(QString& condition, QString& explanation)
{
    if (!RootHooks().showFilterDialog)
        return false;
    return RootHooks().showFilterDialog(this, condition, explanation);
}

// ---------------------------------------------------------------- translation

void TfrmRoot::TranslateDBGridEh(TBrimGrid* grid)
{
    if (GLanguageFlag == 0)
        return;
    for (int i = 0; i < grid->columnCountDefined(); ++i) {
        TBrimGridColumn& c = grid->column(i);
        c.title = TranslateText(c.title);
        c.width = qMax(c.width, CaptionPixelWidth(TitleWidthPart(c.title)));
    }
    grid->setColumns(grid->columns());
    // The rights editor shows seeded module and right names in its rows.
    if (objectName() != QLatin1String("frmUserRightEdit"))
        return;
    auto* model = qobject_cast<DataSetModel*>(grid->sourceModel());
    DataSet* ds = model ? model->dataSet() : nullptr;
    if (!ds || !ds->isActive())
        return;
    if (ds->hasField(QStringLiteral("ModuleName")))
        TranslateFieldValues(*ds, QStringLiteral("ModuleName"));
    else if (ds->hasField(QStringLiteral("RightTypeName")))
        TranslateFieldValues(*ds, QStringLiteral("RightTypeName"));
}

void TfrmRoot::TranslateComboBox(QComboBox* combo)
{
    if (GLanguageFlag == 0)
        return;
    const int index = combo->currentIndex();
    for (int i = 0; i < combo->count(); ++i)
        combo->setItemText(i, TranslateText(combo->itemText(i)));
    combo->setCurrentIndex(index);
}

void TfrmRoot::TranslateComboBoxEh(QComboBox* combo)
{
    const QStringList keys = combo->property("keyItems").toStringList();
    const int index = combo->currentIndex();
    const QSignalBlocker block(combo);
    combo->clear();
    for (const QString& k : keys)
        combo->addItem(TranslateText(k), k);
    combo->setCurrentIndex(index < combo->count() ? index : -1);
}

void TfrmRoot::TranslateComponent()
{
    const QList<QWidget*> widgets = findChildren<QWidget*>();
    // Combo boxes with key items show the translations of their keys in either language.
    for (QWidget* w : widgets)
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && isKeyCombo(combo))
            TranslateComboBoxEh(combo);
    if (GLanguageFlag == 0)
        return;
    setWindowTitle(TranslateText(windowTitle()));
    for (QWidget* w : widgets) {
        if (qobject_cast<QAbstractItemView*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            b->setText(TranslateText(b->text()));
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            if (!l->text().isEmpty())
                l->setText(TranslateText(l->text()));
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            g->setTitle(TranslateText(g->title()));
        } else if (auto* t = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                t->setTabText(i, TranslateText(t->tabText(i)));
        } else if (auto* tb = qobject_cast<QToolBox*>(w)) {
            for (int i = 0; i < tb->count(); ++i) {
                tb->setItemText(i, TranslateText(tb->itemText(i)));
                tb->setItemToolTip(i, TranslateText(tb->itemToolTip(i)));
            }
        } else if (auto* grid = qobject_cast<TBrimGrid*>(w)) {
            TranslateDBGridEh(grid);
        } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
            if (tree->topLevelItemCount() > 0)
                tree->topLevelItem(0)->setText(0, TranslateText(tree->topLevelItem(0)->text(0)));
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            for (int i = 0; i < list->count(); ++i)
                list->item(i)->setText(TranslateText(list->item(i)->text()));
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (!isKeyCombo(combo))
                TranslateComboBox(combo);
        } else if (auto* menu = qobject_cast<QMenu*>(w)) {
            menu->setTitle(TranslateText(menu->title()));
        }
    }
    for (QAction* a : findChildren<QAction*>())
        if (!a->isSeparator())
            a->setText(TranslateText(a->text()));
}

// ---------------------------------------------------------------- inputs

void TfrmRoot::ClearInputControls()
{
    for (QWidget* w : findChildren<QWidget*>()) {
        QWidget* parent = w->parentWidget();
        if (qobject_cast<QAbstractItemView*>(parent) || qobject_cast<QAbstractSpinBox*>(parent) ||
            qobject_cast<QComboBox*>(parent) || (parent && qobject_cast<QAbstractItemView*>(parent->parentWidget())))
            continue;   // parts of a composite control
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->clear();
        else if (auto* c = qobject_cast<QComboBox*>(w))
            c->clear();
        else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            m->clear();
        else if (auto* t = qobject_cast<QTextEdit*>(w))
            t->clear();
        else if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
            s->clear();
        else if (auto* l = qobject_cast<QListWidget*>(w))
            l->clear();
        else if (auto* v = qobject_cast<QListView*>(w); v && v->selectionModel())
            v->selectionModel()->clearSelection();
    }
}

void TfrmRoot::ApplyImeName(const QString& imeName)
{
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        ApplyImeNameTo(w, imeName);
}

void TfrmRoot::ApplyImeNameTo(QWidget* root, const QString& imeName)
{
    // Input methods are chosen per session on this platform; the name is kept on every
    // input control for the controls that pick their own.
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : std::as_const(widgets)) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
            qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QAbstractItemView*>(w))
            w->setProperty("imeName", imeName);
    }
}

// ---------------------------------------------------------------- reports

void TfrmRoot::CalcClientEndAmount(DataSet& ds)
{
    if (!ds.isActive() || ds.isEmpty())
        return;
    ControlsDisabled off(ds);
    ds.first();
    const QString opening = TranslateText(QStringLiteral("期初应收"));
    Decimal running;
    QString previous = ds.value(QStringLiteral("ClientNo")).toString();
    while (!ds.eof()) {
        const QString client = ds.value(QStringLiteral("ClientNo")).toString();
        auto amount = [&ds](const char* f) { return Decimal::fromVariant(ds.value(QString::fromLatin1(f))); };
        if (client != previous) {
            running = amount("EndAmount");
        } else if (ds.value(QStringLiteral("Type")).toString() == opening) {
            running = amount("EndAmount");
        } else {
            running = running + amount("HKAmount") + amount("FYAmount") -
                      (amount("SKAmount") + amount("YSAmount") + amount("AdjustAmount"));
            running = running.round(4);
            ds.edit();
            ds.setValue(QStringLiteral("EndAmount"), running.toVariant());
            ds.post();
        }
        previous = client;
        ds.next();
    }
    ds.first();
}
