// The purchase return window over a fresh account set: supplier S, goods G1 with 10
// in store W at cost 8, an order of G1 10 at 10 and G2 5 at 20 received in full
// ("清货") of which 3 of G1 went back already. The return takes its lines from the
// order through the window's order picker and sends them back with "清货".
#include "ActionRun.h"
#include "BaseData.h"
#include "CurrentSession.h"
#include "DataSet.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "GridTyping.h"
#include "PurchasingFixture.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "RootSelectOrder.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "posting/DocumentKind.h"
#include "posting/PostingService.h"
#include "posting/PurchasingPostings.h"
#include "purchasing/BuyReturnOrder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Most tests put an audited order into the tables through the engine, pull its lines into a new
// return with takeOrder, and then save and audit in the window. The checks read both the grid and
// the tables, as a return also changes the order it came from.
class TestBuyReturn : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void takesWhatIsLeftOfTheOrderAndSendsItBack();
    void orderWithNothingReceivedGivesNoLines();
    void linesAreTakenOnlyIntoANewReturn();
    void tooLittleStockRefusesTheAudit();
    void queryOpensTheReturnPicker();
    void lineTypedByKeysGoesBack();

private:
    QSqlDatabase& db() { return fx.db(); }
    QString scalar(const QString& sql, const QVariantList& values = {}) { return fx.scalar(sql, values); }
    // Writes the grid as one text so that a whole return is checked in one comparison. A line
    // reads number:goods quantity #code<-order/order line, for example "1:G1 7 #g1<-O1/1".
    QString lines(TfrmBuyReturnOrder& w)
    {
        QStringList out;
        for (int r = 0; r < w.dtsDetail->recordCount(); ++r) {
            const QString goods = w.dtsDetail->valueAt(r, w.dtsDetail->fieldIndex(QStringLiteral("GoodsNo"))).toString();
            // The grid keeps blank rows for typing; they carry no goods and are passed over.
            if (goods.isEmpty())
                continue;
            // A missing number is written as "null" so that it cannot pass for 0, and trailing
            // zeros are dropped so that the scale does not matter.
            auto num = [&](const char* f) {
                const QVariant v = w.dtsDetail->valueAt(r, w.dtsDetail->fieldIndex(QLatin1String(f)));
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
    void auditedOrder(const QString& no, int settle)
    {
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
        // This ends the helper, not the calling test, so after a refused audit the test goes on
        // and further checks may fail as a result.
        QVERIFY2(r.ok, qPrintable(r.text));
    }
    std::unique_ptr<TfrmBuyReturnOrder> openWindow()
    {
        auto w = std::make_unique<TfrmBuyReturnOrder>();
        w->show();
        return w;
    }
    // "..." beside the order number, the picker answered by choosing the order shown.
    void takeOrder(TfrmBuyReturnOrder& w, const QString& orderNo)
    {
        bool ran = false;
        // Queued before the click, because the picker opens and is answered while the click is
        // being handled. The captured locals are still alive then.
        pickerSteps << [&](TfrmRootSelectOrder* picker) {
            QVERIFY(picker);
            ran = true;
            QCOMPARE(picker->metaObject()->className(), "TfrmSelectBOrder");
            // The picker must offer a single order, so a test that calls this can have just one
            // order to choose from.
            QCOMPARE(picker->rowCount(), 1);
            QCOMPARE(picker->currentValue(QStringLiteral("OrderNo")).toString(), orderNo);
            picker->btSelect->click();
        };
        w.bt->click();
        QVERIFY(ran);
    }

    PurchasingFixture fx;
    // Both references are bound to members of fx, which therefore has to be declared above them.
    std::unique_ptr<TDMFM>& dm = fx.dm;
    std::unique_ptr<RecordingMessageBoxes>& boxes = fx.boxes;
    QList<std::function<void(TfrmRootSelectOrder*)>> pickerSteps;
};

void TestBuyReturn::init()
{
    // A failure here stops the seeding and makes Qt Test skip the test. No cash account is added,
    // as no test here pays anything.
    QVERIFY(fx.open());
    fx.addGoods();
    fx.addStore();
    fx.addSupplierS(true);
    fx.addStock("G1", "W", 10);
    pickerSteps.clear();
    // Shows the dialog without blocking, lets the next queued step answer it and returns its
    // result. With no step waiting the dialog counts as cancelled.
    BaseDataModalRunner() = [this](QDialog* d) {
        d->setResult(QDialog::Rejected);
        d->show();
        if (!pickerSteps.isEmpty())
            pickerSteps.takeFirst()(qobject_cast<TfrmRootSelectOrder*>(d));
        if (d->isVisible())
            d->hide();
        return d->result();
    };
}

void TestBuyReturn::cleanup()
{
    // Steps hold checks of their own, so one left in the queue means that checks were silently
    // passed over.
    QVERIFY2(pickerSteps.isEmpty(), "a queued picker step never ran");
    BaseDataModalRunner() = [](QDialog* d) { return d->exec(); };
    fx.close();
}

void TestBuyReturn::takesWhatIsLeftOfTheOrderAndSendsItBack()
{
    auto w = openWindow();
    auditedOrder(QStringLiteral("O1"), 1);
    // 3 of G1 went back before.
    ExecPlain(db(), "update JHOrderDetail set ReturnQty = 3 where OrderNo = 'O1' and SerialNo = 1");
    // The earlier return was entered on the order line alone, so the stock still stands at 10 + 10
    // = 20 for G1 and 5 for G2.
    QCOMPARE(scalar("select string_agg(trim_scale(Quantity)::text, ',' order by GoodsNo) from CKCurrStore"), QStringLiteral("20,5"));
    RUN_ACTION(w->bAdd);
    takeOrder(*w, QStringLiteral("O1"));
    // The quantity offered is what was received less what went back: 10 - 3 = 7 for G1 and 5 - 0 =
    // 5 for G2. Each line keeps the order and the line it came from.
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
    // 7 x 10 + 5 x 20 = 170, at the prices of the order.
    QCOMPARE(scalar("select concat(trim_scale(Amount), '/', ReturnOrderNo, '/', SettleTypeFlag) from JHReOrder where OrderNo = ?", {no}),
             QStringLiteral("170/O1/1"));
    QCOMPARE(scalar("select string_agg(SerialNo || ':' || OrderSerialNo, ',' order by SerialNo) from JHReOrderDetail where OrderNo = ?", {no}),
             QStringLiteral("1:1,2:2"));
    RUN_ACTION(w->bCheck);
    QCOMPARE(scalar("select CheckFlag from JHReOrder where OrderNo = ?", {no}), QStringLiteral("1"));
    // 20 - 7 = 13 and 5 - 5 = 0. Rows at zero are not filtered out here, so the emptied G2 row
    // shows as 0.
    QCOMPARE(scalar("select string_agg(trim_scale(Quantity)::text, ',' order by GoodsNo) from CKCurrStore"), QStringLiteral("13,0"));
    // The audit adds to the returned quantity and does not replace it: 3 + 7 = 10 for G1 and 0 + 5
    // = 5 for G2. Both lines are now returned in full.
    QCOMPARE(scalar("select string_agg(trim_scale(ReturnQty)::text, ',' order by SerialNo) from JHOrderDetail"), QStringLiteral("10,5"));
    // The order left 200 to pay and the return takes off 170.
    QCOMPARE(scalar("select NeedPay from JBSupplier"), QStringLiteral("30"));
    // Out at the goods' cost price (9 after the order came in), by goods received of type 2.
    QCOMPARE(scalar("select concat_ws('|', h.InOutTypeNo, trim_scale(d.CKPrice)) from CKJHCheck h join CKJHCheckDetail d "
                    "on d.OrderNo = h.OrderNo where h.BillOrderNo = ? and d.GoodsNo = 'G1'", {no}),
             QStringLiteral("2|9"));
}

void TestBuyReturn::orderWithNothingReceivedGivesNoLines()
{
    // Choice 0 audits the order without receiving it, so the picker offers it although no line has
    // anything to return.
    auditedOrder(QStringLiteral("O2"), 0);
    auto w = openWindow();
    RUN_ACTION(w->bAdd);
    boxes->clear();
    takeOrder(*w, QStringLiteral("O2"));
    // The clerk is told, but the choice still stands: the order number and the supplier are filled
    // in and only the lines stay empty.
    QCOMPARE(boxes->messagesOfKind(mbkInfo), QStringList{QStringLiteral("该进货订单商品未入库")});
    QCOMPARE(lines(*w), QString());
    QCOMPARE(w->suidbBuyOrder->text(), QStringLiteral("O2"));
    QCOMPARE(w->suidbSupplier->text(), QStringLiteral("甲供应商"));
}

void TestBuyReturn::linesAreTakenOnlyIntoANewReturn()
{
    auditedOrder(QStringLiteral("O1"), 1);
    auto w = openWindow();
    RUN_ACTION(w->bAdd);
    takeOrder(*w, QStringLiteral("O1"));
    RUN_ACTION(w->bSave);
    QVERIFY(!w->shownOrderNo().isEmpty());
    // The first pass tries the saved return while it is being viewed, the second after it has been
    // opened for editing. The order matters, since the second pass leaves the window in editing.
    for (bool editing : {false, true}) {
        if (editing)
            RUN_ACTION(w->bEdit);
        boxes->clear();
        w->bt->click();   // no picker opens
        QCOMPARE(boxes->messagesOfKind(mbkError), QStringList{QStringLiteral("单据不是新增单据，不能选单号")});
    }
}

void TestBuyReturn::tooLittleStockRefusesTheAudit()
{
    auditedOrder(QStringLiteral("O1"), 1);
    auto w = openWindow();
    RUN_ACTION(w->bAdd);
    takeOrder(*w, QStringLiteral("O1"));
    w->chkSelectStore->click();
    RUN_ACTION(w->bSave);
    const QString no = w->shownOrderNo();
    QVERIFY(!no.isEmpty());
    QCOMPARE(w->toolbarKind(), 3);
    // Nothing may have been said up to here, so the refusal below comes from the audit and not
    // from taking the lines or saving them.
    QVERIFY2(boxes->asked.isEmpty(), qPrintable(boxes->messages().join('|')));
    // G2 left the store meanwhile.
    ExecPlain(db(), "update CKCurrStore set Quantity = 2 where GoodsNo = 'G2'");
    boxes->clear();
    RUN_ACTION(w->bCheck);
    const QStringList errors = boxes->messagesOfKind(mbkError);
    QCOMPARE(errors.size(), 1);
    // The message has to tell the clerk which goods fall short, by name or by code.
    QVERIFY2(errors.first().contains(QStringLiteral("商品二")) || errors.first().contains(QStringLiteral("g2")), qPrintable(errors.first()));
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from JHReOrder where OrderNo = ?", {no}), QStringLiteral("0"));
    // G1 could have gone out but stays at 20: one short line holds back the whole return, and no
    // receipt or audit mark is left behind.
    QCOMPARE(scalar("select string_agg(trim_scale(Quantity)::text, ',' order by GoodsNo) from CKCurrStore"), QStringLiteral("20,2"));
    QCOMPARE(scalar("select count(*) from CKJHCheck where BillOrderNo = ?", {no}), QStringLiteral("0"));
}

void TestBuyReturn::queryOpensTheReturnPicker()
{
    auditedOrder(QStringLiteral("O1"), 1);
    auto w = openWindow();
    RUN_ACTION(w->bAdd);
    takeOrder(*w, QStringLiteral("O1"));
    RUN_ACTION(w->bSave);
    const QString no = w->shownOrderNo();
    QVERIFY(!no.isEmpty());
    // A second window that has not seen the return, so what it shows at the end can only have come
    // through the picker.
    auto other = openWindow();
    bool ran = false;
    pickerSteps << [&](TfrmRootSelectOrder* picker) {
        QVERIFY(picker);
        ran = true;
        // The class name tells the two pickers apart: bQuery looks for returns, while the button
        // beside the order number looks for purchase orders.
        QCOMPARE(picker->metaObject()->className(), "TfrmSelectReBOrder");
        QCOMPARE(picker->rowCount(), 1);
        picker->btSelect->click();
    };
    RUN_ACTION(other->bQuery);
    QVERIFY(ran);
    QCOMPARE(other->shownOrderNo(), no);
    QCOMPARE(other->suidbBuyOrder->text(), QStringLiteral("O1"));
}

// A return without an order: the line typed into the grid by keys (the goods code
// looked up, quantity and price), sent back with "清货".
void TestBuyReturn::lineTypedByKeysGoesBack()
{
    auto w = openWindow();
    RUN_ACTION(w->bAdd);
    w->dtsMain->setValue(QStringLiteral("SupplierNo"), QStringLiteral("S"));
    w->dtsMain->setValue(QStringLiteral("StoreNo"), QStringLiteral("W"));
    // Row 0 is the first blank row of the new return. The lower-case code is typed, and the name
    // checked next shows that the goods were found by it.
    QVERIFY(testsupport::TypeGoodsLine(w->dbgDetail, 0, QStringLiteral("g1"), QStringLiteral("2"), QStringLiteral("10")));
    QCOMPARE(w->dtsDetail->valueAt(0, w->dtsDetail->fieldIndex(QStringLiteral("GoodsName"))).toString(), QStringLiteral("商品一"));
    w->chkSelectStore->click();
    RUN_ACTION(w->bSave);
    const QString no = w->shownOrderNo();
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    // The stored line carries the goods number rather than the typed code, and the amount is
    // worked out from the keys: 2 x 10 = 20.
    QCOMPARE(scalar("select string_agg(concat_ws(' ', GoodsNo, trim_scale(Quantity), trim_scale(Price), trim_scale(BuyAmount)), ',') "
                    "from JHReOrderDetail where OrderNo = ?", {no}),
             QStringLiteral("G1 2 10 20"));
    RUN_ACTION(w->bCheck);
    // No order was received in this test, so the store starts from the seeded 10 and ends at 10 -
    // 2 = 8.
    QCOMPARE(scalar("select trim_scale(Quantity) from CKCurrStore where GoodsNo = 'G1'"), QStringLiteral("8"));
}

BRIMTEK_QTEST_MAIN(TestBuyReturn)
#include "tst_buyreturn.moc"
