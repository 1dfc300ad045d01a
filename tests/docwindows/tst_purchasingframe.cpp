// What the five purchasing windows take from the document framework: every header
// lookup edit has its "..." button that runs the lookup, the bar-code box only where
// the lines hold goods, footer sums with the scale their column shows, and number
// columns wide enough for their values in both languages.
#include "ActionRun.h"
#include "DataSet.h"
#include "DocumentLookups.h"
#include "Grid/BrimGrid.h"
#include "PurchasingFixture.h"
#include "QtTestMain.h"
#include "purchasing/BuyOrder.h"
#include "purchasing/BuyReturnOrder.h"
#include "purchasing/CKJHOrder.h"
#include "purchasing/JHExpense.h"
#include "purchasing/JHPay.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Builds and shows the window for a kind. "payment" has no branch of its own: any text other than
// the first four gives the payment window, so a misspelt kind would silently test that one.
std::unique_ptr<TfrmRootOrderBill> PurchasingFrameWindow(const QString& kind)
{
    std::unique_ptr<TfrmRootOrderBill> w;
    if (kind == QLatin1String("order"))
        w = std::make_unique<TfrmBuyOrder>();
    else if (kind == QLatin1String("return"))
        w = std::make_unique<TfrmBuyReturnOrder>();
    else if (kind == QLatin1String("received"))
        w = std::make_unique<TfrmCKJHOrder>();
    else if (kind == QLatin1String("expense"))
        w = std::make_unique<TfrmJHExpense>();
    else
        w = std::make_unique<TfrmJHPay>();
    w->show();
    return w;
}

// The rows shared by the tests that hold for all five windows. The row name is the kind itself, so
// a failure names its window.
void PurchasingFrameKinds()
{
    QTest::addColumn<QString>("kind");
    for (const char* k : {"order", "return", "received", "expense", "payment"})
        QTest::newRow(k) << QString::fromLatin1(k);
}

} // namespace

class TestPurchasingFrame : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyLookupEditHasItsButton_data();
    void everyLookupEditHasItsButton();
    void theButtonRunsTheLookup_data();
    void theButtonRunsTheLookup();
    void barcodeBoxOnlyWhereLinesHoldGoods_data();
    void barcodeBoxOnlyWhereLinesHoldGoods();
    void footerSumsShowTheColumnsScale_data();
    void footerSumsShowTheColumnsScale();
    void numberColumnsFitTheirValues_data();
    void numberColumnsFitTheirValues();
    void typedExpenseNameIsLookedUpOnce();

private:
    // One fixture object for the whole class, opened in init() and closed in cleanup(), so each
    // data row starts from newly added records.
    PurchasingFixture fx;
};

void TestPurchasingFrame::init()
{
    // Must come first, as the add calls below write their records into what it opens.
    QVERIFY(fx.open());
    fx.addGoods();
    fx.addStore();
    fx.addSupplierS(true);
    fx.addExpenseItems();
}

void TestPurchasingFrame::cleanup()
{
    // The language is a global that numberColumnsFitTheirValues changes. It is put back here and
    // not at the end of that test, because a failed check leaves the test function early.
    GLanguageFlag = 0;
    fx.close();
}

void TestPurchasingFrame::everyLookupEditHasItsButton_data() { PurchasingFrameKinds(); }

void TestPurchasingFrame::everyLookupEditHasItsButton()
{
    QFETCH(QString, kind);
    auto w = PurchasingFrameWindow(kind);
    QSet<int> tags;
    // The search goes through all levels below the header panel. An edit without the tag property
    // gives 0 and is passed over as an ordinary field.
    for (QLineEdit* edit : w->pnlMainFields->findChildren<QLineEdit*>()) {
        const int tag = edit->property(kLookupTagProperty).toInt();
        if (tag <= 0)
            continue;
        tags.insert(tag);
        bool found = false;
        // Only buttons with the same direct parent as the edit count, and they must carry the
        // edit's own tag as well as the "..." text, so a neighbour's button is not accepted.
        for (QPushButton* b : edit->parentWidget()->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
            found = found || (b->property(kLookupTagProperty).toInt() == tag && b->text() == QLatin1String("..."));
        QVERIFY2(found, qPrintable(edit->objectName() + QStringLiteral(" has no button beside it")));
    }
    // Every purchasing document names its supplier, department and salesman.
    for (int tag : {int(DocumentLookups::Supplier), int(DocumentLookups::Department), int(DocumentLookups::Salesman)})
        QVERIFY2(tags.contains(tag), qPrintable(QStringLiteral("no lookup edit of tag %1").arg(tag)));
}

void TestPurchasingFrame::theButtonRunsTheLookup_data() { PurchasingFrameKinds(); }

// Starts a new document, puts a supplier code into the edit, presses its button and expects both
// the record and the edit to hold the supplier found.
void TestPurchasingFrame::theButtonRunsTheLookup()
{
    QFETCH(QString, kind);
    auto w = PurchasingFrameWindow(kind);
    RUN_ACTION(w->bAdd);
    QCOMPARE(w->toolbarKind(), 1);
    QLineEdit* edit = w->lookups()->editOf(DocumentLookups::Supplier);
    QVERIFY(edit);
    QPushButton* button = nullptr;
    for (QPushButton* b : edit->parentWidget()->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        if (b->property(kLookupTagProperty).toInt() == DocumentLookups::Supplier)
            button = b;
    QVERIFY(button);
    // The typed code is found exactly: no picker opens.
    {
        // Signals are blocked while the text goes in, so nothing listening to the edit can start a
        // lookup by itself. The block ends before the click, which leaves the button as the only
        // trigger.
        const QSignalBlocker block(edit);
        edit->setText(QStringLiteral("s"));
    }
    button->click();
    // The typed "s" is the supplier's code; the record receives the key "S", and the edit then
    // shows the name in place of the code.
    QCOMPARE(w->dtsMain->value(QStringLiteral("SupplierNo")).toString(), QStringLiteral("S"));
    QCOMPARE(edit->text(), QStringLiteral("甲供应商"));
}

void TestPurchasingFrame::barcodeBoxOnlyWhereLinesHoldGoods_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("shown");
    // The three kinds whose lines are goods expect the box, the two others do not. The same flag
    // is compared with HasGoodsLines(), so the box and the form's own answer cannot drift apart.
    QTest::newRow("order") << QStringLiteral("order") << true;
    QTest::newRow("return") << QStringLiteral("return") << true;
    QTest::newRow("received") << QStringLiteral("received") << true;
    QTest::newRow("expense") << QStringLiteral("expense") << false;
    QTest::newRow("payment") << QStringLiteral("payment") << false;
}

void TestPurchasingFrame::barcodeBoxOnlyWhereLinesHoldGoods()
{
    QFETCH(QString, kind);
    QFETCH(bool, shown);
    auto w = PurchasingFrameWindow(kind);
    // isVisibleTo asks whether the box would be seen with the window shown, so the answer does not
    // depend on the window's own state on the screen.
    QCOMPARE(w->pnlBarcodeInput->isVisibleTo(w.get()), shown);
    QCOMPARE(w->HasGoodsLines(), shown);
    // Entering a document keeps it so.
    RUN_ACTION(w->bAdd);
    QCOMPARE(w->pnlBarcodeInput->isVisibleTo(w.get()), shown);
}

void TestPurchasingFrame::footerSumsShowTheColumnsScale_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("footer");
    // 660 + 540 is shown as 1200.00 and 30 + 10 as 40.0000, since amounts carry two decimals and
    // quantities four. The tax row sums two zeros and must show 0.00, not an empty footer; 120 +
    // 35.5 must be filled up to 155.50.
    QTest::newRow("received amount") << QStringLiteral("received") << QStringLiteral("Amount")
                                     << QStringList{QStringLiteral("660"), QStringLiteral("540")} << QStringLiteral("1200.00");
    QTest::newRow("received quantity") << QStringLiteral("received") << QStringLiteral("Quantity")
                                       << QStringList{QStringLiteral("30"), QStringLiteral("10")} << QStringLiteral("40.0000");
    QTest::newRow("order tax") << QStringLiteral("order") << QStringLiteral("TaxAmount")
                               << QStringList{QStringLiteral("0"), QStringLiteral("0")} << QStringLiteral("0.00");
    QTest::newRow("expense amount") << QStringLiteral("expense") << QStringLiteral("Amount")
                                    << QStringList{QStringLiteral("120"), QStringLiteral("35.5")} << QStringLiteral("155.50");
}

void TestPurchasingFrame::footerSumsShowTheColumnsScale()
{
    QFETCH(QString, kind);
    QFETCH(QString, field);
    QFETCH(QStringList, values);
    QFETCH(QString, footer);
    auto w = PurchasingFrameWindow(kind);
    RUN_ACTION(w->bAdd);
    {
        // The hold lasts only to the end of this inner block, so it covers the writes and is gone
        // when the footer is read.
        FieldSignalHold hold(*w->dtsDetail);
        for (int r = 0; r < values.size(); ++r) {
            w->dtsDetail->setRecNo(r);
            w->dtsDetail->edit();
            w->dtsDetail->setValue(field, values.at(r));
            w->dtsDetail->post();
        }
    }
    QCOMPARE(w->dbgDetail->footerValue(field), footer);
}

void TestPurchasingFrame::numberColumnsFitTheirValues_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("kind");
    // Two languages by three kinds give six rows, named like "zh order" or "en payment".
    for (int language : {0, 1})
        for (const char* k : {"order", "received", "payment"})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(language ? "en" : "zh", k))) << language << QString::fromLatin1(k);
}

void TestPurchasingFrame::numberColumnsFitTheirValues()
{
    QFETCH(int, language);
    QFETCH(QString, kind);
    // Has to be set before the window is built, so that the window comes up in that language.
    GLanguageFlag = language;
    auto w = PurchasingFrameWindow(kind);
    const QFontMetrics metrics(w->dbgDetail->font());
    int checked = 0;
    for (int i = 0; i < w->dbgDetail->columnCountDefined(); ++i) {
        const TBrimGridColumn& c = w->dbgDetail->columns().at(i);
        const int f = w->dtsDetail->fieldIndex(c.fieldName);
        // The order of the conditions matters: fieldDef is asked only when the column's field was
        // found in the detail, as a column without one gives a negative index.
        if (!c.visible || f < 0 || w->dtsDetail->fieldDef(f).kind != FieldKind::Decimal)
            continue;
        // A negative scale counts as 0. Scale 4 then measures "12345.0000", scale 2 "12345.00" and
        // scale 0 plain "12345", each in the grid's own font.
        const int scale = qMax(w->dtsDetail->fieldDef(f).scale, 0);
        // 100.0000 of a discount, 12345.00 of an amount.
        const QString widest = QStringLiteral("12345") + (scale > 0 ? QLatin1Char('.') + QString(scale, QLatin1Char('0')) : QString());
        QVERIFY2(w->dbgDetail->currentWidth(i) >= metrics.horizontalAdvance(widest),
                 qPrintable(c.fieldName + QStringLiteral(" too narrow for ") + widest));
        ++checked;
    }
    // If every column were skipped the loop would prove nothing, so at least one must have been
    // measured.
    QVERIFY(checked > 0);
    // The order's discount column is held to a second measure: a full 100.0000 plus one average
    // character of room.
    if (kind == QLatin1String("order"))
        QVERIFY(w->dbgDetail->currentWidth(w->dbgDetail->columnIndexOf(QStringLiteral("Discount")))
                >= metrics.horizontalAdvance(QStringLiteral("100.0000")) + metrics.averageCharWidth());
}

void TestPurchasingFrame::typedExpenseNameIsLookedUpOnce()
{
    auto w = PurchasingFrameWindow(QStringLiteral("expense"));
    RUN_ACTION(w->bAdd);
    // The clerk types the item's name in the line; the lookup writes the found name back.
    w->dtsDetail->first();
    w->dtsDetail->edit();
    // Setting the name alone has to fill the item's number and code in the same row. The lookup's
    // own write of ExpenseName falls into the same field, and the test expects it to end there.
    w->dtsDetail->setValue(QStringLiteral("ExpenseName"), QStringLiteral("运费"));
    QCOMPARE(w->dtsDetail->value(QStringLiteral("ExpenseNo")).toString(), QStringLiteral("E1"));
    QCOMPARE(w->dtsDetail->value(QStringLiteral("ExpenseCode")).toString(), QStringLiteral("e1"));
    QCOMPARE(w->dtsDetail->value(QStringLiteral("ExpenseName")).toString(), QStringLiteral("运费"));
    // The name matches an item added in init(), so the lookup has nothing to tell or ask; a
    // message box would mean it ran against something it did not find.
    QVERIFY(fx.boxes->messages().isEmpty());
}

BRIMTEK_QTEST_MAIN(TestPurchasingFrame)
#include "tst_purchasingframe.moc"
