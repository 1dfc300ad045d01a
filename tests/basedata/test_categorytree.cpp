// The category tree and its edit dialog, through the goods categories.
#include "system/AdminServices.h"
#include "BaseDataTest.h"
#include "DataSet.h"
#include "FindOrPick.h"
#include "GridExport.h"
#include "SelectStore.h"
#include "TestServer.h"
#include "TypeWindows.h"
#include "Workbook.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Exercises the goods category tree together with its edit dialog, its export and its use as a
// picker, ending with the department picker built on the same base. The selected node decides what
// an action works on: a new category goes under it, and edit, delete and pick apply to it. Tests
// therefore set the current item first, queue the dialog steps or answers next and run the action
// last. Results are checked both in the tree nodes and in the table, because the two must change
// together or not at all.
class CategoryTree : public testsupport::BaseDataTest {
protected:
    // Adds a category under the selected node through the edit dialog.
    void addCategory(TfrmGoodsType& t, const QString& code, const QString& name)
    {
        // Queued before bAdd runs, because run() returns only after the dialog has been through
        // its steps.
        onNextDialog([=](QDialog* d) {
            auto* e = qobject_cast<TfrmTypeEdit*>(d);
            ASSERT_NE(e, nullptr);
            e->suidbCode->setText(code);
            e->suidnName->setText(name);
            e->suibtSave->click();
        });
        EXPECT_TRUE(t.bAdd->run()) << "t.bAdd did not run";
    }
    // Looks through the levels of the tree for an exact text and returns the first hit, or null.
    // The tree owns the item, so a pointer must not be used after its node has been deleted.
    static QTreeWidgetItem* find(TfrmGoodsType& t, const QString& text)
    {
        const auto items = t.suitreeBase->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return items.isEmpty() ? nullptr : items.first();
    }
};

TEST_F(CategoryTree, AddGivesKeysAndPathsLevelByLevel)
{
    TfrmGoodsType t;
    t.show();
    // A category added under the root gets parent 0.
    t.suitreeBase->setCurrentItem(t.rootNode());
    addCategory(t, "", "Food");
    // Reads code, key, path and parent. The empty code was replaced by 001, the key is the
    // organisation code 1111 plus 0001, and on the top level the path equals the key.
    EXPECT_EQ(ScalarQuery(db(), "select GoodsTypeCode || '|' || GoodsTypeNo || '|' || AutoCode || '|' || ParentNo "
                                "from JBGoodsType where GoodsTypeName='Food'").toString(),
              "001|11110001|11110001|0");
    QTreeWidgetItem* food = find(t, "Food");
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(NodeData(food).SonID, "11110001");
    t.suitreeBase->setCurrentItem(food);
    addCategory(t, "F1", "Fruit");
    // A path is the parent's path followed by the row's own key: 11110001 and 11110002 give
    // 1111000111110002.
    EXPECT_EQ(ScalarQuery(db(), "select AutoCode from JBGoodsType where GoodsTypeCode='F1'").toString(), "1111000111110002");
    EXPECT_EQ(NodeData(find(t, "Fruit")).AutoValue, "1111000111110002");
    EXPECT_EQ(find(t, "Fruit")->parent(), food);

    // A tree read afresh shows the same shape.
    TfrmGoodsType again;
    // This window is not shown, so the tree must already be filled by its constructor.
    ASSERT_NE(find(again, "Fruit"), nullptr);
    EXPECT_EQ(find(again, "Fruit")->parent()->text(0), "Food");
}

TEST_F(CategoryTree, EditDialogRefusalsKeepItOpen)
{
    // There is no column list, so the values depend on the table's order, which starts with key,
    // code, name, parent and path.
    ExecPlain(db(), "insert into JBGoodsType values ('11110001', 'X1', 'Old', 0, '11110001', 0)");
    TfrmGoodsType t;
    t.suitreeBase->setCurrentItem(t.rootNode());
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmTypeEdit*>(d);
        // The code differs from the stored X1 only in case and must still count as a duplicate.
        // The message repeats it as typed.
        e->suidbCode->setText("x1");
        e->suidnName->setText("Dup");
        e->suibtSave->click();
        EXPECT_EQ(boxes->messages().last(), "【x1】已存在。");
        EXPECT_TRUE(e->isVisible());
        // A free code gets past the first check, so the refusal that follows can only concern the
        // empty name.
        e->suidbCode->setText("Y");
        e->suidnName->clear();
        e->suibtSave->click();
        EXPECT_EQ(boxes->messages().last(), "【类别名称】不能为空");
        e->suibtQuit->click();
    });
    EXPECT_TRUE(t.bAdd->run()) << "t.bAdd did not run";
    EXPECT_EQ(t.rootNode()->childCount(), 1);
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from JBGoodsType").toInt(), 1);
}

TEST_F(CategoryTree, RenameChangesRowAndNode)
{
    ExecPlain(db(), "insert into JBGoodsType values ('11110001', 'X1', 'Old', 0, '11110001', 0)");
    TfrmGoodsType t;
    t.suitreeBase->setCurrentItem(find(t, "Old"));
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmTypeEdit*>(d);
        EXPECT_EQ(e->suidbCode->text(), "X1");
        // The surrounding blanks must be removed in both places: find() matches exactly, and the
        // query below expects a bare "New".
        e->suidnName->setText("  New  ");
        e->suibtSave->click();
    });
    EXPECT_TRUE(t.bEdit->run()) << "t.bEdit did not run";
    EXPECT_NE(find(t, "New"), nullptr);
    EXPECT_EQ(ScalarQuery(db(), "select GoodsTypeName from JBGoodsType").toString(), "New");
}

TEST_F(CategoryTree, DeleteRefusesParentsAndRowsInUse)
{
    // Top has a child, Child sits beneath it, and Used stands alone but is referred to from
    // another table. That gives one row for each outcome.
    ExecPlain(db(), "insert into JBGoodsType values ('11110001', 'A', 'Top', 0, '11110001', 0), "
                    "('11110002', 'B', 'Child', 11110001, '1111000111110002', 0), "
                    "('11110003', 'C', 'Used', 0, '11110003', 0)");
    ExecPlain(db(), "create table TypeUse (TypeNo varchar(20) references JBGoodsType (GoodsTypeNo))");
    ExecPlain(db(), "insert into TypeUse values ('11110003')");
    TfrmGoodsType t;
    t.suitreeBase->setCurrentItem(find(t, "Top"));
    // No answer is queued, since a node with children is expected to be refused without a
    // confirmation.
    EXPECT_TRUE(t.bDeleteOrder->run()) << "t.bDeleteOrder did not run";
    EXPECT_EQ(boxes->messagesOfKind(mbkError), QStringList{"该节点包含下级子结点，不能删除！"});
    t.suitreeBase->setCurrentItem(find(t, "Used"));
    // The tree cannot tell that this row is in use, so the refusal comes after Yes, from the
    // foreign key. The node must then stay in the tree.
    boxes->answerNext(mrYes);
    EXPECT_TRUE(t.bDeleteOrder->run()) << "t.bDeleteOrder did not run";
    EXPECT_EQ(boxes->messagesOfKind(mbkError).last(), "该记录可能已经发生业务关系！不能删除");
    EXPECT_NE(find(t, "Used"), nullptr);
    t.suitreeBase->setCurrentItem(find(t, "Child"));
    boxes->answerNext(mrNo);
    EXPECT_TRUE(t.bDeleteOrder->run()) << "t.bDeleteOrder did not run";
    EXPECT_NE(find(t, "Child"), nullptr);
    boxes->answerNext(mrYes);
    EXPECT_TRUE(t.bDeleteOrder->run()) << "t.bDeleteOrder did not run";
    EXPECT_EQ(find(t, "Child"), nullptr);
    // Of the three rows only Child was removed, and only after the second answer.
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from JBGoodsType").toInt(), 2);
}

// A tree the module catalogue lists is subject to rights. They are read when the tree
// opens; add and delete rights the administrator takes meanwhile are refused by the
// save and the delete themselves, with the window's words, and nothing changes.
TEST_F(CategoryTree, RightsTakenWhileTheTreeIsOpenAreRefused)
{
    ExecPlain(db(), "insert into JBGoodsType values ('11110001', 'A', 'Top', 0, '11110001', 0)");
    testsupport::LogInOperator(db(), "002", "u002", false);
    // The cross join grants operator 002 each right type for this one module, so the buttons start
    // out enabled.
    ExecPlain(db(), "insert into XTOPRight (UserNo, RightTypeNo, ModuleId) select '002', r.RightTypeNo, m.ModuleId "
                    "from XTModule m cross join XTSysRight r where m.ModuleNo = 'frmGoodsType'");
    TfrmGoodsType t;
    t.show();
    // Fatal, because the rest of the test means nothing if the rights were not there when the tree
    // opened.
    ASSERT_TRUE(t.bAdd->isEnabled());
    ASSERT_TRUE(t.bDeleteOrder->isEnabled());
    // Taken straight from the table behind the open window's back. The delete right is named
    // bDelete here although the button is bDeleteOrder.
    ExecPlain(db(), "delete from XTOPRight where UserNo = '002' and RightTypeNo in "
                    "(select RightTypeNo from XTSysRight where AsRightName in ('bAdd', 'bDelete'))");

    t.suitreeBase->setCurrentItem(find(t, "Top"));
    // Confirmed with Yes, so that it is the delete itself which has to refuse.
    boxes->answerNext(mrYes);
    EXPECT_TRUE(t.bDeleteOrder->run()) << "t.bDeleteOrder did not run";
    EXPECT_EQ(boxes->messagesOfKind(mbkError).value(0), NoRightText());
    EXPECT_NE(find(t, "Top"), nullptr);

    t.suitreeBase->setCurrentItem(t.rootNode());
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmTypeEdit*>(d);
        ASSERT_NE(e, nullptr);
        e->suidnName->setText("Food");
        e->suibtSave->click();
        // This is the second error of the test, after the one from the delete. value() returns an
        // empty string if it is missing.
        EXPECT_EQ(boxes->messagesOfKind(mbkError).value(1), NoRightText());
        e->suibtQuit->click();
    });
    EXPECT_TRUE(t.bAdd->run()) << "t.bAdd did not run";
    EXPECT_EQ(find(t, "Food"), nullptr);
    // Joining the names checks the number of rows and their names at once.
    EXPECT_EQ(ScalarQuery(db(), "select string_agg(GoodsTypeName, ',') from JBGoodsType").toString(), "Top");
}

TEST_F(CategoryTree, ExportWritesEveryCategory)
{
    // The second row has a parent and a name with Chinese characters, so the export must keep both
    // the path and the text intact.
    ExecPlain(db(), "insert into JBGoodsType values ('11110001', 'A', 'Top', 0, '11110001', 0), "
                    "('11110002', 'B1', '中文 Sub', 11110001, '1111000111110002', 0)");
    QTemporaryDir dir;
    const QString file = dir.filePath("types.xlsx");
    SetExportFileDialog([&](const QString&, const QStringList& filters, QString& name, QString& filter) {
        name = file;
        filter = filters.first();
        return true;
    });
    TfrmGoodsType t;
    EXPECT_TRUE(t.bExport->run()) << "t.bExport did not run";
    SetExportFileDialog({});
    // Read back: one row per category under the table's own column titles.
    const report::MemoryRowSource back = report::ReadXlsx(file).toRowSource();
    ASSERT_EQ(back.rowCount(), 2);
    QStringList rows;
    for (int r = 0; r < back.rowCount(); ++r) {
        QStringList cells;
        // Cells are looked up by column title, so the order of the columns in the file does not
        // matter.
        for (const char* field : {"GoodsTypeNo", "GoodsTypeCode", "GoodsTypeName", "ParentNo", "AutoCode"}) {
            const int f = back.fieldIndex(QString::fromLatin1(field));
            EXPECT_GE(f, 0) << field;
            cells << back.value(r, f).toString();
        }
        rows << cells.join('|');
    }
    // Sorted because the order of the rows in the file is not being tested.
    rows.sort();
    EXPECT_EQ(rows, (QStringList{"11110001|A|Top|0|11110001", "11110002|B1|中文 Sub|11110001|1111000111110002"}));
}

TEST_F(CategoryTree, PickerReturnsTheCategoryButNotTheRootOrFromTheMainWindow)
{
    ExecPlain(db(), "insert into JBGoodsType values ('11110001', 'A', ' Top ', 0, '11110001', 0)");
    TfrmGoodsType t;
    EXPECT_FALSE(t.handBack().hasPickedType());
    t.suitreeBase->setCurrentItem(t.rootNode());
    // The root is no category, so picking it must leave the result empty.
    t.ReturnSelectedType();
    EXPECT_TRUE(t.handBack().pickedTypeNo.isEmpty());
    t.suitreeBase->setCurrentItem(t.rootNode()->child(0));
    t.ReturnSelectedType();
    EXPECT_EQ(t.handBack().pickedTypeNo, "11110001");
    EXPECT_EQ(t.handBack().pickedAutoCode, "11110001");
    // The stored name has blanks around it, and the picker hands it back trimmed.
    EXPECT_EQ(t.handBack().pickedTypeName, "Top");

    QWidget mainWindow;
    mainWindow.setObjectName("frmMain");
    // Owned by mainWindow through Qt's parent relation, so it is not deleted here. Under a parent
    // named frmMain the tree is there for managing categories, and a pick must return nothing.
    auto* managed = new TfrmGoodsType(&mainWindow);
    managed->suitreeBase->setCurrentItem(managed->rootNode()->child(0));
    managed->ReturnSelectedType();
    EXPECT_TRUE(managed->handBack().pickedTypeNo.isEmpty());
}

TEST_F(CategoryTree, PickDepartmentFillsTheDataSetOnlyOnAChoice)
{
    InstallBaseDataWindows();
    ExecPlain(db(), "insert into JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode) values "
                    "('11110001', 'D1', 'Sales', 0, '11110001')");
    DataSet ds;
    // Cancelling must leave the data set closed, so the caller can tell that nothing was chosen.
    onNextDialog([](QDialog* d) { d->reject(); });
    PickDepartment(ds);
    EXPECT_FALSE(ds.isActive());
    onNextDialog([](QDialog* d) {
        // Cast to the shared base class, since this dialog shows departments and not goods
        // categories.
        auto* t = qobject_cast<TfrmTypeBase*>(d);
        t->suitreeBase->setCurrentItem(t->rootNode()->child(0));
        t->ReturnSelectedType();
    });
    PickDepartment(ds);
    ASSERT_TRUE(ds.isActive());
    EXPECT_EQ(ds.value("DepartmentName").toString(), "Sales");
}

} // namespace
