// The whole stock-taking and its count entries in their windows over a fresh account
// set: store S holds A 10 and B 4; counters enter A 6 and C 2 in one entry and A 3 in
// another. "开始盘点" only while adding; the summary and the audit's check dialog
// (cancelled: nothing posted; confirmed: −1, −4, +2 and the summed Amount); the
// refusals of the summation at the summary and at the audit; the un-audit; a count
// entry offers the whole stock-takings that were open when its window was shown; cost
// masked without "CostPriceView"; pickers, menu commands and default print-outs.
#include "ActionRun.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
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
#include "SqlUtil.h"
#include "StockFixture.h"
#include "TestServer.h"
#include "WindowHandOver.h"
#include "stock/AllCheckMsg.h"
#include "stock/CKAllCheck.h"
#include "stock/CKInputCheck.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Both members are text because they are typed as keys. saveEntry lower-cases the goods number to
// get the goods code, so "A" is typed as "a".
struct WholeWinLine {
    const char* goods;
    const char* quantity;
};

// What the check dialog showed, and the button the test pressed in it.
struct WholeWinDialogSeen {
    // Counts the runs of the dialog, so 0 proves that a refusal came before the dialog and 1 that
    // it ran no more than once.
    int shown = 0;
    QString store;
    QString missed;
    QString excess;
    // True only when both Label3 and Label4 are left unhidden, which the tests expect at the audit
    // and not at the summary.
    bool confirmAsked = false;
};

} // namespace

// Qt Test calls init and cleanup around each test function and each of its data rows, so no row
// sees documents or stock left by another. The helpers return an empty string on failure instead
// of asserting, and the callers check that with QVERIFY.
class TestWholeCheckWindows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startCountListsTheStoreOnlyWhileAdding();
    void summaryShowsTheSumsAndAuditPostsOnlyWhenConfirmed();
    void summationRefusals_data();
    void summationRefusals();
    void countEntryOffersTheStockTakingsOpenWhenShown();
    void costColumnsMaskedWithoutTheRight_data();
    void costColumnsMaskedWithoutTheRight();
    void pickerOpensTheChosenDocument_data();
    void pickerOpensTheChosenDocument();
    void menuCommandsOpenTheWindows_data();
    void menuCommandsOpenTheWindows();
    void defaultPrintoutsPrint_data();
    void defaultPrintoutsPrint();

private:
    QSqlDatabase& db() { return fx.db(); }
    QString scalar(const QString& sql, const QVariantList& values = {}) { return fx.scalar(sql, values); }
    // Stock in store S only: the 6 of goods C in store T do not show here, so C reads 0 until a
    // stock-taking of S posts some.
    QString stock(const char* goods) { return fx.stock(goods, "S"); }
    static void setHeader(TfrmRootOrder& w, const QList<QPair<const char*, QVariant>>& values) { StockFixture::setHeader(w, values); }
    // The lines' values of a field, lines without goods left out ("null" for none).
    static QString lineValues(TfrmRootOrder& w, const char* field)
    {
        QStringList out;
        for (int r = 0; r < w.dtsDetail->recordCount(); ++r) {
            // Blank lines of the grid are skipped, so an empty result means that no line holds
            // goods.
            if (w.dtsDetail->valueAt(r, w.dtsDetail->fieldIndex(QStringLiteral("GoodsNo"))).toString().isEmpty())
                continue;
            const QVariant v = w.dtsDetail->valueAt(r, w.dtsDetail->fieldIndex(QLatin1String(field)));
            // Null is kept apart from 0 because a line not yet counted and a line counted as
            // nothing are different states. Normalizing drops trailing zeros, so 9.00 compares as
            // "9".
            out << (v.isNull() ? QStringLiteral("null") : Decimal::fromVariant(v).normalized().toNormalizedString());
        }
        return out.join(QLatin1Char(','));
    }
    QString lastBox() const { return fx.lastBox(); }

    // A whole stock-taking of store S made in its window: "开始盘点", saved.
    QString saveWholeCheck(TfrmCKAllCheck& w)
    {
        RUN_ACTION(w.bAdd);
        // The store has to be set before the button is clicked, since listing without one is
        // refused and the save would then fail for want of lines.
        setHeader(w, {{"StoreNo", QStringLiteral("S")}, {"StoreName", QStringLiteral("一号仓")}});
        w.suibtCreateGoods->click();
        RUN_ACTION(w.bSave);
        // A save button that is still enabled means the window refused the save and is still
        // editing, so no number is returned.
        return w.bSave->isEnabled() ? QString() : w.shownOrderNo();
    }
    // A count entry for the whole stock-taking, typed in its window and saved (and
    // audited when asked).
    QString saveEntry(TfrmCKInputCheck& w, const QString& wholeNo, const QList<WholeWinLine>& lines, bool audit)
    {
        RUN_ACTION(w.bAdd);
        // The list is filled when the window is shown, so the stock-taking must be saved before
        // the entry window is shown. A number that is not offered gives -1 and an empty result.
        const int index = w.suidbCheckOrderNo->findData(wholeNo);
        if (index < 0)
            return {};
        w.suidbCheckOrderNo->setCurrentIndex(index);
        // Goods codes and counts typed into the grid by keys.
        int row = 0;
        // Lines go into consecutive grid rows from row 0, and typing stops at the first line that
        // fails, leaving the entry unsaved.
        for (const WholeWinLine& l : lines) {
            if (!testsupport::TypeGoodsLine(w.dbgDetail, row++, QString::fromLatin1(l.goods).toLower(),
                                            QString::fromLatin1(l.quantity)))
                return {};
        }
        RUN_ACTION(w.bSave);
        if (w.bSave->isEnabled())
            return {};
        // The number returned afterwards tells only that the entry was saved. Whether the audit
        // took effect is for the caller to read from CheckFlag.
        if (audit)
            RUN_ACTION(w.bCheck);
        return w.shownOrderNo();
    }
    // The check dialog answered by pressing "确 定" (confirm) or "取 消 ".
    void answerCheckDialog(TfrmCKAllCheck& w, WholeWinDialogSeen& seen, bool confirm)
    {
        // The handler stands in for running the dialog: it records the contents, clicks a button
        // and hands back the blnOK left by that click. It holds seen by reference, so seen must
        // outlive every call. A later call of this helper replaces the handler.
        w.runCheckMessage = [&seen, confirm](TfrmAllCheckMsg& d) {
            ++seen.shown;
            seen.store = d.lblStoreName->text();
            seen.missed = d.suiMemo1->toPlainText();
            seen.excess = d.suiMemo2->toPlainText();
            // isHidden tells whether a label itself was hidden. isVisible would also depend on the
            // dialog being on screen, and this handler does not show it.
            seen.confirmAsked = !d.Label3->isHidden() && !d.Label4->isHidden();
            (confirm ? d.btnOK : d.btnCancel)->click();
            return d.blnOK;
        };
    }
    void insertDocuments()
    {
        // One document of each kind, with figures that agree: 8 counted against 10 on account is
        // -2, and at cost 4 that is -8, the header's Amount too. PR-1 refers to PQ-1, so PQ-1 has
        // to exist for the entry to show its stock-taking.
        ExecPlain(db(), "insert into CKWholeCheck (OrderNo, OrderDate, StoreNo, Amount, Operator, BeginTime) values "
                        "('PQ-1', now(), 'S', -8, '操作员001', '2026-12-01 09:00:00');"
                        "insert into CKWholeCheckDetail (OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, "
                        "Quantity, CKPrice, CKAmount) values ('PQ-1', 1, 'A', 10, 8, -2, 4, -8);"
                        "insert into CKSaveCheck (OrderNo, OrderDate, WholeOrderNo, StoreNo, Operator) values "
                        "('PR-1', now(), 'PQ-1', 'S', '操作员001');"
                        "insert into CKSaveCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Unit) values "
                        "('PR-1', 1, 'A', 8, '个')");
    }

    // Must stay declared ahead of dm and boxes: members are initialized in order of declaration,
    // and those two are references to members of fx.
    StockFixture fx;
    std::unique_ptr<TDMFM>& dm = fx.dm;
    std::unique_ptr<RecordingMessageBoxes>& boxes = fx.boxes;
    // Filled by the output hooks that defaultPrintoutsPrint installs, in place of a preview or a
    // printer.
    QList<report::PreparedReport> printed;
    // Counts the dialogs handed to the modal runner in the picker test.
    int ran = 0;
};

void TestWholeCheckWindows::init()
{
    // A failed check in init makes Qt Test skip the test function, so no test runs without its
    // database.
    QVERIFY(fx.open());
    // Goods C has stock in T only, so counting it in S gives an excess line with account quantity
    // 0. The three cost prices differ, so an amount worked out with the wrong goods' price would
    // show.
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, BaseUnit) values "
                    "('A', 'a', '商品甲', 4, '个'), ('B', 'b', '商品乙', 5, '个'), ('C', 'c', '商品丙', 3, '个');"
                    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S', 's', '一号仓'), ('T', 't', '二号仓');"
                    "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('A', 'S', 10), ('B', 'S', 4), "
                    "('C', 'T', 6)");
    ran = 0;
}

void TestWholeCheckWindows::cleanup()
{
    fx.close();
}

// ---------------------------------------------------------------- the whole stock-taking

void TestWholeCheckWindows::startCountListsTheStoreOnlyWhileAdding()
{
    TfrmCKAllCheck w;
    w.show();
    QVERIFY(!w.suibtCreateGoods->isEnabled());
    RUN_ACTION(w.bAdd);
    QVERIFY(w.suibtCreateGoods->isEnabled());
    // The grid stays read-only even while adding: the lines come from the button, not from typing.
    QVERIFY(w.dbgDetail->isReadOnly());

    // Without a store: said, and the lines stay blank.
    w.suibtCreateGoods->click();
    QCOMPARE(lastBox(), QStringLiteral("【盘点仓库】不能为空"));
    // Empty rather than "null", because no line has goods yet.
    QCOMPARE(lineValues(w, "AccountQuantity"), QString());
    RUN_ACTION(w.bSave);
    QCOMPARE(lastBox(), QStringLiteral("单据明细不能为空！"));
    QCOMPARE(scalar("select count(*) from CKWholeCheck"), QStringLiteral("0"));

    setHeader(w, {{"StoreNo", QStringLiteral("S")}, {"StoreName", QStringLiteral("一号仓")}});
    w.suibtCreateGoods->click();
    // Only what store S has on account is listed, A 10 and B 4. C lies in store T and is left out.
    QCOMPARE(lineValues(w, "AccountQuantity"), QStringLiteral("10,4"));
    QCOMPARE(lineValues(w, "Quantity"), QStringLiteral("0,0"));
    // Null means not counted yet, which is why the difference beside it is 0 and not minus the
    // whole account quantity.
    QCOMPARE(lineValues(w, "RealQuantity"), QStringLiteral("null,null"));
    // The prices are the CostPrice values of A and B in JBGoods.
    QCOMPARE(lineValues(w, "CKPrice"), QStringLiteral("4,5"));
    QVERIFY(w.dbgDetail->isReadOnly());
    RUN_ACTION(w.bSave);
    QVERIFY(!w.bSave->isEnabled());
    const QString no = w.shownOrderNo();
    QVERIFY(!no.isEmpty());
    QCOMPARE(scalar("select count(*) from CKWholeCheckDetail where OrderNo = ?", {no}), QStringLiteral("2"));
    // Nothing in the test sets a begin time, so a value of 19 characters, the length of
    // "2026-12-01 09:00:00", shows that the window stamped it.
    QVERIFY(scalar("select BeginTime from CKWholeCheck where OrderNo = ?", {no}).size() == 19);
    QVERIFY(!w.suibtCreateGoods->isEnabled());
    QVERIFY(w.suibtDistrCheck->isEnabled());
    // Editing a saved stock-taking opens it for saving but not for listing the store again, so its
    // account quantities stay those taken while adding.
    RUN_ACTION(w.bEdit);
    QVERIFY(w.bSave->isEnabled());
    QVERIFY(!w.suibtCreateGoods->isEnabled());
    QVERIFY(w.dbgDetail->isReadOnly());
    RUN_ACTION(w.bCancel);
    QVERIFY(!w.suibtCreateGoods->isEnabled());
}

void TestWholeCheckWindows::summaryShowsTheSumsAndAuditPostsOnlyWhenConfirmed()
{
    TfrmCKAllCheck w;
    w.show();
    const QString no = saveWholeCheck(w);
    QVERIFY(!no.isEmpty());
    {
        // Created only now because the window offers the stock-takings that are open when it is
        // shown, and this one has just been saved.
        TfrmCKInputCheck entry;
        entry.show();
        QVERIFY(!saveEntry(entry, no, {{"A", "6"}, {"C", "2"}}, true).isEmpty());
        QVERIFY(!saveEntry(entry, no, {{"A", "3"}}, true).isEmpty());
    }
    // Both entries must really be audited here, as the summation refuses while one of them is not.
    QCOMPARE(scalar("select count(*) from CKSaveCheck where WholeOrderNo = ? and CheckFlag = 1", {no}),
             QStringLiteral("2"));

    // The summary: the counts stand in the window, nothing is stored.
    WholeWinDialogSeen seen;
    answerCheckDialog(w, seen, true);
    w.suibtDistrCheck->click();
    QCOMPARE(seen.shown, 1);
    QCOMPARE(seen.store, QStringLiteral("一号仓"));
    // B is on account but in neither entry, so it is reported as missed. The 2 is its place among
    // the lines A, B, C, not a quantity.
    QVERIFY2(seen.missed.contains(QStringLiteral("2     商品乙")), qPrintable(seen.missed));
    // C was counted but is not on account in S, so it is reported as excess and becomes the third
    // line.
    QVERIFY2(seen.excess.contains(QStringLiteral("3     商品丙")), qPrintable(seen.excess));
    QVERIFY(!seen.confirmAsked);
    // A is summed over both entries, 6 + 3 = 9. B was not counted and becomes 0, and C is added
    // with 2.
    QCOMPARE(lineValues(w, "RealQuantity"), QStringLiteral("9,0,2"));
    // Counted less account quantity: 9 - 10 = -1, 0 - 4 = -4, 2 - 0 = 2.
    QCOMPARE(lineValues(w, "Quantity"), QStringLiteral("-1,-4,2"));
    // Difference times cost price: -1 × 4 = -4, -4 × 5 = -20, 2 × 3 = 6.
    QCOMPARE(lineValues(w, "CKAmount"), QStringLiteral("-4,-20,6"));
    QCOMPARE(scalar("select count(*) from CKWholeCheckDetail where OrderNo = ? and RealQuantity is not null", {no}),
             QStringLiteral("0"));

    // "取 消 " at the audit: nothing posted, no box of the audit's own.
    WholeWinDialogSeen cancelled;
    answerCheckDialog(w, cancelled, false);
    // Cleared so that the check below sees only boxes raised by this audit.
    boxes->clear();
    RUN_ACTION(w.bCheck);
    QCOMPARE(cancelled.shown, 1);
    QVERIFY(cancelled.confirmAsked);
    QVERIFY2(boxes->asked.isEmpty(), qPrintable(boxes->messages().join('\n')));
    // CheckFlag may be null as well as 0 in a document that is not audited, and coalesce makes
    // both read as 0.
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from CKWholeCheck where OrderNo = ?", {no}), QStringLiteral("0"));
    QCOMPARE(stock("A"), QStringLiteral("10"));
    QCOMPARE(stock("B"), QStringLiteral("4"));
    QCOMPARE(stock("C"), QStringLiteral("0"));
    QVERIFY(!w.imgCheck->isVisibleTo(&w));

    // Confirmed: the summed lines are stored and their differences posted.
    WholeWinDialogSeen confirmed;
    answerCheckDialog(w, confirmed, true);
    RUN_ACTION(w.bCheck);
    QCOMPARE(confirmed.shown, 1);
    QCOMPARE(scalar("select CheckFlag from CKWholeCheck where OrderNo = ?", {no}), QStringLiteral("1"));
    QCOMPARE(stock("A"), QStringLiteral("9"));
    // Goods that nobody counted are posted as gone: 4 - 4 = 0.
    QCOMPARE(stock("B"), QStringLiteral("0"));
    QCOMPARE(stock("C"), QStringLiteral("2"));
    // The sum of the line amounts: -4 - 20 + 6 = -18.
    QCOMPARE(scalar("select Amount from CKWholeCheck where OrderNo = ?", {no}), QStringLiteral("-18"));
    QVERIFY(w.imgCheck->isVisibleTo(&w));
    QVERIFY(!w.suibtDistrCheck->isEnabled());
    QVERIFY(!w.bRed->isEnabled());

    // Un-audit: the differences go out again, the summed counts stay.
    RUN_ACTION(w.bUnCheck);
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from CKWholeCheck where OrderNo = ?", {no}), QStringLiteral("0"));
    QCOMPARE(stock("A"), QStringLiteral("10"));
    QCOMPARE(stock("B"), QStringLiteral("4"));
    QCOMPARE(stock("C"), QStringLiteral("0"));
    QCOMPARE(lineValues(w, "RealQuantity"), QStringLiteral("9,0,2"));
    // The un-audit clears the end time, and the scalar helper gives a database null as the text
    // "null".
    QCOMPARE(scalar("select EndTime from CKWholeCheck where OrderNo = ?", {no}), QStringLiteral("null"));
}

void TestWholeCheckWindows::summationRefusals_data()
{
    QTest::addColumn<int>("audited");
    QTest::addColumn<int>("unaudited");
    QTest::addColumn<QString>("refusal");
    const QString none = QStringLiteral("没有找到该单的盘点数录入单（方法二），请先录入盘点数据！");
    const QString open = QStringLiteral("该单的盘点数录入单（方法二）有单据未审核，请先审核！");
    QTest::newRow("no entry") << 0 << 0 << none;
    // An unaudited entry on its own counts as no entry at all, so the refusal is the same as in
    // the row above.
    QTest::newRow("only an unaudited entry") << 0 << 1 << none;
    // The other message needs at least one audited entry beside the open one.
    QTest::newRow("one entry not audited") << 1 << 1 << open;
}

void TestWholeCheckWindows::summationRefusals()
{
    QFETCH(int, audited);
    QFETCH(int, unaudited);
    QFETCH(QString, refusal);
    TfrmCKAllCheck w;
    w.show();
    const QString no = saveWholeCheck(w);
    {
        TfrmCKInputCheck entry;
        entry.show();
        for (int i = 0; i < audited; ++i)
            QVERIFY(!saveEntry(entry, no, {{"A", "9"}, {"B", "4"}}, true).isEmpty());
        for (int i = 0; i < unaudited; ++i)
            QVERIFY(!saveEntry(entry, no, {{"A", "1"}}, false).isEmpty());
    }
    WholeWinDialogSeen seen;
    // The dialog would be confirmed if it came up, so a missing refusal shows as seen.shown above
    // 0.
    answerCheckDialog(w, seen, true);
    // Both ways into the summation must refuse alike. The audit comes second on the same window,
    // so it also shows that the refused summary left the lines uncounted.
    for (const char* command : {"summary", "audit"}) {
        boxes->clear();
        if (qstrcmp(command, "summary") == 0)
            w.suibtDistrCheck->click();
        else
            RUN_ACTION(w.bCheck);
        // One box, the summation's: the audit adds none of its own.
        QCOMPARE(boxes->messages(), QStringList{refusal});
        QCOMPARE(seen.shown, 0);
        QCOMPARE(lineValues(w, "RealQuantity"), QStringLiteral("null,null"));
    }
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from CKWholeCheck where OrderNo = ?", {no}), QStringLiteral("0"));
    QCOMPARE(stock("A"), QStringLiteral("10"));
}

// ---------------------------------------------------------------- count entries

void TestWholeCheckWindows::countEntryOffersTheStockTakingsOpenWhenShown()
{
    // The three rows cover the three states of CheckFlag: 0 and null both count as open, 1 as
    // audited.
    ExecPlain(db(), "insert into CKWholeCheck (OrderNo, OrderDate, StoreNo, CheckFlag) values "
                    "('PQ-1', now(), 'S', 0), ('PQ-2', now(), 'S', 1), ('PQ-3', now(), 'T', null)");
    TfrmCKInputCheck w;
    w.show();
    auto offered = [&w] {
        QStringList items;
        for (int i = 0; i < w.suidbCheckOrderNo->count(); ++i)
            items << w.suidbCheckOrderNo->itemText(i);
        return items;
    };
    QCOMPARE(offered(), (QStringList{"PQ-1", "PQ-3"}));
    QVERIFY(!w.suidbCheckOrderNo->isEnabled());

    RUN_ACTION(w.bAdd);
    QVERIFY(w.suidbCheckOrderNo->isEnabled());
    // The store cannot be typed, as it follows from the chosen stock-taking.
    QVERIFY(!w.suidbeditStore->isEnabled());
    // No stock-taking is preselected, so saving without a choice is refused instead of taking the
    // first one offered.
    QCOMPARE(w.suidbCheckOrderNo->currentIndex(), -1);
    RUN_ACTION(w.bSave);
    QCOMPARE(lastBox(), QStringLiteral("【盘点单号】不能为空！"));
    QCOMPARE(w.focusWidget(), static_cast<QWidget*>(w.suidbCheckOrderNo));

    // The choice brings its store along.
    w.suidbCheckOrderNo->setCurrentIndex(w.suidbCheckOrderNo->findData(QStringLiteral("PQ-3")));
    QCOMPARE(w.dtsMain->value(QStringLiteral("WholeOrderNo")).toString(), QStringLiteral("PQ-3"));
    QCOMPARE(w.dtsMain->value(QStringLiteral("StoreNo")).toString(), QStringLiteral("T"));
    QCOMPARE(w.suidbeditStore->text(), QStringLiteral("二号仓"));
    RUN_ACTION(w.bSave);
    QCOMPARE(lastBox(), QStringLiteral("单据明细不能为空！"));
    RUN_ACTION(w.bCancel);
    // Audited meanwhile: still offered until the window is shown again.
    ExecPlain(db(), "update CKWholeCheck set CheckFlag = 1 where OrderNo = 'PQ-1'");
    QCOMPARE(offered(), (QStringList{"PQ-1", "PQ-3"}));
    // Hiding and showing again is what refills the list. The update in the database alone does not
    // reach an open window.
    w.hide();
    w.show();
    QCOMPARE(offered(), QStringList{"PQ-3"});

    // An entry's audit only stamps it.
    const QString no = saveEntry(w, QStringLiteral("PQ-3"), {{"C", "5"}}, true);
    QVERIFY(!no.isEmpty());
    QCOMPARE(scalar("select CheckFlag from CKSaveCheck where OrderNo = ?", {no}), QStringLiteral("1"));
    QCOMPARE(scalar("select StoreNo from CKSaveCheck where OrderNo = ?", {no}), QStringLiteral("T"));
    // Counting 5 leaves the account at 6: stock moves only when the whole stock-taking is audited.
    QCOMPARE(scalar("select coalesce(sum(Quantity), 0) from CKCurrStore where GoodsNo = 'C' and StoreNo = 'T'"),
             QStringLiteral("6"));
    RUN_ACTION(w.bUnCheck);
    QCOMPARE(scalar("select coalesce(CheckFlag, 0) from CKSaveCheck where OrderNo = ?", {no}), QStringLiteral("0"));

    // Its stock-taking audited meanwhile: no longer offered, but the entry still shows it.
    ExecPlain(db(), "update CKWholeCheck set CheckFlag = 1 where OrderNo = 'PQ-3'");
    w.hide();
    w.show();
    // PQ-3 is in the list only because the shown entry refers to it. Starting a new entry below
    // drops it, and as all three are audited by then, nothing is left to offer.
    QCOMPARE(offered(), QStringList{"PQ-3"});
    QCOMPARE(w.suidbCheckOrderNo->currentText(), QStringLiteral("PQ-3"));
    RUN_ACTION(w.bAdd);
    QCOMPARE(offered(), QStringList());
    RUN_ACTION(w.bCancel);
}

// ---------------------------------------------------------------- rights, pickers, commands, print-outs

void TestWholeCheckWindows::costColumnsMaskedWithoutTheRight_data()
{
    QTest::addColumn<bool>("granted");
    QTest::newRow("without the right") << false;
    QTest::newRow("with the right") << true;
}

void TestWholeCheckWindows::costColumnsMaskedWithoutTheRight()
{
    QFETCH(bool, granted);
    insertDocuments();
    // User, module and right type exist in both rows, so the grant in XTOPRight is the only
    // difference between them.
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode, UserName, SystemFlag) values ('T02', 'clerk', 'Clerk', 0);"
                    "insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain) values (9301, 'CostPriceView', 'Cost', 0);"
                    "insert into XTSysRight (RightTypeNo, RightTypeName, AsRightName) values (9401, 'View', 'Browse')");
    if (granted)
        ExecPlain(db(), "insert into XTOPRight (UserNo, RightTypeNo, ModuleId) values ('T02', 9401, 9301)");
    GOperatorNo = QStringLiteral("T02");
    GOperatorCode = QStringLiteral("clerk");
    TfrmCKAllCheck w;
    // Set before show, so that the window opens on this document.
    w.strMTableIDValue = QStringLiteral("PQ-1");
    w.show();
    QCOMPARE(w.shownOrderNo(), QStringLiteral("PQ-1"));
    QAbstractItemModel* model = w.dbgDetail->sourceModel();
    for (const char* field : {"CKPrice", "CKAmount"}) {
        // Read through the grid's source model, since the mask is in the text shown and not in the
        // stored value. PQ-1 has price 4 and amount -8, so neither text may be empty when the
        // right is granted.
        const QString text = model->index(0, w.dtsDetail->fieldIndex(QLatin1String(field))).data().toString();
        if (granted)
            QVERIFY2(text != QLatin1String("******") && !text.isEmpty(), qPrintable(text));
        else
            QCOMPARE(text, QStringLiteral("******"));
    }
}

void TestWholeCheckWindows::pickerOpensTheChosenDocument_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("caption");
    QTest::newRow("whole stock-taking") << "frmCKAllCheck" << "PQ-1" << "选择盘点单（方法二）";
    QTest::newRow("count entry") << "frmCKInputCheck" << "PR-1" << "选择盘点数录入单（方法二）";
}

void TestWholeCheckWindows::pickerOpensTheChosenDocument()
{
    QFETCH(QString, module);
    QFETCH(QString, number);
    QFETCH(QString, caption);
    insertDocuments();
    std::unique_ptr<TfrmRootOrderBill> w;
    if (module == QLatin1String("frmCKAllCheck"))
        w = std::make_unique<TfrmCKAllCheck>();
    else
        w = std::make_unique<TfrmCKInputCheck>();
    w->show();
    QString seenCaption;
    // Starts at -1 so that a picker that never ran is not mistaken for one with no rows.
    int rows = -1;
    // Takes the place of the modal loop, which would otherwise wait for a user. A dialog that is
    // not the picker is rejected, and the empty caption then fails the test.
    BaseDataModalRunner() = [&](QDialog* d) {
        ++ran;
        auto* picker = qobject_cast<TfrmRootSelectOrder*>(d);
        if (!picker)
            return int(QDialog::Rejected);
        d->show();
        seenCaption = d->windowTitle();
        rows = picker->rowCount();
        // The row is found by its order number, not by position. If none matches, the runner still
        // returns Accepted, and the check of shownOrderNo catches it.
        for (int r = 0; r < picker->rowCount(); ++r) {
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
    // insertDocuments makes one document of each kind, so a second row would mean that the picker
    // mixes the two.
    QCOMPARE(rows, 1);
    QCOMPARE(w->shownOrderNo(), number);
    QCOMPARE(lineValues(*w, "Quantity").isEmpty(), false);
}

void TestWholeCheckWindows::menuCommandsOpenTheWindows_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("className");
    QTest::newRow("whole stock-taking") << "NCKWholeCheck" << "TfrmCKAllCheck";
    QTest::newRow("count entry") << "NCKInputCheck" << "TfrmCKInputCheck";
}

void TestWholeCheckWindows::menuCommandsOpenTheWindows()
{
    QFETCH(QString, command);
    QFETCH(QString, className);
    // Follows the menu's own path: the command gives a class name, the name gives a factory, and
    // the window built must report that same class.
    const MainCommand* c = FindMainCommand(command);
    QVERIFY(c);
    QCOMPARE(QLatin1String(c->target), className);
    QVERIFY(!MissingWindowClasses().contains(className));
    // Built without a parent, so the unique_ptr is its only owner.
    std::unique_ptr<QWidget> w(WindowFactoryFor(className)(nullptr, WindowHandOver{}));
    QVERIFY(w);
    QCOMPARE(QLatin1String(w->metaObject()->className()), className);
}

void TestWholeCheckWindows::defaultPrintoutsPrint_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("whole stock-taking") << "frmCKAllCheck" << "PQ-1"
                                        << QStringList{"盘点单（方法二）", "一号仓", "商品甲", "-8.00", "2026-12-01 09:00:00"};
    QTest::newRow("count entry") << "frmCKInputCheck" << "PR-1"
                                 << QStringList{"盘点数录入单（方法二）", "PQ-1", "一号仓", "商品甲"};
}

void TestWholeCheckWindows::defaultPrintoutsPrint()
{
    QFETCH(QString, module);
    QFETCH(QString, number);
    QFETCH(QStringList, expected);
    insertDocuments();
    // The Chinese default and the English one beside it.
    QCOMPARE(scalar("select count(*) from XTReport where IsDefault = 1 and ModuleNo = ?", {module}), QStringLiteral("2"));
    InstallReportHooks();
    printed.clear();
    // Both hooks collect into the same list, so the report is caught whichever of them is called.
    report::SetReportOutputHooks({[this](const report::PreparedReport& r) { printed << r; },
                                  [this](const report::PreparedReport& r) { printed << r; }});
    GPrintPreview = true;
    std::unique_ptr<TfrmRootOrderBill> w;
    if (module == QLatin1String("frmCKAllCheck"))
        w = std::make_unique<TfrmCKAllCheck>();
    else
        w = std::make_unique<TfrmCKInputCheck>();
    w->strMTableIDValue = number;
    w->show();
    QCOMPARE(w->shownOrderNo(), number);
    // Of the two defaults the lowest ReportNo is taken. The expected texts are Chinese, so that
    // one has to be the Chinese report.
    const int reportNo = ScalarQuery(db(), "select ReportNo from XTReport where ModuleNo = ? and IsDefault = 1 order by ReportNo limit 1", {module}).toInt();
    // The menu has to be loaded first, because the loop below finds the report's action by its
    // object name, "Pm" followed by the ReportNo.
    w->LoadPrintMenu();
    QAction* item = nullptr;
    for (QAction* a : w->suiPrintMenu->actions())
        if (a->objectName() == QStringLiteral("Pm%1").arg(reportNo))
            item = a;
    QVERIFY(item);
    w->PrintMenuClick(item);
    QCOMPARE(printed.size(), 1);
    QTemporaryDir dir;
    // The report is written as a PDF and its text read back, so the checks cover what is really
    // drawn. The directory is deleted when dir goes out of scope.
    const QString pdf = dir.filePath(QStringLiteral("document.pdf"));
    QString error;
    QVERIFY2(report::WriteReportPdf(printed.first(), pdf, &error), qPrintable(error));
    const QString text = testsupport::PdfText(pdf);
    // The order number has to be on both print-outs, so it is added here and not in each data row.
    expected << number;
    for (const QString& e : expected)
        QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral(" missing in:\n") + text));
}

// The class with Q_OBJECT is defined in this .cpp file, so the .moc file has to be included after
// it for its meta-object code to be compiled.
BRIMTEK_QTEST_MAIN(TestWholeCheckWindows)
#include "tst_wholecheckwindows.moc"
