// The purchase order and the sales order windows over a fresh account set, driven as
// the operator drives them. The purchase side: supplier S (payable 0), account 现金
// 1,000, goods G1 with 10 in store W at cost 8; an order of G1 10 at 10 and G2 5 at 20
// (amount 200). The sales side: customer C (receivable 0), account 现金 at 0, goods G at
// cost 60 with 25 in store W; an order of G 10 at 100 with tax 17 (1,170, cost 600).
// What both windows have is run for both sides: the command opening a handed number,
// the refusals before saving, the settlement boxes mirroring the stored choice and
// "查询". Each side's own postings by settlement choice, reversals and un-audits, the
// purchase's scan warning, copy, concurrent save and lost connection, and the sales'
// below-cost test, credit labels and short stock follow on their own.
#include "ActionRun.h"
#include "BaseData.h"
#include "CurrentSession.h"
#include "DataSet.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "Main/MainCommands.h"
#include "GridTyping.h"
#include "PurchasingFixture.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "RootSelectOrder.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "WindowHandOver.h"
#include "posting/DocumentKind.h"
#include "posting/DocumentStore.h"
#include "posting/PostingService.h"
#include "posting/PurchasingPostings.h"
#include "posting/SalesPostings.h"
#include "purchasing/BuyOrder.h"
#include "sales/SaleOrder.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <memory>
#include <optional>

namespace {

struct OrderTestLine {
    // The purchase side gives the goods number here and types it in lower case as the code; the
    // sales side gives the code and types it as it stands. Only pointers are kept, so a text built
    // at run time must outlive the typing.
    const char* goods;
    // Quantity and price are texts because they are sent to the grid as key strokes. A price such
    // as 59.99 therefore reaches the window exactly as an operator would type it.
    const char* quantity;
    const char* price;
};

// What differs between the two order windows, as the tests see it.
struct OrderTestSide {
    const char* key;              // names the side's table rows: "purchase"
    const char* windowClass;      // "TfrmBuyOrder"
    const char* returnClass;      // the return window of the same side: "TfrmBuyReturnOrder"
    const char* header;           // "JHOrder"
    const char* partnerNo;        // "SupplierNo"
    const char* partner;          // "S"
    const char* partnerEdit;      // "suidbSupplier"
    const char* partnerText;      // "甲供应商"
    const char* firstGoodsName;   // the name of the first line's goods
    const char* title;            // the window's caption
    const char* picker;           // the class of "查询"'s picker
    const char* advance;          // typed as the advance of "预付" ("预收")
    // Several statements in one text, run by prepare in a single call. They stand in the order
    // goods, store, partner, account, stock.
    const char* data;             // the side's partner, goods, store, account and stock
    bool typesTaxRate;            // lines are typed cell by cell with a tax rate of 17
    // An order's lines are typed from the first row down in this order, so the position in the
    // list is also the line's row in the grid.
    QList<OrderTestLine> lines;       // the order's lines
};

// The members are filled by position, so a new member of OrderTestSide has to be added at the same
// place in both tables. G2 starts without stock and with cost 0, which makes its cost after a
// receipt simply its purchase price.
const OrderTestSide kPurchaseOrder{
    "purchase", "TfrmBuyOrder", "TfrmBuyReturnOrder", "JHOrder", "SupplierNo", "S", "suidbSupplier", "甲供应商", "商品一",
    "采购订单", "TfrmSelectBOrder", "50",
    "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, BaseUnit) values "
    "('G1', 'g1', '商品一', 8, '个'), ('G2', 'g2', '商品二', 0, '个');"
    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W', 'w', '总仓');"
    "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, NeedPay, AdvanceAmount) values ('S', 's', '甲供应商', 0, 0);"
    "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, Amount) values ('A1', '1001', '现金', 1000);"
    "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G1', 'W', 10)",
    false, {{"G1", "10", "10"}, {"G2", "5", "20"}}};
// The account starts at 0 and the stock at 25, so the untouched state reads 25/0/0/0 in figures().
// The reversal and un-audit tests compare against exactly that text.
const OrderTestSide kSalesOrder{
    "sales", "TfrmSaleOrder", "TfrmSaleReturnOrder", "XSOrder", "ClientNo", "C", "suidbClient", "甲客户", "商品G",
    "销售订单", "TfrmSelectSOrder", "300",
    "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, BaseUnit, StopFlag) values "
    "('G', 'g', '商品G', 60, '个', 0);"
    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W', 'w', '总仓');"
    "insert into JBClient (ClientNo, ClientCode, ClientName, NeedRecive, AdvanceAmount) "
    "values ('C', 'c', '甲客户', 0, 0);"
    "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, Amount) "
    "values ('A1', '1001', '现金', 0);"
    "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G', 'W', 25)",
    true, {{"g", "10", "100"}}};
// The tests pass these addresses around and openWindow compares them to tell the sides apart. A
// copy of a side would be taken for the purchase order.
const OrderTestSide* const kOrderSides[] = {&kPurchaseOrder, &kSalesOrder};

} // namespace

// Lets a pointer to a side travel through addColumn and QFETCH. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(const OrderTestSide*)

class TestOrderWindows : public QObject {
    Q_OBJECT
private slots:
    // Both run around every data row, so each row works on its own account set and has to call
    // prepare for its side itself.
    void init();
    void cleanup();

    // Both sides.
    void commandOpensTheWindowOnAHandedNumber_data();
    void commandOpensTheWindowOnAHandedNumber();
    void checksBeforeSaving_data();
    void checksBeforeSaving();
    void settlementBoxesMirrorTheStoredChoice_data();
    void settlementBoxesMirrorTheStoredChoice();
    void queryOpensTheOrderPicker_data();
    void queryOpensTheOrderPicker();

    // The purchase order.
    void clearGoodsReceivesEverythingAtAudit();
    void clearGoodsRedReversalTakesItAllBack();
    void clearGoodsUnAuditTakesItAllBack();
    void prepayPaysTheAdvance();
    void settleAllReceivesAndPays();
    void plainOrderThenGoodsReceivedRefusesUnAudit();
    void quantityBelowReceivedGoesBack();
    void aScanAboveTheHighestPriceWarnsOnce();
    void aCopyKeepsTheSettlementChoice_data();
    void aCopyKeepsTheSettlementChoice();
    void anotherClerksSaveIsNotWrittenOver();
    void auditOnALostConnection();

    // The sales order.
    void savedOrderCarriesItsTotals();
    void priceBelowCostRefusesTheAudit_data();
    void priceBelowCostRefusesTheAudit();
    void creditLabelsShowTheCustomer();
    void auditBySettlementChoice_data();
    void auditBySettlementChoice();
    void redReversalRestoresEveryFigure_data();
    void redReversalRestoresEveryFigure();
    void unAuditOfASettledOrderRemovesWhatItGenerated();
    void plainOrderThenDeliveryRefusesUnAudit();
    void shortStockRefusesTheAuditAndGeneratesNothing();

private:
    QSqlDatabase& db() { return fx.db(); }
    QString scalar(const QString& sql, const QVariantList& values = {}) { return fx.scalar(sql, values); }
    // For tests whose only parameter is the side. Those that need more columns declare the side
    // column themselves and build their own rows.
    static void sideRows()
    {
        QTest::addColumn<const OrderTestSide*>("side");
        for (const OrderTestSide* s : kOrderSides)
            QTest::newRow(s->key) << s;
    }
    // The side's records; every test starts with the one side it drives.
    void prepare(const OrderTestSide& s) { ExecPlain(db(), s.data); }

    // The purchase side's figures.
    QString stock() { return scalar("select string_agg(GoodsNo || '=' || trim_scale(Quantity)::text, ',' order by GoodsNo) from CKCurrStore where StoreNo = 'W' and Quantity <> 0"); }
    // Sorted by goods number, so a result such as 9,20 reads as G1 at 9 and G2 at 20.
    QString costs() { return scalar("select string_agg(trim_scale(CostPrice)::text, ',' order by GoodsNo) from JBGoods"); }
    QString needPay() { return scalar("select NeedPay from JBSupplier where SupplierNo = 'S'"); }
    QString advance() { return scalar("select AdvanceAmount from JBSupplier where SupplierNo = 'S'"); }
    QString cash() { return scalar("select Amount from JBAccountDetail where AccSubjectNo = 'A1'"); }
    // One figure per line in line order. A line that never received anything may hold null, which
    // string_agg would skip, so it is turned into 0 and the result keeps its place for every line.
    QString received(const QString& no)
    {
        return scalar("select string_agg(trim_scale(coalesce(InStoreQty, 0))::text, ',' order by SerialNo) from JHOrderDetail where OrderNo = ?", {no});
    }
    // The sales side's figures.
    QString salesStock() { return scalar("select coalesce(sum(Quantity), 0) from CKCurrStore where StoreNo = 'W' and GoodsNo = 'G'"); }
    QString receivable() { return scalar("select coalesce(NeedRecive, 0) from JBClient where ClientNo = 'C'"); }
    QString clientAdvance() { return scalar("select coalesce(AdvanceAmount, 0) from JBClient where ClientNo = 'C'"); }
    QString account() { return scalar("select coalesce(Amount, 0) from JBAccountDetail where AccSubjectNo = 'A1'"); }
    // Stock, receivable, advance and account in one text.
    QString figures()
    {
        // The order of the parts is the one the expected texts use: 15/1170/0/0 means 15 in stock,
        // 1170 receivable, no advance and an untouched account.
        return salesStock() + QLatin1Char('/') + receivable() + QLatin1Char('/') + clientAdvance() + QLatin1Char('/') + account();
    }

    // Opens either window through the common base class, so one test body can serve both sides.
    // The number is set before show; left empty, the window opens without being handed an order.
    std::unique_ptr<TfrmPartnerOrderBill> openWindow(const OrderTestSide& s, const QString& number = {})
    {
        std::unique_ptr<TfrmPartnerOrderBill> w;
        // The side is recognised by its address, which is why the constants themselves have to be
        // passed and not copies.
        if (&s == &kSalesOrder)
            w = std::make_unique<TfrmSaleOrder>();
        else
            w = std::make_unique<TfrmBuyOrder>();
        w->strMTableIDValue = number;
        w->show();
        return w;
    }
    // Gives the concrete window type, which the purchase tests need for members such as the
    // barcode box.
    std::unique_ptr<TfrmBuyOrder> openBuyOrder(const QString& number = {})
    {
        auto w = std::make_unique<TfrmBuyOrder>();
        w->strMTableIDValue = number;
        w->show();
        return w;
    }
    // The counterpart for the sales tests, which read the credit labels of the sales window.
    std::unique_ptr<TfrmSaleOrder> openSaleOrder(const QString& number = {})
    {
        auto w = std::make_unique<TfrmSaleOrder>();
        w->strMTableIDValue = number;
        w->show();
        return w;
    }
    // The reverse of openWindow: the side is found from the window's real type, so saveOrder and
    // typeLines need no side passed in. Whatever is not a sales order counts as a purchase order.
    static const OrderTestSide& sideOf(const TfrmPartnerOrderBill& w)
    {
        return qobject_cast<const TfrmSaleOrder*>(&w) ? kSalesOrder : kPurchaseOrder;
    }
    // The lines typed into the grid by keys. The purchase side types goods code,
    // quantity and price in one go and checks the goods found; the sales side types the
    // goods code (the goods fill the line with their cost), the quantity, the tax rate
    // and the price.
    void typeLines(TfrmPartnerOrderBill& w, const QList<OrderTestLine>& lines)
    {
        // Rows are counted from 0, at the top of the empty detail grid of a new order.
        int row = 0;
        for (const OrderTestLine& l : lines) {
            // A failed check in this helper ends only the helper. The test is then already marked
            // as failed, although saveOrder still goes on to press save.
            if (sideOf(w).typesTaxRate) {
                QVERIFY(testsupport::TypeIntoCell(w.dbgDetail, row, QStringLiteral("GoodsCode"), QString::fromLatin1(l.goods)));
                QVERIFY(testsupport::TypeIntoCell(w.dbgDetail, row, QStringLiteral("Quantity"), QString::fromLatin1(l.quantity)));
                QVERIFY(testsupport::TypeIntoCell(w.dbgDetail, row, QStringLiteral("TaxRate"), QStringLiteral("17")));
                QVERIFY(testsupport::TypeIntoCell(w.dbgDetail, row, QStringLiteral("Price"), QString::fromLatin1(l.price)));
            } else {
                // Lower-casing turns the number G1 into the code g1, which works because the
                // seeded codes are the lower-case numbers. The comparison that follows proves the
                // typed code was resolved to the right goods.
                QVERIFY(testsupport::TypeGoodsLine(w.dbgDetail, row, QString::fromLatin1(l.goods).toLower(),
                                                   QString::fromLatin1(l.quantity), QString::fromLatin1(l.price)));
                QCOMPARE(w.dtsDetail->valueAt(row, w.dtsDetail->fieldIndex(QStringLiteral("GoodsNo"))).toString(),
                         QString::fromLatin1(l.goods));
            }
            ++row;
        }
    }
    // Maps the stored settlement value to its box. 0 has no box and gives null, so callers have to
    // test the result before using it.
    QCheckBox* settleBox(TfrmPartnerOrderBill& w, int settle)
    {
        return settle == 1 ? w.chkSelectStore : settle == 2 ? w.chkSelectPay : settle == 3 ? w.chkSelectPayNStore : nullptr;
    }
    // A new order typed into the window: the partner (the side's own unless named), the
    // store, the settlement box ticked, the advance typed, the account, the lines (the
    // side's own unless given); then "保存".
    QString saveOrder(TfrmPartnerOrderBill& w, int settle, const QString& store = QStringLiteral("W"), const QString& pre = {},
                      const QString& accountNo = QStringLiteral("A1"), const std::optional<QString>& partner = {},
                      const std::optional<QList<OrderTestLine>>& lines = {})
    {
        const OrderTestSide& s = sideOf(w);
        // No partner given means the side's own partner; an empty text means an order without one.
        // The optional keeps these two cases apart.
        const QString partnerNo = partner.value_or(QLatin1String(s.partner));
        RUN_ACTION(w.bAdd);
        // The box is clicked before the advance is typed, because the advance field is enabled
        // only with choice 2. Key strokes sent to a disabled field would be lost.
        if (QCheckBox* box = settleBox(w, settle))
            box->click();
        // An empty argument is stored as null, the state of a field never filled in, so the checks
        // before saving see a missing value.
        w.dtsMain->setValue(QLatin1String(s.partnerNo), partnerNo.isEmpty() ? QVariant() : QVariant(partnerNo));
        w.dtsMain->setValue(QStringLiteral("StoreNo"), store.isEmpty() ? QVariant() : QVariant(store));
        if (!pre.isEmpty())
            QTest::keyClicks(w.suidbPreAmount, pre);
        // The account is written for the two choices that move money. With 0 and 1 the accountNo
        // argument has no effect, even though its default is A1.
        if (settle == 2 || settle == 3)
            w.dtsMain->setValue(QStringLiteral("RePayType"), accountNo.isEmpty() ? QVariant() : QVariant(accountNo));
        typeLines(w, lines.value_or(s.lines));
        RUN_ACTION(w.bSave);
        // Callers take an empty number as a sign that the save failed and then print the recorded
        // messages as the reason.
        return w.shownOrderNo();
    }
    // A sales order saved and audited with the settlement choice.
    QString savedAndAudited(TfrmPartnerOrderBill& w, int settle)
    {
        // Choice 2 needs an advance or the save is refused, so 300 is typed for it. The other
        // choices leave the field empty.
        const QString no = saveOrder(w, settle, QStringLiteral("W"), settle == 2 ? QStringLiteral("300") : QString());
        if (no.isEmpty())
            return {};
        // Messages of the save are dropped, so what a test finds afterwards comes from the audit.
        // If the save failed, the function has already returned and the messages stay for the
        // report.
        boxes->clear();
        RUN_ACTION(w.bCheck);
        return no;
    }
    // Goods received of everything still open on a purchase order, audited through the engine.
    QString receiveThroughTheEngine(const QString& orderNo)
    {
        // The number is fixed, so this can be called once per test. A second call would insert the
        // same order number again.
        const QString no = QStringLiteral("RK-1");
        // The header is derived from the order itself, and BillOrderNo ties the receipt to it.
        ExecQuery(db(),
                  "insert into CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, BillOrderNo, Amount, CKAmount) "
                  "select ?, OrderDate, SupplierNo, StoreNo, 1, OrderNo, Amount, BuyAmount from JHOrder where OrderNo = ?",
                  {no, orderNo});
        // RelatedOrderNo and OrderSerialNo name the order line each receipt line belongs to; the
        // test then finds the received quantities on those lines. The full ordered quantity is
        // copied without subtracting earlier receipts, so this suits an order of which nothing has
        // come in.
        ExecQuery(db(),
                  "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, CKPrice, BuyAmount, Amount, CKAmount, "
                  "RelatedOrderNo, OrderSerialNo) select ?, SerialNo, GoodsNo, Quantity, Price, Price, BuyAmount, Amount, BuyAmount, "
                  "OrderNo, SerialNo from JHOrderDetail where OrderNo = ?",
                  {no, orderNo});
        const DocumentKind& kind = *FindDocumentKind(QStringLiteral("frmCKJHOrder"));
        const PostingResult r = PostingService(CurrentSession()).audit(kind, no, StepsOf(kind));
        // On failure the engine's text takes the place of the number. A caller comparing with RK-1
        // then sees the reason in the failed comparison.
        return r.ok ? no : r.text;
    }

    PurchasingFixture fx;
    // References to the fixture's own pointers, so they follow whenever open fills those anew.
    // They must be declared after fx, because members are initialised in the order of declaration.
    std::unique_ptr<TDMFM>& dm = fx.dm;
    std::unique_ptr<RecordingMessageBoxes>& boxes = fx.boxes;
    // One step for each dialog a test expects, used up from the front. Cleanup fails the test if a
    // step is left over.
    QList<std::function<void(TfrmRootSelectOrder*)>> pickerSteps;
};

void TestOrderWindows::init()
{
    QVERIFY(fx.open());
    pickerSteps.clear();
    // Replaces the modal run of a dialog, which would block the test waiting for an operator. The
    // dialog is shown, the next queued step works on it at once, and its result goes back to the
    // window as usual.
    BaseDataModalRunner() = [this](QDialog* d) {
        // Preset so that a step which chooses nothing, or no step at all, counts as a cancelled
        // dialog.
        d->setResult(QDialog::Rejected);
        d->show();
        // A dialog of another class arrives in the step as null, which is why a step has to check
        // its picker first.
        if (!pickerSteps.isEmpty())
            pickerSteps.takeFirst()(qobject_cast<TfrmRootSelectOrder*>(d));
        // Accepting a dialog already hides it. Only one that the step left open has to be closed
        // here.
        if (d->isVisible())
            d->hide();
        return d->result();
    };
}

void TestOrderWindows::cleanup()
{
    // A check inside a picker step proves nothing unless the picker opened.
    QVERIFY2(pickerSteps.isEmpty(), "a queued picker step never ran");
    // The runner set in init captures this test object, so the plain modal run is put back before
    // the object can go away.
    BaseDataModalRunner() = [](QDialog* d) { return d->exec(); };
    // These globals outlive the window and the account set. Without the reset, the row that allows
    // sales below cost would change the rows and tests after it.
    GGetBillType = 0;
    GUnderCostSale = false;
    GMinusStorage = false;
    fx.close();
}

// ---- both sides

void TestOrderWindows::commandOpensTheWindowOnAHandedNumber_data()
{
    sideRows();
}

void TestOrderWindows::commandOpensTheWindowOnAHandedNumber()
{
    QFETCH(const OrderTestSide*, side);
    const OrderTestSide& s = *side;
    prepare(s);
    auto first = openWindow(s);
    const QString no = saveOrder(*first, 0);
    QVERIFY(!no.isEmpty());
    // Both commands of the side must be registered, but only the order window is built and looked
    // at below.
    for (const char* command : {s.windowClass, s.returnClass})
        QVERIFY2(bool(WindowFactoryFor(QLatin1String(command))), command);
    // The window is created without a parent, so the unique_ptr is its only owner. forBill carries
    // the number the way a command hands it over, instead of setting strMTableIDValue directly.
    std::unique_ptr<QWidget> shown(WindowFactoryFor(QLatin1String(s.windowClass))(nullptr, WindowHandOver::forBill(no)));
    auto* w = qobject_cast<TfrmPartnerOrderBill*>(shown.get());
    QVERIFY(w);
    // QCOMPARE on two C strings compares their text, not their addresses. This proves the command
    // gives the side's own class and not just some order window.
    QCOMPARE(w->metaObject()->className(), s.windowClass);
    w->show();
    QCOMPARE(w->shownOrderNo(), no);
    auto* partner = w->findChild<QLineEdit*>(QLatin1String(s.partnerEdit));
    QVERIFY(partner);
    QCOMPARE(partner->text(), QString::fromUtf8(s.partnerText));
    QCOMPARE(w->suidbStoreName->text(), QStringLiteral("总仓"));
    QCOMPARE(w->windowTitle(), QString::fromUtf8(s.title));
    // The lines come through the order's own line statement, with the goods' names.
    QCOMPARE(w->dtsDetail->fieldByName(QStringLiteral("GoodsName")).asString(), QString::fromUtf8(s.firstGoodsName));
}

void TestOrderWindows::checksBeforeSaving_data()
{
    QTest::addColumn<const OrderTestSide*>("side");
    QTest::addColumn<int>("settle");
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("pre");
    QTest::addColumn<QString>("accountNo");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<bool>("lines");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("focused");
    const OrderTestSide* p = &kPurchaseOrder;
    // Each purchase row leaves out one needed thing and supplies the rest, so the refusal can come
    // from only one check. Rows with choice 0 or 1 need no account and leave it empty.
    QTest::newRow("purchase: no supplier") << p << 0 << "W" << "" << "" << "" << true << "【供应商】不能为空！" << "suidbSupplier";
    QTest::newRow("purchase: 清货 without store") << p << 1 << "" << "" << "" << "S" << true << "清货或货款结清时请选择仓库" << "suidbStoreName";
    QTest::newRow("purchase: 货款结清 without store") << p << 3 << "" << "" << "A1" << "S" << true << "清货或货款结清时请选择仓库" << "suidbStoreName";
    // No single control can mend missing lines, so the focus column is empty and the focus is not
    // checked.
    QTest::newRow("purchase: no lines") << p << 0 << "W" << "" << "" << "S" << false << "单据明细不能为空！" << "";
    QTest::newRow("purchase: 预付 without amount") << p << 2 << "W" << "" << "A1" << "S" << true << "预付时，请先输入预付金额" << "suidbPreAmount";
    QTest::newRow("purchase: 预付 without account") << p << 2 << "W" << "50" << "" << "S" << true << "货款结清或预付时，请选择结算帐户" << "suidbRePayType";
    QTest::newRow("purchase: 货款结清 without account") << p << 3 << "W" << "" << "" << "S" << true << "货款结清或预付时，请选择结算帐户" << "suidbRePayType";
    // In the order the checks run: each row fails only its own check and the later ones.
    const OrderTestSide* s = &kSalesOrder;
    QTest::newRow("sales: no customer") << s << 1 << "" << "" << "" << "" << false << "【客户】不能为空！" << "suidbClient";
    QTest::newRow("sales: 清货 without store") << s << 1 << "" << "" << "" << "C" << false << "清货或货款结清时请选择仓库" << "suidbStoreName";
    QTest::newRow("sales: 货款结清 without store") << s << 3 << "" << "" << "" << "C" << true << "清货或货款结清时请选择仓库" << "suidbStoreName";
    QTest::newRow("sales: no lines") << s << 2 << "W" << "" << "" << "C" << false << "单据明细不能为空！" << "";
    QTest::newRow("sales: 预收 without amount") << s << 2 << "W" << "" << "" << "C" << true << "预付时，请先输入预付金额" << "suidbPreAmount";
    // The account refusal is worded differently on each side, 预付 for purchases and 预收 for sales.
    // The missing amount is refused with the same text on both.
    QTest::newRow("sales: 预收 without account") << s << 2 << "W" << "300" << "" << "C" << true << "货款结清或预收时，请选择结算帐户" << "suidbRePayType";
    QTest::newRow("sales: 货款结清 without account") << s << 3 << "W" << "" << "" << "C" << true << "货款结清或预收时，请选择结算帐户" << "suidbRePayType";
}

void TestOrderWindows::checksBeforeSaving()
{
    QFETCH(const OrderTestSide*, side);
    QFETCH(int, settle);
    QFETCH(QString, store);
    QFETCH(QString, pre);
    QFETCH(QString, accountNo);
    QFETCH(QString, partner);
    QFETCH(bool, lines);
    QFETCH(QString, refusal);
    QFETCH(QString, focused);
    prepare(*side);
    auto w = openWindow(*side);
    boxes->clear();
    // For false an empty list is passed, which means an order without lines. Passing nothing would
    // bring in the side's own lines.
    saveOrder(*w, settle, store, pre, accountNo, partner, lines ? side->lines : QList<OrderTestLine>{});
    // Exactly one message is expected even where several things are missing, so checking stops at
    // the first failure.
    QCOMPARE(boxes->messagesOfKind(mbkError), QStringList{refusal});
    QCOMPARE(scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(side->header))), QStringLiteral("0"));
    QCOMPARE(w->toolbarKind(), 1);   // the typed document stays in entry
    // The control to mend gets the focus.
    if (!focused.isEmpty()) {
        // focusWidget gives the child that was last given the focus inside this window. It works
        // even when the test window is not the active one on the desktop.
        QVERIFY(w->focusWidget());
        QCOMPARE(w->focusWidget()->objectName(), focused);
    }
}

void TestOrderWindows::settlementBoxesMirrorTheStoredChoice_data()
{
    QTest::addColumn<const OrderTestSide*>("side");
    QTest::addColumn<int>("settle");
    QTest::addColumn<QString>("ticked");
    for (const OrderTestSide* s : kOrderSides) {
        QTest::addRow("%s: 清货", s->key) << s << 1 << "chkSelectStore";
        // The %s is filled with the side's key, so the row names stay unique although both sides
        // run the same four choices.
        QTest::addRow(s == &kSalesOrder ? "%s: 预收" : "%s: 预付", s->key) << s << 2 << "chkSelectPay";
        QTest::addRow("%s: 货款结清", s->key) << s << 3 << "chkSelectPayNStore";
        // No box has an empty object name, so this row demands that all three boxes are unticked.
        QTest::addRow("%s: none", s->key) << s << 0 << "";
    }
}

void TestOrderWindows::settlementBoxesMirrorTheStoredChoice()
{
    QFETCH(const OrderTestSide*, side);
    QFETCH(int, settle);
    QFETCH(QString, ticked);
    prepare(*side);
    auto w = openWindow(*side);
    const QString no = saveOrder(*w, settle, QStringLiteral("W"), settle == 2 ? QString::fromLatin1(side->advance) : QString());
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    // A table name cannot be bound as a parameter, so it is put into the text; the order number is
    // bound.
    QCOMPARE(scalar(QStringLiteral("select SettleTypeFlag from %1 where OrderNo = ?").arg(QLatin1String(side->header)), {no}),
             QString::number(settle));
    // A second window reads the stored order afresh. The first one would still have its boxes
    // ticked from the clicking and would prove nothing about loading.
    auto again = openWindow(*side, no);
    for (QCheckBox* box : {again->chkSelectStore, again->chkSelectPay, again->chkSelectPayNStore})
        QCOMPARE(box->isChecked(), box->objectName() == ticked);
    // Browsing: the choice cannot be changed.
    QVERIFY(!again->grbSelectType->isEnabled());
}

void TestOrderWindows::queryOpensTheOrderPicker_data()
{
    sideRows();
}

void TestOrderWindows::queryOpensTheOrderPicker()
{
    QFETCH(const OrderTestSide*, side);
    prepare(*side);
    auto w = openWindow(*side);
    const QString first = saveOrder(*w, 0);
    // After this save the window shows the second order, so finding the first one at the end
    // proves that the picker's choice was loaded.
    const QString second = saveOrder(*w, 1);
    QVERIFY(!first.isEmpty() && !second.isEmpty() && first != second);
    // A stopped order is not offered.
    ExecQuery(db(), QStringLiteral("update %1 set StopFlag = 1 where OrderNo = ?").arg(QLatin1String(side->header)), {second});
    bool ran = false;
    // The step runs inside the action below, while the captured locals still exist. Its checks
    // return from the lambda only, and ran is set after the picker is confirmed, so a wrong dialog
    // is noticed in the test as well.
    pickerSteps << [&](TfrmRootSelectOrder* picker) {
        QVERIFY(picker);
        ran = true;
        QCOMPARE(picker->metaObject()->className(), side->picker);
        QCOMPARE(picker->rowCount(), 1);
        QCOMPARE(picker->currentValue(QStringLiteral("OrderNo")).toString(), first);
        // Choosing the row accepts the dialog, and the runner returns that result to the window,
        // which then loads the order.
        picker->btSelect->click();
    };
    RUN_ACTION(w->bQuery);
    QVERIFY(ran);
    QCOMPARE(w->shownOrderNo(), first);
}

// ---- the purchase order

void TestOrderWindows::clearGoodsReceivesEverythingAtAudit()
{
    prepare(kPurchaseOrder);
    auto w = openBuyOrder();
    const QString no = saveOrder(*w, 1);
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(scalar("select concat(SettleTypeFlag, '/', trim_scale(Amount)) from JHOrder where OrderNo = ?", {no}), QStringLiteral("1/200"));
    RUN_ACTION(w->bCheck);
    // The whole order came in: 10 + 10 of G1, and 5 of G2, which had none.
    QCOMPARE(stock(), QStringLiteral("G1=20,G2=5"));
    // The cost becomes the weighted average: G1 (10 × 8 + 10 × 10) / 20 = 9. G2 had no stock, so
    // its cost is the price of 20.
    QCOMPARE(costs(), QStringLiteral("9,20"));
    QCOMPARE(needPay(), QStringLiteral("200"));
    QCOMPARE(scalar("select count(*) from CKJHCheck where BillOrderNo = ? and CheckFlag = 1 and InOutTypeNo = 1", {no}), QStringLiteral("1"));
    // The join needs both links at once: the order names its receipt and the receipt names the
    // order.
    QCOMPARE(scalar("select count(*) from JHOrder o join CKJHCheck c on c.OrderNo = o.CKJHCheckOrderNo and c.BillOrderNo = o.OrderNo "
                    "where o.OrderNo = ?", {no}),
             QStringLiteral("1"));
    QCOMPARE(received(no), QStringLiteral("10,5"));
    // All lines were received in full, so the order is finished as soon as it is audited.
    QCOMPARE(scalar("select FinishFlag from JHOrder where OrderNo = ?", {no}), QStringLiteral("1"));
    QCOMPARE(scalar("select string_agg(trim_scale(LastBuyPrice)::text, ',' order by GoodsNo) from JBGoods"), QStringLiteral("10,20"));
    QVERIFY(w->imgCheck->isVisibleTo(w.get()));
    QVERIFY(w->chkSelectStore->isChecked());
}

void TestOrderWindows::clearGoodsRedReversalTakesItAllBack()
{
    prepare(kPurchaseOrder);
    auto w = openBuyOrder();
    const QString no = saveOrder(*w, 1);
    RUN_ACTION(w->bCheck);
    // The answer has to be queued before the action, because the question is asked while the
    // action runs.
    boxes->answerNext(mrYes);   // "冲红后红单将保存，确认要冲红该单吗？"
    RUN_ACTION(w->bRed);
    QCOMPARE(scalar("select trim_scale(Amount) from JHOrder where RedFlag = 1"), QStringLiteral("-200"));
    // G2 is back at 0 and stock() leaves out zero quantities, so only G1 is listed.
    QCOMPARE(stock(), QStringLiteral("G1=10"));
    // Taking the receipt out again reverses the average: (20 × 9 − 10 × 10) / 10 = 8. The test
    // asks for G1 alone, since G2 has no stock left to average over.
    QCOMPARE(scalar("select trim_scale(CostPrice) from JBGoods where GoodsNo = 'G1'"), QStringLiteral("8"));
    QCOMPARE(needPay(), QStringLiteral("0"));
    QCOMPARE(scalar("select HasRed from JHOrder where OrderNo = ?", {no}), QStringLiteral("1"));
    // The window shows the red copy.
    QCOMPARE(w->shownOrderNo(), scalar("select OrderNo from JHOrder where RedFlag = 1"));
}

void TestOrderWindows::clearGoodsUnAuditTakesItAllBack()
{
    prepare(kPurchaseOrder);
    auto w = openBuyOrder();
    const QString no = saveOrder(*w, 1);
    RUN_ACTION(w->bCheck);
    boxes->clear();
    // Un-auditing goes back on the same order, without a red copy. The checks below ask that
    // stock, cost and payable return and that the generated receipt is gone.
    RUN_ACTION(w->bUnCheck);
    QVERIFY2(boxes->messagesOfKind(mbkError).isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(stock(), QStringLiteral("G1=10"));
    QCOMPARE(scalar("select trim_scale(CostPrice) from JBGoods where GoodsNo = 'G1'"), QStringLiteral("8"));
    QCOMPARE(needPay(), QStringLiteral("0"));
    QCOMPARE(received(no), QStringLiteral("0,0"));
    QCOMPARE(scalar("select count(*) from CKJHCheck"), QStringLiteral("0"));
    // The audit stamp is 0 and the link to the receipt is empty. A link left behind would point at
    // a document that no longer exists.
    QCOMPARE(scalar("select concat(CheckFlag, '/', coalesce(CKJHCheckOrderNo, '')) from JHOrder where OrderNo = ?", {no}), QStringLiteral("0/"));
    // An order that is no longer audited can be edited again.
    QVERIFY(w->bEdit->isEnabled());
}

void TestOrderWindows::prepayPaysTheAdvance()
{
    prepare(kPurchaseOrder);
    auto w = openBuyOrder();
    const QString no = saveOrder(*w, 2, QStringLiteral("W"), QStringLiteral("50"));
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(scalar("select trim_scale(PreAmount) from JHOrder where OrderNo = ?", {no}), QStringLiteral("50"));
    RUN_ACTION(w->bCheck);
    // The generated payment has PayType 2 and is already audited. The payment made by 货款结清 carries
    // PayType 1 instead.
    QCOMPARE(scalar("select concat(PayType, '/', trim_scale(Amount), '/', CheckFlag) from JHPay where BillOrderNo = ?", {no}),
             QStringLiteral("2/50/1"));
    QCOMPARE(scalar("select count(*) from JHOrder o join JHPay p on p.OrderNo = o.JHPayOrderNo where o.OrderNo = ?", {no}),
             QStringLiteral("1"));
    // 1000 − 50 = 950. The same 50 stands as the supplier's advance, while the payable and the
    // stock do not move because no goods came in.
    QCOMPARE(cash(), QStringLiteral("950"));
    QCOMPARE(advance(), QStringLiteral("50"));
    QCOMPARE(needPay(), QStringLiteral("0"));
    QCOMPARE(stock(), QStringLiteral("G1=10"));
}

void TestOrderWindows::settleAllReceivesAndPays()
{
    prepare(kPurchaseOrder);
    auto w = openBuyOrder();
    const QString no = saveOrder(*w, 3);
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    RUN_ACTION(w->bCheck);
    QCOMPARE(stock(), QStringLiteral("G1=20,G2=5"));
    QCOMPARE(costs(), QStringLiteral("9,20"));
    // 1000 − 200 = 800: the full amount of the order leaves the account.
    QCOMPARE(cash(), QStringLiteral("800"));
    // The receipt raises the payable by 200 and the payment takes the same 200 off, so the
    // supplier ends at 0.
    QCOMPARE(needPay(), QStringLiteral("0"));
    const QString goods = scalar("select CKJHCheckOrderNo from JHOrder where OrderNo = ?", {no});
    QCOMPARE(scalar("select concat(CollateType, '/', trim_scale(PayAmount)) from CKJHCheck where OrderNo = ?", {goods}),
             QStringLiteral("1/200"));
    QCOMPARE(scalar("select concat(PayType, '/', trim_scale(Amount)) from JHPay where BillOrderNo = ?", {no}), QStringLiteral("1/200"));
    // The payment's line has to name the generated receipt, which is what settles that document
    // and not the supplier's balance in general.
    QCOMPARE(scalar("select string_agg(d.PayOrderNo, ',') from JHPayDetail d join JHPay p on p.OrderNo = d.OrderNo "
                    "where p.BillOrderNo = ?", {no}),
             goods);
}

void TestOrderWindows::plainOrderThenGoodsReceivedRefusesUnAudit()
{
    prepare(kPurchaseOrder);
    auto w = openBuyOrder();
    const QString no = saveOrder(*w, 0);
    RUN_ACTION(w->bCheck);
    // A plain audit is the stamp alone.
    QCOMPARE(scalar("select CheckFlag from JHOrder where OrderNo = ?", {no}), QStringLiteral("1"));
    QCOMPARE(stock(), QStringLiteral("G1=10"));
    QCOMPARE(needPay(), QStringLiteral("0"));
    QCOMPARE(scalar("select count(*) from CKJHCheck"), QStringLiteral("0"));
    // The goods come in through the posting engine, without this window taking part, as they would
    // from another window.
    QCOMPARE(receiveThroughTheEngine(no), QStringLiteral("RK-1"));
    QCOMPARE(stock(), QStringLiteral("G1=20,G2=5"));
    QCOMPARE(received(no), QStringLiteral("10,5"));
    QCOMPARE(needPay(), QStringLiteral("200"));
    boxes->clear();
    RUN_ACTION(w->bUnCheck);
    // The refusal is shown as information and not as an error. The stamp and the stock checked
    // below must be the same as before the attempt.
    QCOMPARE(boxes->messagesOfKind(mbkInfo), QStringList{QStringLiteral("该单已入库，不能反审核！")});
    QCOMPARE(scalar("select CheckFlag from JHOrder where OrderNo = ?", {no}), QStringLiteral("1"));
    QCOMPARE(stock(), QStringLiteral("G1=20,G2=5"));
}

void TestOrderWindows::quantityBelowReceivedGoesBack()
{
    prepare(kPurchaseOrder);
    auto w = openBuyOrder();
    const QString no = saveOrder(*w, 0);
    // Part of line 1 came in already.
    ExecQuery(db(), "update JHOrderDetail set InStoreQty = 4 where OrderNo = ? and SerialNo = 1", {no});
    // The received quantity was written straight to the database, so the window has to read the
    // order again before it can hold the new quantity against it.
    w->ReloadBill();
    RUN_ACTION(w->bEdit);
    boxes->clear();
    w->dtsDetail->setRecNo(0);
    // The data set has to be in edit mode before a field can be set. It stays there, so the second
    // change further down needs no further call.
    w->dtsDetail->edit();
    w->dtsDetail->setValue(QStringLiteral("Quantity"), QStringLiteral("3"));
    QCOMPARE(boxes->messagesOfKind(mbkInfo), QStringList{QStringLiteral("订货数量不能小于入库数量")});
    // 3 is below the 4 received, so the field is set to 4 and not back to the earlier 10. The
    // amount follows: 4 × 10 = 40.
    QCOMPARE(w->dtsDetail->fieldByName(QStringLiteral("Quantity")).asDecimal().normalized().toNormalizedString(), QStringLiteral("4"));
    QCOMPARE(w->dtsDetail->fieldByName(QStringLiteral("BuyAmount")).asDecimal().normalized().toNormalizedString(), QStringLiteral("40"));
    // At or above what was received the quantity stays as typed.
    boxes->clear();
    w->dtsDetail->setValue(QStringLiteral("Quantity"), QStringLiteral("6"));
    // Looks at every kind of message and not only at information, so no box of any sort may appear
    // for a valid quantity.
    QVERIFY(boxes->asked.isEmpty());
    QCOMPARE(w->dtsDetail->fieldByName(QStringLiteral("Quantity")).asDecimal().normalized().toNormalizedString(), QStringLiteral("6"));
}

void TestOrderWindows::aScanAboveTheHighestPriceWarnsOnce()
{
    prepare(kPurchaseOrder);
    // The price of 10 used by the scan lies above the highest price of 1, so every scan of this
    // code has to warn.
    ExecPlain(db(), "update JBGoods set BarCode = '6900001', BRefPrice = 10, MaxBPrice = 1 where GoodsNo = 'G1'");
    auto w = openBuyOrder();
    RUN_ACTION(w->bAdd);
    // The scan writes the quantity, the discount, the price and the scanned quantity:
    // the warning is said once for it.
    QTest::keyClicks(w->suiEdtBarcode, QStringLiteral("6900001"));
    QTest::keyClick(w->suiEdtBarcode, Qt::Key_Return);
    const QString warning = QStringLiteral("价格大于最高进价。最高进价：1");
    QCOMPARE(boxes->messagesOfKind(mbkInfo), QStringList{warning});
    const int price = w->dtsDetail->fieldIndex(QStringLiteral("Price"));
    // The warning does not block: the line keeps the price of 10.
    QCOMPARE(Decimal::fromVariant(w->dtsDetail->valueAt(0, price)), Decimal(10));
    // A second scan of it raises the quantity, and says it once again.
    QTest::keyClicks(w->suiEdtBarcode, QStringLiteral("6900001"));
    QTest::keyClick(w->suiEdtBarcode, Qt::Key_Return);
    QCOMPARE(boxes->messagesOfKind(mbkInfo), (QStringList{warning, warning}));
    // The second scan is added to the same line, which now holds 2, instead of opening another
    // one.
    QCOMPARE(Decimal::fromVariant(w->dtsDetail->valueAt(0, w->dtsDetail->fieldIndex(QStringLiteral("Quantity")))), Decimal(2));
    QVERIFY(boxes->messagesOfKind(mbkError).isEmpty());
}

void TestOrderWindows::aCopyKeepsTheSettlementChoice_data()
{
    QTest::addColumn<int>("settle");
    QTest::addColumn<QString>("pre");
    QTest::addColumn<QString>("account");
    QTest::newRow("货款结清") << 3 << QString() << "A1";
    QTest::newRow("预付") << 2 << "50" << "A1";
    // No account is expected here, because saveOrder writes one for the choices 2 and 3 only.
    QTest::newRow("清货") << 1 << QString() << "";
    QTest::newRow("none") << 0 << QString() << "";
}

void TestOrderWindows::aCopyKeepsTheSettlementChoice()
{
    QFETCH(int, settle);
    QFETCH(QString, pre);
    QFETCH(QString, account);
    prepare(kPurchaseOrder);
    auto w = openBuyOrder();
    const QString no = saveOrder(*w, settle, QStringLiteral("W"), pre);
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    // The copy is taken from an audited order on purpose. With 清货 and 货款结清 such an order already
    // has a receipt and is finished, so there is progress that must not be carried over.
    RUN_ACTION(w->bCheck);
    RUN_ACTION(w->bCopy);
    QCOMPARE(w->toolbarKind(), 1);
    QVERIFY(w->shownOrderNo() != no);
    // The choice, its account and the advance come along, shown in their boxes.
    QCOMPARE(w->dtsMain->fieldByName(QStringLiteral("SettleTypeFlag")).asInteger(), settle);
    QCOMPARE(w->dtsMain->value(QStringLiteral("RePayType")).toString(), account);
    // An empty advance field has to stay empty and must not turn into 0. A filled one is compared
    // as a number, whatever decimals it shows.
    QCOMPARE(w->suidbPreAmount->text().isEmpty() ? QString() : Decimal::fromString(w->suidbPreAmount->text()).normalized().toNormalizedString(), pre);
    QCOMPARE(w->chkSelectStore->isChecked(), settle == 1);
    QCOMPARE(w->chkSelectPay->isChecked(), settle == 2);
    QCOMPARE(w->chkSelectPayNStore->isChecked(), settle == 3);
    // Loading the choice also has to set which fields can be typed in: the account for 2 and 3,
    // the advance for 2 alone.
    QCOMPARE(w->suidbRePayType->isEnabled(), settle == 2 || settle == 3);
    QCOMPARE(w->suidbPreAmount->isEnabled(), settle == 2);
    // Progress and links stay behind.
    QCOMPARE(w->dtsMain->fieldByName(QStringLiteral("FinishFlag")).asInteger(), 0);
    RUN_ACTION(w->bSave);
    const QString copy = w->shownOrderNo();
    QVERIFY2(!copy.isEmpty() && copy != no, qPrintable(boxes->messages().join('|')));
    // For 预付 the text reads 2/A1/50/0/ : the choice, the account, the advance, not audited, and no
    // receipt linked.
    QCOMPARE(scalar("select concat(SettleTypeFlag, '/', coalesce(RePayType, ''), '/', trim_scale(coalesce(PreAmount, 0)), '/', "
                    "coalesce(CheckFlag, 0), '/', coalesce(CKJHCheckOrderNo, ''))"
                    " from JHOrder where OrderNo = ?", {copy}),
             QStringLiteral("%1/%2/%3/0/").arg(settle).arg(account, pre.isEmpty() ? QStringLiteral("0") : pre));
}

void TestOrderWindows::anotherClerksSaveIsNotWrittenOver()
{
    prepare(kPurchaseOrder);
    auto w = openBuyOrder();
    const QString no = saveOrder(*w, 0);
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    RUN_ACTION(w->bEdit);
    QCOMPARE(w->toolbarKind(), 2);
    // Meanwhile another clerk changes a line of the same order and saves it.
    {
        // Stands for the other clerk: it has its own data sets, so the open window learns nothing
        // of the change.
        DocumentStore store(CurrentSession(), *FindDocumentKind(QStringLiteral("frmBuyOrder")));
        DataSet header, lines;
        store.open(no, header, lines);
        // Records are counted from 0, so this is the second line, G2, whose quantity goes from 5
        // to 7.
        lines.setRecNo(1);
        lines.edit();
        lines.setValue(QStringLiteral("Quantity"), 7);
        lines.post();
        const StoreResult r = store.save(header, lines, false);
        QVERIFY2(r.ok, qPrintable(r.text));
    }
    boxes->clear();
    w->suidbMemo->setFocus();
    QTest::keyClicks(w->suidbMemo, QStringLiteral("typed here"));
    RUN_ACTION(w->bSave);
    // The clerk is told, and keeps what was typed; the other clerk's line stays.
    QCOMPARE(boxes->messagesOfKind(mbkError), QStringList{QStringLiteral("保存失败！出错原因：记录已被其他用户修改或删除")});
    QCOMPARE(w->toolbarKind(), 2);
    QCOMPARE(w->suidbMemo->text(), QStringLiteral("typed here"));
    // Nothing of the refused save may reach the database, neither the memo in the header nor the
    // window's older quantity of 5 on the second line.
    QCOMPARE(scalar("select coalesce(Memo, '') from JHOrder where OrderNo = ?", {no}), QString());
    QCOMPARE(scalar("select string_agg(trim_scale(Quantity)::text, ',' order by SerialNo) from JHOrderDetail where OrderNo = ?", {no}),
             QStringLiteral("10,7"));
}

// The server drops the window's connection: "审核" says the connection is lost, not
// that the document is empty or its statement wrong.
void TestOrderWindows::auditOnALostConnection()
{
    prepare(kPurchaseOrder);
    auto w = openBuyOrder();
    const QString no = saveOrder(*w, 0);
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    // The session ends itself, so the statement cannot finish and the exception is the expected
    // result. From here on the window works on a dead connection.
    QVERIFY_THROWS_EXCEPTION(DbError, ExecPlain(db(), "select pg_terminate_backend(pg_backend_pid())"));
    boxes->clear();
    QVERIFY(w->bCheck->isEnabled());
    RUN_ACTION(w->bCheck);
    // value(0) gives an empty text if no error was recorded, so the comparison fails cleanly;
    // first() must not be called on an empty list.
    QCOMPARE(boxes->messagesOfKind(mbkError).value(0), QStringLiteral("打开数据失败！出错原因：与服务器的连接已断开"));
    QVERIFY(!boxes->messages().contains(QStringLiteral("空单不能审核！")));
    QVERIFY(!boxes->messages().contains(QStringLiteral("SQL语句存在语法错误")));
}

// ---- the sales order

void TestOrderWindows::savedOrderCarriesItsTotals()
{
    prepare(kSalesOrder);
    auto w = openSaleOrder();
    const QString no = saveOrder(*w, 0);
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    // 10 × 100 = 1000, tax 17% = 170, together 1170. The cost is 10 × 60 = 600 and comes from the
    // goods, not from the typed price.
    QCOMPARE(scalar("select concat(trim_scale(SaleAmount), '/', trim_scale(TaxAmount), '/', trim_scale(Amount), '/', "
                    "trim_scale(CKAmount), '/', ClientNo, '/', StoreNo) from XSOrder where OrderNo = ?", {no}),
             QStringLiteral("1000/170/1170/600/C/W"));
    QCOMPARE(scalar("select concat(SerialNo, ':', GoodsNo, ' ', trim_scale(Quantity), ' @', trim_scale(Price), ' ', "
                    "trim_scale(CKPrice), ' ', trim_scale(CKAmount)) from XSOrderDetail where OrderNo = ?", {no}),
             QStringLiteral("1:G 10 @100 60 600"));
    QVERIFY(!w->bSave->isEnabled());
}

void TestOrderWindows::priceBelowCostRefusesTheAudit_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<bool>("allowed");   // the account set allows sales below cost
    QTest::addColumn<bool>("refused");
    // The cost is 60. Together with the next row this fixes the limit: a price equal to the cost
    // passes, the smallest step below it does not.
    QTest::newRow("one cent below") << "59.99" << false << true;
    QTest::newRow("at cost") << "60" << false << false;
    QTest::newRow("below, allowed by the account set") << "59.99" << true << false;
}

void TestOrderWindows::priceBelowCostRefusesTheAudit()
{
    QFETCH(QString, price);
    QFETCH(bool, allowed);
    QFETCH(bool, refused);
    prepare(kSalesOrder);
    auto w = openSaleOrder();
    // The line keeps only a pointer to the price, so the bytes need a named variable that lives
    // until saveOrder has typed them.
    const QByteArray p = price.toLatin1();
    const QString no = saveOrder(*w, 0, QStringLiteral("W"), {}, QStringLiteral("A1"), QStringLiteral("C"),
                                 QList<OrderTestLine>{{"g", "10", p.constData()}});
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    // Set after the order was saved, so the rule is shown to apply at the audit. An order below
    // cost can be saved in every row.
    GUnderCostSale = allowed;
    boxes->clear();
    // Empties the log written so far, so the text read below holds only what the audit wrote.
    ExecPlain(db(), "delete from XTUserLog");
    RUN_ACTION(w->bCheck);
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from XSOrder where OrderNo = ?", {no}), refused ? QStringLiteral("0") : QStringLiteral("1"));
    const QStringList infos = boxes->messagesOfKind(mbkInfo);
    const QString log = scalar("select string_agg(ActionContent, '|') from XTUserLog");
    if (refused) {
        QCOMPARE(infos.size(), 1);
        QVERIFY2(infos.first().startsWith(QStringLiteral("商品【商品G】的销售价低于成本价！")), qPrintable(infos.first()));
        // A refused audit is also logged, as a failure together with its reason. In the other rows
        // that reason must not appear in the log.
        QVERIFY2(log.contains(QStringLiteral("失败")) && log.contains(QStringLiteral("不允许单价低于成本销售")), qPrintable(log));
        QVERIFY(!w->imgCheck->isVisibleTo(w.get()));
    } else {
        QVERIFY2(infos.isEmpty(), qPrintable(infos.join('|')));
        QVERIFY2(!log.contains(QStringLiteral("不允许单价低于成本销售")), qPrintable(log));
    }
}

void TestOrderWindows::creditLabelsShowTheCustomer()
{
    prepare(kSalesOrder);
    // 12.5 is used so that a label that cut off decimals would be noticed.
    ExecPlain(db(), "update JBClient set NeedRecive = 1500, SDayMax = 30, SAmountMax = 12.5 where ClientNo = 'C'");
    auto w = openSaleOrder();
    // No customer: every figure 0.
    RUN_ACTION(w->bAdd);
    QCOMPARE(QStringList({w->lblNeedRecive->text(), w->lblMaxDay->text(), w->lblMaxAmount->text()}),
             QStringList({"0", "0", "0"}));
    // Choosing the customer by its code fills the labels at once.
    QTest::keyClicks(w->suidbClient, QStringLiteral("c"));
    // Typing by keys does not leave the field, and editingFinished comes only on Enter or when the
    // focus goes. It is sent by hand so the code is looked up.
    emit w->suidbClient->editingFinished();
    QCOMPARE(w->dtsMain->fieldByName(QStringLiteral("ClientNo")).asString(), QStringLiteral("C"));
    QCOMPARE(QStringList({w->lblNeedRecive->text(), w->lblMaxDay->text(), w->lblMaxAmount->text()}),
             QStringList({"1500", "30", "12.5"}));
    // Drops the order begun above, because saveOrder starts a new one of its own.
    RUN_ACTION(w->bCancel);
    const QString no = saveOrder(*w, 0);
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    // In this window nobody chooses a customer, so the labels must be filled by loading the order.
    auto again = openSaleOrder(no);
    QCOMPARE(QStringList({again->lblNeedRecive->text(), again->lblMaxDay->text(), again->lblMaxAmount->text()}),
             QStringList({"1500", "30", "12.5"}));
    QVERIFY(again->lblNeedRecive->alignment() & Qt::AlignRight);
}

void TestOrderWindows::auditBySettlementChoice_data()
{
    QTest::addColumn<int>("settle");
    QTest::addColumn<QString>("after");        // stock/receivable/advance/account
    QTest::addColumn<QString>("delivery");     // generated goods delivered, empty: none
    QTest::addColumn<QString>("receipt");      // generated receipt, empty: none
    QTest::addColumn<QString>("delivered");    // OutStoreQty of the line
    QTest::newRow("none") << 0 << "25/0/0/0" << "" << "" << "0";
    // 25 − 10 = 15 in stock and 1170 owed by the customer. The delivery reads type 1, not
    // collated, 0 paid, amount 1170, cost 600, audited.
    QTest::newRow("清货") << 1 << "15/1170/0/0" << "1/0/0/1170/600/1" << "" << "10";
    // Only money moves: 300 goes to the account and stands as the customer's advance. The goods
    // stay in stock, nothing is delivered, and the receipt has no lines.
    QTest::newRow("预收") << 2 << "25/0/300/300" << "" << "2/300/0/1" << "0";
    // Goods and money both move. The 1170 owed for the delivery is paid at once, so the receivable
    // ends at 0 and the account at 1170.
    QTest::newRow("货款结清") << 3 << "15/0/0/1170" << "1/1/1170/1170/600/1" << "1/1170/1/1" << "10";
}

void TestOrderWindows::auditBySettlementChoice()
{
    QFETCH(int, settle);
    QFETCH(QString, after);
    QFETCH(QString, delivery);
    QFETCH(QString, receipt);
    QFETCH(QString, delivered);
    prepare(kSalesOrder);
    auto w = openSaleOrder();
    const QString no = savedAndAudited(*w, settle);
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    QVERIFY2(boxes->messagesOfKind(mbkError).isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from XSOrder where OrderNo = ?", {no}), QStringLiteral("1"));
    QCOMPARE(figures(), after);
    QCOMPARE(scalar("select trim_scale(coalesce(OutStoreQty, 0)) from XSOrderDetail where OrderNo = ?", {no}), delivered);
    // The goods delivered: out-type, collate type, paid, amount, cost, audited; linked both ways.
    QCOMPARE(scalar("select coalesce(string_agg(concat(c.InOutTypeNo, '/', c.CollateType, '/', trim_scale(c.PayAmount), '/', "
                    "trim_scale(c.Amount), '/', trim_scale(c.CKAmount), '/', c.CheckFlag), ','), '') "
                    "from CKXSCheck c join XSOrder o on o.CKXSCheckOrderNo = c.OrderNo and c.BillOrderNo = o.OrderNo "
                    "where o.OrderNo = ?", {no}),
             delivery);
    // The query above sees linked documents only. This count also catches a delivery that was
    // generated without a link to the order.
    QCOMPARE(scalar("select count(*) from CKXSCheck"), delivery.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
    // The receipt: pay type, amount, lines, audited.
    QCOMPARE(scalar("select coalesce(string_agg(concat(r.PayType, '/', trim_scale(r.Amount), '/', "
                    "(select count(*) from XSReceiveDetail d where d.OrderNo = r.OrderNo), '/', r.CheckFlag), ','), '') "
                    "from XSReceive r join XSOrder o on o.XSReceiveOrderNo = r.OrderNo and r.BillOrderNo = o.OrderNo "
                    "where o.OrderNo = ?", {no}),
             receipt);
    QCOMPARE(scalar("select count(*) from XSReceive"), receipt.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
    if (settle == 3) {
        // The receipt's line writes the delivery off.
        QCOMPARE(scalar("select concat(d.PayOrderNo = o.CKXSCheckOrderNo, '/', trim_scale(d.NowCollated)) from XSReceiveDetail d "
                        "join XSOrder o on o.XSReceiveOrderNo = d.OrderNo where o.OrderNo = ?", {no}),
                 QStringLiteral("t/1170"));
    }
    QVERIFY(w->imgCheck->isVisibleTo(w.get()));
    // Choice 0 has no box, so it must be tested first: settleBox gives null for it.
    QVERIFY(settle == 0 || settleBox(*w, settle)->isChecked());
    // The receivable label follows the audit.
    QCOMPARE(w->lblNeedRecive->text(), receivable());
}

void TestOrderWindows::redReversalRestoresEveryFigure_data()
{
    QTest::addColumn<int>("settle");
    QTest::newRow("none") << 0;
    QTest::newRow("清货") << 1;
    QTest::newRow("预收") << 2;
    QTest::newRow("货款结清") << 3;
}

void TestOrderWindows::redReversalRestoresEveryFigure()
{
    QFETCH(int, settle);
    prepare(kSalesOrder);
    auto w = openSaleOrder();
    const QString no = savedAndAudited(*w, settle);
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    boxes->answerNext(mrYes);   // "冲红后红单将保存，确认要冲红该单吗？"
    RUN_ACTION(w->bRed);
    QVERIFY2(boxes->messagesOfKind(mbkError).isEmpty(), qPrintable(boxes->messages().join('|')));
    // The same text for every choice: whatever the audit moved, 25 − 10 in stock or 1170 in the
    // account, the reversal moves back by the same amount.
    QCOMPARE(figures(), QStringLiteral("25/0/0/0"));
    QCOMPARE(scalar("select HasRed from XSOrder where OrderNo = ?", {no}), QStringLiteral("1"));
    const QString red = scalar("select OrderNo from XSOrder where RedFlag = 1");
    // The red copy carries the negative amount, and its memo names the order it reverses.
    QCOMPARE(scalar("select concat(trim_scale(Amount), '/', Memo) from XSOrder where OrderNo = ?", {red}),
             QStringLiteral("-1170/冲红单据[%1]").arg(no));
    QCOMPARE(scalar("select trim_scale(Quantity) from XSOrderDetail where OrderNo = ?", {red}), QStringLiteral("-10"));
    // The window shows the red copy.
    QCOMPARE(w->shownOrderNo(), red);
}

void TestOrderWindows::unAuditOfASettledOrderRemovesWhatItGenerated()
{
    prepare(kSalesOrder);
    auto w = openSaleOrder();
    // 货款结清 is used because it generates both a delivery and a receipt, so un-auditing has to
    // remove two documents that refer to each other.
    const QString no = savedAndAudited(*w, 3);
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(figures(), QStringLiteral("15/0/0/1170"));
    boxes->clear();
    RUN_ACTION(w->bUnCheck);
    QVERIFY2(boxes->messagesOfKind(mbkError).isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(figures(), QStringLiteral("25/0/0/0"));
    QCOMPARE(scalar("select count(*) from CKXSCheck"), QStringLiteral("0"));
    QCOMPARE(scalar("select count(*) from XSReceive"), QStringLiteral("0"));
    // The order is un-audited and its line counts nothing as delivered, so it could be audited
    // again from the start.
    QCOMPARE(scalar("select concat(CheckFlag, '/', trim_scale(OutStoreQty)) from XSOrder o join XSOrderDetail d using (OrderNo) "
                    "where o.OrderNo = ?", {no}),
             QStringLiteral("0/0"));
    QVERIFY(w->bEdit->isEnabled());
}

void TestOrderWindows::plainOrderThenDeliveryRefusesUnAudit()
{
    prepare(kSalesOrder);
    auto w = openSaleOrder();
    const QString no = savedAndAudited(*w, 0);
    QVERIFY(!no.isEmpty());
    // Goods delivered of the order's line, audited through the engine.
    ExecQuery(db(),
              "insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, BillOrderNo, Amount, CKAmount) "
              "select 'XS-1', OrderDate, ClientNo, StoreNo, 1, OrderNo, Amount, CKAmount from XSOrder where OrderNo = ?",
              {no});
    // As on the purchase side, RelatedOrderNo and OrderSerialNo lead from the delivery line back
    // to the order line. Auditing the delivery then raises OutStoreQty to 10, which is what blocks
    // the un-audit.
    ExecQuery(db(),
              "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, SaleAmount, TaxRate, TaxAmount, Amount, "
              "CKPrice, CKAmount, RelatedOrderNo, OrderSerialNo) select 'XS-1', SerialNo, GoodsNo, Quantity, Price, SaleAmount, "
              "TaxRate, TaxAmount, Amount, CKPrice, CKAmount, OrderNo, SerialNo from XSOrderDetail where OrderNo = ?",
              {no});
    const DocumentKind& kind = *FindDocumentKind(QStringLiteral("frmCKXSOrder"));
    // The audit goes past the open window, so the refusal below has to come from the stored state
    // of the order and not from anything the window did itself.
    const PostingResult r = PostingService(CurrentSession()).audit(kind, QStringLiteral("XS-1"), StepsOf(kind));
    QVERIFY2(r.ok, qPrintable(r.text));
    QCOMPARE(scalar("select trim_scale(OutStoreQty) from XSOrderDetail where OrderNo = ?", {no}), QStringLiteral("10"));
    boxes->clear();
    RUN_ACTION(w->bUnCheck);
    QCOMPARE(boxes->messagesOfKind(mbkInfo), QStringList{QStringLiteral("该单已出库，不能反审核！")});
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from XSOrder where OrderNo = ?", {no}), QStringLiteral("1"));
}

void TestOrderWindows::shortStockRefusesTheAuditAndGeneratesNothing()
{
    prepare(kSalesOrder);
    // 5 in stock against 10 ordered would leave −5, so the generated delivery cannot be posted.
    ExecPlain(db(), "update CKCurrStore set Quantity = 5 where GoodsNo = 'G'");
    auto w = openSaleOrder();
    const QString no = savedAndAudited(*w, 1);
    // The save itself succeeds: short stock matters only once the audit tries to deliver.
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    const QStringList errors = boxes->messagesOfKind(mbkError);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(QStringLiteral("库存变为负数")), qPrintable(errors.first()));
    // A failed delivery undoes the whole audit. The order stays unaudited, the figures keep the
    // reduced stock of 5, and no generated document is left behind.
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from XSOrder where OrderNo = ?", {no}), QStringLiteral("0"));
    QCOMPARE(figures(), QStringLiteral("5/0/0/0"));
    QCOMPARE(scalar("select (select count(*) from CKXSCheck) + (select count(*) from XSReceive)"), QStringLiteral("0"));
}

// Supplies the program's main function. The moc file is included after it because a class with
// Q_OBJECT defined in a .cpp file needs its generated code in the same file.
BRIMTEK_QTEST_MAIN(TestOrderWindows)
#include "tst_orderwindows.moc"
