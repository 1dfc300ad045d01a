/*
 * Lists the rows of DayCloseService::NegativeStockSql() in a read-only grid and lets the user
 * export or print them. The constructor builds the widgets and names the data set as the print
 * source, but runs no query. The first show opens the data set and then attaches the model, the
 * columns and the print menu. Export and print each check that the data set is open before they
 * act.
 */
#include "QTSaleCheck.h"

#include "DataSet.h"
#include "DataSetModel.h"
#include "DbError.h"
#include "DmBrim.h"
#include "GridExport.h"
#include "Grid/BrimGrid.h"
#include "Language.h"
#include "ListTemplate.h"
#include "MessageBox.h"
#include "countersales/DayCloseService.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmQTSaleCheck::TfrmQTSaleCheck(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmQTSaleCheck"), parent)
{
    setWindowTitle(QStringLiteral("零售数据检查"));
    dtsQTSaleCheck = new DataSet(this);
    DBGridEh1 = new TBrimGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setReadOnly(true);
    suiButton1 = new QPushButton(QStringLiteral("导 出"), this);
    suiButton1->setObjectName(QStringLiteral("suiButton1"));
    suiBtPrint = new QPushButton(QStringLiteral("打 印"), this);
    suiBtPrint->setObjectName(QStringLiteral("suiBtPrint"));
    suiBtPrint->setMenu(suiPrintMenu);
    suiButton2 = new QPushButton(QStringLiteral("退 出"), this);
    suiButton2->setObjectName(QStringLiteral("suiButton2"));
    auto* all = new QVBoxLayout(this);
    all->addWidget(DBGridEh1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(suiButton1);
    buttons->addWidget(suiBtPrint);
    buttons->addWidget(suiButton2);
    all->addLayout(buttons);
    resize(760, 420);
    connect(suiButton1, &QPushButton::clicked, this, &TfrmQTSaleCheck::suiButton1Click);
    connect(suiButton2, &QPushButton::clicked, this, &QDialog::reject);
    frDBDataSet1 = dtsQTSaleCheck;
    report::OfferDefaultListPrint(this, DBGridEh1);
}

void TfrmQTSaleCheck::showEvent(QShowEvent* event)
{
    TfrmRootDialog::showEvent(event);
    // Once the data set is open, showing the dialog again keeps its rows and does not stack a
    // second model on the grid.
    if (dtsQTSaleCheck->isActive())
        return;
    try {
        dtsQTSaleCheck->open(DMFM->PADOConnetion1, DayCloseService::NegativeStockSql());
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
        return;
    }
    // Reached only after a successful open, so a failed query leaves the grid without a model and
    // the print menu unloaded.
    auto* model = new DataSetModel(dtsQTSaleCheck, this);
    model->setReadOnly(true);
    DBGridEh1->setSourceModel(model);
    initDbGrid(DBGridEh1, QStringLiteral("SQLQTSaleCheck"));
    LoadPrintMenu();
}

bool TfrmQTSaleCheck::CanPrint()
{
    // Printing needs at least one row, while the export below asks only that the data set be open.
    if (!dtsQTSaleCheck->isActive() || dtsQTSaleCheck->isEmpty()) {
        ShowInfoBox(TranslateText(QStringLiteral("没有可打印的数据")));
        return false;
    }
    return true;
}

void TfrmQTSaleCheck::suiButton1Click()
{
    if (!dtsQTSaleCheck->isActive())
        return;
    QString fileName;
    AskExportFileName(windowTitle(), fileName, TranslateText(QStringLiteral("导出数据")));
    try {
        ExportGridToFile(DBGridEh1, fileName, windowTitle());
    } catch (const report::ExportError& e) {
        ShowErrorBox(e.text);
    }
}
