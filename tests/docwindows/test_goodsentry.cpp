// Goods entry on document lines: typed goods, the goods picker, the bar-code box and
// the unit chooser, on a plain window with a master and lines built in code and the
// line arithmetic of a goods-received document hooked.
#include "BillPartsTest.h"
#include "GoodsEntry.h"
#include "Grid/BrimGrid.h"
#include "InjectionStrings.h"
#include "Language.h"
#include "SelectGoods.h"
#include "SelectUnit.h"
#include "TestHelpers.h"
#include "posting/DocumentKind.h"
#include "posting/LineArithmetic.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives goods entry as a document window would: a goods text written into a line field, a bar
// code scanned, goods marked in the picker or a unit chosen, after which the tests read the line
// rows back. SetUp fills the account set, and openDocument then builds the data sets, hooks the
// line arithmetic and binds the GoodsEntry object, so a test calls it before touching entry.
// Dialogs run synchronously inside the call that opens them, so a scripted step has to be queued
// before that call. Rows and recNo count from 0 here.
const QString kGoodsEntryPen = QStringLiteral("1111000001");
const QString kGoodsEntryRed = QStringLiteral("1111000002");
const QString kGoodsEntryGreen = QStringLiteral("1111000003");

// SetUp stops at database records and the document kind. The master and the lines stay unopened
// until openDocument, because the stock-taking test needs another kind and two more line fields.
class GoodsEntryTest : public testsupport::BillPartsTest {
protected:
    void SetUp() override
    {
        // Has to come first: it connects the account set that the inserts below use and creates
        // the window, master and lines that openDocument fills.
        BillPartsTest::SetUp();
        // The numbers the tests calculate with: Blue Pen is counted in boxes, with 12 pc to a box
        // and 10 boxes to a case, BRefPrice 6 and CostPrice 4 per box. Red Pen has no small unit,
        // Green Pen has neither a bar code nor other units, and Old Pen is stopped (StopFlag 1).
        ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode, Model, BaseUnit, SmallUnit, "
                        "SmallUnitQty, BigUnit, BigUnitQty, BRefPrice, CostPrice, StopFlag) values "
                        "('1111000001', 'G001', 'Blue Pen', '6900001', 'B-1', 'box', 'pc', 12, 'case', 10, 6, 4, 0), "
                        "('1111000002', 'G002', 'Red Pen', '6900002', null, 'pc', null, null, 'carton', 50, 2, 1, 0), "
                        "('1111000003', 'G003', 'Green Pen', null, null, 'pc', null, null, null, null, 3, 1, 0), "
                        "('1111000009', 'G009', 'Old Pen', '6900009', null, 'pc', null, null, null, null, 9, 1, 1)");
        // Extra bar codes name a unit as well as a goods: UnitType 0 is the base unit, 1 the small
        // and 2 the big one. OLD-X leads to the stopped goods, so the stop rule is tried through
        // this table too.
        ExecPlain(db(), "insert into JBGoodsBarCode (GoodsNo, BarCode, UnitType) values "
                        "('1111000001', 'BOX-001', 0), ('1111000001', 'PC-001', 1), ('1111000001', 'CASE-001', 2), "
                        "('1111000009', 'OLD-X', 0)");
        ExecPlain(db(), "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName) values ('P1', 'SUP01', 'Acme')");
        ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', 'ST01', 'Main store')");
        // The expected prices come from BRefPrice, which holds only while this kind proposes
        // purchase prices. The assertions end the test here if that changes, before openDocument
        // dereferences kind.
        kind = FindDocumentKind(QStringLiteral("frmCKJHOrder"));
        ASSERT_NE(kind, nullptr);
        ASSERT_EQ(kind->priceProposal, PriceProposal::Purchase);
    }

    // Master with a supplier and a store, three blank lines, the arithmetic hooked.
    void openDocument(const QStringList& extraLineFields = {}, const DocumentKind* documentKind = nullptr)
    {
        // A null argument keeps the kind from SetUp. A FindDocumentKind call that found nothing
        // would therefore go unnoticed here, which is why the stock-taking test asserts
        // kind->stockTaking afterwards.
        if (documentKind)
            kind = documentKind;
        makeDataSet(*master, {"SupplierNo", "StoreNo", "StoreCode", "StoreName"});
        master->append();
        master->setValue("SupplierNo", "P1");
        master->setValue("StoreNo", "S1");
        master->setValue("StoreCode", "ST01");
        master->setValue("StoreName", "Main store");
        // Added ahead of makeDataSet, which adds only text and decimal fields and then creates the
        // data set, so an integer field has to be declared before that call.
        lines->addField("SerialNo", FieldKind::Integer);
        makeDataSet(*lines,
                    {"GoodsNo", "GoodsCode", "GoodsName", "BarCode", "Model", "BaseUnit", "SmallUnit", "BigUnit", "Unit",
                     "MixUnit", "StoreNo", "StoreCode", "StoreName"},
                    QStringList{"SmallUnitQty", "BigUnitQty", "UnitRate", "UnitQuantity", "Quantity", "Discount",
                                "OrigPrice", "Price", "UnitPrice", "LastPrice", "BuyAmount", "TaxRate", "TaxAmount",
                                "Amount", "CKPrice"}
                        + extraLineFields);
        // The blank lines are posted before the arithmetic and the goods entry are attached, so
        // neither reacts to the set-up. first() then leaves the cursor on row 0, where the tests
        // start typing.
        for (int i = 1; i <= 3; ++i) {
            lines->append();
            lines->setValue("SerialNo", i);
            lines->post();
        }
        lines->first();
        arithmetic = new LineArithmetic(*lines, db(), kind->lineRules(), window.get());
        arithmetic->hook();
        entry = new GoodsEntry(window.get(), *master, *lines, kind);
        entry->bindLines();
    }

    // Reads a row without moving the cursor, so checks don't disturb the line being edited. A null
    // field reads as empty text, which is how the tests recognise a blank line.
    QString at(int row, const char* field) const
    {
        return lines->valueAt(row, lines->fieldIndex(QLatin1String(field))).toString();
    }
    // Amounts are compared as decimals, so an expected 6 does not depend on how many decimal
    // places the field's text shows.
    Decimal num(int row, const char* field) const
    {
        return Decimal::fromVariant(lines->valueAt(row, lines->fieldIndex(QLatin1String(field))));
    }
    // Counts the rows that carry a GoodsNo. Comparing it with recordCount separates lines in use
    // from the blank ones waiting for goods.
    int filledLines() const
    {
        int n = 0;
        for (int r = 0; r < lines->recordCount(); ++r)
            n += at(r, "GoodsNo").isEmpty() ? 0 : 1;
        return n;
    }
    // Marks the goods in the picker in the order given and presses "选择".
    static void pickGoods(QDialog* d, const QStringList& keys)
    {
        auto* p = qobject_cast<TfrmSelectGoods*>(d);
        ASSERT_NE(p, nullptr);
        // The outer loop goes over the keys, so rows are marked in the order asked for and not in
        // the order the picker lists them. The three-goods test relies on this.
        for (const QString& key : keys)
            for (int r = 0; r < p->rowCount(); ++r)
                if (p->valueAt(r, QStringLiteral("GoodsNo")).toString() == key)
                    p->markRow(r);
        // A key the picker does not list leaves the count short, and the assertion returns before
        // the click. The modal runner then hides the dialog with its preset Rejected result, so
        // the test fails without hanging.
        ASSERT_EQ(p->markedRows().size(), keys.size());
        p->suibtSelect->click();
    }

    const DocumentKind* kind = nullptr;
    LineArithmetic* arithmetic = nullptr;   // owned by the window
    GoodsEntry* entry = nullptr;            // owned by the window
};

struct GoodsEntryTypedCase {
    // Becomes the suffix of the generated test name, so it must be unique within the suite and
    // made of letters, digits or underscores.
    const char* name;
    const char* field;
    const char* text;
    const char* barCode;   // what the line's BarCode becomes
};

class GoodsEntryTyped : public GoodsEntryTest, public ::testing::WithParamInterface<GoodsEntryTypedCase> {};

// The single setValue sets off the lookup, the fill and the arithmetic, with no dialog. One box at
// BRefPrice 6 and discount 100 gives Price 6 and Amount 6, CKPrice takes the CostPrice 4, and the
// line's store comes from the master.
TEST_P(GoodsEntryTyped, ATypedGoodsFillsTheLineWithOneBaseUnitAtTheProposedPrice)
{
    openDocument();
    lines->edit();
    lines->setValue(QLatin1String(GetParam().field), QLatin1String(GetParam().text));
    EXPECT_EQ(modalShown, 0);
    EXPECT_EQ(at(0, "GoodsNo"), kGoodsEntryPen);
    EXPECT_EQ(at(0, "GoodsCode"), "G001");
    EXPECT_EQ(at(0, "GoodsName"), "Blue Pen");
    EXPECT_EQ(at(0, "BarCode"), QLatin1String(GetParam().barCode));
    EXPECT_EQ(at(0, "Model"), "B-1");
    EXPECT_EQ(at(0, "Unit"), "box");
    EXPECT_EQ(at(0, "MixUnit"), "1box");
    EXPECT_EQ(num(0, "UnitRate"), D("1"));
    EXPECT_EQ(num(0, "Quantity"), D("1"));
    EXPECT_EQ(num(0, "UnitQuantity"), D("1"));
    EXPECT_EQ(num(0, "Discount"), D("100"));
    EXPECT_EQ(num(0, "OrigPrice"), D("6"));
    EXPECT_EQ(num(0, "Price"), D("6"));
    EXPECT_EQ(num(0, "UnitPrice"), D("6"));
    EXPECT_EQ(num(0, "Amount"), D("6"));
    EXPECT_EQ(num(0, "CKPrice"), D("4"));
    EXPECT_EQ(at(0, "StoreNo"), "S1");
    EXPECT_EQ(at(0, "StoreName"), "Main store");
    EXPECT_EQ(filledLines(), 1);
}

// The typed texts differ in case from the stored ones and still match. An extra bar code is
// written to the line as stored, BOX-001, while the other texts leave the goods' own 6900001
// there.
INSTANTIATE_TEST_SUITE_P(
    Texts, GoodsEntryTyped,
    ::testing::Values(GoodsEntryTypedCase{"name", "GoodsName", "blue pen", "6900001"},
                      GoodsEntryTypedCase{"code", "GoodsCode", "g001", "6900001"},
                      GoodsEntryTypedCase{"barcode", "GoodsCode", "6900001", "6900001"},
                      GoodsEntryTypedCase{"extraBarcode", "GoodsName", "box-001", "BOX-001"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GoodsEntryTest, TextThatMatchesNothingOpensThePickerFilteredAndClosingLeavesTheLine)
{
    openDocument();
    QString filter;
    // Starts at -1 so that a step that never ran cannot pass for a picker with 0 rows.
    int offered = -1;
    onNextDialog([&](QDialog* d) {
        auto* p = qobject_cast<TfrmSelectGoods*>(d);
        ASSERT_NE(p, nullptr);
        filter = p->suiCodeWhere->text();
        offered = p->rowCount();
        d->reject();
    });
    lines->edit();
    lines->setValue("GoodsName", "Old Pen");   // stopped: never found, never offered
    EXPECT_EQ(modalShown, 1);
    EXPECT_EQ(filter, "Old Pen");
    EXPECT_EQ(offered, 0);
    EXPECT_TRUE(lines->value("GoodsNo").isNull());
    EXPECT_EQ(filledLines(), 0);
}

TEST_F(GoodsEntryTest, StoppedGoodsAreNeverScanned)
{
    openDocument();
    // Own bar code, extra bar code and goods code: three ways to reach the same stopped goods,
    // each ending in the not-found message. The boxes are cleared per round so exactly one message
    // is compared.
    for (const char* code : {"6900009", "OLD-X", "G009"}) {
        SCOPED_TRACE(code);
        boxes->clear();
        EXPECT_FALSE(entry->addGoodsByBarcode(QLatin1String(code), D("1")));
        EXPECT_EQ(boxes->messages(), QStringList{TranslateText("没找到该商品")});
    }
    EXPECT_EQ(filledLines(), 0);
}

TEST_F(GoodsEntryTest, HostileTextsFindNothingAndChangeNothing)
{
    openDocument();
    QStringList hostile = testsupport::InjectionStrings();
    hostile << "x' or '1'='1" << "'); delete from JBGoods; --";
    for (const QString& text : hostile) {
        SCOPED_TRACE(text.toStdString());
        boxes->clear();
        EXPECT_FALSE(entry->addGoodsByBarcode(text, D("1")));
        EXPECT_EQ(boxes->messages(), QStringList{TranslateText("没找到该商品")});
        // Queued in each round because the typed text opens the picker while the scan above does
        // not. That makes modalShown equal to the number of texts, and a step left over would fail
        // in TearDown.
        onNextDialog([](QDialog* d) { d->reject(); });
        lines->edit();
        lines->setValue("GoodsName", text);
    }
    EXPECT_EQ(modalShown, hostile.size());
    EXPECT_EQ(filledLines(), 0);
    // The four goods from SetUp, the stopped one included, are still there after the texts went
    // through both lookups.
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from JBGoods").toInt(), 4);
}

TEST_F(GoodsEntryTest, OneBarcodeScannedTwiceMakesOneLineOfTwo)
{
    openDocument();
    QWidget* panel = entry->createBarcodePanel(window.get());
    EXPECT_EQ(panel->objectName(), "pnlBarcodeInput");
    // Return runs the scan, which empties the code and puts the quantity back to 1, so the second
    // pass sets only the code. The two scans add up to 2 boxes, and 2 × 6 gives the Amount of 12.
    for (int i = 0; i < 2; ++i) {
        entry->barcodeEdit()->setText("6900001");
        QTest::keyClick(entry->barcodeEdit(), Qt::Key_Return);
        EXPECT_EQ(entry->barcodeEdit()->text(), "");
        EXPECT_EQ(entry->barcodeQtyEdit()->text(), "1");
    }
    EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->messages().join('|').toStdString();
    EXPECT_EQ(filledLines(), 1);
    EXPECT_EQ(at(0, "GoodsNo"), kGoodsEntryPen);
    EXPECT_EQ(num(0, "Quantity"), D("2"));
    EXPECT_EQ(num(0, "UnitQuantity"), D("2"));
    EXPECT_EQ(num(0, "Amount"), D("12"));   // the scan ran the line arithmetic
    EXPECT_EQ(lines->recNo(), 1);           // the cursor waits on the next line
}

// The line speaks in pieces but is stocked and priced in boxes: 24 pc at rate 12 is Quantity 2,
// UnitPrice is 6 / 12 = 0.5, and the Amount is 12 whether taken as 2 × 6 or 24 × 0.5.
TEST_F(GoodsEntryTest, ASmallUnitScanCountsSmallUnitsAndKeepsBaseUnitsInTheQuantity)
{
    openDocument();
    EXPECT_TRUE(entry->addGoodsByBarcode("PC-001", D("24")));
    EXPECT_EQ(at(0, "GoodsNo"), kGoodsEntryPen);
    EXPECT_EQ(at(0, "Unit"), "pc");
    EXPECT_EQ(at(0, "BarCode"), "PC-001");
    EXPECT_EQ(num(0, "UnitRate"), D("12"));
    EXPECT_EQ(num(0, "UnitQuantity"), D("24"));
    EXPECT_EQ(num(0, "Quantity"), D("2"));
    EXPECT_EQ(at(0, "MixUnit"), "24pc");
    EXPECT_EQ(num(0, "Price"), D("6"));
    EXPECT_EQ(num(0, "UnitPrice"), D("0.5"));
    EXPECT_EQ(num(0, "Amount"), D("12"));
}

struct GoodsEntryRaiseCase {
    const char* name;
    const char* code;
    const char* quantity;
    const char* expected;   // the line's quantity in base units afterwards
};

class GoodsEntryRaise : public GoodsEntryTest, public ::testing::WithParamInterface<GoodsEntryRaiseCase> {};

TEST_P(GoodsEntryRaise, AScanOfAnotherUnitAddsItsBaseQuantityToTheLine)
{
    openDocument();
    ASSERT_TRUE(entry->addGoodsByBarcode("6900001", D("1")));
    // Puts the cursor back on the line already filled, so the second scan starts from the goods it
    // is going to raise.
    lines->first();
    ASSERT_TRUE(entry->addGoodsByBarcode(QLatin1String(GetParam().code), Decimal::fromString(GetParam().quantity)));
    EXPECT_EQ(filledLines(), 1);
    EXPECT_EQ(num(0, "Quantity"), Decimal::fromString(GetParam().expected));
    EXPECT_EQ(num(0, "Amount"), Decimal::fromString(GetParam().expected) * D("6"));
    EXPECT_EQ(num(0, "UnitQuantity"), Decimal::fromString(GetParam().expected));   // the line stays in boxes
}

// Each expectation is the first box plus the scan converted to boxes: 1 + 3 = 4, 1 + 36 / 12 = 4,
// 1 + 2 × 10 = 21, and 1 + 1 = 2 for the goods code, which counts in the base unit.
INSTANTIATE_TEST_SUITE_P(Units, GoodsEntryRaise,
                         ::testing::Values(GoodsEntryRaiseCase{"base", "BOX-001", "3", "4"},
                                           GoodsEntryRaiseCase{"small", "PC-001", "36", "4"},
                                           GoodsEntryRaiseCase{"big", "CASE-001", "2", "21"},
                                           GoodsEntryRaiseCase{"code", "g001", "1", "2"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GoodsEntryTest, StockTakingScansRaiseTheCountedQuantityAndKeepTheDifference)
{
    openDocument({"RealQuantity", "AccountQuantity"}, FindDocumentKind(QStringLiteral("frmCKCheck")));
    ASSERT_TRUE(kind->stockTaking);
    // Stands in for a window that writes the book quantity after a fill. The signals are held so
    // these writes don't set off the line's field handling.
    entry->afterFillGoodsLine = [this] {
        FieldSignalHold quiet(*lines);
        lines->setValue("AccountQuantity", D("5").toVariant());
        lines->setValue("RealQuantity", Decimal().toVariant());
    };
    ASSERT_TRUE(entry->addGoodsByBarcode("6900001", D("1")));
    EXPECT_EQ(num(0, "RealQuantity"), D("1"));
    EXPECT_EQ(num(0, "Quantity"), D("-4"));
    // Quantity is counted minus book: 1 - 5 = -4, then 3 - 5 = -2. A count of 3 also shows that
    // the second scan raises the line without filling it again, since the hook would have reset
    // the first count.
    ASSERT_TRUE(entry->addGoodsByBarcode("6900001", D("2")));
    EXPECT_EQ(num(0, "RealQuantity"), D("3"));
    EXPECT_EQ(num(0, "Quantity"), D("-2"));
    EXPECT_EQ(filledLines(), 1);
}

TEST_F(GoodsEntryTest, ThreePickedGoodsFillThreeLinesAndOneEmptyLineFollows)
{
    openDocument();
    lines->setRecNo(1);
    onNextDialog([](QDialog* d) { pickGoods(d, {kGoodsEntryRed, kGoodsEntryPen, kGoodsEntryGreen}); });
    // This call opens the picker. Filling starts at the cursor, row 1, so row 0 stays blank: the
    // goods take rows 1 and 2 and an added row 3, and a blank row 4 follows, five records in all.
    entry->clearLineGoods();
    EXPECT_EQ(modalShown, 1);
    EXPECT_EQ(at(0, "GoodsNo"), "");
    EXPECT_EQ(at(1, "GoodsNo"), kGoodsEntryRed);
    EXPECT_EQ(at(2, "GoodsNo"), kGoodsEntryPen);
    EXPECT_EQ(at(3, "GoodsNo"), kGoodsEntryGreen);
    EXPECT_EQ(num(3, "Price"), D("3"));
    ASSERT_EQ(lines->recordCount(), 5);
    EXPECT_EQ(at(4, "GoodsNo"), "");
    // The cursor rests on the last line filled, still in edit state, and not on the blank line
    // after it.
    EXPECT_EQ(lines->recNo(), 3);
    EXPECT_EQ(lines->state(), DataSet::State::Edit);
}

struct GoodsEntryBoxCase {
    const char* name;
    const char* code;
    const char* quantity;
    bool editing;
    // Built when googletest generates the parameters, before any SetUp has run, so TranslateText
    // has to work by then.
    QString message;
};

class GoodsEntryBox : public GoodsEntryTest, public ::testing::WithParamInterface<GoodsEntryBoxCase> {};

TEST_P(GoodsEntryBox, TheBarcodeBoxRefusesWithAMessageAndTouchesNoLine)
{
    openDocument();
    entry->createBarcodePanel(window.get());
    const bool editing = GetParam().editing;
    // Captured by value because entry keeps the callback until the window is destroyed in
    // TearDown, after this function's locals are gone.
    entry->editing = [editing] { return editing; };
    entry->barcodeEdit()->setText(QLatin1String(GetParam().code));
    entry->barcodeQtyEdit()->setText(QLatin1String(GetParam().quantity));
    EXPECT_FALSE(entry->scanBarcode());
    EXPECT_EQ(boxes->messages(), QStringList{GetParam().message});
    EXPECT_EQ(filledLines(), 0);
    EXPECT_EQ(lines->recordCount(), 3);
}

// Each case breaks one condition and leaves the others met, so the message identifies the check
// that refused. Codes and quantities made only of spaces count as empty.
INSTANTIATE_TEST_SUITE_P(
    Refusals, GoodsEntryBox,
    ::testing::Values(
        GoodsEntryBoxCase{"noCode", "  ", "1", true, "【" + TranslateText("条形码") + "】" + TranslateText("不能为空")},
        GoodsEntryBoxCase{"noQuantity", "6900001", " ", true, "【" + TranslateText("数量") + "】" + TranslateText("不能为空")},
        GoodsEntryBoxCase{"notEditing", "6900001", "1", false, TranslateText("单据不在编辑状态")},
        GoodsEntryBoxCase{"notANumber", "6900001", "two", true, "【" + TranslateText("数量") + "】" + TranslateText("必须是数字")},
        GoodsEntryBoxCase{"unknown", "NOPE", "1", true, TranslateText("没找到该商品")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GoodsEntryTest, TheFillReturnsTheLineNumberAndRunsTheWindowsHookLast)
{
    openDocument();
    lines->setRecNo(2);
    DataSet goods;
    goods.open(db(), "select * from JBGoods where GoodsNo=?", {kGoodsEntryRed});
    // Taken inside the hook, since a check after the call could not tell the order: finding 2 here
    // means the price was already on the line when the hook ran.
    QString priceWhenHookRan;
    entry->afterFillGoodsLine = [&] { priceWhenHookRan = lines->value("Price").toString(); };
    lines->edit();
    // Row 2 is reported as 3, a line number counted from 1, which leaves 0 free to mean that
    // nothing was filled. With no scanned code passed, the line takes the goods' own bar code.
    EXPECT_EQ(entry->fillGoodsLine(goods, QString()), 3);
    EXPECT_EQ(Decimal::fromString(priceWhenHookRan), D("2"));
    EXPECT_EQ(at(2, "BarCode"), "6900002");

    // A data set that was never opened stands for no goods found: the fill returns 0 and also
    // wipes the goods written just before.
    DataSet none;
    EXPECT_EQ(entry->fillGoodsLine(none, QString()), 0);
    EXPECT_TRUE(lines->value("GoodsNo").isNull());
    EXPECT_EQ(lines->value("GoodsName").toString(), "");

    int overridden = 0;
    // A typed goods goes through the override in place of the standard fill. The override may call
    // fillGoodsLine itself without being entered again, as the count of 1 shows.
    entry->fillGoodsLineOverride = [&](DataSet& g, const QString& code) {
        ++overridden;
        return entry->fillGoodsLine(g, code);
    };
    lines->setValue("GoodsCode", "G003");
    EXPECT_EQ(overridden, 1);
    EXPECT_EQ(at(2, "GoodsNo"), kGoodsEntryGreen);
}

// ---- the unit chooser

struct GoodsEntryUnitCase {
    const char* name;
    const char* goodsNo;
    // Unit names in the order the chooser lists them; chosenRow is an index into this list.
    QStringList offered;
    int chosenRow;      // -1 closes without a choice
    bool byEnter;
};

class GoodsEntryUnits : public GoodsEntryTest, public ::testing::WithParamInterface<GoodsEntryUnitCase> {};

TEST_P(GoodsEntryUnits, TheUnitChooserOffersTheGoodsUnitsThatHaveANameAndWritesTheChoice)
{
    openDocument();
    lines->edit();
    {
        // Writing GoodsNo and Unit with signals held keeps the lookup and the arithmetic out, so
        // the chooser is tested alone. The text "before" marks a Unit that nobody has changed.
        FieldSignalHold quiet(*lines);
        lines->setValue("GoodsNo", QLatin1String(GetParam().goodsNo));
        lines->setValue("Unit", "before");
    }
    int fieldChanges = 0;
    // Connected after the set-up writes, so it counts only what the chooser causes. It must stay 0
    // even when a unit is written.
    QObject::connect(lines, &DataSet::fieldChanged, window.get(), [&fieldChanges] { ++fieldChanges; });
    QStringList shown;
    QString caption;
    onNextDialog([&](QDialog* d) {
        auto* u = qobject_cast<TfrmSelectUnit*>(d);
        ASSERT_NE(u, nullptr);
        caption = u->windowTitle();
        for (int r = 0; r < u->dtsSelectUnit->recordCount(); ++r)
            shown << u->dtsSelectUnit->valueAt(r, 0).toString();
        const int row = GetParam().chosenRow;
        if (row < 0) {
            d->reject();
            return;
        }
        const QModelIndex i = u->dbgSelectUnit->model()->index(row, 0);
        u->dbgSelectUnit->setCurrentIndex(i);
        if (GetParam().byEnter)
            QTest::keyClick(u->dbgSelectUnit, Qt::Key_Return);
        else
            emit u->dbgSelectUnit->doubleClicked(i);
    });
    const bool chosen = ChooseLineUnit(*lines, db(), window.get());
    EXPECT_EQ(caption, "选择单位");
    EXPECT_EQ(shown, GetParam().offered);
    const int row = GetParam().chosenRow;
    EXPECT_EQ(chosen, row >= 0);
    EXPECT_EQ(lines->value("Unit").toString(), row >= 0 ? GetParam().offered.at(row) : QStringLiteral("before"));
    EXPECT_EQ(fieldChanges, 0);   // the caller runs the unit step itself
}

// Red Pen's null small unit is skipped without leaving a gap, so its carton sits at row 1. Green
// Pen offers just its base unit, and closing the chooser returns false and keeps the old Unit.
INSTANTIATE_TEST_SUITE_P(
    Choices, GoodsEntryUnits,
    ::testing::Values(GoodsEntryUnitCase{"bigByDoubleClick", "1111000001", {"box", "pc", "case"}, 2, false},
                      GoodsEntryUnitCase{"smallByEnter", "1111000001", {"box", "pc", "case"}, 1, true},
                      GoodsEntryUnitCase{"emptySmallLeftOut", "1111000002", {"pc", "carton"}, 1, true},
                      GoodsEntryUnitCase{"closed", "1111000003", {"pc"}, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
