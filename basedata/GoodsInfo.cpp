/*
 * Configures the shared base-data list for table JBGoods and puts its own code where goods differ:
 * deleting, exporting, hiding costs and importing barcodes. The constructor fills the inherited
 * query, key and category settings, builds the quick-search panel and rewires two tool-bar
 * actions; IniForm later adds the report menu. Deleting and importing run through service
 * functions on the current session, and their failures come back as exceptions that the slots turn
 * into message boxes. InstallGoodsListWindows makes the window and the goods picker available by
 * name.
 */
#include "GoodsInfo.h"

#include "CurrentSession.h"
#include "FailureText.h"
#include "records/GoodsService.h"
#include "BaseDataInstall.h"
#include "DataSet.h"
#include "DataSetSource.h"
#include "DbError.h"
#include "DmBrim.h"
#include "FindOrPick.h"
#include "Globals.h"
#include "records/GoodsListService.h"
#include "GridExport.h"
#include "Grid/BrimGrid.h"
#include "Language.h"
#include "Main/MainCommands.h"
#include "MessageBox.h"
#include "DataRoutines.h"
#include "PagedQueryModel.h"
#include "QuickSearch.h"
#include "ReportLinks.h"
#include "RootSet.h"
#include "SelectGoods.h"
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
    // A second name for the inherited tree, not a second widget; the object name is changed so
    // that findChild can find it as suitreeGoodsType.
    suitreeGoodsType = suiTreeType;
    suitreeGoodsType->setObjectName(QStringLiteral("suitreeGoodsType"));
    // The card is created by class name inside a function, so this list compiles without the
    // card's header.
    setEditorMaker([this] { return CreateEditor(QStringLiteral("TfrmGoodsEdit"), this); });

    // Tool bar: the inherited query becomes the advanced one beside the quick search.
    bQuery->setText(QStringLiteral("高级查询"));
    ToolButton2 = new QAction(QStringLiteral("导入辅助条码"), this);
    ToolButton2->setObjectName(QStringLiteral("ToolButton2"));
    suipopReport = ReportDropDown(this);
    bbtAA = findChild<QAction*>(QStringLiteral("bbtAA"));
    const QList<QAction*> bar = suitbHead->actions();
    // Looks up the action behind bQuery before anything new is inserted. With bar [A, bQuery, C]
    // that is C. If bQuery is last or absent the result is null, and insertAction then appends at
    // the end.
    const int queryAt = int(bar.indexOf(bQuery));
    QAction* afterQuery = queryAt >= 0 && queryAt + 1 < bar.size() ? bar.at(queryAt + 1) : nullptr;
    // Quick-search panel above the grid.
    pnlQuik = new TQuickSearchPanel(this, afterQuery, "suiEdtCode", "suiEdtName");
    pnlQuik->setCaptions(QStringLiteral("商品编号"), QStringLiteral("商品名称"));
    pnlQuik->codeField = QStringLiteral("a.GoodsCode");
    pnlQuik->nameField = QStringLiteral("a.GoodsName");
    // These members point at the panel's own controls; nothing new is created for them.
    btBB = pnlQuik->btBB;
    suiEdtCode = pnlQuik->edtCode;
    suiEdtName = pnlQuik->edtName;
    SpeedButton1 = pnlQuik->SpeedButton1;
    suitbHead->insertAction(afterQuery, ToolButton2);

    // The goods list deletes and exports in its own way.
    disconnect(bDeleteOrder, &TBrimAction::execute, this, &TfrmRootBaseInfo::bDeleteOrderExecute);
    disconnect(bExcel, &TBrimAction::execute, this, &TfrmRootBaseInfo::bExcelExecute);
    // The inherited connections had to go first: with both in place one click would run two
    // handlers.
    connect(bDeleteOrder, &TBrimAction::execute, this, &TfrmGoodsInfo::bDeleteOrderExecute);
    connect(bExcel, &TBrimAction::execute, this, &TfrmGoodsInfo::bExcelExecute);
    connect(ToolButton2, &QAction::triggered, this, &TfrmGoodsInfo::ToolButton2Click);

    // The default chooser. It returns an empty string on cancel, which ToolButton2Click takes as
    // nothing to import.
    opgImport = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, QString(), QString(),
                                            FileDialogFilter(QStringLiteral("Excel 文件"), QStringLiteral("*.xlsx *.xls")));
    };
}

void TfrmGoodsInfo::IniForm()
{
    TfrmRootBaseInfo::IniForm();
    QStringList commands;
    for (const char* command : kReportCommands)
        commands << QLatin1String(command);
    SetReportMenuItems(suipopReport, commands);
}

// Changes the display format alone, so code reading the data set still gets the real cost. A grid
// without the field is left as it is.
void MaskCostColumn(TBrimGrid* grid, const QString& field)
{
    const int c = grid->columnIndexOf(field);
    if (c < 0)
        return;
    grid->column(c).displayFormat = HasModuleRight(QStringLiteral("CostPriceView")) ? QStringLiteral("0.###")
                                                                                    : QStringLiteral("******");
    grid->viewport()->update();
}

// Masking follows the base method, so it overrides whatever format that gave the cost column.
void TfrmGoodsInfo::initDbGrid(TBrimGrid* grid, const QString& dataNo)
{
    TfrmRootBaseInfo::initDbGrid(grid, dataNo);
    MaskCostColumn(grid, QStringLiteral("CostPrice"));
}

// Answering yes has a side effect: the cost field of the open data set is masked too, because the
// grid's format does not touch the data a printout may read. A refusal by the base class leaves
// the data alone.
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
    // The flag is tested only if the list has that field. A null flag converts to 0, so such a
    // goods counts as deletable.
    if (hasListField(QStringLiteral("SysFlag")) && currentValue(QStringLiteral("SysFlag")).toInt() == 1) {
        ShowErrorBox(TranslateText(QStringLiteral("系统默认，不能删除")));
        return;
    }
    if (AskQuestionBox(TranslateText(QStringLiteral("确实要删除该资料吗？"))) != mrYes)
        return;
    try {
        // A DbError ends the slot in the handler below, so a failed delete is neither logged nor
        // followed by a refresh.
        DeleteGoodsRecord(CurrentSession(), key.toString());
    } catch (const DbError& e) {
        ShowDeleteFailure(e);
        return;
    }
    // Logged once the delete is committed; a refused delete is no deletion.
    ::WriteUserLog(GOperatorNo, TranslateText(QStringLiteral("删除")) + QLatin1Char(' ') + strModuleCName + key.toString());
    // The row that took the deleted one's place becomes current (the last row when
    // the deleted one was last).
    const int row = currentRow();
    RefreshList();
    // With 10 rows, deleting row 9 leaves 9 rows and qMin(9, 8) selects row 8; deleting row 3
    // selects row 3 again. An emptied list selects nothing.
    if (rowCount() > 0)
        setCurrentRow(qMin(row, rowCount() - 1));
}

void TfrmGoodsInfo::SpeedButton1Click()
{
    pnlQuik->search();
}

void TfrmGoodsInfo::btBBClick()
{
    pnlQuik->toggle();
}

void TfrmGoodsInfo::bExcelExecute()
{
    ExportGrid(dbgBaseInfo, windowTitle());
    // Then the extra barcodes, in the columns the import reads back.
    DataSet barCodes;
    // The left join keeps an extra barcode that has no matching goods row; its GoodsCode comes out
    // empty. Sorting by code keeps the barcodes of one goods together.
    try {
        barCodes.open(DMFM->PADOConnetion1,
                      QStringLiteral("select GoodsCode, a.BarCode, UnitType from JBGoodsBarCode a "
                                     "left join JBGoods b on a.GoodsNo=b.GoodsNo order by b.GoodsCode, a.BarCode"));
        // A second file: its dialog says so; cancelling it keeps the goods file just written.
        ExportDataSet(&barCodes, TranslateText(QStringLiteral("辅助条码")),
                      TranslateText(QStringLiteral("导出辅助条码（第二个文件）")));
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
        // The workbook is read before the import is called, so a file that cannot be read changes
        // nothing in the database.
        const report::Sheet sheet = report::ReadWorkbook(file);
        ImportExtraBarCodes(CurrentSession(), sheet.toRowSource());
    } catch (const BarCodeImportError& e) {
        ShowErrorBox(e.text);
    } catch (const report::ExportError& e) {
        ShowErrorBox(e.text);
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
}

// Has to run before the window or the picker is asked for by name. The window factory ignores its
// second argument and builds a new window for the given owner on each call.
void InstallGoodsListWindows()
{
    RegisterWindowFactory(QStringLiteral("TfrmGoodsInfo"), [](QWidget* owner, int) { return new TfrmGoodsInfo(owner); });
    RegisterSelectDialog(QStringLiteral("Goods"), [] { return new TfrmSelectGoodsOne; });
}
