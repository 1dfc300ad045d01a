// Enter in a header lookup edit, as a clerk types it: a code that finds its party
// fills the header and Enter moves on to the next field in reading order; Enter in an
// empty edit opens the complete list, and a choice made there moves on too; a closed
// list or a code that finds nothing leaves the clerk in the edit.
#include "ActionRun.h"
#include "BaseData.h"
#include "DataSet.h"
#include "DocumentLookups.h"
#include "PurchasingFixture.h"
#include "QtTestMain.h"
#include "Select.h"
#include "purchasing/BuyOrder.h"
#include "purchasing/CKJHOrder.h"
#include "purchasing/JHPay.h"
#include "sales/CKXSOrder.h"
#include "sales/SaleOrder.h"
#include "sales/XSPay.h"
#include "stock/StockDocuments.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

namespace {

// Maps the kind column of the test data to a window class. There is no error branch: "transfer"
// has no test of its own, and any unlisted or misspelt kind also yields the stock transfer window.
std::unique_ptr<TfrmRootOrderBill> HeaderEnterWindow(const QString& kind)
{
    std::unique_ptr<TfrmRootOrderBill> w;
    if (kind == QLatin1String("buyorder"))
        w = std::make_unique<TfrmBuyOrder>();
    else if (kind == QLatin1String("received"))
        w = std::make_unique<TfrmCKJHOrder>();
    else if (kind == QLatin1String("payment"))
        w = std::make_unique<TfrmJHPay>();
    else if (kind == QLatin1String("saleorder"))
        w = std::make_unique<TfrmSaleOrder>();
    else if (kind == QLatin1String("delivery"))
        w = std::make_unique<TfrmCKXSOrder>();
    else if (kind == QLatin1String("receipt"))
        w = std::make_unique<TfrmXSPay>();
    else
        w = std::make_unique<TfrmCKMove>();
    return w;
}

// focusWidget() is null while no widget of the application has the focus; the placeholder then
// makes a comparison fail with readable text instead of a null access.
QString HeaderEnterFocus()
{
    QWidget* f = QApplication::focusWidget();
    return f ? f->objectName() : QStringLiteral("(none)");
}

} // namespace

// Types into header edits with real key events and checks three results together: the key stored
// in dtsMain, the number of pickers opened, and the object name of the widget that ends up
// focused. enter() prepares the window and the edit, while the modal runner installed by init()
// stands in for the clerk inside a picker, through the answer callback. A test must set answer
// before it sends Enter, because the picker opens and closes within that key event.
class TestHeaderEnter : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void aFoundCodeMovesOn_data();
    void aFoundCodeMovesOn();
    void enterInAnEmptyEditOpensTheList_data();
    void enterInAnEmptyEditOpensTheList();
    void aCodeThatFindsNothingStays();

private:
    // A new document of the window, shown and active, the edit of the tag focused.
    std::unique_ptr<TfrmRootOrderBill> enter(const QString& kind, int tag, QLineEdit*& edit)
    {
        auto w = HeaderEnterWindow(kind);
        w->show();
        // Focus can be checked only in an active window. On a timeout edit is still null too,
        // which is why callers test both w and edit.
        if (!QTest::qWaitForWindowActive(w.get()))
            return nullptr;
        // The new document is begun before the edit is looked up and focused, so that the focus is
        // set last and the typing goes into an editable header.
        RUN_ACTION(w->bAdd);
        edit = w->lookups()->editOf(tag);
        if (edit)
            edit->setFocus();
        return w;
    }

    PurchasingFixture fx;
    int dialogs = 0;
    // Runs while the picker is shown; left empty, the picker is simply closed without a choice.
    std::function<void(QDialog*)> answer;
};

void TestHeaderEnter::init()
{
    QVERIFY(fx.open());
    fx.addStore();
    fx.addSupplierS(true);
    fx.addSupplier("T", "t", "乙供应商", 0, true);
    ExecPlain(fx.db(), "insert into JBClient (ClientNo, ClientCode, ClientName) values ('C', 'c', '甲客户')");
    // A second store beside the one from addStore(), so that the two ends of a transfer can be
    // told apart: typing w must store W, typing v must store V.
    ExecPlain(fx.db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('V', 'v', '门市')");
    dialogs = 0;
    answer = nullptr;
    // Replaces the blocking exec() so that a test can act on the dialog from the same thread. The
    // result starts as Rejected, so a dialog that answer leaves open counts as closed without a
    // choice; it is hidden here and the result read last.
    BaseDataModalRunner() = [this](QDialog* d) {
        ++dialogs;
        d->setResult(QDialog::Rejected);
        d->show();
        if (answer)
            answer(d);
        if (d->isVisible())
            d->hide();
        return d->result();
    };
}

void TestHeaderEnter::cleanup()
{
    // The runner is global and the one from init() captures this object, so the plain exec() is
    // put back.
    BaseDataModalRunner() = [](QDialog* d) { return d->exec(); };
    fx.close();
}

void TestHeaderEnter::aFoundCodeMovesOn_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("keyField");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("next");   // the field beside it, or below at the end of a row
    // Typing s and Enter must store S as SupplierNo, open no picker and leave the focus in
    // suidbStoreName.
    QTest::newRow("采购订单 supplier") << "buyorder" << int(DocumentLookups::Supplier) << "s" << "SupplierNo" << "S" << "suidbStoreName";
    QTest::newRow("采购订单 store") << "buyorder" << int(DocumentLookups::Store) << "w" << "StoreNo" << "W" << "dbDtDeleryDate";
    QTest::newRow("采购入库单 supplier") << "received" << int(DocumentLookups::Supplier) << "s" << "SupplierNo" << "S" << "suidbStoreName";
    QTest::newRow("采购付款单 supplier") << "payment" << int(DocumentLookups::Supplier) << "s" << "SupplierNo" << "S" << "suidbDepartmentName";
    // Typed in upper case although the stored code is c; the customer must be found all the same.
    QTest::newRow("销售订单 customer") << "saleorder" << int(DocumentLookups::Client) << "C" << "ClientNo" << "C" << "suidbStoreName";
    QTest::newRow("销售出库单 customer") << "delivery" << int(DocumentLookups::Client) << "c" << "ClientNo" << "C" << "suidbStoreName";
    QTest::newRow("收款单 customer") << "receipt" << int(DocumentLookups::Client) << "c" << "ClientNo" << "C" << "suidbDepartment";
    QTest::newRow("仓库调拨单 out-store") << "transfer" << int(DocumentLookups::OutStore) << "w" << "OutStoreNo" << "W" << "suidbInStoreName";
    QTest::newRow("仓库调拨单 in-store") << "transfer" << int(DocumentLookups::InStore) << "v" << "InStoreNo" << "V" << "suidbDepartment";
}

void TestHeaderEnter::aFoundCodeMovesOn()
{
    QFETCH(QString, kind);
    QFETCH(int, tag);
    QFETCH(QString, code);
    QFETCH(QString, keyField);
    QFETCH(QString, key);
    QFETCH(QString, next);
    QLineEdit* edit = nullptr;
    auto w = enter(kind, tag, edit);
    QVERIFY(w && edit);
    QTest::keyClicks(edit, code);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(w->dtsMain->value(keyField).toString(), key);
    QCOMPARE(dialogs, 0);
    QCOMPARE(HeaderEnterFocus(), next);
    QVERIFY(fx.boxes->messages().isEmpty());
}

void TestHeaderEnter::enterInAnEmptyEditOpensTheList_data()
{
    QTest::addColumn<bool>("choose");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("supplier");
    QTest::newRow("chosen") << true << "suidbStoreName" << "T";
    QTest::newRow("closed") << false << "suidbSupplier" << "";
}

void TestHeaderEnter::enterInAnEmptyEditOpensTheList()
{
    QFETCH(bool, choose);
    QFETCH(QString, focus);
    QFETCH(QString, supplier);
    QLineEdit* edit = nullptr;
    auto w = enter(QStringLiteral("buyorder"), DocumentLookups::Supplier, edit);
    QVERIFY(w && edit);
    QStringList offered;
    // The locals are captured by reference, which holds because the callback runs inside the
    // keyClick below. A failed QVERIFY in here leaves only the callback, not the test.
    answer = [&](QDialog* d) {
        auto* s = qobject_cast<TfrmSelect*>(d);
        QVERIFY(s);
        for (int r = 0; r < s->rowCount(); ++r) {
            s->setCurrentRow(r);
            offered << s->currentText(QStringLiteral("SupplierNo"));
        }
        if (!choose)
            return;
        // A second pass finds T by its number, so the test does not depend on the order in which
        // the picker lists the suppliers.
        for (int r = 0; r < s->rowCount(); ++r) {
            s->setCurrentRow(r);
            if (s->currentText(QStringLiteral("SupplierNo")) == QLatin1String("T")) {
                s->suibtSelect->click();
                return;
            }
        }
    };
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(dialogs, 1);
    offered.sort();
    QCOMPARE(offered, (QStringList{QStringLiteral("S"), QStringLiteral("T")}));   // the complete list
    QCOMPARE(w->dtsMain->value(QStringLiteral("SupplierNo")).toString(), supplier);
    QCOMPARE(HeaderEnterFocus(), focus);
    if (choose)
        QCOMPARE(edit->text(), QStringLiteral("乙供应商"));
}

void TestHeaderEnter::aCodeThatFindsNothingStays()
{
    QLineEdit* edit = nullptr;
    auto w = enter(QStringLiteral("received"), DocumentLookups::Supplier, edit);
    QVERIFY(w && edit);
    // A starting value that differs from both an empty filter and the typed text, so the
    // comparison below passes only if the picker really opened with zz.
    QString filter = QStringLiteral("unset");
    answer = [&](QDialog* d) { filter = qobject_cast<TfrmSelect*>(d)->suiCodeWhere->text(); };
    QTest::keyClicks(edit, QStringLiteral("zz"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(dialogs, 1);
    QCOMPARE(filter, QStringLiteral("zz"));   // the picker opened on what was typed
    QVERIFY(w->dtsMain->value(QStringLiteral("SupplierNo")).isNull());
    QCOMPARE(HeaderEnterFocus(), QStringLiteral("suidbSupplier"));
}

BRIMTEK_QTEST_MAIN(TestHeaderEnter)
#include "tst_headerenter.moc"
