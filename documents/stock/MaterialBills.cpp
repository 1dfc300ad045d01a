/*
 * Issues material to a workshop or takes it back, with lines that can be copied from a production
 * order. One base window serves both directions: issue_ decides which quantity is proposed and
 * whether saving warns about excess. The button checks the header, lets the operator pick an order
 * and has its lines appended, each marked with the order it came from. That mark is what stops the
 * same order from being picked twice.
 */
#include "MaterialBills.h"

#include "CurrentSession.h"
#include "DataSet.h"
#include "DocumentLookups.h"
#include "Language.h"
#include "MessageBox.h"
#include "RootSelectOrder.h"
#include "SqlUtil.h"
#include "WindowHandOver.h"
#include "posting/ProductionPostings.h"
#include "Main/MainCommands.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace {

QString MaterialT(const char* chinese)
{
    return TranslateText(QString::fromUtf8(chinese));
}

} // namespace

TfrmMaterialBill::TfrmMaterialBill(const QString& moduleNo, const char* caption, const char* takerCaption, QWidget* parent)
    : TfrmStockBill(moduleNo, parent), issue_(moduleNo == QLatin1String("frmSCTakeMaterial"))
{
    setWindowTitle(QString::fromUtf8(caption));
    lblTitle->setText(QString::fromUtf8(caption));
    maskCost_ = true;
    suidbStoreName = AddHeaderEdit(0, 0, QStringLiteral("仓  库"), "suidbStoreName", QStringLiteral("StoreName"),
                                   DocumentLookups::Store, "btStoreName");
    suidbDepartment = AddHeaderEdit(0, 2, QStringLiteral("部门车间"), "suidbDepartment", QStringLiteral("DepartmentName"),
                                    DocumentLookups::Department, "btDepartment", &btDepartment);
    suidbCounterMan = AddHeaderEdit(0, 4, QString::fromUtf8(takerCaption), "suidbCounterMan", QStringLiteral("EmployeeName"),
                                    DocumentLookups::Employee, "btCounterMan", &btCounterMan);
    suidbMemo = AddHeaderEdit(1, 0, QStringLiteral("备  注"), "suidbMemo", QStringLiteral("Memo"), 0, nullptr, nullptr, 3);
    btBB = new QPushButton(QStringLiteral("选生产单"), pnlMainFields);
    btBB->setObjectName(QStringLiteral("btBB"));
    HeaderGrid()->addWidget(btBB, 1, 4);
    connect(btBB, &QPushButton::clicked, this, &TfrmMaterialBill::btBBClick);
    // The boxes show names, but the numbers behind them are what must be filled.
    RequireField(QStringLiteral("StoreNo"), suidbStoreName);
    RequireField(QStringLiteral("DepartmentNo"), suidbDepartment);
}

void TfrmMaterialBill::btBBClick()
{
    if (!bSave->isEnabled()) {
        ShowInfoBox(MaterialT("单据不在编辑状态") + QStringLiteral("！"));
        return;
    }
    // The workshop is needed before the picker opens because the order list is filtered by it.
    const QString workshop = dtsMain->value(QStringLiteral("DepartmentNo")).toString().trimmed();
    if (workshop.isEmpty()) {
        ShowInfoBox(MaterialT("请选择") + QStringLiteral("【") + MaterialT("部门车间") + QStringLiteral("】！"));
        suidbDepartment->setFocus();
        return;
    }
    // Audited, not completed orders of the workshop.
    SelectOrderCondition condition = SelectOrderCondition::audited();
    // An empty InAllFlag counts as not completed. The workshop number is bound as a parameter and
    // not written into the text.
    condition.andAlso({QStringLiteral("coalesce(a.InAllFlag, 0) = 0 and a.DepartmentNo = ?"), {workshop}});
    const QString no = PickDocument(QStringLiteral("frmSCManuOrder"), this, condition);
    if (no.isEmpty())
        return;
    // valueAt reads the rows without moving the current line. If the field is missing, related is
    // -1 and the check is skipped.
    const int related = dtsDetail->fieldIndex(QStringLiteral("RelatedOrderNo"));
    for (int r = 0; related >= 0 && r < dtsDetail->recordCount(); ++r)
        if (dtsDetail->valueAt(r, related).toString().trimmed() == no) {
            ShowInfoBox(MaterialT("该单已被选过") + QStringLiteral("！"));
            return;
        }
    FillFromManuOrder(no);
}

void TfrmMaterialBill::ValidateBill(DataSet& master, DataSet& detail, QString& errorText)
{
    // The base checks come first; the excess question is asked only for an issue that has passed
    // them.
    TfrmStockBill::ValidateBill(master, detail, errorText);
    if (!errorText.isEmpty() || !issue_)
        return;
    const QString excess = MaterialIssueExcessWarning(CurrentSession().db, detail);
    if (excess.isEmpty())
        return;
    // The excess is a warning the operator may accept. Any answer other than yes returns it as the
    // error text, which refuses the bill.
    if (AskQuestionBox(excess + QStringLiteral("\n") + MaterialT("是否继续保存？")) != mrYes) {
        errorText = excess;
        dbgDetail->setFocus();
    }
}

bool TfrmMaterialBill::FillFromManuOrder(const QString& orderNo)
{
    const QSqlDatabase& db = CurrentSession().db;
    // For 10 ordered and 4 already taken, an issue proposes 10 - 4 = 6 and a return proposes 4.
    // The inner join leaves out order lines whose goods is not in JBGoods. Only the fixed quantity
    // expression is put in by arg(); the order number is bound.
    QSqlQuery q = ExecQuery(db,
                            QStringLiteral("select a.SerialNo, a.GoodsNo, g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, "
                                           "g.CostPrice, %1 as Quantity from SCManuOrderDetail a "
                                           "join JBGoods g on g.GoodsNo = a.GoodsNo where a.OrderNo = ? order by a.SerialNo")
                                .arg(issue_ ? QStringLiteral("coalesce(a.Quantity, 0) - coalesce(a.TakeQuantity, 0)")
                                            : QStringLiteral("coalesce(a.TakeQuantity, 0)")),
                            {orderNo});
    bool any = false;
    {
        // With the field signals held, the handlers do not compute the line, so price, quantity
        // and amount are all written below. checkBrowseMode settles a line still being edited
        // before rows are deleted.
        FieldSignalHold hold(*dtsDetail);
        ControlsDisabled disabled(*dtsDetail);
        dtsDetail->checkBrowseMode();
        // Blank lines go; the lines entered stay before the order's.
        const int goods = dtsDetail->fieldIndex(QStringLiteral("GoodsNo"));
        // Runs from the end because a deletion moves the later rows up: going forward, the row
        // after a deleted one would be skipped.
        for (int r = dtsDetail->recordCount() - 1; r >= 0; --r)
            if (dtsDetail->valueAt(r, goods).toString().trimmed().isEmpty()) {
                dtsDetail->setRecNo(r);
                dtsDetail->deleteRecord();
            }
        // These names must stay in the order of the query's columns 1 to 6; column 0 is the order
        // line's serial number.
        const char* fields[] = {"GoodsNo", "GoodsCode", "GoodsName", "BarCode", "Model", "BaseUnit"};
        while (q.next()) {
            any = true;
            dtsDetail->append();   // numbered from the window's counter
            for (int i = 0; i < 6; ++i)
                if (dtsDetail->hasField(QLatin1String(fields[i])))
                    dtsDetail->setValue(QLatin1String(fields[i]), q.value(i + 1));
            // A goods without a cost price is valued at 0. The amount is rounded to 2 places:
            // 1.234 × 3 = 3.702 becomes 3.70.
            const Decimal price = q.value(7).isNull() ? Decimal() : Decimal::fromVariant(q.value(7));
            const Decimal quantity = Decimal::fromVariant(q.value(8));
            dtsDetail->setValue(QStringLiteral("CKPrice"), price.toVariant());
            dtsDetail->setValue(QStringLiteral("Quantity"), quantity.toVariant());
            dtsDetail->setValue(QStringLiteral("CKAmount"), (price * quantity).round(2).toVariant());
            // The number and the serial tie the line to its order line; btBBClick compares
            // RelatedOrderNo with the next order picked.
            dtsDetail->setValue(QStringLiteral("RelatedOrderNo"), orderNo);
            dtsDetail->setValue(QStringLiteral("OrderSerialNo"), q.value(0));
            dtsDetail->post();
        }
        // Added last, so the blank lines removed above come back after the order's lines, even
        // when the order gave none.
        AppendBlankLines(*dtsDetail, kDocumentBlankLines);
    }
    // Comes after the inner block has closed, when the hold and the disabled controls have been
    // released.
    loadControls();
    SetFooterSums();
    UpdateRecordCount();
    // False means the order supplied no lines, although blank lines have been renewed all the
    // same.
    return any;
}

TfrmSCTakeMaterial::TfrmSCTakeMaterial(QWidget* parent)
    : TfrmMaterialBill(QStringLiteral("frmSCTakeMaterial"), "领料单", "领料人", parent)
{
}

TfrmReturnMaterial::TfrmReturnMaterial(QWidget* parent)
    : TfrmMaterialBill(QStringLiteral("frmReturnMaterial"), "退料单", "退料人", parent)
{
}

namespace {

template <class Window>
void MaterialRegister(const char* className)
{
    // Each instantiation builds its own window type, so the class name passed must belong to the
    // template argument.
    RegisterWindowFactory(QLatin1String(className), [](QWidget* owner, const WindowHandOver& handOver) -> QWidget* {
        auto* w = new Window(owner);
        w->strMTableIDValue = handOver.openBillNo;
        return w;
    });
}

} // namespace

void InstallMaterialWindows()
{
    MaterialRegister<TfrmSCTakeMaterial>("TfrmSCTakeMaterial");
    MaterialRegister<TfrmReturnMaterial>("TfrmReturnMaterial");
}
