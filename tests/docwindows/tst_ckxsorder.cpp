// The goods-delivered window over a fresh account set: lines taken from an audited
// sales order or sales return through its picker (only what is still open), the
// picker's offer by store or customer, the out-type stored from the list's position
// in either language, the credit labels, the refusals of the window, and the opening
// on a handed number.
#include "DataSet.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "Main/MainCommands.h"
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
    void setHeader(TfrmCKXSOrder& w, const char* client, const char* store)
    {
        FieldSignalHold hold(*w.dtsMain);
        w.dtsMain->setValue(QStringLiteral("ClientNo"), client ? QVariant(QString::fromLatin1(client)) : QVariant());
        w.dtsMain->setValue(QStringLiteral("StoreNo"), store ? QVariant(QString::fromLatin1(store)) : QVariant());
    }
    void typeLines(TfrmCKXSOrder& w, const QList<CkxsTypedLine>& lines)
    {
        FieldSignalHold hold(*w.dtsDetail);
        int row = 0;
        for (const CkxsTypedLine& l : lines) {
            w.dtsDetail->setRecNo(row++);
            w.dtsDetail->edit();
            const QString goods = QString::fromLatin1(l.goods);
            w.dtsDetail->setValue(QStringLiteral("GoodsNo"), goods);
            w.dtsDetail->setValue(QStringLiteral("GoodsCode"), goods.toLower());
            w.dtsDetail->setValue(QStringLiteral("Quantity"), QString::fromLatin1(l.quantity));
            w.dtsDetail->setValue(QStringLiteral("Price"), QString::fromLatin1(l.price));
            const Decimal amount = Decimal::fromString(QString::fromLatin1(l.quantity)) * Decimal::fromString(QString::fromLatin1(l.price));
            w.dtsDetail->setValue(QStringLiteral("SaleAmount"), amount.toNormalizedString());
            w.dtsDetail->setValue(QStringLiteral("Amount"), amount.toNormalizedString());
            w.dtsDetail->post();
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
                    "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G', 'W', 25), ('G2', 'W', 25)");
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
    w->bAdd->run();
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

    w->bSave->run();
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
    w->bAdd->run();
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
    w->bAdd->run();
    QCOMPARE(w->suiCmbInStoreType->currentIndex(), 0);
    QVERIFY(w->suiCmbInStoreType->isEnabled());
    w->suiCmbInStoreType->setCurrentIndex(position);
    setHeader(*w, "C", "W");
    typeLines(*w, {{"G", "2", "100"}});
    w->bSave->run();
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
    w->bAdd->run();
    QCOMPARE(QStringList({w->lblNeedRecive->text(), w->lblMaxDay->text(), w->lblMaxAmount->text()}),
             QStringList({QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));
    w->bCancel->run();
    w->strMTableIDValue = QStringLiteral("XS-C2");
    w->ReloadBill();
    QCOMPARE(w->lblNeedRecive->text(), QStringLiteral("0"));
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
    w->bAdd->run();
    setHeader(*w, gaps.contains("customer") ? nullptr : "C", gaps.contains("store") ? nullptr : "W");
    if (!gaps.contains("lines"))
        typeLines(*w, {{"G", "1", "100"}});
    if (gaps.contains("account"))
        w->chkCollateMoney->click();
    boxes->clear();
    w->bSave->run();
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
    w->bAdd->run();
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
