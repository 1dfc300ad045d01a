// The purchase return and the sales return windows over a fresh account set. The
// purchase side: supplier S, goods G1 with 10 in store W at cost 8 and G2 at cost 0, an
// order of G1 10 at 10 and G2 5 at 20, received in full ("清货") or not at all. The
// sales side: customer C (receivable 1,170, advance 300), account 现金 1,170, goods G
// at cost 60 with 15 in store W and G2 at cost 5, an audited sales order O1 of G2 3 at
// 10 (line 1, never delivered) and G 10 at 100 with tax 17 (line 2, delivered as the
// test says). A return takes its lines from the order through the window's order
// picker. What both windows have is run for both sides: an order with nothing to send
// back, lines taken only into a new return, and "查询"; each side's own cases follow.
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
#include "posting/PostingService.h"
#include "posting/PurchasingPostings.h"
#include "posting/SalesPostings.h"
#include "purchasing/BuyReturnOrder.h"
#include "sales/SaleReturnOrder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// What differs between the two return windows, as the tests see it.
struct ReturnTestSide {
    const char* key;            // names the side's table rows: "purchase"
    const char* orderEdit;      // the order number's edit: "suidbBuyOrder"
    const char* partnerEdit;    // "suidbSupplier"
    const char* partnerText;    // "甲供应商"
    const char* orderPicker;    // the class of the order picker
    const char* returnPicker;   // the class of "查询"'s picker
    const char* nothingLeft;    // told when the order has nothing to send back
    const char* data;           // the side's partner, goods, store, account and stock
};

// The values stand in the order of the struct's fields. G2 has neither a cost nor a stock row, so
// whatever stock of it a test sees came in through the order.
const ReturnTestSide kPurchaseReturn{
    "purchase", "suidbBuyOrder", "suidbSupplier", "甲供应商", "TfrmSelectBOrder", "TfrmSelectReBOrder", "该进货订单商品未入库",
    "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, BaseUnit) values "
    "('G1', 'g1', '商品一', 8, '个'), ('G2', 'g2', '商品二', 0, '个');"
    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W', 'w', '总仓');"
    "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, NeedPay, AdvanceAmount) values ('S', 's', '甲供应商', 0, 0);"
    "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G1', 'W', 10)"};
// The receivable and the account both start at 1170, the amount of the delivered order line.
// Taking the full line back therefore brings one or the other to exactly 0, depending on the
// settlement.
const ReturnTestSide kSalesReturn{
    "sales", "suidbSaleOrder", "suidbClient", "甲客户", "TfrmSelectSOrder", "TfrmSelectReSOrder", "该销售订单商品未出库！",
    "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, BaseUnit, StopFlag) values "
    "('G', 'g', '商品G', 60, '个', 0), ('G2', 'g2', '商品二', 5, '个', 0);"
    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W', 'w', '总仓');"
    "insert into JBClient (ClientNo, ClientCode, ClientName, NeedRecive, AdvanceAmount) "
    "values ('C', 'c', '甲客户', 1170, 300);"
    "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, Amount) "
    "values ('A1', '1001', '现金', 1170);"
    "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G', 'W', 15)"};
// The rows carry the addresses of the two constants, and the helpers tell the sides apart by
// comparing addresses. A copy of a side would be taken for the purchase side.
const ReturnTestSide* const kReturnSides[] = {&kPurchaseReturn, &kSalesReturn};

} // namespace

// Lets the pointer travel through QVariant, which addColumn and QFETCH need. It specialises a Qt
// template, so it has to stand outside the unnamed namespace and before the first use.
Q_DECLARE_METATYPE(const ReturnTestSide*)

class TestReturnWindows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // Both sides.
    void orderWithNothingToSendBackGivesNoLines_data();
    void orderWithNothingToSendBackGivesNoLines();
    void linesAreTakenOnlyIntoANewReturn_data();
    void linesAreTakenOnlyIntoANewReturn();
    void queryOpensTheReturnPicker_data();
    void queryOpensTheReturnPicker();

    // The purchase return.
    void takesWhatIsLeftOfTheOrderAndSendsItBack();
    void tooLittleStockRefusesTheAudit();
    void lineTypedByKeysGoesBack();

    // The sales return.
    void commandOpensTheWindowOnAHandedNumber();
    void takesWhatWasDeliveredOnTheOrdersLineNumbers();
    void checksBeforeSaving_data();
    void checksBeforeSaving();
    void auditBySettlementChoice_data();
    void auditBySettlementChoice();
    void aSecondReturnProposesNothing();
    void moreThanDeliveredIsRefused();

private:
    QSqlDatabase& db() { return fx.db(); }
    QString scalar(const QString& sql, const QVariantList& values = {}) { return fx.scalar(sql, values); }
    static void sideRows()
    {
        QTest::addColumn<const ReturnTestSide*>("side");
        // Gives the two rows "purchase" and "sales"; every test that runs for both sides takes its
        // data from here.
        for (const ReturnTestSide* s : kReturnSides)
            QTest::newRow(s->key) << s;
    }
    // The side's records; every test starts with the one side it drives.
    void prepare(const ReturnTestSide& s) { ExecPlain(db(), s.data); }
    // The side's audited order, with all of it received (delivered) or nothing; its number.
    QString auditedOrderOf(const ReturnTestSide& s, bool done)
    {
        // For sales the order is always O1 and only the delivered quantity differs, 10 or 0. For
        // purchases the settlement choice decides: O1 with 1 is received in full by its audit, O2
        // with 0 stays unreceived.
        if (&s == &kSalesReturn) {
            auditedSaleOrder(done ? QStringLiteral("10") : QStringLiteral("0"));
            return QStringLiteral("O1");
        }
        const QString no = done ? QStringLiteral("O1") : QStringLiteral("O2");
        auditedBuyOrder(no, done ? 1 : 0);
        return no;
    }
    std::unique_ptr<TfrmPartnerReturnBill> openWindow(const ReturnTestSide& s)
    {
        std::unique_ptr<TfrmPartnerReturnBill> w;
        if (&s == &kSalesReturn)
            w = std::make_unique<TfrmSaleReturnOrder>();
        else
            w = std::make_unique<TfrmBuyReturnOrder>();
        // Shown here, so callers get a window that is ready for its actions.
        w->show();
        return w;
    }
    // "..." beside the order number.
    static QPushButton* orderButton(TfrmPartnerReturnBill& w)
    {
        if (auto* sale = qobject_cast<TfrmSaleReturnOrder*>(&w))
            return sale->bt;
        // A window that is not the sales return is taken to be the purchase return. A third kind
        // of return window would need its own branch here, in openWindow and in lines().
        return qobject_cast<TfrmBuyReturnOrder*>(&w)->bt;
    }
    static QString editText(QWidget& w, const char* name)
    {
        auto* e = w.findChild<QLineEdit*>(QLatin1String(name));
        // A missing edit gives a text such as "(no suidbClient)", so the comparison fails with the
        // name of the edit instead of the test crashing on a null pointer.
        return e ? e->text() : QStringLiteral("(no %1)").arg(QLatin1String(name));
    }

    // The purchase side.
    QString lines(TfrmBuyReturnOrder& w)
    {
        QStringList out;
        for (int r = 0; r < w.dtsDetail->recordCount(); ++r) {
            const QString goods = w.dtsDetail->valueAt(r, w.dtsDetail->fieldIndex(QStringLiteral("GoodsNo"))).toString();
            // The grid keeps blank rows below the entered ones. A row without GoodsNo is one of
            // those and stays out of the text, so an empty result means that no goods line exists.
            if (goods.isEmpty())
                continue;
            auto num = [&](const char* f) {
                const QVariant v = w.dtsDetail->valueAt(r, w.dtsDetail->fieldIndex(QLatin1String(f)));
                // Null is written out to tell it from 0, and normalising drops trailing zeros, so
                // a stored 7.0000 reads 7.
                return v.isNull() ? QStringLiteral("null") : Decimal::fromVariant(v).normalized().toNormalizedString();
            };
            out << QStringLiteral("%1:%2 %3 #%4<-%5/%6")
                       .arg(num("SerialNo"), goods, num("Quantity"), w.dtsDetail->valueAt(r, w.dtsDetail->fieldIndex(QStringLiteral("GoodsCode"))).toString(),
                            w.dtsDetail->valueAt(r, w.dtsDetail->fieldIndex(QStringLiteral("RelateOrderNo"))).toString(), num("OrderSerialNo"));
        }
        return out.join(QStringLiteral(", "));
    }
    // An order of G1 10 at 10 and G2 5 at 20, audited through the engine with the
    // settlement choice given (1 receives everything at once).
    void auditedBuyOrder(const QString& no, int settle)
    {
        // The header's 200 is the sum of the two lines below, 10 × 10 + 5 × 20. The rows are
        // written straight to the tables and only the audit goes through the posting engine, so
        // stock and payable change as they do in use.
        ExecQuery(db(),
                  "insert into JHOrder (OrderNo, OrderDate, SupplierNo, StoreNo, SettleTypeFlag, Amount, BuyAmount, TaxAmount, Operator) "
                  "values (?, now(), 'S', 'W', ?, 200, 200, 0, 'clerk')",
                  {no, settle});
        ExecQuery(db(),
                  "insert into JHOrderDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Price, OrigPrice, BuyAmount, TaxAmount, Amount) "
                  "values (?, 1, 'G1', 'W', 10, 10, 10, 100, 0, 100), (?, 2, 'G2', 'W', 5, 20, 20, 100, 0, 100)",
                  {no, no});
        const DocumentKind& kind = *FindDocumentKind(QStringLiteral("frmBuyOrder"));
        const PostingResult r = PostingService(CurrentSession()).audit(kind, no, StepsOf(kind));
        // A refused audit ends this helper and marks the test as failed, but the calling test goes
        // on with its next line; the engine's text says what was refused.
        QVERIFY2(r.ok, qPrintable(r.text));
    }
    // The same window as openWindow gives for the purchase side, but under its own type, for tests
    // that reach its named edits.
    std::unique_ptr<TfrmBuyReturnOrder> openBuyReturn()
    {
        auto w = std::make_unique<TfrmBuyReturnOrder>();
        w->show();
        return w;
    }

    // The sales side.
    QString stock() { return scalar("select coalesce(sum(Quantity), 0) from CKCurrStore where StoreNo = 'W' and GoodsNo = 'G'"); }
    // Stock of G, receivable, advance and account in one text.
    QString figures()
    {
        // For example "15/1170/300/1170", the state right after prepare(). The coalesce calls turn
        // null into 0, so an unset amount and a zero amount read alike.
        return stock() + QLatin1Char('/') + scalar("select trim_scale(coalesce(NeedRecive, 0)) from JBClient where ClientNo = 'C'") +
               QLatin1Char('/') + scalar("select trim_scale(coalesce(AdvanceAmount, 0)) from JBClient where ClientNo = 'C'") +
               QLatin1Char('/') + scalar("select trim_scale(coalesce(Amount, 0)) from JBAccountDetail where AccSubjectNo = 'A1'");
    }
    // The window's goods lines: "serial:goods quantity amount <-order/line".
    QString lines(TfrmSaleReturnOrder& w)
    {
        QStringList out;
        for (int r = 0; r < w.dtsDetail->recordCount(); ++r) {
            auto value = [&](const char* f) { return w.dtsDetail->valueAt(r, w.dtsDetail->fieldIndex(QLatin1String(f))); };
            const QString goods = value("GoodsNo").toString();
            if (goods.isEmpty())
                continue;
            auto num = [&](const char* f) {
                const QVariant v = value(f);
                return v.isNull() ? QStringLiteral("null") : Decimal::fromVariant(v).normalized().toNormalizedString();
            };
            // For example "2:G 10 1170 <-O1/2". Unlike the purchase text it has the amount and
            // leaves out the goods code.
            out << QStringLiteral("%1:%2 %3 %4 <-%5/%6")
                       .arg(num("SerialNo"), goods, num("Quantity"), num("Amount"), value("RelateOrderNo").toString(),
                            num("OrderSerialNo"));
        }
        return out.join(QStringLiteral(", "));
    }
    // The goods lines of either window.
    QString lines(TfrmPartnerReturnBill& w)
    {
        // The cast picks the overload for the actual window. Passing the base reference on would
        // call this same function again without end.
        if (auto* sale = qobject_cast<TfrmSaleReturnOrder*>(&w))
            return lines(*sale);
        return lines(*qobject_cast<TfrmBuyReturnOrder*>(&w));
    }
    // Order O1: line 1 G2 3 at 10 (nothing delivered), line 2 G 10 at 100 tax 17,
    // audited plain; the delivered quantity of line 2 as given.
    void auditedSaleOrder(const QString& delivered)
    {
        ExecPlain(db(), "insert into XSOrder (OrderNo, OrderDate, ClientNo, StoreNo, SettleTypeFlag, Amount, SaleAmount, TaxAmount, "
                        "CKAmount, Operator) values ('O1', now(), 'C', 'W', 0, 1200, 1030, 170, 615, 'clerk');"
                        "insert into XSOrderDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, OrigPrice, Price, DisCount, "
                        "SaleAmount, TaxRate, TaxAmount, Amount, CKPrice, CKAmount, Unit, UnitRate) values "
                        "('O1', 1, 'G2', 'W', 3, 10, 10, 100, 30, 0, 0, 30, 5, 15, '个', 1), "
                        "('O1', 2, 'G', 'W', 10, 100, 100, 100, 1000, 17, 170, 1170, 60, 600, '个', 1)");
        const DocumentKind& kind = *FindDocumentKind(QStringLiteral("frmSaleOrder"));
        const PostingResult r = PostingService(CurrentSession()).audit(kind, QStringLiteral("O1"), StepsOf(kind));
        QVERIFY2(r.ok, qPrintable(r.text));
        // The delivered quantity is written into the order line after the audit, without a
        // delivery document, so the stock of G stays at the 15 that prepare() put there.
        ExecQuery(db(), "update XSOrderDetail set OutStoreQty = ? where OrderNo = 'O1' and SerialNo = 2", {delivered});
    }
    std::unique_ptr<TfrmSaleReturnOrder> openSaleReturn(const QString& number = {})
    {
        auto w = std::make_unique<TfrmSaleReturnOrder>();
        // The number is handed over before show(), so the window already has it when it comes up.
        w->strMTableIDValue = number;
        w->show();
        return w;
    }
    QCheckBox* settleBox(TfrmPartnerReturnBill& w, int settle)
    {
        // Any other choice, such as 0 for no settlement, gives null, and saveReturn then clicks no
        // box.
        return settle == 1 ? w.chkSelectStore : settle == 2 ? w.chkSelectPay : settle == 3 ? w.chkSelectPayNStore : nullptr;
    }
    // A new sales return taking the order's lines, with the settlement choice; then "保存".
    QString saveReturn(TfrmSaleReturnOrder& w, int settle, const QString& pre = {})
    {
        // The order is taken before the settlement is chosen, and the save comes last, with
        // everything in place. Callers test that the returned number is not empty before they use
        // it.
        RUN_ACTION(w.bAdd);
        takeOrder(w, QStringLiteral("O1"));
        if (QCheckBox* box = settleBox(w, settle))
            box->click();
        if (!pre.isEmpty())
            QTest::keyClicks(w.suidbPreAmount, pre);
        // Settlements 2 and 3 move money and are refused without an account, as checksBeforeSaving
        // shows. A1 is the one account that the sales side's data holds.
        if (settle == 2 || settle == 3)
            w.dtsMain->setValue(QStringLiteral("RePayType"), QStringLiteral("A1"));
        RUN_ACTION(w.bSave);
        return w.shownOrderNo();
    }

    // "..." beside the order number, the picker answered by choosing the order shown.
    void takeOrder(TfrmPartnerReturnBill& w, const QString& orderNo)
    {
        const char* picker = qobject_cast<TfrmSaleReturnOrder*>(&w) ? kSalesReturn.orderPicker : kPurchaseReturn.orderPicker;
        bool ran = false;
        // The step has to be queued before the button is clicked, because the picker opens and
        // closes inside click(). It captures locals by reference, which holds as long as it runs
        // before this function returns.
        pickerSteps << [&](TfrmRootSelectOrder* shown) {
            QVERIFY(shown);
            ran = true;
            QCOMPARE(shown->metaObject()->className(), picker);
            // Each test prepares one order only, so the picker must list exactly that one; its
            // first and only row is then the one selected.
            QCOMPARE(shown->rowCount(), 1);
            QCOMPARE(shown->currentValue(QStringLiteral("OrderNo")).toString(), orderNo);
            shown->btSelect->click();
        };
        orderButton(w)->click();
        // Shows that the click really opened a picker. Without it a button that does nothing would
        // be noticed only by its later effects.
        QVERIFY(ran);
    }

    PurchasingFixture fx;
    // dm and boxes are references to the fixture's own pointers, so they follow whatever open()
    // and close() put there. They must stay declared below fx, since members are initialised in
    // the order of declaration.
    std::unique_ptr<TDMFM>& dm = fx.dm;
    std::unique_ptr<RecordingMessageBoxes>& boxes = fx.boxes;
    // First in, first out: each dialog that opens takes one step off the front.
    QList<std::function<void(TfrmRootSelectOrder*)>> pickerSteps;
};

void TestReturnWindows::init()
{
    QVERIFY(fx.open());
    pickerSteps.clear();
    // Replaces the modal run of a dialog for the length of a test. The dialog is shown without its
    // own event loop, the next queued step acts on it, and its result goes back to the caller as
    // exec() would return it.
    BaseDataModalRunner() = [this](QDialog* d) {
        // Set beforehand so that a dialog for which no step is queued, or whose step chooses
        // nothing, comes back as cancelled.
        d->setResult(QDialog::Rejected);
        d->show();
        if (!pickerSteps.isEmpty())
            pickerSteps.takeFirst()(qobject_cast<TfrmRootSelectOrder*>(d));
        if (d->isVisible())
            d->hide();
        return d->result();
    };
}

void TestReturnWindows::cleanup()
{
    // A step left over means that a test expected a dialog which never opened.
    QVERIFY2(pickerSteps.isEmpty(), "a queued picker step never ran");
    // The replacement captured this test object, so the ordinary modal run is put back.
    BaseDataModalRunner() = [](QDialog* d) { return d->exec(); };
    fx.close();
}

// ---- both sides

void TestReturnWindows::orderWithNothingToSendBackGivesNoLines_data()
{
    sideRows();
}

// Takes an order of which nothing has come in or gone out. The window must say so once and stay
// without lines, but still fill its header from the order.
void TestReturnWindows::orderWithNothingToSendBackGivesNoLines()
{
    QFETCH(const ReturnTestSide*, side);
    prepare(*side);
    const QString order = auditedOrderOf(*side, false);
    auto w = openWindow(*side);
    RUN_ACTION(w->bAdd);
    // Cleared after bAdd, so the comparison below sees only what taking the order brought up.
    boxes->clear();
    takeOrder(*w, order);
    QCOMPARE(boxes->messagesOfKind(mbkInfo), QStringList{QString::fromUtf8(side->nothingLeft)});
    QCOMPARE(lines(*w), QString());
    // The header is the order's all the same.
    QCOMPARE(editText(*w, side->orderEdit), order);
    QCOMPARE(editText(*w, side->partnerEdit), QString::fromUtf8(side->partnerText));
}

void TestReturnWindows::linesAreTakenOnlyIntoANewReturn_data()
{
    sideRows();
}

// Saves a return with its lines taken, then presses the order button twice more: once with the
// saved return on show and once while it is being edited. Only a return that has not been saved
// yet may take lines.
void TestReturnWindows::linesAreTakenOnlyIntoANewReturn()
{
    QFETCH(const ReturnTestSide*, side);
    prepare(*side);
    const QString order = auditedOrderOf(*side, true);
    auto w = openWindow(*side);
    RUN_ACTION(w->bAdd);
    takeOrder(*w, order);
    RUN_ACTION(w->bSave);
    QVERIFY2(!w->shownOrderNo().isEmpty(), qPrintable(boxes->messages().join('|')));
    for (bool editing : {false, true}) {
        if (editing)
            RUN_ACTION(w->bEdit);
        boxes->clear();
        // No step is queued here. Should a picker open after all, it would be cancelled at once,
        // and the missing error message would fail the next check.
        orderButton(*w)->click();   // no picker opens
        QCOMPARE(boxes->messagesOfKind(mbkError), QStringList{QStringLiteral("单据不是新增单据，不能选单号")});
    }
}

void TestReturnWindows::queryOpensTheReturnPicker_data()
{
    sideRows();
}

// Saves one return and then looks it up again with "查询", expecting the picker to list it and the
// asking window to load it together with its order number.
void TestReturnWindows::queryOpensTheReturnPicker()
{
    QFETCH(const ReturnTestSide*, side);
    prepare(*side);
    const QString order = auditedOrderOf(*side, true);
    auto w = openWindow(*side);
    RUN_ACTION(w->bAdd);
    takeOrder(*w, order);
    RUN_ACTION(w->bSave);
    const QString no = w->shownOrderNo();
    QVERIFY(!no.isEmpty());
    // Asked from another window, and from the same one after a new return was cancelled.
    for (bool same : {false, true}) {
        // Declared outside the if, so that the second window lives until the checks at the end of
        // the round are done.
        std::unique_ptr<TfrmPartnerReturnBill> other;
        TfrmPartnerReturnBill* asking = w.get();
        if (!same) {
            other = openWindow(*side);
            asking = other.get();
        } else {
            // Adding and cancelling leaves the window with no new document in hand, and the query
            // has to work from there as well.
            RUN_ACTION(w->bAdd);
            RUN_ACTION(w->bCancel);
        }
        bool ran = false;
        pickerSteps << [&](TfrmRootSelectOrder* picker) {
            QVERIFY(picker);
            ran = true;
            QCOMPARE(picker->metaObject()->className(), side->returnPicker);
            // The one return saved above is the only one there is, so choosing the current row
            // needs no search.
            QCOMPARE(picker->rowCount(), 1);
            picker->btSelect->click();
        };
        RUN_ACTION(asking->bQuery);
        QVERIFY(ran);
        QCOMPARE(asking->shownOrderNo(), no);
        QCOMPARE(editText(*asking, side->orderEdit), order);
    }
}

// ---- the purchase return

void TestReturnWindows::takesWhatIsLeftOfTheOrderAndSendsItBack()
{
    prepare(kPurchaseReturn);
    auto w = openBuyReturn();
    // Settlement 1 receives the order with its audit: G1 goes from 10 to 20 and G2 from 0 to 5.
    // That also raises the payable to 200 and G1's cost to (10 × 8 + 10 × 10) / 20 = 9.
    auditedBuyOrder(QStringLiteral("O1"), 1);
    // 3 of G1 went back before.
    ExecPlain(db(), "update JHOrderDetail set ReturnQty = 3 where OrderNo = 'O1' and SerialNo = 1");
    // Still 20 and 5, because the 3 already returned were written into the order line only and no
    // goods were moved for them.
    QCOMPARE(scalar("select string_agg(trim_scale(Quantity)::text, ',' order by GoodsNo) from CKCurrStore"), QStringLiteral("20,5"));
    RUN_ACTION(w->bAdd);
    takeOrder(*w, QStringLiteral("O1"));
    // What is left to return is the received quantity less what went back before: 10 - 3 = 7 of G1
    // and all 5 of G2.
    QCOMPARE(lines(*w), QStringLiteral("1:G1 7 #g1<-O1/1, 2:G2 5 #g2<-O1/2"));
    QCOMPARE(w->suidbSupplier->text(), QStringLiteral("甲供应商"));
    QCOMPARE(w->suidbStoreName->text(), QStringLiteral("总仓"));
    QCOMPARE(w->suidbBuyOrder->text(), QStringLiteral("O1"));
    QCOMPARE(w->suidbMemo->text(), QStringLiteral("由进货订单《O1》生成"));
    // A line typed into the first blank row continues the numbers.
    QCOMPARE(w->dtsDetail->valueAt(2, w->dtsDetail->fieldIndex(QStringLiteral("SerialNo"))).toInt(), 3);

    w->chkSelectStore->click();
    RUN_ACTION(w->bSave);
    const QString no = w->shownOrderNo();
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    // 7 × 10 + 5 × 20 = 170, with the order's number and settlement choice 1 stored in the header.
    QCOMPARE(scalar("select concat(trim_scale(Amount), '/', ReturnOrderNo, '/', SettleTypeFlag) from JHReOrder where OrderNo = ?", {no}),
             QStringLiteral("170/O1/1"));
    QCOMPARE(scalar("select string_agg(SerialNo || ':' || OrderSerialNo, ',' order by SerialNo) from JHReOrderDetail where OrderNo = ?", {no}),
             QStringLiteral("1:1,2:2"));
    RUN_ACTION(w->bCheck);
    QCOMPARE(scalar("select CheckFlag from JHReOrder where OrderNo = ?", {no}), QStringLiteral("1"));
    // 20 - 7 = 13 of G1, and 5 - 5 = 0 of G2, whose row stays in the table with quantity 0.
    QCOMPARE(scalar("select string_agg(trim_scale(Quantity)::text, ',' order by GoodsNo) from CKCurrStore"), QStringLiteral("13,0"));
    QCOMPARE(scalar("select string_agg(trim_scale(ReturnQty)::text, ',' order by SerialNo) from JHOrderDetail"), QStringLiteral("10,5"));
    // The 200 owed for the receipt less the 170 sent back leaves 30, which is the value of the 3
    // pieces of G1 that were marked as returned without a document.
    QCOMPARE(scalar("select NeedPay from JBSupplier"), QStringLiteral("30"));
    // Out at the goods' cost price (9 after the order came in), by goods received of type 2.
    QCOMPARE(scalar("select concat_ws('|', h.InOutTypeNo, trim_scale(d.CKPrice)) from CKJHCheck h join CKJHCheckDetail d "
                    "on d.OrderNo = h.OrderNo where h.BillOrderNo = ? and d.GoodsNo = 'G1'", {no}),
             QStringLiteral("2|9"));
}

// One line too many for the store must stop the whole audit. The return wants 5 of G2 with only 2
// left, while there is plenty of G1.
void TestReturnWindows::tooLittleStockRefusesTheAudit()
{
    prepare(kPurchaseReturn);
    auditedBuyOrder(QStringLiteral("O1"), 1);
    auto w = openBuyReturn();
    RUN_ACTION(w->bAdd);
    takeOrder(*w, QStringLiteral("O1"));
    w->chkSelectStore->click();
    RUN_ACTION(w->bSave);
    const QString no = w->shownOrderNo();
    QVERIFY(!no.isEmpty());
    QCOMPARE(w->toolbarKind(), 3);
    // Saving must not have asked the user anything. The stock still covers both lines at this
    // point; it is lowered only afterwards.
    QVERIFY2(boxes->asked.isEmpty(), qPrintable(boxes->messages().join('|')));
    // G2 left the store meanwhile.
    ExecPlain(db(), "update CKCurrStore set Quantity = 2 where GoodsNo = 'G2'");
    boxes->clear();
    RUN_ACTION(w->bCheck);
    const QStringList errors = boxes->messagesOfKind(mbkError);
    QCOMPARE(errors.size(), 1);
    // The message has to say which goods are short; their name or their code will do.
    QVERIFY2(errors.first().contains(QStringLiteral("商品二")) || errors.first().contains(QStringLiteral("g2")), qPrintable(errors.first()));
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from JHReOrder where OrderNo = ?", {no}), QStringLiteral("0"));
    // G1 is still at 20, so the line that could have gone out was not posted by itself, and no
    // goods document was left behind either.
    QCOMPARE(scalar("select string_agg(trim_scale(Quantity)::text, ',' order by GoodsNo) from CKCurrStore"), QStringLiteral("20,2"));
    QCOMPARE(scalar("select count(*) from CKJHCheck where BillOrderNo = ?", {no}), QStringLiteral("0"));
}

// A return without an order: the line typed into the grid by keys (the goods code
// looked up, quantity and price), sent back with "清货".
void TestReturnWindows::lineTypedByKeysGoesBack()
{
    prepare(kPurchaseReturn);
    auto w = openBuyReturn();
    RUN_ACTION(w->bAdd);
    w->dtsMain->setValue(QStringLiteral("SupplierNo"), QStringLiteral("S"));
    w->dtsMain->setValue(QStringLiteral("StoreNo"), QStringLiteral("W"));
    // Typed into the first grid row: code g1, quantity 2, price 10. The goods name checked next
    // was not typed and must come from the lookup.
    QVERIFY(testsupport::TypeGoodsLine(w->dbgDetail, 0, QStringLiteral("g1"), QStringLiteral("2"), QStringLiteral("10")));
    QCOMPARE(w->dtsDetail->valueAt(0, w->dtsDetail->fieldIndex(QStringLiteral("GoodsName"))).toString(), QStringLiteral("商品一"));
    w->chkSelectStore->click();
    RUN_ACTION(w->bSave);
    const QString no = w->shownOrderNo();
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    // The line amount 2 × 10 = 20 is worked out by the window, as the test never enters it.
    QCOMPARE(scalar("select string_agg(concat_ws(' ', GoodsNo, trim_scale(Quantity), trim_scale(Price), trim_scale(BuyAmount)), ',') "
                    "from JHReOrderDetail where OrderNo = ?", {no}),
             QStringLiteral("G1 2 10 20"));
    RUN_ACTION(w->bCheck);
    // 10 from the prepared stock less the 2 sent back. No order was received in this test, so
    // nothing else has touched the quantity.
    QCOMPARE(scalar("select trim_scale(Quantity) from CKCurrStore where GoodsNo = 'G1'"), QStringLiteral("8"));
}

// ---- the sales return

void TestReturnWindows::commandOpensTheWindowOnAHandedNumber()
{
    prepare(kSalesReturn);
    auditedSaleOrder(QStringLiteral("10"));
    auto first = openSaleReturn();
    // The first window serves only to store a return, without any settlement, whose number can
    // then be handed to a second one.
    const QString no = saveReturn(*first, 0);
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    // Opens the window the way a command does, by class name and with the number in the hand-over.
    // No parent is given, so the unique_ptr owns the widget.
    std::unique_ptr<QWidget> shown(WindowFactoryFor(QStringLiteral("TfrmSaleReturnOrder"))(nullptr, WindowHandOver::forBill(no)));
    auto* w = qobject_cast<TfrmSaleReturnOrder*>(shown.get());
    QVERIFY(w);
    w->show();
    QCOMPARE(w->shownOrderNo(), no);
    QCOMPARE(w->windowTitle(), QStringLiteral("销售退回单"));
    QCOMPARE(w->suidbClient->text(), QStringLiteral("甲客户"));
    QCOMPARE(w->suidbSaleOrder->text(), QStringLiteral("O1"));
}

void TestReturnWindows::takesWhatWasDeliveredOnTheOrdersLineNumbers()
{
    prepare(kSalesReturn);
    auditedSaleOrder(QStringLiteral("10"));
    auto w = openSaleReturn();
    RUN_ACTION(w->bAdd);
    takeOrder(*w, QStringLiteral("O1"));
    QCOMPARE(lines(*w), QStringLiteral("2:G 10 1170 <-O1/2"));
    QCOMPARE(w->dtsMain->fieldByName(QStringLiteral("ClientNo")).asString(), QStringLiteral("C"));
    QCOMPARE(w->suidbClient->text(), QStringLiteral("甲客户"));
    QCOMPARE(w->suidbStoreName->text(), QStringLiteral("总仓"));
    QCOMPARE(w->suidbSaleOrder->text(), QStringLiteral("O1"));
    QCOMPARE(w->suidbMemo->text(), QStringLiteral("由销售订单《O1》生成"));
    // A line added afterwards continues after the highest line number.
    QVERIFY(testsupport::TypeGoodsLine(w->dbgDetail, 1, QStringLiteral("g2"), QStringLiteral("1"), QStringLiteral("10")));
    RUN_ACTION(w->bSave);
    const QString no = w->shownOrderNo();
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    // The typed line gets number 3, one above the highest taken line, not 2 for its place in the
    // grid. It belongs to no order, so both of its references are null and print as empty text.
    QCOMPARE(scalar("select string_agg(concat(SerialNo, ':', GoodsNo, '<-', coalesce(RelateOrderNo, ''), '/', "
                    "coalesce(OrderSerialNo::text, '')), ', ' order by SerialNo) from XSReOrderDetail where OrderNo = ?", {no}),
             QStringLiteral("2:G<-O1/2, 3:G2<-/"));
    // 1170 from the order plus 1 × 10 for the typed line.
    QCOMPARE(scalar("select concat(ReturnOrderNo, '/', trim_scale(Amount)) from XSReOrder where OrderNo = ?", {no}),
             QStringLiteral("O1/1180"));
}

void TestReturnWindows::checksBeforeSaving_data()
{
    QTest::addColumn<int>("settle");
    QTest::addColumn<QString>("pre");
    QTest::addColumn<bool>("accountGiven");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("focused");
    // Each row leaves out one thing only, so the expected message has one cause: first the amount
    // with the account given, then the account with the amount given, and last the account when
    // the goods are settled in full.
    QTest::newRow("预收 without amount") << 2 << "" << true << "预收时，请选输入预收金额" << "suidbPreAmount";
    QTest::newRow("预收 without account") << 2 << "300" << false << "货款结清或预付时，请选择结算帐户" << "suidbRePayType";
    QTest::newRow("货款结清 without account") << 3 << "" << false << "货款结清或预付时，请选择结算帐户" << "suidbRePayType";
}

void TestReturnWindows::checksBeforeSaving()
{
    QFETCH(int, settle);
    QFETCH(QString, pre);
    QFETCH(bool, accountGiven);
    QFETCH(QString, refusal);
    QFETCH(QString, focused);
    prepare(kSalesReturn);
    auditedSaleOrder(QStringLiteral("10"));
    auto w = openSaleReturn();
    RUN_ACTION(w->bAdd);
    takeOrder(*w, QStringLiteral("O1"));
    settleBox(*w, settle)->click();
    if (!pre.isEmpty())
        QTest::keyClicks(w->suidbPreAmount, pre);
    if (accountGiven)
        w->dtsMain->setValue(QStringLiteral("RePayType"), QStringLiteral("A1"));
    // Drops anything shown while the return was being filled in, so that the list below holds just
    // the refusal of this save.
    boxes->clear();
    RUN_ACTION(w->bSave);
    QCOMPARE(boxes->messagesOfKind(mbkError), QStringList{refusal});
    // A refused save may not leave a header behind.
    QCOMPARE(scalar("select count(*) from XSReOrder"), QStringLiteral("0"));
    // The window must move the cursor to the field that is missing. The null check comes first
    // because the next line asks the focused widget for its name.
    QVERIFY(w->focusWidget());
    QCOMPARE(w->focusWidget()->objectName(), focused);
    // The customer comes first, as on the order.
    w->dtsMain->setValue(QStringLiteral("ClientNo"), QVariant());
    boxes->clear();
    RUN_ACTION(w->bSave);
    // The earlier fault is still there, since nothing was corrected, but only the customer's
    // message appears: the customer is checked first and the checks stop at the first refusal.
    QCOMPARE(boxes->messagesOfKind(mbkError), QStringList{QStringLiteral("【客户】不能为空！")});
}

void TestReturnWindows::auditBySettlementChoice_data()
{
    QTest::addColumn<int>("settle");
    QTest::addColumn<QString>("after");      // stock/receivable/advance/account
    QTest::addColumn<QString>("delivery");   // generated goods delivered: type/collate/paid/amount
    QTest::addColumn<QString>("receipt");    // generated receipt: pay type/amount/lines
    QTest::addColumn<QString>("returned");   // ReturnQty of the order's line
    // Without a settlement the audit only marks the return: no figure moves and no document is
    // generated.
    QTest::newRow("none") << 0 << "15/1170/300/1170" << "" << "" << "0";
    // The goods come in, 15 + 10 = 25, and the receivable drops by their amount, 1170 - 1170 = 0.
    // The delivery is generated unpaid, and there is no receipt.
    QTest::newRow("清货") << 1 << "25/0/300/1170" << "2/0/0/1170" << "" << "10";
    // Only the advance is paid back: 300 - 300 = 0, and the account falls to 1170 - 300 = 870. The
    // goods stay out, so nothing counts as returned, and the receipt of -300 has no lines.
    QTest::newRow("预收") << 2 << "15/1170/0/870" << "" << "2/-300/0" << "0";
    // Goods and money move together: stock 25 and account 1170 - 1170 = 0. The receivable keeps
    // its 1170, because the refund of -1170 settles the generated delivery at once.
    QTest::newRow("货款结清") << 3 << "25/1170/300/0" << "2/1/-1170/1170" << "1/-1170/1" << "10";
}

void TestReturnWindows::auditBySettlementChoice()
{
    QFETCH(int, settle);
    QFETCH(QString, after);
    QFETCH(QString, delivery);
    QFETCH(QString, receipt);
    QFETCH(QString, returned);
    prepare(kSalesReturn);
    auditedSaleOrder(QStringLiteral("10"));
    auto w = openSaleReturn();
    // An advance is typed only for settlement 2; for the others the field is left untouched.
    const QString no = saveReturn(*w, settle, settle == 2 ? QStringLiteral("300") : QString());
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    boxes->clear();
    RUN_ACTION(w->bCheck);
    QVERIFY2(boxes->messagesOfKind(mbkError).isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from XSReOrder where OrderNo = ?", {no}), QStringLiteral("1"));
    QCOMPARE(figures(), after);
    QCOMPARE(scalar("select trim_scale(coalesce(ReturnQty, 0)) from XSOrderDetail where OrderNo = 'O1' and SerialNo = 2"), returned);
    // The join asks for the link in both directions, the return naming the delivery and the
    // delivery naming the return. A document linked on one side only gives the same empty text as
    // none.
    QCOMPARE(scalar("select coalesce(string_agg(concat(c.InOutTypeNo, '/', c.CollateType, '/', trim_scale(c.PayAmount), '/', "
                    "trim_scale(c.Amount)), ','), '') from CKXSCheck c join XSReOrder o on o.CKXSCheckOrderNo = c.OrderNo "
                    "and c.BillOrderNo = o.OrderNo where o.OrderNo = ?", {no}),
             delivery);
    // The last part counts the receipt's lines, which tells a refund set against a delivery (1)
    // from a plain advance (0).
    QCOMPARE(scalar("select coalesce(string_agg(concat(r.PayType, '/', trim_scale(r.Amount), '/', "
                    "(select count(*) from XSReceiveDetail d where d.OrderNo = r.OrderNo)), ','), '') "
                    "from XSReceive r join XSReOrder o on o.XSReceiveOrderNo = r.OrderNo where o.OrderNo = ?", {no}),
             receipt);
    QVERIFY(w->imgCheck->isVisibleTo(w.get()));
}

// The first return sends back all 10 that were delivered. A second one for the same order then
// finds 10 - 10 = 0 left and gets the same message as for an order never delivered.
void TestReturnWindows::aSecondReturnProposesNothing()
{
    prepare(kSalesReturn);
    auditedSaleOrder(QStringLiteral("10"));
    auto w = openSaleReturn();
    const QString no = saveReturn(*w, 1);
    QVERIFY(!no.isEmpty());
    RUN_ACTION(w->bCheck);
    // Checked after the audit, because this quantity is what the second return is measured
    // against.
    QCOMPARE(scalar("select trim_scale(ReturnQty) from XSOrderDetail where OrderNo = 'O1' and SerialNo = 2"), QStringLiteral("10"));
    auto second = openSaleReturn();
    RUN_ACTION(second->bAdd);
    boxes->clear();
    takeOrder(*second, QStringLiteral("O1"));
    QCOMPARE(lines(*second), QString());
    QCOMPARE(boxes->messagesOfKind(mbkInfo), QStringList{QStringLiteral("该销售订单商品未出库！")});
}

// Raises the taken line from 10 to 11, one more than was delivered. Saving still goes through; it
// is the audit that refuses.
void TestReturnWindows::moreThanDeliveredIsRefused()
{
    prepare(kSalesReturn);
    auditedSaleOrder(QStringLiteral("10"));
    auto w = openSaleReturn();
    RUN_ACTION(w->bAdd);
    takeOrder(*w, QStringLiteral("O1"));
    w->chkSelectStore->click();
    w->dtsDetail->setRecNo(0);
    w->dtsDetail->edit();
    w->dtsDetail->setValue(QStringLiteral("Quantity"), QStringLiteral("11"));
    w->dtsDetail->post();
    RUN_ACTION(w->bSave);
    const QString no = w->shownOrderNo();
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    boxes->clear();
    RUN_ACTION(w->bCheck);
    QCOMPARE(boxes->messagesOfKind(mbkError).size(), 1);
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from XSReOrder where OrderNo = ?", {no}), QStringLiteral("0"));
    QCOMPARE(scalar("select trim_scale(coalesce(ReturnQty, 0)) from XSOrderDetail where OrderNo = 'O1' and SerialNo = 2"),
             QStringLiteral("0"));
    // The same four figures as after prepare(): neither stock nor receivable, advance or account
    // was touched by the refused audit.
    QCOMPARE(figures(), QStringLiteral("15/1170/300/1170"));
    QCOMPARE(scalar("select count(*) from CKXSCheck"), QStringLiteral("0"));
}

BRIMTEK_QTEST_MAIN(TestReturnWindows)
#include "tst_returnwindows.moc"
