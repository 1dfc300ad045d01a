#include "JHExpense.h"

#include "DataSet.h"
#include "DmBrim.h"
#include "DocumentLookups.h"
#include "Grid/BrimGrid.h"
#include "Language.h"
#include "MessageBox.h"
#include "RootSelectOrder.h"
#include "documents/PurchasingPostings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

QString JhExpenseT(const char* chinese)
{
    return TranslateText(QString::fromUtf8(chinese));
}

QLabel* JhExpenseLabel(const char* name, const char* text, QWidget* parent)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QLineEdit* JhExpenseEdit(const char* name, QWidget* parent, int lookupTag = 0)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (lookupTag)
        e->setProperty(kLookupTagProperty, lookupTag);
    return e;
}

const QString kJhExpenseTheirs = QStringLiteral("对方垫付");

} // namespace

TfrmJHExpense::TfrmJHExpense(QWidget* parent) : TfrmRootOrderBill(QStringLiteral("frmJHExpense"), parent)
{
    setWindowTitle(QStringLiteral("采购费用单"));
    lblTitle->setText(QStringLiteral("采购费用单"));
    setDocumentKind(QStringLiteral("frmJHExpense"));

    QWidget* p = pnlMainFields;
    auto* grid = static_cast<QGridLayout*>(p->layout());
    auto* supplier = JhExpenseEdit("suidbSupplier", p, DocumentLookups::Supplier);
    auto* department = JhExpenseEdit("suidbDepartment", p, DocumentLookups::Department);
    auto* salesman = JhExpenseEdit("suidbCounterMan", p, DocumentLookups::Salesman);
    auto* memo = JhExpenseEdit("suidbMemo", p);
    suidbExpenseType = new QComboBox(p);
    suidbExpenseType->setObjectName(QStringLiteral("suidbExpenseType"));
    const QStringList keys{kJhExpenseTheirs, QStringLiteral("我方垫付"), QStringLiteral("自营费用")};
    suidbExpenseType->setProperty("keyItems", keys);
    for (const QString& k : keys)
        suidbExpenseType->addItem(k, k);
    suidbExpenseType->setCurrentIndex(-1);
    suidbExpenseType->setEnabled(false);
    chkCollateMoney = new QCheckBox(QStringLiteral("结款"), p);
    chkCollateMoney->setObjectName(QStringLiteral("chkCollateMoney"));
    suidbRePayType = JhExpenseEdit("suidbRePayType", p, DocumentLookups::Account);
    btSelectRePay = new QPushButton(QStringLiteral("..."), p);
    btSelectRePay->setObjectName(QStringLiteral("btSelectRePay"));
    btSelectRePay->setFixedWidth(28);
    btSelectRePay->setProperty(kLookupTagProperty, int(DocumentLookups::Account));
    auto* lblRePayType = JhExpenseLabel("lblRePayType", "结算账户", p);
    for (QWidget* w : std::initializer_list<QWidget*>{suidbRePayType, btSelectRePay, lblRePayType})
        w->setEnabled(false);
    auto* account = new QWidget(p);
    auto* accountRow = new QHBoxLayout(account);
    accountRow->setContentsMargins(0, 0, 0, 0);
    accountRow->setSpacing(2);
    suidbRePayType->setParent(account);
    btSelectRePay->setParent(account);
    accountRow->addWidget(suidbRePayType);
    accountRow->addWidget(btSelectRePay);

    grid->addWidget(JhExpenseLabel("lblSupplier", "供应商", p), 0, 0);
    grid->addWidget(supplier, 0, 1);
    grid->addWidget(JhExpenseLabel("lblExpenseType", "费用类型", p), 0, 2);
    grid->addWidget(suidbExpenseType, 0, 3);
    grid->addWidget(JhExpenseLabel("lblDepartment", "部  门", p), 1, 0);
    grid->addWidget(department, 1, 1);
    grid->addWidget(JhExpenseLabel("lblCounterMan", "业务员", p), 1, 2);
    grid->addWidget(salesman, 1, 3);
    grid->addWidget(chkCollateMoney, 2, 0);
    grid->addWidget(lblRePayType, 2, 2);
    grid->addWidget(account, 2, 3);
    grid->addWidget(JhExpenseLabel("lblMemo", "备  注", p), 3, 0);
    grid->addWidget(memo, 3, 1, 1, 3);

    bindField(supplier, QStringLiteral("SupplierName"));
    bindField(department, QStringLiteral("DepartmentName"));
    bindField(salesman, QStringLiteral("EmployeeName"));
    bindField(suidbRePayType, QStringLiteral("RePayName"));
    bindField(memo, QStringLiteral("Memo"));
    // The box stores its key, never the shown (translated) item.
    connect(suidbExpenseType, &QComboBox::activated, this, [this](int index) {
        if (dtsMain->isActive() && bSave->isEnabled())
            setMasterField(QStringLiteral("ExpenseType"), suidbExpenseType->itemData(index));
    });
}

void TfrmJHExpense::IniForm()
{
    TfrmRootOrderBill::IniForm();
    TranslateComboBoxEh(suidbExpenseType);
    showExpenseType();
}

void TfrmJHExpense::HookDetailEvents()
{
    // Expense lines carry an amount only: no quantity, price or tax arithmetic.
}

void TfrmJHExpense::showExpenseType()
{
    const QSignalBlocker block(suidbExpenseType);
    const QString key = dtsMain->isActive() && !dtsMain->isEmpty()
                            ? dtsMain->value(QStringLiteral("ExpenseType")).toString().trimmed()
                            : QString();
    suidbExpenseType->setCurrentIndex(suidbExpenseType->findData(key));
}

void TfrmJHExpense::dtsMainAfterOpen()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    showExpenseType();
    const QSignalBlocker block(chkCollateMoney);
    chkCollateMoney->setChecked(!dtsMain->isEmpty() && dtsMain->value(QStringLiteral("CollateType")).toInt() == 1);
}

void TfrmJHExpense::SetsuiToolar(int kind)
{
    TfrmRootOrderBill::SetsuiToolar(kind);
    const bool entry = kind == 1 || kind == 2;
    suidbExpenseType->setEnabled(entry);
    chkCollateMoney->setEnabled(entry);
    const bool account = entry && chkCollateMoney->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(suidbRePayType), static_cast<QWidget*>(btSelectRePay)})
        w->setEnabled(account);
    if (QWidget* l = findChild<QWidget*>(QStringLiteral("lblRePayType")))
        l->setEnabled(account);
}

void TfrmJHExpense::bAddExecute()
{
    TfrmRootOrderBill::bAddExecute();
    if (toolbarKind() != 1)
        return;
    {
        const QSignalBlocker block(chkCollateMoney);
        chkCollateMoney->setChecked(false);
    }
    setMasterField(QStringLiteral("CollateType"), 0);
    setMasterField(QStringLiteral("ExpenseType"), kJhExpenseTheirs);
    showExpenseType();
}

void TfrmJHExpense::bQueryExecute()
{
    const QString no = PickDocument(strModuleNo, this);
    if (no.isEmpty())
        return;
    strMTableIDValue = no;
    SetsuiToolar(3);
    ReloadBill();
}

void TfrmJHExpense::ValidateBill(DataSet& master, DataSet& detail, QString& errorText)
{
    errorText.clear();
    auto empty = [&master](const char* f) {
        return !master.hasField(QLatin1String(f)) || master.value(QLatin1String(f)).toString().trimmed().isEmpty();
    };
    const int lines = FilledLineCount(detail, QStringLiteral("ExpenseNo"));
    if (empty("OrderDate"))
        RefuseBill(JhExpenseT("开单日期不能为空！"), dbOrderDate, errorText);
    else if (empty("SupplierNo"))
        RefuseBill(EmptyFieldText("供应商"), findChild<QWidget*>(QStringLiteral("suidbSupplier")), errorText);
    else if (empty("ExpenseType"))
        RefuseBill(EmptyFieldText("费用类型"), suidbExpenseType, errorText);
    else if (lines == 0)
        RefuseBill(JhExpenseT("单据明细不能为空！"), dbgDetail, errorText);
    else if (master.value(QStringLiteral("CollateType")).toInt() == 1 && empty("RePayType"))
        RefuseBill(JhExpenseT("结款时，请选择结算帐户！"), suidbRePayType, errorText);
}

void TfrmJHExpense::SaveBill(int, QString& errorText)
{
    // Only lines with an expense item count: the others are left out of the save as
    // blank lines (the window tells blank lines by their document number).
    if (dtsDetail->isActive()) {
        dtsDetail->checkBrowseMode();
        const QString mark = shownOrderNo().isEmpty() ? QStringLiteral("-") : shownOrderNo();
        FieldSignalHold hold(*dtsDetail);
        for (int r = 0; r < dtsDetail->recordCount(); ++r) {
            dtsDetail->setRecNo(r);
            const bool item = !dtsDetail->value(QStringLiteral("ExpenseNo")).toString().trimmed().isEmpty();
            dtsDetail->edit();
            dtsDetail->setValue(QStringLiteral("OrderNo"), item ? QVariant(mark) : QVariant());
            dtsDetail->post();
        }
    }
    errorText = SaveDocument();
}

void TfrmJHExpense::DeleteBill(const QString& orderNo, int, QString& errorText)
{
    errorText = DeleteDocument(orderNo);
}

void TfrmJHExpense::AuditBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = PostDocument(PostingAction::Audit, PurchaseExpenseSteps());
}

void TfrmJHExpense::RedBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = PostDocument(PostingAction::Red, PurchaseExpenseSteps());
}

void TfrmJHExpense::UnAuditBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = PostDocument(PostingAction::UnAudit, PurchaseExpenseSteps());
}
