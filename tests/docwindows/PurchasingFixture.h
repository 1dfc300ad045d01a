#pragma once
// The account set the purchasing window tests run over: a fresh account set on the test
// server, operator 001 logged in, recorded message boxes, the document windows
// registered, and the records of the purchasing scenario each test asks for (supplier
// S, store W, goods G1 and G2, cash, expense items). Every test file keeps its own
// picker answers; this is only the ground they stand on.
#include "DocWindowFixture.h"

class PurchasingFixture : public DocWindowFixture {
public:
    // G1 "商品一" at cost 8 and G2 "商品二" at cost 0, both counted in "个".
    void addGoods()
    {
        ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, BaseUnit) values "
                        "('G1', 'g1', '商品一', 8, '个'), ('G2', 'g2', '商品二', 0, '个')");
    }
    // Store W "总仓".
    void addStore() { ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W', 'w', '总仓')"); }
    // A supplier owing needPay; withAdvance also writes its prepayment (0).
    void addSupplier(const char* no, const char* code, const char* name, int needPay, bool withAdvance)
    {
        if (withAdvance)
            ExecQuery(db(), "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, NeedPay, AdvanceAmount) "
                            "values (?, ?, ?, ?, 0)",
                      {QString::fromUtf8(no), QString::fromUtf8(code), QString::fromUtf8(name), needPay});
        else
            ExecQuery(db(), "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, NeedPay) values (?, ?, ?, ?)",
                      {QString::fromUtf8(no), QString::fromUtf8(code), QString::fromUtf8(name), needPay});
    }
    // Supplier S "甲供应商", payable 0.
    void addSupplierS(bool withAdvance) { addSupplier("S", "s", "甲供应商", 0, withAdvance); }
    void addStock(const char* goods, const char* store, int quantity)
    {
        ExecQuery(db(), "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values (?, ?, ?)",
                  {QString::fromLatin1(goods), QString::fromLatin1(store), quantity});
    }
    // The account set's own cash account (0000000001) holds the amount.
    void setCash(int amount)
    {
        ExecQuery(db(), "update JBAccountDetail set Amount = ? where AccSubjectNo = '0000000001'", {amount});
    }
    // Expense items E1 "运费" and E2 "装卸费".
    void addExpenseItems()
    {
        ExecPlain(db(), "insert into JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) values "
                        "('E1', 'e1', '运费', '00000003'), ('E2', 'e2', '装卸费', '00000003')");
    }
};
