#include "CKXSOrder.h"

#include "DataRoutines.h"
#include "DataSet.h"
#include "DataSetRoutines.h"
#include "DmBrim.h"
#include "DocumentLookups.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "Language.h"
#include "Main/MainCommands.h"
#include "MessageBox.h"
#include "RootSelectOrder.h"
#include "SqlUtil.h"
#include "WindowHandOver.h"
#include "XSExpense.h"
#include "documents/PostingHelpers.h"
#include "documents/SalesPostings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

QString CkxsT(const char* chinese)
{
    return TranslateText(QString::fromUtf8(chinese));
}

QLineEdit* CkxsEdit(const char* name, QWidget* parent, int lookupTag = 0)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (lookupTag)
        e->setProperty(kLookupTagProperty, lookupTag);
    return e;
}

QPushButton* CkxsButton(const char* name, QWidget* parent, int lookupTag = 0)
{
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedWidth(28);
    if (lookupTag)
        b->setProperty(kLookupTagProperty, lookupTag);
    return b;
}

// An edit and its button side by side in one cell.
QWidget* CkxsPair(QWidget* parent, QWidget* edit, QWidget* button)
{
    auto* cell = new QWidget(parent);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    edit->setParent(cell);
    button->setParent(cell);
    row->addWidget(edit);
    row->addWidget(button);
    return cell;
}

QLabel* CkxsLabel(const char* name, const char* text, QWidget* parent)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// A credit figure in its shortest decimal form (1500, 12.5).
QString CkxsFigure(const Decimal& d)
{
    return d.round(2).normalized().toNormalizedString();
}

} // namespace

TfrmCKXSOrder::TfrmCKXSOrder(QWidget* parent) : TfrmRootOrderBill(QStringLiteral("frmCKXSOrder"), parent)
{
    setWindowTitle(QStringLiteral("销售出库单"));
    lblTitle->setText(QStringLiteral("销 售 出 库 单"));
    setDocumentKind(QStringLiteral("frmCKXSOrder"));
    // The cost sums into the header beside the amount.
    slstFieldNames << QStringLiteral("CKAmount");

    QWidget* p = pnlMainFields;
    auto* grid = static_cast<QGridLayout*>(p->layout());
    suidbClient = CkxsEdit("suidbClient", p, DocumentLookups::Client);
    auto* btClient = CkxsButton("btClient", p, DocumentLookups::Client);
    suidbStoreName = CkxsEdit("suidbStoreName", p, DocumentLookups::Store);
    auto* btStore = CkxsButton("btStoreName", p, DocumentLookups::Store);
    auto* department = CkxsEdit("suidbDepartment", p, DocumentLookups::Department);
    auto* btDepartment = CkxsButton("btDepartment", p, DocumentLookups::Department);
    auto* salesman = CkxsEdit("suidbCounterMan", p, DocumentLookups::Salesman);
    auto* btSalesman = CkxsButton("btCounterMan", p, DocumentLookups::Salesman);
    auto* memo = CkxsEdit("suidbMemo", p);
    suiCmbInStoreType = new QComboBox(p);
    suiCmbInStoreType->setObjectName(QStringLiteral("suiCmbInStoreType"));
    suiCmbInStoreType->addItems({QStringLiteral("销售出货"), QStringLiteral("销售退回")});
    suiCmbInStoreType->setCurrentIndex(0);
    suiCmbInStoreType->setEnabled(false);
    suidbBuyOrder = CkxsEdit("suidbBuyOrder", p);
    suidbBuyOrder->setProperty("stamp", true);   // written only by taking a source
    bt = CkxsButton("bt", p);
    chkCollateMoney = new QCheckBox(QStringLiteral("结款"), p);
    chkCollateMoney->setObjectName(QStringLiteral("chkCollateMoney"));
    suidbRePayType = CkxsEdit("suidbRePayType", p, DocumentLookups::Account);
    btSelectRePay = CkxsButton("btSelectRePay", p, DocumentLookups::Account);
    auto* lblRePayType = CkxsLabel("lblRePayType", "结算账户", p);
    for (QWidget* w : std::initializer_list<QWidget*>{suidbRePayType, btSelectRePay, lblRePayType})
        w->setEnabled(false);
    suiDBEditAmount = CkxsEdit("suiDBEditAmount", p);
    suiDBEditAmount->setProperty("stamp", true);   // the lines' sum
    suiDBEditAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The customer's position: what it owes, its credit days and limit.
    auto* credit = new QWidget(p);
    credit->setObjectName(QStringLiteral("pnlClientCredit"));
    auto* creditRow = new QHBoxLayout(credit);
    creditRow->setContentsMargins(0, 0, 0, 0);
    lblNeedRecive = CkxsLabel("lblNeedRecive", "00.00", credit);
    lblMaxDay = CkxsLabel("lblMaxDay", "0", credit);
    lblMaxAmount = CkxsLabel("lblMaxAmount", "00.00", credit);
    creditRow->addWidget(CkxsLabel("lblNeedReciveCaption", "客户欠款", credit));
    creditRow->addWidget(lblNeedRecive);
    creditRow->addSpacing(12);
    creditRow->addWidget(CkxsLabel("lblMaxDayCaption", "信用天数", credit));
    creditRow->addWidget(lblMaxDay);
    creditRow->addSpacing(12);
    creditRow->addWidget(CkxsLabel("lblMaxAmountCaption", "信用额度", credit));
    creditRow->addWidget(lblMaxAmount);
    creditRow->addStretch();

    grid->addWidget(CkxsLabel("lblClient", "客  户", p), 0, 0);
    grid->addWidget(CkxsPair(p, suidbClient, btClient), 0, 1);
    grid->addWidget(CkxsLabel("lblStore", "仓  库", p), 0, 2);
    grid->addWidget(CkxsPair(p, suidbStoreName, btStore), 0, 3);
    grid->addWidget(CkxsLabel("lblInStoreType", "出库类型", p), 0, 4);
    grid->addWidget(suiCmbInStoreType, 0, 5);
    grid->addWidget(credit, 1, 1, 1, 3);
    grid->addWidget(CkxsLabel("lblBuyOrder", "订 单 号", p), 1, 4);
    grid->addWidget(CkxsPair(p, suidbBuyOrder, bt), 1, 5);
    grid->addWidget(CkxsLabel("lblDepartment", "部  门", p), 2, 0);
    grid->addWidget(CkxsPair(p, department, btDepartment), 2, 1);
    grid->addWidget(CkxsLabel("lblCounterMan", "业务员", p), 2, 2);
    grid->addWidget(CkxsPair(p, salesman, btSalesman), 2, 3);
    grid->addWidget(CkxsLabel("lblAmount", "收款金额", p), 2, 4);
    grid->addWidget(suiDBEditAmount, 2, 5);
    grid->addWidget(chkCollateMoney, 3, 0);
    grid->addWidget(lblRePayType, 3, 2);
    grid->addWidget(CkxsPair(p, suidbRePayType, btSelectRePay), 3, 3);
    grid->addWidget(CkxsLabel("lblMemo", "备  注", p), 4, 0);
    grid->addWidget(memo, 4, 1, 1, 5);

    bindField(suidbClient, QStringLiteral("ClientName"));
    bindField(suidbStoreName, QStringLiteral("StoreName"));
    bindField(department, QStringLiteral("DepartmentName"));
    bindField(salesman, QStringLiteral("EmployeeName"));
    bindField(suidbBuyOrder, QStringLiteral("BillOrderNo"));
    bindField(suidbRePayType, QStringLiteral("RePayName"));
    bindField(suiDBEditAmount, QStringLiteral("Amount"));
    bindField(memo, QStringLiteral("Memo"));
    connect(bt, &QPushButton::clicked, this, &TfrmCKXSOrder::btClick);
}

void TfrmCKXSOrder::IniForm()
{
    TfrmRootOrderBill::IniForm();
    TranslateComboBox(suiCmbInStoreType);
}

int TfrmCKXSOrder::chosenInOutType() const
{
    const int i = suiCmbInStoreType->currentIndex();
    return i == 0 ? 1 : i == 1 ? 2 : 0;
}

void TfrmCKXSOrder::ShowClientCredit()
{
    const QString client = dtsMain->isActive() && !dtsMain->isEmpty() && dtsMain->hasField(QStringLiteral("ClientNo"))
                               ? dtsMain->value(QStringLiteral("ClientNo")).toString()
                               : QString();
    // Receivable, credit days and credit limit; 0 without a customer.
    const QSqlDatabase& db = DMFM->PADOConnetion1;
    const std::pair<QLabel*, int> labels[] = {{lblNeedRecive, 0}, {lblMaxDay, 1}, {lblMaxAmount, 2}};
    for (const auto& [label, kind] : labels)
        label->setText(CkxsFigure(client.isEmpty() ? Decimal() : GetClientCredit(db, client, kind)));
}

void TfrmCKXSOrder::SelectClient()
{
    TfrmRootOrderBill::SelectClient();
    ShowClientCredit();
}

void TfrmCKXSOrder::dtsMainAfterOpen()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    ShowClientCredit();
    if (dtsMain->isEmpty())
        return;
    const QVariant type = dtsMain->value(QStringLiteral("InOutTypeNo"));
    if (!type.isNull() && !type.toString().trimmed().isEmpty()) {
        const int t = type.toInt();
        suiCmbInStoreType->setCurrentIndex(t == 1 ? 0 : t == 2 ? 1 : -1);
    }
    const QSignalBlocker block(chkCollateMoney);
    chkCollateMoney->setChecked(dtsMain->value(QStringLiteral("CollateType")).toInt() == 1);
}

void TfrmCKXSOrder::SetsuiToolar(int kind)
{
    TfrmRootOrderBill::SetsuiToolar(kind);
    // The out-type, the source and the collect-at-once box are chosen only while entering.
    const bool entry = kind == 1 || kind == 2;
    suiCmbInStoreType->setEnabled(entry);
    bt->setEnabled(entry);
    chkCollateMoney->setEnabled(entry);
    const bool account = entry && chkCollateMoney->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(suidbRePayType), static_cast<QWidget*>(btSelectRePay)})
        w->setEnabled(account);
    if (QWidget* l = findChild<QWidget*>(QStringLiteral("lblRePayType")))
        l->setEnabled(account);
}

void TfrmCKXSOrder::CopyTaken()
{
    TfrmRootOrderBill::CopyTaken();
    const int t = dtsMain->isActive() && !dtsMain->isEmpty() ? dtsMain->fieldByName(QStringLiteral("InOutTypeNo")).asInteger() : 0;
    if (t == 1 || t == 2)
        suiCmbInStoreType->setCurrentIndex(t - 1);
}

void TfrmCKXSOrder::bAddExecute()
{
    TfrmRootOrderBill::bAddExecute();
    const QSignalBlocker block(chkCollateMoney);
    chkCollateMoney->setChecked(false);
    if (toolbarKind() != 1)
        return;
    suiCmbInStoreType->setCurrentIndex(0);
    suiCmbInStoreType->setEnabled(true);
    setMasterField(QStringLiteral("CollateType"), 0);
    ShowClientCredit();
}

void TfrmCKXSOrder::bQueryExecute()
{
    const QString no = PickDocument(strModuleNo, this);
    if (no.isEmpty())
        return;
    strMTableIDValue = no;
    SetsuiToolar(3);
    ReloadBill();
}

void TfrmCKXSOrder::btClick()
{
    if (intEdit != 1 || toolbarKind() != 1) {
        ShowErrorBox(CkxsT("单据不是新增单据，不能选单号"));
        return;
    }
    const int type = chosenInOutType();
    if (type == 0) {
        ShowErrorBox(CkxsT("请选择") + QStringLiteral("【") + CkxsT("出库类型") + QStringLiteral("】"));
        suiCmbInStoreType->setFocus();
        return;
    }
    const bool fromReturn = type == 2;
    // The store's documents, else the customer's; only audited ones still open.
    SelectOrderCondition condition = SelectOrderCondition::audited();
    const QString client = dtsMain->value(QStringLiteral("ClientNo")).toString();
    const QString store = dtsMain->value(QStringLiteral("StoreNo")).toString();
    if (!store.isEmpty())
        condition.andAlso({QStringLiteral("StoreNo = ?"), {store}});
    else if (!client.isEmpty())
        condition.andAlso({QStringLiteral("ClientNo = ?"), {client}});
    condition.andAlso({fromReturn ? QStringLiteral("OrderNo in (select o.OrderNo from XSReOrder o where coalesce(o.FinishFlag, 0) = 0 "
                                                   "and coalesce(o.StopFlag, 0) = 0 and coalesce(o.RedFlag, 0) <> 1 "
                                                   "and coalesce(o.HasRed, 0) <> 1)")
                                  : QStringLiteral("OrderNo in (select o.OrderNo from XSOrder o where coalesce(o.FinishFlag, 0) = 0 "
                                                   "and coalesce(o.StopFlag, 0) = 0 and coalesce(o.RedFlag, 0) <> 1 "
                                                   "and coalesce(o.HasRed, 0) <> 1)")});
    const QString no = PickDocument(fromReturn ? QStringLiteral("frmSaleReturnOrder") : QStringLiteral("frmSaleOrder"), this,
                                    condition);
    if (no.isEmpty())
        return;
    if (fromReturn)
        LoadFromSalesReturn(no);
    else
        LoadFromSalesOrder(no);
    ShowClientCredit();
}

bool TfrmCKXSOrder::LoadFromSalesOrder(const QString& orderNo)
{
    return loadFromSource(orderNo, false);
}

bool TfrmCKXSOrder::LoadFromSalesReturn(const QString& returnNo)
{
    return loadFromSource(returnNo, true);
}

bool TfrmCKXSOrder::loadFromSource(const QString& sourceNo, bool fromReturn)
{
    const QSqlDatabase& db = DMFM->PADOConnetion1;
    DataSet source;
    DataSet open;
    {
        // Copying runs no lookups and no line arithmetic.
        FieldSignalHold holdMain(*dtsMain);
        FieldSignalHold holdLines(*dtsDetail);
        ControlsDisabled hold(*dtsDetail);
        dtsDetail->checkBrowseMode();
        ClearDataSet(*dtsDetail);
        intSeria = 0;
        // The source's parties with their names; the table is one of two fixed names.
        const QString table = fromReturn ? QStringLiteral("XSReOrder") : QStringLiteral("XSOrder");
        source.open(db,
                    QStringLiteral("select a.ClientNo, c.ClientName, a.StoreNo, s.StoreName, a.DepartmentNo, d.DepartmentName, "
                                   "a.EmployeeNo, e.EmployeeName from ")
                        + table
                        + QStringLiteral(" a left join JBClient c on c.ClientNo = a.ClientNo "
                                         "left join JBStore s on s.StoreNo = a.StoreNo "
                                         "left join JBDepartMent d on d.DepartmentNo = a.DepartmentNo "
                                         "left join JBEmployee e on e.EmployeeNo = a.EmployeeNo where a.OrderNo = ?"),
                    {sourceNo});
        if (source.isEmpty()) {
            AppendBlankLines(*dtsDetail, kDocumentBlankLines);
            return false;
        }
        if (dtsMain->state() == DataSet::State::Browse)
            dtsMain->edit();
        for (const char* f : {"ClientNo", "ClientName", "StoreNo", "StoreName", "DepartmentNo", "DepartmentName",
                              "EmployeeNo", "EmployeeName"})
            if (dtsMain->hasField(QLatin1String(f)) && source.hasField(QLatin1String(f)))
                dtsMain->setValue(QLatin1String(f), source.value(QLatin1String(f)));
        dtsMain->setValue(QStringLiteral("BillOrderNo"), sourceNo);
        dtsMain->setValue(QStringLiteral("Memo"), CkxsT("由此单生成") + QStringLiteral(":")
                                                      + CkxsT(fromReturn ? "销售退回单" : "销售订单") + QStringLiteral("【")
                                                      + sourceNo + QStringLiteral("】"));

        OpenDeliverableLines(db, sourceNo, fromReturn, open, intSeria + 1);
        const QStringList described{QStringLiteral("GoodsCode"), QStringLiteral("GoodsName"), QStringLiteral("BarCode"),
                                    QStringLiteral("Model"), QStringLiteral("BaseUnit"), QStringLiteral("SmallUnit"),
                                    QStringLiteral("BigUnit"), QStringLiteral("BigUnitQty"), QStringLiteral("SmallUnitQty"),
                                    QStringLiteral("ProduceArea"), QStringLiteral("ProduceName")};
        for (int r = 0; r < open.recordCount(); ++r) {
            open.setRecNo(r);
            dtsDetail->append();   // numbered from the window's counter
            for (int f = 0; f < open.fieldCount(); ++f) {
                const QString name = open.fieldDef(f).name;
                if (name.compare(QLatin1String("SerialNo"), Qt::CaseInsensitive) == 0 || !dtsDetail->hasField(name))
                    continue;
                dtsDetail->setValue(name, open.value(f));
            }
            QSqlQuery goods = ExecQuery(db,
                                        "select GoodsCode, GoodsName, BarCode, Model, BaseUnit, SmallUnit, BigUnit, BigUnitQty, "
                                        "SmallUnitQty, ProduceArea, ProduceName from JBGoods where GoodsNo = ?",
                                        {open.value(QStringLiteral("GoodsNo"))});
            if (goods.next())
                for (int i = 0; i < described.size(); ++i)
                    if (dtsDetail->hasField(described.at(i)))
                        dtsDetail->setValue(described.at(i), goods.value(i));
            dtsDetail->post();
        }
        AppendBlankLines(*dtsDetail, kDocumentBlankLines);
    }
    loadControls();
    SetFooterSums();
    UpdateRecordCount();
    return true;
}

void TfrmCKXSOrder::ValidateBill(DataSet& master, DataSet& detail, QString& errorText)
{
    errorText.clear();
    auto empty = [&master](const char* f) {
        return !master.hasField(QLatin1String(f)) || master.value(QLatin1String(f)).toString().trimmed().isEmpty();
    };
    const int lines = FilledLineCount(detail, QStringLiteral("GoodsNo"));
    const int type = master.value(QStringLiteral("InOutTypeNo")).toInt();
    if (empty("OrderDate"))
        RefuseBill(CkxsT("开单日期不能为空！"), dbOrderDate, errorText);
    else if (empty("ClientNo"))
        RefuseBill(EmptyFieldText("客户"), suidbClient, errorText);
    else if (empty("StoreNo"))
        RefuseBill(EmptyFieldText("仓库"), suidbStoreName, errorText);
    else if (type != 1 && type != 2)
        RefuseBill(CkxsT("请选择") + QStringLiteral("【") + CkxsT("出库类型") + QStringLiteral("】"), suiCmbInStoreType, errorText);
    else if (lines == 0)
        RefuseBill(CkxsT("单据明细不能为空！"), dbgDetail, errorText);
    else if (master.value(QStringLiteral("CollateType")).toInt() == 1 && empty("RePayType"))
        RefuseBill(CkxsT("结款时，请选择结算帐户！"), suidbRePayType, errorText);
}

void TfrmCKXSOrder::SaveBill(int, QString& errorText)
{
    // The list's position is the stored type, never its shown (translated) text; no
    // choice leaves the stored one.
    if (const int type = chosenInOutType(); type != 0)
        setMasterField(QStringLiteral("InOutTypeNo"), type);
    errorText = SaveDocument();
}

void TfrmCKXSOrder::DeleteBill(const QString& orderNo, int, QString& errorText)
{
    errorText = DeleteDocument(orderNo);
}

void TfrmCKXSOrder::AuditBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = PostDocument(PostingAction::Audit);
    ShowClientCredit();
}

void TfrmCKXSOrder::RedBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = PostDocument(PostingAction::Red);
    // The window goes on with the red copy.
    if (errorText.isEmpty() && !lastRedNo().isEmpty()) {
        strMTableIDValue = lastRedNo();
        ReloadBill();
    }
    ShowClientCredit();
}

void TfrmCKXSOrder::UnAuditBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = PostDocument(PostingAction::UnAudit);
    ShowClientCredit();
}

void InstallSalesDeliveryWindows()
{
    RegisterWindowFactory(QStringLiteral("TfrmCKXSOrder"), [](QWidget* owner, const WindowHandOver& h) -> QWidget* {
        auto* w = new TfrmCKXSOrder(owner);
        w->strMTableIDValue = h.openBillNo;
        return w;
    });
    RegisterWindowFactory(QStringLiteral("TfrmXSExpense"), [](QWidget* owner, const WindowHandOver& h) -> QWidget* {
        auto* w = new TfrmXSExpense(owner);
        w->strMTableIDValue = h.openBillNo;
        return w;
    });
}
