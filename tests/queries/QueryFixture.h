#pragma once
// What the query window tests share: the account set with its traps, opening a window
// as the menu does, a double click on a row, typing into a filter edit, and comparing a
// window's rows and footer with SQL the test writes over the base tables.
//
// The traps a figure by look falls into: three goods, two suppliers, two clients and two
// salesmen share a name; a goods code and a partner code begin another; a line is stored
// in another store than its document's header names; documents sit on the first minute
// and the last minute of the month, one just before it, and one is not audited.
#include "DataRoutines.h"
#include "KeyDates.h"
#include "DbError.h"
#include "Decimal.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "QueriesInstall.h"
#include "QueryPeriods.h"
#include "RecordingMessageBoxes.h"
#include "RootReport.h"
#include "SqlUtil.h"
#include "TestDatabases.h"
#include "TestServer.h"

#include <QAbstractProxyModel>
#include <QDateEdit>
#include <QLineEdit>
#include <QMap>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

namespace queryfixture {

inline const char* const kTraps =
    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('ST1', 'n1', '北仓'), ('ST2', 's1', '南仓');"
    "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, PreAmount) values "
    "('S1', 'SP1', '东方纸业', 100), ('S2', 'SP2', '东方纸业', 0), ('S3', 'SP10', '南方文具', 0);"
    "insert into JBClient (ClientNo, ClientCode, ClientName, PreAmount) values "
    "('C1', 'CL1', '华联超市', 50), ('C2', 'CL2', '华联超市', 0), ('C3', 'CL10', '百货大楼', 0);"
    "insert into JBEmployee (EmployeeNo, EmployeeCode, EmployeeName) values ('E1', 'Y1', '张三'), ('E2', 'Y2', '张三');"
    "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit) values "
    "('Q1', 'Q4-001', '复印纸', '包'), ('Q2', 'Q4-002', '复印纸', '包'), ('Q3', 'Q4-0010', '复印纸', '包');"
    // Goods received: on the month's first minute with a line in the other store, on its
    // last minute, a return, one just before the month and one not audited.
    "insert into CKJHCheck (OrderNo, OrderDate, SupplierNo, EmployeeNo, StoreNo, InOutTypeNo, Amount, CheckFlag) values "
    "('JH-0', '2026-11-30 23:59', 'S1', 'E1', 'ST1', 1, 200, 1),"
    "('JH-1', '2026-12-01 00:00', 'S1', 'E1', 'ST1', 1, 69.50, 1),"
    "('JH-2', '2026-12-31 23:59', 'S2', 'E2', 'ST2', 1, 22, 1),"
    "('JH-3', '2026-12-10', 'S3', null, 'ST1', 2, 4, 1),"
    "('JH-4', '2026-12-11', 'S3', 'E1', 'ST1', 1, 9, 0);"
    "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Price, BuyAmount, TaxAmount, Amount, CKAmount) values "
    "('JH-0', 1, 'Q1', null, 100, 2, 200, 0, 200, 200),"
    "('JH-1', 1, 'Q1', null, 10, 2, 20, 2.60, 22.60, 20), ('JH-1', 2, 'Q3', 'ST2', 30, 1.50, 45, 5.85, 50.85, 45),"
    "('JH-1', 3, 'Q2', null, 3, 2, 6, 0, 6, 6),"
    "('JH-2', 1, 'Q1', null, 7, 2, 14, 0, 14, 14), ('JH-2', 2, 'Q2', 'ST1', 4, 2, 8, 0, 8, 8),"
    "('JH-3', 1, 'Q3', null, 2, 2, 4, 0, 4, 4),"
    "('JH-4', 1, 'Q1', null, 9, 1, 9, 0, 9, 9);"
    "insert into CKXSCheck (OrderNo, OrderDate, ClientNo, EmployeeNo, StoreNo, InOutTypeNo, Amount, CheckFlag) values "
    "('XS-0', '2026-11-30 23:59', 'C1', 'E1', 'ST1', 1, 30, 1),"
    "('XS-1', '2026-12-01 00:00', 'C1', 'E1', 'ST1', 1, 45, 1),"
    "('XS-2', '2026-12-31 23:59', 'C2', 'E2', 'ST2', 1, 25, 1),"
    "('XS-3', '2026-12-12', 'C3', null, 'ST1', 2, 5, 1);"
    "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Price, SaleAmount, TaxAmount, Amount, CKPrice, CKAmount) values "
    "('XS-0', 1, 'Q1', null, 10, 3, 30, 0, 30, 2, 20),"
    "('XS-1', 1, 'Q1', 'ST2', 3, 5, 15, 1.95, 16.95, 2, 6), ('XS-1', 2, 'Q3', null, 6, 5, 30, 3.90, 33.90, 1.5, 9),"
    "('XS-2', 1, 'Q1', null, 4, 5, 20, 0, 20, 2, 8), ('XS-2', 2, 'Q2', 'ST1', 1, 5, 5, 0, 5, 2, 2),"
    "('XS-3', 1, 'Q3', null, 1, 5, 5, 0, 5, 1.5, 1.5);"
    "insert into JHPay (OrderNo, OrderDate, SupplierNo, PayType, Amount, CheckFlag) values "
    "('FK-1', '2026-12-31 23:59', 'S1', 1, 30, 1), ('FK-2', '2026-12-05', 'S3', 1, 1, 1);"
    "insert into XSReceive (OrderNo, OrderDate, ClientNo, PayType, Amount, CheckFlag) values "
    "('SK-1', '2026-12-01 00:00', 'C1', 1, 20, 1), ('SK-2', '2026-12-05', 'C3', 1, 2, 1)";

// Categories 饮料 (with its sub-category 果汁) and 零食; three goods; two shops with a
// cashier each; sales on 3 and 9 December, one of November; two top-ups, one of November.
inline const char* const kCounterSales =
    "insert into JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode) values "
    "('1111000001', 't1', '饮料', 0, '0001'), ('1111000002', 't2', '果汁', 1111000001, '00010001'), "
    "('1111000003', 't3', '零食', 0, '0002');"
    "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, GoodsTypeNo) values "
    "('G1', 'g1', '可乐', '1111000001'), ('G2', 'g2', '橙汁', '1111000002'), ('G3', 'g3', '薯片', '1111000003');"
    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W1', 'w1', '门店仓');"
    "insert into QTShop (ShopNo, ShopCode, ShopNAme, StoreNo) values ('P1', 'p1', 'North shop', 'W1'), ('P2', 'p2', 'South shop', 'W1');"
    "insert into QTCashier (CashierNo, CashierCode, CashierName, Password, ShopNo) values "
    "('C1', 'c1', '赵敏', 'x', 'P1'), ('C2', 'c2', '孙丽', 'x', 'P2');"
    "insert into QTCards (CardNo, CardsCode, CardType, SalesType, Amount) values ('K1', 'CZ1', '储值卡', '会员价', 0);"
    "insert into QTSaleORder (OrderNo, OrderDate, ShopNo, StoreNo, CashierNo, CashAmount, CardAmount, RealAmount, "
    "AdjustAmount, Amount) values "
    "('LS-1', '2026-12-03 10:00', 'P1', 'W1', 'C1', 10, 0, 10, 0.5, 10.5), "
    "('LS-2', '2026-12-09 11:00', 'P2', 'W1', 'C2', 0, 9, 9, 0, 9), "
    "('LS-0', '2026-11-20 09:00', 'P1', 'W1', 'C1', 100, 0, 100, 0, 100);"
    "insert into QTSaleOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount, TaxAmount) values "
    "('LS-1', 1, 'G1', 3, 2, 6, 0.6), ('LS-1', 2, 'G2', 1, 4.5, 4.5, 0), ('LS-2', 1, 'G1', 2, 2, 4, 0), "
    "('LS-2', 2, 'G3', 1, 5, 5, 0), ('LS-0', 1, 'G1', 50, 2, 100, 0);"
    "insert into QTADDCardAmount (AddCardNo, CardsCode, EndAmount, Amount, Point, AddDate, Operator) values "
    "('A1', 'CZ1', 0, 100, 10, '2026-11-02', '系统管理员'), ('A2', 'CZ1', 100, 50, 5, '2026-12-02', '系统管理员')";

// The order, payment, expense and production documents of the family windows, over the
// shared traps and the counter's sales: documents on the month's first and last minute and
// one just before it, one not audited, a line ordered into another store than its
// header's, expense items that share a name, codes that begin one another.
inline const char* const kFamilyTraps =
    // Purchase and sales orders and their returns.
    "insert into JHOrder (OrderNo, OrderDate, SupplierNo, StoreNo, BuyAmount, TaxAmount, Amount, CheckFlag) values "
    "('CG-0', '2026-11-30 23:59', 'S1', 'ST1', 10, 0, 10, 1),"
    "('CG-1', '2026-12-01 00:00', 'S1', 'ST1', 65, 5.85, 70.85, 1),"
    "('CG-2', '2026-12-31 23:59', 'S2', 'ST2', 8, 0, 8, 0);"
    "insert into JHOrderDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Price, BuyAmount, TaxAmount, Amount, InStoreQty) values "
    "('CG-0', 1, 'Q1', null, 5, 2, 10, 0, 10, 5),"
    "('CG-1', 1, 'Q1', null, 10, 2, 20, 0, 20, 10), ('CG-1', 2, 'Q3', 'ST2', 30, 1.5, 45, 5.85, 50.85, 12.5),"
    "('CG-2', 1, 'Q2', null, 4, 2, 8, 0, 8, 0);"
    "insert into JHReOrder (OrderNo, OrderDate, SupplierNo, StoreNo, BuyAmount, TaxAmount, Amount, CheckFlag) values "
    "('CT-0', '2026-11-30 23:59', 'S3', 'ST1', 2, 0, 2, 1), ('CT-1', '2026-12-31 23:59', 'S3', 'ST1', 3, 0, 3, 0);"
    "insert into JHReOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, BuyAmount, TaxAmount, Amount, InStoreQty) values "
    "('CT-0', 1, 'Q3', 1, 2, 2, 0, 2, 1), ('CT-1', 1, 'Q3', 1.5, 2, 3, 0, 3, 0);"
    "insert into XSOrder (OrderNo, OrderDate, ClientNo, StoreNo, SaleAmount, TaxAmount, Amount, CheckFlag) values "
    "('XD-0', '2026-11-30 23:59', 'C1', 'ST1', 15, 0, 15, 1),"
    "('XD-1', '2026-12-01 00:00', 'C1', 'ST1', 35, 3.9, 38.9, 1),"
    "('XD-2', '2026-12-31 23:59', 'C2', 'ST2', 5, 0, 5, 0);"
    "insert into XSOrderDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Price, SaleAmount, TaxAmount, Amount, OutStoreQty) values "
    "('XD-0', 1, 'Q1', null, 3, 5, 15, 0, 15, 3),"
    "('XD-1', 1, 'Q1', 'ST2', 1, 5, 5, 0, 5, 1), ('XD-1', 2, 'Q3', null, 6, 5, 30, 3.9, 33.9, 2.5),"
    "('XD-2', 1, 'Q2', null, 1, 5, 5, 0, 5, 0);"
    "insert into XSReOrder (OrderNo, OrderDate, ClientNo, StoreNo, SaleAmount, TaxAmount, Amount, CheckFlag) values "
    "('XT-0', '2026-11-30 23:59', 'C3', 'ST1', 5, 0, 5, 1), ('XT-1', '2026-12-20', 'C3', 'ST1', 7.5, 0, 7.5, 1);"
    "insert into XSReOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, SaleAmount, TaxAmount, Amount, OutStoreQty) values "
    "('XT-0', 1, 'Q3', 1, 5, 5, 0, 5, 1), ('XT-1', 1, 'Q3', 1.5, 5, 7.5, 0, 7.5, 0);"
    // What the payments and receipts of the shared traps settle.
    "insert into JHPayDetail (OrderNo, SerialNo, PayOrderNo, NowCollated, Adjust, Amount) values "
    "('FK-1', 1, 'JH-1', 20, 0, 20), ('FK-1', 2, 'JH-2', 9.5, 0.5, 10), ('FK-2', 1, 'JH-3', 1, 0, 1);"
    "insert into XSReceiveDetail (OrderNo, SerialNo, PayOrderNo, NowCollated, Adjust, Amount) values "
    "('SK-1', 1, 'XS-1', 20, 0, 20), ('SK-2', 1, 'XS-3', 2, 0, 2);"
    // Expense items: two named alike, one code the beginning of another.
    "insert into JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) values "
    "('X1', 'F1', '运费', '00000002'), ('X2', 'F10', '运费', '00000002'), ('X3', 'F2', '房租', '00000002');"
    "insert into JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo, BeginAmount) values "
    "('A1', '100', '备用金', '00000004', 0);"
    "insert into CWExpense (OrderNo, OrderDate, RePayType, EmployeeNo, Amount, CheckFlag) values "
    "('QF-0', '2026-11-30 23:59', 'A1', 'E1', 5, 1), ('QF-1', '2026-12-01 00:00', 'A1', 'E1', 30, 1),"
    "('QF-2', '2026-12-31 23:59', 'A1', 'E2', 7, 0);"
    "insert into CWExpenseDetail (OrderNo, SerialNo, ExpenseNo, Amount) values "
    "('QF-0', 1, 'X1', 5), ('QF-1', 1, 'X1', 10), ('QF-1', 2, 'X2', 20), ('QF-2', 1, 'X3', 7);"
    "insert into CWInCome (OrderNo, OrderDate, RePayType, EmployeeNo, Amount, CheckFlag) values "
    "('QS-0', '2026-11-30 23:59', 'A1', 'E1', 2, 1), ('QS-1', '2026-12-01 00:00', 'A1', 'E1', 10, 1),"
    "('QS-2', '2026-12-31 23:59', 'A1', 'E2', 3, 0);"
    "insert into CWInComeDetail (OrderNo, SerialNo, ExpenseNo, Amount) values "
    "('QS-0', 1, 'X1', 2), ('QS-1', 1, 'X1', 4), ('QS-1', 2, 'X2', 6), ('QS-2', 1, 'X1', 3);"
    "insert into JHExpense (OrderNo, OrderDate, SupplierNo, ExpenseType, Amount, CheckFlag) values "
    "('CF-0', '2026-11-30 23:59', 'S1', '对方垫付', 1, 1), ('CF-1', '2026-12-31 23:59', 'S1', '对方垫付', 12, 1);"
    "insert into JHExpenseDetail (OrderNo, SerialNo, ExpenseNo, Amount) values "
    "('CF-0', 1, 'X1', 1), ('CF-1', 1, 'X1', 4), ('CF-1', 2, 'X2', 8);"
    // Production: plans, receipts of finished goods with the materials they used, issues
    // and returns of materials (one return without lines).
    "insert into SCMPlan (OrderNo, OrderDate, GoodsNo, Quantity, ManuQuantity, CheckFlag) values "
    "('MP-0', '2026-11-30 23:59', 'Q1', 8, 2, 1), ('MP-1', '2026-12-01 00:00', 'Q1', 10, 4, 1),"
    "('MP-2', '2026-12-31 23:59', 'Q3', 5, 0, 0), ('MP-3', '2026-12-15', 'Q1', 1.5, 0, 1);"
    "insert into SCInStoreOrder (OrderNo, OrderDate, StoreNo, GoodsNo, Quantity, CKAmount, CheckFlag) values "
    "('RK-0', '2026-11-30 23:59', 'ST1', 'Q1', 2, 2, 1), ('RK-1', '2026-12-01 00:00', 'ST1', 'Q1', 4, 9.75, 1),"
    "('RK-2', '2026-12-31 23:59', 'ST2', 'Q3', 1, 2, 0);"
    "insert into SCInStoreOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) values "
    "('RK-0', 1, 'Q2', 1, 2, 2), ('RK-1', 1, 'Q2', 3, 2, 6), ('RK-1', 2, 'Q3', 2.5, 1.5, 3.75), ('RK-2', 1, 'Q2', 1, 2, 2);"
    "insert into SCTakeMaterial (OrderNo, OrderDate, StoreNo, CKAmount, CheckFlag) values "
    "('LL-0', '2026-11-30 23:59', 'ST1', 2, 1), ('LL-1', '2026-12-01 00:00', 'ST1', 12.25, 1),"
    "('LL-2', '2026-12-31 23:59', 'ST2', 4, 0);"
    "insert into SCTakeMaterialDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) values "
    "('LL-0', 1, 'Q2', 1, 2, 2), ('LL-1', 1, 'Q2', 5, 2, 10), ('LL-1', 2, 'Q3', 1.5, 1.5, 2.25), ('LL-2', 1, 'Q2', 2, 2, 4);"
    "insert into SCReturnMaterial (OrderNo, OrderDate, StoreNo, CKAmount, CheckFlag) values "
    "('TL-0', '2026-11-30 23:59', 'ST1', 2, 1), ('TL-1', '2026-12-31 23:59', 'ST1', 3, 1), ('TL-2', '2026-12-10', 'ST2', 0, 0);"
    "insert into SCReturnMaterialDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) values "
    "('TL-0', 1, 'Q2', 1, 2, 2), ('TL-1', 1, 'Q2', 1, 2, 2), ('TL-1', 2, 'Q3', 0.5, 2, 1);"
    // Customers by kind, industry and status; a status and an industry nobody has.
    "insert into KHBClientKind (ClientKindNo, ClientKindName) values ('KX1', '批发商'), ('KX2', '代理商');"
    "insert into KHBIndustry (IndustryNo, IndustryName) values ('IX1', '文具'), ('IX2', '餐饮');"
    "insert into KHBStatus (KHStatusNo, KHStatusNAme) values ('TX1', '老客户');"
    "update JBClient set ClientKindNo = 'KX1', IndustryNo = 'IX1' where ClientNo in ('C1', 'C2');"
    "update JBClient set ClientKindNo = 'KX2', KHStatusNo = 'TX1' where ClientNo = 'C3';"
    // Counter sales on the month's last minute and just before the month, beside the
    // counter's shared sales.
    "insert into QTSaleORder (OrderNo, OrderDate, ShopNo, StoreNo, CashierNo, CashAmount, CardAmount, RealAmount, "
    "AdjustAmount, Amount) values ('LS-3', '2026-12-31 23:59', 'P1', 'W1', 'C1', 2, 1, 3, 0, 3), "
    "('LS-9', '2026-11-30 23:59', 'P2', 'W1', 'C2', 7, 0, 7, 0, 7);"
    "insert into QTSaleOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount, TaxAmount) values "
    "('LS-3', 1, 'G3', 1, 3, 3, 0.3), ('LS-9', 1, 'G3', 1, 7, 7, 0)";

// A window's rows and footer as SQL over the base tables, written apart from the window's
// template: the row's key and then each figure, for the window's default period
// (December 2026 in these tests). A key "A+B" is the row's A and B joined by "/".
struct FigureCase {
    const char* window;
    const char* key;
    QStringList figures;
    const char* sql;
};

inline std::unique_ptr<TfrmRootReport> open(const QString& className)
{
    std::unique_ptr<TfrmRootReport> w(CreateQueryWindow(className, nullptr));
    if (w)
        w->show();
    return w;
}

// A figure of a row, or "A-B": A less B.
inline Decimal sumOf(const TfrmRootReport& w, int row, const QString& expression)
{
    const QStringList parts = expression.split(QLatin1Char('-'));
    Decimal v = Decimal::fromVariant(w.value(row, parts.at(0)));
    if (parts.size() > 1)
        v -= Decimal::fromVariant(w.value(row, parts.at(1)));
    return v;
}

// The grid's index of a row and field, as the clerk sees it.
inline QModelIndex shownIndex(TfrmRootReport& w, int row, const QString& field)
{
    QModelIndex i = w.dtsReport->index(row, w.dtsReport->fieldIndex(field));
    if (auto* proxy = qobject_cast<QAbstractProxyModel*>(w.dbgReport->model()))
        i = proxy->mapFromSource(i);
    return i;
}

// The text a cell shows.
inline QString cellText(TfrmRootReport& w, int row, const QString& field)
{
    return shownIndex(w, row, field).data(Qt::DisplayRole).toString();
}

inline void doubleClickRow(TfrmRootReport& w, int row)
{
    QString field;
    for (int c = w.dbgReport->columnCountDefined() - 1; c >= 0 && field.isEmpty(); --c)
        if (w.dbgReport->column(c).visible)
            field = w.dbgReport->column(c).fieldName;
    const QModelIndex i = shownIndex(w, row, field);
    w.dbgReport->scrollTo(i);
    const QPoint at = w.dbgReport->visualRect(i).center();
    QTest::mouseClick(w.dbgReport->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(w.dbgReport->viewport(), Qt::LeftButton, {}, at);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A figure as the grid's cell shows it to the clerk, separators taken out and trailing
// zeros dropped; a blank cell is 0, and a text that is no figure stays as it reads (so it
// fails any comparison with a figure).
inline QString shownFigure(TfrmRootReport& w, int row, const QString& field)
{
    const QString cell = cellText(w, row, field).remove(QLatin1Char(',')).trimmed();
    if (cell.isEmpty())
        return QStringLiteral("0");
    bool ok = false;
    const Decimal d = Decimal::fromString(cell, &ok);
    return ok ? d.normalized().toNormalizedString() : cell;
}

// A double click on a row that rowOf found: fails when it found none.
inline void doubleClickFoundRow(TfrmRootReport& w, int row)
{
    QVERIFY2(row >= 0, "the row is not listed");
    doubleClickRow(w, row);
}

// A field of every row: texts as they stand, figures without trailing zeros.
inline QStringList column(const TfrmRootReport& w, const QString& field)
{
    QStringList out;
    for (int r = 0; r < w.rowCount(); ++r) {
        const QVariant v = w.value(r, field);
        out << (v.typeId() == QMetaType::QString || v.isNull() ? v.toString()
                                                                : Decimal::fromVariant(v).normalized().toNormalizedString());
    }
    return out;
}

// The first row whose field reads value, or -1.
inline int rowOf(const TfrmRootReport& w, const QString& field, const QString& value)
{
    for (int r = 0; r < w.rowCount(); ++r)
        if (w.value(r, field).toString() == value)
            return r;
    return -1;
}

inline void typeInto(QLineEdit* e, const QString& text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    for (const QChar c : text)
        if (c.unicode() < 128)
            QTest::keyClick(e, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Types into a filter's edit key by key.
inline void typeFilter(TfrmRootReport& w, const QString& field, const QString& text, int op = 0)
{
    auto* e = qobject_cast<QLineEdit*>(w.filterControl(field, op));
    QVERIFY2(e, qPrintable(field));
    typeInto(e, text);
}

// Types a date into a filter's date edit, section by section, as the clerk does.
inline void typeDate(TfrmRootReport& w, const QString& field, int op, const QDate& date)
{
    auto* d = qobject_cast<QDateEdit*>(w.filterControl(field, op));
    QVERIFY2(d, qPrintable(field));
    testsupport::KeyDate(d, date);
}

// Compares the window's rows (by key) and its footer sums with the case's SQL: each
// figure as the grid's cell shows it to the clerk (in its column's format, separators
// taken out), not as the data set behind holds it. A caller goes on only while
// QTest::currentTestFailed() is false.
inline void compareFigures(const QSqlDatabase& db, TfrmRootReport& w, const FigureCase& c)
{
    auto text = [](const QVariant& v) { return Decimal::fromVariant(v).normalized().toNormalizedString(); };
    QMap<QString, QStringList> shown;
    for (int r = 0; r < w.rowCount(); ++r) {
        QStringList figures;
        for (const QString& f : c.figures)
            figures << shownFigure(w, r, f);
        QStringList parts;
        for (const QString& k : QString::fromLatin1(c.key).split(QLatin1Char('+')))
            parts << w.value(r, k).toString();
        const QString key = parts.join(QLatin1Char('/'));
        QVERIFY2(!shown.contains(key), qPrintable(QStringLiteral("key %1 shown twice").arg(key)));
        shown.insert(key, figures);
    }
    QMap<QString, QStringList> expected;
    QList<Decimal> totals(c.figures.size());
    QSqlQuery q;
    try {
        q = ExecQuery(db, QLatin1String(c.sql));
    } catch (const DbError& e) {
        QFAIL(qPrintable(e.message()));
    }
    while (q.next()) {
        QStringList figures;
        for (int f = 0; f < c.figures.size(); ++f) {
            figures << text(q.value(f + 1));
            totals[f] += Decimal::fromVariant(q.value(f + 1));
        }
        expected.insert(q.value(0).toString(), figures);
    }
    QVERIFY(!expected.isEmpty());
    QCOMPARE(shown, expected);
    const QStringList footed = w.descriptor().footerFields.mid(1);
    if (footed.isEmpty())
        return;
    QVERIFY(w.dbgReport->isFooterVisible());
    for (int f = 0; f < c.figures.size(); ++f)
        if (footed.contains(c.figures.at(f)))
            QCOMPARE(Decimal::fromString(w.dbgReport->footerValue(c.figures.at(f)).remove(QLatin1Char(',')))
                         .normalized()
                         .toNormalizedString(),
                     totals.at(f).normalized().toNormalizedString());
}

} // namespace queryfixture

// What the query window tests stand on: a fresh set, logged in, the server's clock at
// 2026-12-15 10:00, the document and query windows installed and the shared traps in.
class QueryTest : public QObject {
protected:
    // From init, as QVERIFY(openSet()); false when the set did not open.
    bool openSet()
    {
        dm = std::make_unique<TDMFM>();
        boxes = std::make_unique<RecordingMessageBoxes>();
        scratch = std::make_unique<testsupport::ScratchDatabases>();
        ResetLoginState();
        if (!testsupport::Connect(db(), scratch->freshAccountSet()))
            return false;
        testsupport::LogInOperator(db(), "001", "001", true);
        GLanguageFlag = 0;
        QueryServerTime() = [] { return QDateTime(QDate(2026, 12, 15), QTime(10, 0)); };
        InstallDocumentWindows();
        InstallQueryWindows();
        ExecPlain(db(), queryfixture::kTraps);
        return true;
    }
    // From cleanup.
    void closeSet()
    {
        GLanguageFlag = 0;
        QueryServerTime() = [] { return GetServerTime(); };
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db().close();
        scratch.reset();
        boxes.reset();
        dm.reset();
    }
    QSqlDatabase& db() { return dm->PADOConnetion1; }

    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
};
