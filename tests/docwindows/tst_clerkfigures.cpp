// What a clerk reads off the documents: amounts at their column's scale in cells and
// footers (a cost value stays 100.00 after the save, a paid amount 0.00 beside the
// amount asked), the record count after "选单" and after the save, and the sales
// order's heading.
#include "ActionRun.h"
#include "BaseData.h"
#include "DataSet.h"
#include "DocumentLookups.h"
#include "Grid/BrimGrid.h"
#include "Language.h"
#include "PurchasingFixture.h"
#include "QtTestMain.h"
#include "SelectSettleDetail.h"
#include "SqlUtil.h"
#include "purchasing/CKJHOrder.h"
#include "purchasing/JHPay.h"
#include "sales/CKXSOrder.h"
#include "sales/SaleOrder.h"
#include "sales/XSPay.h"
#include "stock/CKCheck.h"
#include "stock/StockDocuments.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {

// Types a code into the header edit of a lookup and presses Enter.
void ClerkFiguresLookUp(TfrmRootOrderBill& w, int tag, const QString& code)
{
    // QVERIFY returns from this helper only. After a missing edit the calling test runs on, though
    // it is already marked as failed.
    QLineEdit* edit = w.lookups()->editOf(tag);
    QVERIFY(edit);
    edit->setFocus();
    QTest::keyClicks(edit, code);
    QTest::keyClick(edit, Qt::Key_Return);
}

// What the line grid shows in a row's cell of a field.
QString ClerkFiguresCell(TfrmRootOrderBill& w, int row, const QString& field)
{
    // The raw value goes through the grid's own formatting, so the tests compare the text on
    // screen. A wrong scale then fails even where the number is right: "100" is not "100.00".
    const int f = w.dtsDetail->fieldIndex(field);
    return w.dbgDetail->displayText(f, w.dtsDetail->valueAt(row, f));
}

} // namespace

// Each data row is a test of its own: init() builds the base data anew and cleanup() closes it, so
// a document saved by one row is not there for the next. The windows are locals of the test
// functions and are gone before cleanup() closes the database under them.
class TestClerkFigures : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void costValueKeepsItsScale_data();
    void costValueKeepsItsScale();
    void settlementLinesCountAndShowTheirScale_data();
    void settlementLinesCountAndShowTheirScale();
    void headerEditsStartAtOneLine_data();
    void headerEditsStartAtOneLine();
    void salesOrderHeading_data();
    void salesOrderHeading();

private:
    PurchasingFixture fx;
};

void TestClerkFigures::init()
{
    QVERIFY(fx.open());
    fx.addGoods();
    fx.addStore();
    fx.addSupplierS(true);
    // The transfer needs a second store to move goods into. Lookups are typed with the code, here
    // v, while documents hold the number V.
    ExecPlain(fx.db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('V', 'v', '门市')");
    ExecPlain(fx.db(), "insert into JBClient (ClientNo, ClientCode, ClientName, NeedRecive) values ('C', 'c', '甲客户', 430)");
    // The cost of 20 is the factor behind the expected cost values, and the bar code is what the
    // scan types.
    ExecPlain(fx.db(), "update JBGoods set CostPrice = 20, BarCode = '6900001' where GoodsNo = 'G1'");
    // These 50 pieces are the book quantity that the stocktaking row is counted against.
    fx.addStock("G1", "W", 50);
}

void TestClerkFigures::cleanup()
{
    // The settlement test installs a runner that captures a local counter by reference. It must be
    // replaced before another test opens a dialog, or it would write to a variable that no longer
    // exists.
    BaseDataModalRunner() = [](QDialog* d) { return d->exec(); };
    // Two tests set both language globals to 1. Left so, later windows would come up in English
    // and the Chinese texts would not match.
    GLanguageFlag = 0;
    TranslationLanguage() = 0;
    fx.close();
}

void TestClerkFigures::costValueKeepsItsScale_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("value");   // the cost value of five of G1 at 20
    // The transfer and the loss value the scanned pieces themselves: 5 × 20 = 100.00. The
    // stocktaking values the difference from the book: (5 − 50) × 20 = −900.00.
    QTest::newRow("仓库调拨单") << "transfer" << "100.00";
    QTest::newRow("报损单") << "loss" << "100.00";
    QTest::newRow("盘点单") << "stocktaking" << "-900.00";   // 5 counted of 50 in the book
}

void TestClerkFigures::costValueKeepsItsScale()
{
    QFETCH(QString, kind);
    QFETCH(QString, value);
    // The shared base lets one body drive all three windows. A kind that is neither transfer nor
    // loss ends in the stocktaking window, so a new row needs its own branch.
    std::unique_ptr<TfrmStockBill> w;
    if (kind == QLatin1String("transfer"))
        w = std::make_unique<TfrmCKMove>();
    else if (kind == QLatin1String("loss"))
        w = std::make_unique<TfrmCKLose>();
    else
        w = std::make_unique<TfrmCKCheck>();
    w->show();
    // The typing below depends on keyboard focus, which an edit gets only in the active window.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    RUN_ACTION(w->bAdd);
    if (kind == QLatin1String("transfer")) {
        // The transfer has two stores where the other documents have one. Goods leave W, where the
        // 50 pieces lie.
        ClerkFiguresLookUp(*w, DocumentLookups::OutStore, QStringLiteral("w"));
        ClerkFiguresLookUp(*w, DocumentLookups::InStore, QStringLiteral("v"));
    } else {
        ClerkFiguresLookUp(*w, DocumentLookups::Store, QStringLiteral("w"));
    }
    // Five of G1 (cost 20) scanned.
    w->suiEdtBarcodeQty->setText(QStringLiteral("5"));
    // The quantity is already in its edit when Enter follows the bar code, so the scan gives one
    // line of five pieces.
    QTest::keyClicks(w->suiEdtBarcode, QStringLiteral("6900001"));
    QTest::keyClick(w->suiEdtBarcode, Qt::Key_Return);
    QCOMPARE(ClerkFiguresCell(*w, 0, QStringLiteral("CKAmount")), value);
    RUN_ACTION(w->bSave);
    // An order number is shown only if the save went through. The recorded boxes go into the
    // failure text to tell why it was refused.
    QVERIFY2(!w->shownOrderNo().isEmpty(), qPrintable(fx.boxes->messages().join('|')));
    // Shown again as stored: the cost column keeps the amount's two places.
    QCOMPARE(ClerkFiguresCell(*w, 0, QStringLiteral("CKAmount")), value);
    // With a single line the footer's total equals the cell, so one expected text serves both.
    QCOMPARE(w->dbgDetail->footerValue(QStringLiteral("CKAmount")), value);
    QCOMPARE(w->lbRecordCount->text(), QStringLiteral("1"));
}

void TestClerkFigures::settlementLinesCountAndShowTheirScale_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("采购付款单") << "payment";
    QTest::newRow("收款单") << "receipt";
}

void TestClerkFigures::settlementLinesCountAndShowTheirScale()
{
    QFETCH(QString, kind);
    // This flag picks the table, the window, the partner lookup and the name of the amount edit.
    // The four must agree, or the window would look for a document of the other kind.
    const bool payment = kind == QLatin1String("payment");
    // One audited document asking 430.00, nothing paid on it yet.
    if (payment)
        ExecPlain(fx.db(), "insert into CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Amount, CheckFlag, "
                           "CheckMan, Operator) values ('RK-1', now(), 'S', 'W', 1, 430, 1, '系统管理员', '系统管理员')");
    else
        ExecPlain(fx.db(), "insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, Amount, CheckFlag, "
                           "CheckMan, Operator) values ('XS-1', now(), 'C', 'W', 1, 430, 1, '系统管理员', '系统管理员')");
    std::unique_ptr<TfrmSettlementBill> w;
    if (payment)
        w = std::make_unique<TfrmJHPay>();
    else
        w = std::make_unique<TfrmXSPay>();
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    RUN_ACTION(w->bAdd);
    // The partner is the one on the document inserted above, supplier S or client C.
    ClerkFiguresLookUp(*w, payment ? DocumentLookups::Supplier : DocumentLookups::Client,
                       payment ? QStringLiteral("s") : QStringLiteral("c"));
    // The account's code is read from the seeded table, as the lookup takes codes. The header must
    // then hold the account's number, not the code typed.
    const QString cashCode = ScalarQuery(fx.db(), "select AccSubjectCode from JBAccountDetail where AccSubjectNo = '0000000001'").toString();
    ClerkFiguresLookUp(*w, DocumentLookups::Account, cashCode);
    QCOMPARE(w->dtsMain->value(QStringLiteral("RePayType")).toString(), QStringLiteral("0000000001"));

    int pickers = 0;
    // This stands in for the modal exec(), which would wait for a user. It counts each dialog, so
    // a second one opened by the same click also fails the test.
    BaseDataModalRunner() = [&](QDialog* d) {
        ++pickers;
        auto* picker = qobject_cast<TfrmSelectSettleDetail*>(d);
        // An unexpected dialog is turned down instead of being operated. No line is added then,
        // and the record count below fails.
        if (!picker)
            return int(QDialog::Rejected);
        d->show();
        // Row 0 is the document of 430.00 inserted above.
        picker->selectRows({0});
        picker->btSelectClick();
        d->hide();
        return int(QDialog::Accepted);
    };
    RUN_ACTION(w->bOtherB);   // "选 单"
    QCOMPARE(pickers, 1);
    QCOMPARE(w->lbRecordCount->text(), QStringLiteral("1"));
    QCOMPARE(ClerkFiguresCell(*w, 0, QStringLiteral("NeedPayAmount")), QStringLiteral("430.00"));
    // Nothing has been paid yet, and a zero too must show its two places, neither blank nor as a
    // bare 0.
    QCOMPARE(ClerkFiguresCell(*w, 0, QStringLiteral("RealPayAmount")), QStringLiteral("0.00"));
    QCOMPARE(w->dbgDetail->footerValue(QStringLiteral("RealPayAmount")), QStringLiteral("0.00"));

    // The two windows name their amount edit differently, and findChild returns null for a name
    // that does not exist.
    QLineEdit* amount = w->findChild<QLineEdit*>(payment ? QStringLiteral("suidbAmount") : QStringLiteral("suidbPayAmount"));
    QVERIFY(amount);
    amount->setFocus();
    QTest::keyClicks(amount, QStringLiteral("430"));
    QTest::keyClick(amount, Qt::Key_Tab);
    RUN_ACTION(w->bSave);
    QVERIFY2(!w->shownOrderNo().isEmpty(), qPrintable(fx.boxes->messages().join('|')));
    QCOMPARE(w->lbRecordCount->text(), QStringLiteral("1"));
    // The 430 typed in the header does not show as paid on the line, which still reads 0.00 after
    // the save.
    QCOMPARE(ClerkFiguresCell(*w, 0, QStringLiteral("RealPayAmount")), QStringLiteral("0.00"));
}

void TestClerkFigures::headerEditsStartAtOneLine_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("below");   // the edits under number, date and operator
    // Two languages times four windows give eight rows. The language prefix keeps the row names
    // apart.
    for (int language : {0, 1}) {
        const char* l = language ? "en" : "zh";
        QTest::newRow(qPrintable(QStringLiteral("%1 采购入库单").arg(l)))
            << language << "received" << QStringList{"suidbSupplier", "suidbStoreName", "suiCmbInStoreType"};
        QTest::newRow(qPrintable(QStringLiteral("%1 销售订单").arg(l))) << language << "saleorder" << QStringList{"suidbClient"};
        QTest::newRow(qPrintable(QStringLiteral("%1 销售出库单").arg(l)))
            << language << "delivery" << QStringList{"suidbClient", "suidbStoreName", "suiCmbInStoreType"};
        QTest::newRow(qPrintable(QStringLiteral("%1 仓库调拨单").arg(l)))
            << language << "transfer" << QStringList{"suidbOutStoreName"};
    }
}

void TestClerkFigures::headerEditsStartAtOneLine()
{
    QFETCH(int, language);
    QFETCH(QString, kind);
    QFETCH(QStringList, below);
    // Both globals are set before the window is constructed, so that its captions and layout are
    // made in this language.
    GLanguageFlag = language;
    TranslationLanguage() = language;
    std::unique_ptr<TfrmRootOrderBill> w;
    if (kind == QLatin1String("received"))
        w = std::make_unique<TfrmCKJHOrder>();
    else if (kind == QLatin1String("saleorder"))
        w = std::make_unique<TfrmSaleOrder>();
    else if (kind == QLatin1String("delivery"))
        w = std::make_unique<TfrmCKXSOrder>();
    else
        w = std::make_unique<TfrmCKMove>();
    w->resize(1100, 620);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCoreApplication::processEvents();   // the layout the alignment asked for
    // The order matters: entry i here is compared with entry i of "below". No row lists more than
    // three edits, so own.at(i) stays in range; the sales order with its one edit checks the first
    // column only.
    const QList<QWidget*> own{w->dbOrderNo, w->dbOrderDate, w->suidbOperator};
    for (int i = 0; i < below.size(); ++i) {
        auto* edit = w->findChild<QWidget*>(below.at(i));
        QVERIFY2(edit, qPrintable(below.at(i)));
        // x() is relative to an edit's own parent. Mapping both to pnlMain makes the positions
        // comparable even when the edits sit in different panels.
        QCOMPARE(edit->mapTo(w->pnlMain, QPoint(0, 0)).x(), own.at(i)->mapTo(w->pnlMain, QPoint(0, 0)).x());
    }
}

void TestClerkFigures::salesOrderHeading_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("caption");
    // The heading is spaced out for display while the window caption is the plain name, so Chinese
    // needs two expected texts.
    QTest::newRow("zh") << 0 << QStringLiteral("销   售  订 单  ") << QStringLiteral("销售订单");
    // Qt runs the _data function before the test body sets the language globals, so the language
    // is passed as an argument.
    QTest::newRow("en") << 1 << TranslateTo(QStringLiteral("销售订单"), 1) << TranslateTo(QStringLiteral("销售订单"), 1);
}

void TestClerkFigures::salesOrderHeading()
{
    QFETCH(int, language);
    QFETCH(QString, heading);
    QFETCH(QString, caption);
    GLanguageFlag = language;
    TranslationLanguage() = language;
    TfrmSaleOrder w;
    w.show();
    // Surrounding blanks are ignored here for both languages. Only the Chinese heading is compared
    // again with its blanks.
    QCOMPARE(w.lblTitle->text().trimmed(), heading.trimmed());
    if (language == 0)
        QCOMPARE(w.lblTitle->text(), heading);   // the spaced heading as it stands
    QCOMPARE(w.windowTitle(), caption);
}

BRIMTEK_QTEST_MAIN(TestClerkFigures)
#include "tst_clerkfigures.moc"
