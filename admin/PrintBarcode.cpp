#include "PrintBarcode.h"

#include "BaseData.h"
#include "DataSet.h"
#include "DbError.h"
#include "DataSetModel.h"
#include "FindOrPick.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "GridExport.h"
#include "IniFile.h"
#include "Language.h"
#include "MessageBox.h"
#include "RowSource.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString tr8(const char* text)
{
    return TranslateText(QString::fromUtf8(text));
}

std::optional<Decimal> decimalOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    bool ok = false;
    const Decimal d = Decimal::fromVariant(v, &ok);
    return ok ? std::optional<Decimal>(d) : std::nullopt;
}

QString labelEncoding()
{
    const QString ini = GIniFileName.isEmpty() ? DefaultIniFileName() : GIniFileName;
    return LabelEncoding(ReadIniString(ini, QStringLiteral("SysSet"), QStringLiteral("TextFileEncoding")));
}

void addListFields(DataSet* ds)
{
    ds->addField(QStringLiteral("GoodsCode"), FieldKind::Text, 50);
    ds->addField(QStringLiteral("GoodsName"), FieldKind::Text, 200);
    ds->addField(QStringLiteral("Model"), FieldKind::Text, 100);
    ds->addField(QStringLiteral("BaseUnit"), FieldKind::Text, 20);
    ds->addField(QStringLiteral("BRefPrice"), FieldKind::Decimal, 18, 4);
    ds->addField(QStringLiteral("SRefPrice"), FieldKind::Decimal, 18, 4);
    ds->addField(QStringLiteral("BarCode"), FieldKind::Text, 50);
    ds->addField(QStringLiteral("Num"), FieldKind::Integer);
    ds->addField(QStringLiteral("i"), FieldKind::Integer);
    ds->createDataSet();
}

} // namespace

TfrmOutChengType::TfrmOutChengType(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmOutChengType"), parent)
{
    setWindowTitle(QStringLiteral("选择导出类型"));
    auto* all = new QVBoxLayout(this);
    cmbType = new QComboBox(this);
    for (const ScaleBrandInfo& b : ScaleBrands())
        cmbType->addItem(QString::fromUtf8(b.item), int(b.brand));
    all->addWidget(cmbType);
    auto* row = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    row->addStretch();
    row->addWidget(btnOK);
    row->addWidget(btnCancel);
    all->addLayout(row);
    // Either button only closes: the brand shown is the one used.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

ScaleBrand TfrmOutChengType::brand() const
{
    return ScaleBrand(cmbType->currentData().toInt());
}

TfrmPrintBarcode::TfrmPrintBarcode(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmPrintBarcode"), parent)
{
    setWindowTitle(QStringLiteral("条码打印"));
    askSaveFile = [this](const QString& title, const QString& filter, const QString& extension) {
        QFileDialog dialog(this, title, QString(), filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(extension.mid(1));
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                        : QString();
    };
    dtsList = new DataSet(this);
    dtsList->setObjectName(QStringLiteral("dtsList"));
    addListFields(dtsList);
    const char* captions[][2] = {{"GoodsCode", "商品编号"}, {"GoodsName", "商品名称"}, {"BarCode", "条形码"},
                                 {"BaseUnit", "基本单位"},  {"Model", "规格"},         {"Num", "打印数"},
                                 {"BRefPrice", "参考进价"}, {"SRefPrice", "参考销价"}};
    dtsPrint = new DataSet(this);
    dtsPrint->setObjectName(QStringLiteral("dtsPrint"));
    addListFields(dtsPrint);
    frDBDataSet1 = dtsPrint;

    auto* all = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    edtGoods = new QLineEdit(this);
    edtGoods->setPlaceholderText(TranslateText(QStringLiteral("输入编号或名称按回车")));
    edtGoods->setToolTip(edtGoods->placeholderText());
    btnPick = new QPushButton(QStringLiteral("选商品"), this);
    btnDelete = new QPushButton(QStringLiteral("删除行"), this);
    btnPrint = new QPushButton(QStringLiteral("打印"), this);
    btnExcel = new QPushButton(QStringLiteral("导出"), this);
    btnLabels = new QPushButton(QStringLiteral("导出打印"), this);
    btnScale = new QPushButton(QStringLiteral("导出电子称"), this);
    btnExit = new QPushButton(QStringLiteral("退出"), this);
    bar->addWidget(edtGoods, 1);
    for (QPushButton* b : {btnPick, btnDelete, btnPrint, btnExcel, btnLabels, btnScale, btnExit})
        bar->addWidget(b);
    all->addLayout(bar);
    dbgList = new TBrimGrid(this);
    dbgList->setObjectName(QStringLiteral("dbgList"));
    dbgList->setSourceModel(new DataSetModel(dtsList, dbgList));
    QList<TBrimGridColumn> columns;
    for (const auto& c : captions) {
        TBrimGridColumn col;
        col.fieldName = QString::fromLatin1(c[0]);
        col.title = QString::fromUtf8(c[1]);
        const QString f = col.fieldName;
        col.readOnly = f == QLatin1String("BarCode") || f == QLatin1String("BaseUnit") || f == QLatin1String("Model");
        col.width = f == QLatin1String("GoodsName") ? 180 : f == QLatin1String("BarCode") ? 120 : 90;
        if (f.endsWith(QLatin1String("Price"))) {
            col.decimals = 2;
            col.alignment = Qt::AlignRight | Qt::AlignVCenter;
        }
        if (f == QLatin1String("Num"))
            col.alignment = Qt::AlignRight | Qt::AlignVCenter;
        columns << col;
    }
    dbgList->setColumns(columns);
    all->addWidget(dbgList, 1);
    resize(1140, 460);

    btnPrint->setMenu(suiPrintMenu);
    connect(edtGoods, &QLineEdit::returnPressed, this, &TfrmPrintBarcode::btnPickClick);
    connect(btnPick, &QPushButton::clicked, this, &TfrmPrintBarcode::btnPickClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmPrintBarcode::btnDeleteClick);
    connect(btnExcel, &QPushButton::clicked, this, &TfrmPrintBarcode::btnExcelClick);
    connect(btnLabels, &QPushButton::clicked, this, &TfrmPrintBarcode::btnLabelsClick);
    connect(btnScale, &QPushButton::clicked, this, &TfrmPrintBarcode::btnScaleClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    edtGoods->setProperty("ownEnter", true);
}

void TfrmPrintBarcode::IniForm()
{
    TfrmRootDialog::IniForm();
    try {
        LoadPrintMenu();
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
}

void TfrmPrintBarcode::btnPickClick()
{
    DataSet goods;
    if (!FindOrPickGoods(QStringLiteral("GoodsCode"), edtGoods->text().trimmed(), QStringLiteral("1=1"), goods)
        || goods.isEmpty())
        return;
    ++running_;
    dtsList->append();
    for (const char* f : {"GoodsCode", "GoodsName", "Model", "BaseUnit", "BRefPrice", "SRefPrice", "BarCode"}) {
        const QString name = QString::fromLatin1(f);
        dtsList->setValue(name, goods.fieldIndex(name) >= 0 ? goods.value(name) : QVariant());
    }
    dtsList->setValue(QStringLiteral("Num"), 1);
    dtsList->setValue(QStringLiteral("i"), running_);
    dtsList->post();
    edtGoods->clear();
    edtGoods->setFocus();
}

void TfrmPrintBarcode::btnDeleteClick()
{
    if (!dtsList->isEmpty())
        dtsList->deleteRecord();
}

void TfrmPrintBarcode::finishEditing()
{
    // A number typed into a cell counts even while its editor is still open.
    const QModelIndex current = dbgList->currentIndex();
    if (QWidget* editor = dbgList->indexWidget(current)) {
        QAbstractItemDelegate* delegate = dbgList->itemDelegateForIndex(current);
        emit delegate->commitData(editor);
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    dtsList->checkBrowseMode();
}

QList<LabelRow> TfrmPrintBarcode::labelRows() const
{
    QList<LabelRow> rows;
    for (int r = 0; r < dtsList->recordCount(); ++r) {
        auto value = [&](const QString& f) { return dtsList->valueAt(r, dtsList->fieldIndex(f)); };
        auto text = [&](const char* f) { return value(QString::fromLatin1(f)).toString(); };
        LabelRow row;
        row.goodsCode = text("GoodsCode");
        row.goodsName = text("GoodsName");
        row.model = text("Model");
        row.baseUnit = text("BaseUnit");
        row.barCode = text("BarCode");
        row.bRefPrice = decimalOf(value(QStringLiteral("BRefPrice")));
        row.sRefPrice = decimalOf(value(QStringLiteral("SRefPrice")));
        row.num = qMax(0, value(QStringLiteral("Num")).toInt());
        rows << row;
    }
    return rows;
}

bool TfrmPrintBarcode::BuildPrintRows()
{
    finishEditing();
    dtsPrint->disableControls();
    dtsPrint->setSort(QString());
    while (!dtsPrint->isEmpty()) {
        dtsPrint->first();
        dtsPrint->deleteRecord();
    }
    for (const LabelRow& r : labelRows()) {
        for (int i = 0; i < r.num; ++i) {
            dtsPrint->append();
            dtsPrint->setValue(QStringLiteral("GoodsCode"), r.goodsCode);
            dtsPrint->setValue(QStringLiteral("GoodsName"), r.goodsName);
            dtsPrint->setValue(QStringLiteral("Model"), r.model);
            dtsPrint->setValue(QStringLiteral("BaseUnit"), r.baseUnit);
            if (r.bRefPrice)
                dtsPrint->setValue(QStringLiteral("BRefPrice"), QVariant::fromValue(*r.bRefPrice));
            if (r.sRefPrice)
                dtsPrint->setValue(QStringLiteral("SRefPrice"), QVariant::fromValue(*r.sRefPrice));
            // A goods without barcode prints its code as the barcode.
            const QString bar = r.barCode.trimmed();
            dtsPrint->setValue(QStringLiteral("BarCode"), bar.isEmpty() ? r.goodsCode : bar);
            dtsPrint->setValue(QStringLiteral("Num"), 1);
            dtsPrint->post();
        }
    }
    dtsPrint->setSort(QStringLiteral("BarCode"));
    dtsPrint->first();
    dtsPrint->enableControls();
    return !dtsPrint->isEmpty();
}

void TfrmPrintBarcode::PrintMenuClick(QAction* item)
{
    if (!item)
        return;
    if (item->objectName() != QLatin1String("Designer") && !BuildPrintRows())
        return;
    if (item->objectName() == QLatin1String("Designer"))
        BuildPrintRows();
    // Labels are printed by everyone who may open the window.
    bPrint->Tag = 1;
    setEnabled(false);
    TfrmRootDialog::PrintMenuClick(item);
    setEnabled(true);
}

void TfrmPrintBarcode::btnExcelClick()
{
    finishEditing();
    if (dtsList->isEmpty()) {
        ShowInfoBox(tr8("没有可导出的数据"));
        return;
    }
    const QStringList titles = {QStringLiteral("条形码"), QStringLiteral("商品编号"), QStringLiteral("规格"),
                                QStringLiteral("基本单位"), QStringLiteral("商品名称"), QStringLiteral("参考进价"),
                                QStringLiteral("参考销价")};
    QStringList translated;
    for (const QString& t : titles)
        translated << TranslateText(t);
    report::MemoryRowSource rows(translated);
    for (const LabelRow& r : labelRows()) {
        auto price = [](const std::optional<Decimal>& p) { return p ? QVariant::fromValue(*p) : QVariant(); };
        for (int i = 0; i < r.num; ++i)
            rows.appendRow({r.barCode, r.goodsCode, r.model, r.baseUnit, r.goodsName, price(r.bRefPrice), price(r.sRefPrice)});
    }
    ExportDataSet(rows, windowTitle(), tr8("导出文件"));
}

void TfrmPrintBarcode::btnLabelsClick()
{
    finishEditing();
    const QString chosen = askSaveFile(tr8("保存导出文件"), QStringLiteral("Text files (*.txt)"), QStringLiteral(".txt"));
    if (chosen.isEmpty())
        return;
    // The three files go into the chosen file's folder; its own name is not used.
    const QDir folder = QFileInfo(chosen).absoluteDir();
    const LabelFiles files = MakeLabelFiles(labelRows());
    const QString encoding = labelEncoding();
    const QPair<const char*, const QStringList*> parts[] = {
        {"Style.txt", &files.style}, {"Price.txt", &files.price}, {"BarCode.txt", &files.barCode}};
    for (const auto& [name, lines] : parts) {
        QString error;
        const QString file = folder.filePath(QString::fromLatin1(name));
        if (!WriteBytesFile(file, EncodeLines(*lines, encoding), &error)) {
            ShowErrorBox(tr8("导出") + tr8("失败") + QStringLiteral("！") + file + QStringLiteral("：") + error);
            return;
        }
    }
    ShowInfoBox(tr8("已导出的数量") + QStringLiteral("：") + QString::number(files.total));
}

void TfrmPrintBarcode::btnScaleClick()
{
    finishEditing();
    const QList<LabelRow> rows = labelRows();
    if (rows.isEmpty())
        return;
    const QString refusal = ScaleRowsRefusal(rows);
    if (!refusal.isEmpty()) {
        ShowInfoBox(refusal);
        return;
    }
    TfrmOutChengType chooser(this);
    ShowModal(&chooser);
    const ScaleBrand brand = chooser.brand();
    const ScaleBrandInfo* info = nullptr;
    for (const ScaleBrandInfo& b : ScaleBrands())
        if (b.brand == brand)
            info = &b;
    const QString file = askSaveFile(tr8("保存导出文件"), QString::fromLatin1(info->filter), QString::fromLatin1(info->extension));
    if (file.isEmpty())
        return;
    const QString failed = tr8("导出") + tr8("失败") + QStringLiteral("！") + tr8("电子秤货品代码只能用数字编码")
                           + QStringLiteral(".");
    // A brand without a layout keeps its entry and writes nothing.
    if (!info->hasLayout) {
        ShowInfoBox(failed);
        return;
    }
    QString error;
    if (!WriteBytesFile(file, EncodeLines(ScaleLines(brand, rows), labelEncoding()), &error)) {
        ShowErrorBox(failed + QLatin1Char(' ') + file + QStringLiteral("：") + error);
        return;
    }
    ShowInfoBox(QStringLiteral("【") + tr8("电子秤数据") + QStringLiteral("】") + tr8("导出") + tr8("成功") + QStringLiteral("！"));
}
