#include "QTSaleCheck.h"

#include "DataSet.h"
#include "DataSetModel.h"
#include "DbError.h"
#include "DmBrim.h"
#include "GridExport.h"
#include "Grid/BrimGrid.h"
#include "Language.h"
#include "MessageBox.h"
#include "counter/DayCloseService.h"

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
    suiButton2 = new QPushButton(QStringLiteral("退 出"), this);
    suiButton2->setObjectName(QStringLiteral("suiButton2"));
    auto* all = new QVBoxLayout(this);
    all->addWidget(DBGridEh1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(suiButton1);
    buttons->addWidget(suiButton2);
    all->addLayout(buttons);
    resize(760, 420);
    connect(suiButton1, &QPushButton::clicked, this, &TfrmQTSaleCheck::suiButton1Click);
    connect(suiButton2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmQTSaleCheck::showEvent(QShowEvent* event)
{
    TfrmRootDialog::showEvent(event);
    if (dtsQTSaleCheck->isActive())
        return;
    try {
        dtsQTSaleCheck->open(DMFM->PADOConnetion1, DayCloseService::NegativeStockSql());
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
        return;
    }
    auto* model = new DataSetModel(dtsQTSaleCheck, this);
    model->setReadOnly(true);
    DBGridEh1->setSourceModel(model);
    initDbGrid(DBGridEh1, QStringLiteral("SQLQTSaleCheck"));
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
