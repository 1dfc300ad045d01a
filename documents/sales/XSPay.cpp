/*
 * Builds the customer receipt from the shared settlement window. A constant table supplies its
 * texts, receipt kinds and widget names, and the constructor aliases the base's widgets. When the
 * base needs a picker, newPicker() returns one already limited to the given customer.
 */
#include "XSPay.h"

#include "DocumentLookups.h"
#include "Main/MainCommands.h"
#include "SelectReciveDetail.h"
#include "WindowHandOver.h"

namespace {

const SettlementWindowSide& XSPaySide()
{
    // The last braces list widget names in the order partner, department, employee, account,
    // amount and automatic spread, the same order as the aliases in the constructor. The remarks
    // edit has no entry there.
    static const SettlementWindowSide side{
        SettlementSide::Customer, "frmXSPay", "销售收款单", "销 售 收 款 单",
        {QStringLiteral("应收款"), QStringLiteral("预收款"), QStringLiteral("预收冲应收"), QStringLiteral("应收转预收"),
         QStringLiteral("直接收款")},
        DocumentLookups::Client, "ClientNo", "ClientName", "客    户", "客户", "收款类型", "收款金额", "自动收款",
        "选  单", "非应收款不能选单！", "", true,
        {"suidbClient", "btClient", "suidbDepartment", "btDepartment", "suidbCounterMan", "btCounterMan",
         "suidbRePayType", "btSelectRePay", "suidbPayAmount", "spbtAutoPay"}};
    return side;
}

} // namespace

TfrmXSPay::TfrmXSPay(QWidget* parent) : TfrmSettlementBill(XSPaySide(), parent)
{
    // These members own nothing; they point at widgets the base holds, so deleting or replacing
    // one here would leave the base with a stale pointer.
    suidbClient = partnerEdit_;
    btClient = partnerButton_;
    suidbDepartment = departmentEdit_;
    btDepartment = departmentButton_;
    suidbCounterMan = employeeEdit_;
    btCounterMan = employeeButton_;
    suidbRePayType = accountEdit_;
    btSelectRePay = accountButton_;
    suidbPayAmount = amountEdit_;
    suidbMemo = memoEdit_;
    spbtAutoPay = autoPayButton_;
}

TfrmXSPay::~TfrmXSPay() = default;

std::unique_ptr<TfrmSelectSettleDetail> TfrmXSPay::newPicker(const QString& partnerNo)
{
    auto dialog = std::make_unique<TfrmSelectReciveDetail>(this);
    // Set before the dialog is handed over, because its partnerNo() returns this member and an
    // empty value would list every customer.
    dialog->ClientNo = partnerNo;
    return dialog;
}

void InstallXSPayWindows()
{
    RegisterWindowFactory(QStringLiteral("TfrmXSPay"), [](QWidget* owner, const WindowHandOver& handOver) -> QWidget* {
        auto* w = new TfrmXSPay(owner);
        w->strMTableIDValue = handOver.openBillNo;
        return w;
    });
}
