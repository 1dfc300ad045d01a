/*
 * Shows bills of material as a tree and lets the user edit the components of one goods. The list
 * window reads its rows through the base report, and each time they are opened it rebuilds the
 * tree from them; selecting a node then reads that goods' details from the database. The edit
 * button opens a modal dialog whose lines live in a data set, with an empty line kept at the end
 * for the next component. When the dialog reports a save, the list is queried again. The filling_
 * flag keeps the dialog's own writes from being taken for typing.
 */
#include "QrySCBom.h"

#include "BaseData.h"
#include "CurrentSession.h"
#include "DataRoutines.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "DataSetRoutines.h"
#include "DbError.h"
#include "Decimal.h"
#include "DmBrim.h"
#include "Grid/BrimGrid.h"
#include "Language.h"
#include "MessageBox.h"
#include "SelectGoods.h"
#include "SqlUtil.h"
#include "posting/ProductionPostings.h"

#include <QAbstractProxyModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QShowEvent>
#include <QSqlQuery>
#include <algorithm>
#include <numeric>

namespace {

// A null gives an empty string, so a missing quantity shows as blank and not as 0, and nodeText
// leaves it out together with its unit.
QString quantityText(const QVariant& v)
{
    if (v.isNull())
        return QString();
    return Decimal::fromVariant(v).normalized().toNormalizedString();
}

// Puts a caption in column 0 and its value label in column 1 of the given row. Only the value
// label is returned; the caption can be found by the same object name with "Caption" added.
QLabel* captionLabel(QWidget* parent, QGridLayout* grid, int row, const char* caption, const char* valueName)
{
    auto* c = new QLabel(QString::fromUtf8(caption), parent);
    c->setObjectName(QLatin1String(valueName) + QStringLiteral("Caption"));
    auto* v = new QLabel(parent);
    v->setObjectName(QLatin1String(valueName));
    v->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->setMinimumWidth(140);
    grid->addWidget(c, row, 0, Qt::AlignRight);
    grid->addWidget(v, row, 1);
    return v;
}

// Joins the parts that are present: "Bolt", "M6", "4", "pcs" give "Bolt M6  4 pcs". A unit without
// a quantity is dropped.
QString nodeText(const QString& name, const QString& model, const QString& quantity = {}, const QString& unit = {})
{
    QString text = name;
    if (!model.isEmpty())
        text += QLatin1Char(' ') + model;
    if (!quantity.isEmpty())
        text += QStringLiteral("  ") + quantity + (unit.isEmpty() ? QString() : QLatin1Char(' ') + unit);
    return text;
}

} // namespace

// ---------------------------------------------------------------- the list

TfrmSCBom::TfrmSCBom(const QueryDescriptor& descriptor, QWidget* parent, std::unique_ptr<TQueryHook> hook,
                     const WindowHandOver& handOver)
    : TfrmRootReport(descriptor, parent, std::move(hook), handOver)
{
    // Stays closed until CanPrint fills it; the tree does not use it.
    dtsPrintBom = new DataSet(this);
    dtsPrintBom->setObjectName(QStringLiteral("dtsPrintBom"));

    // The tree with the detail panel beside it, in the grid's place; the grid stays
    // (hidden) with the rows the tree is built from.
    pnlBom = new QWidget(this);
    pnlBom->setObjectName(QStringLiteral("pnlBom"));
    auto* split = new QSplitter(Qt::Horizontal, pnlBom);
    split->setObjectName(QStringLiteral("Splitter1"));
    split->setChildrenCollapsible(false);
    auto* lay = new QHBoxLayout(pnlBom);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(split);

    suitreeBase = new QTreeWidget(split);
    suitreeBase->setObjectName(QStringLiteral("suitreeBase"));
    suitreeBase->setHeaderHidden(true);
    suitreeBase->setColumnCount(1);
    suitreeBase->setUniformRowHeights(true);

    pnlDetail = new QWidget(split);
    pnlDetail->setObjectName(QStringLiteral("pnlDetail"));
    auto* grid = new QGridLayout(pnlDetail);
    lblGoodsCode = captionLabel(pnlDetail, grid, 0, "编号：", "lblGoodsCode");
    lblGoodsName = captionLabel(pnlDetail, grid, 1, "名称：", "lblGoodsName");
    lblModel = captionLabel(pnlDetail, grid, 2, "规格：", "lblModel");
    lblBaseUnit = captionLabel(pnlDetail, grid, 3, "单位：", "lblBaseUnit");
    lblGoodsType = captionLabel(pnlDetail, grid, 4, "类别：", "lblGoodsType");
    lblCostPrice = captionLabel(pnlDetail, grid, 5, "成本价：", "lblCostPrice");
    lblStoreQty = captionLabel(pnlDetail, grid, 6, "库存数：", "lblStoreQty");
    lblCQuantity = captionLabel(pnlDetail, grid, 7, "组成数：", "lblCQuantity");
    suiButton1 = new QPushButton(QStringLiteral("物料清单维护"), pnlDetail);
    suiButton1->setObjectName(QStringLiteral("suiButton1"));
    grid->addWidget(suiButton1, 8, 0, 1, 2);
    grid->setRowStretch(9, 1);
    grid->setColumnStretch(1, 1);
    // Both widgets are already children of the splitter; adding them again fixes their order, tree
    // at index 0 and panel at 1, which the stretch factors rely on. With 3 to 2, 500 spare pixels
    // go 300 to the tree and 200 to the panel.
    split->addWidget(suitreeBase);
    split->addWidget(pnlDetail);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    if (layout() && pnlReport) {
        // replaceWidget hands back the old layout item, which the caller must delete. It does not
        // delete pnlReport itself, so the report panel lives on, hidden, as a child of pnlBom.
        delete layout()->replaceWidget(pnlReport, pnlBom);
        pnlReport->setParent(pnlBom);
        pnlReport->hide();
    }
    // The current item also changes by keyboard and by buildTree's own selection, so the detail
    // panel follows in those cases too, not just on a click.
    connect(suitreeBase, &QTreeWidget::currentItemChanged, this, [this] { suitreeBaseClick(); });
    connect(suiButton1, &QPushButton::clicked, this, &TfrmSCBom::suiButton1Click);
}

// The price right is read before the base set-up, so the flag is in place for anything that set-up
// triggers. suitreeBaseClick uses it to mask the cost price.
void TfrmSCBom::IniForm()
{
    blnCPriceRight = HasModuleRight(QStringLiteral("CostPriceView"));
    TfrmRootReport::IniForm();
}

void TfrmSCBom::dtsReportAfterOpen()
{
    TfrmRootReport::dtsReportAfterOpen();
    buildTree();
}

// Builds the whole tree anew from dtsRows. byPath maps each path already placed to its node, so
// one pass over the sorted rows is enough. With no open rows the tree stays empty and
// intTreeIndex, the count of nodes made, stays 0.
void TfrmSCBom::buildTree()
{
    suitreeBase->clear();
    intTreeIndex = 0;
    if (!dtsRows || !dtsRows->isActive() || dtsRows->isEmpty())
        return;
    const DataSet& rows = *dtsRows;
    const int fTop = rows.fieldIndex(QStringLiteral("TopGoodsNo"));
    const int fCode = rows.fieldIndex(QStringLiteral("GoodsCode"));
    const int fName = rows.fieldIndex(QStringLiteral("GoodsName"));
    const int fPath = rows.fieldIndex(QStringLiteral("Path"));
    const int fLevel = rows.fieldIndex(QStringLiteral("Level"));
    const int fParent = rows.fieldIndex(QStringLiteral("ParentGoodsNo"));
    const int fGoods = rows.fieldIndex(QStringLiteral("GoodsNo"));
    const int fCName = rows.fieldIndex(QStringLiteral("CGoodsName"));
    const int fModel = rows.fieldIndex(QStringLiteral("Model"));
    const int fQty = rows.fieldIndex(QStringLiteral("Quantity"));
    const int fUnit = rows.fieldIndex(QStringLiteral("Unit"));
    // Without these four columns no row can be placed. Model, Unit, CGoodsName and ParentGoodsNo
    // may be missing: the first three then give empty text, the last the finished goods' number.
    if (fTop < 0 || fPath < 0 || fLevel < 0 || fGoods < 0)
        return;

    // Model and unit of the finished goods (the rows carry those of the components).
    QHash<QString, QPair<QString, QString>> tops;
    // One query fetches every goods that has components, instead of one query per finished goods.
    // If it fails, the method ends with the tree empty.
    try {
        QSqlQuery q = ExecQuery(DMFM->PADOConnetion1,
                                QStringLiteral("select g.GoodsNo, g.Model, g.BaseUnit from JBGoods g where exists "
                                               "(select 1 from JBGoodsCombine c where c.GoodsNo = g.GoodsNo)"));
        while (q.next())
            tops.insert(q.value(0).toString(), {q.value(1).toString(), q.value(2).toString()});
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
        return;
    }

    // Finished goods by code; under each, a level's rows before the next level's, so a
    // parent always stands before its components (in the order the rows came).
    QVector<int> order(rows.recordCount());
    // Only row numbers are sorted; the data set keeps its own order and cursor.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const QString ca = rows.valueAt(a, fCode).toString(), cb = rows.valueAt(b, fCode).toString();
        if (ca != cb)
            return ca < cb;
        // Two finished goods with the same code are kept apart by their number, so their rows do
        // not mix.
        const QString ta = rows.valueAt(a, fTop).toString(), tb = rows.valueAt(b, fTop).toString();
        if (ta != tb)
            return ta < tb;
        return rows.valueAt(a, fLevel).toInt() < rows.valueAt(b, fLevel).toInt();
    });
    QHash<QString, QTreeWidgetItem*> byPath;
    // Painting is held while nodes are added and must be switched on again after the loop.
    suitreeBase->setUpdatesEnabled(false);
    for (const int r : order) {
        const QString top = rows.valueAt(r, fTop).toString();
        // The finished goods' node is made from the first row that names it and is registered
        // under the bare TopGoodsNo, where the search for a parent path can find it.
        QTreeWidgetItem* topItem = byPath.value(top);
        if (!topItem) {
            const auto [model, unit] = tops.value(top);
            topItem = new QTreeWidgetItem(suitreeBase);
            topItem->setText(0, nodeText(rows.valueAt(r, fName).toString(), model));
            topItem->setData(0, BomSelfIdRole, top);
            topItem->setData(0, BomParentIdRole, top);
            topItem->setData(0, BomModelRole, model);
            topItem->setData(0, BomBaseUnitRole, unit);
            // The root is not a part of anything here, so it has no component quantity and the
            // panel shows that field empty.
            topItem->setData(0, BomCQuantityRole, QString());
            byPath.insert(top, topItem);
            ++intTreeIndex;
        }
        const QString path = rows.valueAt(r, fPath).toString();
        // Cutting the last step off the path gives the parent's path: "7/12/30" looks up "7/12",
        // and "7/12" looks up "7", the root. A path with no slash, or one whose parent was not
        // placed, hangs directly under the finished goods.
        QTreeWidgetItem* parent = byPath.value(path.left(path.lastIndexOf(QLatin1Char('/'))), topItem);
        const QString qty = quantityText(rows.valueAt(r, fQty));
        const QString model = fModel >= 0 ? rows.valueAt(r, fModel).toString() : QString();
        const QString unit = fUnit >= 0 ? rows.valueAt(r, fUnit).toString() : QString();
        auto* item = new QTreeWidgetItem(parent);
        item->setText(0, nodeText(fCName >= 0 ? rows.valueAt(r, fCName).toString() : QString(), model, qty, unit));
        item->setData(0, BomSelfIdRole, rows.valueAt(r, fGoods).toString());
        item->setData(0, BomParentIdRole, fParent >= 0 ? rows.valueAt(r, fParent).toString() : top);
        item->setData(0, BomModelRole, model);
        item->setData(0, BomBaseUnitRole, unit);
        item->setData(0, BomCQuantityRole, qty);
        // Registered at once, so that rows of the next level find this node as their parent.
        byPath.insert(path, item);
        ++intTreeIndex;
    }
    suitreeBase->expandAll();
    suitreeBase->setUpdatesEnabled(true);
    // Selecting the first root fires currentItemChanged, which fills the detail panel without a
    // click.
    if (suitreeBase->topLevelItemCount() > 0)
        suitreeBase->setCurrentItem(suitreeBase->topLevelItem(0));
}

// Clears every label before the lookup, so that no selection, a goods not found or a database
// error never leaves the previous goods' details on show.
void TfrmSCBom::suitreeBaseClick()
{
    QTreeWidgetItem* item = suitreeBase->currentItem();
    for (QLabel* l : {lblGoodsCode, lblGoodsName, lblModel, lblBaseUnit, lblGoodsType, lblCostPrice, lblStoreQty, lblCQuantity})
        l->clear();
    if (!item)
        return;
    // Example: stores holding 10 pieces worth 50 and 30 pieces worth 130 give 180 / 40 = 4.5 as
    // cost and 40 as stock. A total quantity of 0 becomes null through nullif, which avoids
    // dividing by zero and lets coalesce fall back to the goods' own cost price.
    try {
        // The stock over every store, its cost the stock's value per unit (the goods' cost
        // price while nothing is in stock).
        QSqlQuery q = ExecQuery(
            DMFM->PADOConnetion1,
            QStringLiteral("select a.GoodsCode, a.GoodsName, a.Model, a.BaseUnit, c.GoodsTypeName, "
                           "coalesce(round(sum(b.Amount) / nullif(sum(b.Quantity), 0), 6), a.CostPrice) as CostPrice, "
                           "coalesce(sum(b.Quantity), 0) as STQty from JBGoods a "
                           "left join CKCurrStore b on b.GoodsNo = a.GoodsNo "
                           "left join JBGoodsType c on c.GoodsTypeNo = a.GoodsTypeNo where a.GoodsNo = ? "
                           "group by a.GoodsNo, a.GoodsCode, a.GoodsName, a.Model, a.BaseUnit, c.GoodsTypeName, a.CostPrice"),
            {item->data(0, BomSelfIdRole)});
        if (!q.next())
            return;
        lblGoodsCode->setText(q.value(0).toString());
        lblGoodsName->setText(q.value(1).toString());
        lblModel->setText(q.value(2).toString());
        lblBaseUnit->setText(q.value(3).toString());
        lblGoodsType->setText(q.value(4).toString());
        lblCostPrice->setText(blnCPriceRight ? quantityText(q.value(5)) : QStringLiteral("******"));
        lblStoreQty->setText(quantityText(q.value(6)));
        // Taken from the node and not from the query: the quantity belongs to this place in the
        // tree, and the same goods may stand under another parent with a different one.
        lblCQuantity->setText(item->data(0, BomCQuantityRole).toString());
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
}

// Opens the component editor for the selected node, be it a finished goods or a component. The
// edit right is tested first, then BomMaintenanceRefusal is asked whether this goods' bill may be
// changed.
void TfrmSCBom::suiButton1Click()
{
    QTreeWidgetItem* item = suitreeBase->currentItem();
    if (!item)
        return;
    // Keeping a bill is changing the list's data: the edit right of the list.
    if (bEdit->Tag == 0) {
        ShowInfoBox(TranslateText(QStringLiteral("对不起，您没有权限使用该功能，请与后台管理员联系")));
        return;
    }
    const QString goodsNo = item->data(0, BomSelfIdRole).toString();
    QString refusal;
    try {
        refusal = BomMaintenanceRefusal(DMFM->PADOConnetion1, goodsNo);
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
        return;
    }
    // An empty text means the bill may be edited; otherwise the text is the reason shown to the
    // user.
    if (!refusal.isEmpty()) {
        ShowInfoBox(refusal);
        return;
    }
    auto* editor = new TfrmSetBom(this);
    // These fields must be set before ShowModal, because the dialog's showEvent copies them to its
    // labels and loads the lines by strGoodsNo.
    editor->strGoodsNo = goodsNo;
    editor->strGoodsCode = lblGoodsCode->text();
    editor->strGoodsName = lblGoodsName->text();
    editor->strGoodsModel = lblModel->text();
    ShowModal(editor);
    // Read the flag before the dialog is deleted.
    const bool saved = editor->blnOK;
    delete editor;
    // The rows on show are out of date after a save. Querying again leads through
    // dtsReportAfterOpen back to buildTree.
    if (saved)
        suiBtQuery->click();
}

// Prepares the print data as well as answering: the base check comes first, then dtsPrintBom is
// filled. A database error is shown and stops the print.
bool TfrmSCBom::CanPrint()
{
    if (!TfrmRootReport::CanPrint())
        return false;
    // The templates print the expansion of the finished goods the filters name.
    QString code, name;
    // A filter whose control does not exist leaves its text empty, and Expand still gets both
    // parameters.
    if (QWidget* c = filterControl(QStringLiteral("GoodsCode")))
        code = filterText(c);
    if (QWidget* c = filterControl(QStringLiteral("GoodsName")))
        name = filterText(c);
    try {
        // Closed first, so each print reads the expansion for the filters as they stand now.
        dtsPrintBom->close();
        dtsPrintBom->open(DMFM->PADOConnetion1, QStringLiteral("select * from Expand(?, ?)"), {code, name});
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- the component editor

TfrmSetBom::TfrmSetBom(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmSetBom"), parent)
{
    setWindowTitle(QStringLiteral("物料维护"));
    auto* v = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    // Each pair takes two grid columns: pair number 2 puts its caption in column 4 and its value
    // in column 5.
    auto pair = [&](int column, const char* caption, const char* name) {
        auto* c = new QLabel(QString::fromUtf8(caption), this);
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setMinimumWidth(120);
        head->addWidget(c, 0, column * 2, Qt::AlignRight);
        head->addWidget(l, 0, column * 2 + 1);
        return l;
    };
    lblGoodsCode = pair(0, "编号：", "lblGoodsCode");
    lblGoodsName = pair(1, "名称：", "lblGoodsName");
    lblModel = pair(2, "规格：", "lblModel");
    v->addLayout(head);

    dtsGoodsCombine = new DataSet(this);
    dtsGoodsCombine->setObjectName(QStringLiteral("dtsGoodsCombine"));
    dbgGoodsCombine = new TBrimGrid(this);
    dbgGoodsCombine->setObjectName(QStringLiteral("dbgGoodsCombine"));
    dbgGoodsCombine->setSourceModel(new DataSetModel(dtsGoodsCombine, dbgGoodsCombine));
    dbgGoodsCombine->setSelectionBehavior(QAbstractItemView::SelectItems);
    dbgGoodsCombine->setSelectionMode(QAbstractItemView::SingleSelection);
    auto column = [](const char* field, const char* title, int width, bool readOnly, bool number = false) {
        TBrimGridColumn c;
        c.fieldName = QLatin1String(field);
        c.title = QString::fromUtf8(title);
        c.width = width;
        c.readOnly = readOnly;
        if (number) {
            c.displayFormat = QStringLiteral("0.####");
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        }
        return c;
    };
    // Only the code, the quantity and the loss rate can be typed. Name, model and unit are
    // read-only because AddComponent fills them from the goods found.
    dbgGoodsCombine->setColumns({column("GoodsCode", "商品代码", 100, false), column("GoodsName", "商品名称", 160, true),
                                 column("Model", "规格", 90, true), column("BaseUnit", "基本单位", 70, true),
                                 column("Quantity", "数量", 80, false, true), column("LoseRate", "损耗率(%)", 80, false, true)});
    dbgGoodsCombine->setMinimumSize(700, 260);
    pmGrid = new QMenu(dbgGoodsCombine);
    N1 = pmGrid->addAction(QStringLiteral("删除行"));
    N1->setObjectName(QStringLiteral("N1"));
    dbgGoodsCombine->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dbgGoodsCombine, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmGrid->popup(dbgGoodsCombine->viewport()->mapToGlobal(at)); });
    connect(N1, &QAction::triggered, this, &TfrmSetBom::N1Click);
    connect(dbgGoodsCombine, &QAbstractItemView::doubleClicked, this, &TfrmSetBom::dbgGoodsCombineDblClick);
    // A line filled (typed or picked) leaves an empty one below it for the next.
    connect(dtsGoodsCombine, &DataSet::afterPost, this, [this] {
        // keepBlankLine posts a line itself; the flag stops that post from calling it again.
        if (!filling_)
            keepBlankLine();
    });
    connect(dtsGoodsCombine, &DataSet::fieldChanged, this, [this](int field) {
        // Only a code typed by the user starts a lookup. AddComponent writes GoodsCode too, and
        // without the flag that write could set off another lookup.
        if (!filling_ && dtsGoodsCombine->fieldDef(field).name.compare(QLatin1String("GoodsCode"), Qt::CaseInsensitive) == 0)
            codeTyped();
    });
    v->addWidget(dbgGoodsCombine, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    suiButton1 = new QPushButton(QStringLiteral("确定"), this);
    suiButton1->setObjectName(QStringLiteral("suiButton1"));
    suiButton2 = new QPushButton(QStringLiteral("取消"), this);
    suiButton2->setObjectName(QStringLiteral("suiButton2"));
    buttons->addWidget(suiButton1);
    buttons->addWidget(suiButton2);
    v->addLayout(buttons);
    connect(suiButton1, &QPushButton::clicked, this, &TfrmSetBom::suiButton1Click);
    connect(suiButton2, &QPushButton::clicked, this, &TfrmSetBom::suiButton2Click);
}

// A spontaneous show comes from the window system, for example on restoring a minimised window,
// and must not reset anything. The isActive test likewise keeps a second show from reloading over
// lines being edited.
void TfrmSetBom::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        blnOK = false;
        lblGoodsCode->setText(strGoodsCode);
        lblGoodsName->setText(strGoodsName);
        lblModel->setText(strGoodsModel);
        if (!dtsGoodsCombine->isActive())
            LoadComponents();
    }
    TfrmRootDialog::showEvent(event);
}

// The left join keeps a line whose component has no JBGoods record, with its goods fields empty.
// After loading, the cursor goes back to the first line, as keepBlankLine may have added one at
// the end.
void TfrmSetBom::LoadComponents()
{
    try {
        dtsGoodsCombine->open(DMFM->PADOConnetion1,
                              QStringLiteral("select a.GoodsNo, a.CGoodsNo, c.GoodsCode, c.GoodsName, c.Model, c.BaseUnit, "
                                             "a.Quantity, a.LoseRate from JBGoodsCombine a "
                                             "left join JBGoods c on c.GoodsNo = a.CGoodsNo where a.GoodsNo = ? "
                                             "order by c.GoodsCode"),
                              {strGoodsNo});
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
        return;
    }
    keepBlankLine();
    dtsGoodsCombine->first();
}

// Keeps the rule that the last line names no component. With three filled lines it appends a
// fourth; called again, it finds that line empty and does nothing, so it may be called after any
// change.
void TfrmSetBom::keepBlankLine()
{
    DataSet& ds = *dtsGoodsCombine;
    if (!ds.isActive())
        return;
    const int fc = ds.fieldIndex(QStringLiteral("CGoodsNo"));
    const int n = ds.recordCount();
    if (n > 0 && ds.valueAt(n - 1, fc).toString().isEmpty())
        return;
    filling_ = true;
    // A line still being edited is settled before the cursor is marked and a new line appended.
    ds.checkBrowseMode();
    // In an empty data set there is no line to return to; mark is then 0 and the cursor stays on
    // the new line.
    const Bookmark mark = ds.isEmpty() ? 0 : ds.bookmark();
    {
        FieldSignalHold hold(ds);
        ds.append();
        ds.setValue(QStringLiteral("GoodsNo"), strGoodsNo);
        ds.post();
    }
    if (mark)
        ds.gotoBookmark(mark);
    filling_ = false;
}

// Runs after the user changes the code cell. Text is trimmed first, so blanks alone count as
// wiping the code; any other text goes to PickComponent.
void TfrmSetBom::codeTyped()
{
    DataSet& ds = *dtsGoodsCombine;
    const QString text = ds.value(QStringLiteral("GoodsCode")).toString().trimmed();
    if (text.isEmpty()) {
        // The code wiped: the line names no goods any more.
        filling_ = true;
        FieldSignalHold hold(ds);
        // GoodsCode is already empty at this point, and the quantity and loss rate are left as
        // they are.
        for (const char* f : {"CGoodsNo", "GoodsName", "Model", "BaseUnit"})
            ds.setValue(QLatin1String(f), QVariant());
        filling_ = false;
        return;
    }
    PickComponent(text);
}

// Finds a component for the current line. A typed text is tried as an exact name, then as an exact
// code, both ignoring case; a hit is taken without a dialog. With no hit, or with an empty text,
// the picker opens.
void TfrmSetBom::PickComponent(const QString& text)
{
    const QSqlDatabase db = DMFM->PADOConnetion1;
    if (!text.isEmpty())
        for (const char* column : {"GoodsName", "GoodsCode"}) {
            QVariant key;
            try {
                key = ScalarQuery(db,
                                  QStringLiteral("select GoodsNo from JBGoods where coalesce(StopFlag,0)=0 and CombineFlag=1 "
                                                 "and lower(%1)=lower(?) order by GoodsCode limit 1")
                                      .arg(QLatin1String(column)),
                                  {text});
            } catch (const DbError& e) {
                ShowErrorBox(e.message());
                return;
            }
            if (key.isValid() && !key.isNull()) {
                AddComponent(key.toString());
                return;
            }
        }
    // The picker sends each goods marked to this dialog while it is open.
    TfrmSelectGoods* picker = NewGoodsPicker(this);
    picker->strCodeFieldValue = text;
    picker->strNameFieldValue = text;
    // The same limits as in the direct lookup, CombineFlag 1 and not stopped, so the picker offers
    // nothing the typed text could not reach.
    picker->strWhereSelect = QStringLiteral(" CombineFlag=1 And coalesce(a.StopFlag,0)=0");
    ShowModal(picker);
    picker->strWhereSelect.clear();
    delete picker;
    // Nothing picked for a typed text: the line keeps no text that names no goods.
    DataSet& ds = *dtsGoodsCombine;
    // An empty CGoodsNo shows that the current line still names no component after the picker
    // closed. The code is wiped under filling_, so this write does not call codeTyped.
    if (!text.isEmpty() && ds.isActive() && !ds.isEmpty() && ds.value(QStringLiteral("CGoodsNo")).toString().isEmpty()) {
        filling_ = true;
        FieldSignalHold hold(ds);
        if (ds.state() == DataSet::State::Browse)
            ds.edit();
        ds.setValue(QStringLiteral("GoodsCode"), QVariant());
        filling_ = false;
    }
}

// Writes the goods into the current line and does not add one, so the caller must have placed the
// cursor. A goods number that is not found leaves the line untouched.
int TfrmSetBom::AddComponent(const QString& goodsNo)
{
    DataSet goods;
    try {
        goods.open(DMFM->PADOConnetion1, QStringLiteral("select * from JBGoods where GoodsNo = ?"), {goodsNo});
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
        return 0;
    }
    if (goods.isEmpty())
        return 0;
    DataSet& ds = *dtsGoodsCombine;
    const QString name = goods.value(QStringLiteral("GoodsName")).toString();
    // Already on another line: this line is not made of it.
    const int fc = ds.fieldIndex(QStringLiteral("CGoodsNo"));
    // The current line is left out of the search, so choosing the goods it already holds is no
    // duplicate. With goods 12 on the first line, choosing 12 on the third is refused, but
    // choosing it again on the first is not.
    for (int r = 0; r < ds.recordCount(); ++r)
        if (r != ds.recNo() && ds.valueAt(r, fc).toString() == goodsNo) {
            ShowInfoBox(QStringLiteral("【") + name + QStringLiteral("】") + TranslateText(QStringLiteral("已存在"))
                        + QStringLiteral("！"));
            filling_ = true;
            {
                FieldSignalHold hold(ds);
                if (ds.state() == DataSet::State::Browse)
                    ds.edit();
                // On a duplicate the whole current line is emptied, including its quantity and
                // loss rate; GoodsNo stays.
                for (const char* f : {"CGoodsNo", "GoodsCode", "GoodsName", "Model", "BaseUnit", "Quantity", "LoseRate"})
                    ds.setValue(QLatin1String(f), QVariant());
            }
            filling_ = false;
            return 0;
        }
    filling_ = true;
    {
        FieldSignalHold hold(ds);
        if (ds.state() == DataSet::State::Browse)
            ds.edit();
        ds.setValue(QStringLiteral("GoodsNo"), strGoodsNo);
        ds.setValue(QStringLiteral("CGoodsNo"), goodsNo);
        for (const char* f : {"GoodsCode", "GoodsName", "Model", "BaseUnit"})
            ds.setValue(QLatin1String(f), goods.value(QLatin1String(f)));
        // A newly chosen component starts at quantity 1 whatever the line held, while an existing
        // loss rate is kept: a line with 5 and 2 becomes 1 and 2.
        ds.setValue(QStringLiteral("Quantity"), 1);
        if (ds.value(QStringLiteral("LoseRate")).isNull())
            ds.setValue(QStringLiteral("LoseRate"), 0);
    }
    filling_ = false;
    return 0;
}

// The picker reports through a custom event. The type test is what makes the cast valid, and
// returning true marks the event as handled.
bool TfrmSetBom::event(QEvent* e)
{
    if (e->type() == GoodsPickedEventType()) {
        const auto* picked = static_cast<TGoodsPickedEvent*>(e);
        goodsPicked(picked->wParam, picked->lParam);
        return true;
    }
    return TfrmRootDialog::event(e);
}

// Handles one pick while the picker is still open, so it may run several times before
// PickComponent goes on after ShowModal.
void TfrmSetBom::goodsPicked(qint32 goodsKey, int lParam)
{
    DataSet& ds = *dtsGoodsCombine;
    if (!ds.isActive())
        return;
    // AddComponent needs a line to write into; an empty data set gets one first.
    if (ds.isEmpty())
        keepBlankLine();
    AddComponent(QString::number(goodsKey));
    ds.checkBrowseMode();
    // The next pick goes into the line after this one (a new line at the end).
    if (lParam == 1) {
        // The blank line must exist before next() is called, or after a pick into the last line
        // there would be nowhere to move. For other values of lParam the cursor is not moved on.
        keepBlankLine();
        ds.next();
    } else {
        keepBlankLine();
    }
}

void TfrmSetBom::dbgGoodsCombineDblClick()
{
    const QModelIndex i = dbgGoodsCombine->currentIndex();
    // columnIndexOf gives a place in the grid's column definitions, not a model column, so
    // modelColumnOf translates it before the comparison. Double clicks outside the code column, or
    // on no cell, do nothing.
    const int definition = i.isValid() ? dbgGoodsCombine->columnIndexOf(QStringLiteral("GoodsCode")) : -1;
    if (definition < 0 || dbgGoodsCombine->modelColumnOf(definition) != i.column())
        return;
    // An empty text skips the lookup and opens the picker directly.
    PickComponent(QString());
    dtsGoodsCombine->checkBrowseMode();
    keepBlankLine();
}

// Deletes the line under the grid's current cell. Should that have been the blank last line,
// keepBlankLine puts a new one back.
void TfrmSetBom::N1Click()
{
    DataSet& ds = *dtsGoodsCombine;
    if (!ds.isActive() || ds.isEmpty() || !dbgGoodsCombine->currentIndex().isValid())
        return;
    QModelIndex i = dbgGoodsCombine->currentIndex();
    // A row of the proxy model need not have the same number as the record in the data set, so the
    // index is mapped back before setRecNo uses it.
    if (auto* proxy = qobject_cast<QAbstractProxyModel*>(dbgGoodsCombine->model()))
        i = proxy->mapToSource(i);
    ds.checkBrowseMode();
    ds.setRecNo(i.row());
    ds.deleteRecord();
    keepBlankLine();
}

// Settles the line being edited, so its values are part of the save, then hands all lines to
// SaveBillOfMaterials. An empty text means saved; a refusal and a database error are both shown
// and give false.
bool TfrmSetBom::SaveComponents()
{
    DataSet& ds = *dtsGoodsCombine;
    ds.checkBrowseMode();
    QString refusal;
    try {
        refusal = SaveBillOfMaterials(CurrentSession(), strGoodsNo, ds);
    } catch (const DbError& e) {
        refusal = e.message();
    }
    if (!refusal.isEmpty()) {
        ShowInfoBox(refusal);
        return false;
    }
    return true;
}

// blnOK is set only after a successful save, since the list window reads it to decide whether to
// query again.
void TfrmSetBom::suiButton1Click()
{
    if (!SaveComponents())
        return;   // the lines stay as typed
    blnOK = true;
    accept();
}

// blnOK keeps the false that showEvent gave it, so the list is not queried again.
void TfrmSetBom::suiButton2Click() { reject(); }

// ---------------------------------------------------------------- registration

QList<QueryDescriptor> BomQueryDescriptors()
{
    // Every filter of these two windows uses the same number, 23, so only caption, field and
    // control name vary.
    auto filter = [](const char* caption, const char* field, const char* name) {
        QueryFilter f;
        f.caption = QString::fromUtf8(caption);
        f.field = QLatin1String(field);
        f.op = 23;
        f.name = QLatin1String(name);
        return f;
    };
    QList<QueryDescriptor> out;
    QueryDescriptor d;
    d.className = QStringLiteral("TfrmSCBom");
    d.caption = QStringLiteral("物料清单");
    d.moduleSql = QStringLiteral("SQLQrySCBOM");
    d.filters = {filter("成品编号", "GoodsCode", "suiEdtOrderNo"), filter("成品名称", "GoodsName", "suiEditGoodsName")};
    d.hiddenButtons = {QStringLiteral("suitbAdd"), QStringLiteral("bbtCC"), QStringLiteral("bbtBB"), QStringLiteral("bbtAA")};
    d.noTitleSort = true;
    // The path is the key because one goods can occur at several places in a structure, where its
    // number alone would repeat.
    d.keyField = QStringLiteral("Path");
    d.defaultOrder = {PagedQueryModel::SortField{QStringLiteral("TopGoodsNo")}};
    // buildTree needs all rows at once: with only one page, a component's parent could be absent
    // and the component would hang under the root.
    d.readAll = true;
    out << d;

    // Starts from a fresh descriptor, so that settings of the first window such as readAll do not
    // carry over.
    d = QueryDescriptor();
    d.className = QStringLiteral("TfrmSCCBOM");
    d.caption = QStringLiteral("产品结构逆向展开");
    d.moduleSql = QStringLiteral("SQLQryCSCBOM");
    d.filters = {filter("半成品编号", "GoodsCode", "suiEdtOrderNo"), filter("半成品名称", "GoodsName", "suiEdit1")};
    d.hiddenButtons = {QStringLiteral("suitbAdd"), QStringLiteral("bbtCC")};
    d.noTitleSort = true;
    d.keyField = QStringLiteral("Path");
    d.defaultOrder = {PagedQueryModel::SortField{QStringLiteral("GoodsCode")}};
    out << d;
    return out;
}

// Only TfrmSCBom gets a factory, as it needs its own window class for the tree; the other
// descriptor is registered without one.
void InstallBomWindows()
{
    for (const QueryDescriptor& d : BomQueryDescriptors()) {
        if (d.className == QLatin1String("TfrmSCBom"))
            RegisterQueryWindow(d, {}, [](const QueryDescriptor& desc, QWidget* owner) -> TfrmRootReport* {
                return new TfrmSCBom(desc, owner);
            });
        else
            RegisterQueryWindow(d);
    }
}
