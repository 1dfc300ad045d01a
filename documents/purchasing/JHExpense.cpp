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

const QString kJhExpenseTheirs = QStringLiteral("对方垫付");

} // namespace

TfrmJHExpense::TfrmJHExpense(QWidget* parent) : TfrmSupplierDocument(QStringLiteral("frmJHExpense"), parent)
{
    setWindowTitle(QStringLiteral("采购费用单"));
    lblTitle->setText(QStringLiteral("采购费用单"));

    PlaceSupplierHeader(3);
    suidbExpenseType = new QComboBox(pnlMainFields);
    suidbExpenseType->setObjectName(QStringLiteral("suidbExpenseType"));
    const QStringList keys{kJhExpenseTheirs, QStringLiteral("我方垫付"), QStringLiteral("自营费用")};
    suidbExpenseType->setProperty("keyItems", keys);
    for (const QString& k : keys)
        suidbExpenseType->addItem(k, k);
    suidbExpenseType->setCurrentIndex(-1);
    suidbExpenseType->setEnabled(false);
    auto* typeCaption = new QLabel(QStringLiteral("费用类型"), pnlMainFields);
    typeCaption->setObjectName(QStringLiteral("lblExpenseType"));
    typeCaption->setBuddy(suidbExpenseType);
    HeaderGrid()->addWidget(typeCaption, 0, 2);
    HeaderGrid()->addWidget(suidbExpenseType, 0, 3);
    // The box stores its key, never the shown (translated) item.
    connect(suidbExpenseType, &QComboBox::activated, this, [this](int index) {
        if (dtsMain->isActive() && bSave->isEnabled())
            setMasterField(QStringLiteral("ExpenseType"), suidbExpenseType->itemData(index));
    });
}

void TfrmJHExpense::IniForm()
{
    TfrmSupplierDocument::IniForm();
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
    TfrmSupplierDocument::dtsMainAfterOpen();
    showExpenseType();
}

void TfrmJHExpense::SetsuiToolar(int kind)
{
    TfrmSupplierDocument::SetsuiToolar(kind);
    suidbExpenseType->setEnabled(kind == 1 || kind == 2);
}

void TfrmJHExpense::bAddExecute()
{
    TfrmSupplierDocument::bAddExecute();
    if (toolbarKind() != 1)
        return;
    setMasterField(QStringLiteral("ExpenseType"), kJhExpenseTheirs);
    showExpenseType();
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
        RefuseBill(EmptyFieldText("供应商"), suidbSupplier, errorText);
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
    errorText = PostDocument(PostingAction::Audit);
}

void TfrmJHExpense::RedBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = PostDocument(PostingAction::Red);
}

void TfrmJHExpense::UnAuditBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = PostDocument(PostingAction::UnAudit);
}
