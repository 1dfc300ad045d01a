// Every summary row that drills opens a detail that sums to it. The fixture sets the
// traps a drill by look falls into: three goods, two suppliers, two clients and two
// salesmen share a name; a goods code and a partner code begin another; a line is stored
// in another store than its document's header names; documents sit on the first minute
// and the last minute of the month, and one just before it. Each summary is read as it
// opens and again filtered on each store, and every row is opened by a double click.
#include "DataRoutines.h"
#include "DbError.h"
#include "Decimal.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "Main/MainCommands.h"
#include "QtTestMain.h"
#include "QueryPeriods.h"
#include "QueriesInstall.h"
#include "QueryFixture.h"
#include "RecordingMessageBoxes.h"
#include "RootReport.h"
#include "SqlUtil.h"
#include "TestServer.h"

#include <QAbstractProxyModel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

namespace {

using queryfixture::FigureCase;

// A summary, its detail, the figures of a row and the detail's figures that make them:
// "A-B" is A less B summed over the detail's rows.
// rowKey "A+B": the row is told by A and B together, and the detail's lines carry both.
// storeFilter: the summary's store edit, read again on each store (none: nullptr).
// families: the case stands on the family documents (queryfixture::kFamilyTraps and
// kFamilyDrillTraps below) as well as the shared traps.
struct DrillCase {
    const char* summary;
    const char* detail;
    const char* rowKey;
    QStringList summaryFields;
    QStringList detailFields;
    int expectedRows;
    const char* storeFilter = "StoreName";
    bool families = false;
};

// Beside the family documents: a second petty-cash account whose code holds the first
// one's and the seeded cash account's ("1001" holds "100" and "001") and shares its name,
// payments and receipts through the accounts, an expense on the month's last minute, a
// sales expense with a line that names no item;
// returns of both kinds into the second store;
// manufacturing orders of two workshops that share a name (one code beginning the
// other's), one without a workshop, one just before the month; a material return with
// lines in the second store.
const char* const kFamilyDrillTraps =
    "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo, BeginAmount) values "
    "('A2', '1001', '备用金', '00000004', 3);"
    "update JHPay set RePayType = 'A1' where OrderNo = 'FK-1';"
    "update XSReceive set RePayType = 'A2' where OrderNo = 'SK-1';"
    "update XSReceive set RePayType = '0000000001' where OrderNo = 'SK-2';"
    "insert into CWExpense (OrderNo, OrderDate, RePayType, EmployeeNo, Amount, CheckFlag) values "
    "('QF-3', '2026-12-31 23:59', 'A2', 'E2', 4, 1);"
    "insert into CWExpenseDetail (OrderNo, SerialNo, ExpenseNo, Amount) values ('QF-3', 1, 'X3', 4);"
    "insert into XSExpense (OrderNo, OrderDate, ClientNo, ExpenseType, Amount, CheckFlag) values "
    "('XE-1', '2026-12-31 23:59', 'C2', '我方支付', 3.5, 1), ('XE-0', '2026-11-30 23:59', 'C1', '我方支付', 9, 1);"
    "insert into XSExpenseDetail (OrderNo, SerialNo, ExpenseNo, Amount) values ('XE-1', 1, 'X1', 2), ('XE-1', 2, null, 1.5),"
    "('XE-0', 1, null, 9);"
    "insert into JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName) values ('D1', 'B1', '一车间'), ('D2', 'B10', '一车间');"
    "insert into SCManuOrder (OrderNo, OrderDate, DepartmentNo, GoodsNo, Quantity, InStoreQty, CheckFlag) values "
    "('SC-0', '2026-11-30 23:59', 'D1', 'Q1', 5, 5, 1), ('SC-1', '2026-12-01 00:00', 'D1', 'Q1', 10, 4, 1),"
    "('SC-2', '2026-12-31 23:59', 'D2', 'Q1', 6, 0, 0), ('SC-3', '2026-12-15', null, 'Q3', 2, 1.5, 1),"
    "('SC-4', '2026-12-16', 'D1', 'Q3', 3, 0, 1);"
    "insert into SCManuOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, TakeQuantity, UsedQty) values "
    "('SC-0', 1, 'Q2', 10, 10, 10), ('SC-1', 1, 'Q2', 20, 8, 8), ('SC-1', 2, 'Q3', 5, 5, 2), ('SC-2', 1, 'Q2', 12, 0, 0),"
    "('SC-3', 1, 'Q2', 4, 4, 3);"
    "insert into JHReOrder (OrderNo, OrderDate, SupplierNo, StoreNo, BuyAmount, TaxAmount, Amount, CheckFlag) values "
    "('CT-2', '2026-12-15', 'S2', 'ST2', 4, 0.52, 4.52, 1);"
    "insert into JHReOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, BuyAmount, TaxAmount, Amount, InStoreQty) values "
    "('CT-2', 1, 'Q1', 2, 2, 4, 0.52, 4.52, 2);"
    "insert into XSReOrder (OrderNo, OrderDate, ClientNo, StoreNo, SaleAmount, TaxAmount, Amount, CheckFlag) values "
    "('XT-2', '2026-12-15', 'C2', 'ST2', 10, 0, 10, 0);"
    "insert into XSReOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, SaleAmount, TaxAmount, Amount, OutStoreQty) values "
    "('XT-2', 1, 'Q2', 2, 5, 10, 0, 10, 0);"
    "insert into SCReturnMaterial (OrderNo, OrderDate, StoreNo, CKAmount, CheckFlag) values ('TL-3', '2026-12-20', 'ST2', 1.5, 1);"
    "insert into SCReturnMaterialDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) values "
    "('TL-3', 1, 'Q3', 1, 1.5, 1.5)";

QList<DrillCase> drillCases()
{
    const QStringList jh = {"Quantity", "BuyAmount", "TaxAmount", "Amount"};
    const QStringList xs = {"Quantity", "SaleAmount", "TaxAmount", "Amount"};
    const QStringList jhOrder = {"Quantity", "InStoreQty", "BuyAmount", "TaxAmount", "Amount"};
    const QStringList xsOrder = {"Quantity", "OutStoreQty", "SaleAmount", "TaxAmount", "Amount"};
    const QStringList progress = {"JGQuantity", "InStoreQty", "UnFinishQty"};
    return {
        {"TfrmQryCKSupplierTotal", "TfrmQryCKSupplierDetail", "SupplierNo", jh, jh, 3},
        {"TfrmQryCKGoodsTotal", "TfrmQryCKGoodsDetail", "GoodsNo", jh, jh, 3},
        {"TfrmQryCKEmployeeTotal", "TfrmQryCKEmployeeDetail", "EmployeeNo", jh, jh, 3},
        {"TfrmQryCKXSClientTotal", "TfrmQryCKXSClientDetail", "ClientNo", xs, xs, 3},
        {"TfrmQryCKXSGoodsTotal", "TfrmQryCKXSGoodsDetail", "GoodsNo", xs, xs, 3},
        {"TfrmQryCKXSEmployeeTotal", "TfrmQryCKXSEmployeeDetail", "EmployeeNo", xs, xs, 3},
        {"TfrmQryXSMLGoosTotal", "TfrmQryXSMLDetail", "GoodsNo", {"Amount", "CKAmount", "ProfitAmount"},
         {"Amount", "CKAmount", "ProfitAmount"}, 3},
        {"TfrmQryCKJHCheckTotal", "TfrmQryCKJHCheckDetail", "OrderNo", jh, jh, 4},
        {"TfrmQryCKXSCheckTotal", "TfrmQryCKXSCheckDetail", "OrderNo", xs, xs, 3},
        {"TfrmQryCKTotal", "TfrmQryCKDetail", "GoodsNo",
         {"EndQuantity-BeginQuantity", "EndAmount-BeginAmount"}, {"InQuantity-OutQuantity", "InAmount-OutAmount"}, 3},
        {"TfrmQryPayTotal", "TfrmQryPayDetail", "SupplierNo", {"HKAmount", "FKAmount"}, {"HKAmount", "FKAmount"}, 3, nullptr},
        {"TfrmQryRecTotal", "TfrmQryRecDetail", "ClientNo", {"HKAmount", "SKAmount"}, {"HKAmount", "SKAmount"}, 3, nullptr},
        // Orders and their returns: the header's figures are its lines'.
        {"TfrmQryJHOrderTotal", "TfrmQryJHOrderDetail", "OrderNo", jhOrder, jhOrder, 2, "StoreName", true},
        {"TfrmQryJHReOederTatol", "TfrmQryJHReturnOrderDetail", "OrderNo", jhOrder, jhOrder, 2, "StoreName", true},
        {"TfrmQryXSOrderTatol", "TfrmQryXSOrderDetail", "OrderNo", xsOrder, xsOrder, 2, "StoreName", true},
        {"TfrmQryXSReOrderTotal", "TfrmQryXSReOrderDetail", "OrderNo", xsOrder, xsOrder, 2, "StoreName", true},
        {"TfrmQryJHPayTotal", "TfrmQryJHPayDetail", "OrderNo", {"Amount"}, {"Amount"}, 2, nullptr, true},
        {"TfrmQryXSReceiveTotal", "TfrmQryXSReceiveDetail", "OrderNo", {"Amount"}, {"Amount"}, 2, nullptr, true},
        // Expenses and other income, by document and by item.
        {"TfrmQryJHExpenseTotal", "TfrmQryJHExpenseDetail", "OrderNo+ExpenseType", {"Amount"}, {"Amount"}, 1, nullptr, true},
        {"TfrmQryXSExpenseTotal", "TfrmQryXSExpenseDetail", "OrderNo", {"Amount"}, {"Amount"}, 1, nullptr, true},
        {"TfrmQryCWExpenseTotal", "TfrmQryCWExpenseDetail", "OrderNo", {"Amount"}, {"Amount"}, 3, nullptr, true},
        {"TfrmQryCWInComeTotal", "TfrmQryCWInComeDetail", "OrderNo", {"Amount"}, {"Amount"}, 2, nullptr, true},
        {"TfrmQryExpenseTotal", "TfrmQryExpenseDetail", "ExpenseCode", {"Amount"}, {"Amount"}, 4, nullptr, true},
        {"TfrmQryInComeTotal", "TfrmQryInComeDetail", "ExpenseCode", {"Amount"}, {"Amount"}, 2, nullptr, true},
        // Accounts: the detail's opening row moves nothing, its documents what the row did.
        {"TfrmQryAccountTotal", "TfrmQryAccountDetail", "AccSubjectNo", {"NowInAmount", "NowOutAmount"},
         {"NowInAmount", "NowOutAmount"}, 5, nullptr, true},
        // Production: an order's material lines (no figure of the order is theirs), the
        // goods' orders (of its workshop), a receipt's materials at their cost, the lines
        // of material issues and returns.
        {"TfrmQrySCManuDetail", "TfrmQrySCManuDetail_TT", "OrderNo", {}, {}, 4, nullptr, true},
        {"TfrmQrySCInStoreGoodsTotal", "TfrmQrySCManuDetail", "GoodsCode", progress, progress, 2, nullptr, true},
        {"TfrmQrySCInStoreDepTotal", "TfrmQrySCManuDetail", "GoodsCode+DepartmentCode", progress, progress, 4, nullptr, true},
        {"TfrmQrySCInStoreTotal", "TfrmQrySCInStoreDetail", "OrderNo", {"CKAmount"}, {"CKAmount"}, 2, "StoreName", true},
        {"TfrmQryTakeMateriTotal", "TfrmQryTakeMaterialDetail", "OrderNo", {"Quantity", "CKAmount"}, {"Quantity", "CKAmount"},
         2, "StoreName", true},
        {"TfrmQryTakeReMaterialTotal", "TfrmQryTakeReMaterialDetail", "OrderNo", {"Quantity", "CKAmount"},
         {"Quantity", "CKAmount"}, 3, "StoreName", true},
    };
}

#define DEC_JH "from CKJHCheck h join CKJHCheckDetail b on b.OrderNo = h.OrderNo " \
               "cross join lateral (select case when h.InOutTypeNo = 2 then -1 else 1 end as sg) x " \
               "where h.CheckFlag = 1 and h.OrderDate >= '2026-12-01' and h.OrderDate < '2027-01-01' "
#define DEC_XS "from CKXSCheck h join CKXSCheckDetail b on b.OrderNo = h.OrderNo " \
               "cross join lateral (select case when h.InOutTypeNo = 2 then -1 else 1 end as sg) x " \
               "where h.CheckFlag = 1 and h.OrderDate >= '2026-12-01' and h.OrderDate < '2027-01-01' "

QList<FigureCase> figureCases()
{
    const QStringList jh = {"Quantity", "BuyAmount", "TaxAmount", "Amount"};
    const QStringList xs = {"Quantity", "SaleAmount", "TaxAmount", "Amount"};
    return {
        {"TfrmQryCKSupplierTotal", "SupplierCode", jh,
         "select (select SupplierCode from JBSupplier where SupplierNo = h.SupplierNo), sum(sg * b.Quantity), "
         "sum(sg * b.BuyAmount), sum(sg * b.TaxAmount), sum(sg * b.Amount) " DEC_JH "group by h.SupplierNo"},
        {"TfrmQryCKGoodsTotal", "GoodsCode", jh,
         "select (select GoodsCode from JBGoods where GoodsNo = b.GoodsNo), sum(sg * b.Quantity), "
         "sum(sg * b.BuyAmount), sum(sg * b.TaxAmount), sum(sg * b.Amount) " DEC_JH "group by b.GoodsNo"},
        {"TfrmQryCKEmployeeTotal", "EmployeeCode", jh,
         "select coalesce((select EmployeeCode from JBEmployee where EmployeeNo = h.EmployeeNo), ''), sum(sg * b.Quantity), "
         "sum(sg * b.BuyAmount), sum(sg * b.TaxAmount), sum(sg * b.Amount) " DEC_JH "group by h.EmployeeNo"},
        {"TfrmQryCKJHStoreTotal", "StoreCode", jh,
         "select (select StoreCode from JBStore where StoreNo = coalesce(b.StoreNo, h.StoreNo)), sum(sg * b.Quantity), "
         "sum(sg * b.BuyAmount), sum(sg * b.TaxAmount), sum(sg * b.Amount) " DEC_JH "group by 1"},
        {"TfrmQryCKXSClientTotal", "ClientCode", xs,
         "select (select ClientCode from JBClient where ClientNo = h.ClientNo), sum(sg * b.Quantity), "
         "sum(sg * b.SaleAmount), sum(sg * b.TaxAmount), sum(sg * b.Amount) " DEC_XS "group by h.ClientNo"},
        {"TfrmQryCKXSGoodsTotal", "GoodsCode", xs,
         "select (select GoodsCode from JBGoods where GoodsNo = b.GoodsNo), sum(sg * b.Quantity), "
         "sum(sg * b.SaleAmount), sum(sg * b.TaxAmount), sum(sg * b.Amount) " DEC_XS "group by b.GoodsNo"},
        {"TfrmQryCKXSEmployeeTotal", "EmployeeCode", xs,
         "select coalesce((select EmployeeCode from JBEmployee where EmployeeNo = h.EmployeeNo), ''), sum(sg * b.Quantity), "
         "sum(sg * b.SaleAmount), sum(sg * b.TaxAmount), sum(sg * b.Amount) " DEC_XS "group by h.EmployeeNo"},
        {"TfrmQryCKXSStoreTotal", "StoreCode", xs,
         "select (select StoreCode from JBStore where StoreNo = coalesce(b.StoreNo, h.StoreNo)), sum(sg * b.Quantity), "
         "sum(sg * b.SaleAmount), sum(sg * b.TaxAmount), sum(sg * b.Amount) " DEC_XS "group by 1"},
        {"TfrmQryXSMLGoosTotal", "GoodsCode", {"Amount", "CKAmount", "ProfitAmount"},
         "select (select GoodsCode from JBGoods where GoodsNo = b.GoodsNo), sum(sg * b.SaleAmount), sum(sg * b.CKAmount), "
         "sum(sg * (b.SaleAmount - b.CKAmount)) " DEC_XS "group by b.GoodsNo"},
        {"TfrmQryXSMLClientTotal", "ClientCode", {"Amount", "CKAmount", "ProfitAmount"},
         "select (select ClientCode from JBClient where ClientNo = h.ClientNo), sum(sg * b.SaleAmount), sum(sg * b.CKAmount), "
         "sum(sg * (b.SaleAmount - b.CKAmount)) " DEC_XS "group by h.ClientNo"},
        // The document summaries list audited and unaudited documents, their lines as stored.
        {"TfrmQryCKJHCheckTotal", "OrderNo", jh,
         "select h.OrderNo, sum(b.Quantity), sum(b.BuyAmount), sum(b.TaxAmount), sum(b.Amount) from CKJHCheck h "
         "join CKJHCheckDetail b on b.OrderNo = h.OrderNo where h.OrderDate >= '2026-12-01' and h.OrderDate < '2027-01-01' "
         "group by h.OrderNo"},
        {"TfrmQryCKXSCheckTotal", "OrderNo", xs,
         "select h.OrderNo, sum(b.Quantity), sum(b.SaleAmount), sum(b.TaxAmount), sum(b.Amount) from CKXSCheck h "
         "join CKXSCheckDetail b on b.OrderNo = h.OrderNo where h.OrderDate >= '2026-12-01' and h.OrderDate < '2027-01-01' "
         "group by h.OrderNo"},
        // Stock movement: before the month, received less sent back and delivered less taken
        // back in it, and what stands at its end.
        {"TfrmQryCKTotal", "GoodsCode", {"BeginQuantity", "TBuyQuantity", "TSaleQuantity", "EndQuantity"},
         "select g.GoodsCode, coalesce(sum(m.q) filter (where m.d < '2026-12-01'), 0), "
         "coalesce(sum(m.q) filter (where m.d >= '2026-12-01' and m.k = 'JH'), 0), "
         "coalesce(-sum(m.q) filter (where m.d >= '2026-12-01' and m.k = 'XS'), 0), coalesce(sum(m.q), 0) "
         "from JBGoods g left join (select b.GoodsNo, h.OrderDate as d, 'JH' as k, "
         "case when h.InOutTypeNo = 2 then -1 else 1 end * b.Quantity as q from CKJHCheck h join CKJHCheckDetail b "
         "on b.OrderNo = h.OrderNo where h.CheckFlag = 1 and h.OrderDate < '2027-01-01' union all "
         "select b.GoodsNo, h.OrderDate, 'XS', case when h.InOutTypeNo = 2 then 1 else -1 end * b.Quantity "
         "from CKXSCheck h join CKXSCheckDetail b on b.OrderNo = h.OrderNo where h.CheckFlag = 1 "
         "and h.OrderDate < '2027-01-01') m on m.GoodsNo = g.GoodsNo group by g.GoodsCode"},
    };
}

#undef DEC_JH
#undef DEC_XS

// The store filter of a summary; empty when it has none.
QString storeField(const DrillCase& c)
{
    return c.storeFilter ? QLatin1String(c.storeFilter) : QString();
}

using queryfixture::doubleClickRow;
using queryfixture::open;
using queryfixture::sumOf;
using queryfixture::typeInto;

} // namespace

class TestQueryDrills : public QueryTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyDrillSumsToItsRow_data();
    void everyDrillSumsToItsRow();
    void summaryFiguresAgreeWithTheirBaseTables_data();
    void summaryFiguresAgreeWithTheirBaseTables();
    void stockBillsNameTheDocumentsOwnKind_data();
    void stockBillsNameTheDocumentsOwnKind();
    void aChangedGoodsEditDropsTheDrilledKey();
    void systemGoodsStayOutOfGoodsLists_data();
    void systemGoodsStayOutOfGoodsLists();

private:

};

void TestQueryDrills::init()
{
    QVERIFY(openSet());
}

void TestQueryDrills::cleanup()
{
    closeSet();
}

void TestQueryDrills::everyDrillSumsToItsRow_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("store");
    const QList<DrillCase> cases = drillCases();
    for (int i = 0; i < cases.size(); ++i) {
        QTest::newRow(cases.at(i).summary) << i << QString();
        if (!storeField(cases.at(i)).isEmpty()) {
            QTest::newRow(qPrintable(QStringLiteral("%1 北仓").arg(QLatin1String(cases.at(i).summary)))) << i << QStringLiteral("北仓");
            QTest::newRow(qPrintable(QStringLiteral("%1 南仓").arg(QLatin1String(cases.at(i).summary)))) << i << QStringLiteral("南仓");
        }
    }
}

void TestQueryDrills::everyDrillSumsToItsRow()
{
    QFETCH(int, which);
    QFETCH(QString, store);
    const DrillCase c = drillCases().at(which);
    if (c.families) {
        ExecPlain(db(), queryfixture::kCounterSales);
        ExecPlain(db(), queryfixture::kFamilyTraps);
        ExecPlain(db(), kFamilyDrillTraps);
    }
    auto w = open(QLatin1String(c.summary));
    QVERIFY(w);
    if (!store.isEmpty()) {
        auto* e = qobject_cast<QLineEdit*>(w->filterControl(storeField(c)));
        QVERIFY(e);
        typeInto(e, store);
        QTest::keyClick(w.get(), Qt::Key_F5);
    }
    if (store.isEmpty())
        QCOMPARE(w->rowCount(), c.expectedRows);
    QVERIFY(w->rowCount() > 0);
    QSet<QString> keys;
    int linesSeen = 0;
    const QString detailName = ModuleNameOfClass(QLatin1String(c.detail));
    const QStringList keyFields = QString::fromLatin1(c.rowKey).split(QLatin1Char('+'));
    for (int r = 0; r < w->rowCount(); ++r) {
        QStringList keyParts;
        for (const QString& k : keyFields)
            keyParts << w->value(r, k).toString();
        const QString key = keyParts.join(QLatin1Char('/'));
        QVERIFY2(!keys.contains(key), qPrintable(key));
        keys.insert(key);
        doubleClickRow(*w, r);
        TfrmRootReport* detail = nullptr;
        for (TfrmRootReport* d : w->findChildren<TfrmRootReport*>(detailName))
            if (d->isVisible())
                detail = d;
        QVERIFY2(detail, qPrintable(key));
        // A row of goods that did not move in the store drills into no lines; its figures are
        // then nought, which the sums below hold it to.
        linesSeen += detail->rowCount();
        for (int f = 0; f < c.summaryFields.size(); ++f) {
            Decimal lines;
            for (int l = 0; l < detail->rowCount(); ++l)
                lines += sumOf(*detail, l, c.detailFields.at(f));
            QCOMPARE(lines.normalized().toNormalizedString(),
                     sumOf(*w, r, c.summaryFields.at(f)).normalized().toNormalizedString());
        }
        // The detail lists only the row's own key where it shows it.
        for (int k = 0; k < keyFields.size(); ++k) {
            if (detail->dtsReport->fieldIndex(keyFields.at(k)) < 0)
                continue;
            for (int l = 0; l < detail->rowCount(); ++l) {
                const QVariant v = detail->value(l, keyFields.at(k));
                if (!v.isNull() || !keyParts.at(k).isEmpty())
                    QCOMPARE(v.toString(), keyParts.at(k));
            }
        }
        delete detail;
    }
    QVERIFY(linesSeen > 0);
}

void TestQueryDrills::summaryFiguresAgreeWithTheirBaseTables_data()
{
    QTest::addColumn<int>("which");
    const QList<FigureCase> cases = figureCases();
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(cases.at(i).window) << i;
}

void TestQueryDrills::summaryFiguresAgreeWithTheirBaseTables()
{
    QFETCH(int, which);
    const FigureCase c = figureCases().at(which);
    auto w = open(QLatin1String(c.window));
    QVERIFY(w);
    queryfixture::compareFigures(db(), *w, c);
}

void TestQueryDrills::stockBillsNameTheDocumentsOwnKind_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("orderNo");
    QTest::addColumn<QString>("kind");
    QTest::newRow("received summary") << "TfrmQryCKJHCheckTotal" << "JH-1" << "采购收货";
    QTest::newRow("sent back summary") << "TfrmQryCKJHCheckTotal" << "JH-3" << "采购退回";
    QTest::newRow("received detail") << "TfrmQryCKJHCheckDetail" << "JH-2" << "采购收货";
    QTest::newRow("sent back detail") << "TfrmQryCKJHCheckDetail" << "JH-3" << "采购退回";
    QTest::newRow("delivered summary") << "TfrmQryCKXSCheckTotal" << "XS-1" << "销售出货";
    QTest::newRow("taken back summary") << "TfrmQryCKXSCheckTotal" << "XS-3" << "销售退回";
    QTest::newRow("delivered detail") << "TfrmQryCKXSCheckDetail" << "XS-2" << "销售出货";
    QTest::newRow("taken back detail") << "TfrmQryCKXSCheckDetail" << "XS-3" << "销售退回";
}

void TestQueryDrills::stockBillsNameTheDocumentsOwnKind()
{
    QFETCH(QString, window);
    QFETCH(QString, orderNo);
    QFETCH(QString, kind);
    auto w = open(window);
    QVERIFY(w);
    int found = 0;
    for (int r = 0; r < w->rowCount(); ++r)
        if (w->value(r, QStringLiteral("OrderNo")).toString() == orderNo) {
            QCOMPARE(w->value(r, QStringLiteral("InOutTypeName")).toString(), kind);
            ++found;
        }
    QVERIFY(found > 0);
}

void TestQueryDrills::aChangedGoodsEditDropsTheDrilledKey()
{
    // From the movement summary the detail holds the goods' key while its goods edit
    // shows the drilled code; a code the clerk types then reads as the edit says.
    auto w = open(QStringLiteral("TfrmQryCKTotal"));
    QVERIFY(w);
    int row = -1;
    for (int r = 0; r < w->rowCount(); ++r)
        if (w->value(r, QStringLiteral("GoodsCode")).toString() == QStringLiteral("Q4-001"))
            row = r;
    QVERIFY(row >= 0);
    doubleClickRow(*w, row);
    TfrmRootReport* detail = nullptr;
    for (TfrmRootReport* d : w->findChildren<TfrmRootReport*>(ModuleNameOfClass(QStringLiteral("TfrmQryCKDetail"))))
        if (d->isVisible())
            detail = d;
    QVERIFY(detail);
    QSet<QString> goods;
    for (int r = 0; r < detail->rowCount(); ++r)
        goods.insert(detail->value(r, QStringLiteral("GoodsCode")).toString());
    QCOMPARE(goods, QSet<QString>{QStringLiteral("Q4-001")});
    auto* e = qobject_cast<QLineEdit*>(detail->filterControl(QStringLiteral("GoodsNo")));
    QVERIFY(e);
    typeInto(e, QStringLiteral("Q4-00"));
    QTest::keyClick(detail, Qt::Key_F5);
    goods.clear();
    for (int r = 0; r < detail->rowCount(); ++r)
        goods.insert(detail->value(r, QStringLiteral("GoodsCode")).toString());
    QCOMPARE(goods, (QSet<QString>{QStringLiteral("Q4-001"), QStringLiteral("Q4-002"), QStringLiteral("Q4-0010")}));
}

void TestQueryDrills::systemGoodsStayOutOfGoodsLists_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("stock movement summary") << "TfrmQryCKTotal";
    QTest::newRow("current stock") << "TfrmQryCKCurrStoreDetail";
    QTest::newRow("monthly sales") << "TfrmQryCKXSMonthTotal";
}

void TestQueryDrills::systemGoodsStayOutOfGoodsLists()
{
    // The account set's lay-by goods, in stock and on a delivery beside a real goods.
    QFETCH(QString, window);
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit) values ('LB', 'LayBy001', 'LayBy', '');"
                    "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('LB', 'ST1', 5), ('Q1', 'ST1', 5);"
                    "insert into CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, Amount, CheckFlag) values "
                    "('XS-L', '2026-12-03', 'C1', 'ST1', 1, 2, 1);"
                    "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, SaleAmount, Amount, CKAmount) values "
                    "('XS-L', 1, 'LB', 1, 1, 1, 1), ('XS-L', 2, 'Q1', 1, 1, 1, 1)");
    auto w = open(window);
    QVERIFY(w);
    QStringList codes;
    for (int r = 0; r < w->rowCount(); ++r)
        codes << w->value(r, QStringLiteral("GoodsCode")).toString();
    QVERIFY2(codes.contains(QStringLiteral("Q4-001")), qPrintable(codes.join(QLatin1Char(','))));
    QVERIFY2(!codes.contains(QStringLiteral("LayBy001")), qPrintable(codes.join(QLatin1Char(','))));
}

BRIMTEK_QTEST_MAIN(TestQueryDrills)
#include "tst_querydrills.moc"
