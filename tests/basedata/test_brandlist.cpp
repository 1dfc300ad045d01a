// The list window and the record editor, through the brands list.
#include "BaseDataTest.h"
#include "BrandInfo.h"
#include "MainForm.h"
#include "Main/MainCommands.h"
#include "SelectStore.h"
#include "DataSet.h"
#include "FilterConditionDialog.h"
#include "GridExport.h"
#include "Grid/BrimGrid.h"
#include "PagedQueryModel.h"
#include "Root.h"
#include "Workbook.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the brands list and its record editor as a user would, against a database seeded with two
// brands. A typical test opens the list, queues steps for the next editor with onNextDialog and
// then runs an action such as bAdd. The steps run while that action is still inside the modal
// runner, so checks within them see the windows in the middle of the operation. A yes/no answer
// has to be queued in boxes before the click that raises the question. Results are read back from
// the list, the recorded messages and the tables. Tests that replace a global hook reset it before
// they end.
class BrandList : public testsupport::BaseDataTest {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
        // The highest DownLogNo here is 7, so a row saved next is expected to carry 8. Tests that
        // count rows start from these two.
        ExecPlain(db(), "insert into JBBrand (BrandNo, BrandCode, BrandName, ProduceArea, DownLogNo) values "
                        "('B1', 'A01', 'Alpha', 'North', 7), ('B2', 'A02', 'Beta', 'South', 3)");
    }

    // The caller owns the window, and steps that capture it by reference run while it is still
    // alive. Tests that need a setting made before the window is shown, such as blnPaged or
    // setMDataSQL, build the window themselves.
    std::unique_ptr<TfrmBrandInfo> openList()
    {
        auto w = std::make_unique<TfrmBrandInfo>();
        w->show();
        return w;
    }

    // Reads through the current row, so it moves the selection: afterwards the last row is
    // current. A test that goes on to edit or delete has to select its row again.
    static QStringList column(TfrmBrandInfo& w, const QString& field)
    {
        QStringList out;
        for (int r = 0; r < w.rowCount(); ++r) {
            w.setCurrentRow(r);
            out << w.currentValue(field).toString();
        }
        return out;
    }

    // Stops on the first match and leaves that row current. Without a match it returns -1 and the
    // selection has moved to the last row.
    static int rowOf(TfrmBrandInfo& w, const QString& key)
    {
        for (int r = 0; r < w.rowCount(); ++r) {
            w.setCurrentRow(r);
            if (w.currentValue("BrandNo").toString() == key)
                return r;
        }
        return -1;
    }

    // Gives null when the dialog is of another class, which is why some steps assert on it before
    // touching its fields.
    static TfrmBrandEdit* editor(QDialog* d) { return qobject_cast<TfrmBrandEdit*>(d); }
};

TEST_F(BrandList, OpensOnTheModuleSqlWithItsColumns)
{
    auto w = openList();
    EXPECT_EQ(w->rowCount(), 2);
    // No module is set by the test, so the key field and the columns come from the window's own
    // defaults.
    EXPECT_EQ(w->strBTableKey, "BrandNo");
    EXPECT_EQ(column(*w, "BrandName"), (QStringList{"Alpha", "Beta"}));
    EXPECT_FALSE(w->dbgBaseInfo->columns().isEmpty());
}

TEST_F(BrandList, AddSavesANewKeyAndTheListRefreshesBeforeTheEditorCloses)
{
    auto w = openList();
    // No list can have -1 rows, so the later check for 3 also fails if the step never ran.
    int rowsSeenBySave = -1;
    onNextDialog([&](QDialog* d) {
        TfrmBrandEdit* e = editor(d);
        // A fatal assertion inside a step returns only from the lambda. The test body after the
        // action still runs.
        ASSERT_NE(e, nullptr);
        // The editor's mode is 1 when adding; the edit and view tests below expect 2 and 3.
        EXPECT_EQ(e->intEdit, 1);
        QTest::keyClicks(e->edtBrandCode, "A03");
        QTest::keyClicks(e->edtBrandName, "Gamma");
        e->suibtSave->click();
        // click() returns after the save has been handled, but the modal runner has not returned
        // yet, so this count shows a refresh made by the save and not one made after the editor
        // closed.
        rowsSeenBySave = w->rowCount();
    });
    EXPECT_TRUE(w->bAdd->run()) << "w->bAdd did not run";
    EXPECT_EQ(rowsSeenBySave, 3);   // WM_REFRESH_LIST reached the list during the save
    EXPECT_TRUE(boxes->messages().contains("保存成功"));
    // The new key is the organisation code 1111 followed by the six digits 000001. The seeded keys
    // B1 and B2 do not push that number up.
    EXPECT_EQ(ScalarQuery(db(), "select BrandNo from JBBrand where BrandCode='A03'").toString(), "1111000001");
    // The highest number in the table was 7, so the new row gets 7 + 1 = 8.
    EXPECT_EQ(ScalarQuery(db(), "select DownLogNo from JBBrand where BrandCode='A03'").toInt(), 8);
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from XTUserLog where ActionContent like '%新增完毕%'").toInt(), 1);
}

TEST_F(BrandList, CodeThenNameAreRequiredAndNoCodeIsProposed)
{
    auto w = openList();
    onNextDialog([&](QDialog* d) {
        TfrmBrandEdit* e = editor(d);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->windowTitle(), "品牌资料编辑");
        // Filling only an optional field leaves both required ones empty, so the message that
        // follows shows which is checked first.
        QTest::keyClicks(e->edtProduceArea, "East");
        e->suibtSave->click();
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(boxes->messages().last(), "【品牌编号】不能为空");
        EXPECT_TRUE(e->edtBrandCode->text().isEmpty());   // brand codes are typed, never proposed
        EXPECT_EQ(e->focusWidget(), e->edtBrandCode);   // the focus goes to the empty field
        QTest::keyClicks(e->edtBrandCode, "A09");
        e->suibtSave->click();
        EXPECT_EQ(boxes->messages().last(), "【品牌名称】不能为空");
        QTest::keyClicks(e->edtBrandName, "Delta");
        e->suibtSave->click();
        EXPECT_FALSE(e->isVisible());
    });
    EXPECT_TRUE(w->bAdd->run()) << "w->bAdd did not run";
    EXPECT_EQ(w->rowCount(), 3);
    EXPECT_EQ(ScalarQuery(db(), "select StopFlag from JBBrand where BrandCode='A09'").toInt(), 0);
    // toInt() turns NULL into 0 as well, so the check above cannot tell them apart. This one
    // proves that a real 0 was stored.
    EXPECT_FALSE(ScalarQuery(db(), "select StopFlag from JBBrand where BrandCode='A09'").isNull());
}

TEST_F(BrandList, DuplicateCodeFailsAndKeepsTheRowEditable)
{
    auto w = openList();
    onNextDialog([&](QDialog* d) {
        TfrmBrandEdit* e = editor(d);
        QTest::keyClicks(e->edtBrandCode, "a01");   // codes are unique without regard to case
        QTest::keyClicks(e->edtBrandName, "Copy");
        e->suibtSave->click();
        EXPECT_TRUE(e->isVisible());
        // Only error boxes are compared here, and the list must hold exactly one. The editor stays
        // open, so the typed values can still be corrected.
        EXPECT_EQ(boxes->messagesOfKind(mbkError), QStringList{"保存失败，已存在相同编号"});
        // The failed save leaves unsaved input behind, so closing asks a question. The answer has
        // to be waiting before reject() is called.
        boxes->answerNext(mrYes);
        e->reject();
    });
    EXPECT_TRUE(w->bAdd->run()) << "w->bAdd did not run";
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from JBBrand").toInt(), 2);
    EXPECT_EQ(w->rowCount(), 2);
}

TEST_F(BrandList, EditChangesTheRowAndStaysOnIt)
{
    auto w = openList();
    w->setCurrentRow(rowOf(*w, "B2"));
    onNextDialog([&](QDialog* d) {
        TfrmBrandEdit* e = editor(d);
        EXPECT_EQ(e->intEdit, 2);
        EXPECT_EQ(e->edtBrandName->text(), "Beta");
        // Key clicks insert into the existing text, so without clearing first the name would still
        // contain the old "Beta".
        e->edtBrandName->clear();
        QTest::keyClicks(e->edtBrandName, "Beta 2");
        e->suibtSave->click();
    });
    EXPECT_TRUE(w->bEdit->run()) << "w->bEdit did not run";
    // The save refreshes the list, and the row being edited must still be the current one
    // afterwards, found without selecting it again.
    EXPECT_EQ(w->currentValue("BrandNo").toString(), "B2");
    EXPECT_EQ(w->currentValue("BrandName").toString(), "Beta 2");
    // The number follows the highest in the whole table, not the row's own: B2 had 3 and gets 7 +
    // 1 = 8, not 4.
    EXPECT_EQ(ScalarQuery(db(), "select DownLogNo from JBBrand where BrandNo='B2'").toInt(), 8);
}

TEST_F(BrandList, ViewIsReadOnlyAndClosesWithoutAQuestion)
{
    auto w = openList();
    onNextDialog([&](QDialog* d) {
        TfrmBrandEdit* e = editor(d);
        EXPECT_EQ(e->intEdit, 3);
        EXPECT_FALSE(e->suibtSave->isEnabled());
        EXPECT_FALSE(e->edtBrandName->isEnabled());
        EXPECT_FALSE(e->chkStopFlag->isEnabled());
        // Sent before closing, so the empty question list checked at the end covers this key press
        // too.
        QTest::keyClick(e, Qt::Key_F5);
        e->reject();
        EXPECT_FALSE(e->isVisible());
    });
    // Returns after the modal runner has finished, so the counters below can be read at once.
    w->bViewExecute();
    EXPECT_EQ(modalShown, 1);
    EXPECT_TRUE(boxes->asked.isEmpty());
}

TEST_F(BrandList, LeavingUnsavedChangesAsksFirst)
{
    auto w = openList();
    onNextDialog([&](QDialog* d) {
        TfrmBrandEdit* e = editor(d);
        QTest::keyClicks(e->edtBrandName, "x");
        // Two answers are tried in turn: No must leave the editor open with its input, and Yes
        // must close it.
        boxes->answerNext(mrNo);
        e->reject();
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(boxes->messages().last(), "数据没有保存，确实要退出吗？");
        boxes->answerNext(mrYes);
        e->reject();
        EXPECT_FALSE(e->isVisible());
    });
    EXPECT_TRUE(w->bEdit->run()) << "w->bEdit did not run";
    // Accepting the loss of the input must leave the stored name untouched.
    EXPECT_EQ(ScalarQuery(db(), "select BrandName from JBBrand where BrandNo='B1'").toString(), "Alpha");
}

TEST_F(BrandList, KeepAndContinueStartsACopyOfTheSavedRow)
{
    auto w = openList();
    onNextDialog([&](QDialog* d) {
        TfrmBrandEdit* e = editor(d);
        // With this box ticked a successful save keeps the editor open and carries the saved
        // values over into a new record.
        e->suichkContinue->setChecked(true);
        QTest::keyClicks(e->edtBrandCode, "C1");
        QTest::keyClicks(e->edtBrandName, "Copy me");
        QTest::keyClicks(e->edtProduceArea, "West");
        e->suibtSave->click();
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(w->rowCount(), 3);
        // Mode 1 matters here: the next save has to insert a second row and not update the one
        // stored as C1.
        EXPECT_EQ(e->intEdit, 1);
        EXPECT_EQ(e->edtProduceArea->text(), "West");
        // The code came over with the copy and codes are unique, so it has to be replaced before
        // the second save can succeed.
        e->edtBrandCode->clear();
        QTest::keyClicks(e->edtBrandCode, "C2");
        // Unticked again so that the second save closes the editor.
        e->suichkContinue->setChecked(false);
        e->suibtSave->click();
        EXPECT_FALSE(e->isVisible());
    });
    EXPECT_TRUE(w->bAdd->run()) << "w->bAdd did not run";
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from JBBrand where ProduceArea='West'").toInt(), 2);
    // Two seeded rows plus C1 and C2 make 4.
    EXPECT_EQ(w->rowCount(), 4);
}

TEST_F(BrandList, AddWithoutOrganisationCodeIsRefused)
{
    // New keys begin with this code, as in 1111000001, so without it no record can be numbered.
    GOrgDptNo.clear();
    auto w = openList();
    // run() tells that the action was carried out, not that a record was added. The refusal shows
    // in the message and in the dialog count of 0.
    EXPECT_TRUE(w->bAdd->run()) << "w->bAdd did not run";
    EXPECT_EQ(modalShown, 0);
    EXPECT_EQ(boxes->messages(), QStringList{"请在本单位信息中设置机构标志"});
}

TEST_F(BrandList, DeleteAsksRemovesAndGoesToTheLastRow)
{
    ExecPlain(db(), "insert into JBBrand (BrandNo, BrandCode, BrandName) values ('B3', 'A03', 'Gamma')");
    auto w = openList();
    w->setCurrentRow(rowOf(*w, "B1"));
    // The first attempt is declined, and the row count must stay at 3.
    boxes->answerNext(mrNo);
    EXPECT_TRUE(w->bDeleteOrder->run()) << "w->bDeleteOrder did not run";
    EXPECT_EQ(w->rowCount(), 3);
    boxes->answerNext(mrYes);
    EXPECT_TRUE(w->bDeleteOrder->run()) << "w->bDeleteOrder did not run";
    EXPECT_EQ(boxes->messages().last(), "确实要删除该资料吗？");
    EXPECT_EQ(column(*w, "BrandNo"), (QStringList{"B2", "B3"}));
    // column() has just moved through the list, so the row is selected again by its key.
    w->setCurrentRow(rowOf(*w, "B3"));
    boxes->answerNext(mrYes);
    EXPECT_TRUE(w->bDeleteOrder->run()) << "w->bDeleteOrder did not run";
    EXPECT_EQ(w->rowCount(), 1);
    // Nothing has been selected since the delete, so this is the row the window chose itself: B3
    // was the last row, and B2 is the last one left.
    EXPECT_EQ(w->currentValue("BrandNo").toString(), "B2");
    // The delete ran twice on B1, once declined and once confirmed. Only the confirmed one may
    // leave a log entry.
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from XTUserLog where ActionContent like '删除 %B1'").toInt(), 1);
}

TEST_F(BrandList, DeleteInAnEmptyListDoesNothing)
{
    ExecPlain(db(), "delete from JBBrand");
    auto w = openList();
    EXPECT_TRUE(w->bDeleteOrder->run()) << "w->bDeleteOrder did not run";
    // With no current row there is nothing to confirm, so not even the question may appear.
    EXPECT_TRUE(boxes->asked.isEmpty());
}

TEST_F(BrandList, SystemRowsAndRowsInUseAreNotDeleted)
{
    // A module whose SQL computes SysFlag as 1 for B1 and 0 for the others, which marks B1 as a
    // system row. The doubled quotes store a quoted B1 inside the text, and %s is where the
    // window's condition goes.
    ExecPlain(db(), "insert into XTSqlData (DataNo, Name, DataType, DataSql) values ('SQLBrandSys', 'b', '基本资料', "
                    "'Select BrandNo, BrandCode, BrandName, case when BrandNo=''B1'' then 1 else 0 end as SysFlag "
                    "From JBBrand Where %s')");
    ExecPlain(db(), "insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, KeyFlag) values "
                    "('SQLBrandSys', 1, 'BrandNo', 'no', 80, 1)");
    // The foreign key lets the database itself refuse to delete B2 as long as BrandUse refers to
    // it.
    ExecPlain(db(), "create table BrandUse (BrandNo varchar(20) references JBBrand (BrandNo))");
    ExecPlain(db(), "insert into BrandUse values ('B2')");
    TfrmBrandInfo w;
    // The module has to be set before the window is shown, so openList() cannot be used here.
    w.setMDataSQL("SQLBrandSys");
    w.show();
    w.setCurrentRow(rowOf(w, "B1"));
    // No answer is queued for B1, because the system flag is expected to stop the delete with an
    // error straight away.
    EXPECT_TRUE(w.bDeleteOrder->run()) << "w.bDeleteOrder did not run";
    EXPECT_EQ(boxes->messagesOfKind(mbkError), QStringList{"系统默认，不能删除"});
    w.setCurrentRow(rowOf(w, "B2"));
    // For B2 the question comes first. The refusal follows only after Yes, when the database
    // rejects the delete.
    boxes->answerNext(mrYes);
    EXPECT_TRUE(w.bDeleteOrder->run()) << "w.bDeleteOrder did not run";
    EXPECT_EQ(boxes->messages().last(), "该记录可能已经发生业务关系！不能删除");
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from JBBrand").toInt(), 2);
}

TEST_F(BrandList, QueryNarrowsInsideTheBaseConditionAndARefreshKeepsIt)
{
    auto w = openList();
    // The base condition belongs to the window. The user's query may narrow it but must not reach
    // past it.
    w->strWhere = "BrandNo<>'B2'";
    w->RefreshList();
    // Captured by reference, so the same runner enters a different code value on the second query.
    int step = 0;
    // The filter dialog has a runner of its own, so it uses up no queued step and does not count
    // in modalShown.
    FilterDialogRunner() = [&](TfrmFilterCondition* d) {
        d->show();
        d->cmbFieldName->setCurrentIndex(d->cmbFieldName->findData("BrandName"));
        // Setting the index in code does not emit Qt's activated() signal, so the handler is
        // called by hand before the operator is read.
        d->cmbFieldNameClick();
        EXPECT_EQ(d->cmbOperator->currentData().toString(), "包含");
        d->edtValue->setText("a");
        d->suitbAddClick();
        d->cmbFieldName->setCurrentIndex(d->cmbFieldName->findData("BrandCode"));
        d->cmbFieldNameClick();
        d->cmbOperator->setCurrentIndex(d->cmbOperator->findData("等于"));
        d->suiComboBoxAndOr->setCurrentIndex(1);   // or
        d->edtValue->setText(step == 0 ? "A02" : "' or 1=1 --");
        d->suitbAddClick();
        d->suitbSaveClick();
        return d->result();
    };
    EXPECT_TRUE(w->bQuery->run()) << "w->bQuery did not run";
    // "Alpha" or code A02, but B2 stays outside the base condition.
    EXPECT_EQ(column(*w, "BrandNo"), QStringList{"B1"});
    // The query must be kept apart from strWhere; otherwise conditions would pile up there with
    // each new query.
    EXPECT_EQ(w->strWhere, "BrandNo<>'B2'");
    // Zeta still contains an "a", while the new Zoo does not and has code Z. After the refresh B1
    // must remain and B3 must stay out, which shows that the query is applied again to fresh data.
    ExecPlain(db(), "update JBBrand set BrandName='Zeta' where BrandNo='B1'");
    ExecPlain(db(), "insert into JBBrand (BrandNo, BrandCode, BrandName) values ('B3', 'Z', 'Zoo')");
    SendRefreshList(w.get());
    EXPECT_EQ(column(*w, "BrandNo"), QStringList{"B1"});   // the condition stays
    // A hostile value finds nothing more and changes nothing.
    step = 1;
    w->dtsQuery->cancelUpdates();
    // This time the code value contains a quote and SQL words. Taken as plain text it equals no
    // code, so only the name condition matches. Read as SQL it would list B3 as well.
    EXPECT_TRUE(w->bQuery->run()) << "w->bQuery did not run";
    EXPECT_EQ(column(*w, "BrandNo"), QStringList{"B1"});
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from JBBrand").toInt(), 3);
    // The replaced runner refers to local variables of this test, so it must not outlive them.
    FilterDialogRunner() = [](TfrmFilterCondition* d) { return d->exec(); };
}

TEST_F(BrandList, PrintNeedsRowsAndHandsThemToTheTemplate)
{
    auto w = openList();
    QString printed;
    int rowsPrinted = -1;
    // The hook stands in for the report and counts the rows while the window's print data set is
    // ready. It captures locals, hence the reset at the end.
    RootHooks().printReport = [&](TfrmRoot* win, const QString& no) {
        printed = no;
        rowsPrinted = win->frDBDataSet1->recordCount();
    };
    QAction item("Pm42");
    item.setObjectName("Pm42");
    // The template number is what follows "Pm" in the menu item: Pm42 gives 42.
    w->PrintMenuClick(&item);
    EXPECT_EQ(printed, "42");
    EXPECT_EQ(rowsPrinted, 2);
    ExecPlain(db(), "delete from JBBrand");
    // The list still holds the rows it read earlier, so it has to read again before it can count
    // as empty.
    w->RefreshList();
    // Cleared so that the 42 from the first print cannot hide a second call of the hook.
    printed.clear();
    w->PrintMenuClick(&item);
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_EQ(boxes->messages().last(), "没有可打印的数据！");
    RootHooks().printReport = nullptr;
}

TEST_F(BrandList, ExportWritesTheGridToTheChosenFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("brands.xlsx");
    // Replaces the file chooser: it fills in the name and filter and returns true, as if the user
    // had confirmed.
    SetExportFileDialog([&](const QString&, const QStringList& filters, QString& name, QString& filter) {
        name = file;
        filter = filters.first();
        return true;
    });
    auto w = openList();
    EXPECT_TRUE(w->bExcel->run()) << "w->bExcel did not run";
    SetExportFileDialog({});
    // Read back: the grid's titles over its rows, cell by cell as the grid shows them.
    const report::Sheet sheet = report::ReadXlsx(file);
    const QAbstractItemModel* shown = w->dbgBaseInfo->model();
    QList<int> columns;   // the visible columns from left to right
    for (int visual = 0; visual < w->dbgBaseInfo->horizontalHeader()->count(); ++visual) {
        // The user can move columns, so the position on screen is translated to the model's
        // column. The file is expected in screen order without hidden columns.
        const int c = w->dbgBaseInfo->horizontalHeader()->logicalIndex(visual);
        if (!w->dbgBaseInfo->isColumnHidden(c))
            columns << c;
    }
    QVector<QVariantList> expected;
    QVariantList titles;
    for (int c : columns)
        titles << shown->headerData(c, Qt::Horizontal).toString();
    expected << titles;
    for (int r = 0; r < shown->rowCount(); ++r) {
        QVariantList row;
        for (int c : columns)
            row << shown->index(r, c).data().toString();
        expected << row;
    }
    // One title row and two brands make 3. These are fatal checks because the loop below indexes
    // both lists up to row 2.
    ASSERT_EQ(sheet.rows.size(), 3);
    ASSERT_EQ(expected.size(), 3);
    for (int r = 0; r < 3; ++r) {
        QStringList got;
        for (const QVariant& v : sheet.rows.at(r))
            got << v.toString();
        while (got.size() < expected.at(r).size())
            got << QString();   // a workbook stores no empty cell at the end of a row
        QStringList want;
        for (const QVariant& v : expected.at(r))
            want << v.toString();
        EXPECT_EQ(got, want) << r;
    }
    // The loop compares the file only with the grid. These fixed values also catch an error that
    // both would share.
    EXPECT_EQ(sheet.rows.at(1).mid(0, 3), (QVariantList{"A01", "Alpha", "North"}));
    EXPECT_EQ(sheet.rows.at(2).mid(0, 3), (QVariantList{"A02", "Beta", "South"}));
}

TEST_F(BrandList, AHundredThousandRowsOpenOnThePagedModel)
{
    // With the two seeded brands this makes 100002 rows. Keys are padded to six digits, such as
    // P000001, while codes stay unpadded, such as P1.
    ExecPlain(db(), "insert into JBBrand (BrandNo, BrandCode, BrandName) "
                    "select 'P' || lpad(i::text, 6, '0'), 'P' || i, 'Brand ' || i from generate_series(1, 100000) i");
    TfrmBrandInfo w;
    // Has to be set before show(), since the paged model is expected to exist as soon as the
    // window is open.
    w.blnPaged = true;
    w.show();
    ASSERT_NE(w.pagedBaseData, nullptr);
    EXPECT_LT(w.rowCount(), 100002);          // only the first pages are read
    // The full total is known although only the first pages have been read.
    EXPECT_EQ(w.pagedBaseData->totalRowCount(), 100002);
    EXPECT_LE(w.pagedBaseData->cachedPageCount(), 4);
    w.setCurrentRow(0);
    EXPECT_EQ(w.currentValue("BrandNo").toString(), "B1");
    boxes->answerNext(mrYes);
    EXPECT_TRUE(w.bDeleteOrder->run()) << "w.bDeleteOrder did not run";
    // A delete must also lower the total: 100002 - 1 = 100001.
    EXPECT_EQ(w.pagedBaseData->totalRowCount(), 100001);
}

} // namespace

namespace {

// The main menu's command opens the list once; a second click shows the same window.
TEST_F(BrandList, MainMenuCommandOpensTheList)
{
    // Registers the window classes first, so that the menu command can find the one it has to
    // create.
    InstallBaseDataWindows();
    TfrmMain main;
    main.show();
    QWidget* list = main.runCommand(QStringLiteral("N30"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->objectName(), QStringLiteral("frmBrandInfo"));
    // The same pointer proves that the open window is reused and no second one is created.
    EXPECT_EQ(main.runCommand(QStringLiteral("N30")), list);
    EXPECT_TRUE(main.commandAction(QStringLiteral("NJBGoodsType"))->isEnabled());
    EXPECT_FALSE(MissingWindowClasses().contains(QStringLiteral("TfrmBrandInfo")));
}

} // namespace

// ---------------------------------------------------------------- grid pop-up menu

namespace {
// A right-click in the grid's cells; the menu it pops up, or null.
QMenu* rightClick(TfrmRoot& w, TBrimGrid* grid)
{
    QWidget* vp = grid->viewport();
    const QPoint at(12, 12);
    // The event goes to the viewport, because in a scrolling Qt view that is the widget which
    // receives the mouse over the cells.
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, vp->mapToGlobal(at));
    // sendEvent() returns after the handlers are done. The visibility check below therefore relies
    // on a menu that pops up without blocking.
    QApplication::sendEvent(vp, &e);
    return w.suiDetailMenu->isVisible() ? w.suiDetailMenu : nullptr;
}

// Keeps the menu's order. A separator would appear as an empty text, so comparing the list checks
// those as well.
QStringList texts(const QMenu* menu)
{
    QStringList out;
    for (const QAction* a : menu->actions())
        out << a->text();
    return out;
}

TEST_F(BrandList, RightClickPopsUpTheGridMenusOfListAndPicker)
{
    InstallBaseDataWindows();
    // Gives the picker a row, so that the click there also lands on a cell.
    ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', 'ST01', 'Main')");
    struct Case {
        const char* name;
        bool editorInstalled;
    };
    for (const Case c : {Case{"no column editor", false}, Case{"column editor", true}}) {
        SCOPED_TRACE(c.name);
        QStringList edited;
        // The hook is set before the windows are opened, so they meet the same state on opening
        // and when their menus pop up.
        if (c.editorInstalled)
            RootHooks().openColumnEditor = [&](TfrmRoot*, const QString& dataNo) {
                edited << dataNo;
                return true;
            };
        else
            RootHooks().openColumnEditor = nullptr;
        auto list = openList();
        TfrmSelectStore picker;
        picker.show();
        const struct {
            TfrmRoot* window;
            TBrimGrid* grid;
            QStringList items;
        } windows[] = {{list.get(), list->dbgBaseInfo, {"保存列界面", "修改模块列"}},
                       {&picker, picker.dbgSelect, {"保存界面", "修改模块列"}}};
        for (const auto& w : windows) {
            SCOPED_TRACE(w.window->objectName().toStdString());
            QMenu* menu = rightClick(*w.window, w.grid);
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(texts(menu), w.items);
            QAction* columns = menu->actions().value(1);
            EXPECT_EQ(columns->isEnabled(), c.editorInstalled);
            // An enabled entry has no tooltip of its own, and Qt then returns its text. A disabled
            // entry must carry a different text that explains why. The two sides of the check are
            // equal in both cases.
            EXPECT_EQ(columns->toolTip().isEmpty() || columns->toolTip() == columns->text(), c.editorInstalled)
                << columns->toolTip().toStdString();
            menu->hide();
            boxes->clear();
            // Qt ignores trigger() on a disabled action, so without an editor neither a call nor a
            // message may follow.
            columns->trigger();
            if (c.editorInstalled) {
                // value() yields an empty string when nothing was recorded, so a missing call
                // fails the check and does not crash.
                EXPECT_EQ(edited.value(edited.size() - 1), w.window->MDataSQL());
                EXPECT_EQ(boxes->messages(), QStringList{"模块列已保存，重新打开此窗体可改变列设置！"});
            } else {
                EXPECT_TRUE(edited.isEmpty());
                EXPECT_TRUE(boxes->messages().isEmpty());
            }
        }
        if (c.editorInstalled) {
            // One call from the list and one from the picker.
            EXPECT_EQ(edited.size(), 2);
        }
    }
    RootHooks().openColumnEditor = nullptr;
}

TEST_F(BrandList, AnOperatorWhoIsNoSystemUserGetsTheRefusalOfEachWindow)
{
    InstallBaseDataWindows();
    bool opened = false;
    RootHooks().openColumnEditor = [&](TfrmRoot*, const QString&) { return opened = true; };
    auto list = openList();
    TfrmSelectStore picker;
    picker.show();
    // Changed after both windows are open, so the right has to be checked when the entry is
    // triggered.
    GOperatorCode = "nobody";
    list->suiDetailMenu->actions().value(1)->trigger();
    picker.suiDetailMenu->actions().value(1)->trigger();
    RootHooks().openColumnEditor = nullptr;
    EXPECT_FALSE(opened);
    // The two windows word the refusal slightly differently, and the order follows the two
    // triggers above.
    EXPECT_EQ(boxes->messages(), (QStringList{"对不起，只有系统管理员有该权限！", "对不起，只有系统管理才有该权限！"}));
}

// ---------------------------------------------------------------- yes/no columns, widths

TEST_F(BrandList, AYesNoColumnShowsACheckStateNotTheDigit)
{
    ExecPlain(db(), "update JBBrand set StopFlag = 1 where BrandNo = 'B2'");
    // A NULL flag must look the same as 0: an empty box and no text.
    ExecPlain(db(), "update JBBrand set StopFlag = null where BrandNo = 'B1'");
    auto w = openList();
    QAbstractItemModel* m = w->dbgBaseInfo->model();
    // Two steps: the field name gives the position among the defined columns, and that position is
    // mapped to the model's column, which may differ. A negative result means the column is not
    // there.
    const int col = w->dbgBaseInfo->modelColumnOf(w->dbgBaseInfo->columnIndexOf("StopFlag"));
    ASSERT_GE(col, 0);
    const struct {
        const char* key;
        Qt::CheckState state;
    } rows[] = {{"B1", Qt::Unchecked}, {"B2", Qt::Checked}};
    for (const auto& r : rows) {
        const QModelIndex i = m->index(rowOf(*w, r.key), col);
        EXPECT_EQ(i.data(Qt::CheckStateRole).toInt(), int(r.state)) << r.key;
        // A copy or an export reads a tick mark, never the digit.
        EXPECT_EQ(i.data(Qt::DisplayRole).toString(), r.state == Qt::Checked ? "√" : "") << r.key;
        // The mask keeps only the horizontal centre bit, so the vertical alignment does not
        // matter.
        EXPECT_EQ(i.data(Qt::TextAlignmentRole).toInt() & Qt::AlignHCenter, int(Qt::AlignHCenter));
        EXPECT_FALSE(i.flags() & Qt::ItemIsUserCheckable);   // shown, never toggled
    }
    // Other columns keep their text.
    const int name = w->dbgBaseInfo->modelColumnOf(w->dbgBaseInfo->columnIndexOf("BrandName"));
    // An invalid value tells the view to draw no check box at all, whereas Unchecked would draw an
    // empty one.
    EXPECT_FALSE(m->index(0, name).data(Qt::CheckStateRole).isValid());
}

TEST_F(BrandList, EnglishHeadersAreNeverNarrowerThanTheirCaptions)
{
    // Set before the window opens, so that its captions are built in English.
    GLanguageFlag = 1;
    auto w = openList();
    TBrimGrid* g = w->dbgBaseInfo;
    // A copy of the header's font, made bold for measuring, so the grid's own font stays as it is.
    QFont bold = g->horizontalHeader()->font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    int checked = 0;
    for (int d = 0; d < g->columnCountDefined(); ++d) {
        // Defined columns without a model column, and hidden ones, have no visible header to
        // measure.
        const int mc = g->modelColumnOf(d);
        if (mc < 0 || g->isColumnHidden(mc))
            continue;
        const QString title = g->model()->headerData(mc, Qt::Horizontal).toString();
        EXPECT_GE(g->columnWidth(mc), fm.horizontalAdvance(TitleWidthPart(title))) << title.toStdString();
        ++checked;
    }
    // Without this the test would pass even if the loop had skipped all the columns.
    EXPECT_GT(checked, 3);
    GLanguageFlag = 0;
}

} // namespace
