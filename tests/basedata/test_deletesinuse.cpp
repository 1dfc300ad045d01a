// A base row that goods, partners, documents, stock or other base rows still name
// cannot be deleted: the server refuses, the window says "该记录可能已经发生业务关系！
// 不能删除" and the row stays. Once nothing names it, it deletes.
#include "AccountObj.h"
#include "BaseDataTest.h"
#include "BrandInfo.h"
#include "ClientInfo.h"
#include "ClientLevel.h"
#include "CurrentSession.h"
#include "EmployeeInfo.h"
#include "ExpenseInfo.h"
#include "FailureText.h"
#include "GoodsInfo.h"
#include "PartnerTypes.h"
#include "RePayTypeInfo.h"
#include "records/RecordService.h"
#include "StoreInfo.h"
#include "SupplierInfo.h"
#include "TypeWindows.h"

#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Expected word for word, both from FailureText in the service tests and from the last message box
// in the window tests. QString decodes a char array as UTF-8 when compared with it, so the file
// has to stay saved as UTF-8.
const char kRefused[] = "该记录可能已经发生业务关系！不能删除";

// One base row together with something that names it, plus the way to let it go again. The members
// are plain pointers to string literals, so a case can be copied freely, as WindowCases() does.
struct InUseCase {
    // Becomes the last part of the test's name, so it has to be unique within its table and made
    // of letters, digits and underscores.
    const char* name;
    const char* table;
    // Put into the SQL as it stands by CountKey, and also used by selectRow as the column to read
    // in a list window.
    const char* keyField;
    // Must match the key inserted in rows. Category trees are searched for the same text, as the
    // SonID of a node.
    const char* key;
    // A row that a later statement names comes first: for the cashier case store W1 goes in, then
    // shop P9 in W1, then cashier K1 in P9.
    const char* rows;      // statements separated by ';': the row and what uses it
    // Frees the row but must leave the row itself in place, because the test still has to delete
    // it. Some cases drop the rows that name it, others set the naming column to null.
    const char* release;   // statements that stop the use
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// InUseCase. Failures then show the case's name instead of a dump of the struct's bytes.
void PrintTo(const InUseCase& c, std::ostream* os) { *os << c.name; }

// Runs the statements one after another on the given connection, in the order written.
void RunStatements(const QSqlDatabase& db, const char* statements)
{
    // The split knows nothing of quotes, so no literal in a statement may contain a semicolon. The
    // one ending each insert matters as well: C++ joins neighbouring literals without a separator,
    // and two inserts would otherwise run as one statement. Blank pieces, such as the text after a
    // closing semicolon, are skipped.
    for (const QString& s : QString::fromUtf8(statements).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!s.trimmed().isEmpty())
            ExecPlain(db, s);
}

// Counts the rows that hold the case's key: 1 while the row stands, 0 once it is deleted. The
// tests ask the database this after each attempt instead of relying on what the delete reported.
int CountKey(const QSqlDatabase& db, const InUseCase& c)
{
    // Table and column names cannot be bound as parameters, so they are placed in the text, while
    // the key is bound. The cast lets the same text key be compared with a key column of another
    // type.
    return ScalarQuery(db, QStringLiteral("select count(*) from %1 where cast(%2 as text) = ?")
                               .arg(QLatin1String(c.table), QLatin1String(c.keyField)),
                       {QString::fromUtf8(c.key)})
        .toInt();
}


// clang-format off
const InUseCase kServiceCases[] = {
    {"goods_category_named_by_goods", "JBGoodsType", "GoodsTypeNo", "11110091",
     "insert into JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode) values ('11110091', '11110091', 'Tools', 0, '11110091');"
     "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, GoodsTypeNo) values ('G1', 'G1', 'Bolt', '11110091')",
     "update JBGoods set GoodsTypeNo = null"},
    {"brand_named_by_goods", "JBBrand", "BrandNo", "B9",
     "insert into JBBrand (BrandNo, BrandCode, BrandName) values ('B9', 'B9', 'Acme');"
     "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BrandNo) values ('G1', 'G1', 'Bolt', 'B9')",
     "delete from JBGoods"},
    {"customer_category_named_by_customer", "JBClientType", "TypeNo", "11110092",
     "insert into JBClientType (TypeNo, TypeCode, TypeName, ParentNo, AutoCode) values ('11110092', '11110092', 'Shops', 0, '11110092');"
     "insert into JBClient (ClientNo, ClientCode, ClientName, TypeNo) values ('C1', 'C1', 'Shop', '11110092')",
     "delete from JBClient"},
    {"customer_level_named_by_customer", "JBClientLevel", "ClientLevelNo", "L9",
     "insert into JBClientLevel (ClientLevelNo, LevelCode, LevelName) values ('L9', 'L9', 'Gold');"
     "insert into JBClient (ClientNo, ClientCode, ClientName, ClientLevelNo) values ('C1', 'C1', 'Shop', 'L9')",
     "update JBClient set ClientLevelNo = null"},
    {"supplier_category_named_by_supplier", "JBSupplierType", "SupplierTypeNo", "11110093",
     "insert into JBSupplierType (SupplierTypeNo, SupplierTypeCode, SupplierTypeName, ParentNo, AutoCode) values ('11110093', '11110093', 'Mills', 0, '11110093');"
     "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, SupplierTypeNo) values ('S1', 'S1', 'Mill', '11110093')",
     "delete from JBSupplier"},
    {"department_named_by_employee", "JBDepartMent", "DepartmentNo", "11110094",
     "insert into JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode) values ('11110094', '11110094', 'Sales', 0, '11110094');"
     "insert into JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, DepartmentNo) values ('E1', 'E1', 'Ann', '11110094')",
     "delete from JBEmployee"},
    {"department_named_by_operator", "JBDepartMent", "DepartmentNo", "11110094",
     "insert into JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode) values ('11110094', '11110094', 'Sales', 0, '11110094');"
     "insert into JBUser (UserNo, UserCode, UserName, DepartmentNo) values ('U9', 'U9', 'op', '11110094')",
     "delete from JBUser where UserNo = 'U9'"},
    {"department_named_by_a_purchase_order", "JBDepartMent", "DepartmentNo", "11110094",
     "insert into JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode) values ('11110094', '11110094', 'Sales', 0, '11110094');"
     "insert into JHOrder (OrderNo, DepartmentNo) values ('CD1', '11110094')",
     "delete from JHOrder"},
    {"employee_named_by_customer", "JBEmployee", "EmployeeNo", "E9",
     "insert into JBEmployee (EmployeeNo, EmployeeCode, EmployeeName) values ('E9', 'E9', 'Bob');"
     "insert into JBClient (ClientNo, ClientCode, ClientName, EmployeeNo) values ('C1', 'C1', 'Shop', 'E9')",
     "delete from JBClient"},
    {"employee_named_by_store", "JBEmployee", "EmployeeNo", "E9",
     "insert into JBEmployee (EmployeeNo, EmployeeCode, EmployeeName) values ('E9', 'E9', 'Bob');"
     "insert into JBStore (StoreNo, StoreCode, StoreName, EmployeeNo) values ('W1', 'W1', 'Main', 'E9')",
     "update JBStore set EmployeeNo = null"},
    {"employee_named_by_a_sales_order", "JBEmployee", "EmployeeNo", "E9",
     "insert into JBEmployee (EmployeeNo, EmployeeCode, EmployeeName) values ('E9', 'E9', 'Bob');"
     "insert into XSOrder (OrderNo, EmployeeNo) values ('XD1', 'E9')",
     "delete from XSOrder"},
    {"store_named_by_a_document_line", "JBStore", "StoreNo", "W9",
     "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W9', 'W9', 'Back');"
     "insert into JBGoods (GoodsNo, GoodsCode, GoodsName) values ('G1', 'G1', 'Bolt');"
     "insert into JHOrderDetail (OrderNo, SerialNo, GoodsNo, StoreNo) values ('CD1', 1, 'G1', 'W9')",
     "delete from JHOrderDetail"},
    {"store_named_by_goods_received", "JBStore", "StoreNo", "W9",
     "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W9', 'W9', 'Back');"
     "insert into CKJHCheck (OrderNo, StoreNo) values ('JH1', 'W9')",
     "delete from CKJHCheck"},
    {"store_holding_stock", "JBStore", "StoreNo", "W9",
     "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W9', 'W9', 'Back');"
     "insert into JBGoods (GoodsNo, GoodsCode, GoodsName) values ('G1', 'G1', 'Bolt');"
     "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G1', 'W9', 3)",
     "delete from CKCurrStore"},
    {"store_named_by_a_counter_shop", "JBStore", "StoreNo", "W9",
     "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W9', 'W9', 'Back');"
     "insert into QTShop (ShopNo, ShopCode, ShopNAme, StoreNo) values ('P1', 'P1', 'Shop', 'W9')",
     "delete from QTShop"},
    {"supplier_named_by_goods_received", "JBSupplier", "SupplierNo", "S9",
     "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName) values ('S9', 'S9', 'Mill');"
     "insert into CKJHCheck (OrderNo, SupplierNo) values ('JH1', 'S9')",
     "delete from CKJHCheck"},
    {"supplier_named_by_a_payment", "JBSupplier", "SupplierNo", "S9",
     "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName) values ('S9', 'S9', 'Mill');"
     "insert into JHPay (OrderNo, SupplierNo) values ('FK1', 'S9')",
     "delete from JHPay"},
    {"customer_named_by_a_receipt", "JBClient", "ClientNo", "C9",
     "insert into JBClient (ClientNo, ClientCode, ClientName) values ('C9', 'C9', 'Shop');"
     "insert into XSReceive (OrderNo, ClientNo) values ('SK1', 'C9')",
     "delete from XSReceive"},
    {"customer_named_by_a_sales_order", "JBClient", "ClientNo", "C9",
     "insert into JBClient (ClientNo, ClientCode, ClientName) values ('C9', 'C9', 'Shop');"
     "insert into XSOrder (OrderNo, ClientNo) values ('XD1', 'C9')",
     "delete from XSOrder"},
    {"settlement_account_named_by_a_payment", "JBAccountDetail", "AccSubjectNo", "A9",
     "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo) values ('A9', 'A9', 'Bank', '00000005');"
     "insert into JHPay (OrderNo, RePayType) values ('FK1', 'A9')",
     "delete from JHPay"},
    {"subject_named_by_a_settlement_account", "JBAccountObj", "TypeNo", "11110096",
     "insert into JBAccountObj (TypeNo, TypeCode, TypeName, ParentNo, AutoCode) values ('11110096', '11110096', 'Petty', 0, '11110096');"
     "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo) values ('A9', 'A9', 'Box', '11110096')",
     "delete from JBAccountDetail where AccSubjectNo = 'A9'"},
    {"expense_category_named_by_an_item", "JBExpenseType", "TypeNo", "11110095",
     "insert into JBExpenseType (TypeNo, TypeCode, TypeName, ParentNo, AutoCode) values ('11110095', '11110095', 'Freight', 0, '11110095');"
     "insert into JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) values ('F1', 'F1', 'Truck', '11110095')",
     "delete from JBExpense"},
    {"expense_item_named_by_an_expense_line", "JBExpense", "ExpenseNo", "F9",
     "insert into JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) values ('F9', 'F9', 'Truck', '00000003');"
     "insert into JHExpenseDetail (OrderNo, SerialNo, ExpenseNo) values ('FY1', 1, 'F9')",
     "delete from JHExpenseDetail"},
    {"counter_shop_named_by_a_cashier", "QTShop", "ShopNo", "P9",
     "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W1', 'W1', 'Main');"
     "insert into QTShop (ShopNo, ShopCode, ShopNAme, StoreNo) values ('P9', 'P9', 'Shop', 'W1');"
     "insert into QTCashier (CashierNo, CashierCode, CashierName, ShopNo) values ('K1', 'K1', 'Kim', 'P9')",
     "delete from QTCashier"},
    {"counter_shop_named_by_an_employee", "QTShop", "ShopNo", "P9",
     "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W1', 'W1', 'Main');"
     "insert into QTShop (ShopNo, ShopCode, ShopNAme, StoreNo) values ('P9', 'P9', 'Shop', 'W1');"
     "insert into JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, ShopNo) values ('E1', 'E1', 'Ann', 'P9')",
     "update JBEmployee set ShopNo = null"},
    {"shop_group_named_by_an_employee", "QTShopTem", "ShopTemNo", "M9",
     "insert into QTShopTem (ShopTemNo, ShopTemName) values ('M9', 'Fruit');"
     "insert into JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, ShopTemNo) values ('E1', 'E1', 'Ann', 'M9')",
     "delete from JBEmployee"},
    {"customer_source_named_by_a_customer", "KHBSourece", "KHSoureceNo", "K9",
     "insert into KHBSourece (KHSoureceNo, KHSoureceName) values ('K9', 'Fair');"
     "insert into JBClient (ClientNo, ClientCode, ClientName, KHSoureceNo) values ('C1', 'C1', 'Shop', 'K9')",
     "delete from JBClient"},
    {"industry_named_by_a_customer", "KHBIndustry", "IndustryNo", "I9",
     "insert into KHBIndustry (IndustryNo, IndustryName) values ('I9', 'Retail');"
     "insert into JBClient (ClientNo, ClientCode, ClientName, IndustryNo) values ('C1', 'C1', 'Shop', 'I9')",
     "delete from JBClient"},
};
// clang-format on

class DeleteInUseService : public testsupport::BaseDataTest, public ::testing::WithParamInterface<InUseCase> {};

// Follows one row through both states. For brand B9, named by goods G1, the first delete must
// throw and leave the count at 1; after "delete from JBGoods" the second must succeed and bring it
// to 0.
TEST_P(DeleteInUseService, IsRefusedWhileUsedAndGoesOnceFree)
{
    const InUseCase& c = GetParam();
    RunStatements(db(), c.rows);
    // Stops here unless the setup left exactly one such row; without it, a refusal or a later
    // count of 0 would prove nothing.
    ASSERT_EQ(CountKey(db(), c), 1);
    // Records that the exception came. A delete that returned quietly would skip the catch block
    // and its checks, and this flag is what turns that into a failure.
    bool refused = false;
    try {
        DeleteRecord(CurrentSession(), QLatin1String(c.table), QLatin1String(c.keyField), QString::fromUtf8(c.key));
    } catch (const DbError& e) {
        refused = true;
        FailureContext context;
        // FailureText is given the failed action along with the error, and for a delete the
        // wording has to be the in-use refusal. On a mismatch the error's own message is printed
        // to show what the database said.
        context.action = FailedAction::Delete;
        EXPECT_EQ(FailureText(e, context), kRefused) << qPrintable(e.message());
    }
    EXPECT_TRUE(refused);
    // A refusal must also leave the row untouched, not merely raise an error.
    EXPECT_EQ(CountKey(db(), c), 1);

    RunStatements(db(), c.release);
    // Deliberately outside a try block: an exception here means the row is still held, and
    // GoogleTest reports it as a failure of the test.
    DeleteRecord(CurrentSession(), QLatin1String(c.table), QLatin1String(c.keyField), QString::fromUtf8(c.key));
    EXPECT_EQ(CountKey(db(), c), 0);
}

// The lambda names each test after its case, giving for example
// Rows/DeleteInUseService.IsRefusedWhileUsedAndGoesOnceFree/brand_named_by_goods. Adding a case to
// the array is enough to have it run.
INSTANTIATE_TEST_SUITE_P(Rows, DeleteInUseService, ::testing::ValuesIn(kServiceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- through the windows: list windows and category trees

struct WindowCase {
    // Names the window under test, while row.name tells which use of the row blocks the delete.
    // The test's name is built from this one.
    const char* name;
    // Exactly one of the two factories is filled in. The other is left as an empty std::function,
    // and deleteThrough tests this one to choose its branch.
    std::function<TfrmRootBaseInfo*()> list;   // a list window, or
    std::function<TfrmTypeBase*()> tree;       // a category tree
    // A copy of the case, so the window tests insert, count and release through the same helpers
    // as the service tests.
    InUseCase row;
};
// Needed apart from the InUseCase overload, since GoogleTest would otherwise print the bytes of
// the std::function members too.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

// Gives a factory rather than a window, so no widget is built while the case table is being
// filled; the window comes into being inside the running test, after its rows are inserted. The
// caller owns what the factory returns.
template <class W>
std::function<TfrmRootBaseInfo*()> List()
{
    return [] { return new W; };
}
// The counterpart of List() for category trees, kept separate because the two kinds of window have
// different base classes and are searched differently.
template <class W>
std::function<TfrmTypeBase*()> Tree()
{
    return [] { return new W; };
}

const QList<WindowCase>& WindowCases()
{
    // Cases are picked by position, so a new entry in kServiceCases belongs at its end. One
    // inserted at the front would make index 1 the goods category, and the brand window would then
    // be searched for a GoodsTypeNo. Goods bring their own row because no service case deletes
    // from JBGoods.
    static const QList<WindowCase> cases = {
        {"brand_list", List<TfrmBrandInfo>(), {}, kServiceCases[1]},
        {"store_list", List<TfrmStoreInfo>(), {}, kServiceCases[12]},
        {"customer_level_list", List<TfrmClientLevelInfo>(), {}, kServiceCases[3]},
        {"settlement_account_list", List<TfrmRePayTypeInfo>(), {}, kServiceCases[19]},
        {"employee_list", List<TfrmEmployeeInfo>(), {}, kServiceCases[9]},
        {"supplier_list", List<TfrmSupplierInfo>(), {}, kServiceCases[15]},
        {"customer_list", List<TfrmClientInfo>(), {}, kServiceCases[17]},
        {"expense_item_list", List<TfrmExpenseInfo>(), {}, kServiceCases[22]},
        {"goods_list", List<TfrmGoodsInfo>(), {},
         {"goods_on_an_order_line", "JBGoods", "GoodsNo", "G9",
          "insert into JBGoods (GoodsNo, GoodsCode, GoodsName) values ('G9', 'G9', 'Nut');"
          "insert into XSOrderDetail (OrderNo, SerialNo, GoodsNo) values ('XD1', 1, 'G9')",
          "delete from XSOrderDetail"}},
        {"goods_category_tree", {}, Tree<TfrmGoodsType>(), kServiceCases[0]},
        {"department_tree", {}, Tree<TfrmDepartMent>(), kServiceCases[5]},
        {"customer_category_tree", {}, Tree<TfrmClientTpye>(), kServiceCases[2]},
        {"supplier_category_tree", {}, Tree<TfrmSupplierType>(), kServiceCases[4]},
        {"expense_category_tree", {}, Tree<TfrmExpenseType>(), kServiceCases[21]},
    };
    return cases;
}

// Drives the same refusal through the real delete action of a window. The finders need nothing
// from the fixture and are static; deleteThrough uses the fixture's message boxes and is not.
class DeleteInUseWindow : public testsupport::BaseDataTest, public ::testing::WithParamInterface<WindowCase> {
protected:
    // Selects the row of the key; false when the list does not show it.
    static bool selectRow(TfrmRootBaseInfo& w, const InUseCase& c)
    {
        // Searching moves the current row, and on a match it stays there, which is the selection
        // the delete then works on. An empty list gives false at once.
        for (int r = 0; r < w.rowCount(); ++r) {
            w.setCurrentRow(r);
            if (w.currentValue(QLatin1String(c.keyField)).toString() == QLatin1String(c.key))
                return true;
        }
        return false;
    }
    // Finds the tree node whose SonID is the key, or null. The node belongs to the tree, so the
    // pointer is good only while the window lives.
    static QTreeWidgetItem* nodeOf(TfrmTypeBase& t, const InUseCase& c)
    {
        // The iterator walks nested nodes as well as top-level ones. HasNodeData is asked first so
        // that NodeData is read only from nodes that carry it.
        for (QTreeWidgetItemIterator it(t.suitreeBase); *it; ++it)
            if (HasNodeData(*it) && NodeData(*it).SonID == QLatin1String(c.key))
                return *it;
        return nullptr;
    }
    // One delete through the window, answered "yes".
    void deleteThrough(const WindowCase& wc, bool expectShown)
    {
        // Each call builds a fresh window and destroys it on leaving the branch, so the second
        // attempt does not reuse a list loaded before the release.
        if (wc.list) {
            std::unique_ptr<TfrmRootBaseInfo> w(wc.list());
            w->show();
            // A failed ASSERT leaves only this helper, not the test that called it; the caller
            // goes on to its own checks of messages and counts.
            ASSERT_EQ(selectRow(*w, wc.row), expectShown);
            if (!expectShown)
                return;
            // The answer has to be queued before the action runs, because the question is asked
            // during the run.
            boxes->answerNext(mrYes);
            EXPECT_TRUE(w->bDeleteOrder->run()) << "w->bDeleteOrder did not run";
        } else {
            std::unique_ptr<TfrmTypeBase> t(wc.tree());
            t->show();
            QTreeWidgetItem* node = nodeOf(*t, wc.row);
            ASSERT_EQ(node != nullptr, expectShown);
            if (!expectShown)
                return;
            // The action is given no node, so the one to delete must first be made the tree's
            // current item.
            t->suitreeBase->setCurrentItem(node);
            boxes->answerNext(mrYes);
            EXPECT_TRUE(t->bDeleteOrder->run()) << "t->bDeleteOrder did not run";
        }
    }
};

// Deletes twice through the window, first while the row is named and then after the release, and
// compares both the messages and the database each time.
TEST_P(DeleteInUseWindow, RefusesWhileUsedAndDeletesOnceFree)
{
    const WindowCase& wc = GetParam();
    RunStatements(db(), wc.row.rows);
    ASSERT_EQ(CountKey(db(), wc.row), 1);

    deleteThrough(wc, true);
    // Fatal, because last() must not be called on an empty list.
    ASSERT_FALSE(boxes->messages().isEmpty());
    // The confirming question is recorded too, so the refusal is looked for as the last message,
    // not the only one.
    EXPECT_EQ(boxes->messages().last(), kRefused);
    EXPECT_EQ(CountKey(db(), wc.row), 1);
    // A refused delete must leave no entry in the user log whose text begins with the word for
    // "delete".
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from XTUserLog where ActionContent like '删除%'").toInt(), 0);

    RunStatements(db(), wc.row.release);
    // Messages pile up over the whole test, so the second attempt is measured from here. If the
    // first left 2, the question and the refusal, the total afterwards must be 3.
    const qsizetype shown = boxes->messages().size();
    // Still expects the row to be shown: the release removed what named it, not the row itself.
    deleteThrough(wc, true);
    EXPECT_EQ(CountKey(db(), wc.row), 0);
    // Only the question was asked: no refusal.
    EXPECT_EQ(boxes->messages().size(), shown + 1) << qPrintable(boxes->messages().join('|'));
}

// WindowCases() hands over the finished table, and the tests are named by the window, as in
// Windows/DeleteInUseWindow.RefusesWhileUsedAndDeletesOnceFree/brand_list.
INSTANTIATE_TEST_SUITE_P(Windows, DeleteInUseWindow, ::testing::ValuesIn(WindowCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The subjects' tree names its own refusal before it deletes; the database agrees.
TEST_F(DeleteInUseService, SubjectInUseIsRefusedInTheSubjectTree)
{
    // This test has no parameter, so GetParam() may not be called here; the case is taken by its
    // position, 20, subject 11110096 named by settlement account A9.
    RunStatements(db(), kServiceCases[20].rows);
    TfrmAccountObj t;
    t.show();
    QTreeWidgetItem* node = nullptr;
    // Repeats the search of nodeOf, which is a protected member of the other fixture and out of
    // reach here.
    for (QTreeWidgetItemIterator it(t.suitreeBase); *it; ++it)
        if (HasNodeData(*it) && NodeData(*it).SonID == QLatin1String("11110096"))
            node = *it;
    ASSERT_NE(node, nullptr);
    t.suitreeBase->setCurrentItem(node);
    // No answer is queued, unlike in deleteThrough, since this tree refuses before it comes to ask
    // for confirmation.
    EXPECT_TRUE(t.bDeleteOrder->run()) << "t.bDeleteOrder did not run";
    ASSERT_FALSE(boxes->messages().isEmpty());
    EXPECT_EQ(boxes->messages().last(), kRefused);
    // The subject must still be in the table, whatever the window displayed.
    EXPECT_EQ(CountKey(db(), kServiceCases[20]), 1);
}

} // namespace
