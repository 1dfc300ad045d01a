/*
 * Runs a window that shows one document at a time: a header record in dtsMain, its lines in
 * dtsDetail, and controls tied to header fields by bindField. Opening goes from OpenBill through
 * OpenMaster to dtsMainAfterOpen, which reads the lines and sets commands and stamps from the
 * stored flags. SetsuiToolar moves the window between new (1), change (2) and browse (3).
 * SaveDocument hands copies to DocumentStore, PostShownDocument calls PostingService, and both
 * then read the stored document again. strMTableIDValue carries the number from step to step, so
 * it has to be set before ReloadBill. The loading_ flag keeps controls and fields from writing to
 * each other in a circle.
 */
#include "RootOrder.h"

#include "CurrentSession.h"
#include "DataRoutines.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "DataSetRoutines.h"
#include "DbError.h"
#include "FailureText.h"
#include "DmBrim.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "GridExport.h"
#include "Language.h"
#include "MessageBox.h"
#include "SharedRoutines.h"
#include "SqlUtil.h"
#include "posting/DocumentStore.h"
#include "posting/HeaderTotals.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString RootOrderT(const char* chinese)
{
    return TranslateText(QString::fromUtf8(chinese));
}

// A key field named by the module's column rows goes into a statement only when it is
// a plain identifier.
bool RootOrderIsIdentifier(const QString& name)
{
    // The key name becomes part of the statement's text, because a placeholder can stand for a
    // value but not for a column. "OrderNo" passes; "a.OrderNo", "Order No" and an empty name do
    // not.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}


const char* const kRootOrderStampStyle =
    "QLabel { color: #c81e1e; border: 2px solid #c81e1e; border-radius: 4px; padding: 2px 8px; font-weight: bold; }";

// The label belongs to the parent widget and starts hidden. dtsMainAfterOpen shows it when the
// stored flag says so, and HideStamps takes it away at the start of an entry or a save.
QLabel* RootOrderStamp(const char* name, const char* text, QWidget* parent)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QLatin1String(name));
    l->setStyleSheet(QLatin1String(kRootOrderStampStyle));
    l->setAlignment(Qt::AlignCenter);
    l->hide();
    return l;
}

} // namespace

// The module statements of documents hold one %s for their condition; one without it
// takes the condition after its own text.
QString ModuleStatementWhere(const QString& sql, const QString& condition)
{
    // "select * from T where %s" with "OrderNo = ?" becomes "select * from T where OrderNo = ?";
    // "select * from T" gets " where OrderNo = ?" at its end. The second form needs a statement
    // that has no where, group or order clause of its own, since the condition lands behind the
    // whole text.
    if (sql.contains(QLatin1String("%s")))
        return QString(sql).replace(QLatin1String("%s"), condition);
    return sql + QStringLiteral(" where ") + condition;
}

TfrmRootOrder::TfrmRootOrder(const QString& name, QWidget* parent) : TfrmRootMDI(name, parent)
{
    // These key names hold until setDocumentKind or OpenBill replaces them with the ones
    // registered for the kind or the module.
    strMTableID = QStringLiteral("OrderNo");
    strDTableID = QStringLiteral("OrderNo");
    dtsMain = new DataSet(this);
    dtsMain->setObjectName(QStringLiteral("Master"));
    dtsDetail = new DataSet(this);
    dtsDetail->setObjectName(QStringLiteral("Detail"));
    dsDetail = new DataSetModel(dtsDetail, this);
    frDBDataSet1 = dtsDetail;
    buildWindow();

    // The connections come after buildWindow because the handlers use the bindings, the grid, the
    // stamps and the count label it creates. The handlers are called through lambdas when the
    // signal arrives, so a derived window's override, such as its dtsMainAfterOpen, is the one
    // that runs.
    connect(dtsMain, &DataSet::afterOpen, this, [this] { dtsMainAfterOpen(); });
    connect(dtsMain, &DataSet::afterInsert, this, [this] { dtsMainAfterInsert(); });
    connect(dtsMain, &DataSet::afterScroll, this, [this] { loadControls(); });
    connect(dtsMain, &DataSet::reset, this, [this] { loadControls(); });
    // A field changed by code (a lookup, a total) is shown at once. While writeControl stores what
    // the operator types, loading_ is true and the controls are left alone.
    connect(dtsMain, &DataSet::fieldChanged, this, [this](int) {
        if (!loading_)
            loadControls();
    });
    connect(dtsDetail, &DataSet::afterOpen, this, [this] { dtsDetailAfterOpen(); });
    connect(dtsDetail, &DataSet::afterInsert, this, [this] { dtsDetailAfterInsert(); });
    connect(dtsDetail, &DataSet::afterPost, this, [this] { dtsDetailAfterPost(); });
    // The count covers filled lines, not rows, so changed data matters as much as rows coming and
    // going: a goods number typed into a blank line raises the count without a row being added.
    connect(dsDetail, &QAbstractItemModel::modelReset, this, [this] { UpdateRecordCount(); });
    connect(dsDetail, &QAbstractItemModel::rowsInserted, this, [this] { UpdateRecordCount(); });
    connect(dsDetail, &QAbstractItemModel::rowsRemoved, this, [this] { UpdateRecordCount(); });
    connect(dsDetail, &QAbstractItemModel::dataChanged, this, [this] { UpdateRecordCount(); });

    // toolbarKind_ is 1 here when the new document was really started. If the header is not open,
    // NewBill returns early, the window stays in browse and the focus is not moved.
    connect(bAdd, &TBrimAction::execute, this, [this] {
        bAddExecute();
        if (toolbarKind_ == 1)
            FocusFirstEntry();
    });
    connect(bEdit, &TBrimAction::execute, this, [this] { bEditExecute(); });
    connect(bCancel, &TBrimAction::execute, this, [this] { bCancelExecute(); });
    connect(bDeleteLine, &TBrimAction::execute, this, &TfrmRootOrder::bDeleteLineExecute);
    connect(bSave, &TBrimAction::execute, this, &TfrmRootOrder::bSaveExecute);
    connect(bCheck, &TBrimAction::execute, this, &TfrmRootOrder::bCheckExecute);
    connect(bRed, &TBrimAction::execute, this, &TfrmRootOrder::bRedExecute);
    connect(bUnCheck, &TBrimAction::execute, this, &TfrmRootOrder::bUnCheckExecute);
    connect(bDeleteOrder, &TBrimAction::execute, this, &TfrmRootOrder::bDeleteOrderExecute);
    connect(bCopy, &TBrimAction::execute, this, &TfrmRootOrder::bCopyExecute);
    connect(bFirOrder, &TBrimAction::execute, this, &TfrmRootOrder::bFirOrderExecute);
    connect(bPreOrder, &TBrimAction::execute, this, &TfrmRootOrder::bPreOrderExecute);
    connect(bNextOrder, &TBrimAction::execute, this, &TfrmRootOrder::bNextOrderExecute);
    connect(bLastOrder, &TBrimAction::execute, this, &TfrmRootOrder::bLastOrderExecute);
    connect(bQuery, &TBrimAction::execute, this, [this] { bQueryExecute(); });
    connect(bExcel, &TBrimAction::execute, this, &TfrmRootOrder::bExcelExecute);
    connect(bQuit, &TBrimAction::execute, this, &TfrmRootOrder::bQuitExecute);
    SetsuiToolar(3);
}

TfrmRootOrder::~TfrmRootOrder()
{
    // The data sets and the model die with the window's children, after this: their
    // last signals must not reach a half-destroyed window.
    for (QObject* o : std::initializer_list<QObject*>{dtsMain, dtsDetail, dsDetail})
        disconnect(o, nullptr, this, nullptr);
}

// ---------------------------------------------------------------- window

QToolButton* TfrmRootOrder::addToolButton(const char* name, TBrimAction* action, const QString& caption,
                                          const QString& shortcut)
{
    // The text goes on the action before setDefaultAction, and the button takes its caption and
    // its enabled state from the action from then on. Enabling or disabling a command is therefore
    // done on the action, not on the button.
    action->setText(caption);
    if (!shortcut.isEmpty())
        action->setShortcut(QKeySequence(shortcut));
    auto* b = new QToolButton(suitbHead);
    b->setObjectName(QLatin1String(name));
    b->setDefaultAction(action);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    suitbHead->addWidget(b);
    // IniForm turns this pair into the button's hint; an empty shortcut gives a hint with the
    // caption alone.
    hints_ << qMakePair(b, shortcut);
    return b;
}

void TfrmRootOrder::buildWindow()
{
    resize(980, 640);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(4);
    buildToolbar(root);
    buildHeaderPanel(root);
    buildLinesGrid(root);
    buildRecordCountLine(root);
    buildAuditFooter(root);
    // Binding and menus come last: the bindings need edits from both the header panel and the
    // footer, the order menu hangs on pnlMain, and the lines menu on dbgDetail.
    bindCommonFields();
    buildOrderMenu();
    buildLinesMenu();
}

// The command buttons, each with its key shown in its hint.
void TfrmRootOrder::buildToolbar(QVBoxLayout* root)
{
    suitbHead = new QToolBar(this);
    suitbHead->setObjectName(QStringLiteral("suitbHead"));
    suitbAdd = addToolButton("suitbAdd", bAdd, QStringLiteral("新  增"), QStringLiteral("Ctrl+A"));
    suitbEdit = addToolButton("suitbEdit", bEdit, QStringLiteral("修   改"), QStringLiteral("Ctrl+E"));
    suitbDeleteLine = addToolButton("suitbDeleteLine", bDeleteLine, QStringLiteral("删除行"), QStringLiteral("Ctrl+D"));
    suitbDeleteOrder = addToolButton("suitbDeleteOrder", bDeleteOrder, QStringLiteral("删  除"), QStringLiteral("Ctrl+Del"));
    suitbCancel = addToolButton("suitbCancel", bCancel, QStringLiteral("取消"), QStringLiteral("Ctrl+B"));
    suitbSave = addToolButton("suitbSave", bSave, QStringLiteral("保  存"), QStringLiteral("Ctrl+S"));
    suitbHead->addSeparator();
    suitbPrc = addToolButton("suitbPrc", bCheck, QStringLiteral("审 核"), QStringLiteral("Ctrl+Alt+C"));
    suitbUnCheck = addToolButton("suitbUnCheck", bUnCheck, QStringLiteral("反审核"), {});
    suitbCopyOrder = addToolButton("suitbCopyOrder", bCopy, QStringLiteral("拷贝单"), {});
    suitbRed = addToolButton("suitbRed", bRed, QStringLiteral("冲 红"), {});
    suitbQuery = addToolButton("suitbQuery", bQuery, QStringLiteral("查询单"), QStringLiteral("Ctrl+Q"));
    suitbHead->addSeparator();
    suitbPrint = addToolButton("suitbPrint", bPrint, QStringLiteral("打   印"), {});
    // With InstantPopup a press opens the print menu and does not trigger bPrint itself.
    suitbPrint->setPopupMode(QToolButton::InstantPopup);
    suitbPrint->setMenu(suiPrintMenu);
    suitbExcel = addToolButton("suitbExcel", bExcel, QStringLiteral("导  出"), {});
    // A widget in a QToolBar is shown and hidden through the action that addWidget made for it.
    // The loop below looks that action up, since hiding the button directly does not last.
    btAA = addToolButton("btAA", bOtherA, QStringLiteral("btAA"), {});
    btBB = addToolButton("btBB", bOtherB, QStringLiteral("btBB"), {});
    // The spare buttons show only when a document gives them a command.
    for (QToolButton* spare : {btAA, btBB})
        for (QAction* a : suitbHead->actions())
            if (suitbHead->widgetForAction(a) == spare)
                a->setVisible(false);
    suitbHead->addSeparator();
    suitbQuit = addToolButton("suitbQuit", bQuit, QStringLiteral("退 出"), {});
    // These four have no button on the toolbar. They get their texts here and are reached through
    // the header's pop-up menu.
    bFirOrder->setText(QStringLiteral("第一单"));
    bPreOrder->setText(QStringLiteral("上一单"));
    bNextOrder->setText(QStringLiteral("下一单"));
    bLastOrder->setText(QStringLiteral("最后单"));
    root->addWidget(suitbHead);
}

// The title, the red stamp, number, date and operator; the document's own header
// fields go into pnlMainFields.
void TfrmRootOrder::buildHeaderPanel(QVBoxLayout* root)
{
    pnlMain = new QWidget(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    auto* head = new QGridLayout(pnlMain);
    head->setContentsMargins(6, 2, 6, 2);
    lblTitle = new QLabel(pnlMain);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont tf = lblTitle->font();
    tf.setPointSize(tf.pointSize() + 6);
    tf.setBold(true);
    lblTitle->setFont(tf);
    lblTitle->setAlignment(Qt::AlignCenter);
    imgRed = RootOrderStamp("imgRed", "红单", pnlMain);
    head->addWidget(lblTitle, 0, 0, 1, 6);
    head->addWidget(imgRed, 0, 5, Qt::AlignRight);
    // Captions stand at the left of their column, as the document's own captions do.
    auto label = [](const char* text, QWidget* parent) {
        auto* l = new QLabel(QString::fromUtf8(text), parent);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return l;
    };
    dbOrderNo = new QLineEdit(pnlMain);
    dbOrderNo->setObjectName(QStringLiteral("dbOrderNo"));
    dbOrderDate = new QDateTimeEdit(pnlMain);
    dbOrderDate->setObjectName(QStringLiteral("dbOrderDate"));
    dbOrderDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dbOrderDate->setCalendarPopup(true);
    suidbOperator = new QLineEdit(pnlMain);
    suidbOperator->setObjectName(QStringLiteral("suidbOperator"));
    // The "stamp" property marks a control the operator may not type in: applyControlModes keeps
    // it read-only during entry too. The audit date and the auditor in the footer carry the same
    // mark.
    suidbOperator->setProperty("stamp", true);
    head->addWidget(label("单据编号", pnlMain), 1, 0);
    head->addWidget(dbOrderNo, 1, 1);
    head->addWidget(label("单据日期", pnlMain), 1, 2);
    head->addWidget(dbOrderDate, 1, 3);
    head->addWidget(label("制单人", pnlMain), 1, 4);
    head->addWidget(suidbOperator, 1, 5);
    head->setColumnStretch(1, 1);
    head->setColumnStretch(3, 1);
    head->setColumnStretch(5, 1);
    pnlMainFields = new QWidget(pnlMain);
    pnlMainFields->setObjectName(QStringLiteral("pnlMainFields"));
    auto* fields = new QGridLayout(pnlMainFields);
    fields->setContentsMargins(0, 0, 0, 0);
    head->addWidget(pnlMainFields, 2, 0, 1, 6);
    root->addWidget(pnlMain);
}

void TfrmRootOrder::buildLinesGrid(QVBoxLayout* root)
{
    pnlDetail = new QWidget(this);
    pnlDetail->setObjectName(QStringLiteral("pnlDetail"));
    auto* lines = new QVBoxLayout(pnlDetail);
    lines->setContentsMargins(0, 0, 0, 0);
    dbgDetail = new TBrimGrid(pnlDetail);
    dbgDetail->setObjectName(QStringLiteral("dbgDetail"));
    dbgDetail->setSourceModel(dsDetail);
    dbgDetail->setIndicatorVisible(true);
    dbgDetail->setReadOnly(true);
    lines->addWidget(dbgDetail);
    // The line the grid's cursor is on is the lines' current row (delete line, lookups).
    connect(dbgDetail->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (!current.isValid() || !dtsDetail->isActive())
            return;
        // The index belongs to the grid's proxy, while the data set counts its own rows, so the
        // row is mapped back first. Both count from 0, which is why it can be compared with recNo
        // and passed to setRecNo as it is.
        const int row = dbgDetail->proxy()->mapToSource(current).row();
        if (row < 0 || row >= dtsDetail->recordCount() || row == dtsDetail->recNo())
            return;
        try {
            dtsDetail->setRecNo(row);
        } catch (const DataSetError&) {
            // A line that cannot be left (a value it refuses) keeps the cursor where the data set is.
        }
    });
    root->addWidget(pnlDetail, 1);
    // The grid's own title click marks the column; the lines follow the marks in browse.
    connect(dbgDetail->horizontalHeader(), &QHeaderView::sectionClicked, this, [this] { SortLinesByMarks(); });
}

void TfrmRootOrder::buildRecordCountLine(QVBoxLayout* root)
{
    pnlSum = new QWidget(this);
    pnlSum->setObjectName(QStringLiteral("pnlSum"));
    auto* sum = new QHBoxLayout(pnlSum);
    sum->setContentsMargins(6, 0, 6, 0);
    sum->addWidget(new QLabel(QStringLiteral("合计记录："), pnlSum));
    lbRecordCount = new QLabel(QStringLiteral("0"), pnlSum);
    lbRecordCount->setObjectName(QStringLiteral("lbRecordCount"));
    sum->addWidget(lbRecordCount);
    sum->addStretch(1);
    root->addWidget(pnlSum);
}

// The audit date, the auditor and the stamps.
void TfrmRootOrder::buildAuditFooter(QVBoxLayout* root)
{
    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto* foot = new QHBoxLayout(pnlBottom);
    foot->setContentsMargins(6, 2, 6, 2);
    dbCheckDate = new QDateTimeEdit(pnlBottom);
    dbCheckDate->setObjectName(QStringLiteral("dbCheckDate"));
    dbCheckDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dbCheckDate->setProperty("stamp", true);
    suidbCheckMan = new QLineEdit(pnlBottom);
    suidbCheckMan->setObjectName(QStringLiteral("suidbCheckMan"));
    suidbCheckMan->setProperty("stamp", true);
    imgCheck = RootOrderStamp("imgCheck", "已审核", pnlBottom);
    imgHasRed = RootOrderStamp("imgHasRed", "已冲红", pnlBottom);
    foot->addWidget(new QLabel(QStringLiteral("审核日期"), pnlBottom));
    foot->addWidget(dbCheckDate);
    foot->addSpacing(12);
    foot->addWidget(new QLabel(QStringLiteral("审核人"), pnlBottom));
    foot->addWidget(suidbCheckMan);
    foot->addSpacing(12);
    foot->addWidget(new QLabel(QStringLiteral("状态"), pnlBottom));
    foot->addWidget(imgCheck);
    foot->addWidget(imgHasRed);
    foot->addStretch(1);
    root->addWidget(pnlBottom);
}

// The fields every document has, bound to the controls of the header and footer.
void TfrmRootOrder::bindCommonFields()
{
    bindField(dbOrderNo, QStringLiteral("OrderNo"));
    bindField(dbOrderDate, QStringLiteral("OrderDate"));
    bindField(suidbOperator, QStringLiteral("Operator"));
    bindField(suidbCheckMan, QStringLiteral("CheckMan"));
    bindField(dbCheckDate, QStringLiteral("CheckDate"));
}

// The header's pop-up menu: the commands, each enabled as its action is.
void TfrmRootOrder::buildOrderMenu()
{
    suiOrderMenu = new QMenu(this);
    suiOrderMenu->setObjectName(QStringLiteral("suiOrderMenu"));
    const QList<QPair<TBrimAction*, const char*>> items{
        {bAdd, "新增"}, {bEdit, "修改"}, {bDeleteLine, "删除行"}, {bDeleteOrder, "删除单"}, {bCancel, "取消"},
        {bSave, "保存"}, {bCheck, "审核"}, {bUnCheck, "反审核"}, {bRed, "冲红"}, {bQuery, "查询单"}};
    for (const auto& [action, caption] : items) {
        // The menu has its own items instead of the actions themselves because the captions differ
        // from the toolbar's spaced ones. The price is that the enabled state must be copied, once
        // here and again on each change of the action.
        QAction* item = suiOrderMenu->addAction(QString::fromUtf8(caption));
        item->setShortcut(action->shortcut());
        item->setEnabled(action->isEnabled());
        connect(action, &QAction::changed, item, [item, action] { item->setEnabled(action->isEnabled()); });
        connect(item, &QAction::triggered, action, [action] { action->run(); });
    }
    suiOrderMenu->addSeparator();
    suiOrderMenu->addActions({bFirOrder, bPreOrder, bNextOrder, bLastOrder});
    suiOrderMenu->addSeparator();
    pnlMain->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pnlMain, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { suiOrderMenu->popup(pnlMain->mapToGlobal(pos)); });
}

// The line grid's pop-up menu: saving its columns and editing the module's columns.
void TfrmRootOrder::buildLinesMenu()
{
    btSaveDesk = suiDetailMenu->addAction(QStringLiteral("保存列界面"));
    btSaveDesk->setObjectName(QStringLiteral("btSaveDesk"));
    connect(btSaveDesk, &QAction::triggered, this, [this] { SaveGridColumns(dbgDetail, strDDataSQL); });
    const QString refusal = QStringLiteral("对不起，只有系统管理员有该权限！");
    // The disconnect that follows removes the handlers N15 already has on this window, so that a
    // click runs just the one connected below it.
    N15 = AddModuleColumnsItem(refusal);
    // The line grid's columns are the lines' data number, not the header's.
    disconnect(N15, &QAction::triggered, this, nullptr);
    connect(N15, &QAction::triggered, this, [this, refusal] {
        if (!strDDataSQL.isEmpty())
            EditModuleColumns(strDDataSQL, refusal);
    });
    AttachDetailMenu(dbgDetail);
}

// ---------------------------------------------------------------- kind and bindings

void TfrmRootOrder::setDocumentKind(const QString& moduleNo)
{
    // Has to run before IniForm, because OpenBill looks the statements up by the data numbers set
    // here. An unknown module leaves the members as they are, and effectiveKind then builds a kind
    // from them. The captions are filled in only where they are still empty, so a window that set
    // its own earlier keeps them.
    kind_ = FindDocumentKind(moduleNo);
    if (!kind_)
        return;
    strMDataSQL = kind_->headerSql;
    strDDataSQL = kind_->lineSql;
    strMTableName = kind_->headerTable;
    strDTableName = kind_->lineTable;
    strMTableID = kind_->headerKey;
    strDTableID = kind_->lineKey;
    strJBBillName = kind_->counter;
    slstFieldNames = kind_->footerFields;
    if (windowTitle().isEmpty())
        setWindowTitle(kind_->caption);
    if (lblTitle->text().isEmpty())
        lblTitle->setText(kind_->caption);
}

DocumentKind TfrmRootOrder::effectiveKind() const
{
    // The kind is returned as a copy, which lets SetHeaderTotals add totals to it without changing
    // the registered one.
    if (kind_)
        return *kind_;
    // A window without a registered kind still pages and deletes on its own tables.
    DocumentKind k;
    k.moduleNo = strModuleNo;
    k.headerTable = strMTableName;
    k.lineTable = strDTableName;
    k.counter = strJBBillName;
    return k;
}

void TfrmRootOrder::bindField(QWidget* control, const QString& field)
{
    // This ties both directions together: writeControl finds the field by this property, and
    // loadControls walks bindings_. QLineEdit::textEdited is silent when code sets the text, but
    // the signals used for dates, tick boxes and memos fire then as well; for those the loading_
    // flag is what stops a freshly loaded value from being written back.
    control->setProperty("dataField", field);
    bindings_.append({control, field});
    if (auto* e = qobject_cast<QLineEdit*>(control)) {
        // An edit that looks its text up (a supplier, a store ...) writes when the operator
        // has finished typing, so that the lookup runs once and not on every key.
        connect(e, &QLineEdit::textEdited, this, [this, e] {
            // The property is looked at when the signal arrives, not when the field is bound, so a
            // window may set lookupTag after calling bindField.
            if (!e->property("lookupTag").isValid())
                writeControl(e);
        });
        connect(e, &QLineEdit::editingFinished, this, [this, e, field] {
            if (!dtsMain->isActive() || !dtsMain->hasField(field))
                return;
            if (!e->property("lookupTag").isValid()) {
                // A typed number is shown again as stored, with its scale.
                if (!loading_ && IsDecimalVariant(dtsMain->value(field)))
                    loadControls();
                return;
            }
            const QString stored = dtsMain->value(field).toString();
            // Tabbing through an unchanged edit must not run the lookup again or put the header
            // into edit state, which writeControl would do.
            if (e->text() == stored)
                return;
            writeControl(e);
            loadControls();   // the lookup may have put the found name in place of the text
        });
    } else if (auto* d = qobject_cast<QDateTimeEdit*>(control)) {
        // The minimum date stands for "no date". Qt shows the special text, a blank, at the
        // minimum; loadControls sets the minimum for a null field and writeControl turns it back
        // into null. The three places have to agree, and 1900-01-01 00:00 cannot be entered as a
        // real date.
        d->setSpecialValueText(QStringLiteral(" "));
        d->setMinimumDateTime(QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
        connect(d, &QDateTimeEdit::dateTimeChanged, this, [this, d] { writeControl(d); });
    } else if (auto* c = qobject_cast<QCheckBox*>(control)) {
        connect(c, &QCheckBox::toggled, this, [this, c] { writeControl(c); });
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(control)) {
        connect(m, &QPlainTextEdit::textChanged, this, [this, m] { writeControl(m); });
    }
}

void TfrmRootOrder::captionFields(DataSet& header, DataSet& lines) const
{
    // Works on the copies SaveDocument makes for the store, so that their fields carry the wording
    // the operator sees. A caption a field already has is kept, and if two controls show the same
    // field, the first one that has a caption supplies it. Line fields take theirs from the grid's
    // column titles.
    for (const OrderBinding& b : bindings_) {
        const int f = b.control ? header.fieldIndex(b.field) : -1;
        if (f < 0 || !header.fieldDef(f).caption.isEmpty())
            continue;
        if (const QString caption = FormCaptionOf(b.control); !caption.isEmpty())
            header.fieldDef(f).caption = caption;
    }
    if (!lines.isActive())
        return;
    for (const TBrimGridColumn& c : dbgDetail->columns()) {
        const int f = lines.fieldIndex(c.fieldName);
        if (f < 0 || !lines.fieldDef(f).caption.isEmpty())
            continue;
        if (const QString title = SplitBandedTitle(c.title).second.trimmed(); !title.isEmpty())
            lines.fieldDef(f).caption = title;
    }
}

void TfrmRootOrder::focusRefusedValue(const QString& field, int line)
{
    if (line > 0) {
        const int definition = dbgDetail->columnIndexOf(field);
        const int column = definition < 0 ? -1 : dbgDetail->modelColumnOf(definition);
        if (column < 0 || line > dbgDetail->model()->rowCount())
            return;
        const QModelIndex cell = dbgDetail->model()->index(line - 1, column);
        dbgDetail->setFocus(Qt::OtherFocusReason);
        dbgDetail->setCurrentIndex(cell);
        return;
    }
    // A control that is hidden, disabled or read-only is passed over, because the operator could
    // not correct the value there.
    QWidget* control = controlOfField(field);
    if (!control || !control->isEnabled() || !control->isVisible())
        return;
    if (auto* e = qobject_cast<QLineEdit*>(control); e && e->isReadOnly())
        return;
    if (auto* m = qobject_cast<QPlainTextEdit*>(control); m && m->isReadOnly())
        return;
    control->setFocus(Qt::OtherFocusReason);
}

QWidget* TfrmRootOrder::controlOfField(const QString& field) const
{
    // Field names are compared without regard to case. Where several controls are bound to one
    // field, the first bound is returned.
    for (const OrderBinding& b : bindings_)
        if (b.control && b.field.compare(field, Qt::CaseInsensitive) == 0)
            return b.control;
    return nullptr;
}

void TfrmRootOrder::keepLinesCursor()
{
    // After a reload the grid may have no current cell, and a keyboard user working in it would
    // have nowhere to go on from. The cursor is set only if the focus is already in the grid, so
    // that it is not drawn away from another control.
    const QWidget* focused = QApplication::focusWidget();
    if (!focused || (focused != dbgDetail && !dbgDetail->isAncestorOf(focused)))
        return;
    if (dbgDetail->currentIndex().isValid() || dbgDetail->model()->rowCount() == 0)
        return;
    const QHeaderView* h = dbgDetail->horizontalHeader();
    // The walk follows the columns as they stand on screen: logicalIndex turns the visual place v
    // into the model column, so a moved or hidden column does not mislead it.
    for (int v = 0; v < h->count(); ++v) {
        const int column = h->logicalIndex(v);
        if (!h->isSectionHidden(column)) {
            dbgDetail->setCurrentIndex(dbgDetail->model()->index(0, column));
            return;
        }
    }
}

void TfrmRootOrder::loadControls()
{
    // The flag is put back to what it was, not simply cleared, because this method can run inside
    // another load or inside writeControl's setValue. Clearing it there would let the outer step's
    // remaining changes be written back to the fields.
    const bool wasLoading = loading_;
    loading_ = true;
    // Without a record the loop still runs and empties the controls, so nothing of the previous
    // document stays on screen.
    const bool row = dtsMain->isActive() && !dtsMain->isEmpty();
    for (const OrderBinding& b : bindings_) {
        if (!b.control)
            continue;
        const bool has = row && dtsMain->hasField(b.field);
        const QVariant v = has ? dtsMain->value(b.field) : QVariant();
        if (auto* e = qobject_cast<QLineEdit*>(b.control.data())) {
            QString text = has ? dtsMain->fieldByName(b.field).asString() : QString();
            // A number shows its column's scale (1300.00), as the grid does.
            if (has && IsDecimalVariant(v)) {
                const int scale = dtsMain->fieldDef(dtsMain->fieldIndex(b.field)).scale;
                if (scale > 0)
                    text = v.value<Decimal>().toString(scale);
            }
            // The stamps hold the operator's name as stored; the system's own users' read
            // in the current language.
            if (e == suidbOperator || e == suidbCheckMan)
                text = TranslateStampText(text);
            // Setting the same text again would throw the cursor to the end of the edit, so equal
            // text is left alone.
            if (e->text() != text)
                e->setText(text);
        } else if (auto* d = qobject_cast<QDateTimeEdit*>(b.control.data())) {
            d->setDateTime(v.isNull() ? d->minimumDateTime() : v.toDateTime());
        } else if (auto* c = qobject_cast<QCheckBox*>(b.control.data())) {
            // A value other than 0 shows as ticked; writeControl stores 1 or 0.
            c->setChecked(has && dtsMain->fieldByName(b.field).asInteger() != 0);
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(b.control.data())) {
            const QString text = v.toString();
            if (m->toPlainText() != text)
                m->setPlainText(text);
        }
    }
    loading_ = wasLoading;
}

void TfrmRootOrder::ensureHeaderEditing()
{
    // A data set already in insert or edit state is left in it. SaveDocument calls this twice:
    // before the totals are written, and after a refusal, when its post has already ended the edit
    // state.
    if (dtsMain->isActive() && dtsMain->state() == DataSet::State::Browse)
        dtsMain->edit();
}

void TfrmRootOrder::writeControl(QWidget* control)
{
    if (loading_ || !dtsMain->isActive())
        return;
    const QString field = control->property("dataField").toString();
    if (!dtsMain->hasField(field))
        return;
    QVariant v;
    if (auto* e = qobject_cast<QLineEdit*>(control)) {
        if (e->isReadOnly())
            return;
        // An emptied edit is stored as null and not as an empty string; the memo and the blank
        // date below follow the same rule.
        v = e->text().isEmpty() ? QVariant() : QVariant(e->text());
    } else if (auto* d = qobject_cast<QDateTimeEdit*>(control)) {
        if (d->isReadOnly())
            return;
        v = d->dateTime() == d->minimumDateTime() ? QVariant() : QVariant(d->dateTime());
    } else if (auto* c = qobject_cast<QCheckBox*>(control)) {
        v = c->isChecked() ? 1 : 0;
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(control)) {
        if (m->isReadOnly())
            return;
        v = m->toPlainText().isEmpty() ? QVariant() : QVariant(m->toPlainText());
    }
    // The flag is up while the value is stored, so the fieldChanged handler does not reload the
    // edit under the operator's hands. Without it, typing 1300 into an amount with scale 2 would
    // turn into "1.00" after the first digit. The stored form is shown when the edit is left.
    loading_ = true;
    try {
        ensureHeaderEditing();
        dtsMain->setValue(field, v);
    } catch (const DataSetError&) {
        // A value the field cannot hold (letters in a number) is shown again as stored.
        loading_ = false;
        // The flag had to be cleared before this call, since loadControls restores the value it
        // finds. Left true it would stay true, and writeControl would ignore what is typed from
        // then on.
        loadControls();
        return;
    }
    loading_ = false;
}

void TfrmRootOrder::applyControlModes(bool writable)
{
    // Edits, dates and memos are made read-only so that their text can still be selected and
    // copied; a tick box has no read-only state and is disabled instead.
    for (const OrderBinding& b : bindings_) {
        if (!b.control || b.control->property("stamp").toBool()) {
            if (b.control) {
                if (auto* e = qobject_cast<QLineEdit*>(b.control.data()))
                    e->setReadOnly(true);
                else if (auto* d = qobject_cast<QDateTimeEdit*>(b.control.data()))
                    d->setReadOnly(true);
            }
            continue;
        }
        if (auto* e = qobject_cast<QLineEdit*>(b.control.data()))
            e->setReadOnly(!writable);
        else if (auto* d = qobject_cast<QDateTimeEdit*>(b.control.data()))
            d->setReadOnly(!writable);
        else if (auto* c = qobject_cast<QCheckBox*>(b.control.data()))
            c->setEnabled(writable);
        else if (auto* m = qobject_cast<QPlainTextEdit*>(b.control.data()))
            m->setReadOnly(!writable);
    }
    // The number is typed only for a new document of an account set numbered by hand.
    const bool typed = writable && toolbarKind_ == 1 && GGetBillType == 2;
    // dbOrderNo is a bound edit like the others, so the loop has just made it writable in entry.
    // These lines have to follow the loop to narrow that down.
    dbOrderNo->setReadOnly(!typed);
    dbOrderNo->setEnabled(GGetBillType == 2);
}

QString TfrmRootOrder::shownOrderNo() const
{
    // Reads the number from the record, not from the edit. An empty result covers a closed header,
    // one without a record and one without the key field, so callers need a single check.
    if (!dtsMain->isActive() || dtsMain->isEmpty() || !dtsMain->hasField(strMTableID))
        return {};
    return dtsMain->value(strMTableID).toString();
}

// ---------------------------------------------------------------- set-up and opening

void TfrmRootOrder::IniForm()
{
    TfrmRootMDI::IniForm();
    for (const auto& [button, shortcut] : hints_) {
        // Button captions are widened with spaces, which are taken out before the translation is
        // looked up. "新  增" with Ctrl+A gives the hint "新增 (Ctrl+A)" where no translation applies.
        const QString caption = button->text().remove(QLatin1Char(' '));
        button->setToolTip(shortcut.isEmpty() ? TranslateText(caption)
                                              : TranslateText(caption) + QStringLiteral(" (") + shortcut + QLatin1Char(')'));
    }
    HideStamps();
    OpenBill();
    LoadPrintMenu();
    applyControlModes(toolbarKind_ != 3);
}

void TfrmRootOrder::OpenBill()
{
    // Browse state comes first, because the method leaves early when a statement or key is
    // missing. The window then stands in browse with no data open, and NewBill and EditBill do
    // nothing.
    SetsuiToolar(3);
    QString sql;
    if (!GetModuleSQL(strMDataSQL, sql) || sql.isEmpty())
        return;
    QString key;
    if (!GetModuleKeyField(strMDataSQL, key) || key.isEmpty())
        return;
    strMsql = sql;
    strMTableID = key;
    // A document without a data number for lines is allowed: strDSql is left as it is, and an
    // empty one makes dtsMainAfterOpen skip the lines.
    if (!strDDataSQL.isEmpty()) {
        QString dsql, dkey;
        if (!GetModuleSQL(strDDataSQL, dsql) || dsql.isEmpty())
            return;
        if (!GetModuleKeyField(strDDataSQL, dkey) || dkey.isEmpty())
            return;
        strDSql = dsql;
        strDTableID = dkey;
    }
    // The header is opened last because its afterOpen signal opens the lines at once and needs
    // strDSql and strDTableID in place. An empty strMTableIDValue opens the document without a
    // record.
    OpenMaster(strMTableIDValue);
}

void TfrmRootOrder::OpenMaster(const QString& orderNo)
{
    if (strMsql.isEmpty())
        return;
    if (!RootOrderIsIdentifier(strMTableID)) {
        ShowErrorBox(RootOrderT("SQL语句存在语法错误"));
        return;
    }
    try {
        // "1=2" matches no row but still brings the fields, which is what a window needs to start
        // a new document. A real number is bound as a parameter, not written into the text.
        if (orderNo.isEmpty())
            dtsMain->open(DMFM->PADOConnetion1, ModuleStatementWhere(strMsql, QStringLiteral("1=2")));
        else
            dtsMain->open(DMFM->PADOConnetion1, ModuleStatementWhere(strMsql, strMTableID + QStringLiteral(" = ?")),
                          {orderNo});
    } catch (const DbError& e) {
        // A statement the server refuses is the module SQL's fault; anything else (a
        // lost connection) is said as it is.
        FailureContext context;
        context.action = FailedAction::Read;
        ShowErrorBox(e.kind() == DbFailure::Syntax ? RootOrderT("SQL语句存在语法错误") : FailureText(e, context));
    } catch (const std::exception&) {
        ShowErrorBox(RootOrderT("SQL语句存在语法错误"));
    }
}

void TfrmRootOrder::ReloadBill()
{
    // Closing and opening again fires afterOpen, so the lines, the commands and the stamps are all
    // worked out afresh in dtsMainAfterOpen. Changes not yet saved are dropped, and the document
    // read is the one named by strMTableIDValue, not necessarily the one on screen.
    if (dtsMain->isActive())
        dtsMain->close();
    OpenMaster(strMTableIDValue);
}

void TfrmRootOrder::dtsMainAfterOpen()
{
    const QString number = shownOrderNo();
    if (!strDSql.isEmpty() && RootOrderIsIdentifier(strDTableID)) {
        if (dtsDetail->isActive())
            dtsDetail->close();
        bool opened = false;
        {
            // The hold covers the opening alone. Its block ends before initDbGrid, so that the
            // grid is in touch with the data set again when its columns are laid out.
            ControlsDisabled hold(*dtsDetail);
            try {
                // The order clause is added behind the condition. A line statement therefore must
                // not bring one of its own, and it must have a SerialNo column.
                if (number.isEmpty())
                    dtsDetail->open(DMFM->PADOConnetion1, ModuleStatementWhere(strDSql, QStringLiteral("1=2")));
                else
                    dtsDetail->open(DMFM->PADOConnetion1,
                                    ModuleStatementWhere(strDSql, strDTableID + QStringLiteral(" = ?"))
                                        + QStringLiteral(" order by SerialNo"),
                                    {number});
                opened = true;
            } catch (const std::exception&) {
                ShowErrorBox(RootOrderT("SQL语句存在语法错误"));
            }
        }
        // The columns are laid out once the grid sees the lines' fields.
        if (opened) {
            dsDetail->setReadOnly(true);
            dbgDetail->setReadOnly(true);
            initDbGrid(dbgDetail, strDDataSQL);
            TranslateDBGridEh(dbgDetail);
            // Comes after initDbGrid, because it changes the columns that call has laid out.
            SetFooterSums();
        }
    }

    // Commands follow the stored stamps; a missing right always wins.
    auto flag = [this](const char* field) {
        // A missing field, a header without a record and a null flag all read as "not set", so a
        // table without HasRed, say, needs no special case.
        return dtsMain->hasField(QLatin1String(field)) && !dtsMain->isEmpty()
               && dtsMain->fieldByName(QLatin1String(field)).asInteger() == 1;
    };
    // SetsuiToolar(3) switches red reversal and un-audit off, and this is where they come on again
    // for an audited document. That is why OpenBill, SaveDocument and bCancelExecute call
    // SetsuiToolar before the document is opened; the other way round both commands would stay
    // off. Tag is 1 when the operator has the right.
    const bool audited = flag("CheckFlag");
    if (audited) {
        bEdit->setEnabled(false);
        bDeleteOrder->setEnabled(false);
        bCheck->setEnabled(false);
        bRed->setEnabled(bRed->Tag == 1);
        bUnCheck->setEnabled(bUnCheck->Tag == 1);
    } else {
        bEdit->setEnabled(bEdit->Tag == 1);
        bDeleteOrder->setEnabled(bDeleteOrder->Tag == 1);
        bCheck->setEnabled(bCheck->Tag == 1);
        bRed->setEnabled(false);
        bUnCheck->setEnabled(false);
    }
    // A red document, or one already reversed, is audited as well, so this check follows the one
    // above and takes back the two commands it may have enabled.
    if (flag("RedFlag") || flag("HasRed")) {
        bRed->setEnabled(false);
        bUnCheck->setEnabled(false);
    }
    imgCheck->setVisible(audited);
    imgRed->setVisible(flag("RedFlag"));
    imgHasRed->setVisible(flag("HasRed"));
    loadControls();
    UpdateRecordCount();
}

void TfrmRootOrder::showEvent(QShowEvent* event)
{
    TfrmRootMDI::showEvent(event);
    // After the captions were translated: their widths are the ones shown.
    AlignHeaderColumns();
}

void TfrmRootOrder::AlignHeaderColumns()
{
    // pnlMain and pnlMainFields have separate grids, one above the other, and Qt does not align
    // columns across grids. The method gives matching caption columns the same minimum width. A
    // document that put nothing into pnlMainFields has nothing to align.
    auto* head = qobject_cast<QGridLayout*>(pnlMain->layout());
    auto* fields = qobject_cast<QGridLayout*>(pnlMainFields->layout());
    if (!head || !fields || fields->count() == 0)
        return;
    // A column whose own cells hold captions only is a caption column; the others hold
    // edits. A cell spread over several columns (a long remark) decides none of them.
    QVector<int> captions(fields->columnCount(), 0), edits(fields->columnCount(), 0);
    for (int i = 0; i < fields->count(); ++i) {
        int row = 0, column = 0, rows = 0, columns = 0;
        fields->getItemPosition(i, &row, &column, &rows, &columns);
        QLayoutItem* item = fields->itemAt(i);
        // Visibility is asked relative to the panel, so the answer does not depend on whether the
        // window itself is on screen yet. Fields a document has hidden are left out of the count.
        if (columns != 1 || (item->widget() && !item->widget()->isVisibleTo(pnlMainFields)))
            continue;
        // A tick box standing in a caption column (a settle-at-once box) is no edit.
        if (qobject_cast<QLabel*>(item->widget()))
            ++captions[column];
        else if (!qobject_cast<QCheckBox*>(item->widget()))
            ++edits[column];
    }
    // Edits share the width, captions keep theirs (unless the document set its own).
    bool ownStretch = false;
    for (int c = 0; c < fields->columnCount(); ++c)
        ownStretch = ownStretch || fields->columnStretch(c) != 0;
    if (!ownStretch)
        for (int c = 0; c < fields->columnCount(); ++c)
            fields->setColumnStretch(c, captions[c] > 0 && edits[c] == 0 ? 0 : 1);
    // The caption columns the two grids share: the first always; all three when the
    // document's grid has the own row's shape (caption, edit, caption, edit, caption, edit).
    auto isCaption = [&](int c) { return c < captions.size() && captions[c] > 0 && edits[c] == 0; };
    // With captions in columns 0, 2 and 4 of six, the document's rows have the shape of the
    // number, date and operator row, and all three caption columns can be shared. A grid of
    // another shape shares just the first.
    const bool sameShape = fields->columnCount() == 6 && !ownStretch && isCaption(0) && isCaption(2) && isCaption(4);
    // The widest caption (or tick box) standing in a column of its own (the heading spans
    // them all).
    auto widest = [](QGridLayout* grid, int column) {
        int w = 0;
        for (int i = 0; i < grid->count(); ++i) {
            int row = 0, at = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &row, &at, &rows, &columns);
            QWidget* l = grid->itemAt(i)->widget();
            if (at == column && columns == 1 && (qobject_cast<QLabel*>(l) || qobject_cast<QCheckBox*>(l))
                && l->isVisibleTo(l->window()))
                w = qMax(w, qMax(l->sizeHint().width(), l->minimumSizeHint().width()));
        }
        return w;
    };
    // If the header's caption needs 60 pixels and the document's widest in that column needs 84,
    // both grids get 84, and the edits beside them start at the same place.
    for (int c : sameShape ? QList<int>{0, 2, 4} : QList<int>{0}) {
        if (!isCaption(c))
            continue;
        const int w = qMax(widest(head, c), widest(fields, c));
        head->setColumnMinimumWidth(c, w);
        fields->setColumnMinimumWidth(c, w);
    }
    // The grids' spacing is the same, so equal captions and shares give equal lines.
    fields->setHorizontalSpacing(head->horizontalSpacing());
}

void TfrmRootOrder::dtsMainAfterInsert() {}
void TfrmRootOrder::dtsDetailAfterOpen() {}
void TfrmRootOrder::dtsDetailAfterInsert() {}
void TfrmRootOrder::dtsDetailAfterPost() {}

void TfrmRootOrder::SetFooterSums()
{
    if (slstFieldNames.isEmpty()) {
        dbgDetail->setFooterVisible(false);
        return;
    }
    // slstFieldNames has an order that matters: the first name is the column that shows "合计", the
    // rest are summed. With GoodsName, Quantity, Amount the word stands under GoodsName and sums
    // under the other two.
    dsDetail->setSumFields(slstFieldNames.mid(1));
    // The columns are changed in a copy and handed back with setColumns; changes to the copy alone
    // would not reach the grid.
    QList<TBrimGridColumn> columns = dbgDetail->columns();
    for (TBrimGridColumn& c : columns) {
        if (c.fieldName.compare(slstFieldNames.first(), Qt::CaseInsensitive) == 0) {
            c.footer = TBrimGridColumn::TextFooter;
            c.footerText = RootOrderT("合计");
        } else if (slstFieldNames.mid(1).contains(c.fieldName, Qt::CaseInsensitive)) {
            c.footer = TBrimGridColumn::SumFooter;
            // The sum shows the digits its column shows (1200.00, not 1200).
            if (c.decimals < 0)
                c.decimals = FooterDecimals(c);
        }
    }
    dbgDetail->setColumns(columns);
    dbgDetail->setFooterVisible(true);
}

int TfrmRootOrder::FooterDecimals(const TBrimGridColumn& column) const
{
    // The result is the number of digits after the point, or -1 when no fixed number applies. The
    // sources are tried in order: the stored scale, a display format, and last the values
    // themselves.
    const int f = dtsDetail->isActive() ? dtsDetail->fieldIndex(column.fieldName) : -1;
    if (f < 0)
        return -1;
    const FieldDef& d = dtsDetail->fieldDef(f);
    // A stored column shows its own scale (an amount 100.00) unless its grid column
    // names a format: the field's own format is the cost mask's "0.###", which says
    // "shown", not how many digits.
    if (column.displayFormat.isEmpty() && d.kind == FieldKind::Decimal && d.scale >= 0
        && (d.displayFormat.contains(QLatin1Char('0')) || d.displayFormat.contains(QLatin1Char('#'))))
        return d.scale > 0 ? d.scale : -1;
    // A number format ("0.00", "#,##0.000") names its digits after the point.
    const QString format = !column.displayFormat.isEmpty() ? column.displayFormat : d.displayFormat;
    // "#,##0.000" gives 3, "0.00" gives 2, and "0", which has no point, gives 0. Counting stops at
    // the first character other than 0 or #, so a second section as in "0.00;-0.00" is not
    // counted.
    if (!format.isEmpty()) {
        const int point = int(format.indexOf(QLatin1Char('.')));
        if (point < 0)
            return 0;
        int digits = 0;
        for (int i = point + 1; i < format.size() && (format.at(i) == QLatin1Char('0') || format.at(i) == QLatin1Char('#')); ++i)
            ++digits;
        return digits;
    }
    if (d.kind != FieldKind::Decimal)
        return -1;
    if (d.scale >= 0)
        return d.scale > 0 ? d.scale : -1;
    // A computed column has no declared scale: the one its values come with.
    int scale = -1;
    // The largest scale decides, so that no digit of a line is cut off in the sum: values 1.5 and
    // 2.125 have scales 1 and 3 and give 3. An empty data set leaves -1.
    for (int r = 0; r < dtsDetail->recordCount(); ++r) {
        const QVariant v = dtsDetail->valueAt(r, f);
        if (IsDecimalVariant(v))
            scale = qMax(scale, v.value<Decimal>().scale());
    }
    return scale > 0 ? scale : -1;
}

QString TfrmRootOrder::BlankLineField() const
{
    // This field decides what a blank line is for the count, for DropBlankLines and so for what
    // gets saved. The first one present wins: where lines have both GoodsNo and GoodsCode, a line
    // with just a code counts as blank.
    if (dtsDetail->hasField(QStringLiteral("GoodsNo")))
        return QStringLiteral("GoodsNo");
    if (dtsDetail->hasField(QStringLiteral("GoodsCode")))
        return QStringLiteral("GoodsCode");
    // A settlement line holds the document it settles; its own number comes at the save.
    if (dtsDetail->hasField(QStringLiteral("PayOrderNo")))
        return QStringLiteral("PayOrderNo");
    return strDTableID;
}

void TfrmRootOrder::RefuseBill(const QString& text, QWidget* focus, QString& errorText)
{
    // The text is both shown and returned: a filled errorText tells the caller to stop, and the
    // box has already been seen. The focus goes to the control after the box is closed; null
    // leaves it where it was.
    errorText = text;
    ShowErrorBox(text);
    if (focus)
        focus->setFocus();
}

QString TfrmRootOrder::EmptyFieldText(const char* caption)
{
    // Caption and phrase are translated separately and the brackets added around them, so one
    // phrase serves each field. "供应商" untranslated gives "【供应商】不能为空！".
    return QStringLiteral("【") + TranslateText(QString::fromUtf8(caption)) + QStringLiteral("】") +
           TranslateText(QStringLiteral("不能为空")) + QStringLiteral("！");
}

int TfrmRootOrder::FilledLineCount(const DataSet& lines, const QString& field)
{
    // Text made of spaces counts as blank. A closed data set or an unknown field gives 0, which a
    // check for "at least one line" then refuses.
    int count = 0;
    const int f = lines.fieldIndex(field);
    if (lines.isActive() && f >= 0)
        for (int r = 0; r < lines.recordCount(); ++r)
            if (!lines.valueAt(r, f).toString().trimmed().isEmpty())
                ++count;
    return count;
}

bool TfrmRootOrder::LineIsFilled(int row) const
{
    const int f = dtsDetail->fieldIndex(BlankLineField());
    // Without the deciding field a line counts as filled, so rows are counted rather than taken
    // for blank. The caller has to make sure the data set is open and the row exists.
    return f < 0 || !dtsDetail->valueAt(row, f).toString().trimmed().isEmpty();
}

void TfrmRootOrder::UpdateRecordCount()
{
    // A new document shows 0 here although the grid is full of blank lines offered for entry.
    int count = 0;
    if (dtsDetail->isActive())
        for (int r = 0; r < dtsDetail->recordCount(); ++r)
            if (LineIsFilled(r))
                ++count;
    lbRecordCount->setText(QString::number(count));
}

void TfrmRootOrder::DropBlankLines()
{
    if (!dtsDetail->isActive() || !dtsDetail->hasField(BlankLineField()))
        return;
    // A line still being edited is settled first, so that a number just typed counts when the
    // blank lines are picked out. Callers that go on showing the document put the blank lines back
    // with PadBlankLines.
    dtsDetail->checkBrowseMode();
    DeleteEmptyRows(*dtsDetail, BlankLineField());
}

void TfrmRootOrder::PadBlankLines()
{
    if (dtsDetail->isActive())
        AppendBlankLines(*dtsDetail, kDocumentBlankLines);
}

void AppendBlankLines(DataSet& lines, int rowCount)
{
    // One append per line: the lines' insert handler numbers each blank line once.
    while (lines.recordCount() < rowCount) {
        // rowCount is the total to reach, not the number to add: with a rowCount of 10, a document
        // of 3 lines gets 7 more and one of 12 gets none. Each line is posted before the next, so
        // the handlers of insert and post run for blank lines too.
        lines.append();
        lines.post();
    }
    // Appending leaves the last blank line current; entry should start at the top.
    lines.first();
}

void TfrmRootOrder::SortLinesByMarks()
{
    // bSave is enabled during entry, when the lines have to keep their own order; NewBill clears
    // the sort and EditBill goes back to SerialNo for the same reason.
    if (!dtsDetail->isActive() || bSave->isEnabled())
        return;
    QStringList parts;
    for (const auto& [column, order] : dbgDetail->sortMarks()) {
        if (column < 0 || column >= dtsDetail->fieldCount())
            continue;
        parts << dtsDetail->fieldDef(column).name
                     + (order == Qt::AscendingOrder ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    }
    // Marks on two columns give a text such as "Quantity DESC,Amount ASC". With no marks left the
    // text is empty, which takes the sort off.
    dtsDetail->setSort(parts.join(QLatin1Char(',')));
}

// ---------------------------------------------------------------- states

void TfrmRootOrder::SetsuiToolar(int kind)
{
    // 1 is a new document, 2 a change, 3 browse. Another value leaves the state as it is and just
    // applies the rights below.
    if (kind >= 1 && kind <= 3) {
        // Has to be set before applyControlModes further down, which reads it to decide whether
        // the document number may be typed.
        toolbarKind_ = kind;
        const bool entry = kind != 3;
        bAdd->setEnabled(!entry);
        bEdit->setEnabled(!entry);
        bCancel->setEnabled(entry);
        bSave->setEnabled(entry);
        bDeleteLine->setEnabled(entry);
        bQuit->setEnabled(true);
        // A copy becomes a new document: only from browse, and only with the right to add.
        bCopy->setEnabled(!entry && bAdd->Tag == 1);
        for (TBrimAction* a : {bDeleteOrder, bPrint, bQuery, bCheck, bFirOrder, bPreOrder, bNextOrder, bLastOrder})
            a->setEnabled(!entry);
        // Both stay off in each state until dtsMainAfterOpen has read the stored flags.
        bRed->setEnabled(false);
        bUnCheck->setEnabled(false);
        applyControlModes(entry);
        dsDetail->setReadOnly(!entry);
        dbgDetail->setReadOnly(!entry);
        // Lines are sorted by title marks only while browsing.
        dbgDetail->horizontalHeader()->setSectionsClickable(!entry);
        // Frozen columns are drawn by a second view with a header of its own, so title clicks have
        // to be switched there too.
        if (dbgDetail->frozenView())
            dbgDetail->frozenView()->horizontalHeader()->setSectionsClickable(!entry);
        if (entry && !dbgDetail->sortMarks().isEmpty())
            dbgDetail->clearSortMarks();
    }
    // The rights come last, so that nothing enabled above survives a Tag of 0.
    for (TBrimAction* a : {bAdd, bEdit, bDeleteOrder, bPrint, bExcel, bCheck, bRed, bUnCheck})
        if (a->Tag == 0)
            a->setEnabled(false);
}


void TfrmRootOrder::HideStamps()
{
    imgCheck->hide();
    imgRed->hide();
    imgHasRed->hide();
}

void TfrmRootOrder::NewBill()
{
    if (!dtsMain->isActive())
        return;
    // Pending changes are cancelled before the data sets are cleared, so that no half-typed record
    // stands in the way. The sort goes as well, or the blank lines would be placed by the last
    // title mark.
    dtsMain->cancel();
    ClearDataSet(*dtsMain);
    if (dtsDetail->isActive()) {
        dtsDetail->cancel();
        dtsDetail->setSort({});
        ClearDataSet(*dtsDetail);
        AppendBlankLines(*dtsDetail, kDocumentBlankLines);
    }
    // SaveDocument passes intEdit == 1 to the store to say that the document is new, and
    // bSaveExecute picks its log word by it. strMTableIDValue is left alone, so that cancelling
    // returns to the document shown before.
    intEdit = 1;
    SetsuiToolar(1);
}

void TfrmRootOrder::EditBill()
{
    if (!dtsMain->isActive() || dtsMain->isEmpty())
        return;
    dtsMain->edit();
    // Browsing may have left the lines sorted by a title mark; for the change they go back to
    // their stored order.
    if (dtsDetail->isActive() && dtsDetail->hasField(QStringLiteral("SerialNo")))
        dtsDetail->setSort(QStringLiteral("SerialNo"));
    intEdit = 2;
    SetsuiToolar(2);
    // A stored document keeps its number while it is changed.
    dbOrderNo->setReadOnly(true);
    HideStamps();
}

void TfrmRootOrder::ValidateBill(DataSet& master, DataSet& detail, QString& errorText)
{
    // The rule for overrides: an empty errorText lets the save go on, and a refusal has to be
    // shown by the check itself, as RefuseBill does. SaveDocument does not show it a second time.
    errorText.clear();
    const QString refusal = DocumentSaveRefusal(effectiveKind(), master, detail);
    if (!refusal.isEmpty())
        RefuseBill(refusal, nullptr, errorText);
}

// The operations a kind must override: the base refuses them in words.
void TfrmRootOrder::SaveBill(int, QString& errorText)
{
    // The text is shown here because bSaveExecute just logs what comes back. Audit, red reversal
    // and un-audit work the same way; deletion is the exception.
    errorText = RootOrderT("此窗口不能保存单据，单据没有保存！");
    ShowErrorBox(errorText);
}

void TfrmRootOrder::DeleteBill(const QString&, int, QString& errorText)
{
    errorText = RootOrderT("此窗口不能删除单据，单据没有删除！");   // the command shows it
}

void TfrmRootOrder::AuditBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = RootOrderT("此窗口不能审核单据，单据没有审核！");
    ShowErrorBox(errorText);
}

void TfrmRootOrder::RedBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = RootOrderT("此窗口不能冲红单据，单据没有冲红！");
    ShowErrorBox(errorText);
}

void TfrmRootOrder::UnAuditBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = RootOrderT("此窗口不能反审核单据，单据没有反审核！");
    ShowErrorBox(errorText);
}

// ---------------------------------------------------------------- operations for the kinds

void TfrmRootOrder::SetHeaderTotals()
{
    // The kind's totals as the engine's save works them out (it does so again for
    // every caller); a window without a kind sums its footer's columns.
    DocumentKind kind = effectiveKind();
    // Without a registered kind the footer's fields are used, leaving out the first, which holds
    // the word and no sum. Each name is paired with itself, so the lines' Amount goes into the
    // header's Amount.
    if (!kind_) {
        for (const QString& f : slstFieldNames.mid(1))
            kind.headerTotals.push_back({f, f});
        kind.countsLines = true;
    }
    if (dtsDetail->isActive())
        ApplyDocumentHeaderTotals(kind, *dtsMain, *dtsDetail);
}

QString TfrmRootOrder::SaveDocument()
{
    if (!dtsMain->isActive())
        return {};
    QString error;
    bool validated = true;
    QString saved;
    QString failedField;   // the field a refused value is in, and its line (0: the header)
    int failedLine = 0;
    {
        // Blank lines are taken out and put back within this block; the hold spares the grid from
        // following that.
        ControlsDisabled hold(*dtsDetail);
        try {
            if (dtsDetail->isActive())
                dtsDetail->checkBrowseMode();
            // The order of these steps counts. Blank lines go first, so that they are neither
            // totalled nor checked; the totals need the header in edit state; and the header is
            // posted before ValidateBill, which thereby sees the finished document.
            DropBlankLines();
            ensureHeaderEditing();
            SetHeaderTotals();
            dtsMain->post();
            ValidateBill(*dtsMain, *dtsDetail, error);
            validated = error.isEmpty();
            if (validated) {
                // The store writes copies: the window keeps the typed document until
                // the save went through, and reads the stored one afterwards itself
                // (the copies are not read back).
                DataSet header, lines;
                header.cloneFrom(*dtsMain);
                // The copy is put on the same record as the window's header.
                header.setRecNo(dtsMain->recNo());
                if (dtsDetail->isActive())
                    lines.cloneFrom(*dtsDetail);
                captionFields(header, lines);
                const StoreResult r =
                    DocumentStore(CurrentSession(), effectiveKind()).save(header, lines, intEdit == 1, false);
                if (r.ok) {
                    saved = r.orderNo;
                } else {
                    error = r.text;
                    failedField = r.field;
                    failedLine = r.line;
                }
            }
        } catch (const DataSetError& e) {
            // Reached when a value is refused by the data set itself. If that happens before the
            // checks, validated is still true, so the text is shown below.
            error = e.text();
        }
        // Runs after success and failure alike, so that the operator gets back the blank lines for
        // entry.
        PadBlankLines();
    }
    if (!error.isEmpty()) {
        // A refusal by ValidateBill was already on screen; one by the store or the data set was
        // not. The toolbar stays in entry state, and the header is put back into editing because
        // the post above ended it.
        if (validated)
            ShowErrorBox(error);
        ensureHeaderEditing();
        if (!failedField.isEmpty())
            focusRefusedValue(failedField, failedLine);
        return error;
    }
    // The store returns the number the document was saved under, which for a new one may differ
    // from what the window held. Reading it back by that number brings in what the store has
    // filled in.
    strMTableIDValue = saved;
    SetsuiToolar(3);
    ReloadBill();
    return {};
}

PostingResult TfrmRootOrder::PostShownDocument(PostingAction action)
{
    PostingResult refused;
    const QString number = shownOrderNo();
    if (number.isEmpty()) {
        refused.text = RootOrderT("空单不能审核！");
        ShowInfoBox(refused.text);
        return refused;
    }
    // The reload opens whatever strMTableIDValue names, so it has to be the shown number first.
    // The number was read before, because the reload closes the header.
    strMTableIDValue = number;
    ReloadBill();   // the refusals read the document as stored
    // Not readable (the reason was shown): there is nothing to decide on.
    if (!dtsMain->isActive()) {
        refused.text = RootOrderT("打开数据") + RootOrderT("失败");
        return refused;
    }
    // The flags (audited, reversed, a red copy) are the engine's to judge: it reads
    // them under the document's lock and words the refusal.
    if (dtsMain->isEmpty()) {
        // The window had a number before the reload, so no record now means that the stored
        // document is gone.
        refused.text = RootOrderT("空单不能审核！");
        ShowInfoBox(refused.text);
        return refused;
    }
    PostingService service(CurrentSession());
    const DocumentKind kind = effectiveKind();
    PostingResult r;
    switch (action) {
    case PostingAction::Audit:
        r = service.audit(kind, number);
        break;
    case PostingAction::Red:
        r = service.red(kind, number);
        break;
    case PostingAction::UnAudit:
        r = service.unAudit(kind, number);
        break;
    }
    // What the document stands on is told in an information box; a failure (or a
    // check of the save repeated here) in an error box.
    if (!r.ok && r.information)
        ShowInfoBox(r.text);
    else if (!r.ok)
        ShowErrorBox(r.text);
    // Done after a refusal as well: the document may have changed in the meantime, and the
    // commands should match what is stored.
    ReloadBill();
    return r;
}

QString TfrmRootOrder::PostDocument(PostingAction action)
{
    const PostingResult r = PostShownDocument(action);
    // Turns the result into the form the commands expect: an empty text for success, otherwise the
    // reason, which has already been shown.
    return r.ok ? QString() : r.text;
}

QString TfrmRootOrder::RedDocument()
{
    const PostingResult r = PostShownDocument(PostingAction::Red);
    // PostShownDocument has reloaded the original; a second reload moves the window to the red
    // document. dbOrderNo then holds the red number, and a command that reads it afterwards logs
    // that one. With an empty redNo the original stays on screen.
    if (r.ok && !r.redNo.isEmpty()) {
        strMTableIDValue = r.redNo;
        ReloadBill();
    }
    return r.ok ? QString() : r.text;
}

QString TfrmRootOrder::DeleteDocument(const QString& orderNo)
{
    // With the version the window shows, a document another clerk changed since it
    // was read is not deleted unseen.
    QVariant version;
    // The version belongs to the document on screen. For another number, or a table without
    // RowVersion, it stays null and the store gets no version to compare.
    if (dtsMain->isActive() && !dtsMain->isEmpty() && dtsMain->hasField(QStringLiteral("RowVersion"))
        && shownOrderNo() == orderNo)
        version = dtsMain->value(QStringLiteral("RowVersion"));
    const StoreResult r = DocumentStore(CurrentSession(), effectiveKind()).remove(orderNo, version);
    return r.ok ? QString() : r.text;
}

// ---------------------------------------------------------------- the log

QString TfrmRootOrder::LogLine(const QString& verb, bool ok, const QString& number, const QString& error) const
{
    // The verb must be passed as the Chinese word, untranslated: the branches below compare it
    // literally, and a translated one would fall through to the form for add and change.
    const QString head = TranslateText(verb) + QStringLiteral("[") + strModuleCName + QStringLiteral("]")
                         + (ok ? RootOrderT("完毕") : RootOrderT("失败"));
    const QString no = RootOrderT("单据编号");
    const QString reason = RootOrderT("出错原因");
    // For number A1 in module M, untranslated, success reads "审核[M]完毕. 单据编号: (A1)" and failure
    // "审核[M]失败. 单据编号: (A1). 出错原因:" with the reason. Red reversal differs by having no space before
    // the reason.
    if (verb == QStringLiteral("审核") || verb == QStringLiteral("冲红")) {
        if (ok)
            return head + QStringLiteral(". ") + no + QStringLiteral(": (") + number + QStringLiteral(")");
        return head + QStringLiteral(". ") + no + QStringLiteral(": (") + number
               + (verb == QStringLiteral("审核") ? QStringLiteral("). ") : QStringLiteral(").")) + reason
               + QStringLiteral(":") + error;
    }
    // Failure here reads "反审核[M]失败,单据编号:(A1).原因:" with the reason: a comma after the head and a
    // shorter word for the reason than in the other forms.
    if (verb == QStringLiteral("反审核")) {
        if (ok)
            return head + QStringLiteral(". ") + no + QStringLiteral(":(") + number + QStringLiteral(")");
        return head + QStringLiteral(",") + no + QStringLiteral(":(") + number + QStringLiteral(").")
               + RootOrderT("原因") + QStringLiteral(":") + error;
    }
    // The failure form, "删除[M]失败！单据编号:(A1) 出错原因:" with the reason, is also what
    // bDeleteOrderExecute shows in its box, so a change here is seen by the operator too.
    if (verb == QStringLiteral("删除")) {
        if (ok)
            return head + QStringLiteral(".") + no + QStringLiteral(":(") + number + QStringLiteral(")");
        return head + QStringLiteral("！") + no + QStringLiteral(":") + QStringLiteral("(") + number
               + QStringLiteral(") ") + reason + QStringLiteral(":") + error;
    }
    // 新增, 修改
    if (ok)
        return head + QStringLiteral(". ") + no + QStringLiteral(":(") + number + QStringLiteral(")");
    return head + QStringLiteral(". ") + no + QStringLiteral(":(") + number + QStringLiteral(").") + reason
           + QStringLiteral(":") + error;
}

void TfrmRootOrder::WriteCommandLog(const QString& verb, bool ok, const QString& number, const QString& error)
{
    WriteUserLog(GOperatorNo, LogLine(verb, ok, number, error));
}

// ---------------------------------------------------------------- commands

void TfrmRootOrder::bAddExecute()
{
    NewBill();
    HideStamps();
}

void TfrmRootOrder::bEditExecute() { EditBill(); }

void TfrmRootOrder::FocusFirstEntry()
{
    if (dbgDetail->isReadOnly() || !dbgDetail->model()->rowCount())
        return;
    dbgDetail->setFocus(Qt::OtherFocusReason);
    const QHeaderView* h = dbgDetail->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int column = h->logicalIndex(v);
        // The flags are asked cell by cell because some columns stay read-only in an editable
        // grid; the cursor goes to the first one on screen that takes typing.
        const QModelIndex cell = dbgDetail->model()->index(0, column);
        if (!h->isSectionHidden(column) && (cell.flags() & Qt::ItemIsEditable)) {
            dbgDetail->setCurrentIndex(cell);
            return;
        }
    }
}

void TfrmRootOrder::bCancelExecute()
{
    // Starting a new document does not touch strMTableIDValue, so the reload at the end brings
    // back the document that was shown before the entry began, or an empty window if there was
    // none.
    HideStamps();
    if (dtsDetail->isActive())
        dtsDetail->cancel();
    if (dtsMain->isActive())
        dtsMain->cancel();
    SetsuiToolar(3);
    ReloadBill();
    // The settlement box and the tick box exist in some document windows; findChild returns null
    // in the others.
    for (const char* name : {"grbSelectType", "chkCollateMoney"})
        if (QWidget* w = findChild<QWidget*>(QLatin1String(name)))
            w->setEnabled(false);
}

void TfrmRootOrder::bDeleteLineExecute()
{
    if (!dtsDetail->isActive() || dtsDetail->isEmpty())
        return;
    // The line deleted is the data set's current one, which follows the grid's cursor through the
    // handler in buildLinesGrid.
    dtsDetail->deleteRecord();
}

void TfrmRootOrder::bSaveExecute()
{
    HideStamps();
    // The word is chosen before the save, while intEdit still describes the entry being saved.
    const QString verb = intEdit == 1 ? QStringLiteral("新增") : QStringLiteral("修改");
    QString error;
    SaveBill(1, error);
    // Read after SaveBill: on success the controls have been reloaded and show the stored number,
    // after a refusal they show the number as it stood in the entry.
    const QString number = dbOrderNo->text();
    if (!error.isEmpty()) {
        WriteCommandLog(verb, false, number, error);
        return;
    }
    for (const char* name : {"grbSelectType", "chkCollateMoney"})
        if (QWidget* w = findChild<QWidget*>(QLatin1String(name)))
            w->setEnabled(false);
    keepLinesCursor();
    WriteCommandLog(verb, true, number, {});
    if (!shownOrderNo().isEmpty())
        strMTableIDValue = shownOrderNo();
}

void TfrmRootOrder::bCheckExecute()
{
    QString error;
    // The flag is a member and would keep its value from an earlier audit. When AuditBill sets it,
    // the operator has backed out, and the command ends without a log entry or a stamp.
    auditCancelled_ = false;
    AuditBill(*dtsMain, *dtsDetail, error);
    if (auditCancelled_)
        return;
    const QString number = dbOrderNo->text();
    if (!error.isEmpty()) {
        WriteCommandLog(QStringLiteral("审核"), false, number, error);
        return;
    }
    keepLinesCursor();
    WriteCommandLog(QStringLiteral("审核"), true, number, {});
    imgCheck->show();
    if (!shownOrderNo().isEmpty())
        strMTableIDValue = shownOrderNo();
}

void TfrmRootOrder::bRedExecute()
{
    if (AskQuestionBox(RootOrderT("冲红后红单将保存，确认要冲红该单吗？")) == mrNo)
        return;
    QString error;
    RedBill(*dtsMain, *dtsDetail, error);
    const QString number = dbOrderNo->text();
    if (!error.isEmpty()) {
        WriteCommandLog(QStringLiteral("冲红"), false, number, error);
        return;
    }
    keepLinesCursor();
    WriteCommandLog(QStringLiteral("冲红"), true, number, {});
    imgCheck->show();
    if (!shownOrderNo().isEmpty())
        strMTableIDValue = shownOrderNo();
}

void TfrmRootOrder::bUnCheckExecute()
{
    QString error;
    UnAuditBill(*dtsMain, *dtsDetail, error);
    const QString number = dbOrderNo->text();
    if (!error.isEmpty()) {
        WriteCommandLog(QStringLiteral("反审核"), false, number, error);
        return;
    }
    keepLinesCursor();
    WriteCommandLog(QStringLiteral("反审核"), true, number, {});
    imgCheck->hide();
    if (!shownOrderNo().isEmpty())
        strMTableIDValue = shownOrderNo();
}

void TfrmRootOrder::bDeleteOrderExecute()
{
    const QString number = shownOrderNo();
    if (number.isEmpty())
        return;
    if (AskQuestionBox(RootOrderT("删除该单后不能恢复，确认要删除该单吗？")) != mrYes)
        return;
    QString error;
    DeleteBill(number, 1, error);
    if (error.isEmpty()) {
        WriteCommandLog(QStringLiteral("删除"), true, number, {});
    } else {
        // Box and log get the same line, so it is built once and written directly instead of
        // through WriteCommandLog.
        const QString line = LogLine(QStringLiteral("删除"), false, number, error);
        ShowErrorBox(line);
        WriteUserLog(GOperatorNo, line);
    }
    // After a deletion the number finds no record any more, and the window comes up empty. After a
    // refusal the reload shows the document as it is stored now.
    ReloadBill();
}

void TfrmRootOrder::bCopyExecute()
{
    if (toolbarKind_ != 3 || bAdd->Tag == 0 || !dtsMain->isActive() || dtsMain->isEmpty())
        return;
    // The copies are made before bAdd runs, because NewBill empties both data sets they are taken
    // from.
    DataSet header, lines;
    DocumentStore::copy(*dtsMain, *dtsDetail, header, lines);
    // A copy is a fresh document: its links to other documents, progress and payments
    // stay behind; the settlement choice, its account and the advance come along.
    header.edit();
    for (const char* f : {"FinishFlag", "StopFlag", "PayAmount", "AdjustAmount", "PatchAmount"})
        if (header.hasField(QLatin1String(f)))
            header.setValue(QLatin1String(f), 0);
    for (const char* f : {"JHPayOrderNo", "CKJHCheckOrderNo", "XSReceiveOrderNo", "CKXSCheckOrderNo", "RelatedOrderNo"})
        if (header.hasField(QLatin1String(f)))
            header.setValue(QLatin1String(f), QVariant());
    header.post();
    // If the add command does not run, the window still shows the source document unchanged.
    if (!bAdd->run())
        return;
    {
        // Field signals are held back while the values go in one by one, so that handlers do not
        // react to a half-filled header. loadControls at the end brings the controls up to date in
        // one go.
        FieldSignalHold holdMain(*dtsMain);
        ensureHeaderEditing();
        for (int f = 0; f < header.fieldCount(); ++f) {
            // Number, date and operator belong to the new document and are not taken from the old
            // one.
            const QString name = header.fieldDef(f).name;
            if (name.compare(strMTableID, Qt::CaseInsensitive) == 0 || name.compare(QLatin1String("OrderDate"), Qt::CaseInsensitive) == 0
                || name.compare(QLatin1String("Operator"), Qt::CaseInsensitive) == 0 || !dtsMain->hasField(name))
                continue;
            dtsMain->setValue(name, header.value(f));
        }
    }
    if (dtsDetail->isActive() && lines.isActive()) {
        ControlsDisabled holdControls(*dtsDetail);
        FieldSignalHold holdLines(*dtsDetail);
        // NewBill has just put in blank lines; they are removed so that the copied lines stand
        // first, and put back behind them at the end.
        ClearDataSet(*dtsDetail);
        // Cleared fields are skipped, so they keep what appending the line gave them, such as a
        // number set by the insert handler. The quantities in the second list are written as 0: a
        // line with InStoreQty 4 arrives with 0, because nothing of the new document has been
        // delivered yet.
        const QStringList cleared{QStringLiteral("OrderNo"), QStringLiteral("SerialNo"), QStringLiteral("RelatedOrderNo"),
                                  QStringLiteral("RelateOrderNo"), QStringLiteral("OrderSerialNo"), QStringLiteral("PayOrderNo")};
        const QStringList zeroed{QStringLiteral("InStoreQty"), QStringLiteral("OutStoreQty"), QStringLiteral("ReturnQty"),
                                 QStringLiteral("TakeQuantity"), QStringLiteral("FinishQty")};
        for (int r = 0; r < lines.recordCount(); ++r) {
            dtsDetail->append();
            for (int f = 0; f < lines.fieldCount(); ++f) {
                const QString name = lines.fieldDef(f).name;
                if (!dtsDetail->hasField(name) || cleared.contains(name, Qt::CaseInsensitive))
                    continue;
                dtsDetail->setValue(name, zeroed.contains(name, Qt::CaseInsensitive) ? QVariant(0) : lines.valueAt(r, f));
            }
            dtsDetail->post();
        }
        AppendBlankLines(*dtsDetail, kDocumentBlankLines);
    }
    loadControls();
    UpdateRecordCount();
    // Called last, when header, lines and controls are complete, so that a derived window can
    // adjust the finished copy.
    CopyTaken();
}

void TfrmRootOrder::CopyTaken() {}

void TfrmRootOrder::openNavigated(const QString& orderNo)
{
    // The number is remembered before opening, so that a later cancel, audit or reload stays on
    // the document paged to.
    strMTableIDValue = orderNo;
    if (dtsMain->isActive())
        dtsMain->close();
    OpenMaster(orderNo);
}

void TfrmRootOrder::bFirOrderExecute()
{
    const QString no = DocumentStore(CurrentSession(), effectiveKind()).navigate(DocumentMove::First, {});
    if (no.isEmpty())
        return;
    openNavigated(no);
    // Next is enabled without looking whether there is one. If this is the sole document,
    // bNextOrderExecute finds nothing and switches itself off.
    bPreOrder->setEnabled(false);
    bNextOrder->setEnabled(true);
}

void TfrmRootOrder::bLastOrderExecute()
{
    const QString no = DocumentStore(CurrentSession(), effectiveKind()).navigate(DocumentMove::Last, {});
    if (no.isEmpty())
        return;
    openNavigated(no);
    bPreOrder->setEnabled(true);
    bNextOrder->setEnabled(false);
}

void TfrmRootOrder::bPreOrderExecute()
{
    const QString shown = shownOrderNo();
    const DocumentStore store(CurrentSession(), effectiveKind());
    // With no document shown, paging back starts from the last one. When nothing comes before the
    // shown document, the window stays on it and the command is disabled until a move the other
    // way enables it again.
    const QString no = shown.isEmpty() ? store.navigate(DocumentMove::Last, {}) : store.navigate(DocumentMove::Prior, shown);
    if (no.isEmpty()) {
        bPreOrder->setEnabled(false);
        return;
    }
    openNavigated(no);
    bNextOrder->setEnabled(true);
}

void TfrmRootOrder::bNextOrderExecute()
{
    const QString shown = shownOrderNo();
    const DocumentStore store(CurrentSession(), effectiveKind());
    // The mirror of paging back: with nothing shown it starts from the first document.
    const QString no = shown.isEmpty() ? store.navigate(DocumentMove::First, {}) : store.navigate(DocumentMove::Next, shown);
    if (no.isEmpty()) {
        bNextOrder->setEnabled(false);
        return;
    }
    openNavigated(no);
    bPreOrder->setEnabled(true);
}

void TfrmRootOrder::bQueryExecute() {}

void TfrmRootOrder::bExcelExecute()
{
    // The export holds the document's lines, not the blank lines offered for entry.
    ControlsDisabled hold(*dtsDetail);
    // During entry the lines are exported as they stand: taking the blank ones out would first
    // settle the line the operator is still typing.
    const bool browsing = toolbarKind_ == 3;
    if (browsing)
        DropBlankLines();
    ExportGrid(dbgDetail, windowTitle() + QStringLiteral("-") + shownOrderNo() + QStringLiteral(".xls"));
    if (browsing)
        PadBlankLines();
}

void TfrmRootOrder::bQuitExecute() { close(); }

// ---------------------------------------------------------------- printing and closing

bool TfrmRootOrder::CanPrint()
{
    if (!dtsMain->isActive() || dtsMain->isEmpty()) {
        ShowInfoBox(RootOrderT("没有可打印的数据"));
        return false;
    }
    return true;
}

void TfrmRootOrder::PrintMenuClick(QAction* item)
{
    // Declared first, so it is released last, after the blank lines are back. They return when
    // printing throws as well, and the exception then goes on to the caller.
    ControlsDisabled hold(*dtsDetail);
    DropBlankLines();
    try {
        TfrmRootMDI::PrintMenuClick(item);
    } catch (...) {
        PadBlankLines();
        throw;
    }
    PadBlankLines();
}

bool TfrmRootOrder::FormCloseQuery()
{
    // bSave is enabled just during entry, so a window in browse closes without a question, and so
    // does one the operator has no right to view.
    if (OpNoViewRight || !bSave->isEnabled())
        return true;
    if (AskQuestionBox(RootOrderT("数据没有保存，确实要退出吗？")) == mrNo)
        return false;
    // The operator has chosen to lose the entry; the pending line goes before the pending header,
    // as in bCancelExecute.
    if (dtsDetail->isActive())
        dtsDetail->cancel();
    if (dtsMain->isActive())
        dtsMain->cancel();
    dbgDetail->setFooterVisible(false);
    return true;
}
