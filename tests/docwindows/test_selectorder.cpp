// The document picker through the purchase-order picker, and every picker of purchasing
// and sales on a fresh account set.
#include "BaseData.h"
#include "DataSet.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "InjectionStrings.h"
#include "FilterConditionDialog.h"
#include "GridExport.h"
#include "Language.h"
#include "PagedQueryModel.h"
#include "Root.h"
#include "SelectOrders.h"
#include "ServerOps.h"
#include "SqlUtil.h"
#include "TestHelpers.h"
#include "TestServer.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Fixture for pickers run against a real account set. Modal dialogs never block here: the runner
// set in SetUp shows the dialog, lets the next queued step act on it, and hands back its result at
// once. Tests that need no return value build TfrmSelectBOrder on the stack and show it
// themselves, so they bypass the runner and need no step.
class SelectOrderTest : public testsupport::AccountSetTest {
protected:
    using SelectOrderStep = std::function<void(TfrmRootSelectOrder*)>;

    // The base class goes first because everything after it needs db(). The operator is logged in
    // before any picker is built, and tests that need another one log in again themselves.
    void SetUp() override
    {
        AccountSetTest::SetUp();
        testsupport::LogInOperator(db(), QStringLiteral("002"), QStringLiteral("clerk"), false);
        InstallDocumentWindows();
        // The result starts as Rejected, so a step that closes nothing counts as leaving without a
        // choice. The lambda holds this, which is why TearDown has to replace it before the
        // fixture is destroyed.
        BaseDataModalRunner() = [this](QDialog* d) {
            ++modalShown;
            d->setResult(QDialog::Rejected);
            d->show();
            // The step leaves the queue before it runs, so a second dialog opened from inside it
            // would take the following step. The cast gives null when the dialog is not a picker;
            // steps check for that themselves.
            if (!steps.isEmpty())
                steps.takeFirst()(qobject_cast<TfrmRootSelectOrder*>(d));
            // A dialog that the step left open must not stay on screen into the next case. Hiding
            // it this way keeps the result set so far.
            if (d->isVisible())
                d->hide();
            return d->result();
        };
        // The hooks are shared by the whole process and outlive this fixture, so the value found
        // here is put back in TearDown.
        savedFilterHook = RootHooks().showFilterDialog;
        // Orders are dated by the server's current_date, so expected periods are counted from the
        // same clock and not from the client's.
        today = ScalarQuery(db(), "select current_date").toDate();
        // Two suppliers with no common part in their names, so a condition on 南方 can match S2
        // only.
        ExecPlain(db(), "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName) values "
                        "('S1', 'SP01', '东方纸业'), ('S2', 'SP02', '南方文具')");
        ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, Model, BaseUnit) values "
                        "('G1', 'A001', '复印纸', 'A4', '包'), ('G2', 'A002', '订书机', '12号', '个')");
    }
    // Undoes the process-wide changes first and closes the account set last. Tests that replace
    // other globals, such as the column editor hook or the filter dialog runner, must restore
    // those themselves.
    void TearDown() override
    {
        // A check written inside a step proves nothing unless the dialog really opened.
        EXPECT_TRUE(steps.isEmpty()) << steps.size() << " queued dialog step(s) never ran";
        steps.clear();
        BaseDataModalRunner() = [](QDialog* d) { return d->exec(); };
        RootHooks().showFilterDialog = savedFilterHook;
        // The language test switches this flag; left at 1 it would carry over into tests that
        // compare the Chinese captions.
        GLanguageFlag = 0;
        AccountSetTest::TearDown();
    }

    // A purchase order dated `daysBack` days before the server's date.
    void order(const QString& no, int daysBack, bool audited, const QString& supplier = QStringLiteral("S1"),
               const QString& amount = QStringLiteral("100.00"))
    {
        // Date minus integer plus time gives a timestamp at 10:30 of that day: daysBack 15 is
        // fifteen days ago, -1 is tomorrow. The time of day matters, because an end date compared
        // as plain midnight would lose the orders of the last day.
        ExecQuery(db(),
                  "insert into JHOrder (OrderNo, OrderDate, SupplierNo, Amount, CheckFlag, Operator) "
                  "values (?, current_date - ?::int + time '10:30', ?, ?::numeric, ?, '系统管理员')",
                  {no, daysBack, supplier, amount, audited ? 1 : 0});
    }
    // The price is fixed at 2 and the amount is worked out in SQL, so the quantity is bound twice:
    // a quantity of 5 gives an amount of 10.
    void line(const QString& no, int serial, const QString& goods, const QString& qty)
    {
        ExecQuery(db(),
                  "insert into JHOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount) "
                  "values (?, ?, ?, ?::numeric, 2, ?::numeric * 2)",
                  {no, serial, goods, qty, qty});
    }
    // Reads the numbers through the model and sorts them, so tests compare which documents are
    // listed whatever their order. Tests about order read single rows instead.
    static QStringList shown(TfrmRootSelectOrder& w)
    {
        QStringList out;
        for (int r = 0; r < w.rowCount(); ++r)
            out << w.dtsMain->value(r, QStringLiteral("OrderNo")).toString();
        out.sort();
        return out;
    }
    // An editor standing at its minimum date counts as having no date, and this turns that state
    // into an empty string.
    static QString dateOf(const QDateEdit* e)
    {
        return e->date() <= e->minimumDate() ? QString() : e->date().toString(QStringLiteral("yyyy-MM-dd"));
    }

    // Taken from the front, one for each modal dialog. Steps may hold references to a test's
    // locals, so they have to run before those go out of scope.
    QList<SelectOrderStep> steps;
    int modalShown = 0;
    QDate today;
    std::function<bool(TfrmRoot*, QString&, QString&)> savedFilterHook;
};

// Pins both ends of the default period as inclusive: 15 days back is listed and 16 is not, today
// is listed and tomorrow is not. Status index 0 lists unaudited documents, 1 audited ones and 2
// both.
TEST_F(SelectOrderTest, OpensOnTheUnauditedDocumentsOfTheLastFifteenDaysOfTheServerDate)
{
    order("CG-OLD", 16, false);
    order("CG-EDGE", 15, false);
    order("CG-MID", 3, false);
    order("CG-AUDITED", 3, true);
    order("CG-TODAY", 0, false);
    order("CG-TOMORROW", -1, false);
    TfrmSelectBOrder w;
    w.show();
    EXPECT_EQ(dateOf(w.dbtBeginDate), today.addDays(-15).toString("yyyy-MM-dd"));
    EXPECT_EQ(dateOf(w.dbtEndDate), today.toString("yyyy-MM-dd"));
    EXPECT_EQ(w.suicmbStatus->currentIndex(), 0);
    EXPECT_TRUE(w.suicmbStatus->isEnabled());
    EXPECT_EQ(shown(w), (QStringList{"CG-EDGE", "CG-MID", "CG-TODAY"}));
    EXPECT_TRUE(w.strOrderNo.isEmpty());
    EXPECT_TRUE(boxes->asked.isEmpty()) << s(boxes->messages().join('\n'));

    // The other statuses, asked for with the same period.
    w.suicmbStatus->setCurrentIndex(1);
    w.btQuery->click();
    EXPECT_EQ(shown(w), QStringList{"CG-AUDITED"});
    w.suicmbStatus->setCurrentIndex(2);
    w.btQuery->click();
    EXPECT_EQ(shown(w), (QStringList{"CG-AUDITED", "CG-EDGE", "CG-MID", "CG-TODAY"}));
}

TEST_F(SelectOrderTest, ACallerDemandingAuditedDocumentsFixesTheStatusAndKeepsItsOwnCondition)
{
    order("CG-1", 1, true, "S1");
    order("CG-2", 1, true, "S2");
    order("CG-3", 1, false, "S1");
    TfrmSelectBOrder w;
    // Set before show(), because showing the window runs the first query and settles the status
    // box. Of the three orders, CG-2 falls out by supplier and CG-3 by status.
    w.strWhere = SelectOrderCondition::audited().andAlso({QStringLiteral("SupplierNo = ?"), {QStringLiteral("S1")}});
    w.show();
    EXPECT_EQ(w.suicmbStatus->currentIndex(), 1);
    EXPECT_FALSE(w.suicmbStatus->isEnabled());
    EXPECT_EQ(shown(w), QStringList{"CG-1"});
    // All three numbers contain CG, so the result stays at CG-1 only if the caller's condition is
    // joined into later queries as well as the first one.
    w.edtOrderNo->setText("CG");
    w.btQuery->click();
    EXPECT_EQ(shown(w), QStringList{"CG-1"});
}

TEST_F(SelectOrderTest, PartOfANumberAndEnterListOnlyTheDocumentsHoldingIt)
{
    order("CG20261205-0001", 2, false);
    order("CG20260312-0001", 2, false);
    order("CG20260312-0002", 30, false);   // outside the period
    order("XS0312", 2, false);
    TfrmSelectBOrder w;
    w.show();
    // Three of the four: the order from 30 days ago lies outside the default period.
    ASSERT_EQ(w.rowCount(), 3);
    // The blanks around the text must be dropped before matching. The match may sit anywhere in
    // the number, so 0312 finds XS0312 too, while CG20261205-0001 does not contain it.
    w.edtOrderNo->setText(" 0312 ");
    QTest::keyClick(w.edtOrderNo, Qt::Key_Return);
    EXPECT_EQ(shown(w), (QStringList{"CG20260312-0001", "XS0312"}));
    w.edtOrderNo->setText("xs");   // without regard to case
    QTest::keyClick(w.edtOrderNo, Qt::Key_Enter);
    EXPECT_EQ(shown(w), QStringList{"XS0312"});

    // Enter in a date editor runs the search too.
    w.edtOrderNo->setText("0312");
    // Starting 40 days back brings in the 30-day-old order. Moving the end to 20 days back,
    // further down, then leaves that order alone in the period.
    w.dbtBeginDate->setDate(today.addDays(-40));
    QTest::keyClick(w.dbtBeginDate, Qt::Key_Return);
    EXPECT_EQ(shown(w), (QStringList{"CG20260312-0001", "CG20260312-0002", "XS0312"}));
    w.dbtEndDate->setDate(today.addDays(-20));
    QTest::keyClick(w.dbtEndDate, Qt::Key_Return);
    EXPECT_EQ(shown(w), QStringList{"CG20260312-0002"});
    EXPECT_TRUE(boxes->asked.isEmpty()) << s(boxes->messages().join('\n'));
}

TEST_F(SelectOrderTest, TypedNumbersArePlainTextThatFindsNothingAndChangesNothing)
{
    order("CG-1", 1, false);
    TfrmSelectBOrder w;
    w.show();
    QStringList hostile = testsupport::InjectionStrings();
    // The first two are LIKE wildcards. Taken as patterns, % would match any number and _G-1 would
    // match CG-1, so zero rows shows they are compared as ordinary characters.
    hostile << "%" << "_G-1" << "CG-1' or '1'='1";
    for (const QString& text : hostile) {
        SCOPED_TRACE(s(text));
        w.edtOrderNo->setText(text);
        w.btQuery->click();
        EXPECT_EQ(w.rowCount(), 0);
    }
    EXPECT_TRUE(boxes->asked.isEmpty()) << s(boxes->messages().join('\n'));
    // The row counts confirm that no typed text was carried out as a statement: the one order is
    // still there and the user table is unchanged.
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from JHOrder").toInt(), 1);
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from JBUser").toInt(), 2);
}

TEST_F(SelectOrderTest, AMissingDateRefusesTheSearchWithThePeriodMessage)
{
    order("CG-1", 1, false);
    TfrmSelectBOrder w;
    w.show();
    const QString before = w.masterStatement();
    // This text matches no order, so a query that ran in spite of the missing date would empty the
    // list. CG-1 still being listed below is the proof that none ran.
    w.edtOrderNo->setText("nothing like it");
    // One date is taken away at a time and put back at the end of the pass, so each editor is
    // shown to be enough to refuse the search on its own. The message list is cleared per pass to
    // keep the count at one.
    for (QDateEdit* e : {w.dbtBeginDate, w.dbtEndDate}) {
        boxes->clear();
        const QDate kept = e->date();
        e->setDate(e->minimumDate());
        w.btQuery->click();
        ASSERT_EQ(boxes->asked.size(), 1);
        EXPECT_EQ(boxes->messages().first(), "请选择【开始日期，结束日期】");
        EXPECT_EQ(w.masterStatement(), before);
        EXPECT_EQ(shown(w), QStringList{"CG-1"});   // nothing was queried
        e->setDate(kept);
    }
}

TEST_F(SelectOrderTest, AnAdvancedQueryClearsThePeriodAndIsNotLimitedByIt)
{
    order("CG-OLD", 90, false, "S2");
    order("CG-NEW", 1, false, "S2");
    order("CG-OTHER", 1, false, "S1");
    order("CG-OLD-AUDITED", 90, true, "S2");
    TfrmSelectBOrder w;
    w.show();
    w.edtOrderNo->setText("CG");
    int asked = 0;
    // Stands in for the condition dialog. The condition carries only a placeholder; its value
    // travels separately through SetLastFilterValues, tied to the window, so both must be given.
    // Returning true means the dialog was accepted.
    RootHooks().showFilterDialog = [&](TfrmRoot* window, QString& condition, QString& explanation) {
        ++asked;
        EXPECT_EQ(window, &w);
        condition = QStringLiteral("(SupplierName = ?)");
        explanation = QStringLiteral("【供应商 = 南方文具】");
        SetLastFilterValues(window, {QStringLiteral("南方文具")});
        return true;
    };
    w.suiButton3->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dateOf(w.dbtBeginDate), QString());
    EXPECT_EQ(dateOf(w.dbtEndDate), QString());
    EXPECT_TRUE(w.edtOrderNo->text().isEmpty());
    EXPECT_EQ(w.strwhereExplain, "【供应商 = 南方文具】");
    // CG-OLD is 90 days old and appears because the period no longer applies. CG-OTHER is dropped
    // by the supplier and CG-OLD-AUDITED by the status.
    EXPECT_EQ(shown(w), (QStringList{"CG-NEW", "CG-OLD"}));   // the status still holds
    EXPECT_TRUE(boxes->asked.isEmpty()) << s(boxes->messages().join('\n'));

    // A cancelled dialog changes nothing.
    RootHooks().showFilterDialog = [](TfrmRoot*, QString&, QString&) { return false; };
    w.suiButton3->click();
    EXPECT_EQ(shown(w), (QStringList{"CG-NEW", "CG-OLD"}));
}

TEST_F(SelectOrderTest, TheConditionDialogOffersThePickersFieldsAndItsPeriodReplacesTheOwnOne)
{
    order("CG-OLD-S2", 45, false, "S2");
    order("CG-OLD-S1", 45, false, "S1");
    order("CG-NEW-S2", 1, false, "S2");
    TfrmSelectBOrder w;
    w.show();
    QStringList fields;
    int ran = 0;
    // Drives the real dialog without showing it: the handlers are called directly, in the order a
    // user would reach them, and each add puts one more condition on the list before saving.
    FilterDialogRunner() = [&](TfrmFilterCondition* d) {
        ++ran;
        for (int i = 0; i < d->cmbFieldName->count(); ++i)
            fields << d->cmbFieldName->itemData(i).toString();
        d->cmbFieldName->setCurrentIndex(d->cmbFieldName->findData("OrderDate"));
        d->cmbFieldNameClick();
        // The range from 60 to 30 days back holds the two orders dated 45 days back and leaves out
        // the new one. The supplier condition then removes CG-OLD-S1.
        d->dteStart->setDate(today.addDays(-60));
        d->dteEnd->setDate(today.addDays(-30));
        d->suitbAddClick();
        d->cmbFieldName->setCurrentIndex(d->cmbFieldName->findData("SupplierName"));
        d->cmbFieldNameClick();
        d->edtValue->setText("南方");
        d->suitbAddClick();
        d->suitbSaveClick();
        return 1;
    };
    w.suiButton3->click();
    // Restored at once because the runner refers to this test's locals and TearDown does not reset
    // it.
    FilterDialogRunner() = [](TfrmFilterCondition* d) { return d->exec(); };
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(fields, (QStringList{"OrderNo", "OrderDate", "SupplierName", "EmployeeName", "Operator", "Memo"}));
    EXPECT_EQ(shown(w), QStringList{"CG-OLD-S2"});
    EXPECT_FALSE(w.strwhereExplain.isEmpty());
    EXPECT_TRUE(boxes->asked.isEmpty()) << s(boxes->messages().join('\n'));
}

// One way of leaving the picker, with whether it has to yield a document number.
struct SelectOrderCloseCase {
    const char* name;
    bool chooses;
    std::function<void(TfrmRootSelectOrder*)> act;
};

TEST_F(SelectOrderTest, OnlyChoosingGivesANumberAndLeavingGivesNone)
{
    order("CG-A", 2, false);
    order("CG-B", 1, false);
    const QList<SelectOrderCloseCase> cases{
        {"退出", false, [](TfrmRootSelectOrder* w) { w->suiButton6->click(); }},
        {"closing the window", false, [](TfrmRootSelectOrder* w) { w->close(); }},
        {"Escape", false, [](TfrmRootSelectOrder* w) { QTest::keyClick(w->dbgMain, Qt::Key_Escape); }},
        {"选择", true, [](TfrmRootSelectOrder* w) { w->btSelect->click(); }},
        {"Enter in the master grid", true, [](TfrmRootSelectOrder* w) { QTest::keyClick(w->dbgMain, Qt::Key_Return); }},
        {"double click", true,
         [](TfrmRootSelectOrder* w) { emit w->dbgMain->doubleClicked(w->dbgMain->currentIndex()); }},
    };
    for (const SelectOrderCloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool ran = false;
        // Captures by reference, which holds because PickDocument runs the step before it returns,
        // within the same pass. A failed ASSERT leaves only the lambda, so ran is set right after
        // the null check and tested outside.
        steps << [&](TfrmRootSelectOrder* w) {
            ASSERT_NE(w, nullptr);
            ran = true;
            ASSERT_EQ(w->rowCount(), 2);
            // Row 1 is CG-B, the later date. Moving off the first row shows that the number comes
            // from the current row and not simply from the top of the list.
            w->setCurrentRow(1);   // ordered by date: the newer one
            w->dbgMain->setFocus();
            c.act(w);
            // Checked inside the step, since the runner hides any dialog still open afterwards and
            // would mask an action that failed to close it.
            EXPECT_FALSE(w->isVisible());
        };
        const QString picked = PickDocument(QStringLiteral("frmBuyOrder"), nullptr);
        EXPECT_TRUE(ran);
        EXPECT_EQ(picked, c.chooses ? QString("CG-B") : QString());
    }
    // One dialog per case: no pass opened a second one or skipped its own.
    EXPECT_EQ(modalShown, int(cases.size()));
}

TEST_F(SelectOrderTest, TheLinesOfTheCurrentDocumentFollowTheMasterRow)
{
    order("CG-A", 2, false);
    order("CG-B", 1, false);
    line("CG-A", 1, "G1", "5");
    line("CG-B", 1, "G2", "1");
    line("CG-B", 2, "G1", "3");
    TfrmSelectBOrder w;
    w.show();
    QSignalSpy loaded(&w, &TfrmRootSelectOrder::detailLoaded);
    // Called directly to load the lines without waiting for the timer. The signal carries the
    // number of the order whose lines were loaded.
    w.loadDetail();
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded.takeFirst().first().toString(), "CG-A");
    ASSERT_EQ(w.dtsDetail->recordCount(), 1);
    EXPECT_EQ(w.dtsDetail->value("GoodsName").toString(), "复印纸");

    // A move starts the delayed load; it runs once, for the row the master settled on.
    w.setCurrentRow(1);
    EXPECT_TRUE(w.Timer100msDelayOpenDetail->isActive());
    // Waiting runs the event loop, which the timer needs in order to fire; the 5000 ms is only an
    // upper limit.
    ASSERT_TRUE(loaded.wait(5000));
    EXPECT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded.takeFirst().first().toString(), "CG-B");
    EXPECT_FALSE(w.Timer100msDelayOpenDetail->isActive());
    ASSERT_EQ(w.dtsDetail->recordCount(), 2);
    // value() without a row reads the current record, so the cursor is put on the first line,
    // serial 1 with goods G2.
    w.dtsDetail->first();
    EXPECT_EQ(w.dtsDetail->value("GoodsCode").toString(), "A002");
    EXPECT_EQ(w.dtsDetail->value("Model").toString(), "12号");

    // No document: no lines.
    w.edtOrderNo->setText("nothing like it");
    w.btQuery->click();
    w.loadDetail();
    // The last signal is read because the query may already have caused a load of its own. With no
    // current order the number is empty, and the detail set stays open with no rows instead of
    // being closed.
    EXPECT_EQ(loaded.last().first().toString(), QString());
    EXPECT_TRUE(w.dtsDetail->isActive());
    EXPECT_EQ(w.dtsDetail->recordCount(), 0);
}

TEST_F(SelectOrderTest, ATitleClickSortsOverAllRowsOnTheServer)
{
    // More rows than several pages; the smallest amount is on the last document.
    ExecPlain(db(), "insert into JHOrder (OrderNo, OrderDate, SupplierNo, Amount, CheckFlag) "
                    "select 'CG' || lpad(i::text, 4, '0'), current_date, 'S1', 1000 - i, 0 "
                    "from generate_series(1, 300) i");
    TfrmSelectBOrder w;
    // Set before show(), which reads the first page. At 16 rows a page, 300 orders make 19 pages.
    // Amounts run down from 999.00 on CG0001 to 700.00 on CG0300, so the smallest value lies on
    // the last page.
    w.dtsMain->setPageSize(16);
    w.show();
    ASSERT_EQ(w.dtsMain->value(0, "OrderNo").toString(), "CG0001");
    const int amount = w.dtsMain->fieldIndex("Amount");
    ASSERT_GE(amount, 0);
    QHeaderView* header = w.dbgMain->horizontalHeader();
    // The middle of the amount column's title, in viewport coordinates. A click near the edge of a
    // section would be taken as the start of a resize and not as a sort.
    const QPoint at(header->sectionViewportPosition(amount) + header->sectionSize(amount) / 2, header->height() / 2);
    const int readBefore = w.dtsMain->pagesRead();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(w.dtsMain->value(0, "OrderNo").toString(), "CG0300");
    EXPECT_EQ(w.dbgMain->displayText(amount, w.dtsMain->value(0, amount)), "700.00");   // at the column's scale
    // Sorting on the client would have needed all 19 pages, so a limit of two tells the two ways
    // apart.
    EXPECT_LE(w.dtsMain->pagesRead() - readBefore, 2);   // the server sorted; not every page was read
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(w.dtsMain->value(0, "OrderNo").toString(), "CG0001");
    EXPECT_EQ(w.dbgMain->displayText(amount, w.dtsMain->value(0, amount)), "999.00");
}

TEST_F(SelectOrderTest, SystemValuesShowInTheOperatorsLanguage)
{
    order("CG-1", 1, false);
    ExecPlain(db(), "update JHOrder set RePayType = '0000000001'");
    // Set before the window is built, so that captions and status texts are already made in the
    // other language.
    GLanguageFlag = 1;
    TfrmSelectBOrder w;
    w.show();
    ASSERT_EQ(w.rowCount(), 1);
    // Goes through the grid's displayText, since the translation is looked for in what the grid
    // shows and not in the stored value.
    const auto shownText = [&](const char* field) {
        const int c = w.dtsMain->fieldIndex(QString::fromLatin1(field));
        return w.dbgMain->displayText(c, w.dtsMain->value(0, c));
    };
    EXPECT_EQ(shownText("CheckStatus"), TranslateText("未审核"));
    EXPECT_EQ(shownText("Operator"), TranslateText("系统管理员"));
    EXPECT_EQ(shownText("RePayName"), TranslateText("现金"));
    // Guards the comparisons above: if the translation simply returned its input, they would all
    // pass without anything being translated.
    EXPECT_NE(shownText("CheckStatus"), "未审核");
    EXPECT_EQ(w.windowTitle(), TranslateText("选择采购订单"));
    EXPECT_EQ(w.suicmbStatus->itemText(0), TranslateText("未审核"));
}

TEST_F(SelectOrderTest, TheGridMenusActOnTheGridTheyWereOpenedOn)
{
    order("CG-1", 1, false);
    line("CG-1", 1, "G1", "2");
    testsupport::LogInOperator(db(), QStringLiteral("009"), QStringLiteral("boss"), true);
    QStringList edited;
    // Saved and restored by hand, because the fixture puts back only the filter dialog hook.
    const auto savedEditor = RootHooks().openColumnEditor;
    RootHooks().openColumnEditor = [&](TfrmRoot*, const QString& dataNo) {
        edited << dataNo;
        return false;
    };
    TfrmSelectBOrder w;
    w.show();
    // Both grids share this one menu, so its actions depend on which grid last asked for it.
    QAction* save = w.suiDetailMenu->findChild<QAction*>(QStringLiteral("N1"));
    QAction* columns = w.suiDetailMenu->findChild<QAction*>(QStringLiteral("NEdtColumn"));
    ASSERT_NE(save, nullptr);
    ASSERT_NE(columns, nullptr);
    const auto widthOf = [&](const char* dataNo, const char* field) {
        return ScalarQuery(db(), "select ClientWidth from XTSqlField where DataNo = ? and SqFieldName = ?",
                           {QString::fromLatin1(dataNo), QString::fromLatin1(field)})
            .toInt();
    };
    // The master's width before anything is saved. Comparing it at the end shows that saving the
    // detail layout left the master's alone.
    const int masterName = widthOf("SQLSelectBOrder", "SupplierName");
    for (TBrimGrid* grid : {w.dbgDetail, w.dbgMain}) {
        // Emitting the signal takes the place of a right click and tells the window which grid is
        // meant. The menu is then hidden and the action triggered directly, so the choice of grid
        // has to outlast the menu.
        emit grid->customContextMenuRequested(QPoint(5, 5));
        w.suiDetailMenu->hide();
        columns->trigger();
        if (grid == w.dbgDetail) {
            const int c = w.dtsDetail->fieldIndex("GoodsName");
            grid->horizontalHeader()->resizeSection(c, 333);
            save->trigger();
        }
    }
    RootHooks().openColumnEditor = savedEditor;
    EXPECT_EQ(edited, (QStringList{"SQLSelectBOrderDetail", "SQLSelectBOrder"}));
    EXPECT_EQ(widthOf("SQLSelectBOrderDetail", "GoodsName"), 333);
    EXPECT_EQ(widthOf("SQLSelectBOrder", "SupplierName"), masterName);
    EXPECT_TRUE(boxes->asked.isEmpty()) << s(boxes->messages().join('\n'));
}

TEST_F(SelectOrderTest, ExportWritesEveryListedDocumentUnderTheCaption)
{
    // Forty orders at 16 a page fill three pages, so an export of only the rows read so far would
    // miss numbers.
    ExecPlain(db(), "insert into JHOrder (OrderNo, OrderDate, SupplierNo, Amount, CheckFlag) "
                    "select 'CG' || lpad(i::text, 4, '0'), current_date, 'S1', i, 0 from generate_series(1, 40) i");
    // Lies inside the period, so only the status keeps it out of the list and therefore out of the
    // exported file.
    order("CG-AUDITED", 1, true);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString proposedName;
    // Answers the file dialog with a path in the temporary directory and the second filter, whose
    // output is read back as HTML. It refers to locals of this test and is cleared right after the
    // export.
    SetExportFileDialog([&](const QString& proposed, const QStringList&, QString& fileName, QString& filter) {
        proposedName = proposed;
        fileName = dir.filePath("orders.html");
        filter = ExportFileFilters().at(1);
        return true;
    });
    TfrmSelectBOrder w;
    w.dtsMain->setPageSize(16);
    w.show();
    w.suiButton5->click();
    SetExportFileDialog({});
    EXPECT_TRUE(proposedName.startsWith("选择采购订单")) << s(proposedName);
    QFile file(dir.filePath("orders.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    for (int i = 1; i <= 40; ++i)
        EXPECT_TRUE(html.contains(QStringLiteral("CG%1").arg(i, 4, 10, QLatin1Char('0')))) << i;
    EXPECT_FALSE(html.contains("CG-AUDITED"));
    EXPECT_TRUE(html.contains("供应商"));
}

TEST_F(SelectOrderTest, AnyOperatorMayOpenItEvenWhenItsModuleIsUnderRights)
{
    order("CG-1", 1, false);
    // Registers the picker as a module, which is what would bring it under rights; without this
    // row the test would show nothing about them.
    ExecPlain(db(), "insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain) values (99001, 'frmSelectBOrder', '选择采购订单', 1)");
    TfrmSelectBOrder w;   // the clerk holds no right on it
    w.show();
    EXPECT_FALSE(w.opNoViewRight());
    EXPECT_TRUE(boxes->asked.isEmpty()) << s(boxes->messages().join('\n'));
    EXPECT_EQ(shown(w), QStringList{"CG-1"});
}

TEST_F(SelectOrderTest, ThePickerScriptRunsAgainOverAnAccountSetThatHasItAndKeepsItsLayout)
{
    QString script;
    for (const QString& f : testsupport::AccountScripts())
        if (f.endsWith("102_picker_sql.sql"))
            script = f;
    ASSERT_FALSE(script.isEmpty());
    QFile scriptFile(script);
    ASSERT_TRUE(scriptFile.open(QIODevice::ReadOnly));
    const QString scriptText = QString::fromUtf8(scriptFile.readAll());
    // Counts statements, fields and conditions of the pickers this script holds. A picker belongs
    // to it when its master statement's name stands in the script between single quotes.
    const auto counts = [&] {
        int data = 0, fields = 0, conditions = 0;
        for (const DocumentPickerRow& r : DocumentPickerRows()) {
            // The pickers whose statements this script holds (the stock documents keep theirs
            // with the documents' own module SQL).
            if (!scriptText.contains(QLatin1Char('\'') + QLatin1String(r.masterSql) + QLatin1Char('\'')))
                continue;
            for (const char* key : {r.masterSql, r.detailSql}) {
                const QString k = QString::fromLatin1(key);
                data += ScalarQuery(db(), "select count(*) from XTSqlData where DataNo = ?", {k}).toInt();
                fields += ScalarQuery(db(), "select count(*) from XTSqlField where DataNo = ?", {k}).toInt();
            }
            // Adding 1 to the class name skips its leading T: TfrmSelectBOrder is looked up as
            // frmSelectBOrder, the module number.
            conditions += ScalarQuery(db(), "select count(*) from XTFCondition where ModuleNo = ?",
                                      {QString::fromLatin1(r.className + 1)})
                              .toInt();
        }
        return QStringList{QString::number(data), QString::number(fields), QString::number(conditions)};
    };
    const QStringList before = counts();
    // Imitates a width an operator has saved. The second run of the script must leave it at 222
    // and add no duplicate rows, which the equal counts check.
    ExecPlain(db(), "update XTSqlField set ClientWidth = 222 where DataNo = 'SQLSelectJHPay' and SqFieldName = 'Memo'");
    ASSERT_TRUE(ExecuteSQLScript(db(), script)) << s(boxes->messages().join('\n'));
    EXPECT_EQ(counts(), before);
    // At a master and a detail statement per picker, 18 means nine pickers, and 54 conditions is
    // six for each on average. The field count is compared only with its earlier value.
    EXPECT_EQ(before.at(0), "18");
    EXPECT_EQ(before.at(2), "54");
    EXPECT_EQ(ScalarQuery(db(), "select ClientWidth from XTSqlField where DataNo = 'SQLSelectJHPay' and SqFieldName = 'Memo'")
                  .toInt(),
              222);
}

TEST_F(SelectOrderTest, ABrokenOrMissingListSaysSoAndLeavesTheWindowEmptyAndOpen)
{
    order("CG-1", 1, false);
    // The statement keeps its %s, where the picker puts its condition, so the unknown column is
    // the only thing for the server to refuse.
    ExecPlain(db(), "update XTSqlData set DataSql = 'Select NoSuchColumn, OrderNo From JHOrder Where %s' "
                    "where DataNo = 'SQLSelectBOrder'");
    {
        // Lives in its own block so that it is gone before the statement is deleted; the second
        // half needs a new window that reads the module SQL afresh.
        TfrmSelectBOrder w;
        w.show();
        ASSERT_EQ(boxes->asked.size(), 1);
        EXPECT_EQ(boxes->messages().first(), "SQL语句存在语法错误");
        EXPECT_EQ(w.rowCount(), 0);
        EXPECT_TRUE(w.isVisible());
        w.btQuery->click();   // asked again, refused again, still open
        EXPECT_EQ(boxes->asked.size(), 2);
        EXPECT_TRUE(w.isVisible());
    }
    boxes->clear();
    ExecPlain(db(), "delete from XTSqlData where DataNo = 'SQLSelectBOrder'");
    TfrmSelectBOrder w;
    w.show();
    EXPECT_EQ(boxes->asked.size(), 1);   // the module SQL reader's own message
    EXPECT_EQ(w.rowCount(), 0);
    w.btQuery->click();
    EXPECT_EQ(boxes->asked.size(), 1);   // nothing to query
    // Choosing with an empty list must give no number.
    w.btSelect->click();
    EXPECT_TRUE(w.strOrderNo.isEmpty());
}

// ---- every picker on a fresh account set

class SelectOrderKinds : public SelectOrderTest, public ::testing::WithParamInterface<int> {};

// The parameter is an index into DocumentPickerRows. The picker is built through the factory from
// its document module, then checked against the names in that same row.
TEST_P(SelectOrderKinds, OpensWithoutAnSqlErrorAndCaptionsEveryColumn)
{
    const DocumentPickerRow& row = DocumentPickerRows().at(GetParam());
    SCOPED_TRACE(row.className);
    // Created without a parent, so the unique_ptr is the sole owner.
    std::unique_ptr<TfrmRootSelectOrder> w(CreateDocumentPicker(QString::fromLatin1(row.documentModule), nullptr));
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->metaObject()->className(), row.className);
    EXPECT_EQ(w->MDataSQL(), QString::fromLatin1(row.masterSql));
    EXPECT_EQ(w->DDataSQL(), QString::fromLatin1(row.detailSql));
    w->show();
    EXPECT_TRUE(boxes->asked.isEmpty()) << s(boxes->messages().join('\n'));
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(row.caption));
    EXPECT_FALSE(w->strMSQL.isEmpty());
    EXPECT_FALSE(w->strDSQL.isEmpty());
    // The period, the status and the returned number rest on these fields, so the statement of any
    // picker has to supply them.
    for (const char* field : {"OrderNo", "OrderDate", "CheckFlag"})
        EXPECT_GE(w->dtsMain->fieldIndex(QString::fromLatin1(field)), 0) << field;
    EXPECT_TRUE(w->dtsDetail->isActive());
    for (TBrimGrid* grid : {w->dbgMain, w->dbgDetail}) {
        ASSERT_GT(grid->columnCountDefined(), 3) << s(grid->objectName());
        for (const TBrimGridColumn& c : grid->columns()) {
            EXPECT_FALSE(c.title.trimmed().isEmpty()) << s(c.fieldName);
            // A title equal to the field name would mean the column has no caption of its own.
            EXPECT_NE(c.title, c.fieldName);
        }
        // A negative model column means that the layout defines a column the statement does not
        // return.
        for (int d = 0; d < grid->columnCountDefined(); ++d)
            EXPECT_GE(grid->modelColumnOf(d), 0) << s(grid->columns().at(d).fieldName);   // every column has its field
    }
    // The advanced query offers the picker's own fields.
    EXPECT_GE(ScalarQuery(db(), "select count(*) from XTFCondition where ModuleNo = ?", {w->ModuleNo()}).toInt(), 4);
    EXPECT_EQ(DocumentPickerModules().size(), DocumentPickerRows().size());
}

// The end of the range is exclusive: indexes 0 to 9, so the table must hold at least ten rows.
INSTANTIATE_TEST_SUITE_P(AllPickers, SelectOrderKinds, ::testing::Range(0, 10));

// The production pickers: the manufacturing order's (also the one issue, return and
// receipt choose their order with), the issue's, the return's and the receipt's.
int FirstProductionPicker()
{
    const QList<DocumentPickerRow>& rows = DocumentPickerRows();
    for (int i = 0; i < rows.size(); ++i)
        if (qstrcmp(rows.at(i).documentModule, "frmSCManuOrder") == 0)
            return i;
    // If the module is not in the table, the range below starts at the first picker and still
    // gives valid indexes.
    return 0;
}
// Takes four rows in sequence, so the production pickers have to stay next to each other in the
// table with the manufacturing order's first. The separate prefix lets the same tests be
// instantiated a second time.
INSTANTIATE_TEST_SUITE_P(ProductionPickers, SelectOrderKinds,
                         ::testing::Range(FirstProductionPicker(), FirstProductionPicker() + 4));

} // namespace
