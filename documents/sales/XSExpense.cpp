#include "XSExpense.h"

#include "DataSet.h"
#include "DmBrim.h"
#include "DocumentLookups.h"
#include "Grid/BrimGrid.h"
#include "Language.h"
#include "MessageBox.h"
#include "RootSelectOrder.h"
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

QString XsExpenseT(const char* chinese)
{
    return TranslateText(QString::fromUtf8(chinese));
}

QLabel* XsExpenseLabel(const char* name, const char* text, QWidget* parent)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// An edit with its lookup tag and, when tagged, its "..." button beside it in one cell.
QWidget* XsExpenseLookup(const char* editName, const char* buttonName, int lookupTag, QWidget* parent, QLineEdit** edit,
                         QPushButton** button = nullptr)
{
    auto* cell = new QWidget(parent);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    auto* e = new QLineEdit(cell);
    e->setObjectName(QLatin1String(editName));
    e->setProperty(kLookupTagProperty, lookupTag);
    auto* b = new QPushButton(QStringLiteral("..."), cell);
    b->setObjectName(QLatin1String(buttonName));
    b->setFixedWidth(28);
    b->setProperty(kLookupTagProperty, lookupTag);
    row->addWidget(e);
    row->addWidget(b);
    *edit = e;
    if (button)
        *button = b;
    return cell;
}

const QString kXsExpenseTheirs = QStringLiteral("对方垫付");

} // namespace

TfrmXSExpense::TfrmXSExpense(QWidget* parent) : TfrmRootOrderBill(QStringLiteral("frmXSExpense"), parent)
{
    setWindowTitle(QStringLiteral("销售费用单"));
    lblTitle->setText(QStringLiteral("销 售 费 用 单"));
    setDocumentKind(QStringLiteral("frmXSExpense"));
    // Expense lines have no goods: no bar-code entry.
    pnlBarcodeInput->setVisible(false);

    QWidget* p = pnlMainFields;
    auto* grid = static_cast<QGridLayout*>(p->layout());
    QLineEdit* department = nullptr;
    QLineEdit* salesman = nullptr;
    QWidget* clientCell = XsExpenseLookup("suidbClient", "btClient", DocumentLookups::Client, p, &suidbClient);
    QWidget* departmentCell = XsExpenseLookup("suidbDepartment", "btDepartment", DocumentLookups::Department, p, &department);
    QWidget* salesmanCell = XsExpenseLookup("suidbCounterMan", "btCounterMan", DocumentLookups::Salesman, p, &salesman);
    QWidget* accountCell = XsExpenseLookup("suidbRePayType", "btSelectRePay", DocumentLookups::Account, p, &suidbRePayType,
                                           &btSelectRePay);
    auto* memo = new QLineEdit(p);
    memo->setObjectName(QStringLiteral("suidbMemo"));
    suidbExpenseType = new QComboBox(p);
    suidbExpenseType->setObjectName(QStringLiteral("suidbExpenseType"));
    const QStringList keys{kXsExpenseTheirs, QStringLiteral("我方垫付"), QStringLiteral("自营费用")};
    suidbExpenseType->setProperty("keyItems", keys);
    for (const QString& k : keys)
        suidbExpenseType->addItem(k, k);
    suidbExpenseType->setCurrentIndex(-1);
    suidbExpenseType->setEnabled(false);
    chkCollateMoney = new QCheckBox(QStringLiteral("结款"), p);
    chkCollateMoney->setObjectName(QStringLiteral("chkCollateMoney"));
    auto* lblRePayType = XsExpenseLabel("lblRePayType", "结算帐户", p);
    for (QWidget* w : std::initializer_list<QWidget*>{suidbRePayType, btSelectRePay, lblRePayType})
        w->setEnabled(false);

    grid->addWidget(XsExpenseLabel("lblClient", "客  户", p), 0, 0);
    grid->addWidget(clientCell, 0, 1);
    grid->addWidget(XsExpenseLabel("lblExpenseType", "费用类型", p), 0, 2);
    grid->addWidget(suidbExpenseType, 0, 3);
    grid->addWidget(XsExpenseLabel("lblDepartment", "部  门", p), 1, 0);
    grid->addWidget(departmentCell, 1, 1);
    grid->addWidget(XsExpenseLabel("lblCounterMan", "业务员", p), 1, 2);
    grid->addWidget(salesmanCell, 1, 3);
    grid->addWidget(chkCollateMoney, 2, 0);
    grid->addWidget(lblRePayType, 2, 2);
    grid->addWidget(accountCell, 2, 3);
    grid->addWidget(XsExpenseLabel("lblMemo", "备  注", p), 3, 0);
    grid->addWidget(memo, 3, 1, 1, 3);

    bindField(suidbClient, QStringLiteral("ClientName"));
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

void TfrmXSExpense::IniForm()
{
    TfrmRootOrderBill::IniForm();
    TranslateComboBoxEh(suidbExpenseType);
    showExpenseType();
}

void TfrmXSExpense::HookDetailEvents()
{
    // Expense lines carry an amount only: no quantity, price or tax arithmetic.
}

void TfrmXSExpense::showExpenseType()
{
    const QSignalBlocker block(suidbExpenseType);
    const QString key = dtsMain->isActive() && !dtsMain->isEmpty()
                            ? dtsMain->value(QStringLiteral("ExpenseType")).toString().trimmed()
                            : QString();
    suidbExpenseType->setCurrentIndex(suidbExpenseType->findData(key));
}

void TfrmXSExpense::dtsMainAfterOpen()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    showExpenseType();
    const QSignalBlocker block(chkCollateMoney);
    chkCollateMoney->setChecked(!dtsMain->isEmpty() && dtsMain->value(QStringLiteral("CollateType")).toInt() == 1);
}

void TfrmXSExpense::SetsuiToolar(int kind)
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

void TfrmXSExpense::bAddExecute()
{
    TfrmRootOrderBill::bAddExecute();
    if (toolbarKind() != 1)
        return;
    {
        const QSignalBlocker block(chkCollateMoney);
        chkCollateMoney->setChecked(false);
    }
    setMasterField(QStringLiteral("CollateType"), 0);
    setMasterField(QStringLiteral("ExpenseType"), kXsExpenseTheirs);
    showExpenseType();
}

void TfrmXSExpense::bQueryExecute()
{
    const QString no = PickDocument(strModuleNo, this);
    if (no.isEmpty())
        return;
    strMTableIDValue = no;
    SetsuiToolar(3);
    ReloadBill();
}

void TfrmXSExpense::ValidateBill(DataSet& master, DataSet& detail, QString& errorText)
{
    errorText.clear();
    auto empty = [&master](const char* f) {
        return !master.hasField(QLatin1String(f)) || master.value(QLatin1String(f)).toString().trimmed().isEmpty();
    };
    const int lines = FilledLineCount(detail, QStringLiteral("ExpenseNo"));
    if (empty("OrderDate"))
        RefuseBill(XsExpenseT("开单日期不能为空！"), dbOrderDate, errorText);
    else if (empty("ClientNo"))
        RefuseBill(EmptyFieldText("客户"), suidbClient, errorText);
    else if (suidbExpenseType->currentIndex() < 0 || empty("ExpenseType"))
        RefuseBill(EmptyFieldText("费用类型"), suidbExpenseType, errorText);
    else if (lines == 0)
        RefuseBill(XsExpenseT("单据明细不能为空！"), dbgDetail, errorText);
    else if (master.value(QStringLiteral("CollateType")).toInt() == 1 && empty("RePayType"))
        RefuseBill(XsExpenseT("结款时，请选择结算帐户！"), suidbRePayType, errorText);
}

void TfrmXSExpense::SaveBill(int, QString& errorText)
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

void TfrmXSExpense::DeleteBill(const QString& orderNo, int, QString& errorText)
{
    errorText = DeleteDocument(orderNo);
}

void TfrmXSExpense::AuditBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = PostDocument(PostingAction::Audit);
}

void TfrmXSExpense::RedBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = PostDocument(PostingAction::Red);
    // The window goes on with the red copy.
    if (errorText.isEmpty() && !lastRedNo().isEmpty()) {
        strMTableIDValue = lastRedNo();
        ReloadBill();
    }
}

void TfrmXSExpense::UnAuditBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = PostDocument(PostingAction::UnAudit);
}
