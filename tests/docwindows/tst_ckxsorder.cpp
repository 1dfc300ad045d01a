// The goods-delivered window over a fresh account set: lines taken from an audited
// sales order or sales return through its picker (only what is still open), the
// picker's offer by store or customer, the out-type stored from the list's position
// in either language, the credit labels, the refusals of the window, the four audits
// (sale or return, collected or not) with their un-audit and red reversal, and the
// opening on a handed number.
#include "ActionRun.h"
#include "DataSet.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "Main/MainCommands.h"
#include "GridTyping.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "RootSelectOrder.h"
#include "BaseData.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "WindowHandOver.h"
#include "sales/CKXSOrder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

struct CkxsTypedLine {
    const char* goods;
    const char* quantity;
    const char* price;
};

} // namespace

class TestCkxsOrder : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void linesTakenFromTheSource_data();
    void linesTakenFromTheSource();
    void pickerOffersOpenDocumentsOfTheStoreOrCustomer_data();
    void pickerOffersOpenDocumentsOfTheStoreOrCustomer();
    void outTypeIsStoredFromTheListPosition_data();
    void outTypeIsStoredFromTheListPosition();
    void creditLabelsShowTheCustomer();
    void auditAndUnAudit_data();
    void auditAndUnAudit();
    void deliveryOfAFinishedOrderIsRefused();
    void unAuditOnceReceivedIsRefused();
    void redReversalRestoresEveryFigure();
    void freeDelivery_data();
    void freeDelivery();
    void unknownOutTypeIsNotAudited();
    void saveRefusals_data();
    void saveRefusals();
    void sourceButtonRefusals();
    void menuCommandOpensTheHandedNumber();

private:
    QSqlDatabase& db() { return dm->PADOConnetion1; }
    QString scalar(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = ScalarQuery(db(), sql, values);
        if (v.isNull())
            return QStringLiteral("null");
        bool ok = false;
        const Decimal d = Decimal::fromVariant(v, &ok);
        return ok ? d.normalized().toNormalizedString() : v.toString();
    }
    QString lineList(const char* expression, const QString& no)
    {
        return scalar(QStringLiteral("select string_agg((%1)::text, ',' order by SerialNo) from CKXSCheckDetail where OrderNo = ?")
                          .arg(QLatin1String(expression)),
                      {no});
    }
    std::unique_ptr<TfrmCKXSOrder> openWindow(const QString& number = {})
    {
        auto w = std::make_unique<TfrmCKXSOrder>();
        w->strMTableIDValue = number;
        w->show();
        return w;
    }
    // An audited sales order (or return) of customer C from store W: G 10 at 100 with
    // tax 17 (of which `delivered` went out), G2 5 at 20 without tax.
    void insertSource(const QString& no, bool isReturn, const char* delivered = "0", const char* client = "C",
                      const char* store = "W")
    {
        const QString header = isReturn ? QStringLiteral("XSReOrder") : QStringLiteral("XSOrder");
        ExecQuery(db(), QStringLiteral("insert into %1 (OrderNo, OrderDate, ClientNo, StoreNo, SaleAmount, TaxAmount, Amount, "
                                       "CheckFlag, CheckMan) values (?, now(), ?, ?, 1100, 170, 1270, 1, '操作员001')")
                            .arg(header),
                  {no, QString::fromLatin1(client), QString::fromLatin1(store)});
        ExecQuery(db(), QStringLiteral("insert into %1Detail (OrderNo, SerialNo, GoodsNo, Quantity, UnitRate, OrigPrice, Price, "
                                       "SaleAmount, TaxRate, TaxAmount, Amount, OutStoreQty) values "
                                       "(?, 1, 'G', 10, 1, 100, 100, 1000, 17, 170, 1170, cast(? as numeric)), "
                                       "(?, 2, 'G2', 5, 1, 20, 20, 100, 0, 0, 100, 0)")
                            .arg(header),
                  {no, QString::fromLatin1(delivered), no});
    }
    // The next picker: its row count kept, the row of this number chosen (none: cancelled).
    void chooseInNextPicker(const QString& orderNo)
    {
        ++queued;
        BaseDataModalRunner() = [this, orderNo](QDialog* d) {
            ++ran;
            auto* picker = qobject_cast<TfrmRootSelectOrder*>(d);
            if (!picker)
                return int(QDialog::Rejected);
            d->show();
            pickerRows = picker->rowCount();
            pickerCaption = d->windowTitle();
            bool chosen = false;
            for (int r = 0; r < picker->rowCount() && !orderNo.isEmpty(); ++r) {
                picker->setCurrentRow(r);
                if (picker->currentValue(QStringLiteral("OrderNo")).toString() == orderNo) {
                    picker->btSelectClick();
                    chosen = true;
                    break;
                }
            }
            d->hide();
            return int(chosen ? QDialog::Accepted : QDialog::Rejected);
        };
    }
    // A new delivery taken from the source, saved; its number.
    QString deliverFrom(TfrmCKXSOrder& w, const QString& sourceNo, bool fromReturn, bool collate)
    {
        RUN_ACTION(w.bAdd);
        w.suiCmbInStoreType->setCurrentIndex(fromReturn ? 1 : 0);
        chooseInNextPicker(sourceNo);
        w.bt->click();
        if (collate) {
            w.chkCollateMoney->click();
            FieldSignalHold hold(*w.dtsMain);
            w.dtsMain->setValue(QStringLiteral("RePayType"), QStringLiteral("0000000001"));
            w.dtsMain->setValue(QStringLiteral("RePayName"), QStringLiteral("现金"));
        }
        RUN_ACTION(w.bSave);
        return w.bSave->isEnabled() ? QString() : w.shownOrderNo();
    }
    QString stock()
    {
        return scalar("select string_agg(Quantity::numeric(18,0)::text, ',' order by GoodsNo) from CKCurrStore where StoreNo = 'W'");
    }
    QString receivable() { return scalar("select NeedRecive from JBClient where ClientNo = 'C'"); }
    QString account() { return scalar("select Amount from JBAccountDetail where AccSubjectNo = '0000000001'"); }
    void setHeader(TfrmCKXSOrder& w, const char* client, const char* store)
    {
        FieldSignalHold hold(*w.dtsMain);
        w.dtsMain->setValue(QStringLiteral("ClientNo"), client ? QVariant(QString::fromLatin1(client)) : QVariant());
        w.dtsMain->setValue(QStringLiteral("StoreNo"), store ? QVariant(QString::fromLatin1(store)) : QVariant());
    }
    // The lines typed into the grid by keys: goods code, quantity, price.
    void typeLines(TfrmCKXSOrder& w, const QList<CkxsTypedLine>& lines)
    {
        int row = 0;
        for (const CkxsTypedLine& l : lines) {
            QVERIFY(testsupport::TypeGoodsLine(w.dbgDetail, row, QString::fromLatin1(l.goods).toLower(),
                                               QString::fromLatin1(l.quantity), QString::fromLatin1(l.price)));
            const Decimal amount = Decimal::fromString(QString::fromLatin1(l.quantity)) * Decimal::fromString(QString::fromLatin1(l.price));
            QCOMPARE(Decimal::fromVariant(w.dtsDetail->valueAt(row, w.dtsDetail->fieldIndex(QStringLiteral("SaleAmount")))), amount);
            ++row;
        }
    }

    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
    int queued = 0;
    int ran = 0;
    int pickerRows = -1;
    QString pickerCaption;
};

void TestCkxsOrder::init()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    testsupport::LogInOperator(db(), "001", "001", true);
    InstallDocumentWindows();
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, BaseUnit) values "
                    "('G', 'g', '商品甲', 60, '个'), ('G2', 'g2', '商品乙', 8, '个');"
                    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W', 'w', '总仓'), ('W2', 'w2', '分仓');"
                    "insert into JBClient (ClientNo, ClientCode, ClientName, NeedRecive, SDayMax, SAmountMax) values "
                    "('C', 'c', '甲客户', 1500, 30, 12.5), ('C2', 'c2', '乙客户', 0, 0, 0);"
                    "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G', 'W', 25), ('G2', 'W', 25);"
                    "update JBAccountDetail set Amount = 1000 where AccSubjectNo = '0000000001'");
    queued = ran = 0;
    pickerRows = -1;
    pickerCaption.clear();
}

void TestCkxsOrder::cleanup()
{
    // A picker step queued but never run proves nothing.
    QCOMPARE(ran, queued);
    BaseDataModalRunner() = [](QDialog* d) { return d->exec(); };
    GLanguageFlag = 0;
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

void TestCkxsOrder::linesTakenFromTheSource_data()
{
    QTest::addColumn<bool>("fromReturn");
    QTest::addColumn<QString>("delivered");
    QTest::addColumn<QString>("quantities");
    QTest::addColumn<QString>("saleAmounts");
    QTest::addColumn<QString>("taxAmounts");
    QTest::addColumn<QString>("amounts");
    QTest::addColumn<QString>("costs");
    QTest::newRow("open order") << false << "0" << "10,5" << "1000,100" << "170,0" << "1170,100" << "600,40";
    // A partly delivered line offers only the rest, valued and taxed for the rest.
    QTest::newRow("order line of 10 with 4 delivered") << false << "4" << "6,5" << "600,100" << "102,0" << "702,100"
                                                       << "360,40";
    QTest::newRow("fully delivered line left out") << false << "10" << "5" << "100" << "0" << "100" << "40";
    QTest::newRow("return with 4 back already") << true << "4" << "6,5" << "600,100" << "102,0" << "702,100" << "360,40";
}

void TestCkxsOrder::linesTakenFromTheSource()
{
    QFETCH(bool, fromReturn);
    QFETCH(QString, delivered);
    QFETCH(QString, quantities);
    QFETCH(QString, saleAmounts);
    QFETCH(QString, taxAmounts);
    QFETCH(QString, amounts);
    QFETCH(QString, costs);
    const QString source = fromReturn ? QStringLiteral("XT-1") : QStringLiteral("XD-1");
    insertSource(source, fromReturn, delivered.toLatin1().constData());
    auto w = openWindow();
    RUN_ACTION(w->bAdd);
    w->suiCmbInStoreType->setCurrentIndex(fromReturn ? 1 : 0);
    chooseInNextPicker(source);
    w->bt->click();
    QCOMPARE(pickerCaption, fromReturn ? QStringLiteral("选择销售退回单") : QStringLiteral("选择销售订单"));
    QVERIFY2(boxes->asked.isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(w->dtsMain->value(QStringLiteral("ClientNo")).toString(), QStringLiteral("C"));
    QCOMPARE(w->suidbClient->text(), QStringLiteral("甲客户"));
    QCOMPARE(w->suidbStoreName->text(), QStringLiteral("总仓"));
    QCOMPARE(w->suidbBuyOrder->text(), source);
    QCOMPARE(w->dtsMain->value(QStringLiteral("Memo")).toString(),
             (fromReturn ? QStringLiteral("由此单生成:销售退回单【") : QStringLiteral("由此单生成:销售订单【")) + source
                 + QStringLiteral("】"));
    // The customer's position shows as soon as the source named it.
    QCOMPARE(w->lblNeedRecive->text(), QStringLiteral("1500"));

    RUN_ACTION(w->bSave);
    const QString no = w->shownOrderNo();
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(scalar("select InOutTypeNo from CKXSCheck where OrderNo = ?", {no}), fromReturn ? QStringLiteral("2") : QStringLiteral("1"));
    QCOMPARE(scalar("select BillOrderNo from CKXSCheck where OrderNo = ?", {no}), source);
    QCOMPARE(lineList("Quantity::numeric(18,0)", no), quantities);
    QCOMPARE(lineList("SaleAmount::numeric(18,0)", no), saleAmounts);
    QCOMPARE(lineList("TaxAmount::numeric(18,0)", no), taxAmounts);
    QCOMPARE(lineList("Amount::numeric(18,0)", no), amounts);
    QCOMPARE(lineList("CKAmount::numeric(18,0)", no), costs);
    // Header totals are the lines' sums.
    QCOMPARE(scalar("select Amount::numeric(18,0) || '/' || CKAmount::numeric(18,0) from CKXSCheck where OrderNo = ?", {no}),
             scalar("select sum(Amount)::numeric(18,0) || '/' || sum(CKAmount)::numeric(18,0) from CKXSCheckDetail where OrderNo = ?",
                    {no}));
    // Own line numbers from 1; the source line stays in the link columns.
    const bool both = quantities.contains(',');
    QCOMPARE(lineList("SerialNo", no), both ? QStringLiteral("1,2") : QStringLiteral("1"));
    QCOMPARE(lineList("RelatedOrderNo || ':' || OrderSerialNo", no),
             both ? source + QStringLiteral(":1,") + source + QStringLiteral(":2") : source + QStringLiteral(":2"));
}

void TestCkxsOrder::pickerOffersOpenDocumentsOfTheStoreOrCustomer_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("store");
    QTest::addColumn<int>("offered");
    QTest::newRow("no party") << "" << "" << 3;
    QTest::newRow("customer") << "C" << "" << 2;
    QTest::newRow("store") << "" << "W" << 2;
    // The store wins over the customer: that store's documents of any customer.
    QTest::newRow("customer and store") << "C2" << "W" << 2;
}

void TestCkxsOrder::pickerOffersOpenDocumentsOfTheStoreOrCustomer()
{
    QFETCH(QString, client);
    QFETCH(QString, store);
    QFETCH(int, offered);
    insertSource(QStringLiteral("XD-A"), false, "0", "C", "W");
    insertSource(QStringLiteral("XD-B"), false, "0", "C2", "W");
    insertSource(QStringLiteral("XD-C"), false, "0", "C", "W2");
    // Not offered: stopped, finished, not audited, reversed, a red copy.
    for (const char* no : {"XD-STOP", "XD-FIN", "XD-NEW", "XD-HASRED", "XD-RED"})
        insertSource(QString::fromLatin1(no), false);
    ExecPlain(db(), "update XSOrder set StopFlag = 1 where OrderNo = 'XD-STOP';"
                    "update XSOrder set FinishFlag = 1 where OrderNo = 'XD-FIN';"
                    "update XSOrder set CheckFlag = 0 where OrderNo = 'XD-NEW';"
                    "update XSOrder set HasRed = 1 where OrderNo = 'XD-HASRED';"
                    "update XSOrder set RedFlag = 1 where OrderNo = 'XD-RED'");
    auto w = openWindow();
    RUN_ACTION(w->bAdd);
    setHeader(*w, client.isEmpty() ? nullptr : client.toLatin1().constData(), store.isEmpty() ? nullptr : store.toLatin1().constData());
    chooseInNextPicker(QString());
    w->bt->click();
    QCOMPARE(pickerRows, offered);
    // Nothing chosen: nothing taken.
    QCOMPARE(w->dtsDetail->value(QStringLiteral("GoodsNo")).toString(), QString());
    QCOMPARE(w->suidbBuyOrder->text(), QString());
}

void TestCkxsOrder::outTypeIsStoredFromTheListPosition_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("stored");
    QTest::newRow("Chinese, sale") << 0 << 0 << "1";
    QTest::newRow("Chinese, return") << 0 << 1 << "2";
    QTest::newRow("English, sale") << 1 << 0 << "1";
    QTest::newRow("English, return") << 1 << 1 << "2";
}

void TestCkxsOrder::outTypeIsStoredFromTheListPosition()
{
    QFETCH(int, language);
    QFETCH(int, position);
    QFETCH(QString, stored);
    GLanguageFlag = language;
    auto w = openWindow();
    // The items speak the operator's language; the first is chosen for a new document.
    QCOMPARE(w->suiCmbInStoreType->itemText(1) == QStringLiteral("销售退回"), language == 0);
    QVERIFY(!w->suiCmbInStoreType->isEnabled());
    RUN_ACTION(w->bAdd);
    QCOMPARE(w->suiCmbInStoreType->currentIndex(), 0);
    QVERIFY(w->suiCmbInStoreType->isEnabled());
    w->suiCmbInStoreType->setCurrentIndex(position);
    setHeader(*w, "C", "W");
    typeLines(*w, {{"G", "2", "100"}});
    RUN_ACTION(w->bSave);
    const QString no = w->shownOrderNo();
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(scalar("select InOutTypeNo from CKXSCheck where OrderNo = ?", {no}), stored);
    QVERIFY(!w->suiCmbInStoreType->isEnabled());
    // Opened again, the list shows the stored type.
    auto again = openWindow(no);
    QCOMPARE(again->suiCmbInStoreType->currentIndex(), position);
}

void TestCkxsOrder::creditLabelsShowTheCustomer()
{
    ExecPlain(db(), "insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, Amount) "
                    "values ('XS-C', now(), 'C', 'W', 1, 0), ('XS-C2', now(), 'C2', 'W', 1, 0)");
    auto w = openWindow(QStringLiteral("XS-C"));
    // Shortest decimal form: 1500, 30, 12.5.
    QCOMPARE(QStringList({w->lblNeedRecive->text(), w->lblMaxDay->text(), w->lblMaxAmount->text()}),
             QStringList({QStringLiteral("1500"), QStringLiteral("30"), QStringLiteral("12.5")}));
    // A new document has no customer yet.
    RUN_ACTION(w->bAdd);
    QCOMPARE(QStringList({w->lblNeedRecive->text(), w->lblMaxDay->text(), w->lblMaxAmount->text()}),
             QStringList({QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));
    RUN_ACTION(w->bCancel);
    w->strMTableIDValue = QStringLiteral("XS-C2");
    w->ReloadBill();
    QCOMPARE(w->lblNeedRecive->text(), QStringLiteral("0"));
}

void TestCkxsOrder::auditAndUnAudit_data()
{
    QTest::addColumn<bool>("fromReturn");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<QString>("stockAfter");   // G, G2 in store W
    QTest::addColumn<QString>("receivableAfter");
    QTest::addColumn<QString>("accountAfter");
    QTest::addColumn<QString>("receipt");      // the generated receipt's amount, "none" without one
    QTest::addColumn<QString>("paid");
    // The delivery takes 6 of G (702 with tax) and 5 of G2 (100): 802. Receivable 1500, account 1000.
    QTest::newRow("sale") << false << false << "19,20" << "2302" << "1000" << "none" << "0";
    QTest::newRow("sale, 结款") << false << true << "19,20" << "1500" << "1802" << "802" << "802";
    QTest::newRow("return") << true << false << "31,30" << "698" << "1000" << "none" << "0";
    QTest::newRow("return, 结款") << true << true << "31,30" << "1500" << "198" << "-802" << "-802";
}

void TestCkxsOrder::auditAndUnAudit()
{
    QFETCH(bool, fromReturn);
    QFETCH(bool, collate);
    QFETCH(QString, stockAfter);
    QFETCH(QString, receivableAfter);
    QFETCH(QString, accountAfter);
    QFETCH(QString, receipt);
    QFETCH(QString, paid);
    const QString source = fromReturn ? QStringLiteral("XT-1") : QStringLiteral("XD-1");
    const QString sourceLines = fromReturn ? QStringLiteral("XSReOrderDetail") : QStringLiteral("XSOrderDetail");
    insertSource(source, fromReturn, "4");
    auto w = openWindow();
    const QString no = deliverFrom(*w, source, fromReturn, collate);
    QVERIFY2(!no.isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(scalar("select Amount from CKXSCheck where OrderNo = ?", {no}), QStringLiteral("802"));
    boxes->clear();
    RUN_ACTION(w->bCheck);
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(scalar("select CheckFlag from CKXSCheck where OrderNo = ?", {no}), QStringLiteral("1"));
    QCOMPARE(stock(), stockAfter);
    QCOMPARE(receivable(), receivableAfter);
    QCOMPARE(account(), accountAfter);
    QCOMPARE(scalar("select coalesce(max(Amount)::numeric(18,0)::text, 'none') from XSReceive"), receipt);
    QCOMPARE(scalar("select coalesce(PayAmount, 0) from CKXSCheck where OrderNo = ?", {no}), paid);
    // The source's lines are delivered in full, and the source is finished.
    QCOMPARE(scalar(QStringLiteral("select string_agg(OutStoreQty::numeric(18,0)::text, ',' order by SerialNo) from %1 where OrderNo = ?")
                        .arg(sourceLines),
                    {source}),
             QStringLiteral("10,5"));
    if (collate) {
        // One receipt line writes this delivery off; the delivery names its receipt.
        QCOMPARE(scalar("select count(*) from XSReceive"), QStringLiteral("1"));
        QCOMPARE(scalar("select PayOrderNo || ':' || TableType || ':' || NowCollated::numeric(18,0) from XSReceiveDetail"),
                 no + QStringLiteral(":1:") + receipt);
        QCOMPARE(scalar("select XSReceiveOrderNo from CKXSCheck where OrderNo = ?", {no}), scalar("select OrderNo from XSReceive"));
    }
    QVERIFY(w->imgCheck->isVisibleTo(w.get()));
    QVERIFY(!w->suiCmbInStoreType->isEnabled());
    QCOMPARE(w->suiCmbInStoreType->currentIndex(), fromReturn ? 1 : 0);
    QCOMPARE(w->chkCollateMoney->isChecked(), collate);
    // The receivable label follows the audit.
    QCOMPARE(w->lblNeedRecive->text(), receivableAfter);

    // Un-audit takes it all back, the generated receipt with it.
    boxes->clear();
    RUN_ACTION(w->bUnCheck);
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from CKXSCheck where OrderNo = ?", {no}), QStringLiteral("0"));
    QCOMPARE(stock(), QStringLiteral("25,25"));
    QCOMPARE(receivable(), QStringLiteral("1500"));
    QCOMPARE(account(), QStringLiteral("1000"));
    QCOMPARE(scalar("select count(*) from XSReceive"), QStringLiteral("0"));
    QCOMPARE(scalar("select coalesce(PayAmount, 0) from CKXSCheck where OrderNo = ?", {no}), QStringLiteral("0"));
    QCOMPARE(scalar(QStringLiteral("select string_agg(OutStoreQty::numeric(18,0)::text, ',' order by SerialNo) from %1 where OrderNo = ?")
                        .arg(sourceLines),
                    {source}),
             QStringLiteral("4,0"));
}

void TestCkxsOrder::deliveryOfAFinishedOrderIsRefused()
{
    insertSource(QStringLiteral("XD-1"), false, "4");
    auto w = openWindow();
    // Two deliveries of what is still open, taken before either is audited.
    const QString first = deliverFrom(*w, QStringLiteral("XD-1"), false, false);
    const QString second = deliverFrom(*w, QStringLiteral("XD-1"), false, false);
    QVERIFY(!first.isEmpty() && !second.isEmpty() && first != second);
    w->strMTableIDValue = first;
    w->ReloadBill();
    RUN_ACTION(w->bCheck);
    QVERIFY2(boxes->messagesOfKind(mbkError).isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(scalar("select FinishFlag from XSOrder where OrderNo = 'XD-1'"), QStringLiteral("1"));
    w->strMTableIDValue = second;
    w->ReloadBill();
    boxes->clear();
    RUN_ACTION(w->bCheck);
    QCOMPARE(boxes->messagesOfKind(mbkInfo), QStringList{QStringLiteral("该单引用的销售订单已完成！不能再引用！")});
    QVERIFY(boxes->messagesOfKind(mbkError).isEmpty());
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from CKXSCheck where OrderNo = ?", {second}), QStringLiteral("0"));
    QCOMPARE(stock(), QStringLiteral("19,20"));
    QCOMPARE(receivable(), QStringLiteral("2302"));
    QCOMPARE(scalar("select string_agg(OutStoreQty::numeric(18,0)::text, ',' order by SerialNo) from XSOrderDetail where OrderNo = 'XD-1'"),
             QStringLiteral("10,5"));
}

void TestCkxsOrder::unAuditOnceReceivedIsRefused()
{
    insertSource(QStringLiteral("XD-1"), false);
    auto w = openWindow();
    const QString no = deliverFrom(*w, QStringLiteral("XD-1"), false, false);
    RUN_ACTION(w->bCheck);
    // A receipt wrote part of it off.
    ExecQuery(db(), "update CKXSCheck set PayAmount = 50 where OrderNo = ?", {no});
    boxes->clear();
    emit w->bUnCheck->execute();
    QCOMPARE(boxes->messagesOfKind(mbkInfo), QStringList{QStringLiteral("该单已结款，不能反审核。")});
    QVERIFY(boxes->messagesOfKind(mbkError).isEmpty());
    QCOMPARE(scalar("select CheckFlag from CKXSCheck where OrderNo = ?", {no}), QStringLiteral("1"));
    QCOMPARE(stock(), QStringLiteral("15,20"));
    QCOMPARE(receivable(), QStringLiteral("2770"));
}

void TestCkxsOrder::redReversalRestoresEveryFigure()
{
    insertSource(QStringLiteral("XD-1"), false, "4");
    auto w = openWindow();
    const QString no = deliverFrom(*w, QStringLiteral("XD-1"), false, true);
    RUN_ACTION(w->bCheck);
    QCOMPARE(account(), QStringLiteral("1802"));
    boxes->clear();
    boxes->answerNext(mrYes);
    RUN_ACTION(w->bRed);
    QVERIFY2(boxes->messagesOfKind(mbkError).isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(scalar("select HasRed from CKXSCheck where OrderNo = ?", {no}), QStringLiteral("1"));
    const QString red = scalar("select OrderNo from CKXSCheck where RedFlag = 1");
    QCOMPARE(w->shownOrderNo(), red);
    QCOMPARE(scalar("select Amount || ':' || Memo from CKXSCheck where OrderNo = ?", {red}),
             QStringLiteral("-802.00:冲红单据[") + no + QStringLiteral("]"));
    QCOMPARE(lineList("Quantity::numeric(18,0)", red), QStringLiteral("-6,-5"));
    QCOMPARE(stock(), QStringLiteral("25,25"));
    QCOMPARE(receivable(), QStringLiteral("1500"));
    QCOMPARE(account(), QStringLiteral("1000"));
    QCOMPARE(scalar("select string_agg(OutStoreQty::numeric(18,0)::text, ',' order by SerialNo) from XSOrderDetail where OrderNo = 'XD-1'"),
             QStringLiteral("4,0"));
    // A second reversal is refused (its command is disabled; run it all the same).
    w->strMTableIDValue = no;
    w->ReloadBill();
    boxes->clear();
    boxes->answerNext(mrYes);
    emit w->bRed->execute();
    QVERIFY2(boxes->messages().contains(QStringLiteral("该单已冲红，不能再次冲红。")), qPrintable(boxes->messages().join('|')));
    QCOMPARE(scalar("select count(*) from CKXSCheck where RedFlag = 1"), QStringLiteral("1"));
    QCOMPARE(stock(), QStringLiteral("25,25"));
}

void TestCkxsOrder::freeDelivery_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<bool>("audited");
    QTest::addColumn<QString>("stockAfter");
    QTest::addColumn<QString>("receivableAfter");
    QTest::newRow("within the stock") << "5" << true << "20,25" << "2000";
    // The framework's negative-stock refusal: nothing moves.
    QTest::newRow("beyond the stock") << "30" << false << "25,25" << "1500";
}

void TestCkxsOrder::freeDelivery()
{
    QFETCH(QString, quantity);
    QFETCH(bool, audited);
    QFETCH(QString, stockAfter);
    QFETCH(QString, receivableAfter);
    auto w = openWindow();
    RUN_ACTION(w->bAdd);
    setHeader(*w, "C", "W");
    typeLines(*w, {{"G", quantity.toLatin1().constData(), "100"}});
    RUN_ACTION(w->bSave);
    const QString no = w->shownOrderNo();
    QVERIFY2(!w->bSave->isEnabled(), qPrintable(boxes->messages().join('|')));
    boxes->clear();
    RUN_ACTION(w->bCheck);
    QCOMPARE(boxes->messagesOfKind(mbkError).isEmpty(), audited);
    if (!audited)
        QVERIFY2(boxes->messages().join('|').contains(QStringLiteral("商品甲")), qPrintable(boxes->messages().join('|')));
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from CKXSCheck where OrderNo = ?", {no}), audited ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(stock(), stockAfter);
    QCOMPARE(receivable(), receivableAfter);
    QCOMPARE(scalar("select count(*) from XSReceive"), QStringLiteral("0"));
}

void TestCkxsOrder::unknownOutTypeIsNotAudited()
{
    ExecPlain(db(), "insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, CollateType, Amount) "
                    "values ('XS-3', now(), 'C', 'W', 3, 0, 100);"
                    "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, SaleAmount, Amount) "
                    "values ('XS-3', 1, 'G', 1, 100, 100, 100)");
    auto w = openWindow(QStringLiteral("XS-3"));
    QCOMPARE(w->suiCmbInStoreType->currentIndex(), -1);
    boxes->clear();
    RUN_ACTION(w->bCheck);
    QVERIFY2(!boxes->messages().isEmpty(), "an audit without postings must be refused");
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from CKXSCheck where OrderNo = 'XS-3'"), QStringLiteral("0"));
    QCOMPARE(stock(), QStringLiteral("25,25"));
    QCOMPARE(receivable(), QStringLiteral("1500"));
}

void TestCkxsOrder::saveRefusals_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("box");
    QTest::newRow("customer") << "customer" << "【客户】不能为空！";
    QTest::newRow("store") << "store" << "【仓库】不能为空！";
    // The checks run in order: the customer is named first.
    QTest::newRow("customer and store") << "customer,store" << "【客户】不能为空！";
    QTest::newRow("store and lines") << "store,lines" << "【仓库】不能为空！";
    QTest::newRow("lines") << "lines" << "单据明细不能为空！";
    QTest::newRow("lines and account") << "lines,account" << "单据明细不能为空！";
    QTest::newRow("settlement account") << "account" << "结款时，请选择结算帐户！";
}

void TestCkxsOrder::saveRefusals()
{
    QFETCH(QString, missing);
    QFETCH(QString, box);
    const QStringList gaps = missing.split(',');
    auto w = openWindow();
    RUN_ACTION(w->bAdd);
    setHeader(*w, gaps.contains("customer") ? nullptr : "C", gaps.contains("store") ? nullptr : "W");
    if (!gaps.contains("lines"))
        typeLines(*w, {{"G", "1", "100"}});
    if (gaps.contains("account"))
        w->chkCollateMoney->click();
    boxes->clear();
    RUN_ACTION(w->bSave);
    QCOMPARE(boxes->messagesOfKind(mbkError), QStringList{box});
    QCOMPARE(w->toolbarKind(), 1);
    QCOMPARE(scalar("select count(*) from CKXSCheck"), QStringLiteral("0"));
}

void TestCkxsOrder::sourceButtonRefusals()
{
    insertSource(QStringLiteral("XD-1"), false);
    auto w = openWindow();
    // Browsing: no source can be taken.
    boxes->clear();
    w->bt->setEnabled(true);
    w->bt->click();
    QCOMPARE(boxes->messagesOfKind(mbkError), QStringList{QStringLiteral("单据不是新增单据，不能选单号")});
    // A new document without its out-type.
    RUN_ACTION(w->bAdd);
    w->suiCmbInStoreType->setCurrentIndex(-1);
    boxes->clear();
    w->bt->click();
    QCOMPARE(boxes->messagesOfKind(mbkError), QStringList{QStringLiteral("请选择【出库类型】")});
    QCOMPARE(w->dtsDetail->value(QStringLiteral("GoodsNo")).toString(), QString());
}

void TestCkxsOrder::menuCommandOpensTheHandedNumber()
{
    ExecPlain(db(), "insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, CollateType, Amount) "
                    "values ('XS-9', now(), 'C', 'W', 2, 1, 0)");
    const WindowFactory factory = WindowFactoryFor(QStringLiteral("TfrmCKXSOrder"));
    QVERIFY(bool(factory));
    std::unique_ptr<QWidget> opened(factory(nullptr, WindowHandOver::forBill(QStringLiteral("XS-9"))));
    auto* w = qobject_cast<TfrmCKXSOrder*>(opened.get());
    QVERIFY(w);
    w->show();
    QCOMPARE(w->shownOrderNo(), QStringLiteral("XS-9"));
    QCOMPARE(w->suiCmbInStoreType->currentIndex(), 1);
    QVERIFY(w->chkCollateMoney->isChecked());
    QVERIFY(!w->suiCmbInStoreType->isEnabled());
}

BRIMTEK_QTEST_MAIN(TestCkxsOrder)
#include "tst_ckxsorder.moc"
