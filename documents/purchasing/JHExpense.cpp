/*
 * Gives the shared expense window its supplier side through one constant table and aliases the
 * base's partner edit and button under supplier names.
 */
#include "JHExpense.h"

namespace {

const PartnerDocumentSide& JHExpenseSide()
{
    static const PartnerDocumentSide side{&PartnerSide::supplier(), "frmJHExpense", "采购费用单", "采购费用单", "供应商",
                                          "结算账户", "结款时，请选择结算帐户！", false};
    return side;
}

} // namespace

TfrmJHExpense::TfrmJHExpense(QWidget* parent) : TfrmExpenseBill(JHExpenseSide(), parent)
{
    suidbSupplier = partnerEdit_;
    btSupplier = partnerButton_;
}
