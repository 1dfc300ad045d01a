#pragma once
// The account set the purchasing window tests run over: a fresh account set on the test
// server, operator 001 logged in, recorded message boxes, the document windows
// registered, and the records of the purchasing scenario each test asks for (supplier
// S, store W, goods G1 and G2, cash, expense items). Every test file keeps its own
// picker answers; this is only the ground they stand on.
#include "BaseData.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "RecordingMessageBoxes.h"
#include "SqlUtil.h"
#include "TestServer.h"

#include <QSqlDatabase>
#include <memory>

class PurchasingFixture {
public:
    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;

    QSqlDatabase& db() { return dm->PADOConnetion1; }

    // False when the account set could not be connected.
    bool open()
    {
        dm = std::make_unique<TDMFM>();
        boxes = std::make_unique<RecordingMessageBoxes>();
        scratch = std::make_unique<testsupport::ScratchDatabases>();
        ResetLoginState();
        if (!testsupport::Connect(db(), scratch->freshAccountSet()))
            return false;
        testsupport::LogInOperator(db(), "001", "001", true);
        InstallDocumentWindows();
        return true;
    }
    void close()
    {
        BaseDataModalRunner() = [](QDialog* d) { return d->exec(); };
        if (dm)
            db().close();
        scratch.reset();
        boxes.reset();
        dm.reset();
    }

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
    // A value of the account set as text: a number without trailing zeros, "null" for none.
    QString scalar(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = ScalarQuery(db(), sql, values);
        if (v.isNull())
            return QStringLiteral("null");
        bool ok = false;
        const Decimal d = Decimal::fromVariant(v, &ok);
        return ok ? d.normalized().toNormalizedString() : v.toString();
    }
};
