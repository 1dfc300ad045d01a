// Every service that writes checks the operator's right itself: a caller that skips
// the window's actions is refused with the window's own words and nothing changes.
// One table: a clerk holds every right of the module but the one the call needs, is
// refused, and the same call goes through once that right is granted (so the refusal
// is the missing right's, not another failure).
#include "AdminServices.h"
#include "DataSet.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "TestHelpers.h"
#include "basedata/GoodsService.h"
#include "basedata/RecordService.h"
#include "documents/DocumentKind.h"
#include "documents/DocumentStore.h"
#include "documents/PostingService.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using testsupport::EngineAccountSetTest;

// Outcome of one call: empty text when it went through, else what the caller was told.
struct Outcome {
    bool ok = false;
    QString text;
};

class ServiceRights;

struct RightCase {
    const char* name;
    const char* module;         // whose rights are granted
    const char* right;          // the one withheld, then granted
    const char* state;          // a query whose answer the call changes
    std::function<void(ServiceRights&)> prepare;   // as the administrator, before the clerk's call
    std::function<Outcome(ServiceRights&, const Session&)> call;
};

class ServiceRights : public EngineAccountSetTest, public testing::WithParamInterface<RightCase> {
protected:
    void SetUp() override
    {
        EngineAccountSetTest::SetUp();
        ExecPlain(db(), "insert into JBUser (UserNo, UserCode, UserName, SystemFlag) values ('002', 'clerk', '文员', 0);"
                        "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, NeedPay, AdvanceAmount) "
                        "values ('S', 's', 'supplier', 0, 0), ('S2', 's2', 'unused supplier', 0, 0);"
                        "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, Amount) "
                        "values ('A1', '1001', 'cash', 1000);"
                        "insert into JBGoods (GoodsNo, GoodsCode, GoodsName) values ('G2', 'g2', 'unused goods');"
                        "insert into JHExpense (OrderNo, OrderDate, SupplierNo, ExpenseType, CollateType, RePayType, Amount) "
                        "values ('E1', now(), 'S', '自营费用', 0, 'A1', 200);"
                        "insert into JHExpenseDetail (OrderNo, SerialNo, ExpenseNo, Amount) values ('E1', 1, 'E1', 200)");
    }
    Session admin() const
    {
        Session s = session();
        s.operatorNo = QStringLiteral("001");
        s.operatorCode = QStringLiteral("001");
        s.operatorName = QStringLiteral("admin");
        return s;
    }
    Session clerk() const
    {
        Session s = session();
        s.operatorNo = QStringLiteral("002");
        s.operatorCode = QStringLiteral("clerk");
        s.operatorName = QStringLiteral("文员");
        return s;
    }
    // Every right of the module, the withheld one left out (none: all of them).
    void grant(const QString& module, const QString& withheld)
    {
        ExecQuery(db(),
                  "insert into XTOPRight (UserNo, ModuleId, RightTypeNo) "
                  "select '002', m.ModuleId, r.RightTypeNo from XTModule m cross join XTSysRight r "
                  "where lower(m.ModuleNo) = lower(?) and coalesce(m.IsMain, 0) = 1 and r.AsRightName <> ? "
                  "and not exists (select 1 from XTOPRight o where o.UserNo = '002' and o.ModuleId = m.ModuleId "
                  "and o.RightTypeNo = r.RightTypeNo)",
                  {module, withheld});
    }
    QString state(const char* sql) { return ScalarQuery(db(), QString::fromUtf8(sql)).toString(); }

public:
    const DocumentKind& expense() const { return *FindDocumentKind(QStringLiteral("frmJHExpense")); }
    Outcome posted(const PostingResult& r) { return {r.ok, r.text}; }
    Outcome stored(const StoreResult& r) { return {r.ok, r.text}; }
    template <class F>
    Outcome raised(F f)
    {
        try {
            f();
            return {true, {}};
        } catch (const DbError& e) {
            return {false, e.message()};
        }
    }
    void audited() { ASSERT_TRUE(PostingService(admin()).audit(expense(), "E1").ok); }
    QSqlDatabase& database() { return db(); }
};

TEST_P(ServiceRights, RefusedWithoutTheRightAndThroughWithIt)
{
    const RightCase& c = GetParam();
    if (c.prepare)
        c.prepare(*this);
    grant(QString::fromLatin1(c.module), QString::fromLatin1(c.right));
    const QString before = state(c.state);

    const Outcome refused = c.call(*this, clerk());
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.text, NoRightText());
    EXPECT_EQ(state(c.state), before) << "the refused call changed the data";

    grant(QString::fromLatin1(c.module), QString());
    const Outcome allowed = c.call(*this, clerk());
    EXPECT_TRUE(allowed.ok) << qPrintable(allowed.text);
    EXPECT_NE(state(c.state), before) << "the allowed call changed nothing";
}

// A new expense as the window hands it over: a header row and one line.
Outcome saveNewExpense(ServiceRights& t, const Session& s)
{
    DataSet header, lines;
    DocumentStore store(s, t.expense());
    store.open(QString(), header, lines);
    header.append();
    header.setValue("OrderDate", QDateTime::currentDateTime());
    header.setValue("SupplierNo", "S");
    header.setValue("ExpenseType", QStringLiteral("自营费用"));
    header.setValue("CollateType", 0);
    header.setValue("RePayType", "A1");
    header.setValue("Amount", 50);
    header.post();
    lines.append();
    lines.setValue("SerialNo", 1);
    lines.setValue("ExpenseNo", "E1");
    lines.setValue("Amount", 50);
    lines.post();
    return t.stored(store.save(header, lines, true));
}

Outcome editExpense(ServiceRights& t, const Session& s)
{
    DataSet header, lines;
    DocumentStore store(s, t.expense());
    store.open(QStringLiteral("E1"), header, lines);
    header.edit();
    header.setValue("Amount", 300);
    header.post();
    return t.stored(store.save(header, lines, false));
}

Outcome saveNewGoods(ServiceRights& t, const Session& s)
{
    return t.raised([&] {
        DataSet row;
        row.open(t.database(), "select * from JBGoods where 1 = 2");
        row.append();
        row.setValue("GoodsCode", "g9");
        row.setValue("GoodsName", "new goods");
        row.post();
        SaveGoods(s, row, true, {});
    });
}

const RightCase kCases[] = {
    {"DeleteDocument", "frmJHExpense", "bDelete", "select count(*) from JHExpense", nullptr,
     [](ServiceRights& t, const Session& s) { return t.stored(DocumentStore(s, t.expense()).remove("E1")); }},
    {"SaveNewDocument", "frmJHExpense", "bAdd", "select count(*) from JHExpense", nullptr, saveNewExpense},
    {"SaveChangedDocument", "frmJHExpense", "bEdit", "select trim_scale(Amount) from JHExpense where OrderNo = 'E1'",
     nullptr, editExpense},
    {"Audit", "frmJHExpense", "bCheck", "select CheckFlag from JHExpense where OrderNo = 'E1'", nullptr,
     [](ServiceRights& t, const Session& s) { return t.posted(PostingService(s).audit(t.expense(), "E1")); }},
    {"UnAudit", "frmJHExpense", "bUnCheck", "select CheckFlag from JHExpense where OrderNo = 'E1'",
     [](ServiceRights& t) { t.audited(); },
     [](ServiceRights& t, const Session& s) { return t.posted(PostingService(s).unAudit(t.expense(), "E1")); }},
    {"Red", "frmJHExpense", "bRed", "select count(*) from JHExpense", [](ServiceRights& t) { t.audited(); },
     [](ServiceRights& t, const Session& s) { return t.posted(PostingService(s).red(t.expense(), "E1")); }},
    {"DeleteGoods", "frmGoodsInfo", "bDelete", "select count(*) from JBGoods", nullptr,
     [](ServiceRights& t, const Session& s) { return t.raised([&] { DeleteGoodsRecord(s, "G2"); }); }},
    {"SaveNewGoods", "frmGoodsInfo", "bAdd", "select count(*) from JBGoods", nullptr, saveNewGoods},
    {"DeleteListRecord", "frmSupplierInfo", "bDelete", "select count(*) from JBSupplier", nullptr,
     [](ServiceRights& t, const Session& s) {
         return t.raised([&] { DeleteRecord(s, "JBSupplier", "SupplierNo", "S2", {}, "frmSupplierInfo"); });
     }},
};

INSTANTIATE_TEST_SUITE_P(Services, ServiceRights, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
