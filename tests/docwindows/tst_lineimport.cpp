// Filling a document's lines from a workbook: totals and empty codes skipped, the line
// arithmetic run on the imported values, unknown codes asked about and added in one go,
// the whole sheet checked before any line changes, and the add right of the goods list.
#include "ActionRun.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "DmBrim.h"
#include "Globals.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "RootOrderBill.h"
#include "SqlUtil.h"
#include "TestServer.h"

#include <QtTest>

namespace {

// BRIMTEK_SOURCE_DIR is joined to the path by literal concatenation, so the build must define it
// as a quoted string. The path starts at the source tree, which lets the tests run from any
// working directory.
QString LineImportFixture(const char* name)
{
    return QStringLiteral(BRIMTEK_SOURCE_DIR "/tests/fixtures/") + QString::fromLatin1(name);
}

} // namespace

// A purchase order as the framework gives it: the bill base with the order's kind.
class TfrmLineImportProbe : public TfrmRootOrderBill {
public:
    TfrmLineImportProbe() : TfrmRootOrderBill(QStringLiteral("frmBuyOrder"))
    {
        setDocumentKind(QStringLiteral("frmBuyOrder"));
        // Takes the place of the file choice: the import gets fileToOpen without a dialog, and
        // every request is counted. A test that expects a refusal can then tell whether a file was
        // asked for at all.
        opgImport = [this](QWidget*) {
            ++filesAsked;
            return fileToOpen;
        };
    }
    QString fileToOpen;
    int filesAsked = 0;
};

class TestLineImport : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init and cleanup around each data row, not just around each slot. Every row of
    // a _data function therefore starts with a fresh account set, the two seeded goods and an open
    // new order.
    void init();
    void cleanup();

    void importSkipsEmptyCodesAndTheTotalsRow();
    void discountRecomputesThePriceFromTheOriginalPrice();
    void textThatIsNoNumberKeepsTheFilledQuantity();
    void unknownCodesFollowTheRememberedAnswer_data();
    void unknownCodesFollowTheRememberedAnswer();
    void aSheetWithoutNamesNamesAddedGoodsByTheirCode();
    void addRightOfTheGoodsListDecides_data();
    void addRightOfTheGoodsListDecides();
    void badCellsAreNamedWithTheirRowsAndNoLineIsReplaced();
    void unreadableWorkbookIsReported_data();
    void unreadableWorkbookIsReported();
    void importOutsideEntryIsRefused();

private:
    QSqlDatabase& db() { return dm->PADOConnetion1; }
    // Numbers are normalized before comparing, so the scale of a column does not matter. A null
    // comes back as the word null, which keeps it apart from an empty text.
    QString scalar(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = ScalarQuery(db(), sql, values);
        if (v.isNull())
            return QStringLiteral("null");
        bool ok = false;
        const Decimal d = Decimal::fromVariant(v, &ok);
        return ok ? d.normalized().toNormalizedString() : v.toString();
    }
    // Reads the data set behind the grid, not the displayed text. A value held as QString is
    // returned untouched, so a code or memo made of digits is not rewritten as a number, which
    // scalar does not guard against.
    QString lineValue(int row, const char* field)
    {
        const QVariant v = w->dtsDetail->valueAt(row, w->dtsDetail->fieldIndex(QLatin1String(field)));
        if (v.isNull())
            return QStringLiteral("null");
        bool ok = false;
        const Decimal d = Decimal::fromVariant(v, &ok);
        return ok && v.typeId() != QMetaType::QString ? d.normalized().toNormalizedString() : v.toString();
    }
    // Goods codes of the lines that hold goods, in order.
    QStringList lineCodes()
    {
        QStringList out;
        // A line counts by its GoodsNo, yet its GoodsCode is collected. The blank lines that pad
        // the order have no GoodsNo and drop out, so the list shows the imported goods without
        // gaps.
        for (int r = 0; r < w->dtsDetail->recordCount(); ++r)
            if (!w->dtsDetail->valueAt(r, w->dtsDetail->fieldIndex(QStringLiteral("GoodsNo"))).isNull())
                out << w->dtsDetail->valueAt(r, w->dtsDetail->fieldIndex(QStringLiteral("GoodsCode"))).toString();
        return out;
    }
    // Sets the file first, because the action asks opgImport for it while it runs. Nothing is
    // returned: the outcome is read from the lines and from the recorded messages.
    void importFile(const char* name)
    {
        w->fileToOpen = LineImportFixture(name);
        RUN_ACTION(w->bOtherA);
    }

    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
    std::unique_ptr<TfrmLineImportProbe> w;
};

// The steps depend on each other: db() needs dm, the login and the goods need the connection, and
// the window opens on data that is already there. The order is put into entry at the end because
// an import is refused outside it.
void TestLineImport::init()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    // The same four digits begin the seeded goods keys and the keys expected of added goods.
    GOrgDptNo = QStringLiteral("1111");
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    testsupport::LogInOperator(db(), "001", "001", true);
    // The highest key ends in 000002, so the first goods added by an import is expected at 000003.
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, BRefPrice, CostPrice, StopFlag) values "
                    "('1111000001', 'G1', '商品一', '个', 10, 8, 0), ('1111000002', 'G2', '商品二', '个', 20, 0, 0)");
    w = std::make_unique<TfrmLineImportProbe>();
    w->show();
    QVERIFY(w->dtsDetail->isActive());
    RUN_ACTION(w->bAdd);
    QVERIFY(w->bSave->isEnabled());
    // Drops whatever opening and adding may have said, so a test sees the messages of its own
    // import.
    boxes->clear();
}

void TestLineImport::cleanup()
{
    // The window is still null if init stopped before creating it. Cutting the signals of dsDetail
    // first keeps them from reaching the window while it is being destroyed.
    if (w)
        w->dsDetail->disconnect(w.get());
    w.reset();
    GOrgDptNo.clear();
    // The connection is closed while dm, which holds it, still exists, and before the scratch
    // databases go: PostgreSQL does not drop a database that has open sessions.
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

void TestLineImport::importSkipsEmptyCodesAndTheTotalsRow()
{
    importFile("import/lines.xlsx");
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(lineCodes(), (QStringList{QStringLiteral("G1"), QStringLiteral("G2")}));
    QCOMPARE(lineValue(0, "Quantity"), QStringLiteral("10"));
    QCOMPARE(lineValue(0, "Price"), QStringLiteral("10"));
    QCOMPARE(lineValue(0, "Memo"), QStringLiteral("first"));
    QCOMPARE(lineValue(1, "Quantity"), QStringLiteral("5"));
    QCOMPARE(lineValue(1, "Price"), QStringLiteral("20"));   // a price written as text counts too
    QCOMPARE(lineValue(1, "Memo"), QStringLiteral("second"));
    // 5 pieces at 20 make 100, so the amount was worked out from the imported quantity and price.
    QCOMPARE(lineValue(1, "BuyAmount"), QStringLiteral("100"));
    // Two lines hold goods and the other 28 are blank: the import filled existing lines and left
    // the number of lines at 30.
    QCOMPARE(w->dtsDetail->recordCount(), 30);
    // Nothing was added to the goods table.
    QCOMPARE(scalar("select count(*) from JBGoods"), QStringLiteral("2"));
}

void TestLineImport::discountRecomputesThePriceFromTheOriginalPrice()
{
    importFile("import/discount.xlsx");
    QCOMPARE(lineCodes(), QStringList{QStringLiteral("G1")});
    QCOMPARE(lineValue(0, "OrigPrice"), QStringLiteral("10"));
    QCOMPARE(lineValue(0, "Discount"), QStringLiteral("50"));
    // 10 × 50 / 100 = 5. The amount of 10 below follows from the reduced price, as two pieces at
    // 5.
    QCOMPARE(lineValue(0, "Price"), QStringLiteral("5"));
    QCOMPARE(lineValue(0, "BuyAmount"), QStringLiteral("10"));
}

void TestLineImport::textThatIsNoNumberKeepsTheFilledQuantity()
{
    importFile("import/textquantity.xlsx");
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(lineCodes(), QStringList{QStringLiteral("G1")});
    // A quantity that is no number passes silently and the line holds 1. A discount or tax rate
    // that is no number is treated differently: it refuses the whole sheet, as the bad cells test
    // shows.
    QCOMPARE(lineValue(0, "Quantity"), QStringLiteral("1"));
}

void TestLineImport::unknownCodesFollowTheRememberedAnswer_data()
{
    QTest::addColumn<QList<int>>("answers");        // one per question asked
    QTest::addColumn<QList<bool>>("remember");
    QTest::addColumn<QStringList>("expectedLines");
    QTest::addColumn<QStringList>("added");          // codes in key order
    // The sheet lists N1, G1, N2, N3. One remembered answer settles all three unknown codes, so a
    // single question is expected, and the added goods keep their place among the lines.
    QTest::newRow("yes, remembered") << QList<int>{mrYes} << QList<bool>{true}
                                     << QStringList{"N1", "G1", "N2", "N3"} << QStringList{"N1", "N2", "N3"};
    QTest::newRow("no, remembered") << QList<int>{mrNo} << QList<bool>{true} << QStringList{"G1"} << QStringList{};
    // The answers are used up in sheet order: yes for N1, no for N2, yes for N3. N2 is then
    // missing from both the lines and the goods table.
    QTest::newRow("asked each time") << QList<int>{mrYes, mrNo, mrYes} << QList<bool>{false, false, false}
                                     << QStringList{"N1", "G1", "N3"} << QStringList{"N1", "N3"};
}

void TestLineImport::unknownCodesFollowTheRememberedAnswer()
{
    QFETCH(QList<int>, answers);
    QFETCH(QList<bool>, remember);
    QFETCH(QStringList, expectedLines);
    QFETCH(QStringList, added);
    for (int i = 0; i < answers.size(); ++i)
        boxes->answerNext(answers.at(i), remember.at(i));
    importFile("import/unknown.xlsx");
    // Equal counts prove two things: a remembered answer is not asked for again, and no other
    // message box came up during the import.
    QCOMPARE(boxes->asked.size(), answers.size());
    QCOMPARE(boxes->asked.first().message, QStringLiteral("【N1】不存在.是否需要自动添加？"));
    QVERIFY(boxes->asked.first().offerRemember);
    QCOMPARE(lineCodes(), expectedLines);
    QStringList codes;
    QStringList keys;
    // Leaves out the two seeded goods. Sorting by key shows the order in which the new goods were
    // added.
    QSqlQuery q = ExecQuery(db(), "select GoodsCode, GoodsNo from JBGoods where GoodsNo not in ('1111000001', '1111000002') "
                                  "order by GoodsNo");
    while (q.next()) {
        codes << q.value(0).toString();
        keys << q.value(1).toString();
    }
    QCOMPARE(codes, added);
    // Consecutive keys after the highest one.
    for (int i = 0; i < keys.size(); ++i)
        QCOMPARE(keys.at(i), QStringLiteral("1111%1").arg(3 + i, 6, 10, QLatin1Char('0')));
    if (added.contains(QStringLiteral("N1"))) {
        // In SQL a single null makes the whole concatenation null, so this also proves that the
        // four flags are stored as 0 and not left empty.
        QCOMPARE(scalar("select GoodsName || '/' || BaseUnit || '/' || Model || '/' || StopFlag || DiscountFlag || "
                        "CombineFlag || StoreFlag from JBGoods where GoodsCode = 'N1'"),
                 QStringLiteral("新商品一/个/A4/0000"));
        QCOMPARE(lineValue(0, "GoodsName"), QStringLiteral("新商品一"));
    }
}

void TestLineImport::aSheetWithoutNamesNamesAddedGoodsByTheirCode()
{
    boxes->answerNext(mrYes);
    importFile("import/noname.xlsx");
    // The name falls back to the code. Unit and model must be stored as empty texts, since a null
    // in either would turn the whole result into null.
    QCOMPARE(scalar("select GoodsName || '/' || BaseUnit || '/' || Model from JBGoods where GoodsCode = 'N9'"),
             QStringLiteral("N9//"));
    QCOMPARE(lineCodes(), QStringList{QStringLiteral("N9")});
    QCOMPARE(lineValue(0, "Quantity"), QStringLiteral("7"));
}

void TestLineImport::addRightOfTheGoodsListDecides_data()
{
    QTest::addColumn<bool>("granted");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QString>("goodsCount");
    // Two seeded goods plus N1, N2 and N3 make 5. Without the right the count stays at 2 and no
    // question is asked.
    QTest::newRow("with the add right") << true << 1 << "5";
    QTest::newRow("without it") << false << 0 << "2";
}

void TestLineImport::addRightOfTheGoodsListDecides()
{
    QFETCH(bool, granted);
    QFETCH(int, questions);
    QFETCH(QString, goodsCount);
    // The window is open; now an operator who is no system user works in it.
    testsupport::LogInOperator(db(), "002", "002", false);
    // The right is stored after the login, so the test passes only if the import sees rights as
    // they stand when it runs.
    if (granted)   // "新增" of the goods list
        ExecPlain(db(), "insert into XTOPRight (UserNo, RightTypeNo, ModuleId) values ('002', 2, 3)");
    boxes->answerNext(mrYes, true);
    importFile("import/unknown.xlsx");
    QCOMPARE(boxes->messagesOfKind(mbkQuestion).size(), questions);
    QCOMPARE(scalar("select count(*) from JBGoods"), goodsCount);
    if (!granted) {
        QCOMPARE(lineCodes(), QStringList{QStringLiteral("G1")});
        // One warning names all refused codes together, instead of one box per code.
        QCOMPARE(boxes->messagesOfKind(mbkWarning).size(), 1);
        QVERIFY(boxes->messagesOfKind(mbkWarning).first().endsWith(QStringLiteral("N1, N2, N3")));
        boxes->asked.clear();   // the unused queued answer stays unasked
    }
}

void TestLineImport::badCellsAreNamedWithTheirRowsAndNoLineIsReplaced()
{
    importFile("import/lines.xlsx");
    QCOMPARE(lineCodes().size(), 2);
    boxes->clear();
    importFile("import/badcells.xlsx");
    const QStringList errors = boxes->messagesOfKind(mbkError);
    QCOMPARE(errors.size(), 1);
    const QString text = errors.first();
    QVERIFY2(text.startsWith(QStringLiteral("导入失败")), qPrintable(text));
    // Both bad rows appear in the same message, so the check goes on past the first bad cell
    // before it refuses the sheet.
    QVERIFY2(text.contains(QStringLiteral("第3行 【折扣】不是数字: half")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("第4行 【税率】不是数字: x")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("第2行")), qPrintable(text));
    // The lines of the first import stand as they were.
    QCOMPARE(lineCodes(), (QStringList{QStringLiteral("G1"), QStringLiteral("G2")}));
    QCOMPARE(lineValue(0, "Quantity"), QStringLiteral("10"));
}

void TestLineImport::unreadableWorkbookIsReported_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    // The reason is left empty where its wording is not fixed. The test then asks only that some
    // text follows the prefix.
    QTest::newRow("no workbook") << "import/broken.xlsx" << "";
    QTest::newRow("xls without the code column") << "goods.xls" << "【商品编号】工作表没有此列";
}

void TestLineImport::unreadableWorkbookIsReported()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    importFile("import/lines.xlsx");
    boxes->clear();
    // The temporary byte array lives until the end of this statement, so the pointer stays valid
    // for the whole import.
    importFile(file.toLatin1().constData());
    const QStringList errors = boxes->messagesOfKind(mbkError);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().startsWith(QStringLiteral("导入失败: ")), qPrintable(errors.first()));
    QVERIFY2(errors.first().size() > QStringLiteral("导入失败: ").size(), qPrintable(errors.first()));   // the reader's reason
    if (!reason.isEmpty())
        QVERIFY2(errors.first().endsWith(reason), qPrintable(errors.first()));
    // The two lines of the first import survive a workbook that could not be used.
    QCOMPARE(lineCodes().size(), 2);
}

void TestLineImport::importOutsideEntryIsRefused()
{
    RUN_ACTION(w->bCancel);
    boxes->clear();
    QVERIFY(!w->bSave->isEnabled());
    importFile("import/lines.xlsx");
    QCOMPARE(boxes->messages(), QStringList{QStringLiteral("单据不是新增单据，不能导入单据")});
    // The refusal comes before the file choice, so the operator is not made to pick a file in
    // vain.
    QCOMPARE(w->filesAsked, 0);
    QVERIFY(lineCodes().isEmpty());
}

BRIMTEK_QTEST_MAIN(TestLineImport)
#include "tst_lineimport.moc"
