/*
 * Builds the supplier payment from the shared settlement window. A constant table supplies its
 * texts, payment kinds and widget names, and the constructor aliases the base's widgets. When the
 * base needs a picker, newPicker() returns one already limited to the given supplier.
 */
#include "JHPay.h"

#include "DocumentLookups.h"
#include "Main/MainCommands.h"
#include "SelectPayDetail.h"
#include "WindowHandOver.h"

namespace {

const SettlementWindowSide& JHPaySide()
{
    // The kinds and widget names are lists read by position, so reordering them changes what each
    // entry stands for.
    static const SettlementWindowSide side{
        SettlementSide::Supplier, "frmJHPay", "采购付款单", "采购付款单",
        {QStringLiteral("应付款"), QStringLiteral("预付款"), QStringLiteral("预付冲应付"), QStringLiteral("应付转预付"),
         QStringLiteral("直接付款")},
        DocumentLookups::Supplier, "SupplierNo", "SupplierName", "供应商", "供应商", "付款类型", "付款金额", "自动付款",
        "选 单", "非应付款不能选单", "单据不在编辑状态", false,
        {"suidbSupplierName", "btSupplier", "suidbDepartmentName", "btDepartment", "suidbEmployeeName", "btEmployee",
         "suidbRePayName", "btRePay", "suidbAmount", "btAutoPay"}};
    return side;
}

} // namespace

TfrmJHPay::TfrmJHPay(QWidget* parent) : TfrmSettlementBill(JHPaySide(), parent)
{
    suidbSupplierName = partnerEdit_;
    btSupplier = partnerButton_;
    suidbDepartmentName = departmentEdit_;
    btDepartment = departmentButton_;
    suidbEmployeeName = employeeEdit_;
    btEmployee = employeeButton_;
    suidbRePayName = accountEdit_;
    btRePay = accountButton_;
    suidbAmount = amountEdit_;
    suidbMemo = memoEdit_;
    btAutoPay = autoPayButton_;
    // The pick button is the base's btBB under a second name.
    suitbPick = btBB;
}

TfrmJHPay::~TfrmJHPay() = default;

std::unique_ptr<TfrmSelectSettleDetail> TfrmJHPay::newPicker(const QString& partnerNo)
{
    // The dialog has both a Qt parent and a unique_ptr. That is sound because a QObject deleted
    // first removes itself from its parent's children, so it is not deleted twice.
    auto dialog = std::make_unique<TfrmSelectPayDetail>(this);
    dialog->SupplierNo = partnerNo;
    return dialog;
}

void InstallJHPayWindows()
{
    RegisterWindowFactory(QStringLiteral("TfrmJHPay"), [](QWidget* owner, const WindowHandOver& handOver) -> QWidget* {
        auto* w = new TfrmJHPay(owner);
        w->strMTableIDValue = handOver.openBillNo;
        return w;
    });
}
