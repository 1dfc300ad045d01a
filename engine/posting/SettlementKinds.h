#pragma once
// The numbers the settlement columns store, named once for purchasing and sales.

// Settlement choice of an order or a return (SettleTypeFlag).
enum class SettleType { None = 0, ClearGoods = 1, Prepay = 2, GoodsAndMoney = 3 };

// The stored flag as a choice; a value of none of them is None.
inline SettleType SettleTypeOfFlag(int flag)
{
    return flag >= int(SettleType::ClearGoods) && flag <= int(SettleType::GoodsAndMoney) ? SettleType(flag)
                                                                                         : SettleType::None;
}
// The choice generates a goods document ("清货", "货款结清") / a money document ("预付", "货款结清").
inline bool SettlesGoods(SettleType t)
{
    return t == SettleType::ClearGoods || t == SettleType::GoodsAndMoney;
}
inline bool SettlesMoney(SettleType t)
{
    return t == SettleType::Prepay || t == SettleType::GoodsAndMoney;
}

// Kind of a payment or a receipt (PayType): against the balance, in advance, the
// advance set against the balance, the balance turned into an advance, direct.
enum class PayKind { Payable = 1, Advance = 2, AdvanceAgainstPayable = 3, PayableToAdvance = 4, Direct = 5 };

// The stored PayType as a kind; a value of none of them is Payable (a new document's).
inline PayKind PayKindOfType(int payType)
{
    return payType >= int(PayKind::Payable) && payType <= int(PayKind::Direct) ? PayKind(payType) : PayKind::Payable;
}
// Money goes through a settlement account: every kind but the two that set the advance
// and the balance against each other.
inline bool PayKindUsesAccount(PayKind k)
{
    return k != PayKind::AdvanceAgainstPayable && k != PayKind::PayableToAdvance;
}

// What a settlement line writes off (TableType): a goods document or an expense.
enum class SettledTable { Goods = 1, Expense = 2 };

// The partner's figure a posting moves: the balance (NeedPay / NeedRecive) or the
// advance (AdvanceAmount).
enum class PartnerFigure { Balance = 0, Advance = 1 };
