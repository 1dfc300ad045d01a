// Every service that writes checks the operator's right itself: a caller that skips
// the window's actions is refused with the window's own words and nothing changes.
// One table: a clerk holds every right of the module but the one the call needs, is
// refused, and the same call goes through once that right is granted (so the refusal
// is the missing right's, not another failure). A row whose module has no row in the
// catalogue (its window is open to every operator) has no right to withhold: it is
// only refused in a set older than the program. A new service that writes gets a row
// here. Then the rules every check shares: a
// module number the catalogue does not know opens no door, a session without an
// operator is refused, and only the program's own session passes without one.
#include "system/AdminServices.h"
#include "system/ImportService.h"
#include "system/VoucherService.h"
#include "countersales/DayCloseService.h"
#include "countersales/ShopSettingsService.h"
#include "Rights.h"
#include "CostRecompute.h"
#include "DataSet.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "TestHelpers.h"
#include "records/GoodsService.h"
#include "records/GoodsListService.h"
#include "records/GoodsPrices.h"
#include "clients/ClientShareService.h"
#include "system/MobileSettings.h"
#include "ModuleSqlStore.h"
#include "posting/ProductionPostings.h"
#include "posting/StockTaking.h"
#include "records/FinanceService.h"
#include "records/RecordService.h"
#include "countersales/CounterSaleService.h"
#include "countersales/TopUpService.h"
#include "clients/SaleChance.h"
#include "posting/DocumentKind.h"
#include "posting/DocumentStore.h"
#include "posting/PostingService.h"
#include "mrp/Mrp.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <ostream>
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
    const char* right;          // the one withheld, then granted ("*": any right opens the
                                // module, so none is held before; "-": the module has no
                                // catalogue row and no right is asked, only the set's version)
    const char* state;          // a query whose answer the call changes
    std::function<void(ServiceRights&)> prepare;   // as the administrator, before the clerk's call
    std::function<Outcome(ServiceRights&, const Session&)> call;
    const char* refusal = nullptr;   // what the refused caller reads (none: the window's no-right text)
    // Gives the clerk the withheld right where it is no right of a module (none: the
    // module's right is granted).
    std::function<void(ServiceRights&)> grantWithheld = {};
};

// A failed case is named by its row, not by its bytes.
void PrintTo(const RightCase& c, std::ostream* os)
{
    *os << c.name;
}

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
        return operatorSession(QStringLiteral("001"), QStringLiteral("001"), QStringLiteral("admin"));
    }
    Session clerk() const
    {
        Session s = operatorSession(QStringLiteral("002"), QStringLiteral("clerk"), QStringLiteral("文员"));
        s.orgCode = QStringLiteral("1111");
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
    Session administrator() const { return admin(); }
    void grantAll(const char* module) { grant(QString::fromLatin1(module), QString()); }
    void exec(const char* sql) { ExecPlain(db(), QString::fromUtf8(sql)); }
    QSqlDatabase& database() { return db(); }
};

TEST_P(ServiceRights, RefusedWithoutTheRightAndThroughWithIt)
{
    const RightCase& c = GetParam();
    if (QLatin1String(c.right) == QLatin1String("-"))
        GTEST_SKIP() << "no right of its own: only the set's version is asked";
    if (c.prepare)
        c.prepare(*this);
    if (QLatin1String(c.right) != QLatin1String("*"))
        grant(QString::fromLatin1(c.module), QString::fromLatin1(c.right));
    const QString before = state(c.state);

    const Outcome refused = c.call(*this, clerk());
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.text, c.refusal ? QString::fromUtf8(c.refusal) : NoRightText());
    EXPECT_EQ(state(c.state), before) << "the refused call changed the data";

    if (c.grantWithheld)
        c.grantWithheld(*this);
    else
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
    // The header's amount is its lines' sum: the line changes, and the header with it.
    lines.first();
    lines.edit();
    lines.setValue("Amount", 300);
    lines.post();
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

// A new top-up of the stored-value card, or the change of the one stored.
Outcome topUp(const Session& s, const QString& addCardNo, int amount)
{
    TopUp t;
    t.addCardNo = addCardNo;
    t.cardsCode = QStringLiteral("card1");
    t.amount = Decimal::fromString(QString::number(amount));
    t.addDate = QDateTime::currentDateTime();
    t.operatorName = s.operatorName;
    const TopUpResult r = TopUpService(s).save(t);
    return {r.ok, r.text};
}

void storedValueCard(ServiceRights& t)
{
    t.exec("insert into QTCards (CardNo, CardsCode, CardType, SalesType, Amount) "
           "values ('K1', 'card1', '储值卡', '折扣', 0)");
}

Outcome saveNewSettlementAccount(ServiceRights& t, const Session& s)
{
    return t.raised([&] {
        DataSet row;
        row.open(t.database(), "select * from JBAccountDetail where 1 = 2");
        row.setUpdateTable("JBAccountDetail");
        row.setKeyFields({"AccSubjectNo"});
        row.append();
        row.setValue("AccSubjectNo", "A9");
        row.setValue("AccSubjectCode", "1009");
        row.setValue("AccSubjectName", "bank");
        row.setValue("BeginAmount", 5);
        row.post();
        WriteSettlementAccount(s, row, Decimal(), true);
    });
}

Outcome saveNewInOutType(ServiceRights& t, const Session& s)
{
    return t.raised([&] {
        DataSet row;
        row.open(t.database(), "select * from JBSTInOutType where 1 = 2");
        row.setUpdateTable("JBSTInOutType");
        row.setKeyFields({"STInOutTypeNo"});
        row.append();
        row.setValue("Name", "gift");
        row.setValue("InOutFlag", 1);
        row.setValue("SysFlag", 0);
        row.post();
        WriteInOutType(s, row, true);
    });
}

Outcome saveNewSaleChance(ServiceRights& t, const Session& s)
{
    return t.raised([&] {
        DataSet header;
        header.open(t.database(), "select * from KHSaleChance where 1 = 2");
        header.append();
        header.setValue("ClientNo", "C1");
        header.setValue("Theme", "new chance");
        header.post();
        RecordSave how;
        how.isNew = true;
        SaveSaleChance(s, header, how, {});
    });
}

Outcome recomputeCosts(ServiceRights&, const Session& s)
{
    // The window words NotPermitted as its own refusal ("只有系统管理员…").
    try {
        const CostRecomputeResult r = RecomputeCosts(s);
        return {r == CostRecomputeResult::Done,
                r == CostRecomputeResult::NotPermitted ? QStringLiteral("NotPermitted") : QString()};
    } catch (const DbError& e) {
        return {false, e.message()};
    }
}

// One counter sale of G2 in store W1, waiting for the daily close.
void openCounterSale(ServiceRights& t)
{
    t.exec("insert into JBStore (StoreNo, StoreCode, StoreName) values ('W1', 'w1', 'shop');"
           "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G2', 'W1', 10);"
           "insert into QTSaleORder (OrderNo, OrderDate, StoreNo, AdjustAmount, TotalFlag) "
           "values ('Q1', now(), 'W1', 0, 0);"
           "insert into QTSaleOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount, CKPrice, CKAmount) "
           "values ('Q1', 1, 'G2', 1, 5, 5, 1, 1)");
}

Outcome importGoods(ServiceRights& t, const Session& s)
{
    return t.raised([&] {
        ImportRows rows;
        rows.columns = {QStringLiteral("GoodsCode"), QStringLiteral("GoodsName")};
        rows.rows = {{QStringLiteral("n1"), QStringLiteral("imported goods")}};
        rows.firstRowNumber = 1;
        const ImportResult r = ImportService::run(
            s, *ImportKindByTitle(QStringLiteral("商品资料")), rows,
            {{QStringLiteral("GoodsCode"), QStringLiteral("GoodsCode")}, {QStringLiteral("GoodsName"), QStringLiteral("GoodsName")}});
        if (!r.committed)
            throw DbError(r.log.join(QLatin1Char('\n')));
    });
}

// The price grid's save: one goods' reference sale price changed, 1.50 → 1.77.
Outcome saveGoodsPrice(ServiceRights& t, const Session& s)
{
    return t.raised([&] {
        DataSet rows;
        rows.open(t.database(), "select GoodsNo, GoodsCode, SRefPrice from JBGoods where GoodsNo = 'G2'");
        rows.edit();
        rows.setValue("SRefPrice", Decimal::fromString(QStringLiteral("1.77")).toVariant());
        rows.post();
        SaveGoodsPrices(s, rows, {QStringLiteral("SRefPrice")});
    });
}

// A sheet of extra barcodes as the goods list reads it.
struct BarcodeSheet : SheetRows {
    QStringList fieldNames() const override { return {"GoodsCode", "BarCode", "UnitType"}; }
    int rowCount() const override { return 1; }
    QVariant value(int, int field) const override
    {
        return QVariantList{QStringLiteral("g2"), QStringLiteral("770001"), 0}.at(field);
    }
};

// The bill of materials of G2: one G3 per piece.
Outcome saveBillOfMaterials(ServiceRights& t, const Session& s)
{
    DataSet components;
    components.open(t.database(), "select CGoodsNo, Quantity, LoseRate from JBGoodsCombine where 1 = 2");
    components.append();
    components.setValue("CGoodsNo", "G3");
    components.setValue("Quantity", 1);
    components.post();
    const QString refusal = SaveBillOfMaterials(s, QStringLiteral("G2"), components);
    return {refusal.isEmpty(), refusal};
}

void oneClient(ServiceRights& t)
{
    t.exec("insert into JBClient (ClientNo, ClientCode, ClientName, OperatorRight) values ('C1', 'c1', 'client', 'P002P')");
}

const RightCase kUncheckedBefore[] = {
    {"GoodsPrices", "frmSetGoodsPrice", "bEdit", "select coalesce(trim_scale(SRefPrice)::text, '-') from JBGoods where GoodsNo = 'G2'",
     [](ServiceRights& t) { t.exec("update JBGoods set SRefPrice = 1.50 where GoodsNo = 'G2'"); }, saveGoodsPrice},
    {"ExtraBarcodeImport", "frmGoodsInfo", "bEdit", "select count(*) from JBGoodsBarCode", nullptr,
     [](ServiceRights& t, const Session& s) { return t.raised([&] { ImportExtraBarCodes(s, BarcodeSheet{}); }); }},
    {"BillOfMaterials", "frmSCBom", "bEdit", "select count(*) from JBGoodsCombine",
     [](ServiceRights& t) { t.exec("insert into JBGoods (GoodsNo, GoodsCode, GoodsName) values ('G3', 'g3', 'part')"); },
     saveBillOfMaterials},
    {"ManuOrderFinish", "frmSCManuOrder", "bCheck", "select coalesce(InAllFlag, 0) from SCManuOrder where OrderNo = 'MO1'",
     [](ServiceRights& t) {
         t.exec("insert into SCManuOrder (OrderNo, OrderDate, GoodsNo, Quantity, CheckFlag, InAllFlag) "
                "values ('MO1', now(), 'G2', 1, 1, 0)");
     },
     [](ServiceRights&, const Session& s) {
         const QString refusal = FinishManuOrder(s, QStringLiteral("MO1"));
         return Outcome{refusal.isEmpty(), refusal};
     }},
    {"ClientShare", "frmShareClient", "*", "select count(*) from KHOPChange", oneClient,
     [](ServiceRights& t, const Session& s) {
         return t.raised([&] { ClientShareService(s).share({"C1"}, {{"001", "admin"}}, "文员", "r"); });
     }},
    {"ClientTransfer", "frmMoveClient", "*", "select count(*) from KHOPChange", oneClient,
     [](ServiceRights& t, const Session& s) {
         return t.raised([&] { ClientShareService(s).transfer({"C1"}, {{"001", "admin"}}, "002", "文员", "r"); });
     }},
    {"StockTakingAudit", "frmCKCheck", "bCheck",
     "select coalesce(CheckFlag, 0) || '/' || (select count(*) from CKCheckDetail) from CKCheck where OrderNo = 'PD1'",
     [](ServiceRights& t) {
         // A full count of a store holding G2 with nothing counted: the audit adds its line.
         t.exec("insert into JBStore (StoreNo, StoreCode, StoreName) values ('W1', 'w1', 'shop');"
                "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G2', 'W1', 0);"
                "insert into CKCheck (OrderNo, OrderDate, StoreNo, BeginTime) values ('PD1', now(), 'W1', '2026-01-01 00:00:00')");
     },
     [](ServiceRights&, const Session& s) {
         const StockTakingAudit r =
             AuditStockTaking(s, *FindDocumentKind(QStringLiteral("frmCKCheck")), QStringLiteral("PD1"), CountMethod::Full);
         return Outcome{r.ok, r.text};
     }},
    {"MobileSettings", "frmMobileSet", "-", "select coalesce(max(AddGoodsCount)::text, '-') from MB_SysSet", nullptr,
     [](ServiceRights& t, const Session& s) {
         MobileSettings m;
         m.addGoodsCount = 37;
         return t.raised([&] { MobileSettingsService::save(s, m); });
     }},
    {"ModuleSqlDelete", "frmSQLMade", "-", "select count(*) from XTSqlData",
     [](ServiceRights& t) { t.exec("insert into XTSqlData (DataNo, Name) values ('SqlOwn', 'own')"); },
     [](ServiceRights& t, const Session& s) { return t.raised([&] { DeleteModuleSql(s, QStringLiteral("SqlOwn")); }); }},
    {"RecordWithoutList", "-", "-", "select count(*) from JBSupplier", nullptr,
     [](ServiceRights& t, const Session& s) {
         return t.raised([&] { DeleteRecord(s, "JBSupplier", "SupplierNo", "S2"); });
     }},
};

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
    {"CounterSaleDelete", "frmQTSaleOrder", "bDelete", "select count(*) from QTSaleORder",
     [](ServiceRights& t) {
         t.exec("insert into QTSaleORder (OrderNo, OrderDate, TotalFlag) values ('Q1', now(), 0);"
                "insert into QTSaleOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity) values ('Q1', 1, 'G2', 1)");
     },
     [](ServiceRights&, const Session& s) {
         const CounterSaleResult r = CounterSaleService(s).remove("Q1", QStringLiteral("前台零售单"));
         return Outcome{r.ok, r.text};
     }},
    {"TopUpNew", "frmAddCardAmount", "bAdd", "select trim_scale(Amount) from QTCards where CardNo = 'K1'", storedValueCard,
     [](ServiceRights&, const Session& s) { return topUp(s, QString(), 30); }},
    {"TopUpChanged", "frmAddCardAmount", "bEdit", "select trim_scale(Amount) from QTCards where CardNo = 'K1'",
     [](ServiceRights& t) {
         storedValueCard(t);
         ASSERT_TRUE(topUp(t.administrator(), QString(), 30).ok);
     },
     [](ServiceRights& t, const Session& s) {
         return topUp(s, ScalarQuery(t.database(), "select AddCardNo from QTADDCardAmount").toString(), 50);
     }},
    {"SettlementAccountNew", "frmRePayTypeInfo", "bAdd", "select count(*) from JBAccountDetail", nullptr,
     saveNewSettlementAccount},
    {"InOutTypeNew", "frmInOutTypeInFo", "bAdd", "select count(*) from JBSTInOutType", nullptr, saveNewInOutType},
    {"SaleChanceNew", "frmClientManage", "bAdd", "select count(*) from KHSaleChance",
     [](ServiceRights& t) { t.exec("insert into JBClient (ClientNo, ClientCode, ClientName) values ('C1', 'c1', 'client')"); },
     saveNewSaleChance},
    {"SaleChanceDelete", "frmClientManage", "bDelete", "select count(*) from KHSaleChance",
     [](ServiceRights& t) {
         t.exec("insert into JBClient (ClientNo, ClientCode, ClientName) values ('C1', 'c1', 'client');"
                "insert into KHSaleChance (SaleChanceNo, ClientNo, Theme) values ('SC1', 'C1', 'chance')");
     },
     [](ServiceRights& t, const Session& s) { return t.raised([&] { DeleteSaleChance(s, "SC1"); }); }},
    {"MrpRun", "frmMRPCalculate", "bView", "select count(*) from SCMrp", nullptr,
     [](ServiceRights&, const Session& s) {
         const MrpRunResult r = CreateMrpRun(s, {}, false, false);
         return Outcome{r.ok, r.text};
     }},
    {"DemandRun", "frmSCSOmrpBala", "bView", "select last_value || '/' || is_called from SCMrpPlanBala_Run", nullptr,
     [](ServiceRights&, const Session& s) {
         const DemandRun r = WriteDemandRun(s, 0, DemandBasis{});
         return Outcome{r.ok, r.text};
     }},
    {"DemandConfirmation", "frmSCSOmrpBala", "bView",
     "select (select count(*) from SCMPlan) || '/' || (select coalesce(sum(PlanFlag), 0) from XSOrderDetail)",
     [](ServiceRights& t) {
         // 8 of G2 asked for on 5 April with nothing in stock: one plan suggested. Plans
         // are documents of their own module, whose rights the clerk holds.
         t.exec("update JBGoods set CombineFlag = 1 where GoodsNo = 'G2';"
                "insert into XSOrder (OrderNo, OrderDate, DeliveryDate, CheckFlag) values ('SO1', '2024-03-01', '2024-04-05', 1);"
                "insert into XSOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity) values ('SO1', 1, 'G2', 8)");
         t.grantAll("frmSCMPlan");
     },
     [](ServiceRights&, const Session& s) {
         const DemandStep shown = BuildDemandBalance(s, {{QStringLiteral("SO1"), 1, QStringLiteral("G2")}}, {}, false,
                                                     QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
         if (!shown.ok)
             return Outcome{false, shown.text};
         const QString failure = ConfirmDemandIntegration(s, 0, shown);
         return Outcome{failure.isEmpty(), failure};
     }},
    {"DayClose", "frmQTDaySale_Total", "*", "select count(*) from XSOrder", openCounterSale,
     [](ServiceRights&, const Session& s) {
         const DayCloseResult r = DayCloseService(s).close();
         return Outcome{r.ok, r.text};
     }},
    {"Import", "frmGoodsInfo", "bAdd", "select count(*) from JBGoods", nullptr, importGoods},
    {"VoucherBatch", "frmVoucherInfo", "bAdd", "select count(*) from QTVoucher", nullptr,
     [](ServiceRights& t, const Session& s) {
         return t.raised([&] {
             VoucherService::CreateBatch(s, QStringLiteral("V001"), 2, Decimal::fromString(QStringLiteral("10")),
                                         QDate(2026, 1, 1), QDate(2026, 12, 31));
         });
     }},
    {"ShopSettings", "frmSHOPSysSet", "*", "select coalesce(max(Header), '-') from QTSysSet", nullptr,
     [](ServiceRights&, const Session& s) {
         const ShopSettingsResult r = ShopSettingsService(s).save({{QStringLiteral("header"), QStringLiteral("Welcome")}});
         return Outcome{r.ok, r.text};
     }},
    {"LogClear", "frmSystemLog", "bDelete", "select string_agg(ActionContent, ',') from XTUserLog",
     [](ServiceRights& t) { t.exec("insert into XTUserLog (UserNo, ActionDate, ActionContent) values ('001', now(), 'old line')"); },
     [](ServiceRights& t, const Session& s) { return t.raised([&] { UserLogService::clear(s, LogFilter{}); }); }},
    {"MessageSend", "frmOASend", "*", "select count(*) from FZOAInfo", nullptr,
     [](ServiceRights& t, const Session& s) {
         return t.raised([&] { MessageService::send(s, {QStringLiteral("001")}, QStringLiteral("hello"), QStringLiteral("text")); });
     }},
    {"RecomputeCosts", "frmAdjCostPrice", "SystemFlag", "select count(*) from JBGoods where CostPrice is not null",
     [](ServiceRights& t) { t.exec("update JBGoods set CostPrice = 7 where GoodsNo = 'G2'"); }, recomputeCosts,
     "NotPermitted", [](ServiceRights& t) { t.exec("update JBUser set SystemFlag = 1 where UserNo = '002'"); }},
};

// In a set older than the program (its upgrade not done at login) every one of these
// services refuses before it starts, in the one text, whatever rights the caller holds,
// and changes nothing; the same call goes through where the set is not older.
TEST_P(ServiceRights, RefusedInWordsInASetOlderThanTheProgram)
{
    const RightCase& c = GetParam();
    if (c.prepare)
        c.prepare(*this);
    grant(QString::fromLatin1(c.module), QString());
    if (c.grantWithheld)
        c.grantWithheld(*this);
    Session older = clerk();
    older.setOlderThanProgram = true;
    const QString before = state(c.state);

    const Outcome refused = c.call(*this, older);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.text, OlderSetText());
    EXPECT_EQ(state(c.state), before) << "the refused call changed the data";

    const Outcome allowed = c.call(*this, clerk());
    EXPECT_TRUE(allowed.ok) << qPrintable(allowed.text);
    EXPECT_NE(state(c.state), before) << "the allowed call changed nothing";
}

INSTANTIATE_TEST_SUITE_P(Services, ServiceRights, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
// The writes that once took no session, or asked no right: the price grid's save first.
INSTANTIATE_TEST_SUITE_P(Writes, ServiceRights, testing::ValuesIn(kUncheckedBefore),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// A module number neither the catalogue nor the program's start-up list knows is
// refused whoever asks, the system user and the program itself included: a misspelt
// number in a service opens no door. A session without an operator is refused on a
// module it would otherwise need no row for; the program's own session passes.
class RightsRules : public EngineAccountSetTest {
protected:
    Session as(const char* no, const char* code) const
    {
        return operatorSession(QString::fromLatin1(no), QString::fromLatin1(code), QStringLiteral("x"));
    }
};

TEST_F(RightsRules, OneCheckForEveryCaller)
{
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode, UserName, SystemFlag) values ('002', 'clerk', '文员', 0);"
                    "insert into XTOPRight (UserNo, ModuleId, RightTypeNo) select '002', m.ModuleId, r.RightTypeNo "
                    "from XTModule m cross join XTSysRight r where m.ModuleNo in ('frmSupplierInfo', 'frmGoodsType')");
    Session withoutOperator = session();
    withoutOperator.programActs = false;
    // The operator's number missing while the code names the system user: no operator all the same.
    Session codeWithoutOperator = as("", "001");
    struct Case {
        const char* name;
        Session session;
        const char* module;
        bool passes;
    };
    const Case cases[] = {
        {"system user, known module", as("001", "001"), "frmSupplierInfo", true},
        {"system user, misspelt module", as("001", "001"), "frmSuplierInfo", false},
        {"clerk holding the right", as("002", "clerk"), "frmSupplierInfo", true},
        {"clerk, misspelt module", as("002", "clerk"), "frmSupplierInf0", false},
        {"clerk holding the right, category tree", as("002", "clerk"), "frmGoodsType", true},
        {"clerk without the right, category tree", as("002", "clerk"), "frmClientTpye", false},
        {"program acts, known module", session(), "frmSupplierInfo", true},
        {"program acts, misspelt module", session(), "frmSupplierInfoo", false},
        {"no operator, known module", withoutOperator, "frmSupplierInfo", false},
        {"no operator, start-up window", withoutOperator, "frmCreateAccount", true},
        {"no operator under the system user's code", codeWithoutOperator, "frmSupplierInfo", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RightRefusal(c.session, QString::fromLatin1(c.module), QStringLiteral("bDeleteOrder")),
                  c.passes ? QString() : NoRightText());
        EXPECT_EQ(ModuleRightRefusal(c.session, QString::fromLatin1(c.module)), c.passes ? QString() : NoRightText());
    }
    // Through a service: the delete of a list row under a misspelt module is refused,
    // for the system user too, and the row stays.
    ExecPlain(db(), "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName) values ('S2', 's2', 'supplier')");
    try {
        DeleteRecord(as("001", "001"), "JBSupplier", "SupplierNo", "S2", {}, "frmSuplierInfo");
        ADD_FAILURE() << "the delete went through";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), NoRightText());
    }
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from JBSupplier where SupplierNo = 'S2'").toInt(), 1);
    DeleteRecord(as("001", "001"), "JBSupplier", "SupplierNo", "S2", {}, "frmSupplierInfo");
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from JBSupplier where SupplierNo = 'S2'").toInt(), 0);
}


// A new document refused for the clerk's missing right is refused the same way whether
// it is saved on its own (the server tests the right in the save's round trip) or inside
// a caller's transaction, which stays usable: nothing is written, no number drawn.
TEST_F(RightsRules, ANewDocumentRefusedAloneOrInsideATransaction)
{
    ExecPlain(db(), "insert into JBUser (UserNo, UserCode, UserName, SystemFlag) values ('002', 'clerk', '文员', 0);"
                    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W', 'w', 'store');"
                    "insert into JBGoods (GoodsNo, GoodsCode, GoodsName) values ('G', 'g', 'goods')");
    Session clerk = as("002", "clerk");
    const DocumentKind& kind = *FindDocumentKind(QStringLiteral("frmCKJHOrder"));
    const auto save = [&](const Session& s) {
        DocumentStore store(s, kind);
        DataSet header, lines;
        store.open({}, header, lines);
        header.append();
        header.setValue("OrderDate", QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
        header.setValue("StoreNo", "W");
        header.setValue("InOutTypeNo", 1);
        header.post();
        lines.append();
        lines.setValue("SerialNo", 1);
        lines.setValue("GoodsNo", "G");
        lines.setValue("Quantity", 1);
        lines.post();
        return store.save(header, lines, true);
    };
    const StoreResult alone = save(clerk);
    EXPECT_FALSE(alone.ok);
    EXPECT_EQ(alone.text, NoRightText());
    {
        TransactionGuard tx(db());
        const StoreResult inside = save(clerk);
        EXPECT_FALSE(inside.ok);
        EXPECT_EQ(inside.text, NoRightText());
        // The caller's transaction goes on.
        EXPECT_EQ(ScalarQuery(db(), "select count(*) from CKJHCheck").toInt(), 0);
        tx.commit();
    }
    EXPECT_EQ(ScalarQuery(db(), "select coalesce(max(BillLine), 0) from JBBill where BillName = 'CKJHCheck'").toInt(), 0);
    // With the right, both go through.
    ExecPlain(db(), "insert into XTOPRight (UserNo, ModuleId, RightTypeNo) select '002', m.ModuleId, r.RightTypeNo "
                    "from XTModule m cross join XTSysRight r where m.ModuleNo = 'frmCKJHOrder' and coalesce(m.IsMain, 0) = 1");
    EXPECT_TRUE(save(clerk).ok);
    {
        TransactionGuard tx(db());
        EXPECT_TRUE(save(clerk).ok);
        tx.commit();
    }
    EXPECT_EQ(ScalarQuery(db(), "select count(*) from CKJHCheck").toInt(), 2);
}

} // namespace

namespace {

// A service that writes takes the session, whose rights and version it asks first.
// The engine's functions that write on a bare connection are the steps such a
// service runs inside its own checked work, and the program's own bookkeeping; each
// is named here with the reason it may. A new one found in a header fails this test
// until it takes a session and gets its row in the tables above, or its name here.
TEST(ServiceEntryPoints, NoneWritesOnABareConnectionUnlessListed)
{
    static const QHash<QString, const char*> allowed = {
        // steps of the posting frame (PostingService, DocumentStore: their check first)
        {"AddCKJHCheckPaid", "posting step"}, {"AddCKXSCheckPaid", "posting step"},
        {"ApplyCostLines", "posting step"}, {"ClearAuditStamp", "posting step"},
        {"DeleteGeneratedDocument", "posting step"}, {"MoveStock", "posting step"},
        {"PostPayLines", "posting step"}, {"PostReceiveLines", "posting step"},
        {"SetAuditStamp", "posting step"}, {"SetBillField", "posting step"}, {"SetHasRed", "posting step"},
        {"SetPaidAmount", "posting step"}, {"TakeCostTrail", "posting step"},
        {"UpdateAccountAmount", "posting step"}, {"UpdateClientAmount", "posting step"},
        {"UpdateGoodsCost", "posting step"}, {"UpdateLastBuyPrice", "posting step"},
        {"UpdateManuFinish", "posting step"}, {"UpdateOrderFinish", "posting step"},
        {"UpdateOrderReturnQty", "posting step"}, {"UpdateReturnQtyFromReOrder", "posting step"},
        {"UpdateSupplierAmount", "posting step"},
        // the posting frame's own header taken by its flag, a reversal's red copy written
        {"TakeOwnHeader", "posting step"}, {"WriteRedCopy", "posting step"},
        // steps of a record save (SaveRecord asks the list's right) or of the share service
        {"ShiftPartnerBalance", "record step"}, {"StorePasswordHash", "record step"},
        {"WriteCashierRights", "record step"}, {"WriteComponents", "record step"},
        {"WriteExtraBarcodes", "record step"}, {"WriteGoodsPicture", "record step"},
        {"WritePasswordRow", "record step"}, {"WriteSettlementRow", "record step"},
        {"SetClientOperatorRight", "record step"},
        // the import's bulk copy into its staging table, after the import's check
        {"CopyRows", "import step"},
        // the program's own work: the demonstration set, the log, an unconfirmed demand
        // run dropped
        {"PostDemonstrationDocuments", "program"}, {"WriteUserLog", "program"},
        {"DiscardDemandRun", "program"},
        // fill a data set, write nothing
        {"FillComponents", "reads"}, {"FillWholeCountLines", "reads"},
        // ask the older set's mark of a connection and set its session's mode to it,
        // write nothing
        {"WritesRefusedOn", "older set mark"}, {"ApplyOlderSetMode", "older set mark"},
    };
    static const QRegularExpression declaration(QStringLiteral(
        "^\\s*(?:static\\s+)?[\\w:<>]+\\s+((?:Save|Write|Delete|Insert|Import|Store|Apply|Finish|Discard|Update|Post|Move|"
        "Create|Remove|Clear|Set|Shift|Fill|Add|Copy|Reset|Replace|Mark|Take)\\w*)\\(\\s*(?:const\\s+)?QSqlDatabase\\b"));
    QStringList unlisted;
    QSet<QString> found;
    QDirIterator files(QStringLiteral(BRIMTEK_SOURCE_DIR "/engine"), {QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile f(files.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << qPrintable(f.fileName());
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            const QRegularExpressionMatch m = declaration.match(line);
            if (!m.hasMatch())
                continue;
            found.insert(m.captured(1));
            if (!allowed.contains(m.captured(1)))
                unlisted << QFileInfo(f.fileName()).fileName() + QLatin1String(": ") + m.captured(1);
        }
    }
    EXPECT_TRUE(unlisted.isEmpty()) << "writes on a bare connection, no session asked:\n"
                                    << qPrintable(unlisted.join(QLatin1Char('\n')));
    // A name no header declares any more leaves the list too, so that it stays the list.
    for (auto it = allowed.cbegin(); it != allowed.cend(); ++it)
        EXPECT_TRUE(found.contains(it.key())) << qPrintable(it.key()) << " is listed but no longer declared";
}

} // namespace
