// A list window beside its category tree: a category shows its rows and those of
// its sub-categories, and an add starts in the selected category.
#include "BaseDataTest.h"
#include "RootBaseInfo.h"
#include "RootSet.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Shows a goods list window next to its category tree and checks which rows a click leaves and
// which category a new row starts in. The probe window sets its SQL key, table and category
// columns before it builds the tree and its edit dialog. The fixture stores that SQL, its two
// columns, three categories and one goods row in each, so the row counts in the test follow from
// these inserts.
class GoodsProbeList : public TfrmRootBaseInfo {
public:
    GoodsProbeList() : TfrmRootBaseInfo(QStringLiteral("frmGoodsProbe"))
    {
        strMDataSQL = QStringLiteral("SQLGoodsProbe");
        strMTableName = QStringLiteral("JBGoods");
        typeTable = {QStringLiteral("JBGoodsType"), QStringLiteral("GoodsTypeNo"), QStringLiteral("GoodsTypeName")};
        SetupTypeTree(QStringLiteral("all"));
        frmSRootSet = new TfrmRootSet(QStringLiteral("frmGoodsProbeSet"), this);
    }
};

class TypeList : public testsupport::BaseDataTest {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
        ExecPlain(db(), "insert into XTSqlData (DataNo, Name, DataType, DataSql) values ('SQLGoodsProbe', 'g', '基本资料', "
                        "'Select * From (Select g.GoodsNo, g.GoodsName, t.AutoCode From JBGoods g "
                        "Left Join JBGoodsType t On t.GoodsTypeNo = g.GoodsTypeNo) x Where %s')");
        ExecPlain(db(), "insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, KeyFlag) values "
                        "('SQLGoodsProbe', 1, 'GoodsNo', 'no', 80, 1), ('SQLGoodsProbe', 2, 'GoodsName', 'name', 80, 0)");
        // Fruit holds Food's number as its parent, and its long code begins with Food's. So Food
        // covers G1 and G2, while Tools covers G3 alone.
        ExecPlain(db(), "insert into JBGoodsType values ('11110001', 'A', 'Food', 0, '11110001', 0), "
                        "('11110002', 'B', 'Fruit', 11110001, '1111000111110002', 0), "
                        "('11110003', 'C', 'Tools', 0, '11110003', 0)");
        ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, GoodsTypeNo) values "
                        "('G1', 'G1', 'Bread', '11110001'), ('G2', 'G2', 'Apple', '11110002'), ('G3', 'G3', 'Saw', '11110003')");
    }
};

TEST_F(TypeList, ACategoryShowsItsRowsAndThoseBelowIt)
{
    GoodsProbeList w;
    w.show();
    ASSERT_NE(w.suiTreeType, nullptr);
    QTreeWidgetItem* root = w.suiTreeType->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(w.rowCount(), 3);
    QTreeWidgetItem* food = root->child(0);
    EXPECT_EQ(food->text(0), "Food");
    EXPECT_EQ(food->child(0)->text(0), "Fruit");
    w.typeTreeClick(food);
    EXPECT_EQ(w.rowCount(), 2);
    EXPECT_EQ(w.strBTypeNoValue, "11110001");
    EXPECT_EQ(w.strBTypeNameValue, "Food");
    w.typeTreeClick(food->child(0));
    EXPECT_EQ(w.rowCount(), 1);
    // The root stands for no category: all three rows return and the remembered number is emptied
    // again.
    w.typeTreeClick(root);
    EXPECT_EQ(w.rowCount(), 3);
    EXPECT_TRUE(w.strBTypeNoValue.isEmpty());

    w.typeTreeClick(root->child(1));
    QString typeNoSeen;
    // The handler must be in place before the add runs, since it reads the category from the
    // dialog while that is open. Rejecting it ends the add without saving.
    onNextDialog([&](QDialog* d) {
        typeNoSeen = qobject_cast<TfrmRootSet*>(d)->strTypeNOValue;
        d->reject();
    });
    EXPECT_TRUE(w.bAdd->run()) << "w.bAdd did not run";
    EXPECT_EQ(typeNoSeen, "11110003");
}

} // namespace
