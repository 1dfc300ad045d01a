#include "GoodsInfo.h"

#include "BaseDataInstall.h"
#include "DataSet.h"
#include "DataSetSource.h"
#include "DbError.h"
#include "DmBrim.h"
#include "FindOrPick.h"
#include "Globals.h"
#include "GoodsListService.h"
#include "GridExport.h"
#include "Grid/BrimGrid.h"
#include "Language.h"
#include "Main/MainCommands.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "ModuleMeta.h"
#include "PagedQueryModel.h"
#include "PriceStock.h"
#include "RootSet.h"
#include "SelectGoods.h"
#include "UserLog.h"
#include "Workbook.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The report windows the goods list links to, by their main-menu commands.
const char* const kReportCommands[] = {
    "N175",            // 商品采购汇总表
    "N176",            // 商品采购明细表
    "N187",            // 商品销售汇总表
    "N188",            // 商品销售明细表
    "N221",            // 商品销售毛利汇总表
    "N255",            // 商品采购价格分析表
    "N256",            // 商品销售价格分析表
    "NReportStopXS",   // 滞销商品统计表
    "NReportNewSale",  // 新商品进销存统计
};

TfrmMain* MainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<TfrmMain*>(w))
            return m;
    return nullptr;
}

} // namespace

TfrmGoodsInfo::TfrmGoodsInfo(QWidget* parent) : TfrmRootBaseInfo(QStringLiteral("frmGoodsInfo"), parent)
{
    setWindowTitle(QStringLiteral("商品资料"));
    strMDataSQL = QStringLiteral("SQLGoods");
    strWhere = QStringLiteral("1=1");
    strMTableName = QStringLiteral("JBGoods");
    strBTableKey = QStringLiteral("GoodsNo");
    typeTable = {QStringLiteral("JBGoodsType"), QStringLiteral("GoodsTypeNo"), QStringLiteral("GoodsTypeName"),
                 QStringLiteral("ParentNo")};
    // A goods list grows to hundreds of thousands of rows: the first screen must not wait.
    blnPaged = true;
    SetupTypeTree(QStringLiteral("商品类别"));
    suitreeGoodsType = suiTreeType;
    suitreeGoodsType->setObjectName(QStringLiteral("suitreeGoodsType"));
    frmSRootSet = CreateEditor(QStringLiteral("TfrmGoodsEdit"), this);

    // Tool bar: the inherited query becomes the advanced one beside the quick search.
    bQuery->setText(QStringLiteral("高级查询"));
    btBB = new QAction(QStringLiteral("快速查询"), this);
    btBB->setObjectName(QStringLiteral("btBB"));
    ToolButton2 = new QAction(QStringLiteral("导入辅助条码"), this);
    ToolButton2->setObjectName(QStringLiteral("ToolButton2"));
    suipopReport = new QMenu(this);
    suipopReport->setObjectName(QStringLiteral("suipopReport"));
    bbtAA = new QToolButton(this);
    bbtAA->setObjectName(QStringLiteral("bbtAA"));
    bbtAA->setText(QStringLiteral("报表"));
    bbtAA->setMenu(suipopReport);
    bbtAA->setPopupMode(QToolButton::InstantPopup);
    bbtAA->setAutoRaise(true);
    suitbHead->insertWidget(bExcel, bbtAA);
    const QList<QAction*> bar = suitbHead->actions();
    const int queryAt = int(bar.indexOf(bQuery));
    QAction* afterQuery = queryAt >= 0 && queryAt + 1 < bar.size() ? bar.at(queryAt + 1) : nullptr;
    suitbHead->insertAction(afterQuery, btBB);
    suitbHead->insertAction(afterQuery, ToolButton2);

    // Quick-search panel above the grid.
    pnlQuik = new QWidget(this);
    pnlQuik->setObjectName(QStringLiteral("pnlQuik"));
    auto* quick = new QHBoxLayout(pnlQuik);
    quick->setContentsMargins(4, 2, 4, 2);
    suiEdtCode = new QLineEdit(pnlQuik);
    suiEdtCode->setObjectName(QStringLiteral("suiEdtCode"));
    suiEdtName = new QLineEdit(pnlQuik);
    suiEdtName->setObjectName(QStringLiteral("suiEdtName"));
    SpeedButton1 = new QPushButton(QStringLiteral("查询"), pnlQuik);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoDefault(false);
    quick->addWidget(new QLabel(QStringLiteral("商品编号"), pnlQuik));
    quick->addWidget(suiEdtCode);
    quick->addWidget(new QLabel(QStringLiteral("商品名称"), pnlQuik));
    quick->addWidget(suiEdtName);
    quick->addWidget(SpeedButton1);
    quick->addStretch();
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, pnlQuik);
    pnlQuik->hide();

    // The goods list deletes and exports in its own way.
    disconnect(bDeleteOrder, &TBrimAction::execute, this, &TfrmRootBaseInfo::bDeleteOrderExecute);
    disconnect(bExcel, &TBrimAction::execute, this, &TfrmRootBaseInfo::bExcelExecute);
    connect(bDeleteOrder, &TBrimAction::execute, this, &TfrmGoodsInfo::bDeleteOrderExecute);
    connect(bExcel, &TBrimAction::execute, this, &TfrmGoodsInfo::bExcelExecute);
    connect(btBB, &QAction::triggered, this, &TfrmGoodsInfo::btBBClick);
    connect(ToolButton2, &QAction::triggered, this, &TfrmGoodsInfo::ToolButton2Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TfrmGoodsInfo::SpeedButton1Click);

    opgImport = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, QString(), QString(),
                                            QStringLiteral("Excel (*.xlsx *.xls)"));
    };
}

void TfrmGoodsInfo::IniForm()
{
    TfrmRootBaseInfo::IniForm();
    suipopReport->clear();
    for (const char* command : kReportCommands)
        AddReportMenuItem(suipopReport, QLatin1String(command));
}

QAction* TfrmGoodsInfo::AddReportMenuItem(QMenu* menu, const QString& commandName)
{
    const MainCommand* c = FindMainCommand(commandName);
    if (!c)
        return nullptr;
    auto* item = menu->addAction(TranslateText(QString::fromUtf8(c->caption)));
    item->setObjectName(commandName);
    item->setEnabled(static_cast<bool>(WindowFactoryFor(QString::fromUtf8(c->target))));
    connect(item, &QAction::triggered, this, [commandName] {
        if (TfrmMain* main = MainWindow())
            main->runCommand(commandName);
    });
    return item;
}

void MaskCostColumn(TBrimGrid* grid, const QString& field)
{
    const int c = grid->columnIndexOf(field);
    if (c < 0)
        return;
    grid->column(c).displayFormat = HasModuleRight(QStringLiteral("CostPriceView")) ? QStringLiteral("0.###")
                                                                                    : QStringLiteral("******");
    grid->viewport()->update();
}

void TfrmGoodsInfo::initDbGrid(TBrimGrid* grid, const QString& dataNo)
{
    TfrmRootBaseInfo::initDbGrid(grid, dataNo);
    MaskCostColumn(grid, QStringLiteral("CostPrice"));
}

bool TfrmGoodsInfo::CanPrint()
{
    if (!TfrmRootBaseInfo::CanPrint())
        return false;
    if (dtsBaseData->isActive())
        MaskCostFields(*dtsBaseData, QStringLiteral("CostPrice"));
    return true;
}

void TfrmGoodsInfo::bDeleteOrderExecute()
{
    const QVariant key = currentValue(strBTableKey);
    if (rowCount() == 0 || key.isNull() || key.toString().isEmpty())
        return;
    if (hasListField(QStringLiteral("SysFlag")) && currentValue(QStringLiteral("SysFlag")).toInt() == 1) {
        ShowErrorBox(TranslateText(QStringLiteral("系统默认，不能删除")));
        return;
    }
    if (AskQuestionBox(TranslateText(QStringLiteral("确实要删除该资料吗？"))) != mrYes)
        return;
    ::WriteUserLog(GOperatorNo, TranslateText(QStringLiteral("删除")) + QLatin1Char(' ') + strModuleCName + key.toString());
    if (!DeleteGoods(DMFM->PADOConnetion1, key.toString())) {
        ShowInfoBox(TranslateText(QStringLiteral("该记录可能已经发生业务关系！不能删除")));
        return;
    }
    // The row that took the deleted one's place becomes current (the last row when
    // the deleted one was last).
    const int row = currentRow();
    RefreshList();
    if (rowCount() > 0)
        setCurrentRow(qMin(row, rowCount() - 1));
}

void TfrmGoodsInfo::SpeedButton1Click()
{
    if (strBSQL.isEmpty())
        return;
    QVariantList values;
    const QString condition = GoodsQuickSearchCondition(suiEdtCode->text(), suiEdtName->text(), values);
    if (OpenList(condition, values) && rowCount() > 0)
        setCurrentRow(0);
}

void TfrmGoodsInfo::btBBClick()
{
    pnlQuik->setVisible(!pnlQuik->isVisible());
    if (pnlQuik->isVisible())
        suiEdtCode->setFocus();
}

void TfrmGoodsInfo::bExcelExecute()
{
    ExportGrid(dbgBaseInfo, windowTitle());
    // Then the extra barcodes, in the columns the import reads back.
    DataSet barCodes;
    try {
        barCodes.open(DMFM->PADOConnetion1,
                      QStringLiteral("select GoodsCode, a.BarCode, UnitType from JBGoodsBarCode a "
                                     "left join JBGoods b on a.GoodsNo=b.GoodsNo order by b.GoodsCode, a.BarCode"));
        ExportDataSet(&barCodes, TranslateText(QStringLiteral("辅助条码")));
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    } catch (const report::ExportError& e) {
        ShowErrorBox(e.text);
    }
}

void TfrmGoodsInfo::ToolButton2Click()
{
    const QString file = opgImport ? opgImport(this) : QString();
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    try {
        const report::Sheet sheet = report::ReadWorkbook(file);
        ImportExtraBarCodes(DMFM->PADOConnetion1, sheet.toRowSource());
    } catch (const BarCodeImportError& e) {
        ShowErrorBox(e.text);
    } catch (const report::ExportError& e) {
        ShowErrorBox(e.text);
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
}

void InstallGoodsListWindows()
{
    RegisterWindowFactory(QStringLiteral("TfrmGoodsInfo"), [](QWidget* owner, int) { return new TfrmGoodsInfo(owner); });
    RegisterSelectDialog(QStringLiteral("Goods"), [] { return new TfrmSelectGoodsOne; });
}
