// The stock document windows over a fresh account set: the transfer's checks, line
// arithmetic and its audit, refusal, red reversal (the window then shows the red copy,
// or stays on the document when the reversal is refused) and un-audit; the other
// in/out type list by direction; the assembly and dismantling header (store first,
// components from the bill of materials, scaled with the quantity); the loss audited
// and taken back; cost columns masked for an operator without "CostPriceView"; the
// pickers and menu commands of the six documents; each default print-out printed; the
// operator's stamps stored as the operator's record holds them in either language, shown
// and printed in the current one.
#include "ActionRun.h"
#include "CurrentSession.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "LoginService.h"
#include "GridTyping.h"
#include "Main/MainCommands.h"
#include "PdfText.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "ReportEngine.h"
#include "ReportHooks.h"
#include "ReportOutput.h"
#include "RootSelectOrder.h"
#include "BaseData.h"
#include "SqlUtil.h"
#include "StockFixture.h"
#include "TestServer.h"
#include "WindowHandOver.h"
#include "stock/AssemblyBill.h"
#include "stock/StockDocuments.h"
#include "posting/DocumentKind.h"
#include "posting/DocumentStore.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Both members are Latin-1 literals, converted with fromLatin1 before typing. The quantity is text
// because it is sent to the grid as key strokes, not set as a number.
struct StockWinLine {
    const char* goods;
    const char* quantity;
};

} // namespace

// One object serves the whole run, while QtTest calls init and cleanup around every test and every
// data row. A row therefore starts on a newly opened fixture holding the same goods and stores,
// but the members declared here and the program's globals carry over unless something resets them.
class TestStockWindows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void lineTypedByKeysIsSaved_data();
    void lineTypedByKeysIsSaved();

    void transferRefusesTheSameStore();
    void transferLineTakesPricesAndComputesValues();
    void transferAuditedRefusedReversedAndUnAudited();
    void refusedReversalStaysOnTheDocument();
    void textTheColumnCannotTakeIsRefusedNamingItsField_data();
    void textTheColumnCannotTakeIsRefusedNamingItsField();
    void otherInOutTypesFollowTheDirection_data();
    void otherInOutTypesFollowTheDirection();
    void otherInOutWithoutDirectionIsRefused();
    void assemblyGoodsNeedsTheStoreFirst_data();
    void assemblyGoodsNeedsTheStoreFirst();
    void assemblyComponentsScaleWithTheQuantity();
    void assemblyQuantityTypedByKeys();
    void assemblySavedAndAudited();
    void madeGoodsLinesWithoutCostStoredAsTheWindowStoresThem_data();
    void madeGoodsLinesWithoutCostStoredAsTheWindowStoresThem();
    void dismantlingShortOfStockNamesTheGoodsAndItsStock();
    void lossAuditedAndUnAudited();
    void costColumnsMaskedWithoutTheRight_data();
    void costColumnsMaskedWithoutTheRight();
    void pickerOpensTheChosenDocument_data();
    void pickerOpensTheChosenDocument();
    void menuCommandsOpenTheWindows_data();
    void menuCommandsOpenTheWindows();
    void defaultPrintoutsPrint_data();
    void defaultPrintoutsPrint();
    void operatorStampsAreTheRecordsName_data();
    void operatorStampsAreTheRecordsName();

private:
    QSqlDatabase& db() { return fx.db(); }
    // The value comes back as text, so numbers from the database are compared with string literals
    // throughout, for example "0" for an empty count.
    QString scalar(const QString& sql, const QVariantList& values = {}) { return fx.scalar(sql, values); }
    QString stock(const char* goods, const char* store) { return fx.stock(goods, store); }
    // Header values written as a lookup writes them (no lookup runs).
    static void setHeader(TfrmRootOrder& w, const QList<QPair<const char*, QVariant>>& values) { StockFixture::setHeader(w, values); }
    // Goods lines typed into the grid by keys: the goods code (the goods entry fills the
    // line at the goods' cost), then the quantity.
    void typeLines(TfrmRootOrder& w, const QList<StockWinLine>& lines)
    {
        // Typing starts at row 0 whatever the document already holds. A second call on the same
        // document begins at the first row again and does not continue below the existing lines.
        int row = 0;
        for (const StockWinLine& l : lines) {
            const QString goods = QString::fromLatin1(l.goods);
            // The code is typed in lower case because init gives each goods a code that is its
            // number in lower case ("g" for "G"). A failing QVERIFY here leaves this helper but
            // not the calling test, which carries on with the lines typed so far.
            QVERIFY(testsupport::TypeGoodsLine(w.dbgDetail, row, goods.toLower(), QString::fromLatin1(l.quantity)));
            // Reading back the upper-case number shows that the typed code was looked up and not
            // merely kept as text.
            QCOMPARE(w.dtsDetail->valueAt(row, w.dtsDetail->fieldIndex(QStringLiteral("GoodsNo"))).toString(), goods);
            ++row;
        }
    }
    // A new transfer of the lines from S1 to S2, saved; its number (empty: not saved).
    QString saveTransfer(TfrmCKMove& w, const QList<StockWinLine>& lines, const char* in = "S2")
    {
        RUN_ACTION(w.bAdd);
        // The in-store's name stays the same whatever number is passed. With "S1" the two names
        // differ and only the numbers are equal, so the same-store refusal is shown to depend on
        // the numbers.
        setHeader(w, {{"OutStoreNo", QStringLiteral("S1")}, {"OutStoreName", QStringLiteral("一号仓")},
                      {"InStoreNo", QString::fromLatin1(in)}, {"InStoreName", QStringLiteral("二号仓")}});
        typeLines(w, lines);
        RUN_ACTION(w.bSave);
        // A save button that is still enabled is taken as the sign of a refused save. Callers read
        // an empty result as "not saved" and find the reason in lastBox().
        return w.bSave->isEnabled() ? QString() : w.shownOrderNo();
    }
    QString lastBox() const { return fx.lastBox(); }
    // Gives one numeric field of the lines as a comma-separated list in row order. The components
    // of P, 2 A and 1 B, read "2,1", and a document without goods lines gives an empty string.
    QString lineValues(TfrmRootOrder& w, const char* field)
    {
        QStringList out;
        for (int r = 0; r < w.dtsDetail->recordCount(); ++r) {
            // Rows without a goods number, such as a blank row kept for typing, are left out.
            // Otherwise they would add entries to the list and break the comparison.
            if (w.dtsDetail->valueAt(r, w.dtsDetail->fieldIndex(QStringLiteral("GoodsNo"))).toString().isEmpty())
                continue;
            // Normalising removes the field's scale from the comparison, so expected values can be
            // written plainly as "8", "22.5" or "-2".
            out << Decimal::fromVariant(w.dtsDetail->valueAt(r, w.dtsDetail->fieldIndex(QLatin1String(field))))
                       .normalized()
                       .toNormalizedString();
        }
        return out.join(QLatin1Char(','));
    }
    QString headerValue(TfrmRootOrder& w, const char* field)
    {
        return Decimal::fromVariant(w.dtsMain->value(QLatin1String(field))).normalized().toNormalizedString();
    }
    // Builds the window from its module name, so one data-driven test can run over several
    // documents. Callers needing the members of assembly and dismantling cast the result.
    std::unique_ptr<TfrmRootOrderBill> makeWindow(const QString& module)
    {
        if (module == QLatin1String("frmInitStoreGoods"))
            return std::make_unique<TfrmInitStoreGoods>();
        if (module == QLatin1String("frmCKMove"))
            return std::make_unique<TfrmCKMove>();
        if (module == QLatin1String("frmCKOtherInOut"))
            return std::make_unique<TfrmCKOtherInOut>();
        if (module == QLatin1String("frmCKCombine"))
            return std::make_unique<TfrmCKCombine>();
        if (module == QLatin1String("frmCKDepart"))
            return std::make_unique<TfrmCKDepart>();
        // Every name not matched above ends here, so a misspelt module in a data row gives the
        // loss window and not an error. A new document kind needs its own branch before this line.
        return std::make_unique<TfrmCKLose>();
    }
    // One stored, unaudited document of each kind with one line of G (2 at cost 5).
    void insertDocuments()
    {
        // The rows go straight into the tables, so no check or calculation of the windows runs and
        // the totals have to agree by hand. G is 2 x 5 = 10 at cost and 2 x 8 = 16 at the
        // transfer's price. The assembly and the dismantling hold the components of P instead: 2 A
        // at 3 and 1 B at 4, 6 + 4 = 10. No CheckFlag is given, which leaves the documents
        // unaudited.
        ExecPlain(db(),
                  "insert into CKInitStore (OrderNo, OrderDate, StoreNo, CKAmount, Operator, Memo) values "
                  "('QC-1', now(), 'S1', 10, '操作员001', '期初');"
                  "insert into CKInitStoreDetail (OrderNo, SerialNo, GoodsNo, Quantity, Unit, Price, CKPrice, CKAmount) values "
                  "('QC-1', 1, 'G', 2, '个', 5, 5, 10);"
                  "insert into CKMove (OrderNo, OrderDate, OutStoreNo, InStoreNo, Amount, CKAmount, Operator) values "
                  "('DB-1', now(), 'S1', 'S2', 16, 10, '操作员001');"
                  "insert into CKMoveDetail (OrderNo, SerialNo, GoodsNo, Quantity, Unit, Price, Amount, CKPrice, CKAmount) values "
                  "('DB-1', 1, 'G', 2, '个', 8, 16, 5, 10);"
                  "insert into CKOtherInOut (OrderNo, OrderDate, InOutFlag, InOutTypeNo, StoreNo, CKAmount, Operator) values "
                  "('QT-1', now(), 1, 2, 'S1', 10, '操作员001');"
                  "insert into CKOtherInOutDetail (OrderNo, SerialNo, GoodsNo, Quantity, Unit, CKPrice, CKAmount) values "
                  "('QT-1', 1, 'G', 2, '个', 5, 10);"
                  "insert into CKCombine (OrderNo, OrderDate, StoreNo, GoodsNo, Quantity, CKPrice, CKAmount, Operator) values "
                  "('ZZ-1', now(), 'S1', 'P', 1, 10, 10, '操作员001');"
                  "insert into CKCombineDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) values "
                  "('ZZ-1', 1, 'A', 2, 3, 6), ('ZZ-1', 2, 'B', 1, 4, 4);"
                  "insert into CKDepart (OrderNo, OrderDate, StoreNo, GoodsNo, Quantity, CKPrice, CKAmount, Operator) values "
                  "('CX-1', now(), 'S1', 'P', 1, 10, 10, '操作员001');"
                  "insert into CKDepartDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) values "
                  "('CX-1', 1, 'A', 2, 3, 6), ('CX-1', 2, 'B', 1, 4, 4);"
                  "insert into CKLose (OrderNo, OrderDate, StoreNo, CKAmount, Operator) values "
                  "('BS-1', now(), 'S1', 10, '操作员001');"
                  "insert into CKLoseDetail (OrderNo, SerialNo, GoodsNo, Quantity, Unit, CKPrice, CKAmount) values "
                  "('BS-1', 1, 'G', 2, '个', 5, 10)");
    }

    // The document's default printout, printed from the window: the texts of its
    // first page (empty when nothing printed).
    QStringList printDefault(TfrmRootOrderBill& w, const QString& module)
    {
        InstallReportHooks();
        // The list is a member and may still hold a report from an earlier test or row, which
        // would upset the count at the end.
        printed.clear();
        // Both output hooks append to the same list, so the report is caught whichever of them the
        // print run calls, and a document printed twice shows up as two entries.
        report::SetReportOutputHooks({[this](const report::PreparedReport& r) { printed << r; },
                                      [this](const report::PreparedReport& r) { printed << r; }});
        GPrintPreview = true;
        // A module has two default reports, a Chinese and an English one. The lowest number is
        // taken so that the choice is the same on each run.
        const int reportNo =
            ScalarQuery(db(), "select ReportNo from XTReport where ModuleNo = ? and IsDefault = 1 order by ReportNo limit 1", {module}).toInt();
        // The menu has to be loaded before its actions are searched. An entry is recognised by its
        // object name, "Pm" followed by the report number, so report 12 would be "Pm12".
        w.LoadPrintMenu();
        for (QAction* a : w.suiPrintMenu->actions())
            if (a->objectName() == QStringLiteral("Pm%1").arg(reportNo))
                w.PrintMenuClick(a);
        // Anything but exactly one captured report gives an empty list. A missing menu entry, a
        // print that did not happen and a double print therefore all fail the caller's check for
        // texts.
        return printed.size() == 1 ? printed.first().pageTexts(0) : QStringList();
    }

    // Has to stay above dm and boxes: members are initialised in the order of their declaration,
    // and those two refer to parts of this one.
    StockFixture fx;
    // A reference to the fixture's pointer, not a copy of the pointer's target, so it follows the
    // fixture when open() puts a new object in place for the next test.
    std::unique_ptr<TDMFM>& dm = fx.dm;
    std::unique_ptr<RecordingMessageBoxes>& boxes = fx.boxes;
    // Filled by the lambdas passed to SetReportOutputHooks, which hold this test object. Whoever
    // prints clears it first.
    QList<report::PreparedReport> printed;
    // Counts the dialogs that reach the modal runner set in pickerOpensTheChosenDocument.
    int ran = 0;
};

void TestStockWindows::init()
{
    // When init fails, QtTest skips the test function, so no test goes on without its database.
    QVERIFY(fx.open());
    // G: a plain goods; P: assembled from 2 A (cost 3) and 1 B (cost 4).
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, SRefPrice, BaseUnit, CombineFlag) values "
                    "('G', 'g', '商品甲', 5, 8, '个', 0), ('A', 'a', '零件甲', 3, 0, '个', 0), "
                    "('B', 'b', '零件乙', 4, 0, '个', 0), ('P', 'p', '成品甲', 0, 0, '台', 1);"
                    "insert into JBGoodsCombine (GoodsNo, CGoodsNo, Quantity) values ('P', 'A', 2), ('P', 'B', 1);"
                    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', 's1', '一号仓'), ('S2', 's2', '二号仓')");
    // The test object outlives a data row. Without this the second picker row would count 2
    // dialogs where it expects 1.
    ran = 0;
}

void TestStockWindows::cleanup()
{
    // The language is a program-wide global that operatorStampsAreTheRecordsName changes. It is
    // put back here and not at the end of that test because cleanup also runs after a failed
    // check. The other tests compare Chinese messages and would otherwise depend on the order of
    // running.
    GLanguageFlag = 0;
    fx.close();
}

// ---------------------------------------------------------------- transfer

void TestStockWindows::transferRefusesTheSameStore()
{
    TfrmCKMove w;
    w.show();
    // An empty number means that the save button stayed enabled, so the new document is still open
    // for correction.
    QVERIFY(saveTransfer(w, {{"G", "1"}}, "S1").isEmpty());
    QCOMPARE(lastBox(), QStringLiteral("调出仓库与调入仓库不能相同！"));
    QCOMPARE(scalar("select count(*) from CKMove"), QStringLiteral("0"));
    // The in-store is the one to correct.
    QCOMPARE(w.focusWidget(), static_cast<QWidget*>(w.suidbInStoreName));
}

void TestStockWindows::transferLineTakesPricesAndComputesValues()
{
    TfrmCKMove w;
    w.show();
    RUN_ACTION(w.bAdd);
    // The goods entry fills the line from the typed code.
    QVERIFY(testsupport::TypeIntoCell(w.dbgDetail, 0, QStringLiteral("GoodsCode"), QStringLiteral("g")));
    // value() reads the current record, so the data set is put on the first line before its goods
    // number is read.
    w.dtsDetail->first();
    QCOMPARE(w.dtsDetail->value(QStringLiteral("GoodsNo")).toString(), QStringLiteral("G"));
    QCOMPARE(headerValue(w, "OrderNo").isEmpty(), false);
    QCOMPARE(lineValues(w, "Price"), QStringLiteral("8"));     // the sale reference price
    QCOMPARE(lineValues(w, "CKPrice"), QStringLiteral("5"));   // the cost price
    // The quantity drives both values of the line: 3 x 8 = 24 at the sale price and 3 x 5 = 15 at
    // cost.
    QVERIFY(testsupport::TypeIntoCell(w.dbgDetail, 0, QStringLiteral("Quantity"), QStringLiteral("3")));
    QCOMPARE(lineValues(w, "Amount"), QStringLiteral("24"));
    QCOMPARE(lineValues(w, "CKAmount"), QStringLiteral("15"));
    // A price changed by hand recalculates the sale value alone, 3 x 7.5 = 22.5. The cost value
    // stays at 15 because it depends on CKPrice.
    QVERIFY(testsupport::TypeIntoCell(w.dbgDetail, 0, QStringLiteral("Price"), QStringLiteral("7.5")));
    QCOMPARE(lineValues(w, "Amount"), QStringLiteral("22.5"));
    QCOMPARE(lineValues(w, "CKAmount"), QStringLiteral("15"));
}

void TestStockWindows::transferAuditedRefusedReversedAndUnAudited()
{
    // Only S1 gets a stock row. The three transfers below all start from these 3 pieces: the first
    // moves nothing, and the second is taken back by its reversal before the third is saved.
    ExecPlain(db(), "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G', 'S1', 3)");
    TfrmCKMove w;
    w.show();

    // More than the out-store holds: refused naming the goods and its stock as a
    // delivery short of stock is, once, nothing moved.
    const QString tooMuch = saveTransfer(w, {{"G", "5"}});
    // Saving 5 out of a stock of 3 is accepted. The stock is examined at the audit, so an
    // unaudited transfer may ask for more than there is.
    QVERIFY(!tooMuch.isEmpty());
    // The boxes recorded so far are dropped, so the count that follows covers the audit alone.
    boxes->clear();
    RUN_ACTION(w.bCheck);
    QCOMPARE(boxes->messages().size(), 1);
    QCOMPARE(lastBox(), QStringLiteral("审核失败！出错原因：商品\"商品甲\" 的出库数量可能使库存变为负数！该商品当前库存为3"
                                       "\r\n\r\n如果允许负库存，请在帐套参数中设置。"));
    QCOMPARE(stock("G", "S1"), QStringLiteral("3"));
    QCOMPARE(stock("G", "S2"), QStringLiteral("0"));
    QCOMPARE(w.shownOrderNo(), tooMuch);
    // The coalesce makes a flag that is null and a flag that is 0 both count as unaudited.
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from CKMove where OrderNo = ?", {tooMuch}), QStringLiteral("0"));

    // A transfer of 2, audited and reversed: the window shows the red copy.
    const QString no = saveTransfer(w, {{"G", "2"}});
    QVERIFY(!no.isEmpty());
    RUN_ACTION(w.bCheck);
    QCOMPARE(scalar("select CheckFlag from CKMove where OrderNo = ?", {no}), QStringLiteral("1"));
    // The 2 pieces leave S1 (3 - 2 = 1) and arrive in S2 in the same audit.
    QCOMPARE(stock("G", "S1"), QStringLiteral("1"));
    QCOMPARE(stock("G", "S2"), QStringLiteral("2"));
    QVERIFY(w.imgCheck->isVisibleTo(&w));
    QVERIFY(w.bRed->isEnabled());
    // The reversal asks for confirmation. The answer has to be queued before the action runs,
    // since the action does not return until the question is answered.
    boxes->answerNext(mrYes);
    RUN_ACTION(w.bRed);
    QCOMPARE(stock("G", "S1"), QStringLiteral("3"));
    QCOMPARE(stock("G", "S2"), QStringLiteral("0"));
    // The window has moved on to the new document, so the number is read again. The original's
    // number stays in `no` for the check of HasRed.
    const QString red = w.shownOrderNo();
    QVERIFY(red != no && !red.isEmpty());
    QCOMPARE(headerValue(w, "RedFlag"), QStringLiteral("1"));
    // The red copy carries the original's quantity with the opposite sign, which is how both
    // stores return to their former stock.
    QCOMPARE(lineValues(w, "Quantity"), QStringLiteral("-2"));
    QCOMPARE(scalar("select HasRed from CKMove where OrderNo = ?", {no}), QStringLiteral("1"));
    // A red copy is an end state: it can be neither reversed again nor un-audited.
    QVERIFY(!w.bRed->isEnabled());
    QVERIFY(!w.bUnCheck->isEnabled());

    // Un-audit instead of a reversal.
    const QString other = saveTransfer(w, {{"G", "2"}});
    RUN_ACTION(w.bCheck);
    QCOMPARE(stock("G", "S2"), QStringLiteral("2"));
    // Un-auditing books the stock back without a second document. The window stays on the same
    // number, the flag returns to 0 and the document can be edited again.
    RUN_ACTION(w.bUnCheck);
    QCOMPARE(stock("G", "S1"), QStringLiteral("3"));
    QCOMPARE(stock("G", "S2"), QStringLiteral("0"));
    QCOMPARE(scalar("select CheckFlag from CKMove where OrderNo = ?", {other}), QStringLiteral("0"));
    QCOMPARE(w.shownOrderNo(), other);
    QVERIFY(w.bEdit->isEnabled());
}

void TestStockWindows::refusedReversalStaysOnTheDocument()
{
    // With 3 in S1 the transfer of 2 can be audited and leaves 1 there, the figure that must still
    // stand after the refused reversal.
    ExecPlain(db(), "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G', 'S1', 3)");
    TfrmCKMove w;
    w.show();
    const QString no = saveTransfer(w, {{"G", "2"}});
    RUN_ACTION(w.bCheck);
    // What came into S2 has left it since: the reversal cannot take it back.
    ExecPlain(db(), "update CKCurrStore set Quantity = 0 where GoodsNo = 'G' and StoreNo = 'S2'");
    // The confirmation is answered with Yes, so the refusal comes from the stock check and not
    // from a cancelled question.
    boxes->answerNext(mrYes);
    RUN_ACTION(w.bRed);
    // Counting the error boxes alone keeps the question about the reversal out of the result.
    const QStringList errors = boxes->messagesOfKind(mbkError);
    QCOMPARE(errors.size(), 1);
    // The start of the message is enough here. It names the goods and the stock of 0 found in S2,
    // the store the reversal has to take from.
    QVERIFY2(errors.first().startsWith(QStringLiteral("冲红失败！出错原因：商品\"商品甲\" 的出库数量可能使库存变为负数！该商品当前库存为0")),
             qPrintable(errors.first()));
    QCOMPARE(w.shownOrderNo(), no);
    // One row means that no red copy was left behind. Together with the unset HasRed and the
    // unchanged S1 it shows that the refusal undid the whole reversal, not just the step that
    // failed.
    QCOMPARE(scalar("select count(*) from CKMove"), QStringLiteral("1"));
    QCOMPARE(scalar("select coalesce(HasRed, 0) from CKMove where OrderNo = ?", {no}), QStringLiteral("0"));
    QCOMPARE(stock("G", "S1"), QStringLiteral("1"));
    QVERIFY(w.bRed->isEnabled());
}

// A memo past its column, or half a character pasted into the header's memo or a
// line's: the save is refused naming the field as the clerk sees it (its label, its
// column title, the line), with the column's limit; nothing is stored and the document
// stays open for a correction, the keyboard on the value refused.
void TestStockWindows::textTheColumnCannotTakeIsRefusedNamingItsField_data()
{
    // The flags choose the way the text gets in: through the cell editor of the first line or
    // through the header's edit, by clipboard or by single keys.
    QTest::addColumn<bool>("inLine");    // the first line's memo cell, else the header's memo
    QTest::addColumn<bool>("pasted");    // pasted (half a character is never typed), else typed
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // 501 characters is the first length past the limit of 500 named in the message.
    QTest::newRow("memo past its column") << false << false << QString(501, QLatin1Char('m'))
                                          << QStringLiteral("保存失败！出错原因：【备注】内容太长，最多500个字符");
    // The limit counts characters, not bytes. These 501 characters take three bytes each in UTF-8,
    // 1503 in all, and the message still speaks of 500 characters.
    QTest::newRow("Chinese memo past its column") << false << true << QString(501, QChar(0x5b57))
                                                  << QStringLiteral("保存失败！出错原因：【备注】内容太长，最多500个字符");
    // 0xD83D is the first half of a surrogate pair. Without its second half it is no complete
    // character and has no valid UTF-8 form.
    QTest::newRow("half a character in the memo") << false << true << QStringLiteral("备") + QChar(0xD83D)
                                                  << QStringLiteral("保存失败！出错原因：【备注】含有无法保存的字符");
    QTest::newRow("half a character in a line's memo") << true << true << QString(QChar(0xDC00))
                                                       << QStringLiteral("保存失败！出错原因：第1行【备注】含有无法保存的字符");
}

void TestStockWindows::textTheColumnCannotTakeIsRefusedNamingItsField()
{
    QFETCH(bool, inLine);
    QFETCH(bool, pasted);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    ExecPlain(db(), "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G', 'S1', 3)");
    TfrmCKMove w;
    w.show();
    RUN_ACTION(w.bAdd);
    setHeader(w, {{"OutStoreNo", QStringLiteral("S1")}, {"OutStoreName", QStringLiteral("一号仓")},
                  {"InStoreNo", QStringLiteral("S2")}, {"InStoreName", QStringLiteral("二号仓")}});
    typeLines(w, {{"G", "1"}});
    // Set for every row, though the row that types its text does not use it.
    QGuiApplication::clipboard()->setText(text);
    if (inLine) {
        const QModelIndex cell = testsupport::GridCell(w.dbgDetail, 0, QStringLiteral("Memo"));
        QVERIFY(cell.isValid());
        w.dbgDetail->setFocus();
        w.dbgDetail->setCurrentIndex(cell);
        // F2 opens the cell's editor, which the view then returns as the cell's index widget. The
        // paste goes to that editor and not to the grid.
        QTest::keyClick(w.dbgDetail, Qt::Key_F2);
        QWidget* editor = w.dbgDetail->indexWidget(cell);
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Return);
        // Closing the editor may need queued events to be handled. The loop stops after 10 rounds,
        // so an editor that refuses to close fails the next check instead of hanging the test.
        for (int round = 0; round < 10 && w.dbgDetail->indexWidget(cell); ++round)
            QCoreApplication::processEvents();
        QVERIFY(!w.dbgDetail->indexWidget(cell));
        // The cell accepts the text unchanged. The refusal is the business of the save, as the
        // rest of the test shows.
        QCOMPARE(w.dtsDetail->valueAt(0, w.dtsDetail->fieldIndex(QStringLiteral("Memo"))).toString(), text);
    } else {
        QVERIFY(w.suidbMemo);
        w.suidbMemo->setFocus();
        if (pasted)
            QTest::keyClick(w.suidbMemo, Qt::Key_V, Qt::ControlModifier);
        else
            QTest::keyClicks(w.suidbMemo, text);
        // The edit has to hold the complete text. If it cut the memo at 500 characters, the save
        // would have nothing to refuse.
        QCOMPARE(w.suidbMemo->text(), text);
    }
    // The clerk has gone on elsewhere before saving with Ctrl+S: the refusal brings the
    // keyboard back to the value it names.
    w.activateWindow();
    // The application has a focus widget only while one of its windows is active, and the Ctrl+S
    // below is sent to that widget.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The focus goes to the control that is not under test. Otherwise finding it on the refused
    // value later would prove nothing.
    if (inLine)
        w.suidbMemo->setFocus();
    else
        w.dbgDetail->setFocus();
    boxes->clear();
    // Sent as a key press to the focused control and not through RUN_ACTION, because the state
    // under test includes Ctrl being held while the refusal moves the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    // Comparing the whole list checks the count as well as the wording: one refusal gives one box.
    // The next check adds that this box is an error box.
    QCOMPARE(boxes->messages(), QStringList{expected});
    QCOMPARE(boxes->messagesOfKind(mbkError), QStringList{expected});
    QCOMPARE(scalar("select count(*) from CKMove"), QStringLiteral("0"));
    // The lines are counted too, since a header refused after its lines had been written would
    // leave orphans behind.
    QCOMPARE(scalar("select count(*) from CKMoveDetail"), QStringLiteral("0"));
    QVERIFY(w.bSave->isEnabled());
    if (inLine) {
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(w.dbgDetail));
        QCOMPARE(w.dbgDetail->currentIndex(), testsupport::GridCell(w.dbgDetail, 0, QStringLiteral("Memo")));
        // Only that cell is marked, though Ctrl was down when the refusal moved there.
        QCOMPARE(w.dbgDetail->selectionModel()->selectedIndexes(), QModelIndexList{w.dbgDetail->currentIndex()});
    } else {
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(w.suidbMemo));
    }
    // Put right, the same document saves.
    if (inLine) {
        QVERIFY(testsupport::TypeIntoCell(w.dbgDetail, 0, QStringLiteral("Memo"), QStringLiteral("ok")));
    } else {
        // Selecting everything first makes the typed text replace the refused one instead of
        // adding to it.
        w.suidbMemo->selectAll();
        QTest::keyClicks(w.suidbMemo, QStringLiteral("ok"));
    }
    RUN_ACTION(w.bSave);
    QVERIFY(!w.bSave->isEnabled());
    QCOMPARE(scalar("select count(*) from CKMove"), QStringLiteral("1"));
    // No order number is needed in the query, because the refused attempts stored nothing and this
    // is the one document with its one line.
    QCOMPARE(scalar(inLine ? "select Memo from CKMoveDetail" : "select Memo from CKMove"), QStringLiteral("ok"));
}

// ---------------------------------------------------------------- other in and out

void TestStockWindows::otherInOutTypesFollowTheDirection_data()
{
    // The same number serves twice: it is the position in the direction list and the value stored
    // in InOutFlag, 0 for in and 1 for out.
    QTest::addColumn<int>("direction");
    QTest::addColumn<QStringList>("types");
    QTest::newRow("in") << 0 << QStringList{"其他入库", "赠品入库"};
    QTest::newRow("out") << 1 << QStringList{"其他出库", "赠品出库"};
}

void TestStockWindows::otherInOutTypesFollowTheDirection()
{
    QFETCH(int, direction);
    QFETCH(QStringList, types);
    TfrmCKOtherInOut w;
    w.show();
    RUN_ACTION(w.bAdd);
    QVERIFY(w.suiCmbStoreType->isEnabled());
    // The type cannot be picked before the direction, because the direction decides what the list
    // offers.
    QVERIFY(!w.suidblkbInOutType->isEnabled());
    // Choosing the other direction first: its types do not stay.
    w.suiCmbStoreType->setCurrentIndex(1 - direction);
    w.suiCmbStoreType->setCurrentIndex(direction);
    QVERIFY(w.suidblkbInOutType->isEnabled());
    QStringList shown;
    for (int i = 0; i < w.suidblkbInOutType->count(); ++i)
        shown << w.suidblkbInOutType->itemText(i);
    QCOMPARE(shown, types);

    // The chosen direction and type are what the document stores.
    w.suidblkbInOutType->setCurrentIndex(1);
    setHeader(w, {{"StoreNo", QStringLiteral("S1")}, {"StoreName", QStringLiteral("一号仓")}});
    typeLines(w, {{"G", "1"}});
    // The lines carry a price and its amount beside the cost.
    w.dtsDetail->setRecNo(0);
    // The data set has to be in edit mode before a value can be changed, and post() completes the
    // change to the line.
    w.dtsDetail->edit();
    w.dtsDetail->setValue(QStringLiteral("Price"), QStringLiteral("2.5"));
    w.dtsDetail->post();
    QStringList captions;
    for (const char* field : {"Price", "Amount"}) {
        const int c = w.dbgDetail->columnIndexOf(QLatin1String(field));
        // Both conditions are needed: a column may exist in the grid and still be hidden.
        QVERIFY2(c >= 0 && w.dbgDetail->column(c).visible, field);
        captions << w.dbgDetail->column(c).title;
    }
    QCOMPARE(captions, (QStringList{"单价", "金额"}));
    RUN_ACTION(w.bSave);
    QVERIFY2(!w.bSave->isEnabled(), qPrintable(lastBox()));
    const QString no = w.shownOrderNo();
    // Only the price was set. The amount, 1 x 2.5 = 2.5, was worked out from it before the line
    // was stored.
    QCOMPARE(scalar("select Amount from CKOtherInOutDetail where OrderNo = ?", {no}), QStringLiteral("2.5"));
    QCOMPARE(scalar("select InOutFlag from CKOtherInOut where OrderNo = ?", {no}), QString::number(direction));
    // The document stores the number of the type, so the join turns it back into the name the list
    // showed.
    QCOMPARE(scalar("select y.Name from CKOtherInOut a join JBSTInOutType y on y.STInOutTypeNo = a.InOutTypeNo "
                    "where a.OrderNo = ?",
                    {no}),
             types.at(1));
    // After the save the direction is locked, and both lists go on showing what was stored.
    QVERIFY(!w.suiCmbStoreType->isEnabled());
    QCOMPARE(w.suiCmbStoreType->currentIndex(), direction);
    QCOMPARE(w.suidblkbInOutType->currentText(), types.at(1));
}

void TestStockWindows::otherInOutWithoutDirectionIsRefused()
{
    TfrmCKOtherInOut w;
    w.show();
    RUN_ACTION(w.bAdd);
    // Store and goods line are filled in, which leaves the direction and the type open. The type
    // depends on the direction, and the message names the direction.
    setHeader(w, {{"StoreNo", QStringLiteral("S1")}, {"StoreName", QStringLiteral("一号仓")}});
    typeLines(w, {{"G", "1"}});
    RUN_ACTION(w.bSave);
    QVERIFY(w.bSave->isEnabled());
    QCOMPARE(lastBox(), QStringLiteral("【出入库类型】不能为空！"));
    QCOMPARE(w.focusWidget(), static_cast<QWidget*>(w.suiCmbStoreType));
    QCOMPARE(scalar("select count(*) from CKOtherInOut"), QStringLiteral("0"));
}

// ---------------------------------------------------------------- assembly and dismantling

void TestStockWindows::assemblyGoodsNeedsTheStoreFirst_data()
{
    // Both windows share the code under test but name the store differently, so the expected hint
    // comes with the row.
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("hint");
    QTest::newRow("assembly") << "frmCKCombine" << "请选择【组装仓库】";
    QTest::newRow("dismantling") << "frmCKDepart" << "请选择【拆卸仓库】";
}

void TestStockWindows::assemblyGoodsNeedsTheStoreFirst()
{
    QFETCH(QString, module);
    QFETCH(QString, hint);
    auto owner = makeWindow(module);
    // The cast relies on the data rows, which name just the two modules whose windows derive from
    // TfrmAssemblyBill.
    auto* w = static_cast<TfrmAssemblyBill*>(owner.get());
    w->show();
    RUN_ACTION(w->bAdd);
    w->suidbGoodsName->setText(QStringLiteral("成品甲"));
    // setText does not emit editingFinished, so the signal is emitted by hand to stand for the
    // operator leaving the edit.
    emit w->suidbGoodsName->editingFinished();
    QCOMPARE(lastBox(), hint);
    // The refused lookup leaves no goods in the header and, as the next check shows, no component
    // lines.
    QVERIFY(w->dtsMain->value(QStringLiteral("GoodsNo")).isNull());
    QCOMPARE(lineValues(*w, "Quantity"), QString());
    // With the store the same name brings the bill of materials.
    setHeader(*w, {{"StoreNo", QStringLiteral("S1")}, {"StoreName", QStringLiteral("一号仓")}});
    // This time the lookup runs through the button beside the name, so both ways into it are
    // covered by the one test.
    w->suitbGoodsName->click();
    QCOMPARE(w->dtsMain->value(QStringLiteral("GoodsNo")).toString(), QStringLiteral("P"));
    QCOMPARE(lineValues(*w, "Quantity"), QStringLiteral("2,1"));
}

void TestStockWindows::assemblyComponentsScaleWithTheQuantity()
{
    TfrmCKCombine w;
    w.show();
    RUN_ACTION(w.bAdd);
    setHeader(w, {{"StoreNo", QStringLiteral("S1")}, {"StoreName", QStringLiteral("一号仓")}});
    w.suidbGoodsName->setText(QStringLiteral("成品甲"));
    emit w.suidbGoodsName->editingFinished();
    QCOMPARE(w.suidbModel->isReadOnly(), true);
    QCOMPARE(w.dtsMain->value(QStringLiteral("GoodsCode")).toString(), QStringLiteral("p"));
    QCOMPARE(w.suidbBaseUnit->text(), QStringLiteral("台"));

    // One quantity with what must follow from it: the component quantities, their values at cost,
    // and the header's total and unit cost. A null quantity stands for the state right after the
    // goods were picked, before anything is typed.
    struct Step {
        const char* quantity;
        const char* lines;
        const char* lineAmounts;
        const char* headerAmount;
        const char* headerPrice;
    };
    // One P takes 2 A at 3 and 1 B at 4, so it costs 10. For 5 pieces that makes 10 x 3 = 30 and 5
    // x 4 = 20, in all 50, or 10 each. The step back to 2 expects 4 and 2, which shows that the
    // lines are worked out from the bill of materials and not by multiplying the lines of the step
    // before.
    const Step steps[] = {
        {nullptr, "2,1", "6,4", "10", "10"},
        {"5", "10,5", "30,20", "50", "10"},
        {"2", "4,2", "12,8", "20", "10"},
    };
    for (const Step& s : steps) {
        if (s.quantity) {
            w.suidbQuantity->setText(QString::fromLatin1(s.quantity));
            // setText emits textChanged but not textEdited, which stands for input by the user, so
            // the signal is emitted by hand to start the recalculation.
            emit w.suidbQuantity->textEdited(w.suidbQuantity->text());
        }
        const QString at = QStringLiteral("quantity ") + QLatin1String(s.quantity ? s.quantity : "1");
        QVERIFY2(lineValues(w, "Quantity") == QLatin1String(s.lines), qPrintable(at + ": " + lineValues(w, "Quantity")));
        QVERIFY2(lineValues(w, "CKAmount") == QLatin1String(s.lineAmounts), qPrintable(at));
        QVERIFY2(headerValue(w, "CKAmount") == QLatin1String(s.headerAmount), qPrintable(at + ": " + headerValue(w, "CKAmount")));
        QVERIFY2(headerValue(w, "CKPrice") == QLatin1String(s.headerPrice), qPrintable(at + ": " + headerValue(w, "CKPrice")));
        // The edit may show the amount with decimals, so the two are compared as numbers and not
        // as text.
        QCOMPARE(w.suidbCKAmount->text().toDouble(), QString::fromLatin1(s.headerAmount).toDouble());
    }
    boxes->clear();
    // A quantity of 0 brings a message, yet the components still follow it and go to 0,0. The old
    // quantities do not stay beside the new header.
    w.suidbQuantity->setText(QStringLiteral("0"));
    emit w.suidbQuantity->textEdited(w.suidbQuantity->text());
    QCOMPARE(lastBox(), QStringLiteral("【成品数量】不能为0"));
    QCOMPARE(lineValues(w, "Quantity"), QStringLiteral("0,0"));
}

// A quantity of two digits typed key by key: the edit keeps what was typed (it is not
// rewritten to "1.0000" after the first key), so the components follow 12, not 1.00002.
void TestStockWindows::assemblyQuantityTypedByKeys()
{
    TfrmCKCombine w;
    w.show();
    RUN_ACTION(w.bAdd);
    setHeader(w, {{"StoreNo", QStringLiteral("S1")}, {"StoreName", QStringLiteral("一号仓")}});
    w.suidbGoodsName->setText(QStringLiteral("成品甲"));
    emit w.suidbGoodsName->editingFinished();
    QCOMPARE(lineValues(w, "Quantity"), QStringLiteral("2,1"));
    w.suidbQuantity->setFocus();
    // The edit already holds a quantity of 1. Selecting it makes the first key replace it.
    w.suidbQuantity->selectAll();
    QTest::keyClicks(w.suidbQuantity, QStringLiteral("12"));
    QCOMPARE(w.suidbQuantity->text(), QStringLiteral("12"));
    // Leaving the edit must not change the result. For 12 pieces the lines are 24 and 12, worth 24
    // x 3 + 12 x 4 = 120, again 10 each.
    QTest::keyClick(w.suidbQuantity, Qt::Key_Tab);
    QCOMPARE(lineValues(w, "Quantity"), QStringLiteral("24,12"));
    QCOMPARE(headerValue(w, "CKAmount"), QStringLiteral("120"));
    QCOMPARE(headerValue(w, "CKPrice"), QStringLiteral("10"));
}

void TestStockWindows::assemblySavedAndAudited()
{
    // Exactly what 5 pieces use up: 10 A and 5 B. The audit has to accept components that run down
    // to 0, the limit before a shortage.
    ExecPlain(db(), "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('A', 'S1', 10), ('B', 'S1', 5)");
    TfrmCKCombine w;
    w.show();
    RUN_ACTION(w.bAdd);
    setHeader(w, {{"StoreNo", QStringLiteral("S1")}, {"StoreName", QStringLiteral("一号仓")}});
    w.suidbGoodsName->setText(QStringLiteral("成品甲"));
    emit w.suidbGoodsName->editingFinished();
    w.suidbQuantity->setText(QStringLiteral("5"));
    emit w.suidbQuantity->textEdited(w.suidbQuantity->text());
    RUN_ACTION(w.bSave);
    QVERIFY2(!w.bSave->isEnabled(), qPrintable(lastBox()));
    const QString no = w.shownOrderNo();
    QCOMPARE(scalar("select CKAmount from CKCombine where OrderNo = ?", {no}), QStringLiteral("50"));
    // Joins the lines into one text in the order of their serial numbers. The cast to
    // numeric(18,0) drops the decimals, so a quantity reads "10".
    QCOMPARE(scalar("select string_agg(GoodsNo || ' ' || Quantity::numeric(18,0), ',' order by SerialNo) from CKCombineDetail "
                    "where OrderNo = ?",
                    {no}),
             QStringLiteral("A 10,B 5"));
    RUN_ACTION(w.bCheck);
    QCOMPARE(stock("A", "S1"), QStringLiteral("0"));
    QCOMPARE(stock("B", "S1"), QStringLiteral("0"));
    QCOMPARE(stock("P", "S1"), QStringLiteral("5"));
    // P started with a cost of 0. The audit writes the cost of the assembled goods, 50 / 5 = 10,
    // into the goods record.
    QCOMPARE(scalar("select CostPrice from JBGoods where GoodsNo = 'P'"), QStringLiteral("10"));
}

// An assembly or dismantling saved through the store by a caller that gives only the
// goods and quantities is stored as the window stores it when the clerk picks the goods
// and types the quantity: each component at its goods' cost (A's 3.333 makes 33.33 for
// 10), the goods made at the components' value.
void TestStockWindows::madeGoodsLinesWithoutCostStoredAsTheWindowStoresThem_data()
{
    QTest::addColumn<QString>("module");
    QTest::newRow("assembly") << "frmCKCombine";
    QTest::newRow("dismantling") << "frmCKDepart";
}

void TestStockWindows::madeGoodsLinesWithoutCostStoredAsTheWindowStoresThem()
{
    QFETCH(QString, module);
    // A cost with three decimals shows up rounding: 10 x 3.333 = 33.33, plus 5 x 4 = 20 gives
    // 53.33, and divided by 5 that is 10.666. With the round cost of 3 a difference in rounding
    // between the two ways of saving would go unnoticed.
    ExecPlain(db(), "update JBGoods set CostPrice = 3.333 where GoodsNo = 'A'");
    const auto w = makeWindow(module);
    auto& bill = static_cast<TfrmAssemblyBill&>(*w);
    w->show();
    RUN_ACTION(w->bAdd);
    setHeader(*w, {{"StoreNo", QStringLiteral("S1")}, {"StoreName", QStringLiteral("一号仓")}});
    bill.suidbGoodsName->setText(QStringLiteral("成品甲"));
    emit bill.suidbGoodsName->editingFinished();
    bill.suidbQuantity->setFocus();
    bill.suidbQuantity->selectAll();
    QTest::keyClicks(bill.suidbQuantity, QStringLiteral("5"));
    QTest::keyClick(bill.suidbQuantity, Qt::Key_Tab);
    RUN_ACTION(w->bSave);
    QVERIFY2(!w->bSave->isEnabled(), qPrintable(lastBox()));
    const QString byWindow = w->shownOrderNo();

    // The window and the direct call are tied together by the module name: it gives the document
    // kind, and the kind gives the table names used in the queries below.
    const DocumentKind& kind = *FindDocumentKind(module);
    DocumentStore store(CurrentSession(), kind);
    DataSet header, lines;
    store.open({}, header, lines);
    header.append();
    header.setValue("OrderDate", QDateTime::currentDateTime());
    header.setValue("StoreNo", QStringLiteral("S1"));
    header.setValue("GoodsNo", QStringLiteral("P"));
    // Neither the header nor the lines get a cost here. Filling in CKPrice and CKAmount is left to
    // the save, which is what the test is about.
    header.setValue("Quantity", 5);
    header.post();
    // The caller has to give the scaled quantities itself: 5 pieces of P need 10 A and 5 B.
    for (const auto& [goods, quantity] : {std::pair{"A", 10}, std::pair{"B", 5}}) {
        lines.append();
        lines.setValue("SerialNo", lines.recordCount());
        lines.setValue("GoodsNo", QString::fromLatin1(goods));
        lines.setValue("Quantity", quantity);
        lines.post();
    }
    const StoreResult byStore = store.save(header, lines, true);
    QVERIFY2(byStore.ok, qPrintable(byStore.text));

    // trim_scale removes trailing zeros, so the stored figures read "33.33" whatever scale the
    // column has. The table name is put into the text because a table cannot be a bound parameter,
    // while the order number is bound.
    const QString linesOf = QStringLiteral("select string_agg(GoodsNo || ' ' || trim_scale(CKPrice)::text || ' ' || "
                                           "trim_scale(CKAmount)::text, ',' order by SerialNo) from %1 where OrderNo = ?")
                                .arg(kind.lineTable);
    const QString headerOf =
        QStringLiteral("select trim_scale(CKAmount)::text || ' ' || trim_scale(CKPrice)::text from %1 where OrderNo = ?")
            .arg(kind.headerTable);
    // The window's document is first checked against figures worked out by hand. Comparing the two
    // documents alone would also succeed if both were wrong in the same way.
    QCOMPARE(scalar(linesOf, {byWindow}), QStringLiteral("A 3.333 33.33,B 4 20"));
    QCOMPARE(scalar(headerOf, {byWindow}), QStringLiteral("53.33 10.666"));
    QCOMPARE(scalar(linesOf, {byStore.orderNo}), scalar(linesOf, {byWindow}));
    QCOMPARE(scalar(headerOf, {byStore.orderNo}), scalar(headerOf, {byWindow}));
}

void TestStockWindows::dismantlingShortOfStockNamesTheGoodsAndItsStock()
{
    // The stored dismantling takes 1 成品甲 apart; the store holds none.
    insertDocuments();
    TfrmCKDepart w;
    // Set before show(), so the window opens on this stored document.
    w.strMTableIDValue = QStringLiteral("CX-1");
    w.show();
    QCOMPARE(w.shownOrderNo(), QStringLiteral("CX-1"));
    boxes->clear();
    RUN_ACTION(w.bCheck);
    // In the words of a transfer short of stock: the goods and the stock it has.
    QCOMPARE(boxes->messages().size(), 1);
    QCOMPARE(lastBox(), QStringLiteral("审核失败！出错原因：商品\"成品甲\" 的出库数量可能使库存变为负数！该商品当前库存为0"
                                       "\r\n\r\n如果允许负库存，请在帐套参数中设置。"));
    // The components were not booked in either: a dismantling that cannot take out the finished
    // goods leaves the stock untouched altogether.
    QCOMPARE(stock("A", "S1"), QStringLiteral("0"));
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from CKDepart where OrderNo = 'CX-1'"), QStringLiteral("0"));
}

// ---------------------------------------------------------------- typing

void TestStockWindows::lineTypedByKeysIsSaved_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("table");
    // The expected lines in serial order. Assembly and dismantling start with the components for
    // one P, 2 A and 1 B, and the typed line of G comes after them.
    QTest::addColumn<QString>("lines");
    QTest::newRow("opening stock") << "frmInitStoreGoods" << "CKInitStoreDetail" << "G 2";
    QTest::newRow("assembly") << "frmCKCombine" << "CKCombineDetail" << "A 2,B 1,G 2";
    QTest::newRow("dismantling") << "frmCKDepart" << "CKDepartDetail" << "A 2,B 1,G 2";
}

// A line typed into the first free row by keys (goods code, quantity) is saved with
// the document; assembly and dismantling keep their component lines above it.
void TestStockWindows::lineTypedByKeysIsSaved()
{
    QFETCH(QString, module);
    QFETCH(QString, table);
    QFETCH(QString, lines);
    auto w = makeWindow(module);
    w->show();
    RUN_ACTION(w->bAdd);
    setHeader(*w, {{"StoreNo", QStringLiteral("S1")}, {"StoreName", QStringLiteral("一号仓")}});
    int row = 0;
    if (auto* assembly = qobject_cast<TfrmAssemblyBill*>(w.get())) {
        assembly->suidbGoodsName->setText(QStringLiteral("成品甲"));
        emit assembly->suidbGoodsName->editingFinished();
        // Picking P has filled rows 0 and 1 with its two components, so the first free row is 2.
        // The opening stock has no such lines and starts at row 0.
        row = 2;
    }
    QVERIFY(testsupport::TypeGoodsLine(w->dbgDetail, row, QStringLiteral("g"), QStringLiteral("2")));
    RUN_ACTION(w->bSave);
    QVERIFY2(!w->bSave->isEnabled(), qPrintable(lastBox()));
    QCOMPARE(scalar(QStringLiteral("select string_agg(GoodsNo || ' ' || Quantity::numeric(18,0), ',' order by SerialNo) "
                                   "from %1 where OrderNo = ?").arg(table),
                    {w->shownOrderNo()}),
             lines);
}

// ---------------------------------------------------------------- loss

void TestStockWindows::lossAuditedAndUnAudited()
{
    ExecPlain(db(), "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G', 'S1', 10)");
    TfrmCKLose w;
    w.show();
    RUN_ACTION(w.bAdd);
    // The line is typed while the store is still missing, so the refused save also shows that the
    // line survives: the second save needs just the store.
    typeLines(w, {{"G", "3"}});
    RUN_ACTION(w.bSave);
    QCOMPARE(lastBox(), QStringLiteral("【仓库】不能为空！"));
    QCOMPARE(w.focusWidget(), static_cast<QWidget*>(w.suidbStoreName));
    setHeader(w, {{"StoreNo", QStringLiteral("S1")}, {"StoreName", QStringLiteral("一号仓")}});
    RUN_ACTION(w.bSave);
    QVERIFY2(!w.bSave->isEnabled(), qPrintable(lastBox()));
    RUN_ACTION(w.bCheck);
    // The audit takes 3 of the 10 pieces out of the stock and adds them to LoseQty. The un-audit
    // below has to restore both figures.
    QCOMPARE(stock("G", "S1"), QStringLiteral("7"));
    QCOMPARE(scalar("select LoseQty from CKCurrStore where GoodsNo = 'G' and StoreNo = 'S1'"), QStringLiteral("3"));
    RUN_ACTION(w.bUnCheck);
    QCOMPARE(stock("G", "S1"), QStringLiteral("10"));
    QCOMPARE(scalar("select LoseQty from CKCurrStore where GoodsNo = 'G' and StoreNo = 'S1'"), QStringLiteral("0"));
}

// ---------------------------------------------------------------- cost columns

void TestStockWindows::costColumnsMaskedWithoutTheRight_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("granted");
    QTest::addColumn<QString>("shown");
    // Each of the three modules that mask their cost runs twice, with and without the right. The
    // unit cost expected when granted is that of G, 5.
    for (const auto& [module, number] : {std::pair{"frmInitStoreGoods", "QC-1"}, {"frmCKMove", "DB-1"}, {"frmCKLose", "BS-1"}}) {
        QTest::addRow("%s without the right", module) << module << number << false << "******";
        QTest::addRow("%s with the right", module) << module << number << true << "5";
    }
    // The other documents show their cost to everyone.
    QTest::newRow("frmCKCombine without the right") << "frmCKCombine" << "ZZ-1" << false << "3";
}

void TestStockWindows::costColumnsMaskedWithoutTheRight()
{
    QFETCH(QString, module);
    QFETCH(QString, number);
    QFETCH(bool, granted);
    QFETCH(QString, shown);
    insertDocuments();
    // The operator, the module "CostPriceView" and the view right are all needed. The XTOPRight
    // row added for the granted case links them by their numbers: user T02, right 9401, module
    // 9301.
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode, UserName, SystemFlag) values ('T02', 'clerk', 'Clerk', 0);"
                    "insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain) values (9301, 'CostPriceView', 'Cost', 0);"
                    "insert into XTSysRight (RightTypeNo, RightTypeName, AsRightName) values (9401, 'View', 'Browse')");
    if (granted)
        ExecPlain(db(), "insert into XTOPRight (UserNo, RightTypeNo, ModuleId) values ('T02', 9401, 9301)");
    // The current operator is a global. It is set before the window is made, so the window is
    // created and opened under this operator.
    GOperatorNo = QStringLiteral("T02");
    GOperatorCode = QStringLiteral("clerk");
    auto w = makeWindow(module);
    w->strMTableIDValue = number;
    w->show();
    QCOMPARE(w->shownOrderNo(), number);
    // What the grid shows of the first line, cell by cell.
    QAbstractItemModel* model = w->dbgDetail->sourceModel();
    for (const char* field : {"CKPrice", "CKAmount"}) {
        QVERIFY(w->dbgDetail->columnIndexOf(QLatin1String(field)) >= 0);
        const int column = w->dtsDetail->fieldIndex(QLatin1String(field));
        const QString text = model->index(0, column).data().toString();
        if (shown == QLatin1String("******"))
            QCOMPARE(text, shown);
        else
            QVERIFY2(text != QLatin1String("******") && !text.isEmpty(), qPrintable(text));
    }
    const int price = w->dtsDetail->fieldIndex(QStringLiteral("CKPrice"));
    if (shown != QLatin1String("******"))
        QCOMPARE(Decimal::fromString(model->index(0, price).data().toString()).normalized().toNormalizedString(), shown);
    // The value itself stays for the totals.
    QVERIFY(!Decimal::fromVariant(w->dtsDetail->valueAt(0, w->dtsDetail->fieldIndex(QStringLiteral("CKAmount")))).isZero());
    // The printout hides what the grid hides: the line's cost, its value and their total
    // (the clerk is let print here; printing rights are tested with the root form). The
    // transfer prints its prices, not its cost.
    if (module == QLatin1String("frmCKMove"))
        return;
    w->bPrint->Tag = 1;
    const QStringList page = printDefault(*w, module);
    QVERIFY(!page.isEmpty());
    // Two decimals is the form the amount takes in print, "10.00" for these documents.
    const QString amount = Decimal::fromVariant(w->dtsDetail->valueAt(0, w->dtsDetail->fieldIndex(QStringLiteral("CKAmount"))))
                               .toString(2);
    const bool hidden = shown == QLatin1String("******");
    // Both directions are checked: without the right the page has the mask and not the amount,
    // with it the amount and not the mask.
    QCOMPARE(page.contains(QStringLiteral("******")), hidden);
    bool amountPrinted = false;
    for (const QString& t : page)
        amountPrinted = amountPrinted || t.contains(amount);
    QVERIFY2(amountPrinted != hidden, qPrintable(amount + QStringLiteral(" | ") + page.join(QStringLiteral(" | "))));
}

// ---------------------------------------------------------------- pickers and commands

void TestStockWindows::pickerOpensTheChosenDocument_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("caption");
    QTest::newRow("opening stock") << "frmInitStoreGoods" << "QC-1" << "选择期初库存商品录入单";
    QTest::newRow("transfer") << "frmCKMove" << "DB-1" << "选择仓库调拨单";
    QTest::newRow("other in and out") << "frmCKOtherInOut" << "QT-1" << "选择其他收发货单";
    QTest::newRow("assembly") << "frmCKCombine" << "ZZ-1" << "选择组装单";
    QTest::newRow("dismantling") << "frmCKDepart" << "CX-1" << "选择拆卸单";
    QTest::newRow("loss") << "frmCKLose" << "BS-1" << "选择报损单";
}

void TestStockWindows::pickerOpensTheChosenDocument()
{
    QFETCH(QString, module);
    QFETCH(QString, number);
    QFETCH(QString, caption);
    insertDocuments();
    auto w = makeWindow(module);
    w->show();
    QString seenCaption;
    // -1 tells a picker that did not open from one that opened with an empty list.
    int rows = -1;
    // Takes the place of running the dialog modally, which would block the test while waiting for
    // input. The lambda captures locals of this test by reference, so it must not be called once
    // the test has returned.
    BaseDataModalRunner() = [&](QDialog* d) {
        ++ran;
        // A dialog of another class is turned down, but it has been counted already and so still
        // fails the check for one dialog.
        auto* picker = qobject_cast<TfrmRootSelectOrder*>(d);
        if (!picker)
            return int(QDialog::Rejected);
        d->show();
        seenCaption = d->windowTitle();
        rows = picker->rowCount();
        for (int r = 0; r < picker->rowCount(); ++r) {
            // The row has to be made current first, because currentValue and btSelectClick both
            // work on the current row.
            picker->setCurrentRow(r);
            if (picker->currentValue(QStringLiteral("OrderNo")).toString() == number) {
                picker->btSelectClick();
                break;
            }
        }
        d->hide();
        return int(QDialog::Accepted);
    };
    RUN_ACTION(w->bQuery);
    QCOMPARE(ran, 1);
    QCOMPARE(seenCaption, caption);
    // insertDocuments stores one document of each kind, so one row shows that the picker lists its
    // own kind and not the others.
    QCOMPARE(rows, 1);
    QCOMPARE(w->shownOrderNo(), number);
    QCOMPARE(lineValues(*w, "Quantity").isEmpty(), false);
    // The chosen document is unaudited, so the audit has to be on offer as soon as it is shown.
    QVERIFY(w->bCheck->isEnabled());
}

void TestStockWindows::menuCommandsOpenTheWindows_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("className");
    QTest::newRow("opening stock") << "NJBInitStore" << "TfrmInitStoreGoods";
    QTest::newRow("transfer") << "NCKMove" << "TfrmCKMove";
    QTest::newRow("other in and out") << "NCKOtherInOut" << "TfrmCKOtherInOut";
    QTest::newRow("assembly") << "NCKCombine" << "TfrmCKCombine";
    QTest::newRow("dismantling") << "NCKDepart" << "TfrmCKDepart";
    QTest::newRow("loss") << "NCKLose" << "TfrmCKLose";
}

void TestStockWindows::menuCommandsOpenTheWindows()
{
    QFETCH(QString, command);
    QFETCH(QString, className);
    const MainCommand* c = FindMainCommand(command);
    QVERIFY(c);
    // Follows the chain from the menu to the window: the command names a class, the class has a
    // factory, and the factory returns an object of that class.
    QCOMPARE(QLatin1String(c->target), className);
    QVERIFY(!MissingWindowClasses().contains(className));
    // Made without a parent, so the unique_ptr is the sole owner and deletes the window.
    std::unique_ptr<QWidget> w(WindowFactoryFor(className)(nullptr, WindowHandOver{}));
    QVERIFY(w);
    // The meta-object gives the class of the object actually created, so a factory registered
    // under the wrong name is noticed.
    QCOMPARE(QLatin1String(w->metaObject()->className()), className);
}

void TestStockWindows::defaultPrintoutsPrint_data()
{
    // The texts to be found for each document. The transfer's "16.00" is its value at the sale
    // price, 2 x 8, while "10.00" elsewhere is the value at cost.
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("opening stock") << "frmInitStoreGoods" << "QC-1" << QStringList{"期初库存商品录入单", "一号仓", "商品甲"};
    QTest::newRow("transfer") << "frmCKMove" << "DB-1" << QStringList{"仓库调拨单", "一号仓", "二号仓", "商品甲", "16.00"};
    QTest::newRow("other in and out") << "frmCKOtherInOut" << "QT-1" << QStringList{"其他收发货单", "一号仓", "其他出库", "商品甲"};
    QTest::newRow("assembly") << "frmCKCombine" << "ZZ-1" << QStringList{"组装单", "成品甲", "零件甲", "零件乙", "10.00"};
    QTest::newRow("dismantling") << "frmCKDepart" << "CX-1" << QStringList{"拆卸单", "成品甲", "零件甲", "零件乙"};
    QTest::newRow("loss") << "frmCKLose" << "BS-1" << QStringList{"报损单", "一号仓", "商品甲", "10.00"};
}

void TestStockWindows::defaultPrintoutsPrint()
{
    QFETCH(QString, module);
    QFETCH(QString, number);
    QFETCH(QStringList, expected);
    insertDocuments();
    // The Chinese default and the English one beside it.
    QCOMPARE(scalar("select count(*) from XTReport where IsDefault = 1 and ModuleNo = ?", {module}), QStringLiteral("2"));
    InstallReportHooks();
    printed.clear();
    report::SetReportOutputHooks({[this](const report::PreparedReport& r) { printed << r; },
                                  [this](const report::PreparedReport& r) { printed << r; }});
    GPrintPreview = true;
    auto w = makeWindow(module);
    w->strMTableIDValue = number;
    w->show();
    QCOMPARE(w->shownOrderNo(), number);
    // The lower of the two default report numbers is expected to be the Chinese report, because
    // the texts looked for are Chinese.
    const int reportNo = ScalarQuery(db(), "select ReportNo from XTReport where ModuleNo = ? and IsDefault = 1 order by ReportNo limit 1", {module}).toInt();
    w->LoadPrintMenu();
    QAction* item = nullptr;
    for (QAction* a : w->suiPrintMenu->actions())
        if (a->objectName() == QStringLiteral("Pm%1").arg(reportNo))
            item = a;
    // Checked apart from the printing, so a report missing from the menu is told from one that
    // does not print.
    QVERIFY(item);
    w->PrintMenuClick(item);
    QCOMPARE(printed.size(), 1);
    // Removes itself and the PDF when the test ends, also after a failed check.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("document.pdf"));
    QString error;
    // The report is written as a PDF and its text is read back, so the test covers the output and
    // its Chinese characters and not just the prepared report.
    QVERIFY2(report::WriteReportPdf(printed.first(), pdf, &error), qPrintable(error));
    const QString text = testsupport::PdfText(pdf);
    // The order number is expected on every printout, so it is added here and not repeated in each
    // data row.
    expected << number;
    for (const QString& e : expected)
        QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral(" missing in:\n") + text));
}

// ---------------------------------------------------------------- the operator's stamps

void TestStockWindows::operatorStampsAreTheRecordsName_data()
{
    // The two rows log in the same operator and differ only in the language of the display.
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Chinese") << 0 << QStringLiteral("系统管理员");
    QTest::newRow("English") << 1 << QStringLiteral("Administrator");
}

void TestStockWindows::operatorStampsAreTheRecordsName()
{
    QFETCH(int, language);
    QFETCH(QString, shown);
    GLanguageFlag = language;
    // Logged in as the login dialog logs in: the record found by its name, the login
    // state filled from it.
    QCOMPARE(scalar("select UserName from JBUser where UserNo = '001'"), QStringLiteral("系统管理员"));
    OperatorIdentity who;
    QVERIFY(CheckOPerator(QStringLiteral("系统管理员"), QString(), &who));
    // The login state is filled before the window exists, so the stamps of the new document come
    // from this operator.
    ApplyOperatorLogin(who);
    // Enough stock for the audit further down, which is needed to get the second stamp, CheckMan.
    ExecPlain(db(), "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G', 'S1', 3)");

    TfrmCKMove w;
    w.show();
    const QString number = saveTransfer(w, {{"G", "1"}});
    QVERIFY2(!number.isEmpty(), qPrintable(lastBox()));
    QCOMPARE(w.suidbOperator->text(), shown);
    RUN_ACTION(w.bCheck);
    QCOMPARE(scalar("select CheckFlag from CKMove where OrderNo = ?", {number}), QStringLiteral("1"));
    // Stored as the record holds it, whatever the language the clerk works in: one
    // clerk is one name to every selection by operator.
    QCOMPARE(scalar("select Operator || '/' || CheckMan from CKMove where OrderNo = ?", {number}),
             QStringLiteral("系统管理员/系统管理员"));
    // Looks for the English name in either column, so a translated name that had been stored would
    // be found by itself.
    QCOMPARE(scalar("select count(*) from CKMove where Operator = 'Administrator' or CheckMan = 'Administrator'"),
             QStringLiteral("0"));
    // Shown in the current language, on screen and on the printout alike.
    QCOMPARE(w.suidbOperator->text(), shown);
    QCOMPARE(w.suidbCheckMan->text(), shown);
    const QString page = printDefault(w, QStringLiteral("frmCKMove")).join(QLatin1Char('\n'));
    QVERIFY2(page.contains(number), qPrintable(page));
    // Exactly two: the operator's stamp and the auditor's, which here are the same person.
    QCOMPARE(page.count(shown), 2);
    if (language != 0)
        QVERIFY2(!page.contains(QStringLiteral("系统管理员")), qPrintable(page));
}

// Supplies the program's main function for this test class. The class is declared in a .cpp and
// uses Q_OBJECT, so the moc output has to be included after it for the slots to be found.
BRIMTEK_QTEST_MAIN(TestStockWindows)
#include "tst_stockwindows.moc"
