/*
 * Builds the entry side of a document window: pickers for partners and goods, bar-code scanning,
 * workbook import, line arithmetic, keyboard travel and the settlement boxes. Most of it is driven
 * by field changes: a write to dtsDetail reaches lineFieldChanged, which looks the field up in
 * lineHandlers_ and calls lookups_, goodsEntry_ or arithmetic_; header names go through
 * masterFieldChanged. Emptying a cell is therefore how buttons and double clicks start a picker,
 * and code that must write quietly takes a FieldSignalHold. The handler table is refilled when the
 * lines open, and the kind is handed on again then, as it may be set after construction.
 */
#include "RootOrderBill.h"

#include "DataRoutines.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "DataSetRoutines.h"
#include "DbError.h"
#include "DmBrim.h"
#include "DocumentLookups.h"
#include "GoodsEntry.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "Language.h"
#include "LanguageDataSet.h"
#include "MessageBox.h"
#include "RootSelectOrder.h"
#include "SelectUnit.h"
#include "posting/LineArithmetic.h"
#include "LineImport.h"
#include "SqlUtil.h"
#include "Workbook.h"
#include "CurrentSession.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QKeySequence>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace {

QString RootOrderBillT(const char* chinese)
{
    return TranslateText(QString::fromUtf8(chinese));
}

// Built during static initialisation, so it holds the source text; refuseWithoutRight translates
// it at the moment it is shown.
const QString kRootOrderBillRefusal = QStringLiteral("对不起，您没有权限使用该功能，请与后台管理员联系");

QIcon RootOrderBillEllipsisIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    // Three dots of radius 1, centred at x 3, 7 and 11 near the foot of the 16 by 16 picture, make
    // the ellipsis.
    for (int x : {3, 7, 11})
        p.drawEllipse(QPoint(x, 11), 1, 1);
    return QIcon(pm);
}

// The editor of a lookup column carries an ellipsis button: it closes the editor and
// runs the column's button handler.
class TRootOrderBillButtonDelegate : public TBrimGridDelegate {
public:
    TRootOrderBillButtonDelegate(TBrimGrid* grid, TfrmRootOrderBill* window)
        : TBrimGridDelegate(grid), window_(window)
    {
    }
    // The base class makes the editor and this adds the button to it. An editor that is no line
    // edit, or a grid without a data set behind it, gets the plain editor back.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = TBrimGridDelegate::createEditor(parent, option, index);
        auto* line = qobject_cast<QLineEdit*>(editor);
        auto* model = qobject_cast<DataSetModel*>(window_->dbgDetail->sourceModel());
        if (!line || !model || !model->dataSet())
            return editor;
        // The column number is taken straight as the field number, matching initDbGrid, which
        // installs this delegate by field index. The name is copied into the lambda because the
        // index may no longer be valid when the button is pressed.
        const QString field = model->dataSet()->fieldDef(index.column()).name;
        QAction* button = line->addAction(RootOrderBillEllipsisIcon(), QLineEdit::TrailingPosition);
        button->setObjectName(QStringLiteral("ellipsis"));
        // createEditor is const, but emitting closeEditor needs a delegate that is not.
        auto* self = const_cast<TRootOrderBillButtonDelegate*>(this);
        QPointer<TfrmRootOrderBill> window = window_;
        connect(button, &QAction::triggered, self, [self, line, window, field] {
            // The editor is closed before the column's handler starts, and the handler is queued,
            // so it runs once the view has finished with this click. The handler empties the very
            // cell being edited and may open a picker, which must not happen inside the editor's
            // own signal. The QPointer covers a window closed in between.
            emit self->closeEditor(line, QAbstractItemDelegate::NoHint);
            if (window)
                QMetaObject::invokeMethod(window, [window, field] { window->dbgDetailEditButtonClick(field); },
                                          Qt::QueuedConnection);
        });
        return editor;
    }

private:
    TfrmRootOrderBill* window_;
};

// Holds the line messages of a window for a scope.
class RootOrderBillMessageHold {
public:
    // Calls hold at once and keeps release for the destructor, so the two stay paired on an early
    // return or an exception as well.
    RootOrderBillMessageHold(std::function<void()> hold, std::function<void()> release) : release_(std::move(release))
    {
        hold();
    }
    ~RootOrderBillMessageHold() { release_(); }
    // A copy would run release a second time and bring the hold counter out of step.
    RootOrderBillMessageHold(const RootOrderBillMessageHold&) = delete;
    RootOrderBillMessageHold& operator=(const RootOrderBillMessageHold&) = delete;

private:
    std::function<void()> release_;
};

} // namespace

// Adds its widgets to the window the base constructor built and wires the helpers to the virtual
// methods. The kind may not be set yet at this point, so lookups_ and goodsEntry_ get whatever
// kind_ holds now and receive it again in IniForm and dtsDetailAfterOpen.
TfrmRootOrderBill::TfrmRootOrderBill(const QString& name, QWidget* parent) : TfrmRootOrder(name, parent)
{
    // The bar-code box sits between the lines and their record count.
    pnlBarcodeInput = new QWidget(pnlSum);
    pnlBarcodeInput->setObjectName(QStringLiteral("pnlBarcodeInput"));
    auto* bar = new QHBoxLayout(pnlBarcodeInput);
    bar->setContentsMargins(0, 0, 0, 0);
    lblBarcode = new QLabel(QStringLiteral("条码："), pnlBarcodeInput);
    lblBarcode->setObjectName(QStringLiteral("lblBarcode"));
    suiEdtBarcode = new QLineEdit(pnlBarcodeInput);
    suiEdtBarcode->setObjectName(QStringLiteral("suiEdtBarcode"));
    lblBarcodeQty = new QLabel(QStringLiteral("数量："), pnlBarcodeInput);
    lblBarcodeQty->setObjectName(QStringLiteral("lblBarcodeQty"));
    suiEdtBarcodeQty = new QLineEdit(QStringLiteral("1"), pnlBarcodeInput);
    suiEdtBarcodeQty->setObjectName(QStringLiteral("suiEdtBarcodeQty"));
    suiEdtBarcodeQty->setMaximumWidth(60);
    bar->addWidget(lblBarcode);
    bar->addWidget(suiEdtBarcode);
    bar->addWidget(lblBarcodeQty);
    bar->addWidget(suiEdtBarcodeQty);
    // Placing the box depends on pnlSum having a horizontal layout; with another layout it stays a
    // child of the panel without a place in it.
    if (auto* sumLayout = qobject_cast<QHBoxLayout*>(pnlSum->layout()))
        sumLayout->addWidget(pnlBarcodeInput);
    connect(suiEdtBarcode, &QLineEdit::returnPressed, this, [this] { AddGoodsByBarcode(); });

    NQGoods = new QAction(QStringLiteral("查找商品"), this);
    NQGoods->setObjectName(QStringLiteral("NQGoods"));
    // Hidden until dtsDetailAfterOpen finds a GoodsCode field in the lines. Qt switches off the
    // shortcut of an invisible action too, so Ctrl+F does nothing before that.
    NQGoods->setVisible(false);
    suiDetailMenu->insertAction(btSaveDesk, NQGoods);
    // Ctrl+F works from anywhere in the window, not only while the menu is open.
    NQGoods->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // Bound to this window: two document windows open would make the key ambiguous,
    // and an ambiguous key does nothing.
    NQGoods->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Qt measures the shortcut's context from the widgets that carry the action, so the window
    // must carry it besides the menu.
    addAction(NQGoods);
    connect(NQGoods, &QAction::triggered, this, [this] { NQGoodsClick(); });

    bOtherA->setText(QStringLiteral("导入"));
    connect(bOtherA, &TBrimAction::execute, this, [this] { btAAClick(); });

    // These two connections drive the automatic behaviour of lines and header. Both slots return
    // at once while the data set's field signals are held.
    connect(dtsDetail, &DataSet::fieldChanged, this, &TfrmRootOrderBill::lineFieldChanged);
    connect(dtsMain, &DataSet::fieldChanged, this, &TfrmRootOrderBill::masterFieldChanged);
    connect(dbgDetail, &QAbstractItemView::doubleClicked, this, [this] { dbgDetailDblClick(); });

    // The lookups and the goods entry run through this window's virtual operations, so
    // that a document window's own SelectClient, FillGoodsLine or AfterFillGoodsLine
    // takes part on every road.
    lookups_ = new DocumentLookups(this, *dtsMain, *dtsDetail, kind_, this);
    // Pairs a lookup tag with the window method that serves it. Calling through a member pointer
    // still dispatches virtually, so a descendant's override of SelectClient is the one that runs.
    const QList<QPair<int, void (TfrmRootOrderBill::*)()>> roads{
        {DocumentLookups::Supplier, &TfrmRootOrderBill::SelectSupplier},
        {DocumentLookups::Client, &TfrmRootOrderBill::SelectClient},
        {DocumentLookups::Store, &TfrmRootOrderBill::SelectStore},
        {DocumentLookups::Account, &TfrmRootOrderBill::SelectRePayType},
        {DocumentLookups::Department, &TfrmRootOrderBill::SelectDepartment},
        {DocumentLookups::Salesman, &TfrmRootOrderBill::SelectSalesman},
        {DocumentLookups::OutStore, &TfrmRootOrderBill::SelectOutStore},
        {DocumentLookups::InStore, &TfrmRootOrderBill::SelectInStore},
        {DocumentLookups::Employee, &TfrmRootOrderBill::SelectEmployee}};
    // The default methods go back to lookups_ through runLookup with the same tag, so a descendant
    // can do its own work before or after the standard lookup. The init capture is needed because
    // a structured binding cannot be captured directly in C++17.
    for (const auto& [tag, routine] : roads)
        lookups_->setLookupOverride(tag, [this, routine = routine] { (this->*routine)(); });
    connect(lookups_, &DocumentLookups::enterMovesOn, this, [this](QLineEdit* edit) { MoveToNextHeaderField(edit); });
    // A line picker had the keyboard: the clerk goes on in the lines, on the next cell
    // (the Enter that wrote the cell moves on by itself; a pick by the cell's button
    // moves as a Tab would), as after the goods picker.
    connect(lookups_, &DocumentLookups::linePickerClosed, this, [this](bool picked) {
        QPointer<TBrimGrid> grid = dbgDetail;
        // The Enter that wrote the cell moves on only while the grid has the keyboard; when
        // the window comes back only once the picker's closing is over, the grid was
        // without it then and the cursor goes on from the cell the picker was opened on.
        const bool entered = picked && dbgDetail->movesOnAfterCommit();
        // Remembers the cell the picker was opened on. If the current cell is still the same when
        // the queued call runs, the cursor has not moved on yet and an Enter is sent; if it has
        // moved, a second Enter would skip a cell.
        const QPersistentModelIndex opened = dbgDetail->currentIndex();
        // Queued, so that the focus is set after the picker's closing has been dealt with; set
        // now, the closing dialog could take it away again.
        QMetaObject::invokeMethod(
            grid.data(),
            [grid, entered, opened] {
                if (!grid || !grid->isVisible())
                    return;
                grid->setFocus(Qt::OtherFocusReason);
                if (entered && opened.isValid() && grid->currentIndex() == opened) {
                    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                    // sendEvent delivers before it returns, so the event may live on the stack.
                    // The Tab events below are posted, and Qt deletes posted events itself, which
                    // is why they come from new.
                    QCoreApplication::sendEvent(grid.data(), &enter);
                }
            },
            Qt::QueuedConnection);
        // A pick by the cell's button. The Tab is posted to the grid after the queued call above,
        // and Qt delivers posted events of one receiver in order, so the grid has the focus before
        // the Tab arrives.
        if (picked && !dbgDetail->movesOnAfterCommit()) {
            QCoreApplication::postEvent(dbgDetail, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
            QCoreApplication::postEvent(dbgDetail, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier));
        }
    });
    goodsEntry_ = new GoodsEntry(this, *dtsMain, *dtsDetail, kind_, this);
    goodsEntry_->setGrid(dbgDetail);
    goodsEntry_->setBarcodeBox(suiEdtBarcode, suiEdtBarcodeQty);
    // An enabled save command is this window's sign that a document is being entered; btAAClick
    // and CollateMoneyClick go by the same sign.
    goodsEntry_->editing = [this] { return bSave->isEnabled(); };
    // Filling a goods line sets several fields, and a change may bring a message from the
    // arithmetic. The hold gathers them, drops repeats and shows the rest once the line is
    // complete.
    goodsEntry_->fillGoodsLineOverride = [this](DataSet& goods, const QString& barcode) {
        const RootOrderBillMessageHold hold([this] { holdLineMessages(); }, [this] { releaseLineMessages(); });
        return FillGoodsLine(goods, barcode);
    };
    goodsEntry_->afterFillGoodsLine = [this] { AfterFillGoodsLine(); };
}

TfrmRootOrderBill::~TfrmRootOrderBill() = default;

// ---------------------------------------------------------------- set-up

void TfrmRootOrderBill::IniForm()
{
    // The base goes first because the steps below search for the controls and rely on the kind
    // being settled.
    TfrmRootOrder::IniForm();
    // The document's controls exist now: the tagged ones get their lookups.
    lookups_->setKind(kind_);
    goodsEntry_->setKind(kind_);
    lookups_->bindControls();
    // The header's buttons are the mouse's (Tab passes over them): a click leaves the
    // keyboard in the field the clerk typed in, from where Tab goes on through the
    // document, not on a button whose Tab would leave the window.
    for (QPushButton* b : pnlMain->findChildren<QPushButton*>())
        b->setFocusPolicy(Qt::NoFocus);
    // With OpNoViewRight set, the settlement boxes below are left without handlers.
    if (OpNoViewRight)
        return;
    // The boxes are wired to clicked, not toggled: clicked comes from the user alone, so the
    // setChecked calls by which one box unticks the others do not start their handlers.
    // UniqueConnection keeps a repeated IniForm from running a handler twice for one click.
    if (auto* box = findChild<QCheckBox*>(QStringLiteral("chkSelectStore")))
        connect(box, &QCheckBox::clicked, this, &TfrmRootOrderBill::ClearGoodsClick, Qt::UniqueConnection);
    if (auto* box = findChild<QCheckBox*>(QStringLiteral("chkSelectPay")))
        connect(box, &QCheckBox::clicked, this, &TfrmRootOrderBill::PrepayClick, Qt::UniqueConnection);
    if (auto* box = findChild<QCheckBox*>(QStringLiteral("chkSelectPayNStore")))
        connect(box, &QCheckBox::clicked, this, &TfrmRootOrderBill::SettleAllClick, Qt::UniqueConnection);
    // The settlement group and chkCollateMoney stay disabled until bAddExecute or bEditExecute
    // enables them.
    if (auto* group = findChild<QWidget*>(QStringLiteral("grbSelectType")))
        group->setEnabled(false);
    if (auto* box = findChild<QCheckBox*>(QStringLiteral("chkCollateMoney"))) {
        box->setEnabled(false);
        connect(box, &QCheckBox::clicked, this, &TfrmRootOrderBill::CollateMoneyClick, Qt::UniqueConnection);
    }
}

// Runs for any grid of the window, but the lookup buttons, column widths and Enter rules apply to
// dbgDetail alone. Freezing is switched off while the base sets up the columns and comes back at
// two columns when more than two are defined.
void TfrmRootOrderBill::initDbGrid(TBrimGrid* grid, const QString& dataNo)
{
    grid->setFrozenColumns(0);
    TfrmRootOrder::initDbGrid(grid, dataNo);
    if (grid == dbgDetail) {
        // The item's code is typed as a goods code is, wherever its name may be typed.
        const int code = grid->columnIndexOf(QStringLiteral("ExpenseCode"));
        // ExpenseCode opens for typing only when the grid shows it read-only and its ExpenseName
        // column can be typed in. columnReadOnly answers true for a missing column, so a grid
        // without ExpenseName keeps its code closed.
        if (code >= 0 && grid->columns().at(code).readOnly && dtsDetail->hasField(QStringLiteral("ExpenseCode"))
            && !columnReadOnly(QStringLiteral("ExpenseName"))) {
            QList<TBrimGridColumn> columns = grid->columns();
            columns[code].readOnly = false;
            grid->setColumns(columns);
        }
        // Collected afresh at each set-up, because the columns and their read-only marks may
        // differ from the last time.
        buttonFields_.clear();
        const bool goodsEditable = dtsDetail->hasField(QStringLiteral("GoodsCode")) && !columnReadOnly(QStringLiteral("GoodsCode"));
        const QList<QPair<QString, LineHandler>> lookups{{QStringLiteral("GoodsCode"), LineHandler::Goods},
                                                         {QStringLiteral("Unit"), LineHandler::Unit},
                                                         {QStringLiteral("StoreName"), LineHandler::Store},
                                                         {QStringLiteral("ExpenseName"), LineHandler::Expense},
                                                         {QStringLiteral("InRePayCode"), LineHandler::Account},
                                                         {QStringLiteral("OutRePayCode"), LineHandler::Account}};
        for (const auto& [field, handler] : lookups) {
            // A button needs the field in the lines, a column in the grid and a column that can be
            // written; a button on a read-only cell would empty a value the clerk may not change.
            if (!dtsDetail->hasField(field) || grid->columnIndexOf(field) < 0 || columnReadOnly(field))
                continue;
            // The line store is chosen only on goods lines that can be edited.
            if (handler == LineHandler::Store && !goodsEditable)
                continue;
            // The field goes into the button list for the delegates below and gets its handler
            // here, so that emptying the cell from the button starts the lookup.
            buttonFields_ << field;
            bindLineHandler(field, handler);
        }
    }
    if (grid->columnCountDefined() > 2)
        grid->setFrozenColumns(2);
    if (grid != dbgDetail)
        return;
    WidenNumberColumns();
    // Enter goes from the goods code to the quantity and on to the price: what the goods
    // lookup filled is passed over (Tab still reaches it): the name and unit, and the
    // list price and discount, where a price typed would compute nothing (the amount
    // follows the unit price, Price). On a line without goods the name is where the
    // goods is looked up by name.
    grid->setEnterSkips([this](const QModelIndex& cell) {
        static const QStringList filledByGoods{QStringLiteral("GoodsName"), QStringLiteral("Unit"),
                                               QStringLiteral("OrigPrice"), QStringLiteral("Discount")};
        // The cell belongs to the proxy, whose rows may be in another order than the data set's;
        // field and row are both taken from the mapped source cell.
        const QString field = dtsDetail->fieldDef(dbgDetail->proxy()->mapToSource(cell).column()).name;
        // The item's name its code filled is passed over as the goods' name is.
        if (field.compare(QLatin1String("ExpenseName"), Qt::CaseInsensitive) == 0) {
            const int item = dtsDetail->fieldIndex(QStringLiteral("ExpenseNo"));
            const QModelIndex source = dbgDetail->proxy()->mapToSource(cell);
            // Passed over once ExpenseNo is filled. Without an ExpenseNo field, or while it is
            // empty, Enter stops on the name so that it can be typed.
            return item >= 0 && !dsDetail->index(source.row(), item).data(Qt::EditRole).toString().isEmpty();
        }
        if (!filledByGoods.contains(field, Qt::CaseInsensitive))
            return false;
        // The number, not the code, tells whether goods were found: a code typed but not yet
        // resolved leaves GoodsNo empty, and the cell is then not skipped.
        const int goods = dtsDetail->fieldIndex(QStringLiteral("GoodsNo"));
        if (goods < 0)
            return false;
        const QModelIndex source = dbgDetail->proxy()->mapToSource(cell);
        return !dsDetail->index(source.row(), goods).data(Qt::EditRole).toString().isEmpty();
    });
    for (const QString& field : buttonFields_) {
        const int column = dtsDetail->fieldIndex(field);
        auto* delegate = new TRootOrderBillButtonDelegate(grid, this);
        // The grid edits its frozen cells too; the frozen view only paints them.
        grid->setItemDelegateForColumn(column, delegate);
    }
}

void TfrmRootOrderBill::WidenNumberColumns()
{
    // A number column holds at least five whole digits, a sign and the field's scale in
    // the grid's font (100.0000 of a discount, -12345.00 of an amount); the stored widths
    // are the least, never made narrower.
    QList<TBrimGridColumn> columns = dbgDetail->columns();
    const QFontMetrics metrics(dbgDetail->font());
    bool changed = false;
    for (TBrimGridColumn& c : columns) {
        const int f = dtsDetail->fieldIndex(c.fieldName);
        if (f < 0 || !c.visible)
            continue;
        const FieldDef& d = dtsDetail->fieldDef(f);
        if (!IsNumberKind(d.kind))
            continue;
        // The column's own decimals come first; a negative value means none are set and the
        // field's scale counts, with a negative scale taken as 0. Scale 2 gives the sample
        // -99999.99, scale 0 gives -99999 without a point, and two average characters are added
        // for the cell's margins.
        const int scale = c.decimals >= 0 ? c.decimals : qMax(d.scale, 0);
        QString sample = QStringLiteral("-99999");
        if (scale > 0)
            sample += QLatin1Char('.') + QString(scale, QLatin1Char('9'));
        const int least = metrics.horizontalAdvance(sample) + 2 * metrics.averageCharWidth();
        if (c.width < least) {
            c.width = least;
            changed = true;
        }
    }
    // Handing the columns back is left out when no width grew, which spares the grid a needless
    // set-up.
    if (changed)
        dbgDetail->setColumns(columns);
}

bool TfrmRootOrderBill::HasGoodsLines() const
{
    return dtsDetail->isActive() && dtsDetail->hasField(QStringLiteral("GoodsCode"));
}

void TfrmRootOrderBill::OpenPickedDocument()
{
    const QString no = PickDocument(strModuleNo, this);
    // A picker closed without a choice leaves the shown document as it is.
    if (no.isEmpty())
        return;
    // The number must be in place before ReloadBill, and the tool bar goes to browse first because
    // the picked document is shown, not entered.
    strMTableIDValue = no;
    SetsuiToolar(3);
    ReloadBill();
}

// The cast is unchecked: pnlMainFields must keep a grid layout, or each AddHeaderEdit call would
// work on a wrong type.
QGridLayout* TfrmRootOrderBill::HeaderGrid() const { return static_cast<QGridLayout*>(pnlMainFields->layout()); }

QLineEdit* TfrmRootOrderBill::NewHeaderEdit(const char* editName, int lookupTag)
{
    auto* e = new QLineEdit(pnlMainFields);
    e->setObjectName(QLatin1String(editName));
    // The property marks the edit for lookups_->bindControls, which IniForm calls, so header edits
    // have to be created before IniForm runs. A tag of 0 or less makes a plain edit.
    if (lookupTag > 0)
        e->setProperty(kLookupTagProperty, lookupTag);
    return e;
}

QPushButton* TfrmRootOrderBill::NewLookupButton(const char* buttonName, int lookupTag)
{
    auto* b = new QPushButton(QStringLiteral("..."), pnlMainFields);
    b->setObjectName(QLatin1String(buttonName));
    b->setFixedWidth(28);
    if (lookupTag > 0)
        b->setProperty(kLookupTagProperty, lookupTag);
    return b;
}

QWidget* TfrmRootOrderBill::EditWithButton(QLineEdit* edit, QPushButton* button)
{
    // Edit and button share one cell so that a field takes the same two grid places, caption and
    // entry, with or without a button. The edit takes all the stretch and the button keeps its
    // fixed width.
    auto* cell = new QWidget(pnlMainFields);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    edit->setParent(cell);
    button->setParent(cell);
    row->addWidget(edit, 1);
    row->addWidget(button);
    return cell;
}

// Creates caption, edit and, for a lookup field, the button, then binds the edit to the header
// field. The button argument is written only when lookupTag is above 0, so a caller that passes it
// should set it to null beforehand.
QLineEdit* TfrmRootOrderBill::AddHeaderEdit(int row, int column, const QString& caption, const char* editName,
                                            const QString& field, int lookupTag, const char* buttonName,
                                            QPushButton** button, int span)
{
    // The prefix is cut to derive the other names: suidbRePayType gives RePayType and so the label
    // lblRePayType. The settlement code finds its controls by such names, so a changed edit name
    // changes which controls it reaches.
    QString name = QLatin1String(editName);
    if (name.startsWith(QLatin1String("suidb")))
        name = name.mid(5);
    auto* label = new QLabel(caption, pnlMainFields);
    label->setObjectName(QStringLiteral("lbl") + name);
    QLineEdit* edit = NewHeaderEdit(editName, lookupTag);
    label->setBuddy(edit);
    HeaderGrid()->addWidget(label, row, column);
    if (lookupTag > 0) {
        // Without a name of its own the button is called bt plus the shortened edit name. For
        // suidbRePayType that would be btRePayType, so the account button has to be given the name
        // btSelectRePay for the settlement boxes to find it.
        QPushButton* b = NewLookupButton(buttonName ? buttonName : "", lookupTag);
        if (!buttonName)
            b->setObjectName(QStringLiteral("bt") + name);
        HeaderGrid()->addWidget(EditWithButton(edit, b), row, column + 1, 1, span);
        if (button)
            *button = b;
    } else {
        HeaderGrid()->addWidget(edit, row, column + 1, 1, span);
    }
    bindField(edit, field);
    return edit;
}

// Enter's way through the header. The starting field is kept in the list even when it would be
// filtered out, for example after it became read-only, so its place is still known. After the last
// field the keyboard goes to the lines, provided they can be edited.
void TfrmRootOrderBill::MoveToNextHeaderField(QWidget* from)
{
    const QList<QWidget*> fields = HeaderFieldsInReadingOrder(from);
    const int i = int(fields.indexOf(from));
    if (i < 0)
        return;
    if (i + 1 < fields.size()) {
        fields[i + 1]->setFocus(Qt::TabFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(fields[i + 1]))
            e->selectAll();
    } else if (!dbgDetail->isReadOnly()) {
        dbgDetail->setFocus(Qt::TabFocusReason);
    }
}

void TfrmRootOrderBill::FocusFirstEntry()
{
    // A number typed by hand comes first; otherwise the document's own header (the
    // partner), the number and date being filled already.
    // Tab follows the reading order too, and goes from the header's last field to the lines.
    // A box enabled later (the type the direction chosen opens) keeps its place in
    // the chain: Tab passes over it only while it is disabled.
    // A document whose lines are only shown goes from its header to the buttons that fill
    // them (the keyboard's, unlike the header's other buttons), then to the lines to read:
    // the read-only stamps after the header are never the next stop.
    // Tab's only: a click on one leaves the keyboard where the clerk was typing.
    const QList<QWidget*> after = TabStopsAfterHeader();
    // IniForm took the focus from the header's buttons; the ones that follow the header in the Tab
    // chain get it back for Tab.
    for (QWidget* b : after)
        b->setFocusPolicy(Qt::TabFocus);
    // Disabled fields are included here, unlike in the list used below to choose the first field.
    // setTabOrder links neighbours, so it must run from front to back: with A, B and C it links A
    // to B, B to C and then C to the lines.
    const QList<QWidget*> chain = HeaderFieldsInReadingOrder(nullptr, true) + after;
    for (int i = 0; i + 1 < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i), chain.at(i + 1));
    if (!chain.isEmpty())
        QWidget::setTabOrder(chain.last(), dbgDetail);
    const QList<QWidget*> fields = HeaderFieldsInReadingOrder(nullptr);
    // The number can be typed when it is not drawn from a counter, and it then takes the keyboard
    // before anything else.
    if (dbOrderNo->isEnabled() && !dbOrderNo->isReadOnly()) {
        dbOrderNo->setFocus(Qt::OtherFocusReason);
        return;
    }
    for (QWidget* w : fields) {
        // Number, date and operator lie outside pnlMainFields, so this test passes over them to
        // the first field the document itself added.
        if (pnlMainFields->isAncestorOf(w)) {
            w->setFocus(Qt::OtherFocusReason);
            if (auto* e = qobject_cast<QLineEdit*>(w))
                e->selectAll();
            return;
        }
    }
    // No header field can take the keyboard, so the base puts it in the lines.
    TfrmRootOrder::FocusFirstEntry();
}

bool TfrmRootOrderBill::eventFilter(QObject* watched, QEvent* event)
{
    // A document without lines (a production plan) is all header: Tab from its last field
    // comes back to the first and Shift+Tab from the first goes to the last, so that the
    // keyboard stays in what the clerk types.
    if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget() && !dbgDetail->isVisibleTo(this)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shift and the keypad flag are ignored, while Ctrl, Alt or Meta leave the key to its
        // usual meaning. Shift+Tab may arrive as Key_Backtab or as Key_Tab with Shift, and both
        // count as backward.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && mods == Qt::NoModifier) {
            auto* w = static_cast<QWidget*>(watched);
            const QList<QWidget*> fields = HeaderFieldsInReadingOrder(nullptr);
            QWidget* end = fields.isEmpty() ? nullptr : (forward ? fields.last() : fields.first());
            // The keyboard may sit in the inner edit of a combo or date editor, so an ancestor
            // match counts as being in that field. With fields A, B and C, Tab on C goes to A and
            // Shift+Tab on A goes to C; on B nothing is caught and Qt moves as usual.
            if (end && (w == end || end->isAncestorOf(w))) {
                QWidget* target = forward ? fields.first() : fields.last();
                target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                if (auto* e = qobject_cast<QLineEdit*>(target))
                    e->selectAll();
                // The event is used up here; passed on, the base would move the focus once more
                // from the new field.
                return true;
            }
        }
    }
    return TfrmRootOrder::eventFilter(watched, event);
}

// Lists the header's entry fields row by row and left to right, by where they stand on the screen
// and not by the order they were created in. The from widget skips the filters, and withDisabled
// lets in disabled fields, which the Tab chain needs.
QList<QWidget*> TfrmRootOrderBill::HeaderFieldsInReadingOrder(QWidget* from, bool withDisabled) const
{
    struct Field {
        QWidget* w;
        int y;   // vertical centre in the header
        int x;
        int row = 0;
    };
    QList<Field> fields;
    for (QWidget* w : pnlMain->findChildren<QWidget*>()) {
        // Buttons are reached by the mouse; the inner edit of a combo or date editor is
        // its owner's.
        if (qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w) || qobject_cast<QComboBox*>(w->parentWidget())
            || qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            continue;
        if (w != from) {
            if (!(w->focusPolicy() & Qt::TabFocus) || (!w->isEnabled() && !withDisabled) || !w->isVisibleTo(this))
                continue;
            if (auto* e = qobject_cast<QLineEdit*>(w); e && e->isReadOnly())
                continue;
            if (auto* d = qobject_cast<QAbstractSpinBox*>(w); d && d->isReadOnly())
                continue;
            if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w) && !qobject_cast<QAbstractButton*>(w)
                && !qobject_cast<QAbstractSpinBox*>(w) && !qobject_cast<QPlainTextEdit*>(w))
                continue;
        }
        // Fields may lie in nested cells, as EditWithButton makes them, so positions are brought
        // to the common measure of pnlMain before they are compared.
        const QRect r(w->mapTo(pnlMain, QPoint(0, 0)), w->size());
        fields.append({w, r.center().y(), r.left()});
    }
    // Rows: controls whose centres lie within a few pixels share a row.
    std::sort(fields.begin(), fields.end(), [](const Field& a, const Field& b) { return a.y < b.y; });
    int row = 0;
    for (int i = 0, rowStart = 0; i < fields.size(); ++i) {
        // The distance is taken from the first field of the row, not from the neighbour, so that
        // small steps do not add up. Centres 10, 14 and 19 give two rows: 14 is 4 away from 10 and
        // stays, 19 is 9 away and starts the next.
        if (fields[i].y - fields[rowStart].y > 8) {
            ++row;
            rowStart = i;
        }
        fields[i].row = row;
    }
    // Rows are numbered before this sort because a comparison with a tolerance built in would not
    // be a consistent order. Fields with the same row and left edge keep the order of the first
    // sort.
    std::stable_sort(fields.begin(), fields.end(),
                     [](const Field& a, const Field& b) { return a.row != b.row ? a.row < b.row : a.x < b.x; });
    QList<QWidget*> ordered;
    for (const Field& f : fields)
        ordered << f.w;
    return ordered;
}

bool TfrmRootOrderBill::columnReadOnly(const QString& field) const
{
    // A field without a column counts as read-only, so callers need no separate test for a missing
    // column.
    const int i = dbgDetail->columnIndexOf(field);
    return i < 0 || dbgDetail->columns().at(i).readOnly;
}

// ---------------------------------------------------------------- data-set handlers

void TfrmRootOrderBill::dtsMainAfterOpen()
{
    TfrmRootOrder::dtsMainAfterOpen();
    lookups_->masterOpened();
    // Rebuilt on each opening, since the header's fields depend on the statement. Names are kept
    // in lower case, as masterFieldChanged looks them up.
    headerNameFields_.clear();
    for (const char* f : {"SupplierName", "ClientName", "RePayName", "StoreName", "OutStoreName", "InStoreName",
                          "DepartmentName", "EmployeeName"})
        if (dtsMain->hasField(QLatin1String(f)))
            headerNameFields_.insert(QString::fromLatin1(f).toLower());
    QStringList translated;
    for (const char* f : {"AccSubjectName", "RePayName"})
        if (dtsMain->hasField(QLatin1String(f)))
            translated << QLatin1String(f);
    if (!translated.isEmpty() && !dtsMain->isEmpty()) {
        // RePayName is one of the fields whose change starts a header lookup. The hold lets the
        // translated text be written without masterFieldChanged taking it for the clerk's typing,
        // and loadControls then shows it.
        FieldSignalHold hold(*dtsMain);
        TranslateFieldValues(*dtsMain, translated.join(QLatin1Char(',')));
        loadControls();
    }
}

void TfrmRootOrderBill::dtsMainAfterInsert()
{
    if (dtsMain->hasField(QStringLiteral("SettleTypeFlag"))) {
        // 0 stands for no settlement choice: ShowSettleType ticks none of its boxes for it.
        FieldSignalHold hold(*dtsMain);
        dtsMain->setValue(QStringLiteral("SettleTypeFlag"), 0);
    }
}

void TfrmRootOrderBill::dtsDetailAfterOpen()
{
    lookups_->setKind(kind_);
    goodsEntry_->setKind(kind_);
    // Handlers of the previous lines go first; a field the new statement lacks must not keep one.
    lineHandlers_.clear();
    auto has = [this](const char* f) { return dtsDetail->hasField(QLatin1String(f)); };
    if (has("GoodsName"))
        bindLineHandler(QStringLiteral("GoodsName"), LineHandler::Goods);
    if (has("GoodsCode"))
        bindLineHandler(QStringLiteral("GoodsCode"), LineHandler::Goods);
    if (has("StoreName"))
        bindLineHandler(QStringLiteral("StoreName"), LineHandler::Store);
    if (has("ExpenseName"))
        bindLineHandler(QStringLiteral("ExpenseName"), LineHandler::Expense);
    if (has("ExpenseCode"))
        bindLineHandler(QStringLiteral("ExpenseCode"), LineHandler::Expense);
    if (has("OutRePayCode") && has("InRePayCode")) {
        bindLineHandler(QStringLiteral("OutRePayCode"), LineHandler::Account);
        bindLineHandler(QStringLiteral("InRePayCode"), LineHandler::Account);
    }
    // Settlement handling needs both fields, so a document that has just one of them gets neither
    // handler.
    if (has("NowCollated") && has("Adjust")) {
        bindLineHandler(QStringLiteral("NowCollated"), LineHandler::Settle);
        bindLineHandler(QStringLiteral("Adjust"), LineHandler::Settle);
    }
    NQGoods->setVisible(has("GoodsCode"));
    // Lines without goods have nothing to scan.
    pnlBarcodeInput->setVisible(HasGoodsLines());
    // The highest number must be known before the blank lines are appended, because
    // dtsDetailAfterInsert counts on from it. Three stored lines numbered 1 to 3 are padded to 30
    // rows, with the blank ones taking 4 to 30. Without SerialNo the count starts at 0.
    intSeria = has("SerialNo") ? MaxIntInDataSet(*dtsDetail, QStringLiteral("SerialNo")) : 0;
    AppendBlankLines(*dtsDetail, kDocumentBlankLines);
    // The unit handler and, in HookDetailEvents, the value and tax handlers are bound after the
    // padding, so that blank lines cannot ask for a unit or start a calculation.
    if (has("Unit"))
        bindLineHandler(QStringLiteral("Unit"), LineHandler::Unit);
    HookDetailEvents();
}

void TfrmRootOrderBill::dtsDetailAfterInsert()
{
    ++intSeria;
    if (dtsDetail->hasField(QStringLiteral("SerialNo"))) {
        // The number is the window's own entry, not the clerk's; held signals keep
        // lineFieldChanged out of it.
        FieldSignalHold hold(*dtsDetail);
        dtsDetail->setValue(QStringLiteral("SerialNo"), intSeria);
    }
}

void TfrmRootOrderBill::dtsDetailAfterPost()
{
    // LinesAfterPost runs on each post, in browse too. EditedLinePosted runs only while the lines
    // can be edited and not from within itself: it may post a line again, and the flag stops that
    // post from calling it once more. The rollback clears the flag even when an exception leaves
    // the method.
    LinesAfterPost();
    if (editedLinePosting_ || dbgDetail->isReadOnly())
        return;
    const QScopedValueRollback<bool> busy(editedLinePosting_, true);
    EditedLinePosted();
}

void TfrmRootOrderBill::LinesAfterPost() {}

void TfrmRootOrderBill::EditedLinePosted() {}

// ---------------------------------------------------------------- line handlers

void TfrmRootOrderBill::bindLineHandler(const QString& field, LineHandler handler)
{
    // A field has one handler, and a later binding replaces the earlier one. The lower-case key
    // makes the letter case of the server's column names irrelevant.
    lineHandlers_.insert(field.toLower(), handler);
}

void TfrmRootOrderBill::unbindLineHandler(const QString& field) { lineHandlers_.remove(field.toLower()); }

void TfrmRootOrderBill::lineFieldChanged(int field)
{
    // Code that writes fields for its own purposes holds the signals; this check is what makes the
    // hold work for the lines.
    if (dtsDetail->fieldSignalsHeld())
        return;
    const QString name = dtsDetail->fieldDef(field).name;
    const auto it = lineHandlers_.constFind(name.toLower());
    if (it == lineHandlers_.constEnd())
        return;
    switch (it.value()) {
    // Goods changes are passed on without the busy flag that guards the lookups below.
    case LineHandler::Goods:
        GoodsFieldChange(name);
        break;
    case LineHandler::Store:
    case LineHandler::Expense:
    case LineHandler::Account: {
        // A lookup writes the field it was started by (the found name): that change must
        // not start it again.
        if (lineLookupBusy_)
            return;
        // One flag serves store, expense and account together: while one of these lookups runs, a
        // field it writes starts none of the other two either.
        const QScopedValueRollback<bool> busy(lineLookupBusy_, true);
        if (it.value() == LineHandler::Store)
            LineStoreChange(name);
        else if (it.value() == LineHandler::Expense)
            LineExpenseChange(name);
        else
            LineAccountChange(name);
        break;
    }
    case LineHandler::Settle:
        SettleLineChange(name);
        break;
    case LineHandler::Unit:
        DetailUnitChange(name);
        break;
    case LineHandler::Value:
        DetailValueChange(name);
        break;
    case LineHandler::Tax:
        DetailTaxChange(name);
        break;
    }
}

void TfrmRootOrderBill::masterFieldChanged(int field)
{
    // Does for the header what the same check does for the lines: without it, values set under a
    // hold would start lookups.
    if (dtsMain->fieldSignalsHeld())
        return;
    const QString name = dtsMain->fieldDef(field).name;
    if (headerNameFields_.contains(name.toLower()))
        HeaderNameChange(name);
}

void TfrmRootOrderBill::HookDetailEvents()
{
    // Made once and kept when other documents are opened, so it holds the line rules the kind gave
    // at the first opening. Without a kind it works with default rules.
    if (!arithmetic_)
        arithmetic_ = new LineArithmetic(*dtsDetail, DMFM->PADOConnetion1,
                                         kind_ ? kind_->lineRules() : LineRules{}, this);
    // A kind can switch the value and tax handlers off through its rules; a window without a kind
    // has them on.
    const bool values = !kind_ || kind_->lineRules().valueHandlers;
    if (values) {
        for (const char* f : {"Quantity", "OrigPrice", "UnitQuantity", "UnitPrice", "Price", "Discount", "BuyAmount",
                              "SaleAmount", "Amount"})
            if (dtsDetail->hasField(QLatin1String(f)))
                bindLineHandler(QLatin1String(f), LineHandler::Value);
        for (const char* f : {"TaxRate", "TaxAmount"})
            if (dtsDetail->hasField(QLatin1String(f)))
                bindLineHandler(QLatin1String(f), LineHandler::Tax);
    }
}

void TfrmRootOrderBill::showLineMessage(int kind, const QString& text)
{
    if (text.isEmpty())
        return;
    // While a hold is open, messages are collected and an identical one is kept once, so that
    // several fields complaining of the same thing give one box. An empty text, the sign that
    // nothing is to be said, was dropped before this.
    if (lineMessageHold_ > 0) {
        if (!heldLineMessages_.contains({kind, text}))
            heldLineMessages_.append({kind, text});
        return;
    }
    if (kind == int(LineMessage::Kind::Error))
        ShowErrorBox(text);
    else
        ShowInfoBox(text);
}

void TfrmRootOrderBill::releaseLineMessages()
{
    // Holds nest and the outermost release shows the messages. A scan opens one hold and filling
    // the line a second: the counter goes 1, 2, back to 1 after the fill, and at 0, after the
    // quantity is set, the boxes appear.
    if (--lineMessageHold_ > 0)
        return;
    // The list is emptied before the first box opens, because a box runs its own event loop and
    // messages arising there must not mix with the ones being shown.
    const QList<QPair<int, QString>> held = std::exchange(heldLineMessages_, {});
    for (const auto& [kind, text] : held)
        showLineMessage(kind, text);
}


void TfrmRootOrderBill::DetailUnitChange(const QString& field)
{
    Q_UNUSED(field);
    // Checked before the question, so no unit is asked for until HookDetailEvents has set up the
    // arithmetic.
    if (!arithmetic_)
        return;
    // The operator chooses among the goods' units; closing keeps the unit as it is.
    ChooseLineUnit(*dtsDetail, DMFM->PADOConnetion1, this);
    // Runs after the choice, so the line is recomputed for the unit it has now.
    const LineMessage m = arithmetic_->unitChanged();
    showLineMessage(int(m.kind), m.text);
}

void TfrmRootOrderBill::DetailValueChange(const QString& field)
{
    if (!arithmetic_)
        return;
    // The name of the changed field goes along, since the arithmetic has to know which value was
    // entered and which ones follow from it.
    const LineMessage m = arithmetic_->valueChanged(field);
    showLineMessage(int(m.kind), m.text);
}

void TfrmRootOrderBill::DetailTaxChange(const QString& field)
{
    if (!arithmetic_)
        return;
    const LineMessage m = arithmetic_->taxChanged(field);
    showLineMessage(int(m.kind), m.text);
}

void TfrmRootOrderBill::SettleLineChange(const QString& field)
{
    if (!arithmetic_)
        return;
    const LineMessage m = arithmetic_->settleChanged(field);
    showLineMessage(int(m.kind), m.text);
}

// ---------------------------------------------------------------- lookups and goods entry

void TfrmRootOrderBill::SelectClient() { lookups_->runLookup(DocumentLookups::Client); }
void TfrmRootOrderBill::SelectSupplier() { lookups_->runLookup(DocumentLookups::Supplier); }
void TfrmRootOrderBill::SelectStore() { lookups_->runLookup(DocumentLookups::Store); }
void TfrmRootOrderBill::SelectRePayType() { lookups_->runLookup(DocumentLookups::Account); }
void TfrmRootOrderBill::SelectDepartment() { lookups_->runLookup(DocumentLookups::Department); }
void TfrmRootOrderBill::SelectSalesman() { lookups_->runLookup(DocumentLookups::Salesman); }
void TfrmRootOrderBill::SelectOutStore() { lookups_->runLookup(DocumentLookups::OutStore); }
void TfrmRootOrderBill::SelectInStore() { lookups_->runLookup(DocumentLookups::InStore); }
void TfrmRootOrderBill::SelectEmployee() { lookups_->runLookup(DocumentLookups::Employee); }
void TfrmRootOrderBill::HeaderNameChange(const QString& field) { lookups_->nameFieldChanged(field); }
void TfrmRootOrderBill::GoodsFieldChange(const QString& field) { goodsEntry_->goodsFieldChange(field); }
int TfrmRootOrderBill::FillGoodsLine(DataSet& goods, const QString& barcode)
{
    // The default behind fillGoodsLineOverride: goodsEntry_ calls the window, and the window hands
    // the work back to goodsEntry_ unless a document replaces it.
    return goodsEntry_->fillGoodsLine(goods, barcode);
}
void TfrmRootOrderBill::AfterFillGoodsLine() {}
void TfrmRootOrderBill::AddGoodsByBarcode()
{
    // The scan fills the line and then sets the scanned quantity: one message for both.
    const RootOrderBillMessageHold hold([this] { holdLineMessages(); }, [this] { releaseLineMessages(); });
    goodsEntry_->scanBarcode();
}
void TfrmRootOrderBill::SetLineStore() { goodsEntry_->setLineStore(); }
void TfrmRootOrderBill::ClearLineGoods() { goodsEntry_->clearLineGoods(); }
void TfrmRootOrderBill::LineStoreChange(const QString&) { lookups_->lineStoreChange(); }
void TfrmRootOrderBill::LineExpenseChange(const QString& field) { lookups_->lineExpenseChange(field); }
void TfrmRootOrderBill::LineAccountChange(const QString& field) { lookups_->lineAccountChange(field); }
void TfrmRootOrderBill::NQGoodsClick()
{
    // Both fields are needed, as the search runs over the codes and then over the names. A text
    // found in neither leaves the cursor where it is, without a message.
    const int codeField = dtsDetail->fieldIndex(QStringLiteral("GoodsCode"));
    const int nameField = dtsDetail->fieldIndex(QStringLiteral("GoodsName"));
    if (codeField < 0 || nameField < 0 || !dtsDetail->isActive())
        return;
    const QString title = RootOrderBillT("查询") + QLatin1Char(' ') + RootOrderBillT("商品");
    const QString label = RootOrderBillT("请输入") + QStringLiteral("【") + RootOrderBillT("商品编号") + QStringLiteral("】")
                          + RootOrderBillT("或") + QStringLiteral("【") + RootOrderBillT("名称") + QStringLiteral("】");
    QString wanted;
    // When inputQuery is set it stands in for the dialog; in both cases a cancelled question ends
    // the search.
    if (inputQuery) {
        if (!inputQuery(title, label, wanted))
            return;
    } else {
        bool ok = false;
        wanted = QInputDialog::getText(this, title, label, QLineEdit::Normal, QString(), &ok);
        if (!ok)
            return;
    }
    if (wanted.isEmpty())
        return;
    // Codes first over all lines, then names: a code wins over a name further up.
    for (const int field : {codeField, nameField}) {
        for (int r = 0; r < dtsDetail->recordCount(); ++r) {
            // The whole text must match, letter case included; part of a code or name finds
            // nothing.
            if (dtsDetail->valueAt(r, field).toString() != wanted)
                continue;
            // A line still being edited is posted before the record moves away from it.
            if (dtsDetail->state() != DataSet::State::Browse)
                dtsDetail->post();
            dtsDetail->setRecNo(r);
            // The grid's cursor goes to the line found: the clerk sees it, and the line
            // commands (delete line) act on the line the cursor shows.
            const QModelIndex current = dbgDetail->currentIndex();
            // The cursor keeps its column and changes only the row; without a current cell it goes
            // to the code. The cursor's column has to be mapped to the source first, and the
            // target cell back to the proxy, since the grid works with proxy cells.
            const int column = current.isValid() ? dbgDetail->proxy()->mapToSource(current).column() : codeField;
            const QModelIndex cell = dbgDetail->proxy()->mapFromSource(dsDetail->index(r, column));
            if (cell.isValid()) {
                dbgDetail->setCurrentIndex(cell);
                dbgDetail->scrollTo(cell);
            }
            return;
        }
    }
}

void TfrmRootOrderBill::ImportLineValues(const QVariantMap& sheetRow, DataSet& lines)
{
    // Each value goes through the line arithmetic in this order, so that a discount
    // recomputes the price from the original price after an imported price.
    // A cell that is no number leaves the field as filling the goods set it.
    auto number = [&](const QString& column, const char* field) {
        // A sheet without the column, or lines without the field, leave the value that filling the
        // goods gave.
        if (!sheetRow.contains(column) || !lines.hasField(QLatin1String(field)))
            return;
        Decimal value;
        if (!ImportNumber(sheetRow.value(column), value))
            return;
        // A freshly appended line is in entry already and edit is called only for one that has
        // been posted meanwhile.
        if (lines.state() == DataSet::State::Browse)
            lines.edit();
        lines.setValue(QLatin1String(field), value.toVariant());
    };
    auto text = [&](const QString& column, const char* field) {
        if (!sheetRow.contains(column) || !lines.hasField(QLatin1String(field)))
            return;
        if (lines.state() == DataSet::State::Browse)
            lines.edit();
        // Unlike a number, a text is taken over as it stands, even when the cell is empty.
        lines.setValue(QLatin1String(field), sheetRow.value(column).toString());
    };
    // A stock-taking sheet brings the counted quantity and a memo; prices, discount and tax are
    // not read from it.
    if (kind_ && kind_->stockTaking) {
        number(importcolumn::RealQuantity, "RealQuantity");
        text(importcolumn::Memo, "Memo");
        return;
    }
    number(importcolumn::Quantity, "Quantity");
    number(importcolumn::Price, "Price");
    number(importcolumn::Discount, "Discount");
    number(importcolumn::TaxRate, "TaxRate");
    text(importcolumn::Memo, "Memo");
}

bool TfrmRootOrderBill::AddImportedGoods(const QVariantMap& sheetRow, QString& goodsNo)
{
    // An empty number means that no goods were added; btAAClick then leaves the row's entry empty
    // and skips the row.
    goodsNo = InsertImportedGoods(CurrentSession(), sheetRow);
    return !goodsNo.isEmpty();
}

void TfrmRootOrderBill::SetReportVariables(QVariantHash& variables)
{
    TfrmRootOrder::SetReportVariables(variables);
    // The first row by OrganNO gives the name for printed reports; with no row at all the variable
    // is an empty text.
    const QVariant firm = ScalarQuery(CurrentSession().db, QStringLiteral("select OrganName from JBOrgan order by OrganNO limit 1"));
    variables.insert(QStringLiteral("公司名称"), firm.toString());
}

// Replaces the document's lines with those of a workbook. It runs in three stages: the sheet is
// read and checked, the goods of each row are found or added, and only then are the lines cleared
// and filled. A refusal in the first two stages leaves the document as it was.
void TfrmRootOrderBill::btAAClick()
{
    if (!bSave->isEnabled()) {
        ShowInfoBox(RootOrderBillT("单据不是新增单据，不能导入单据"));
        return;
    }
    // When opgImport is set it supplies the file name instead of the file dialog.
    const QString fileName = opgImport ? opgImport(this)
                                       : QFileDialog::getOpenFileName(this, QString(), QString(),
                                                                      FileDialogFilter(QStringLiteral("Excel 文件"),
                                                                                       QStringLiteral("*.xlsx *.xls")));
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return;
    const QString failed = RootOrderBillT("导入") + RootOrderBillT("失败");
    const bool stockTaking = kind_ && kind_->stockTaking;
    ImportPlan plan;
    try {
        plan = PlanLineImport(report::ReadWorkbook(fileName, 0), stockTaking);
    } catch (const report::ExportError& e) {
        ShowErrorBox(failed + QStringLiteral(": ") + e.text);
        return;
    }
    // One bad row refuses the whole file, and the problems are listed together so that they can be
    // corrected in one go.
    if (!plan.problems.isEmpty()) {
        ShowErrorBox(failed + QStringLiteral(": ") + plan.problems.join(QLatin1Char('\n')));
        return;
    }

    // Every row's goods first: the questions, then all new goods in one transaction.
    const QSqlDatabase db = CurrentSession().db;
    // Runs parallel to plan.rows: entry i is the goods number of row i, empty while the goods are
    // unknown. The loop must add one entry for each row before any continue, or later rows would
    // get another row's goods.
    QStringList goodsOfRow;
    QList<int> toAdd;
    // ask stays true until the operator wants no more questions, and add keeps the last answer.
    // With A, B and C unknown, a yes at A with no further asking adds all three; a no given the
    // same way adds none.
    bool ask = true;
    bool add = true;
    bool mayAdd = false;
    bool rightRead = false;
    QStringList refused;
    try {
        for (int i = 0; i < plan.rows.size(); ++i) {
            const QString code = plan.rows.at(i).code;
            // Codes are compared without letter case, and the lowest GoodsNo wins when several
            // match.
            const QVariant known = ScalarQuery(db, QStringLiteral("select GoodsNo from JBGoods where lower(GoodsCode)=lower(?) "
                                                                  "order by GoodsNo limit 1"),
                                               {code});
            goodsOfRow << (known.isValid() ? known.toString() : QString());
            if (known.isValid())
                continue;
            // The right is read once and only when the first unknown code turns up, so a sheet of
            // known goods needs no such query.
            if (!rightRead) {
                mayAdd = HasRight(GOperatorNo, QStringLiteral("frmGoodsInfo"), QStringLiteral("bAdd"));
                rightRead = true;
            }
            if (!mayAdd) {
                // Without the right to add goods the row is left out and its code remembered for
                // the warning at the end; the other rows are still imported.
                refused << code;
                continue;
            }
            if (ask) {
                bool askAgain = true;
                const int answer = AskQuestionBoxRemember(QStringLiteral("【") + code + QStringLiteral("】")
                                                              + RootOrderBillT("不存在") + QStringLiteral(".")
                                                              + RootOrderBillT("是否需要自动添加？"),
                                                          askAgain);
                add = answer != mrNo;
                if (!askAgain)
                    ask = false;
            }
            if (add)
                toAdd << i;
        }
        if (!toAdd.isEmpty()) {
            // A failed insert jumps to the catch below without reaching commit, so the goods are
            // added together or not at all, and the lines have not been touched yet.
            TransactionGuard tx(db);
            for (const int i : std::as_const(toAdd)) {
                QString goodsNo;
                if (AddImportedGoods(plan.rows.at(i).values, goodsNo))
                    goodsOfRow[i] = goodsNo;
            }
            tx.commit();
        }
    } catch (const DbError& e) {
        ShowErrorBox(failed + QStringLiteral(": ") + e.message());
        return;
    }

    // The clearing starts here, after the questions and inserts. An open edit is posted first so
    // that the data set is at rest when it is emptied.
    if (dtsDetail->state() != DataSet::State::Browse)
        dtsDetail->post();
    ClearDataSet(*dtsDetail);
    intSeria = 0;   // the import replaces the lines: they are numbered afresh
    for (int i = 0; i < plan.rows.size(); ++i) {
        // Rows whose goods were declined, refused or not added have no number and give no line.
        if (goodsOfRow.at(i).isEmpty())
            continue;
        DataSet goods;
        goods.open(db, QStringLiteral("select * from JBGoods where GoodsNo=?"), {goodsOfRow.at(i)});
        if (goods.isEmpty())
            continue;
        dtsDetail->append();
        // The goods' own values go in first and the sheet's values over them; the other way round,
        // filling would overwrite what was imported.
        FillGoodsLine(goods, QString());
        ImportLineValues(plan.rows.at(i).values, *dtsDetail);
        if (dtsDetail->state() != DataSet::State::Browse)
            dtsDetail->post();
    }
    FillBlankRows(*dtsDetail, 30);
    if (!refused.isEmpty())
        ShowWarningBox(RootOrderBillT("没有新增商品的权限，以下商品没有导入") + QStringLiteral(": ")
                       + refused.join(QStringLiteral(", ")));
}

// ---------------------------------------------------------------- add and edit

void TfrmRootOrderBill::bAddExecute()
{
    intSeria = 0;
    TfrmRootOrder::bAddExecute();
    // The base may not have opened a new document; there is no header to fill then.
    if (!dtsMain->isActive())
        return;
    dtsMain->edit();
    // No number is drawn when the document has no counter or when GGetBillType is 2.
    if (!strJBBillName.isEmpty() && GGetBillType != 2) {
        QString number;
        try {
            NewBillNo(strJBBillName, 0, number);
        } catch (const DbError&) {
            number.clear();   // said below, like a counter that gives no number
        }
        if (number.isEmpty())
            ShowErrorBox(RootOrderBillT("取单号") + RootOrderBillT("失败") + QStringLiteral("！"));
        // When no number could be had the field is set to null and entry goes on, so the document
        // stays open after the message.
        if (dtsMain->hasField(QStringLiteral("OrderNo")))
            setMasterField(QStringLiteral("OrderNo"), number.isEmpty() ? QVariant() : QVariant(number));
    }
    // The date is taken from the server, so that a wrong clock on one workstation does not date
    // its documents.
    if (dtsMain->hasField(QStringLiteral("OrderDate")))
        setMasterField(QStringLiteral("OrderDate"), GetServerTime());
    if (dtsMain->hasField(QStringLiteral("Operator")))
        setMasterField(QStringLiteral("Operator"), GOperatorName);
    for (const char* name : {"grbSelectType", "chkCollateMoney"})
        if (QWidget* w = findChild<QWidget*>(QLatin1String(name)))
            w->setEnabled(true);
    // The header was filled field by field above; this brings number, date and operator into the
    // bound controls.
    loadControls();
}

void TfrmRootOrderBill::bEditExecute()
{
    TfrmRootOrder::bEditExecute();
    // Any state but 2 means the base did not go into edit, and the settlement controls must then
    // stay closed.
    if (toolbarKind() != 2)
        return;
    for (const char* name : {"grbSelectType", "chkCollateMoney"})
        if (QWidget* w = findChild<QWidget*>(QLatin1String(name)))
            w->setEnabled(true);
}

void TfrmRootOrderBill::setMasterField(const QString& field, const QVariant& value)
{
    // A missing field is passed over silently, which lets the settlement handlers write the same
    // fields for any header. The row is put into edit when needed and is not posted here.
    if (!dtsMain->isActive() || !dtsMain->hasField(field))
        return;
    if (dtsMain->state() == DataSet::State::Browse)
        dtsMain->edit();
    dtsMain->setValue(field, value);
}

// ---------------------------------------------------------------- grid buttons, double click

QString TfrmRootOrderBill::currentLineField()
{
    // Besides naming the field under the cursor it moves the data set to the cursor's row.
    // dbgDetailEditButtonClick calls it for that effect alone: without it the cell of another line
    // could be emptied.
    const QModelIndex index = dbgDetail->currentIndex();
    if (!index.isValid() || !dtsDetail->isActive())
        return {};
    const QModelIndex source = dbgDetail->proxy()->mapToSource(index);
    if (!source.isValid() || source.column() >= dtsDetail->fieldCount())
        return {};
    if (source.row() != dtsDetail->recNo())
        dtsDetail->setRecNo(source.row());
    return dtsDetail->fieldDef(source.column()).name;
}

void TfrmRootOrderBill::ClearLineUnit()
{
    if (dbgDetail->isReadOnly() || !dtsDetail->hasField(QStringLiteral("Unit")))
        return;
    // Emptying the unit is what opens the choice: the change reaches lineFieldChanged, whose unit
    // handler calls DetailUnitChange. ClearLineStore and ClearLineExpense start their lookups in
    // the same way.
    dtsDetail->edit();
    dtsDetail->setValue(QStringLiteral("Unit"), QVariant());
}

void TfrmRootOrderBill::ClearLineStore()
{
    if (dbgDetail->isReadOnly() || !dtsDetail->hasField(QStringLiteral("StoreName")))
        return;
    dtsDetail->edit();
    dtsDetail->setValue(QStringLiteral("StoreName"), QVariant());
}

void TfrmRootOrderBill::ClearLineExpense()
{
    if (dbgDetail->isReadOnly() || !dtsDetail->hasField(QStringLiteral("ExpenseName")))
        return;
    // Binds the handler again before emptying the name, since the change would start no lookup if
    // the field had been unbound.
    bindLineHandler(QStringLiteral("ExpenseName"), LineHandler::Expense);
    dtsDetail->edit();
    dtsDetail->setValue(QStringLiteral("ExpenseName"), QVariant());
}

void TfrmRootOrderBill::DBGridEditButtonClick(const QString& field)
{
    // Used for the two account columns. Unlike the ClearLine methods it tells the clerk why
    // nothing happens on a read-only document.
    if (dbgDetail->isReadOnly()) {
        ShowInfoBox(RootOrderBillT("单据不在编辑状态"));
        return;
    }
    if (!dtsDetail->hasField(field))
        return;
    dtsDetail->edit();
    dtsDetail->setValue(field, QVariant());
}

void TfrmRootOrderBill::dbgDetailEditButtonClick(const QString& field)
{
    // Done before the branches, because each of them writes to the data set's current line.
    currentLineField();
    const QString lower = field.toLower();
    if (lower == QLatin1String("goodscode"))
        ClearLineGoods();
    else if (lower == QLatin1String("unit"))
        ClearLineUnit();
    else if (lower == QLatin1String("storename")) {
        // Either spelling of the column opens the line store while a document is entered.
        if (intEdit == 1 || intEdit == 2)
            ClearLineStore();
    } else if (lower == QLatin1String("expensename"))
        ClearLineExpense();
    else if (lower == QLatin1String("inrepaycode") || lower == QLatin1String("outrepaycode"))
        DBGridEditButtonClick(field);
}

void TfrmRootOrderBill::dbgDetailDblClick()
{
    if (dbgDetail->isReadOnly())
        return;
    const QString field = currentLineField();
    if (field.isEmpty())
        return;
    // As with the cell buttons, emptying the field starts the lookup bound to it.
    auto clear = [this, &field] {
        dtsDetail->edit();
        dtsDetail->setValue(field, QVariant());
    };
    // The server gives column names in its own letter case: names compare without it.
    auto is = [&field](const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    // These columns follow their own read-only mark. The store below follows that of GoodsCode
    // instead, so it can be chosen where goods can be entered, even if its own column is closed to
    // typing.
    if (is("GoodsCode") || is("Unit") || is("ExpenseName") || is("OutRePayCode") || is("InRePayCode")) {
        if (!columnReadOnly(field))
            clear();
    } else if (is("StoreName")) {
        if (dtsDetail->hasField(QStringLiteral("GoodsCode")) && !columnReadOnly(QStringLiteral("GoodsCode")))
            clear();
    }
}

// ---------------------------------------------------------------- settlement choice

bool TfrmRootOrderBill::refuseWithoutRight(const QString& right, QCheckBox* box, bool checked)
{
    // Returns true when the operator lacks the right and the caller has to stop.
    if (HasRight(GOperatorNo, strModuleNo, right))
        return false;
    ShowInfoBox(TranslateText(kRootOrderBillRefusal));
    if (box) {
        // The click has already changed the box, so it is set back: a refused tick arrives with
        // checked true and the box returns to unticked. Signals are blocked so that putting it
        // back is not reported as a change.
        const QSignalBlocker block(box);
        box->setChecked(!checked);
    }
    return true;
}

void TfrmRootOrderBill::enableSettleControls(const QStringList& names, bool enabled)
{
    // A name that finds no control is skipped, as not every document has the full set.
    for (const QString& n : names)
        if (QWidget* w = findChild<QWidget*>(n))
            w->setEnabled(enabled);
}

void TfrmRootOrderBill::clearPreAmount()
{
    if (auto* e = findChild<QLineEdit*>(QStringLiteral("suidbPreAmount"))) {
        e->clear();
        // Control and header field are emptied separately, because clearing the edit from code
        // does not count as typing. The dataField property tells which field the edit is bound to.
        const QString field = e->property("dataField").toString();
        if (!field.isEmpty() && dtsMain->isActive() && dtsMain->hasField(field))
            setMasterField(field, QVariant());
    }
}

namespace {
// Label, edit and button of the account are switched together. The texts must equal the object
// names of the controls, since enableSettleControls passes over a name it cannot find.
const QStringList kRootOrderBillAccountControls{QStringLiteral("lblRePayType"), QStringLiteral("suidbRePayType"),
                                                QStringLiteral("btSelectRePay")};
const QStringList kRootOrderBillPreControls{QStringLiteral("lblPreAmount"), QStringLiteral("suidbPreAmount")};
} // namespace

// The three settlement boxes exclude one another and write SettleTypeFlag: 1 for chkSelectStore, 2
// for chkSelectPay, 3 for chkSelectPayNStore and 0 for none. This choice needs an account but no
// advance amount.
void TfrmRootOrderBill::SettleAllClick(bool checked)
{
    auto* box = findChild<QCheckBox*>(QStringLiteral("chkSelectPayNStore"));
    if (refuseWithoutRight(QStringLiteral("bGoodsNMoney"), box, checked))
        return;
    const bool flagged = dtsMain->isActive() && dtsMain->hasField(QStringLiteral("SettleTypeFlag"));
    if (checked) {
        // Unticking from code does not raise clicked, so the other boxes' handlers do not run, and
        // this method itself has to set the controls and amounts they would have changed.
        for (const char* other : {"chkSelectPay", "chkSelectStore"})
            if (auto* o = findChild<QCheckBox*>(QLatin1String(other)))
                o->setChecked(false);
        enableSettleControls(kRootOrderBillAccountControls, true);
        clearPreAmount();
        enableSettleControls(kRootOrderBillPreControls, false);
        if (flagged)
            setMasterField(QStringLiteral("SettleTypeFlag"), 3);
    } else {
        enableSettleControls(kRootOrderBillAccountControls, false);
        if (flagged) {
            // Without the choice the account has no use; it is emptied together with the flag so
            // that no closed control keeps a value to be saved.
            setMasterField(QStringLiteral("RePayType"), QVariant());
            setMasterField(QStringLiteral("RePayName"), QVariant());
            setMasterField(QStringLiteral("SettleTypeFlag"), 0);
        }
    }
}

void TfrmRootOrderBill::PrepayClick(bool checked)
{
    auto* box = findChild<QCheckBox*>(QStringLiteral("chkSelectPay"));
    if (refuseWithoutRight(QStringLiteral("bMoney"), box, checked))
        return;
    const bool flagged = dtsMain->isActive() && dtsMain->hasField(QStringLiteral("SettleTypeFlag"));
    if (checked) {
        for (const char* other : {"chkSelectPayNStore", "chkSelectStore"})
            if (auto* o = findChild<QCheckBox*>(QLatin1String(other)))
                o->setChecked(false);
        // This is the one choice that uses the advance amount, so both groups open: account and
        // amount. The amount starts empty rather than with one left from before.
        enableSettleControls(kRootOrderBillPreControls, true);
        clearPreAmount();
        enableSettleControls(kRootOrderBillAccountControls, true);
        if (flagged)
            setMasterField(QStringLiteral("SettleTypeFlag"), 2);
    } else {
        enableSettleControls(kRootOrderBillPreControls, false);
        enableSettleControls(kRootOrderBillAccountControls, false);
        // The amount belongs to this choice alone and is removed with it, in the control as well
        // as in the header.
        clearPreAmount();
        if (flagged) {
            setMasterField(QStringLiteral("RePayType"), QVariant());
            setMasterField(QStringLiteral("RePayName"), QVariant());
            setMasterField(QStringLiteral("SettleTypeFlag"), 0);
        }
    }
}

void TfrmRootOrderBill::ClearGoodsClick(bool checked)
{
    auto* box = findChild<QCheckBox*>(QStringLiteral("chkSelectStore"));
    if (refuseWithoutRight(QStringLiteral("bGoods"), box, checked))
        return;
    const bool flagged = dtsMain->isActive() && dtsMain->hasField(QStringLiteral("SettleTypeFlag"));
    if (checked) {
        for (const char* other : {"chkSelectPayNStore", "chkSelectPay"})
            if (auto* o = findChild<QCheckBox*>(QLatin1String(other)))
                o->setChecked(false);
        // This choice takes neither an amount nor an account, so what another box may have left is
        // emptied and both groups are closed.
        clearPreAmount();
        enableSettleControls(kRootOrderBillPreControls, false);
        enableSettleControls(kRootOrderBillAccountControls, false);
        if (flagged) {
            setMasterField(QStringLiteral("RePayType"), QVariant());
            setMasterField(QStringLiteral("RePayName"), QVariant());
            setMasterField(QStringLiteral("SettleTypeFlag"), 1);
        }
    } else if (flagged) {
        // Ticking has already emptied the account, so just the flag goes back to 0.
        setMasterField(QStringLiteral("SettleTypeFlag"), 0);
    }
}

void TfrmRootOrderBill::CopyTaken()
{
    // Only the documents with a settlement choice: elsewhere the account is the header's own.
    if (!dtsMain->isActive() || dtsMain->isEmpty()
        || (!findChild<QWidget*>(QStringLiteral("grbSelectType")) && !findChild<QWidget*>(QStringLiteral("chkCollateMoney"))))
        return;
    auto flag = [this](const char* field) {
        // A header without the field reads as 0, that is, as nothing chosen.
        return dtsMain->hasField(QLatin1String(field)) ? dtsMain->fieldByName(QLatin1String(field)).asInteger() : 0;
    };
    // The copied choice shows in its boxes, with the controls it opens.
    const int settle = flag("SettleTypeFlag");
    ShowSettleType(settle);
    // Flags 2 and 3 open the account, and flag 2 opens the advance amount as well. With flag 0 and
    // CollateType 1 the account is opened by the collate box, so it is switched once at the end
    // from both conditions.
    bool account = settle == 2 || settle == 3;
    enableSettleControls(kRootOrderBillPreControls, settle == 2);
    if (auto* box = findChild<QCheckBox*>(QStringLiteral("chkCollateMoney"))) {
        const QSignalBlocker block(box);
        box->setChecked(flag("CollateType") == 1);
        account = account || box->isChecked();
    }
    enableSettleControls(kRootOrderBillAccountControls, account);
}

void TfrmRootOrderBill::ShowSettleType(int value)
{
    if (!findChild<QWidget*>(QStringLiteral("grbSelectType")))
        return;
    const QList<QPair<const char*, int>> boxes{{"chkSelectPayNStore", 3}, {"chkSelectPay", 2}, {"chkSelectStore", 1}};
    for (const auto& [name, v] : boxes)
        if (auto* box = findChild<QCheckBox*>(QLatin1String(name))) {
            // The boxes are set to show a stored value; blocked signals keep this from looking
            // like a choice. At most one box matches the value, and 0 unticks all three.
            const QSignalBlocker block(box);
            box->setChecked(value == v);
        }
}

void TfrmRootOrderBill::CollateMoneyClick(bool checked)
{
    auto* box = findChild<QCheckBox*>(QStringLiteral("chkCollateMoney"));
    // The right is asked for only while the document can be saved. On a refusal the box is set
    // back and nothing else changes.
    if (bSave->isEnabled() && refuseWithoutRight(QStringLiteral("bCollate"), box, checked))
        return;
    const bool has = dtsMain->isActive() && dtsMain->hasField(QStringLiteral("CollateType"));
    // The account controls follow the box even when the header has no CollateType; only the writes
    // below depend on that field.
    enableSettleControls(kRootOrderBillAccountControls, checked);
    if (!has)
        return;
    if (checked) {
        setMasterField(QStringLiteral("CollateType"), 1);
    } else {
        // Taking the tick away empties the account too, so that the header does not keep an
        // account for a collation no longer wanted.
        setMasterField(QStringLiteral("RePayType"), QVariant());
        setMasterField(QStringLiteral("RePayName"), QVariant());
        setMasterField(QStringLiteral("CollateType"), 0);
    }
}
