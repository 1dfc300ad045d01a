/*
 * Sets up a goods-received window in two halves that must agree by name. The install function
 * replaces the rows in XTSqlData and XTSqlField that describe the bill's header and its detail
 * lines. The window class adds two bound edits to the base bill window and forwards the save,
 * delete and posting hooks to the base's document operations. Each of those hooks hands its
 * outcome back through errorText.
 */
#pragma once
// A goods-received window for the document-window tests and the screenshot program: its
// module statements and column rows, and a window over CKJHCheck whose audit is the plain
// posting. The real purchasing windows come with their own.
#include "RootOrderBill.h"
#include "SqlUtil.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

// Serves both as the module name given to the base constructor and as the document kind, so the
// two cannot drift apart.
inline const QString kRootOrderModule = QStringLiteral("frmCKJHOrder");

// Module statements and column rows of the test window, in place of the account set's
// own rows for the goods received, so that the tests see a fixed set of columns.
inline void RootOrderInstallModuleRows(const QSqlDatabase& db)
{
    // Clearing both tables first lets the function run again on the same database without doubling
    // rows; rows of other modules stay. The table name goes in through arg because a bound
    // parameter cannot stand for an identifier.
    for (const char* table : {"XTSqlField", "XTSqlData"})
        ExecQuery(db, QStringLiteral("delete from %1 where DataNo in ('SQLCKJHCheck', 'SQLCKJHCheckeDetail')")
                          .arg(QLatin1String(table)));
    // The joined query is wrapped in an outer select so that the condition put in place of %s can
    // name SupplierName or SupplierNo without a table prefix. The left joins keep a bill whose
    // supplier or store is not found.
    ExecQuery(db, "insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values (?,?,?,?,1)",
              {QStringLiteral("SQLCKJHCheck"), QStringLiteral("采购入库单"), QStringLiteral("单据"),
               QStringLiteral("Select * From (Select a.*, s.SupplierName, t.StoreName, cast(null as smallint) As SettleTypeFlag, "
                              "cast(null as numeric(18,2)) As PreAmount, cast(null as varchar(50)) As RePayName From CKJHCheck a "
                              "Left Join JBSupplier s On s.SupplierNo = a.SupplierNo "
                              "Left Join JBStore t On t.StoreNo = a.StoreNo) a Where %s")});
    // The DataNo is spelled with an extra "e" (CheckeDetail) while the table is CKJHCheckDetail;
    // the delete above and the column rows below must use the same DataNo spelling.
    ExecQuery(db, "insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values (?,?,?,?,1)",
              {QStringLiteral("SQLCKJHCheckeDetail"), QStringLiteral("采购入库单明细"), QStringLiteral("单据"),
               QStringLiteral("Select * From (Select d.*, g.GoodsCode, g.GoodsName From CKJHCheckDetail d "
                              "Left Join JBGoods g On g.GoodsNo = d.GoodsNo) a Where %s")});
    struct Column {
        const char* data;
        int serial;
        const char* field;
        const char* caption;
        int width;
        int visible;
        int readOnly;
        int key;
    };
    // Serial numbers start again at 1 for each DataNo. The detail's OrderNo is a key column but
    // hidden, since the header already shows it.
    const Column columns[] = {
        {"SQLCKJHCheck", 1, "OrderNo", "单号", 120, 1, 1, 1},
        {"SQLCKJHCheck", 2, "OrderDate", "日期", 90, 1, 1, 0},
        {"SQLCKJHCheck", 3, "SupplierName", "供应商", 120, 1, 1, 0},
        {"SQLCKJHCheckeDetail", 1, "OrderNo", "单号", 100, 0, 1, 1},
        {"SQLCKJHCheckeDetail", 2, "GoodsCode", "商品编号", 90, 1, 0, 0},
        {"SQLCKJHCheckeDetail", 3, "GoodsName", "商品名称", 140, 1, 1, 0},
        {"SQLCKJHCheckeDetail", 4, "Unit", "单位", 50, 1, 0, 0},
        {"SQLCKJHCheckeDetail", 5, "Quantity", "数量", 70, 1, 0, 0},
        {"SQLCKJHCheckeDetail", 6, "Price", "单价", 70, 1, 0, 0},
        {"SQLCKJHCheckeDetail", 7, "BuyAmount", "金额", 80, 1, 0, 0},
        {"SQLCKJHCheckeDetail", 8, "TaxRate", "税率", 70, 1, 0, 0},
        {"SQLCKJHCheckeDetail", 9, "TaxAmount", "税额", 70, 1, 0, 0},
        {"SQLCKJHCheckeDetail", 10, "Amount", "价税合计", 90, 1, 0, 0},
        {"SQLCKJHCheckeDetail", 11, "Memo", "备注", 120, 1, 0, 0},
    };
    // Caption, width and visibility are bound twice, once for the Sq columns and once for the
    // client ones: Quantity gets 70 in both FieldWidth and ClientWidth. Values bind by position,
    // and FixFlag is a literal 0 without a placeholder, so eleven values fill twelve columns.
    for (const Column& c : columns)
        ExecQuery(db,
                  "insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, ReadFlag, "
                  "FixFlag, KeyFlag, CClientName, ClientWidth, ClientVisibleFlag) values (?,?,?,?,?,?,?,0,?,?,?,?)",
                  {QString::fromLatin1(c.data), c.serial, QString::fromLatin1(c.field), QString::fromUtf8(c.caption), c.width,
                   c.visible, c.readOnly, c.key, QString::fromUtf8(c.caption), c.width, c.visible});
}

// Goods received whose audit is the plain posting: stock in with cost, the supplier's
// payable raised.
class TfrmRootOrderProbe : public TfrmRootOrderBill {
public:
    TfrmRootOrderProbe() : TfrmRootOrderBill(kRootOrderModule)
    {
        setWindowTitle(QStringLiteral("采购入库单"));
        lblTitle->setText(QStringLiteral("采购入库单"));
        setDocumentKind(kRootOrderModule);
        auto* supplier = new QLineEdit(pnlMainFields);
        supplier->setObjectName(QStringLiteral("suidbSupplierName"));
        supplier->setProperty("stamp", true);
        auto* memo = new QLineEdit(pnlMainFields);
        memo->setObjectName(QStringLiteral("suidbMemo"));
        // The cast is unchecked, so the base constructor must already have given pnlMainFields a
        // QGridLayout.
        auto* grid = static_cast<QGridLayout*>(pnlMainFields->layout());
        grid->addWidget(new QLabel(QStringLiteral("供应商"), pnlMainFields), 0, 0);
        grid->addWidget(supplier, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("备注"), pnlMainFields), 0, 2);
        grid->addWidget(memo, 0, 3);
        // SupplierName is a column of the join in the header statement, not of CKJHCheck's own
        // supplier number, so the edit holds the name.
        bindField(supplier, QStringLiteral("SupplierName"));
        bindField(memo, QStringLiteral("Memo"));
    }
    QString validationRefusal;   // a check that refuses the save with this text

    void ValidateBill(DataSet&, DataSet&, QString& errorText) override
    {
        // Assigned even when empty, so a text left from an earlier check is cleared and the save
        // is not refused by it.
        errorText = validationRefusal;
        if (!errorText.isEmpty())
            ShowErrorBox(errorText);
    }
    void SaveBill(int, QString& errorText) override { errorText = SaveDocument(); }
    void DeleteBill(const QString& orderNo, int, QString& errorText) override { errorText = DeleteDocument(orderNo); }
    // Audit, Red and UnAudit differ only in the action passed to PostDocument; the data sets
    // handed in are not used.
    void AuditBill(DataSet&, DataSet&, QString& errorText) override { errorText = PostDocument(PostingAction::Audit); }
    void RedBill(DataSet&, DataSet&, QString& errorText) override { errorText = PostDocument(PostingAction::Red); }
    void UnAuditBill(DataSet&, DataSet&, QString& errorText) override { errorText = PostDocument(PostingAction::UnAudit); }
};

