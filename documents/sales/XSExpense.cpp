/*
 * Gives the shared expense window its customer side through one constant table and aliases the
 * base's partner edit and button under client names.
 */
#include "XSExpense.h"

namespace {

const PartnerDocumentSide& XSExpenseSide()
{
    static const PartnerDocumentSide side{&PartnerSide::client(), "frmXSExpense", "销售费用单", "销 售 费 用 单", "客  户",
                                          "结算帐户", "结款时，请选择结算帐户！", true};
    return side;
}

} // namespace

TfrmXSExpense::TfrmXSExpense(QWidget* parent) : TfrmExpenseBill(XSExpenseSide(), parent)
{
    suidbClient = partnerEdit_;
    btClient = partnerButton_;
}
