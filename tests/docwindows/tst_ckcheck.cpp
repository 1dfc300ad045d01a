// The stock-taking window over a fresh account set: a goods put on a line takes its
// book quantity from the header's store (or asks for the store first), the count gives
// the difference and its value, a big unit and a scan count in base units, the import
// reads "盘点数量"; a goods entered twice is added up, replaced or dropped as the
// operator answers; save, audit with the method dialog (a cancelled dialog changes
// nothing and logs nothing), un-audit; the picker, the menu command and the default
// print-out.
#include "ActionRun.h"
#include "DataSet.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "Main/MainCommands.h"
#include "PdfText.h"
#include "GridTyping.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "ReportEngine.h"
#include "ReportHooks.h"
#include "ReportOutput.h"
#include "RootSelectOrder.h"
#include "BaseData.h"
#include "SelectUnit.h"
#include "SqlUtil.h"
#include "StockFixture.h"
#include "TestServer.h"
#include "WindowHandOver.h"
#include "stock/CKCheck.h"
#include "stock/CheckDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QRadioButton>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <functional>

// Dialogs open here in the middle of a button's action or a field change, so a test queues its
// answers in steps beforehand and the runner set in init() plays them. seenTitles and shown record
// what came up, and cleanup() fails a test whose answers were not used up.
class TestCKCheckWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void goodsWithoutStoreAsksForTheStore();
    void lineTakesTheBookAndTheCountGivesTheDifference_data();
    void lineTakesTheBookAndTheCountGivesTheDifference();
    void bigUnitCountsInBaseUnits();
    void scanRaisesTheCount();
    void importReadsTheCountedQuantity();
    void goodsEnteredTwice_data();
    void goodsEnteredTwice();
    void savedAuditedAndUnAudited();
    void cancelledMethodChangesNothing();
    void fullCountRefusedKeepsTheDocument();
    void saveRefusals_data();
    void saveRefusals();
    void noRedReversal();
    void dialogsStartUnanswered_data();
    void dialogsStartUnanswered();
    void pickerMenuCommandAndPrintout();

private:
    using CKChkStep = std::function<void(QDialog*)>;
    QSqlDatabase& db() { return fx.db(); }
    QString scalar(const QString& sql, const QVariantList& values = {}) { return fx.scalar(sql, values); }
    QString stock(const char* goods) { return fx.stock(goods, "S1"); }
    QString lastBox() const { return fx.lastBox(); }
    // The chosen item of the next stock-taking choice dialog (-1: "取消").
    void answerChoice(int item)
    {
        // The item is captured by value because the step runs later, inside the action that opens
        // the dialog. The cast goes to the base class shared by the method dialog and the
        // add-or-replace dialog, so a test that cares which one came has to look at seenTitles.
        steps << [this, item](QDialog* d) {
            auto* choice = qobject_cast<TStockTakingChoice*>(d);
            QVERIFY(choice);
            seenTitles << d->windowTitle();
            if (item < 0) {
                choice->btnCancel->click();
                return;
            }
            choice->setItemIndex(item);
            choice->btnOK->click();
        };
    }
    // The dataset is put into edit just from Browse, since a newly added document is already open
    // for entry. Number and name are written together under a FieldSignalHold, and loadControls()
    // then brings the header's controls into line with the dataset. The name belongs to S1, the
    // one store of init().
    void setStore(TfrmCKCheck& w, const char* store = "S1")
    {
        FieldSignalHold hold(*w.dtsMain);
        if (w.dtsMain->state() == DataSet::State::Browse)
            w.dtsMain->edit();
        w.dtsMain->setValue(QStringLiteral("StoreNo"), QString::fromLatin1(store));
        w.dtsMain->setValue(QStringLiteral("StoreName"), QStringLiteral("一号仓"));
        w.loadControls();
    }
    // Types a goods code into the row's cell and, when given, the count by keys into
    // the line the goods entry left current (a goods entered twice may join its first line).
    void countLine(TfrmCKCheck& w, int row, const char* code, const char* counted)
    {
        QVERIFY(testsupport::TypeIntoCell(w.dbgDetail, row, QStringLiteral("GoodsCode"), QString::fromLatin1(code)));
        // Read after the code is typed and not taken from row: the goods entry may have made an
        // earlier line of the same goods current, and the count belongs there.
        const int current = w.dtsDetail->recNo();
        if (counted)
            QVERIFY(testsupport::TypeIntoCell(w.dbgDetail, current, QStringLiteral("RealQuantity"), QString::fromLatin1(counted)));
        w.dtsDetail->setRecNo(current);
    }
    // The goods code and the count written into the row in one edit, as the goods entry
    // meets them when the count comes with the code.
    void countLineInOneEdit(TfrmCKCheck& w, int row, const char* code, const char* counted)
    {
        w.dtsDetail->setRecNo(row);
        w.dtsDetail->edit();
        w.dtsDetail->setValue(QStringLiteral("GoodsCode"), QString::fromLatin1(code));
        w.dtsDetail->setValue(QStringLiteral("RealQuantity"), Decimal::fromString(QString::fromLatin1(counted)).toVariant());
        w.dtsDetail->post();
    }
    QString value(TfrmCKCheck& w, const char* field)
    {
        const QVariant v = w.dtsDetail->value(QLatin1String(field));
        if (v.isNull())
            return QStringLiteral("null");
        bool ok = false;
        // Text fields come through here too: when the value is no number, as with 8个 in MixUnit,
        // ok is false and the text is returned unchanged.
        const Decimal d = Decimal::fromVariant(v, &ok);
        return ok ? d.normalized().toNormalizedString() : v.toString();
    }
    // "SerialNo:RealQuantity" of each goods line.
    QString goodsLines(TfrmCKCheck& w)
    {
        QStringList out;
        const int g = w.dtsDetail->fieldIndex(QStringLiteral("GoodsNo"));
        // Lines without a goods number are skipped. valueAt() reads by row, so the current line
        // stays where the test left it.
        for (int r = 0; r < w.dtsDetail->recordCount(); ++r) {
            if (w.dtsDetail->valueAt(r, g).toString().isEmpty())
                continue;
            out << w.dtsDetail->valueAt(r, w.dtsDetail->fieldIndex(QStringLiteral("SerialNo"))).toString() + QLatin1Char(':')
                       + Decimal::fromVariant(w.dtsDetail->valueAt(r, w.dtsDetail->fieldIndex(QStringLiteral("RealQuantity"))))
                             .normalized()
                             .toNormalizedString();
        }
        return out.join(QLatin1Char(','));
    }
    // A new document of S1 counting X at 8, saved; its number.
    QString saveCount(TfrmCKCheck& w, const char* counted = "8")
    {
        // X is booked at 10 with cost 2, so the default count of 8 saves a difference of -2 worth
        // -4. If bSave is still enabled, the save did not go through and the result is empty.
        RUN_ACTION(w.bAdd);
        setStore(w);
        countLine(w, 0, "x", counted);
        RUN_ACTION(w.bSave);
        return w.bSave->isEnabled() ? QString() : w.shownOrderNo();
    }
    int auditLogLines(bool ok)
    {
        // Counts over the whole log of the fresh account set. The pattern would match a 反审核 line
        // as well, so a test that also un-audits has to count before it does.
        return scalar("select count(*) from XTUserLog where ActionContent like ?",
                      {QStringLiteral("%审核%") + (ok ? QStringLiteral("完毕") : QStringLiteral("失败")) + QLatin1Char('%')})
            .toInt();
    }

    StockFixture fx;
    std::unique_ptr<TDMFM>& dm = fx.dm;
    std::unique_ptr<RecordingMessageBoxes>& boxes = fx.boxes;
    QList<CKChkStep> steps;
    QStringList seenTitles;
    int shown = 0;
};

void TestCKCheckWindow::init()
{
    QVERIFY(fx.open());
    // X (cost 2) in pieces, sold in boxes of 10; Y (cost 3); G1 the import's goods.
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, BaseUnit, BigUnit, BigUnitQty, BarCode) "
                    "values ('X', 'x', '商品甲', 2, '个', '箱', 10, '6900001'), "
                    "('Y', 'y', '商品乙', 3, '个', null, null, '6900002'), ('G1', 'g1', '商品丙', 4, '个', null, null, null);"
                    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', 's1', '一号仓');"
                    "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('X', 'S1', 10), ('Y', 'S1', 2), "
                    "('G1', 'S1', 5)");
    steps.clear();
    seenTitles.clear();
    shown = 0;
    // Runs in place of a modal exec(). The result is preset to Rejected, so a dialog without a
    // queued step, or whose step returns early, counts as cancelled. The step leaves the queue
    // before it runs, so a dialog opened from within it would get the next one. Otherwise the
    // dialog's own buttons set the result, and a dialog still open at the end is hidden.
    BaseDataModalRunner() = [this](QDialog* d) {
        ++shown;
        d->setResult(QDialog::Rejected);
        d->show();
        if (!steps.isEmpty())
            steps.takeFirst()(d);
        if (d->isVisible())
            d->hide();
        return d->result();
    };
}

void TestCKCheckWindow::cleanup()
{
    // The state of the queue is noted first and checked last, because a failing QVERIFY2 returns
    // at once and would skip the closing of the account set.
    const bool allRan = steps.isEmpty();
    steps.clear();
    fx.close();
    // A check written inside a step proves nothing unless the dialog really opened.
    QVERIFY2(allRan, "a queued dialog step never ran");
}

// ---------------------------------------------------------------- lines

void TestCKCheckWindow::goodsWithoutStoreAsksForTheStore()
{
    TfrmCKCheck w;
    w.show();
    RUN_ACTION(w.bAdd);
    countLine(w, 0, "x", nullptr);
    QCOMPARE(lastBox(), QStringLiteral("请选择【盘点仓库！】"));
    w.dtsDetail->setRecNo(0);
    QCOMPARE(value(w, "GoodsNo"), QStringLiteral("X"));
    // Null and not 0: without a store the book quantity is unknown, while a 0 would say that the
    // store has none. The goods itself is taken all the same.
    QCOMPARE(value(w, "AccountQuantity"), QStringLiteral("null"));
}

// X is booked at 10 and costs 2. The difference is the count less the book, and its value is the
// difference times the cost: 8 - 10 = -2 and -4, 0 - 10 = -10 and -20, 12.5 - 10 = 2.5 and 5.
void TestCKCheckWindow::lineTakesTheBookAndTheCountGivesTheDifference_data()
{
    QTest::addColumn<QString>("counted");
    QTest::addColumn<QString>("difference");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("mixUnit");
    QTest::newRow("eight of ten") << "8" << "-2" << "-4" << "8个";
    QTest::newRow("none found") << "0" << "-10" << "-20" << "0个";
    QTest::newRow("more than booked") << "12.5" << "2.5" << "5" << "12.5个";
}

void TestCKCheckWindow::lineTakesTheBookAndTheCountGivesTheDifference()
{
    QFETCH(QString, counted);
    QFETCH(QString, difference);
    QFETCH(QString, amount);
    QFETCH(QString, mixUnit);
    TfrmCKCheck w;
    w.show();
    RUN_ACTION(w.bAdd);
    setStore(w);
    w.dtsDetail->first();
    // The line stays open in edit and the fields are set on the dataset, so the checks see the
    // figures right after each change, without a post.
    w.dtsDetail->edit();
    w.dtsDetail->setValue(QStringLiteral("GoodsCode"), QStringLiteral("x"));
    QCOMPARE(value(w, "AccountQuantity"), QStringLiteral("10"));
    // A new line starts at a count of 0, so before anything is counted it shows the whole book as
    // short: 0 - 10 = -10, worth -20.
    QCOMPARE(value(w, "RealQuantity"), QStringLiteral("0"));
    QCOMPARE(value(w, "Quantity"), QStringLiteral("-10"));
    QCOMPARE(value(w, "CKPrice"), QStringLiteral("2"));
    QCOMPARE(value(w, "CKAmount"), QStringLiteral("-20"));
    w.dtsDetail->setValue(QStringLiteral("RealQuantity"), Decimal::fromString(counted).toVariant());
    QCOMPARE(value(w, "Quantity"), difference);
    QCOMPARE(value(w, "CKAmount"), amount);
    QCOMPARE(value(w, "UnitQuantity"), counted);
    QCOMPARE(value(w, "MixUnit"), mixUnit);
    QVERIFY(boxes->asked.isEmpty());   // a count of 0 is no refusal here
}

void TestCKCheckWindow::bigUnitCountsInBaseUnits()
{
    TfrmCKCheck w;
    w.show();
    RUN_ACTION(w.bAdd);
    setStore(w);
    countLine(w, 0, "x", nullptr);
    w.dtsDetail->first();
    // The unit picker lists the goods' units; the clerk takes the box.
    steps << [this](QDialog* d) {
        auto* picker = qobject_cast<TfrmSelectUnit*>(d);
        QVERIFY(picker);
        seenTitles << d->windowTitle();
        QVERIFY(picker->dtsSelectUnit->locate(QStringLiteral("UnitName"), QStringLiteral("箱")));
        picker->dbgSelectUnitDblClick();
    };
    w.dtsDetail->edit();
    // This call opens the picker and comes back when it has closed, so the step above has to be
    // queued first.
    w.dtsDetail->setValue(QStringLiteral("Unit"), QStringLiteral("箱"));
    QCOMPARE(shown, 1);
    // The rate is units per base piece: 1 / 10 = 0.1 for a box of 10. Two boxes are then 2 / 0.1 =
    // 20 pieces, 10 more than booked and worth 20 at cost 2.
    QCOMPARE(value(w, "UnitRate"), QStringLiteral("0.1"));
    w.dtsDetail->setValue(QStringLiteral("UnitQuantity"), 2);
    QCOMPARE(value(w, "RealQuantity"), QStringLiteral("20"));
    QCOMPARE(value(w, "Quantity"), QStringLiteral("10"));
    QCOMPARE(value(w, "CKAmount"), QStringLiteral("20"));
    QCOMPARE(value(w, "MixUnit"), QStringLiteral("2箱"));
}

void TestCKCheckWindow::scanRaisesTheCount()
{
    TfrmCKCheck w;
    w.show();
    RUN_ACTION(w.bAdd);
    setStore(w);
    // Both scans carry the same bar code and have to add up on one line: 3 + 4 = 7 counted, 7 - 10
    // = -3, worth -6.
    for (const char* qty : {"3", "4"}) {
        w.suiEdtBarcode->setText(QStringLiteral("6900001"));
        w.suiEdtBarcodeQty->setText(QString::fromLatin1(qty));
        w.AddGoodsByBarcode();
    }
    QVERIFY(w.dtsDetail->locate(QStringLiteral("GoodsNo"), QStringLiteral("X")));
    QCOMPARE(value(w, "AccountQuantity"), QStringLiteral("10"));
    QCOMPARE(value(w, "RealQuantity"), QStringLiteral("7"));
    QCOMPARE(value(w, "Quantity"), QStringLiteral("-3"));
    QCOMPARE(value(w, "CKAmount"), QStringLiteral("-6"));
}

void TestCKCheckWindow::importReadsTheCountedQuantity()
{
    TfrmCKCheck w;
    w.show();
    RUN_ACTION(w.bAdd);
    setStore(w);
    // Replaced by a function that returns a fixed path, so the import does not wait for a file to
    // be chosen.
    w.opgImport = [](QWidget*) { return QStringLiteral(BRIMTEK_SOURCE_DIR "/tests/fixtures/import/stocktaking.xlsx"); };
    w.btAAClick();
    QVERIFY2(boxes->asked.isEmpty(), qPrintable(lastBox()));
    QVERIFY(w.dtsDetail->locate(QStringLiteral("GoodsNo"), QStringLiteral("G1")));
    QCOMPARE(value(w, "AccountQuantity"), QStringLiteral("5"));
    QCOMPARE(value(w, "RealQuantity"), QStringLiteral("12"));   // the sheet's 数量 99 is not the count
    // 12 counted less 5 booked is 7, and 7 × 4, the cost of G1, is 28. Had the sheet's 99 been
    // read, the difference would be 94.
    QCOMPARE(value(w, "Quantity"), QStringLiteral("7"));
    QCOMPARE(value(w, "CKAmount"), QStringLiteral("28"));
    QCOMPARE(value(w, "Memo"), QStringLiteral("counted"));
}

// X is counted as 4 first and as 6 the second time, against a book of 10. Adding up and replacing
// both keep the second line, with 4 + 6 = 10 and difference 0, or with 6 and difference -4.
// Cancelling keeps the first line at 4, difference -6. The choice is the item passed to
// answerChoice().
void TestCKCheckWindow::goodsEnteredTwice_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("difference");
    QTest::newRow("added up") << 0 << "2:10" << "0";
    QTest::newRow("replaced") << 1 << "2:6" << "-4";
    QTest::newRow("cancelled") << -1 << "1:4" << "-6";
}

void TestCKCheckWindow::goodsEnteredTwice()
{
    QFETCH(int, choice);
    QFETCH(QString, lines);
    QFETCH(QString, difference);
    TfrmCKCheck w;
    w.show();
    RUN_ACTION(w.bAdd);
    setStore(w);
    countLine(w, 0, "x", "4");
    QCOMPARE(shown, 0);
    answerChoice(choice);
    countLineInOneEdit(w, 1, "x", "6");
    QCOMPARE(shown, 1);
    QCOMPARE(seenTitles, QStringList{QStringLiteral("选择操作方式")});
    QCOMPARE(goodsLines(w), lines);
    QVERIFY(w.dtsDetail->locate(QStringLiteral("GoodsNo"), QStringLiteral("X")));
    QCOMPARE(value(w, "Quantity"), difference);
    // The surviving line is saved alone.
    RUN_ACTION(w.bSave);
    QVERIFY(!w.bSave->isEnabled());
    // One row: neither the line given up nor a blank one may reach the table.
    QCOMPARE(scalar("select count(*) from CKCheckDetail"), QStringLiteral("1"));
    QCOMPARE(scalar("select Quantity from CKCheckDetail"), difference);
}

// ---------------------------------------------------------------- save, audit

void TestCKCheckWindow::savedAuditedAndUnAudited()
{
    TfrmCKCheck w;
    w.show();
    const QString no = saveCount(w);
    QVERIFY(!no.isEmpty());
    QCOMPARE(scalar("select Amount from CKCheck where OrderNo = ?", {no}), QStringLiteral("-4"));
    // The begin time is there once the document is saved, while the end time waits for the audit
    // and is emptied again by the un-audit.
    QVERIFY(!w.suidbBeginTime->text().isEmpty());
    QVERIFY(w.suidbEndTime->text().isEmpty());
    QVERIFY(!w.suidbBeginTime->isEnabled());

    answerChoice(0);
    RUN_ACTION(w.bCheck);
    QCOMPARE(seenTitles, QStringList{QStringLiteral("选择盘点方式")});
    // The audit books the saved difference of -2 onto the stock: 10 - 2 = 8.
    QCOMPARE(stock("X"), QStringLiteral("8"));
    QCOMPARE(stock("Y"), QStringLiteral("2"));   // a partial count leaves Y alone
    QCOMPARE(scalar("select CheckFlag from CKCheck where OrderNo = ?", {no}), QStringLiteral("1"));
    QVERIFY(!w.suidbEndTime->text().isEmpty());
    QVERIFY(w.imgCheck->isVisibleTo(&w));
    QCOMPARE(auditLogLines(true), 1);
    QVERIFY(w.bUnCheck->isEnabled());

    RUN_ACTION(w.bUnCheck);
    QCOMPARE(stock("X"), QStringLiteral("10"));
    QCOMPARE(scalar("select CheckFlag from CKCheck where OrderNo = ?", {no}), QStringLiteral("0"));
    QVERIFY(w.suidbEndTime->text().isEmpty());
    QVERIFY(!w.imgCheck->isVisibleTo(&w));
}

void TestCKCheckWindow::cancelledMethodChangesNothing()
{
    TfrmCKCheck w;
    w.show();
    const QString no = saveCount(w);
    // Read before the audit is tried, so the comparison below can show that the cancelled attempt
    // wrote no new begin time.
    const QString begin = scalar("select BeginTime from CKCheck where OrderNo = ?", {no});
    answerChoice(-1);
    RUN_ACTION(w.bCheck);
    // Proves that the dialog came up; otherwise the untouched stock would tell nothing about
    // cancelling.
    QCOMPARE(shown, 1);
    QCOMPARE(stock("X"), QStringLiteral("10"));
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from CKCheck where OrderNo = ?", {no}), QStringLiteral("0"));
    QCOMPARE(scalar("select BeginTime from CKCheck where OrderNo = ?", {no}), begin);
    QVERIFY(!w.imgCheck->isVisibleTo(&w));
    QCOMPARE(auditLogLines(true), 0);
    QCOMPARE(auditLogLines(false), 0);
    QVERIFY(boxes->asked.isEmpty());
}

void TestCKCheckWindow::fullCountRefusedKeepsTheDocument()
{
    TfrmCKCheck w;
    w.show();
    const QString no = saveCount(w);
    // Since the count, 9 of X left the store: taking 2 more would leave it at −1.
    ExecPlain(db(), "update CKCurrStore set Quantity = 1 where GoodsNo = 'X'");
    // Item 1 is the full count, which also adds lines for goods that were not counted and clears
    // their stock. The refusal has to leave none of that behind: still one detail row, and Y still
    // at 2.
    answerChoice(1);
    RUN_ACTION(w.bCheck);
    QVERIFY2(lastBox().contains(QStringLiteral("商品甲")), qPrintable(lastBox()));
    QCOMPARE(scalar("select count(*) from CKCheckDetail where OrderNo = ?", {no}), QStringLiteral("1"));
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from CKCheck where OrderNo = ?", {no}), QStringLiteral("0"));
    QCOMPARE(stock("X"), QStringLiteral("1"));
    QCOMPARE(stock("Y"), QStringLiteral("2"));
    QCOMPARE(auditLogLines(false), 1);
    QCOMPARE(goodsLines(w), QStringLiteral("1:8"));

    // With the stock back, the full count appends Y and G1 and clears them.
    ExecPlain(db(), "update CKCurrStore set Quantity = 10 where GoodsNo = 'X'");
    answerChoice(1);
    RUN_ACTION(w.bCheck);
    // X's own line plus one for Y, booked at 2, and one for G1, booked at 5. Their count is 0, so
    // their stock goes to 0, and the window has to list the added lines too, as 2:0 and 3:0.
    QCOMPARE(scalar("select count(*) from CKCheckDetail where OrderNo = ?", {no}), QStringLiteral("3"));
    QCOMPARE(stock("X"), QStringLiteral("8"));
    QCOMPARE(stock("Y"), QStringLiteral("0"));
    QCOMPARE(stock("G1"), QStringLiteral("0"));
    QCOMPARE(goodsLines(w), QStringLiteral("1:8,2:0,3:0"));
}

void TestCKCheckWindow::saveRefusals_data()
{
    QTest::addColumn<bool>("store");
    QTest::addColumn<bool>("line");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no store") << false << true << "【盘点仓库】不能为空！" << "suidbStoreName";
    QTest::newRow("no line") << true << false << "单据明细不能为空！" << "dbgDetail";
}

void TestCKCheckWindow::saveRefusals()
{
    QFETCH(bool, store);
    QFETCH(bool, line);
    QFETCH(QString, text);
    QFETCH(QString, focus);
    TfrmCKCheck w;
    w.show();
    // Where the focus lands is part of this test, so the window is made the active one first.
    QApplication::setActiveWindow(&w);
    RUN_ACTION(w.bAdd);
    if (line)
        countLine(w, 0, "x", "1");
    if (store)
        setStore(w);
    // Typing the goods without a store has already raised the request to choose one, so the boxes
    // are emptied to leave just the save's own message.
    boxes->clear();
    RUN_ACTION(w.bSave);
    QCOMPARE(lastBox(), text);
    QVERIFY(w.bSave->isEnabled());
    QCOMPARE(scalar("select count(*) from CKCheck"), QStringLiteral("0"));
    QVERIFY(w.focusWidget());
    QCOMPARE(w.focusWidget()->objectName(), focus);
}

void TestCKCheckWindow::noRedReversal()
{
    TfrmCKCheck w;
    w.show();
    saveCount(w);
    answerChoice(0);
    // Audited first, because the reversal has to stay off even in the state where un-audit is
    // offered.
    RUN_ACTION(w.bCheck);
    QVERIFY(!w.bRed->isEnabled());
    QVERIFY(!w.suitbRed->isVisibleTo(&w));
    for (QAction* a : w.suiOrderMenu->actions())
        QVERIFY2(!(a->isVisible() && a->text() == QStringLiteral("冲红")), "the menu offers a red reversal");
    QCOMPARE(scalar("select count(*) from CKCheck"), QStringLiteral("1"));
}

void TestCKCheckWindow::dialogsStartUnanswered_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("items");
    // The order of the items carries meaning: answerChoice() passes on the position, so 0 stands
    // for the partial count or adding up and 1 for the full count or replacing. Swapping the texts
    // alone would make a clerk who asks for a partial count clear the uncounted stock.
    QTest::newRow("method") << "method" << "选择盘点方式"
                            << QStringList{"商品部分盘点（没有盘到的商品库存保持不变）", "商品全部盘点（没有盘到的商品库存清为零）"};
    QTest::newRow("options") << "options" << "选择操作方式" << QStringList{"累加原来的盘点数量", "覆盖原来的盘点数量"};
}

void TestCKCheckWindow::dialogsStartUnanswered()
{
    QFETCH(QString, dialog);
    QFETCH(QString, title);
    QFETCH(QStringList, items);
    std::unique_ptr<TStockTakingChoice> d;
    if (dialog == QLatin1String("method"))
        d = std::make_unique<TfrmCheckMethod>();
    else
        d = std::make_unique<TfrmCKCheckOptions>();
    // A value that is no valid answer, set to show that show() resets the result and an earlier
    // answer cannot pass for a new one.
    d->intResult = 7;
    d->show();
    QCOMPARE(d->intResult, -1);   // shown: nothing chosen yet
    QCOMPARE(d->windowTitle(), title);
    QStringList texts;
    for (QRadioButton* b : d->items())
        texts << b->text();
    QCOMPARE(texts, items);
    // The first item is marked from the start, yet intResult stays at -1 until OK is clicked: a
    // marked button alone is no answer.
    QCOMPARE(d->itemIndex(), 0);
    d->setItemIndex(1);
    d->btnOK->click();
    QCOMPARE(d->intResult, 1);
    // The same dialog is used again after the answer 1; cancelling has to end at -1 and not at
    // that old answer.
    d->show();
    d->btnCancel->click();
    QCOMPARE(d->intResult, -1);
}

// ---------------------------------------------------------------- picker, command, print-out

void TestCKCheckWindow::pickerMenuCommandAndPrintout()
{
    const MainCommand* c = FindMainCommand(QStringLiteral("NCKCheck"));
    QVERIFY(c);
    QCOMPARE(QLatin1String(c->target), QLatin1String("TfrmCKCheck"));
    QVERIFY(!MissingWindowClasses().contains(QStringLiteral("TfrmCKCheck")));
    // Checks just which class the factory builds; this window is not shown and takes no part in
    // the rest.
    std::unique_ptr<QWidget> opened(WindowFactoryFor(QStringLiteral("TfrmCKCheck"))(nullptr, WindowHandOver{}));
    QCOMPARE(QLatin1String(opened->metaObject()->className()), QLatin1String("TfrmCKCheck"));

    TfrmCKCheck saver;
    saver.show();
    const QString no = saveCount(saver);
    QVERIFY(!no.isEmpty());

    // A second window fetches what the first one saved, so the lines it shows have to come from
    // the tables.
    TfrmCKCheck w;
    w.show();
    QString caption;
    steps << [&](QDialog* d) {
        auto* picker = qobject_cast<TfrmRootSelectOrder*>(d);
        QVERIFY(picker);
        caption = d->windowTitle();
        QCOMPARE(picker->rowCount(), 1);
        picker->setCurrentRow(0);
        picker->btSelectClick();
    };
    RUN_ACTION(w.bQuery);
    QCOMPARE(caption, QStringLiteral("选择盘点单（方法一）"));
    QCOMPARE(w.shownOrderNo(), no);
    QCOMPARE(goodsLines(w), QStringLiteral("1:8"));

    InstallReportHooks();
    QList<report::PreparedReport> printed;
    // Both hooks collect into a list local to this function, so they must not fire after it has
    // returned.
    report::SetReportOutputHooks({[&](const report::PreparedReport& r) { printed << r; },
                                  [&](const report::PreparedReport& r) { printed << r; }});
    GPrintPreview = true;
    // The lowest number decides if several reports are marked as default, and a query without a
    // result would give 0, which the next check catches.
    const int reportNo =
        ScalarQuery(db(), "select ReportNo from XTReport where ModuleNo = 'frmCKCheck' and IsDefault = 1 order by ReportNo limit 1").toInt();
    QVERIFY(reportNo > 0);
    w.LoadPrintMenu();
    QAction* item = nullptr;
    for (QAction* a : w.suiPrintMenu->actions())
        if (a->objectName() == QStringLiteral("Pm%1").arg(reportNo))
            item = a;
    QVERIFY(item);
    w.PrintMenuClick(item);
    QCOMPARE(printed.size(), 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("check.pdf"));
    QString error;
    QVERIFY2(report::WriteReportPdf(printed.first(), pdf, &error), qPrintable(error));
    const QString text = testsupport::PdfText(pdf);
    // -4.00 is the value of the difference, (8 - 10) × 2, and no is the number the save gave to
    // the document.
    for (const QString& e : {QStringLiteral("盘点单"), QStringLiteral("一号仓"), QStringLiteral("商品甲"), no,
                             QStringLiteral("-4.00")})
        QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral(" missing in:\n") + text));
}

BRIMTEK_QTEST_MAIN(TestCKCheckWindow)
#include "tst_ckcheck.moc"
