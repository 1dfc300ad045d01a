// List windows keep their columns and their place: a refresh and a tree click keep the
// module's columns, rows come ordered by code, a saved row is selected where the order
// puts it, a delete moves to the next row, and other open lists follow a change.
#include "BaseDataTest.h"
#include "BrandInfo.h"
#include "ClientInfo.h"
#include "GoodsInfo.h"
#include "Grid/BrimGrid.h"
#include "ListWindows.h"
#include "PagedQueryModel.h"
#include "SelectStore.h"
#include "RecordingMessageBoxes.h"
#include "SupplierInfo.h"
#include "TypeWindows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Opens real list windows on seeded rows and reads back their columns, row order and current row
// after each action. The parameterised suites derive from this fixture and run the same steps on
// several windows, each case bringing a function that makes its window. Rows are seeded before a
// window is shown, and answers to editors and message boxes are queued before the action that
// raises them. The helpers read through the window's own grid, tree and current row, so they see
// what a user would see.
class ListPlace : public testsupport::BaseDataTest {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
        InstallBaseDataWindows();
    }

    // Captions of the shown columns, in the order shown.
    static QStringList shownCaptions(TBrimGrid* g)
    {
        QStringList out;
        QHeaderView* h = g->horizontalHeader();
        for (int v = 0; v < h->count(); ++v) {
            // Goes by visual position and maps it to the logical section, since the model and the
            // hidden flags are addressed by logical index. Hidden sections are part of count() and
            // have to be skipped.
            const int li = h->logicalIndex(v);
            if (!h->isSectionHidden(li))
                out << g->model()->headerData(li, Qt::Horizontal).toString();
        }
        return out;
    }
    // A field can be read only from the current row, so each row is made current in turn. The
    // former row is put back every time, so tests may check currentRow() after calling this.
    static QStringList column(TfrmRootBaseInfo& w, const QString& field)
    {
        QStringList out;
        for (int r = 0; r < w.rowCount(); ++r) {
            const int keep = w.currentRow();
            w.setCurrentRow(r);
            out << w.currentValue(field).toString();
            w.setCurrentRow(keep);
        }
        return out;
    }
    // Gives the first node with this exact text at any depth, or null; tests use the null to show
    // that a category is gone.
    static QTreeWidgetItem* node(TfrmRootBaseInfo& w, const QString& text)
    {
        const auto items = w.suiTreeType->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return items.isEmpty() ? nullptr : items.first();
    }
    // Clients in two categories (the categories are made once).
    void seedClients(const QStringList& codes)
    {
        // The conflict clause lets the helper run again without failing on categories that are
        // already there.
        ExecPlain(db(), "insert into JBClientType (TypeNo, TypeCode, TypeName, ParentNo, AutoCode) values "
                        "('11110001', '01', 'Retail', 0, '11110001'), ('11110002', '02', 'Trade', 0, '11110002') "
                        "on conflict do nothing");
        int n = 0;
        // Keys follow the order of the codes given: C1, C2, C3 become K1, K2, K3. The braced list
        // is evaluated left to right, so n % 2 sees the raised n; odd numbers go to Retail and
        // even ones to Trade. Numbering restarts with each call, so a second call in the same test
        // would repeat K1.
        for (const QString& c : codes)
            ExecQuery(db(), "insert into JBClient (ClientNo, ClientCode, ClientName, TypeNo) values (?, ?, ?, ?)",
                      {QStringLiteral("K%1").arg(++n), c, "Name " + c, n % 2 ? "11110001" : "11110002"});
    }
};

struct ColumnCase {
    const char* name;
    // A function and not a finished window, because the case values are built before any test's
    // SetUp has run.
    std::function<std::unique_ptr<TfrmRootBaseInfo>()> make;
    const char* hiddenKey;     // the key column: in the statement, never shown
    const char* rawField;      // a column of the statement without a column row
    const char* childNode;     // a category node of the tree
};

// ListPlace is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class KeepsColumns : public ListPlace, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(KeepsColumns, ARefreshATreeClickAndASaveKeepTheModulesColumns)
{
    const ColumnCase& c = GetParam();
    // Both goods and clients are seeded whichever window the case opens. Trade gets exactly one
    // row of each, G2 and K2.
    ExecPlain(db(), "insert into JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode) values "
                    "('11110001', '01', 'Retail', 0, '11110001'), ('11110002', '02', 'Trade', 0, '11110002')");
    seedClients({"C1", "C2", "C3"});
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, GoodsTypeNo) values "
                    "('G1', 'A1', 'Screw', '11110001'), ('G2', 'A2', 'Nut', '11110002')");
    auto w = c.make();
    w->show();
    // The field positions below come from pagedBaseData, which the test can rely on only in a
    // paged list.
    ASSERT_TRUE(w->blnPaged);
    // The columns as first opened are the measure for every later step, so no caption is spelled
    // out here.
    const QStringList shown = shownCaptions(w->dbgBaseInfo);
    ASSERT_GT(shown.size(), 2);
    // A position in the statement's fields serves as the header's section number too. The checks
    // below stop the test if a field is absent, as a negative index would make the hidden-column
    // checks meaningless.
    const int key = w->pagedBaseData->fieldIndex(c.hiddenKey);
    const int raw = w->pagedBaseData->fieldIndex(c.rawField);
    ASSERT_GE(key, 0);
    ASSERT_GE(raw, 0);
    // The step's name goes into each failure, since the same three checks run after every action.
    auto same = [&](const char* step) {
        EXPECT_EQ(shownCaptions(w->dbgBaseInfo), shown) << step;
        EXPECT_TRUE(w->dbgBaseInfo->horizontalHeader()->isSectionHidden(key)) << step;
        EXPECT_TRUE(w->dbgBaseInfo->horizontalHeader()->isSectionHidden(raw)) << step;
    };
    same("opened");
    w->RefreshList();
    same("refresh");
    // Takes the route an editor uses to tell a list of a change, apart from the direct
    // RefreshList() above.
    SendRefreshList(w.get());
    same("refresh sent by an editor");
    w->typeTreeClick(node(*w, c.childNode));
    // Trade holds K2 among the clients and G2 among the goods, so one row is right for both cases.
    EXPECT_EQ(w->rowCount(), 1);
    same("tree click on a category");
    w->typeTreeClick(w->suiTreeType->topLevelItem(0));
    same("tree click on the root");
    // Back on the root the filter has to be gone: three clients or two goods, hence at least 2.
    EXPECT_GE(w->rowCount(), 2);
}

// gtest uses the case name as part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Lists, KeepsColumns,
    ::testing::Values(ColumnCase{"customers", [] { return std::unique_ptr<TfrmRootBaseInfo>(new TfrmClientInfo); },
                                 "ClientNo", "TypeNo", "Trade"},
                      ColumnCase{"goods", [] { return std::unique_ptr<TfrmRootBaseInfo>(new TfrmGoodsInfo); }, "GoodsNo",
                                 "GoodsTypeNo", "Trade"}),
    [](const auto& info) { return std::string(info.param.name); });

struct OrderCase {
    const char* name;
    std::function<std::unique_ptr<TfrmRootBaseInfo>()> make;
    // Table and field names are written into the statement text, because SQL parameters can stand
    // for values but not for identifiers.
    const char* table;
    const char* key;
    const char* code;
    const char* nameField;
};

class OrderedByCode : public ListPlace, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(OrderedByCode, RowsComeInCodeOrderWhateverTheirStoredOrder)
{
    const OrderCase& c = GetParam();
    const QString insert = QStringLiteral("insert into %1 (%2, %3, %4) values (?, ?, ?)").arg(c.table, c.key, c.code, c.nameField);
    // Stored out of order, and the first one moved to the end of the table by an update.
    for (const auto& [k, code] : {std::pair{"K1", "002"}, std::pair{"K2", "003"}, std::pair{"K3", "001"}})
        ExecQuery(db(), insert, {k, code, QStringLiteral("N") + code});
    // The name is set to itself, so the row's contents stay the same and only its place in storage
    // can differ.
    ExecQuery(db(), QStringLiteral("update %1 set %2 = %2 where %3 = 'K3'").arg(c.table, c.nameField, c.key));
    auto w = c.make();
    w->show();
    // The keys behind these codes are K3, K1, K2, so neither insertion order nor key order would
    // pass.
    EXPECT_EQ(column(*w, c.code), (QStringList{"001", "002", "003"}));
    // column() has put the current row back, so this is still the row the list opened on.
    EXPECT_EQ(w->currentRow(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, OrderedByCode,
    ::testing::Values(
        OrderCase{"customers", [] { return std::unique_ptr<TfrmRootBaseInfo>(new TfrmClientInfo); }, "JBClient", "ClientNo",
                  "ClientCode", "ClientName"},
        OrderCase{"suppliers", [] { return std::unique_ptr<TfrmRootBaseInfo>(new TfrmSupplierInfo); }, "JBSupplier",
                  "SupplierNo", "SupplierCode", "SupplierName"},
        OrderCase{"stores", [] { return std::unique_ptr<TfrmRootBaseInfo>(new TfrmListWindow(QStringLiteral("TfrmStoreInfo"))); },
                  "JBStore", "StoreNo", "StoreCode", "StoreName"},
        OrderCase{"brands", [] { return std::unique_ptr<TfrmRootBaseInfo>(new TfrmBrandInfo); }, "JBBrand", "BrandNo",
                  "BrandCode", "BrandName"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListPlace, ASavedRowIsSelectedWhereTheOrderPutsIt)
{
    // The codes leave gaps, so a new C2 belongs between two existing rows and not at an end, where
    // simple appending could pass.
    seedClients({"C1", "C3", "C5"});
    TfrmClientInfo w;
    w.show();
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmClientEdit*>(d);
        ASSERT_NE(e, nullptr);
        QTest::keyClicks(e->edtCode, "C2");
        QTest::keyClicks(e->edtName, "Newcomer");
        e->suibtSave->click();
        // Already while the editor is open, the list shows the new row at its place.
        EXPECT_EQ(w.currentValue("ClientCode").toString(), "C2");
    });
    EXPECT_TRUE(w.bAdd->run()) << "w.bAdd did not run";
    EXPECT_EQ(column(w, "ClientCode"), (QStringList{"C1", "C2", "C3", "C5"}));
    // C2 comes second in code order, which is row 1 counted from 0.
    EXPECT_EQ(w.currentRow(), 1);
    EXPECT_EQ(w.currentValue("ClientName").toString(), "Newcomer");

    // Changed so that it sorts last: the list follows it there.
    w.setCurrentRow(0);
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmClientEdit*>(d);
        ASSERT_NE(e, nullptr);
        // The old code is selected so that typing replaces it; otherwise the keys would add to C1
        // instead of giving C9.
        e->edtCode->selectAll();
        QTest::keyClicks(e->edtCode, "C9");
        e->suibtSave->click();
    });
    EXPECT_TRUE(w.bEdit->run()) << "w.bEdit did not run";
    EXPECT_EQ(column(w, "ClientCode"), (QStringList{"C2", "C3", "C5", "C9"}));
    // Four rows with C9 last make this row 3. The key K1 below proves that it is the edited record
    // and that the selection did not stay at row 0.
    EXPECT_EQ(w.currentRow(), 3);
    EXPECT_EQ(w.currentValue("ClientNo").toString(), "K1");
}

// The next row takes over where there is one: deleting C2 leads to C3. After the last row, C4,
// nothing follows, so the one before it, C3, becomes current.
struct DeletePlaceCase {
    const char* name;
    const char* deleted;    // code of the row deleted
    const char* current;    // code of the row current afterwards
};

class DeletePlace : public ListPlace, public ::testing::WithParamInterface<DeletePlaceCase> {};

TEST_P(DeletePlace, TheNextRowTakesTheDeletedRowsPlace)
{
    const DeletePlaceCase& c = GetParam();
    seedClients({"C1", "C2", "C3", "C4"});
    TfrmClientInfo w;
    w.show();
    // The row is looked up by its code, so the test does not assume at which position the list
    // shows it.
    w.setCurrentRow(int(column(w, "ClientCode").indexOf(c.deleted)));
    // The answer to the confirmation is queued first, because the question comes up while run() is
    // still in progress.
    boxes->answerNext(mrYes);
    EXPECT_TRUE(w.bDeleteOrder->run()) << "w.bDeleteOrder did not run";
    EXPECT_FALSE(column(w, "ClientCode").contains(c.deleted));
    EXPECT_EQ(w.currentValue("ClientCode").toString(), c.current);
}

INSTANTIATE_TEST_SUITE_P(Rows, DeletePlace,
                         ::testing::Values(DeletePlaceCase{"first", "C1", "C2"}, DeletePlaceCase{"middle", "C2", "C3"},
                                           DeletePlaceCase{"last", "C4", "C3"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListPlace, OtherOpenListsFollowAChangeToRowsTheyShow)
{
    ExecPlain(db(), "insert into JBBrand (BrandNo, BrandCode, BrandName) values ('B1', 'A1', 'Acme')");
    ExecPlain(db(), "insert into JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode) values "
                    "('11110001', '01', 'Hardware', 0, '11110001'), ('11110002', '02', 'Unused', 0, '11110002')");
    // Both goods share brand B1 and category Hardware, so one rename touches every row shown,
    // while the category Unused has no goods in it.
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, GoodsTypeNo, BrandNo) values "
                    "('G1', 'A1', 'Screw', '11110001', 'B1'), ('G2', 'A2', 'Nut', '11110001', 'B1')");
    TfrmGoodsInfo goods;
    goods.show();
    // The second row is chosen because a refresh that jumped back to the first would go unnoticed
    // from row 0.
    goods.setCurrentRow(1);
    ASSERT_EQ(goods.currentValue("BrandName").toString(), "Acme");
    // Checked beforehand, so that its absence at the end can only come from the deletion.
    ASSERT_NE(node(goods, "Unused"), nullptr);

    // A brand renamed in the brand list: the goods list shows the new name, on the same row.
    TfrmBrandInfo brands;
    brands.show();
    onNextDialog([&](QDialog* d) {
        auto* e = qobject_cast<TfrmBrandEdit*>(d);
        ASSERT_NE(e, nullptr);
        e->edtBrandName->selectAll();
        QTest::keyClicks(e->edtBrandName, "Apex");
        e->suibtSave->click();
    });
    EXPECT_TRUE(brands.bEdit->run()) << "brands.bEdit did not run";
    // The test asks the goods list for no refresh, so the new name can appear only if the save in
    // the other window reached it.
    EXPECT_EQ(goods.currentValue("BrandName").toString(), "Apex");
    EXPECT_EQ(goods.currentValue("GoodsNo").toString(), "G2");

    // A category deleted in the category window leaves the goods list's tree.
    TfrmGoodsType types;
    types.show();
    // The category window has its own tree, suitreeBase, while node() searches a list's
    // suiTreeType, so the search is written out here.
    const auto found = types.suitreeBase->findItems("Unused", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty());
    types.suitreeBase->setCurrentItem(found.first());
    boxes->answerNext(mrYes);
    EXPECT_TRUE(types.bDeleteOrder->run()) << "types.bDeleteOrder did not run";
    EXPECT_EQ(node(goods, "Unused"), nullptr);
    // The remaining category shows that the tree was brought up to date and not just emptied.
    EXPECT_NE(node(goods, "Hardware"), nullptr);
}

} // namespace
