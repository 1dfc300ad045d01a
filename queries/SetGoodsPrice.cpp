#include "SetGoodsPrice.h"

#include "CurrentSession.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "DbError.h"
#include "FailureText.h"
#include "records/GoodsPrices.h"
#include "Grid/BrimGrid.h"
#include "Language.h"
#include "MessageBox.h"
#include "Rights.h"

#include <QAbstractItemDelegate>
#include <QToolButton>

QueryDescriptor GoodsPriceDescriptor()
{
    QueryDescriptor d;
    d.className = QStringLiteral("TfrmSetGoodsPrice");
    d.caption = QStringLiteral("设置商品价格");
    d.moduleSql = QStringLiteral("SqlSetGoodsPrice");
    d.keyField = QStringLiteral("GoodsNo");
    d.defaultOrder = {{QStringLiteral("GoodsCode")}};
    d.readAll = true;
    d.filters = {{QStringLiteral("商品编号"), QStringLiteral("GoodsCode"), 23, 0, QueryFilter::Edit, {}, {},
                  QStringLiteral("suiEdtOrderNo")},
                 {QStringLiteral("商品名称"), QStringLiteral("GoodsName"), 23, 0, QueryFilter::Edit, {}, {},
                  QStringLiteral("suiEdit1")}};
    d.hiddenButtons = {QStringLiteral("bbtCC"), QStringLiteral("bbtBB"), QStringLiteral("bbtAA"),
                       QStringLiteral("suitbPrint"), QStringLiteral("suitbExcel"), QStringLiteral("pnlQueryExplain")};
    return d;
}

void InstallGoodsPriceWindow()
{
    RegisterQueryWindow(GoodsPriceDescriptor(), {}, [](const QueryDescriptor& d, QWidget* owner) -> TfrmRootReport* {
        return new TfrmSetGoodsPrice(d, owner);
    });
}

TfrmSetGoodsPrice::TfrmSetGoodsPrice(const QueryDescriptor& descriptor, QWidget* parent)
    : TfrmRootReport(descriptor, parent)
{
    // The document button of the base becomes the save button.
    tbC->setText(QStringLiteral("保 存"));
    disconnect(tbC, &QToolButton::clicked, this, nullptr);
    connect(tbC, &QToolButton::clicked, this, &TfrmSetGoodsPrice::tbCClick);
    rowsModel_ = new DataSetModel(dtsRows, this);
}

void TfrmSetGoodsPrice::IniForm()
{
    TfrmRootReport::IniForm();
    setToolButtonVisible(tbC, true);
    tbC->setEnabled(true);
    dbgReport->setReadOnly(false);
}

void TfrmSetGoodsPrice::dtsReportAfterOpen()
{
    // The grid shows the rows held in the data set, so edits stay in the window until
    // they are stored.
    if (dbgReport->sourceModel() != rowsModel_)
        dbgReport->setSourceModel(rowsModel_);
    TfrmRootReport::dtsReportAfterOpen();
}

void TfrmSetGoodsPrice::initDbGrid(TBrimGrid* grid, const QString& dataNo)
{
    TfrmRootReport::initDbGrid(grid, dataNo);
    if (grid != dbgReport)
        return;
    // A price cell takes a number of the column's scale, nothing else.
    QList<TBrimGridColumn> columns = grid->columns();
    for (TBrimGridColumn& c : columns) {
        const int f = dtsRows->fieldIndex(c.fieldName);
        if (f < 0 || dtsRows->fieldDef(f).kind != FieldKind::Decimal)
            continue;
        c.editor = TBrimGridColumn::NumberEditor;
        c.decimals = dtsRows->fieldDef(f).scale >= 0 ? dtsRows->fieldDef(f).scale : -1;
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    grid->setColumns(columns);
}

// True when there is nothing unsaved to lose or the operator agrees to lose it.
bool TfrmSetGoodsPrice::unsavedMayGo(const QString& question)
{
    if (!dtsRows->isActive() || (!dtsRows->hasPendingChanges() && !dtsRows->isModified()))
        return true;
    return AskQuestionBox(TranslateText(question)) == mrYes;
}

bool TfrmSetGoodsPrice::FormCloseQuery()
{
    return unsavedMayGo(QStringLiteral("数据没有保存，确实要退出吗？"));
}

bool TfrmSetGoodsPrice::RowsMayBeReplaced()
{
    return unsavedMayGo(QStringLiteral("数据没有保存，确实要重新查询吗？"));
}

QStringList TfrmSetGoodsPrice::priceFields() const
{
    QStringList fields;
    for (const TBrimGridColumn& c : dbgReport->columns())
        if (!c.readOnly && dtsRows->hasField(c.fieldName))
            fields << c.fieldName;
    return fields;
}

void TfrmSetGoodsPrice::tbCClick()
{
    // An open cell editor hands its text to the row first (the tool button takes no
    // focus from it, so nothing else would). Widgets of the viewport that are no editor
    // of the view are passed over by commitData and closeEditor.
    for (QWidget* editor : dbgReport->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (editor->isHidden())
            continue;   // an editor already closed
        QMetaObject::invokeMethod(dbgReport, "commitData", Q_ARG(QWidget*, editor));
        if (!editor->isHidden())   // the view may have closed it on the change
            QMetaObject::invokeMethod(dbgReport, "closeEditor", Q_ARG(QWidget*, editor),
                                      Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
    if (!dtsRows->isActive())
        return;
    dtsRows->setFiltered(false);
    dtsRows->setFilter(QStringLiteral("GoodsNo<>Null And GoodsCode<>Null"));
    dtsRows->setFiltered(true);
    try {
        SaveGoodsPrices(CurrentSession(), *dtsRows, priceFields());
    } catch (const DbError& e) {
        // A missing right or a set older than the program is refused in its own words,
        // before anything was tried.
        if (IsNoRightError(e) || IsOlderSetError(e))
            ShowInfoBox(e.message());
        else
            ShowInfoBox(TranslateText(QStringLiteral("保存失败")), ServerReason(e));
        return;
    } catch (const DataSetError& e) {
        ShowInfoBox(TranslateText(QStringLiteral("保存失败")), e.text());
        return;
    }
    ShowInfoBoxTimed(TranslateText(QStringLiteral("保存成功")));
}
