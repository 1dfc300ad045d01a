#include "JHPay.h"

#include "BaseData.h"
#include "CurrentSession.h"
#include "DataRoutines.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "DataSetRoutines.h"
#include "DbError.h"
#include "Decimal.h"
#include "DmBrim.h"
#include "DocumentLookups.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "Language.h"
#include "Main/MainCommands.h"
#include "MessageBox.h"
#include "RootSelectOrder.h"
#include "SelectPayDetail.h"
#include "SqlUtil.h"
#include "WindowHandOver.h"
#include "documents/DocumentStore.h"
#include "documents/PurchasingPostings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <memory>

namespace {

const QString kJHPayModule = QStringLiteral("frmJHPay");

QString JHPayT(const char* text) { return TranslateText(QString::fromUtf8(text)); }

const QStringList& JHPayKinds()
{
    static const QStringList kinds{QStringLiteral("应付款"), QStringLiteral("预付款"), QStringLiteral("预付冲应付"),
                                   QStringLiteral("应付转预付"), QStringLiteral("直接付款")};
    return kinds;
}

// Kinds whose lines settle documents.
bool JHPaySettles(int payType) { return payType == 1 || payType == 3; }

QLineEdit* JHPayEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

} // namespace

TfrmJHPay::TfrmJHPay(QWidget* parent) : TfrmRootOrderBill(kJHPayModule, parent)
{
    setWindowTitle(QStringLiteral("采购付款单"));
    lblTitle->setText(QStringLiteral("采购付款单"));
    setDocumentKind(kJHPayModule);
    // The footer: "合计" under the document number, the sums of the money columns.
    slstFieldNames = {QStringLiteral("PayOrderNo"), QStringLiteral("NeedPayAmount"), QStringLiteral("Amount"),
                      QStringLiteral("RealPayAmount"), QStringLiteral("NowCollated"), QStringLiteral("Adjust")};

    suidbSupplierName = JHPayEdit(pnlMainFields, "suidbSupplierName");
    suidbSupplierName->setProperty(kLookupTagProperty, int(DocumentLookups::Supplier));
    btSupplier = NewLookupButton("btSupplier", DocumentLookups::Supplier);
    suidbDepartmentName = JHPayEdit(pnlMainFields, "suidbDepartmentName");
    suidbDepartmentName->setProperty(kLookupTagProperty, int(DocumentLookups::Department));
    btDepartment = NewLookupButton("btDepartment", DocumentLookups::Department);
    suidbEmployeeName = JHPayEdit(pnlMainFields, "suidbEmployeeName");
    suidbEmployeeName->setProperty(kLookupTagProperty, int(DocumentLookups::Salesman));
    btEmployee = NewLookupButton("btEmployee", DocumentLookups::Salesman);
    suidbRePayName = JHPayEdit(pnlMainFields, "suidbRePayName");
    suidbRePayName->setProperty(kLookupTagProperty, int(DocumentLookups::Account));
    btRePay = NewLookupButton("btRePay", DocumentLookups::Account);
    suidbAmount = JHPayEdit(pnlMainFields, "suidbAmount");
    suidbAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    suidbMemo = JHPayEdit(pnlMainFields, "suidbMemo");
    suicmbPayType = new QComboBox(pnlMainFields);
    suicmbPayType->setObjectName(QStringLiteral("suicmbPayType"));
    suicmbPayType->addItems(JHPayKinds());
    suicmbPayType->setProperty("keyItems", JHPayKinds());
    suicmbPayType->setEnabled(false);
    btAutoPay = new QPushButton(QStringLiteral("自动付款"), pnlMainFields);
    btAutoPay->setObjectName(QStringLiteral("btAutoPay"));

    auto* grid = static_cast<QGridLayout*>(pnlMainFields->layout());
    auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), pnlMainFields); };
    grid->addWidget(label("供应商"), 0, 0);
    grid->addWidget(EditWithButton(suidbSupplierName, btSupplier), 0, 1);
    grid->addWidget(label("部  门"), 0, 2);
    grid->addWidget(EditWithButton(suidbDepartmentName, btDepartment), 0, 3);
    grid->addWidget(label("业务员"), 0, 4);
    grid->addWidget(EditWithButton(suidbEmployeeName, btEmployee), 0, 5);
    grid->addWidget(label("付款类型"), 1, 0);
    grid->addWidget(suicmbPayType, 1, 1);
    grid->addWidget(label("付款金额"), 1, 2);
    auto* amountBox = new QWidget(pnlMainFields);
    auto* amountLayout = new QHBoxLayout(amountBox);
    amountLayout->setContentsMargins(0, 0, 0, 0);
    amountLayout->addWidget(suidbAmount, 1);
    amountLayout->addWidget(btAutoPay);
    grid->addWidget(amountBox, 1, 3);
    grid->addWidget(label("结算账户"), 1, 4);
    grid->addWidget(EditWithButton(suidbRePayName, btRePay), 1, 5);
    grid->addWidget(label("备   注"), 2, 0);
    grid->addWidget(suidbMemo, 2, 1, 1, 5);

    bindField(suidbSupplierName, QStringLiteral("SupplierName"));
    bindField(suidbDepartmentName, QStringLiteral("DepartmentName"));
    bindField(suidbEmployeeName, QStringLiteral("EmployeeName"));
    bindField(suidbRePayName, QStringLiteral("RePayName"));
    bindField(suidbAmount, QStringLiteral("Amount"));
    bindField(suidbMemo, QStringLiteral("Memo"));

    // "选 单" in the tool bar.
    suitbPick = btBB;
    bOtherB->setText(QStringLiteral("选 单"));
    for (QAction* a : suitbHead->actions())
        if (suitbHead->widgetForAction(a) == btBB)
            a->setVisible(true);
    connect(bOtherB, &TBrimAction::execute, this, &TfrmJHPay::bPickExecute);
    connect(btAutoPay, &QPushButton::clicked, this, &TfrmJHPay::btAutoPayClick);
    connect(suicmbPayType, &QComboBox::currentIndexChanged, this, &TfrmJHPay::PayTypeChange);
}

TfrmJHPay::~TfrmJHPay() = default;

void TfrmJHPay::IniForm()
{
    TfrmRootOrderBill::IniForm();
    // The kinds in the operator's language; the stored value is the position.
    const int at = suicmbPayType->currentIndex();
    QSignalBlocker block(suicmbPayType);
    for (int i = 0; i < JHPayKinds().size(); ++i)
        suicmbPayType->setItemText(i, TranslateText(JHPayKinds().at(i)));
    suicmbPayType->setCurrentIndex(at);
}

int TfrmJHPay::payType() const { return suicmbPayType->currentIndex() + 1; }

bool TfrmJHPay::savingPossible() const { return bSave->isEnabled(); }

void TfrmJHPay::HookDetailEvents()
{
    // Payment lines keep only the settlement arithmetic (Amount = NowCollated + Adjust);
    // the settled document's store is shown, never looked up.
    TfrmRootOrderBill::HookDetailEvents();
    unbindLineHandler(QStringLiteral("StoreName"));
}

void TfrmJHPay::initDbGrid(TBrimGrid* grid, const QString& dataNo)
{
    TfrmRootOrderBill::initDbGrid(grid, dataNo);
    if (grid != dbgDetail)
        return;
    // The amounts an operator may change on a line.
    QList<TBrimGridColumn> columns = dbgDetail->columns();
    bool changed = false;
    for (TBrimGridColumn& c : columns)
        for (const char* f : {"NowCollated", "Adjust", "Memo"})
            if (c.fieldName.compare(QLatin1String(f), Qt::CaseInsensitive) == 0 && c.readOnly) {
                c.readOnly = false;
                changed = true;
            }
    if (changed)
        dbgDetail->setColumns(columns);
}

void TfrmJHPay::dtsMainAfterOpen()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    const int kind = dtsMain->isActive() && !dtsMain->isEmpty() && dtsMain->hasField(QStringLiteral("PayType"))
                         ? dtsMain->fieldByName(QStringLiteral("PayType")).asInteger()
                         : 1;
    {
        QSignalBlocker block(suicmbPayType);
        suicmbPayType->setCurrentIndex(kind >= 1 && kind <= 5 ? kind - 1 : 0);
    }
    suicmbPayType->setEnabled(savingPossible());
    if (savingPossible())
        setAccountEnabled(kind != 3 && kind != 4);
}

void TfrmJHPay::bAddExecute()
{
    TfrmRootOrderBill::bAddExecute();
    if (toolbarKind() != 1)
        return;
    {
        QSignalBlocker block(suicmbPayType);
        suicmbPayType->setCurrentIndex(0);
    }
    suicmbPayType->setEnabled(true);
    setAccountEnabled(true);
}

void TfrmJHPay::bEditExecute()
{
    TfrmRootOrderBill::bEditExecute();
    if (toolbarKind() != 2)
        return;
    suicmbPayType->setEnabled(true);
    setAccountEnabled(payType() != 3 && payType() != 4);
}

void TfrmJHPay::bCancelExecute()
{
    TfrmRootOrderBill::bCancelExecute();
    suicmbPayType->setEnabled(false);
}

void TfrmJHPay::setAccountEnabled(bool enabled)
{
    suidbRePayName->setEnabled(enabled);
    btRePay->setEnabled(enabled);
}

void TfrmJHPay::reopenLinesEmpty()
{
    if (!dtsDetail->isActive())
        return;
    ControlsDisabled hold(*dtsDetail);
    dtsDetail->cancel();
    ClearDataSet(*dtsDetail);
    intSeria = 0;
    AppendBlankLines(*dtsDetail, kDocumentBlankLines);
}

void TfrmJHPay::PayTypeChange(int index)
{
    if (!savingPossible() || !dtsMain->isActive())
        return;
    const int kind = index + 1;
    const bool account = kind != 3 && kind != 4;
    setAccountEnabled(account);
    if (!account) {
        setMasterField(QStringLiteral("RePayType"), QVariant());
        setMasterField(QStringLiteral("BankNo"), QVariant());
        FieldSignalHold hold(*dtsMain);
        setMasterField(QStringLiteral("RePayName"), QVariant());
        loadControls();
    }
    if (!JHPaySettles(kind))
        reopenLinesEmpty();
}

void TfrmJHPay::bPickExecute()
{
    if (dbgDetail->isReadOnly() || !dtsDetail->isActive()) {
        ShowErrorBox(JHPayT("单据不在编辑状态"));
        return;
    }
    if (!JHPaySettles(payType())) {
        ShowInfoBox(JHPayT("非应付款不能选单"));
        return;
    }
    const QString supplier = dtsMain->isActive() && !dtsMain->isEmpty()
                                 ? dtsMain->value(QStringLiteral("SupplierNo")).toString().trimmed()
                                 : QString();
    if (supplier.isEmpty()) {
        ShowInfoBox(JHPayT("请选择") + QStringLiteral("【") + JHPayT("供应商") + QStringLiteral("】"));
        return;
    }
    ControlsDisabled hold(*dtsDetail);
    dtsDetail->checkBrowseMode();
    DeleteEmptyRows(*dtsDetail, QStringLiteral("PayOrderNo"));
    intSeria = MaxIntInDataSet(*dtsDetail, QStringLiteral("SerialNo"));
    PickPayableDocuments(supplier);
    FillBlankRows(*dtsDetail, 20);
}

void TfrmJHPay::PickPayableDocuments(const QString& supplierNo)
{
    DataSet picked;
    try {
        picked.open(DMFM->PADOConnetion1, ModuleStatementWhere(strDSql, QStringLiteral("1=2")));
    } catch (const DbError&) {
        ShowErrorBox(JHPayT("SQL语句存在语法错误"));
        return;
    }
    TfrmSelectPayDetail dialog(this);
    dialog.SupplierNo = supplierNo;
    dialog.dtsReturn = &picked;
    dialog.strWhere = TfrmSelectPayDetail::openDocumentsCondition();
    ShowModal(&dialog);

    const int payField = dtsDetail->fieldIndex(QStringLiteral("PayOrderNo"));
    for (int r = 0; r < picked.recordCount(); ++r) {
        const QString no = picked.valueAt(r, picked.fieldIndex(QStringLiteral("PayOrderNo"))).toString();
        bool taken = false;
        for (int l = 0; l < dtsDetail->recordCount() && !taken; ++l)
            taken = dtsDetail->valueAt(l, payField).toString() == no;
        if (taken) {
            ShowInfoBox(JHPayT("单据") + QStringLiteral("《") + no + QStringLiteral("》") + JHPayT("已被选过")
                        + QStringLiteral("！"));
            continue;
        }
        dtsDetail->append();
        for (const char* f : {"PayOrderNo", "PDOrderDate", "PDRelateOrderNo", "CollateType", "StoreName", "PDOperator",
                              "PDCheckMan", "PDCheckDate", "PDDptNAme", "PDEployName", "NeedPayAmount", "RealPayAmount",
                              "NowCollated", "TableType"}) {
            const QString field = QLatin1String(f);
            if (dtsDetail->hasField(field) && picked.hasField(field))
                dtsDetail->setValue(field, picked.valueAt(r, picked.fieldIndex(field)));
        }
        dtsDetail->setValue(QStringLiteral("Adjust"), 0);
        const Decimal now = Decimal::fromVariant(dtsDetail->value(QStringLiteral("NowCollated")));
        dtsDetail->setValue(QStringLiteral("Amount"), now.toVariant());
        dtsDetail->post();
    }
}

void TfrmJHPay::btAutoPayClick()
{
    if (payType() == 2 || dbgDetail->isReadOnly() || !dtsMain->isActive() || !dtsDetail->isActive())
        return;
    dtsMain->checkBrowseMode();
    const Decimal amount = Decimal::fromVariant(dtsMain->value(QStringLiteral("Amount")));
    if (amount.isZero()) {
        ShowErrorBox(JHPayT("请输入") + QStringLiteral("【") + JHPayT("付款金额") + QStringLiteral("】"));
        suidbAmount->setFocus();
        return;
    }
    {
        ControlsDisabled hold(*dtsDetail);
        dtsDetail->checkBrowseMode();
        QVector<PayableLine> lines;
        const int payField = dtsDetail->fieldIndex(QStringLiteral("PayOrderNo"));
        const int needField = dtsDetail->fieldIndex(QStringLiteral("NeedPayAmount"));
        const int realField = dtsDetail->fieldIndex(QStringLiteral("RealPayAmount"));
        for (int r = 0; r < dtsDetail->recordCount(); ++r) {
            PayableLine l;
            l.hasDocument = !dtsDetail->valueAt(r, payField).toString().trimmed().isEmpty();
            l.needPay = Decimal::fromVariant(dtsDetail->valueAt(r, needField));
            l.realPay = Decimal::fromVariant(dtsDetail->valueAt(r, realField));
            lines << l;
        }
        const AutoPayResult result = AutoPayAllocation(amount, lines);
        for (int r = 0; r < dtsDetail->recordCount() && r < result.nowCollated.size(); ++r) {
            if (!result.nowCollated.at(r))
                continue;
            dtsDetail->setRecNo(r);
            dtsDetail->edit();
            // Through the line handler, so that Amount follows.
            dtsDetail->setValue(QStringLiteral("NowCollated"), result.nowCollated.at(r)->toVariant());
            const Decimal adjust = Decimal::fromVariant(dtsDetail->value(QStringLiteral("Adjust")));
            dtsDetail->setValue(QStringLiteral("Amount"), (*result.nowCollated.at(r) + adjust).toVariant());
            dtsDetail->post();
        }
        if (dtsDetail->recordCount() > 0)
            dtsDetail->setRecNo(0);
    }
}

void TfrmJHPay::ValidateBill(DataSet& master, DataSet& detail, QString& errorText)
{
    errorText.clear();
    auto refuse = [&errorText](const QString& text, QWidget* focus) {
        errorText = text;
        ShowErrorBox(text);
        if (focus)
            focus->setFocus();
    };
    auto empty = [&master](const char* f) {
        return !master.hasField(QLatin1String(f)) || master.value(QLatin1String(f)).toString().trimmed().isEmpty();
    };
    auto notEmpty = [](const char* caption) {
        return QStringLiteral("【") + JHPayT(caption) + QStringLiteral("】") + JHPayT("不能为空") + QStringLiteral("！");
    };
    const int kind = payType();
    if (empty("OrderDate"))
        return refuse(JHPayT("开单日期不能为空！"), dbOrderDate);
    if (empty("SupplierNo"))
        return refuse(notEmpty("供应商"), suidbSupplierName);
    if (suicmbPayType->currentText().trimmed().isEmpty())
        return refuse(notEmpty("付款类型"), suicmbPayType);
    if (kind != 3 && kind != 4 && suidbRePayName->text().trimmed().isEmpty())
        return refuse(notEmpty("结算帐户"), suidbRePayName);
    if (empty("Amount"))
        return refuse(notEmpty("付款金额"), suidbAmount);
    if (!JHPaySettles(kind))
        return;
    QVector<Decimal> amounts;
    const int payField = detail.fieldIndex(QStringLiteral("PayOrderNo"));
    for (int r = 0; detail.isActive() && r < detail.recordCount(); ++r) {
        const QString no = detail.valueAt(r, payField).toString().trimmed();
        if (no.isEmpty())
            continue;
        // Only goods received and purchase expenses are settled here.
        const int type = detail.valueAt(r, detail.fieldIndex(QStringLiteral("TableType"))).toInt();
        if (type != 1 && type != 2)
            return refuse(JHPayT("单据") + QStringLiteral("《") + no + QStringLiteral("》")
                              + JHPayT("不是采购入库单或采购费用单，不能付款") + QStringLiteral("！"),
                          dbgDetail);
        amounts << Decimal::fromVariant(detail.valueAt(r, detail.fieldIndex(QStringLiteral("Amount"))));
    }
    if (amounts.isEmpty())
        return refuse(JHPayT("单据明细不能为空！"), dbgDetail);
    const QString total =
        PaymentTotalRefusal(kind, Decimal::fromVariant(master.value(QStringLiteral("Amount"))), amounts);
    if (!total.isEmpty())
        refuse(total, suidbAmount);
}

void TfrmJHPay::SaveBill(int, QString& errorText)
{
    errorText.clear();
    if (!dtsMain->isActive())
        return;
    QString saved;
    bool validated = true;
    {
        ControlsDisabled hold(*dtsDetail);
        try {
            dtsDetail->checkBrowseMode();
            if (dtsMain->state() == DataSet::State::Browse)
                dtsMain->edit();
            dtsMain->setValue(QStringLiteral("PayType"), payType());
            DeleteEmptyRows(*dtsDetail, QStringLiteral("PayOrderNo"));
            Decimal adjust;
            const int adjustField = dtsDetail->fieldIndex(QStringLiteral("Adjust"));
            for (int r = 0; r < dtsDetail->recordCount(); ++r)
                adjust += Decimal::fromVariant(dtsDetail->valueAt(r, adjustField));
            dtsMain->setValue(QStringLiteral("TAdjustAmount"), adjust.toVariant());
            if (dtsMain->hasField(QStringLiteral("RecordCount")))
                dtsMain->setValue(QStringLiteral("RecordCount"), dtsDetail->recordCount());
            dtsMain->post();
            ValidateBill(*dtsMain, *dtsDetail, errorText);
            validated = errorText.isEmpty();
            if (validated) {
                DataSet header, lines;
                header.cloneFrom(*dtsMain);
                header.setRecNo(dtsMain->recNo());
                lines.cloneFrom(*dtsDetail);
                // Only the settling kinds keep lines.
                if (!JHPaySettles(payType()))
                    ClearDataSet(lines);
                const StoreResult r = DocumentStore(CurrentSession(), *kind_).save(header, lines, intEdit == 1);
                if (r.ok)
                    saved = r.orderNo;
                else
                    errorText = r.text;
            }
        } catch (const DataSetError& e) {
            errorText = e.text();
        }
        PadBlankLines();
    }
    if (!errorText.isEmpty()) {
        if (validated)
            ShowErrorBox(errorText);
        if (dtsMain->state() == DataSet::State::Browse)
            dtsMain->edit();
        return;
    }
    strMTableIDValue = saved;
    SetsuiToolar(3);
    ReloadBill();
}

void TfrmJHPay::DeleteBill(const QString& orderNo, int, QString& errorText) { errorText = DeleteDocument(orderNo); }

void TfrmJHPay::AuditBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = PostDocument(PostingAction::Audit, SupplierPaymentSteps());
}

void TfrmJHPay::RedBill(DataSet&, DataSet&, QString& errorText)
{
    const QString reversed = shownOrderNo();
    errorText = PostDocument(PostingAction::Red, SupplierPaymentSteps());
    if (!errorText.isEmpty() || reversed.isEmpty())
        return;
    // The window shows the red copy.
    const QVariant copy = ScalarQuery(DMFM->PADOConnetion1,
                                      QStringLiteral("select OrderNo from JHPay where coalesce(RedFlag, 0) = 1 and Memo = ? "
                                                     "order by OrderNo desc limit 1"),
                                      {TranslateText(QStringLiteral("冲红单据[")) + reversed + QLatin1Char(']')});
    if (!copy.toString().isEmpty()) {
        strMTableIDValue = copy.toString();
        ReloadBill();
    }
}

void TfrmJHPay::UnAuditBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = PostDocument(PostingAction::UnAudit, SupplierPaymentSteps());
}

void TfrmJHPay::bQueryExecute() { OpenPickedDocument(); }

void InstallJHPayWindows()
{
    RegisterWindowFactory(QStringLiteral("TfrmJHPay"), [](QWidget* owner, const WindowHandOver& handOver) -> QWidget* {
        auto* w = new TfrmJHPay(owner);
        w->strMTableIDValue = handOver.openBillNo;
        return w;
    });
}
