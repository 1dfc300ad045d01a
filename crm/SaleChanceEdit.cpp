/*
 * Builds the edit window of one sale chance: header fields bound to the record and a grid of goods
 * lines under them. Each figure of a line lives in its cell as a Decimal under Qt::UserRole + 1,
 * and the cell's text is only a rounded or masked picture of it. IniForm fills the grid,
 * lineChanged works a row out again after typing, and saveChance reads the stored figures back and
 * hands them over with the header. Code that writes cells blocks the grid's signals first, since
 * itemChanged leads to lineChanged. intEdit steers it all: 1 is a new record, 3 is view only.
 */
#include "SaleChanceEdit.h"

#include "BaseData.h"
#include "CurrentSession.h"
#include "DataRoutines.h"
#include "DataSet.h"
#include "DbError.h"
#include "DmBrim.h"
#include "FindOrPick.h"
#include "Globals.h"
#include "Language.h"
#include "MessageBox.h"
#include "SqlUtil.h"
#include "clients/SaleChance.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The order is shared by the titles, the scales in showLine and the select in IniForm. cCPrice to
// cDiff must stay one unbroken run, because several loops walk it and expect a figure in each of
// those cells.
enum Column { cGoods, cCPrice, cQuantity, cCAmount, cWePrice, cWeAmount, cClientPrice, cClientAmount, cDiff, cMemo, cCount };

// The stored Decimal wins over the text. A cost cell may read "******" and a price is shown
// rounded, so parsing the text would lose the real figure; the text counts only in a cell that has
// no stored value.
Decimal cellDecimal(const QTableWidget* t, int row, int column)
{
    const QTableWidgetItem* i = t->item(row, column);
    if (!i)
        return {};
    const QVariant stored = i->data(Qt::UserRole + 1);
    if (stored.isValid())
        return stored.value<Decimal>();
    return Decimal::fromString(i->text().trimmed());
}

// Gathers the eight stored figures of a row. Both the recalculation and the save go through here,
// so hidden costs take part in them with their true values.
SaleChanceLine lineOf(const QTableWidget* t, int row)
{
    SaleChanceLine l;
    l.cPrice = cellDecimal(t, row, cCPrice);
    l.quantity = cellDecimal(t, row, cQuantity);
    l.cAmount = cellDecimal(t, row, cCAmount);
    l.wePrice = cellDecimal(t, row, cWePrice);
    l.weAmount = cellDecimal(t, row, cWeAmount);
    l.clientPrice = cellDecimal(t, row, cClientPrice);
    l.clientAmount = cellDecimal(t, row, cClientAmount);
    l.diffAmount = cellDecimal(t, row, cDiff);
    return l;
}
} // namespace

TfrmKHSaleChance::TfrmKHSaleChance(QWidget* owner) : TfrmRootClientSet(QStringLiteral("frmKHSaleChance"), owner)
{
    setWindowTitle(QStringLiteral("销售机会编辑"));
    strModuleCName = QStringLiteral("销售机会");
    addEdit(form, "edtTheme", QStringLiteral("主题"), QStringLiteral("Theme"));
    addLookup("cmbChanceLevel", QStringLiteral("机会等级"), QStringLiteral("ChanceLevelNo"),
              QStringLiteral("select ChanceLevelNo, ChanceLeveName from KHBChanceLevel order by ChanceLevelNo"),
              QStringLiteral("ChanceLevelNo"), QStringLiteral("ChanceLeveName"));
    addDate("dtpCreateDate", QStringLiteral("创建日期"), QStringLiteral("CreateDate"));
    addDate("dtpPreDate", QStringLiteral("预计成交日期"), QStringLiteral("PreDate"));
    addEdit(form, "edtPreAmount", QStringLiteral("预计金额"), QStringLiteral("PreAmount"));
    addEdit(form, "edtDiffAmount", QStringLiteral("报价差额"), QStringLiteral("DiffAmount"))->setReadOnly(true);
    addOperator(QStringLiteral("负责人"));
    addLinkMan();
    auto* finish = new QCheckBox(QStringLiteral("是否已完成"), pnlBody);
    finish->setObjectName(QStringLiteral("chkFinishFlag"));
    form->addRow(QString(), finish);
    bindField(finish, QStringLiteral("FinishFlag"));
    addMemo("memDescription", QStringLiteral("描述"), QStringLiteral("Description"));
    required = {{QStringLiteral("Theme"), QStringLiteral("主题")}, {QStringLiteral("ChanceLevelNo"), QStringLiteral("机会等级")}};
    suichkContinue->hide();

    dbgDetail = new QTableWidget(0, cCount, pnlBody);
    dbgDetail->setObjectName(QStringLiteral("dbgDetail"));
    // Two-level titles ("我方报价|单价") stand on two lines, each part in the program's language.
    QStringList titles;
    for (const QString& t : {QStringLiteral("商品名称"), QStringLiteral("成本价"), QStringLiteral("数量"),
                             QStringLiteral("成本金额"), QStringLiteral("我方报价|单价"), QStringLiteral("我方报价|金额"),
                             QStringLiteral("客户报价|单价"), QStringLiteral("客户报价|金额"), QStringLiteral("报价差额"),
                             QStringLiteral("备注")}) {
        // The whole title, bar included, is translated before it is split, so a translation needs
        // its own bar to stand on two lines.
        titles << TranslateText(t).split(QLatin1Char('|')).join(QLatin1Char('\n'));
    }
    dbgDetail->setHorizontalHeaderLabels(titles);
    dbgDetail->verticalHeader()->hide();
    dbgDetail->setMinimumHeight(160);
    btAddLine = new QPushButton(QStringLiteral("新增"), pnlBody);
    btAddLine->setObjectName(QStringLiteral("btAddLine"));
    btDeleteLine = new QPushButton(QStringLiteral("删除行"), pnlBody);
    btDeleteLine->setObjectName(QStringLiteral("N1"));
    lblDiffTotal = new QLabel(pnlBody);
    lblDiffTotal->setObjectName(QStringLiteral("lblDiffTotal"));
    auto* lineButtons = new QHBoxLayout;
    lineButtons->addWidget(btAddLine);
    lineButtons->addWidget(btDeleteLine);
    lineButtons->addStretch();
    lineButtons->addWidget(lblDiffTotal);
    form->addRow(dbgDetail);
    form->addRow(lineButtons);
    resize(820, 640);

    // Despite its name the slot hangs on the add button; a double click in the grid starts editing
    // a cell instead.
    connect(btAddLine, &QPushButton::clicked, this, &TfrmKHSaleChance::dbgDetailDblClick);
    connect(btDeleteLine, &QPushButton::clicked, this, &TfrmKHSaleChance::N1Click);
    connect(dbgDetail, &QTableWidget::itemChanged, this, &TfrmKHSaleChance::lineChanged);
    // Save must not reach the inherited handler as well: one click runs saveChance alone, which
    // passes header and lines on in a single call.
    disconnect(suibtSave, &QPushButton::clicked, this, &TfrmRootSet::suibtSaveClick);
    connect(suibtSave, &QPushButton::clicked, this, &TfrmKHSaleChance::saveChance);
}

void TfrmKHSaleChance::IniForm()
{
    TfrmRootClientSet::IniForm();
    // Has to be known before the first showLine, which decides by it whether the two cost columns
    // are masked.
    costVisible = HasModuleRight(QStringLiteral("CostPriceView"));
    // Filling cells raises itemChanged; without the blocker lineChanged would run on rows whose
    // other cells do not exist yet.
    const QSignalBlocker quiet(dbgDetail);
    dbgDetail->setRowCount(0);
    try {
        // The left join keeps a line whose goods is no longer in JBGoods, with a blank name. A new
        // record passes an empty key in place of strKeyValue, so the lines of another chance are
        // not asked for.
        QSqlQuery q = ExecQuery(DMFM->PADOConnetion1,
                                QStringLiteral("select a.GoodsNo, b.GoodsName, a.CPrice, a.Quantity, a.CAmount, a.WePrice, "
                                               "a.WeAmount, a.ClientPrice, a.ClientAmount, a.DiffAmount, a.Memo "
                                               "from KHSaleChanceDetail a left join JBGoods b on a.GoodsNo = b.GoodsNo "
                                               "where a.SaleChanceNo = ? order by a.DetailNo"),
                                {intEdit == 1 ? QString() : strKeyValue});
        while (q.next()) {
            const int r = dbgDetail->rowCount();
            dbgDetail->insertRow(r);
            auto* goods = new QTableWidgetItem(q.value(1).toString());
            goods->setData(Qt::UserRole, q.value(0));
            dbgDetail->setItem(r, cGoods, goods);
            for (int c = cCPrice; c <= cDiff; ++c) {
                auto* item = new QTableWidgetItem;
                // The select has the goods number ahead of the name, so grid column c is query
                // column c + 1: cCPrice is 1 and reads value 2 (CPrice), cDiff is 8 and reads
                // value 9 (DiffAmount).
                item->setData(Qt::UserRole + 1, Decimal::fromVariant(q.value(c + 1)).toVariant());
                dbgDetail->setItem(r, c, item);
            }
            dbgDetail->setItem(r, cMemo, new QTableWidgetItem(q.value(10).toString()));
            showLine(r);
        }
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
    const bool readOnly = intEdit == 3;
    dbgDetail->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                         : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                               | QAbstractItemView::AnyKeyPressed);
    btAddLine->setEnabled(!readOnly);
    btDeleteLine->setEnabled(!readOnly);
    showTotal();
}

// Redraws a row from its stored figures and never changes them. The goods cell and all figure
// cells must be in place before the call, as none is tested for null. The blocker may nest inside
// a caller's, because it restores the state it found.
void TfrmKHSaleChance::showLine(int row)
{
    const QSignalBlocker quiet(dbgDetail);
    for (int c = cCPrice; c <= cDiff; ++c) {
        QTableWidgetItem* item = dbgDetail->item(row, c);
        const Decimal v = item->data(Qt::UserRole + 1).value<Decimal>();
        const bool cost = c == cCPrice || c == cCAmount;
        // Each figure at its column's scale, right-aligned as in every grid.
        static constexpr int scales[cCount] = {0, 6, 4, 2, 4, 2, 4, 2, 2, 0};
        item->setText(cost && !costVisible ? QStringLiteral("******") : v.toString(scales[c]));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Cost and the worked-out difference are never typed.
        if (cost || c == cDiff)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    }
    dbgDetail->item(row, cGoods)->setFlags(dbgDetail->item(row, cGoods)->flags() & ~Qt::ItemIsEditable);
}

// Adds up the stored differences and rounds only the sum for display: rows of 12.50 and -2.00 give
// 10.50. Whoever removes a row or changes a difference has to call it.
void TfrmKHSaleChance::showTotal()
{
    Decimal total;
    for (int r = 0; r < dbgDetail->rowCount(); ++r)
        total += cellDecimal(dbgDetail, r, cDiff);
    lblDiffTotal->setText(TranslateText(QStringLiteral("报价差额")) + QStringLiteral("：") + total.toString(2));
}

void TfrmKHSaleChance::lineChanged(QTableWidgetItem* item)
{
    const int c = item->column();
    SaleChanceField field;
    switch (c) {
    case cQuantity: field = SaleChanceField::Quantity; break;
    case cWePrice: field = SaleChanceField::WePrice; break;
    case cWeAmount: field = SaleChanceField::WeAmount; break;
    case cClientPrice: field = SaleChanceField::ClientPrice; break;
    case cClientAmount: field = SaleChanceField::ClientAmount; break;
    // Goods, note, cost and difference cells start no recalculation.
    default: return;
    }
    const int row = item->row();
    bool ok = false;
    const Decimal typed = Decimal::fromString(item->text().trimmed(), &ok);
    {
        const QSignalBlocker quiet(dbgDetail);
        // The typed figure is stored before lineOf reads the row, as lineOf would otherwise pick
        // up the old stored value. If the text does not parse, nothing is stored and showLine puts
        // the former figure back: "abc" typed over a quantity of 5 ends as 5 again.
        if (ok)
            item->setData(Qt::UserRole + 1, typed.toVariant());
    }
    SaleChanceLine l = lineOf(dbgDetail, row);
    if (ok)
        ApplySaleChanceChange(l, field);
    const QSignalBlocker quiet(dbgDetail);
    // All figures that may follow from the edit are written back, the edited one included. The
    // unit cost is left out, so typing in a line leaves it as loaded or picked.
    const std::pair<int, Decimal> values[] = {{cCAmount, l.cAmount}, {cWePrice, l.wePrice}, {cWeAmount, l.weAmount},
                                              {cClientPrice, l.clientPrice}, {cClientAmount, l.clientAmount},
                                              {cDiff, l.diffAmount}, {cQuantity, l.quantity}};
    for (const auto& [column, value] : values)
        dbgDetail->item(row, column)->setData(Qt::UserRole + 1, value.toVariant());
    showLine(row);
    showTotal();
}

bool TfrmKHSaleChance::addGoods(const QString& goodsNo, const QString& goodsName, const QVariant& costPrice)
{
    // Goods are compared by number, not by name, and before a row is inserted, so a refusal leaves
    // the grid untouched.
    for (int r = 0; r < dbgDetail->rowCount(); ++r)
        if (dbgDetail->item(r, cGoods)->data(Qt::UserRole).toString() == goodsNo) {
            ShowInfoBox(QStringLiteral("【") + TranslateText(QStringLiteral("该商品")) + QStringLiteral("】")
                        + TranslateText(QStringLiteral("已存在")));
            return false;
        }
    const QSignalBlocker quiet(dbgDetail);
    const int r = dbgDetail->rowCount();
    dbgDetail->insertRow(r);
    auto* goods = new QTableWidgetItem(goodsName);
    goods->setData(Qt::UserRole, goodsNo);
    dbgDetail->setItem(r, cGoods, goods);
    for (int c = cCPrice; c <= cDiff; ++c) {
        auto* item = new QTableWidgetItem;
        // Only the unit cost comes from the picked goods; the other figures start from a default
        // Decimal until the operator types a quantity or a price.
        item->setData(Qt::UserRole + 1, (c == cCPrice ? Decimal::fromVariant(costPrice) : Decimal()).toVariant());
        dbgDetail->setItem(r, c, item);
    }
    dbgDetail->setItem(r, cMemo, new QTableWidgetItem);
    showLine(r);
    dbgDetail->setCurrentCell(r, cQuantity);
    return true;
}

void TfrmKHSaleChance::dbgDetailDblClick()
{
    if (intEdit == 3)
        return;
    DataSet picked;
    if (!FindOrPickGoods(QStringLiteral("GoodsName"), QString(), QString(), picked) || picked.isEmpty())
        return;
    addGoods(picked.value(QStringLiteral("GoodsNo")).toString(), picked.value(QStringLiteral("GoodsName")).toString(),
             picked.hasField(QStringLiteral("CostPrice")) ? picked.value(QStringLiteral("CostPrice")) : QVariant());
}

void TfrmKHSaleChance::N1Click()
{
    if (intEdit == 3 || dbgDetail->currentRow() < 0)
        return;
    // The line leaves only the grid here; the database hears of it when saveChance passes the
    // remaining lines. Removing a row raises no itemChanged, hence the explicit total afterwards.
    dbgDetail->removeRow(dbgDetail->currentRow());
    showTotal();
}

void TfrmKHSaleChance::saveChance()
{
    if (intEdit == 3 || !CheckInput())
        return;
    // Lines are taken in grid order from the stored values, so an operator who sees only "******"
    // still saves the real cost.
    QList<SaleChanceLineRow> lines;
    for (int r = 0; r < dbgDetail->rowCount(); ++r) {
        SaleChanceLineRow row;
        row.goodsNo = dbgDetail->item(r, cGoods)->data(Qt::UserRole).toString();
        row.values = lineOf(dbgDetail, r);
        row.memo = dbgDetail->item(r, cMemo) ? dbgDetail->item(r, cMemo)->text() : QString();
        lines << row;
    }
    const bool isNew = intEdit == 1;
    try {
        ensureEditing();
        prepareSave();
        RecordSave how;
        how.isNew = isNew;
        // The returned key replaces strKeyValue only when the save succeeds. Any exception ends in
        // the message below, with the window open and the typed lines still in the grid.
        strKeyValue = SaveSaleChance(CurrentSession(), *dtsBaseInfo, how, lines);
    } catch (const std::exception& e) {
        ShowSaveFailure(e);
        return;
    }
    SendRefreshList(parentWidget());
    ::WriteUserLog(GOperatorNo, savedLogLine(isNew));
    loadControls();
    ShowInfoBoxTimed(TranslateText(QStringLiteral("保存成功")));
    accept();
}
