// The lookups and the goods entry inside a real bill window: a tagged supplier edit and
// button placed by the document, and the bar-code box under the lines.
#include "BillPartsTest.h"
#include "DataSetModel.h"
#include "DocumentLookups.h"
#include "GoodsEntry.h"
#include "Language.h"
#include "RootOrderBill.h"
#include "TestHelpers.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A goods-received window reading its header and lines from module SQL of its own.
class BillWindowPartsBill : public TfrmRootOrderBill {
public:
    // The module name and the document kind are the same string, while the two SQL names point at
    // the XTSqlData rows that SetUp inserts. Those rows must therefore exist before a window of
    // this class is built and opened.
    BillWindowPartsBill() : TfrmRootOrderBill(QStringLiteral("frmCKJHOrder"))
    {
        setDocumentKind(QStringLiteral("frmCKJHOrder"));
        strMDataSQL = QStringLiteral("SQLBillPartsHead");
        strDDataSQL = QStringLiteral("SQLBillPartsLines");
        supplierEdit = new QLineEdit(pnlMainFields);
        supplierEdit->setObjectName(QStringLiteral("suidbSupplierName"));
        // The edit and the button carry the same tag value, and that is what ties both to the
        // supplier lookup. The property is set in the constructor, so it is in place before the
        // window is shown.
        supplierEdit->setProperty(kLookupTagProperty, int(DocumentLookups::Supplier));
        supplierButton = new QPushButton(QStringLiteral("..."), pnlMainFields);
        supplierButton->setObjectName(QStringLiteral("btSelectSupplier"));
        supplierButton->setProperty(kLookupTagProperty, int(DocumentLookups::Supplier));
        if (auto* grid = qobject_cast<QGridLayout*>(pnlMainFields->layout())) {
            grid->addWidget(supplierEdit, 0, 0);
            grid->addWidget(supplierButton, 0, 1);
        }
        // SupplierName comes from the join in SQLBillPartsHead. Through this binding the edit
        // changes from a typed code such as sup01 to the full name once the lookup has filled the
        // header.
        bindField(supplierEdit, QStringLiteral("SupplierName"));
    }
    // Counts the calls only, so that a test can tell one filled line from two.
    void AfterFillGoodsLine() override { ++afterFills; }

    QLineEdit* supplierEdit;
    QPushButton* supplierButton;
    int afterFills = 0;
};

// Every test starts on a shown goods-received window that is already in entry, with one goods item
// and one supplier to find.
class BillWindowParts : public testsupport::BillPartsTest {
protected:
    void SetUp() override
    {
        BillPartsTest::SetUp();
        // The price of 6 is the one the line tests calculate with: a quantity of 1 gives an amount
        // of 6, and 2 gives 12.
        ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode, BaseUnit, BRefPrice, StopFlag) "
                        "values ('1111000001', 'G001', 'Blue Pen', '6900001', 'box', 6, 0)");
        ExecPlain(db(), "insert into JBSupplier (SupplierNo, SupplierCode, SupplierName, Address) values "
                        "('P1', 'SUP01', 'Acme', '1 Mill Road')");
        // The left joins keep a header without a supplier and a line without goods in the result,
        // which is the state a new document starts in. The %s is the place left for the condition.
        ExecPlain(db(),
                  "insert into XTSqlData (DataNo, Name, DataType, DataSql, ClientUseFlag) values "
                  "('SQLBillPartsHead', 'head', 'test', 'Select a.*, s.SupplierName, s.Address From CKJHCheck a "
                  "Left Join JBSupplier s On a.SupplierNo = s.SupplierNo Where %s', 1), "
                  "('SQLBillPartsLines', 'lines', 'test', 'Select d.*, g.GoodsCode, g.GoodsName, g.BarCode, g.BaseUnit "
                  "From CKJHCheckDetail d Left Join JBGoods g On d.GoodsNo = g.GoodsNo Where %s', 1)");
        ExecPlain(db(), "insert into XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, "
                        "ReadFlag, KeyFlag) values "
                        "('SQLBillPartsHead', 1, 'OrderNo', '单号', 100, 1, 0, 1), "
                        "('SQLBillPartsLines', 1, 'OrderNo', '单号', 100, 0, 0, 1), "
                        "('SQLBillPartsLines', 2, 'GoodsCode', '商品编号', 100, 1, 0, 0), "
                        "('SQLBillPartsLines', 3, 'GoodsName', '商品名称', 120, 1, 0, 0), "
                        "('SQLBillPartsLines', 4, 'Unit', '单位', 60, 1, 0, 0), "
                        "('SQLBillPartsLines', 5, 'Quantity', '数量', 80, 1, 0, 0), "
                        "('SQLBillPartsLines', 6, 'Price', '单价', 80, 1, 0, 0), "
                        "('SQLBillPartsLines', 7, 'Amount', '金额', 80, 1, 0, 0)");
        bill = new BillWindowPartsBill;
        // TearDown deletes the window itself, so a close during a test must not let Qt delete it
        // first.
        bill->setAttribute(Qt::WA_DeleteOnClose, false);
        bill->show();
        // A failed assertion here ends SetUp before entry is started on a closed data set, and
        // gtest then skips the test body.
        ASSERT_TRUE(bill->dtsMain->isActive());
        ASSERT_TRUE(bill->dtsDetail->isActive());
        bill->bAddExecute();
        boxes->clear();   // this account set numbers no documents of its own
    }
    void TearDown() override
    {
        // The lines' model reports to the window while the window's children go.
        bill->dsDetail->disconnect(bill);
        // The window goes before the base fixture is torn down, in the reverse order of SetUp.
        delete bill;
        BillPartsTest::TearDown();
    }
    Decimal line(int row, const char* field) const
    {
        // Reads the given row by index, so the result does not depend on the current line. The
        // conversion to Decimal lets the tests compare numbers instead of text.
        return Decimal::fromVariant(bill->dtsDetail->valueAt(row, bill->dtsDetail->fieldIndex(QLatin1String(field))));
    }

    BillWindowPartsBill* bill = nullptr;
};

TEST_F(BillWindowParts, TheTaggedSupplierButtonFillsTheHeaderAndTheEditShowsIt)
{
    // setText does not emit editingFinished, so the click alone starts this lookup. The lower-case
    // code must still find SUP01.
    bill->supplierEdit->setText("sup01");
    bill->supplierButton->click();
    EXPECT_EQ(modalShown, 0);
    EXPECT_EQ(bill->dtsMain->value("SupplierNo").toString(), "P1");
    EXPECT_EQ(bill->dtsMain->value("Address").toString(), "1 Mill Road");
    EXPECT_EQ(bill->supplierEdit->text(), "Acme");
}

TEST_F(BillWindowParts, ATaggedEditLooksItsTextUpOnceTypingIsFinished)
{
    // The key clicks end without Return and the focus stays where it is, so nothing has signalled
    // the end of typing yet.
    QTest::keyClicks(bill->supplierEdit, "sup01");
    EXPECT_TRUE(bill->dtsMain->value("SupplierNo").isNull()) << "looked up while the operator was still typing";
    EXPECT_EQ(modalShown, 0);
    emit bill->supplierEdit->editingFinished();
    EXPECT_EQ(modalShown, 0);
    EXPECT_EQ(bill->dtsMain->value("SupplierNo").toString(), "P1");
    EXPECT_EQ(bill->supplierEdit->text(), "Acme");
    // Leaving the edit again without a change looks nothing up again.
    bill->dtsMain->setValue("Address", QVariant());
    // The emptied address serves as a marker: a second lookup of the supplier would write 1 Mill
    // Road into it again.
    emit bill->supplierEdit->editingFinished();
    EXPECT_TRUE(bill->dtsMain->value("Address").isNull());
}

TEST_F(BillWindowParts, ABarcodeScannedTwiceInTheBoxMakesOneLineOfTwoAtTheSuppliersPrice)
{
    ASSERT_TRUE(bill->findChild<QWidget*>("pnlBarcodeInput"));
    for (int i = 0; i < 2; ++i) {
        // The text is set again on each pass, so the test does not depend on what the box holds
        // after a scan.
        bill->suiEdtBarcode->setText("6900001");
        QTest::keyClick(bill->suiEdtBarcode, Qt::Key_Return);
    }
    EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->messages().join('|').toStdString();
    EXPECT_EQ(bill->dtsDetail->valueAt(0, bill->dtsDetail->fieldIndex("GoodsNo")).toString(), "1111000001");
    EXPECT_EQ(line(0, "Quantity"), D("2"));
    EXPECT_EQ(line(0, "Price"), D("6"));
    EXPECT_EQ(line(0, "Amount"), D("12"));
    // Still no goods in the second row: the second scan raised the quantity of the first line from
    // 1 to 2 and took no line of its own.
    EXPECT_TRUE(bill->dtsDetail->valueAt(1, bill->dtsDetail->fieldIndex("GoodsNo")).isNull());
    EXPECT_EQ(bill->afterFills, 1);   // the window's own hook ran for the one line filled
}

TEST_F(BillWindowParts, ATypedGoodsCodeOnALineFillsItThroughTheWindow)
{
    // setValue writes to the current line, so the first line is made current and put into edit
    // before the code is entered.
    bill->dtsDetail->first();
    bill->dtsDetail->edit();
    // Changing the field is all it takes to start the fill; no key or button is involved. The
    // quantity becomes 1, which gives the amount of 1 x 6 = 6.
    bill->dtsDetail->setValue("GoodsCode", "g001");
    EXPECT_EQ(modalShown, 0);
    EXPECT_EQ(bill->dtsDetail->value("GoodsName").toString(), "Blue Pen");
    EXPECT_EQ(bill->dtsDetail->value("Unit").toString(), "box");
    EXPECT_EQ(line(0, "Quantity"), D("1"));
    EXPECT_EQ(line(0, "Amount"), D("6"));
    EXPECT_EQ(bill->afterFills, 1);
}

TEST_F(BillWindowParts, TheBarcodeBoxOutsideEntryRefuses)
{
    // SetUp left the window in entry, so entry has to be cancelled first for the scan to be
    // refused.
    bill->bCancelExecute();
    bill->suiEdtBarcode->setText("6900001");
    QTest::keyClick(bill->suiEdtBarcode, Qt::Key_Return);
    EXPECT_EQ(boxes->messages(), QStringList{TranslateText("单据不在编辑状态")});
}

} // namespace
