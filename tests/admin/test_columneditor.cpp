// The column settings editor: what it offers, what a save writes, and how the windows
// that open it take the result.
#include "AdminInstall.h"
#include "BaseDataTest.h"
#include "BrandInfo.h"
#include "DataSet.h"
#include "Grid/BrimGrid.h"
#include "Language.h"
#include "Main/MainCommands.h"
#include "MessageBox.h"
#include "QryClientLevel.h"
#include "SelectOrders.h"
#include "SelectStore.h"
#include "purchasing/BuyOrder.h"
#include "SetColumns.h"
#include "TestHelpers.h"

#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Drives the column editor dialog against seeded module and column rows, and checks both what its
// grid shows and what ends up in XTSqlField. SetUp adds three modules whose own settings are
// partly set and partly empty. The tests then pick a module, change cells through the grid's
// dataset, press the buttons and read the stored row back as one joined string. Some tests build
// the dialog directly, others reach it from the menu of a list, picker, document or query window,
// where a handler registered beforehand works the dialog while it is open.
class ColumnEditor : public testsupport::BaseDataTest {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
        InstallAdminWindows();
        ExecPlain(db(), "insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values "
                        "('SQLAdmCols', '列测试', '基本资料', 'Select * From JBStore Where %s', 1), "
                        "('SQLAdmColsTwo', '列测试二', '基本资料', 'Select * From JBStore Where %s', 1), "
                        "('SQLAdmHidden', '不许设置', '基本资料', 'Select * From JBStore Where %s', 0)");
        // The rows cover each kind of empty own setting: null in StoreNo, '' and 0 in StoreCode.
        // StoreName is fully set, with a visible flag of 0 that must count as set. StoreNo has
        // FixFlag 1, which keeps it out of the grid, and serial 3 goes in before 1 and 2 so that
        // insertion order is not the serial order.
        ExecPlain(db(), "insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, "
                        "FixFlag, CClientName, ClientWidth, ClientVisibleFlag) values "
                        "('SQLAdmCols', 3, 'StoreName', '仓库名称', 160, 1, 0, '名字', 200, 0), "
                        "('SQLAdmCols', 1, 'StoreNo', '仓库内码', 90, 0, 1, null, null, null), "
                        "('SQLAdmCols', 2, 'StoreCode', '仓库编号', 100, 1, 0, '', 0, null), "
                        "('SQLAdmColsTwo', 1, 'Place', '位置', 120, 1, 0, '位置', 120, 1), "
                        "('SQLAdmHidden', 1, 'StoreName', '仓库名称', 160, 1, 0, '仓库名称', 160, 1)");
    }
    void TearDown() override
    {
        // The language flag and the hooks are global and outlive the test. Resetting them here
        // also covers a test that an ASSERT ended early.
        GLanguageFlag = 0;
        RootHooks().openColumnEditor = nullptr;
        RootHooks().openSqlEditor = nullptr;
        BaseDataTest::TearDown();
    }

    // Walks the whole tree from the top, parents before their children, and returns the first item
    // with this data number. Returns nullptr when there is none, which is how a module that must
    // not be offered is recognised.
    static QTreeWidgetItem* node(TfrmSetColumns& d, const QString& dataNo)
    {
        for (QTreeWidgetItemIterator it(d.suiTreeModule); *it; ++it)
            if ((*it)->data(0, TfrmSetColumns::DataNoRole).toString() == dataNo)
                return *it;
        return nullptr;
    }

    // Reads one field from every record of the grid's dataset, top to bottom, as text. The
    // position in the list is the record's row, so indexOf on the "SqFieldName" list gives the row
    // that setCell expects.
    static QStringList gridColumn(TfrmSetColumns& d, const QString& field)
    {
        QStringList out;
        const int f = d.dtsColumns->fieldIndex(field);
        for (int r = 0; r < d.dtsColumns->recordCount(); ++r)
            out << d.dtsColumns->valueAt(r, f).toString();
        return out;
    }

    // Changes a cell through the dataset, without keyboard input. Posting only puts the value into
    // the grid's data; the table gets it when the dialog saves. The row counts from 0.
    static void setCell(TfrmSetColumns& d, int row, const QString& field, const QVariant& value)
    {
        d.dtsColumns->setRecNo(row);
        d.dtsColumns->edit();
        d.dtsColumns->setValue(field, value);
        d.dtsColumns->post();
    }

    // Joins the three own settings and the design caption, for example "仓库编号|100|1|仓库编号". In SQL a
    // null in any part makes the whole result null, so a setting left unfilled reads as an empty
    // string and fails the comparison. The design caption comes last to show that saving leaves it
    // alone.
    QString own(const QString& dataNo, const QString& field)
    {
        return ScalarQuery(db(),
                           "select CClientName || '|' || ClientWidth || '|' || ClientVisibleFlag || '|' || SqCFieldName "
                           "from XTSqlField where DataNo = ? and SqFieldName = ?",
                           {dataNo, field})
            .toString();
    }
};

TEST_F(ColumnEditor, OffersModulesThatAllowItUnderTheirKindAndOnlyColumnsNotFixed)
{
    TfrmSetColumns d;
    d.show();
    QTreeWidgetItem* root = d.suiTreeModule->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), "系统模块");
    // Every node under the root is a kind that holds modules.
    ASSERT_GT(root->childCount(), 0);
    // A kind is itself a row with DataType '0', and a kind without modules must not appear.
    for (int i = 0; i < root->childCount(); ++i) {
        SCOPED_TRACE(s(root->child(i)->text(0)));
        EXPECT_EQ(root->child(i)->data(0, TfrmSetColumns::DataTypeRole).toString(), "0");
        EXPECT_GT(root->child(i)->childCount(), 0);
    }
    QTreeWidgetItem* cols = node(d, "SQLAdmCols");
    ASSERT_NE(cols, nullptr);
    EXPECT_EQ(cols->parent()->text(0), "基本资料");
    EXPECT_EQ(cols->text(0), "列测试");
    EXPECT_EQ(node(d, "SQLAdmHidden"), nullptr);
    // Counts the modules open to setting whose DataType names no kind. Such a module would have no
    // parent to stand under in the tree, so the data must hold none.
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from XTSqlData where coalesce(ClientUseFlag, 0) = 1 and DataType <> '0' "
                                "and DataType not in (select Name from XTSqlData where DataType = '0')")
                  .toInt(),
              0);

    // Selecting a module's node is what loads its columns into the grid.
    d.suiTreeModule->setCurrentItem(cols);
    EXPECT_EQ(d.shownDataNo(), "SQLAdmCols");
    // StoreNo is missing because it is fixed; serial 2 stands before serial 3 although it was
    // inserted after it.
    EXPECT_EQ(gridColumn(d, "SqFieldName"), (QStringList{"StoreCode", "StoreName"}));
    // Empty own settings were filled from the design values, set ones kept.
    EXPECT_EQ(gridColumn(d, "CClientName"), (QStringList{"仓库编号", "名字"}));
    EXPECT_EQ(gridColumn(d, "ClientWidth"), (QStringList{"100", "200"}));
    EXPECT_EQ(gridColumn(d, "ClientVisibleFlag"), (QStringList{"1", "0"}));
    // A group keeps the module in the grid.
    d.suiTreeModule->setCurrentItem(cols->parent());
    EXPECT_EQ(d.shownDataNo(), "SQLAdmCols");
    EXPECT_TRUE(boxes->messages().isEmpty()) << s(boxes->messages().join(","));
}

// The stored rows are read here instead of the grid, so the fixed column StoreNo, which the grid
// leaves out, can be checked as well.
TEST_F(ColumnEditor, OpeningFillsOnlyTheOwnSettingsThatAreEmpty)
{
    // With a caption, a width of 55 and a visible flag of 0, nothing in this row is empty. The
    // design values 120 and 1 must not replace them.
    ExecPlain(db(), "update XTSqlField set ClientVisibleFlag = 0, ClientWidth = 55 where DataNo = 'SQLAdmColsTwo'");
    TfrmSetColumns d;
    d.show();
    d.LoadModuleColumns("SQLAdmCols");
    EXPECT_EQ(own("SQLAdmCols", "StoreNo"), "仓库内码|90|0|仓库内码");     // all three were empty
    EXPECT_EQ(own("SQLAdmCols", "StoreCode"), "仓库编号|100|1|仓库编号");   // '' and 0 count as empty
    EXPECT_EQ(own("SQLAdmCols", "StoreName"), "名字|200|0|仓库名称");       // set: kept
    EXPECT_EQ(own("SQLAdmColsTwo", "Place"), "位置|55|0|位置");             // set: kept
}

TEST_F(ColumnEditor, OpenedFromAListASaveClosesItAndTheNextListShowsTheColumns)
{
    ExecPlain(db(), "insert into JBBrand (BrandNo, BrandCode, BrandName) values ('B1', 'A01', 'Alpha')");
    {
        TfrmBrandInfo list;
        list.show();
        bool closedBySave = false;
        // The handler has to be registered before the menu item opens the dialog. An ASSERT inside
        // it leaves only the handler, so closedBySave stays false and the check after the trigger
        // fails too.
        onNextDialog([&](QDialog* dialog) {
            auto* d = qobject_cast<TfrmSetColumns*>(dialog);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->shownDataNo(), "SQLBrand");
            ASSERT_NE(d->suiTreeModule->currentItem(), nullptr);
            EXPECT_EQ(d->suiTreeModule->currentItem()->data(0, TfrmSetColumns::DataNoRole).toString(), "SQLBrand");
            // The field list is taken once before the edits; changing captions, widths or flags
            // does not move the rows.
            const QStringList fields = gridColumn(*d, "SqFieldName");
            setCell(*d, fields.indexOf("BrandName"), "CClientName", "牌子");
            setCell(*d, fields.indexOf("BrandName"), "ClientWidth", 222);
            setCell(*d, fields.indexOf("Telephone"), "ClientVisibleFlag", 0);
            d->spbtSave->click();
            // Noted inside the handler, while the dialog still exists, because the test goes on
            // only after the menu item has returned.
            closedBySave = !d->isVisible() && d->result() == QDialog::Accepted;
        });
        QAction* item = nullptr;
        for (QAction* a : list.suiDetailMenu->actions())
            if (a->text() == "修改模块列")
                item = a;
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        EXPECT_TRUE(closedBySave);
        EXPECT_EQ(boxes->messages(), QStringList{"模块列已保存，重新打开此窗体可改变列设置！"});
    }
    // A second window is opened because the saved columns take effect when a list is opened, as
    // the message tells the user.
    TfrmBrandInfo next;
    next.show();
    const TBrimGrid* grid = next.dbgBaseInfo;
    const int name = grid->columnIndexOf("BrandName");
    const int phone = grid->columnIndexOf("Telephone");
    ASSERT_GE(name, 0);
    ASSERT_GE(phone, 0);
    EXPECT_EQ(grid->columns().at(name).title, "牌子");
    EXPECT_EQ(grid->columns().at(name).width, 222);
    EXPECT_FALSE(grid->columns().at(phone).visible);
    // Only the caption and width were edited; the visible flag 1 is the one already in force, and
    // the design caption is unchanged.
    EXPECT_EQ(own("SQLBrand", "BrandName"), "牌子|222|1|品牌名称");
}

TEST_F(ColumnEditor, ThePickDialogReachesTheSameEditor)
{
    TfrmSelectStore picker;
    picker.show();
    QString opened;
    onNextDialog([&](QDialog* dialog) {
        auto* d = qobject_cast<TfrmSetColumns*>(dialog);
        ASSERT_NE(d, nullptr);
        opened = d->shownDataNo();
        d->spbtCancel->click();
    });
    QAction* item = nullptr;
    for (QAction* a : picker.suiDetailMenu->actions())
        if (a->text() == "修改模块列")
            item = a;
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(opened, picker.MDataSQL());
    // Without this check, two empty data numbers would pass as equal.
    EXPECT_FALSE(opened.isEmpty());
    EXPECT_TRUE(boxes->messages().isEmpty());   // cancelled: nothing saved, no hint
}

TEST_F(ColumnEditor, DocumentWindowsTheirPickersAndQueryWindowsReachItForTheirGrid)
{
    // Each case builds its own window and names the data number of the grid whose columns the
    // editor should open with: DDataSQL() for the document window, MDataSQL() for the picker and
    // the query window.
    struct WindowCase {
        const char* name;
        std::function<std::unique_ptr<TfrmRoot>()> make;
        std::function<QString(TfrmRoot&)> dataNo;
    };
    const WindowCase cases[] = {
        {"document window", [] { return std::unique_ptr<TfrmRoot>(new TfrmBuyOrder); },
         [](TfrmRoot& w) { return w.DDataSQL(); }},
        {"document picker", [] { return std::unique_ptr<TfrmRoot>(new TfrmSelectBOrder); },
         [](TfrmRoot& w) { return w.MDataSQL(); }},
        {"query window", [] { return std::unique_ptr<TfrmRoot>(new TfrmQryClientLevel(QryClientLevelDescriptor())); },
         [](TfrmRoot& w) { return w.MDataSQL(); }},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        boxes->clear();
        // The window is owned by the loop body, so it is gone before the next case opens its own.
        std::unique_ptr<TfrmRoot> w = c.make();
        w->show();
        const QString expected = c.dataNo(*w);
        ASSERT_FALSE(expected.isEmpty());
        QString opened;
        onNextDialog([&](QDialog* dialog) {
            auto* d = qobject_cast<TfrmSetColumns*>(dialog);
            ASSERT_NE(d, nullptr);
            opened = d->shownDataNo();
            d->spbtCancel->click();
        });
        // Found by object name, so the lookup does not depend on the item's caption.
        auto* item = w->suiDetailMenu->findChild<QAction*>(QStringLiteral("NEdtColumn"));
        ASSERT_NE(item, nullptr);
        item->trigger();
        EXPECT_EQ(opened, expected);
        EXPECT_TRUE(scripts.isEmpty());
    }
}

TEST_F(ColumnEditor, InEnglishTheDesignCaptionsAreShownTranslatedAndStayAsStored)
{
    // Joins all design captions of the module in serial order into one string, so a single
    // comparison after the save shows whether any of them was changed.
    const QString captions = "select string_agg(SqCFieldName, ',' order by SerialNo) from XTSqlField where DataNo = 'SQLBrand'";
    const QString before = ScalarQuery(db(), captions).toString();
    // Set before the editor opens, so that the captions are translated as it loads. TearDown sets
    // it back.
    GLanguageFlag = 1;
    onNextDialog([&](QDialog* dialog) {
        auto* d = qobject_cast<TfrmSetColumns*>(dialog);
        ASSERT_NE(d, nullptr);
        const QStringList fields = gridColumn(*d, "SqFieldName");
        const int row = fields.indexOf("BrandName");
        ASSERT_GE(row, 0);
        EXPECT_EQ(gridColumn(*d, "SqCFieldName").value(row), "Brand name");
        EXPECT_EQ(d->suiTreeModule->currentItem()->text(0), TranslateText("品牌资料"));
        setCell(*d, row, "ClientWidth", 180);
        d->spbtSave->click();
    });
    EXPECT_TRUE(OpenColumnEditor(nullptr, "SQLBrand"));
    // The grid showed "Brand name", yet both stored captions are still Chinese: a translated
    // caption is for display and must not be written back.
    EXPECT_EQ(own("SQLBrand", "BrandName"), "品牌名称|180|1|品牌名称");
    EXPECT_EQ(ScalarQuery(db(), captions).toString(), before);
    // Makes sure the comparison above was not between two empty strings.
    EXPECT_TRUE(before.contains("品牌名称"));
}

TEST_F(ColumnEditor, RestoringDefaultsReloadsTheGridSoASaveKeepsThem)
{
    ExecPlain(db(), "update XTSqlField set CClientName = '旧的', ClientWidth = 33, ClientVisibleFlag = 0 "
                    "where DataNo = 'SQLAdmColsTwo'");
    TfrmSetColumns d;
    // Has to be set before show(), which selects the module it names.
    d.strIniDataNo = "SQLAdmColsTwo";
    d.show();
    ASSERT_EQ(d.shownDataNo(), "SQLAdmColsTwo");
    EXPECT_EQ(gridColumn(d, "CClientName"), QStringList{"旧的"});
    // Answering no must leave the old settings stored.
    boxes->answerNext(mrNo);
    d.spbtDefault->click();
    EXPECT_EQ(own("SQLAdmColsTwo", "Place"), "旧的|33|0|位置");
    boxes->answerNext(mrYes);
    d.spbtDefault->click();
    EXPECT_EQ(boxes->messages(), (QStringList{"确实要恢复默认值吗？", "确实要恢复默认值吗？"}));
    // The grid has to be reloaded after the defaults are restored. If it still held "旧的" and 33,
    // the save below would write them straight back over the defaults.
    EXPECT_EQ(gridColumn(d, "CClientName"), QStringList{"位置"});
    EXPECT_EQ(gridColumn(d, "ClientWidth"), QStringList{"120"});
    d.spbtSave->click();
    EXPECT_TRUE(d.blnSave);
    EXPECT_EQ(own("SQLAdmColsTwo", "Place"), "位置|120|1|位置");
}

// Each case makes at most one kind of change, then moves to another module and checks whether the
// question came and what was stored. A click into a cell counts as a change even when no value
// differs.
TEST_F(ColumnEditor, AnyUnsavedChangeTypedOrClickedIsAskedAboutOnTheNextModule)
{
    struct ChangeCase {
        const char* name;
        bool click;
        bool type;
        int answer;
        bool asked;
        QString stored;
    };
    const ChangeCase cases[] = {
        {"nothing", false, false, mrYes, false, "仓库编号|100|1|仓库编号"},
        {"clicked, no", true, false, mrNo, true, "仓库编号|100|1|仓库编号"},
        {"typed, no", false, true, mrNo, true, "仓库编号|100|1|仓库编号"},
        {"typed, yes", false, true, mrYes, true, "编号|100|1|仓库编号"},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the row back to its design values, since the settings stored by one case would
        // otherwise be the starting point of the next.
        ExecPlain(db(), "update XTSqlField set CClientName = SqCFieldName, ClientWidth = FieldWidth, "
                        "ClientVisibleFlag = VisibleFlag where DataNo = 'SQLAdmCols' and SqFieldName = 'StoreCode'");
        boxes->clear();
        TfrmSetColumns d;
        d.show();
        d.suiTreeModule->setCurrentItem(node(d, "SQLAdmCols"));
        ASSERT_EQ(d.shownDataNo(), "SQLAdmCols");
        if (c.click) {
            // The grid's column position and the model's column are numbered separately, so the
            // index is converted before a model cell is taken.
            const int column = d.dbgColumns->modelColumnOf(d.dbgColumns->columnIndexOf("ClientWidth"));
            const QModelIndex cell = d.dbgColumns->model()->index(0, column);
            // The cell must be inside the viewport, or a click at its centre would miss it.
            d.dbgColumns->scrollTo(cell);
            QTest::mouseClick(d.dbgColumns->viewport(), Qt::LeftButton, {}, d.dbgColumns->visualRect(cell).center());
        }
        if (c.type)
            setCell(d, 0, "CClientName", "编号");
        EXPECT_EQ(d.hasUnsavedChanges(), c.asked);
        // The answer is queued before the selection changes, because the question is asked while
        // setCurrentItem runs.
        if (c.asked)
            boxes->answerNext(c.answer);
        d.suiTreeModule->setCurrentItem(node(d, "SQLAdmColsTwo"));
        EXPECT_EQ(boxes->messages(), c.asked ? QStringList{"列设置已改变！要保存设置吗？"} : QStringList{});
        // Yes or no, the switch goes through and the new module starts without unsaved changes;
        // the answer only decides whether the old one is stored.
        EXPECT_EQ(d.shownDataNo(), "SQLAdmColsTwo");
        EXPECT_FALSE(d.hasUnsavedChanges());
        EXPECT_EQ(own("SQLAdmCols", "StoreCode"), c.stored);
    }
}

// The search looks for the text inside the data number or name. "AdmCols" is part of both
// SQLAdmCols and SQLAdmColsTwo and the first in the tree wins, while "测试二" is found only in
// "列测试二". Without a match no module is shown.
TEST_F(ColumnEditor, OpenedForADataNumberTheFirstModuleInTreeOrderContainingItIsChosen)
{
    struct SearchCase {
        const char* name;
        QString dataNo;
        QString typedName;
        QString expected;
    };
    const SearchCase cases[] = {
        {"exact", "SQLAdmColsTwo", "", "SQLAdmColsTwo"},
        {"a longer one comes first", "AdmCols", "", "SQLAdmCols"},
        {"by name", "", "测试二", "SQLAdmColsTwo"},
        {"no match", "Nowhere", "", ""},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmSetColumns d;
        d.strIniDataNo = c.dataNo;
        d.show();
        if (!c.typedName.isEmpty()) {
            d.suiEdtModlueName->setText(c.typedName);
            d.suiButton1->click();
        }
        EXPECT_EQ(d.shownDataNo(), c.expected);
    }
}

// The right is checked in the window factory: a refused operator gets a message and a null
// pointer, not a window.
TEST_F(ColumnEditor, OnlySystemUsersGetItFromTheMenu)
{
    testsupport::LogInOperator(db(), "002", "clerk", false);
    QPointer<QWidget> refused = WindowFactoryFor("TfrmSetColumns")(nullptr, -1);
    EXPECT_TRUE(refused.isNull());
    EXPECT_EQ(boxes->messages(), QStringList{"对不起，只有系统管理员有该权限！"});
    delete refused.data();
    testsupport::LogInOperator(db(), "001", "001", true);
    // Created without a parent, so the test owns the window and deletes it.
    std::unique_ptr<QWidget> granted(WindowFactoryFor("TfrmSetColumns")(nullptr, -1));
    EXPECT_TRUE(qobject_cast<TfrmSetColumns*>(granted.get()));
}

} // namespace
