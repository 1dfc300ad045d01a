// Every list and document window of the counter prints its default print-out, chosen in
// its print menu as the clerk does, to a readable page: written as PDF, the page holds
// the window's caption and the text of a row it shows.
#include "BaseDataTest.h"
#include "ListWindows.h"
#include "MenuClicks.h"
#include "PdfText.h"
#include "QTOnOverLog.h"
#include "QTSaleCheck.h"
#include "QTSaleOrder.h"
#include "ReportEngine.h"
#include "ReportHooks.h"
#include "ReportOutput.h"
#include "Root.h"
#include "SelectStore.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <memory>

using namespace report;

namespace {

// pdftotext lays texts out with blanks of its own: compare without any.
QString Squeezed(QString s)
{
    // This strips every blank, line breaks included, so the expected 矿泉水550ml matches the seeded
    // 矿泉水 550ml. Both sides of a comparison must pass through here, or a blank left on one side
    // makes it fail.
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    return s;
}

// One row of the test table. The window comes as a factory rather than an object, because the
// table is built while gtest registers the tests, before SetUp has seeded a database for a window
// to read.
struct PrintCase {
    const char* window;
    // The window, shown; the print menu is loaded when it shows.
    std::function<std::unique_ptr<TfrmRoot>()> open;
    // The name is looked up among the QActions of the print menu. When it is empty the test builds
    // the name itself, from the default report number stored for the window's module.
    const char* item;       // object name of the print-menu item ("" : the default template)
    const char* rowText;    // a value of one of its rows, as printed
};

// Gives null for a class name that the list window table does not hold; the test asserts on that
// before it touches the window.
std::unique_ptr<TfrmRoot> ListOf(const char* className)
{
    const ListWindowRow* row = FindListWindowRow(QLatin1String(className));
    if (!row)
        return nullptr;
    std::unique_ptr<TfrmRoot> w(CreateListWindow(*row, nullptr));
    w->show();
    return w;
}

template <class Window>
std::unique_ptr<TfrmRoot> Shown()
{
    auto w = std::make_unique<Window>();
    w->show();
    return w;
}

// The position in this list is the test parameter. The list is a local static, so it exists as
// soon as the suite instantiation asks for its size, whatever the order of initialisation, and
// later calls get the same rows.
const QList<PrintCase>& Cases()
{
    static const QList<PrintCase> cases = {
        {"TfrmShopInfo", [] { return ListOf("TfrmShopInfo"); }, "PmDefaultList", "中山路店"},
        {"TfrmShopTemInfo", [] { return ListOf("TfrmShopTemInfo"); }, "PmDefaultList", "饮料柜"},
        {"TfrmCashierInfo", [] { return ListOf("TfrmCashierInfo"); }, "PmDefaultList", "赵敏"},
        {"TfrmCardsInfo", [] { return ListOf("TfrmCardsInfo"); }, "PmDefaultList", "CZ0001"},
        {"TfrmCardDiscount", [] { return ListOf("TfrmCardDiscount"); }, "PmDefaultList", "95.5"},
        {"TfrmAddCardAmount", [] { return ListOf("TfrmAddCardAmount"); }, "PmDefaultList", "120.00"},
        {"TfrmQTOnOverLog", [] { return Shown<TfrmQTOnOverLog>(); }, "PmDefaultList", "JB-0001"},
        {"TfrmQTSaleCheck", [] { return Shown<TfrmQTSaleCheck>(); }, "PmDefaultList", "矿泉水550ml"},
        {"TfrmQTSaleOrder",
         [] {
             // The sale number is set before show(), so that the window opens on LS-0001 and has
             // rows to print.
             auto w = std::make_unique<TfrmQTSaleOrder>();
             w->strMTableIDValue = QStringLiteral("LS-0001");
             w->show();
             return std::unique_ptr<TfrmRoot>(std::move(w));
         },
         "", "绿茶500ml"},
    };
    return cases;
}

class CounterPrints : public testsupport::BaseDataTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
        InstallBaseDataWindows();
        RootHooks() = TRootHooks();
        InstallReportHooks();
        // Whichever of the two outputs the print path takes, the report is collected in shown,
        // where the test can write it to a PDF itself. The lambdas hold this, so TearDown has to
        // remove them before the fixture goes.
        SetReportOutputHooks({[this](const PreparedReport& r) { shown << r; }, [this](const PreparedReport& r) { shown << r; }});
        GPrintPreview = false;
        // The rows refer to each other by key (counter to shop, shop to store, sale to cashier),
        // and their sums agree: 10 x 1.35 = 13.50 and 5 x 2.96 = 14.80 make the sale's 28.30, and
        // the card's 200 plus 120 makes its 320.
        ExecPlain(db(),
                  "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit) values "
                  "('G1', 'SP001', '矿泉水 550ml', '瓶'), ('G2', 'SP002', '绿茶 500ml', '瓶');"
                  "insert into JBStore (StoreNo, StoreCode, StoreName) values ('W1', 'MD01', '中山路门店');"
                  "insert into QTShop (ShopNo, ShopCode, ShopNAme, StoreNo) values ('P1', '01', '中山路店', 'W1');"
                  "insert into QTShopTem (ShopTemNo, ShopTemCode, ShopTemName, ShopNo) values ('T1', 'G01', '饮料柜', 'P1');"
                  "insert into QTCashier (CashierNo, CashierCode, CashierName, Password, ShopNo) values "
                  "('C1', '01', '赵敏', 'x', 'P1');"
                  "insert into QTCards (CardNo, CardsCode, HolderNAme, CardType, SalesType, Amount) values "
                  "('K1', 'CZ0001', '周杰', '储值卡', '会员价', 320);"
                  "insert into QTCardDiscount (IntegralNo, DownAmount, UpAmount, Discount) values ('D1', 1000, 4999, 95.5);"
                  "insert into QTADDCardAmount (AddCardNo, CardsCode, EndAmount, Amount, AddDate, Operator) values "
                  "('A1', 'CZ0001', 200, 120, localtimestamp, '系统管理员');"
                  "insert into QTOnOverORder (OrderNo, ShopNo, CashierNo, OnTime, OverTime, GetAmount) values "
                  "('JB-0001', 'P1', 'C1', localtimestamp, localtimestamp, 50);"
                  // An open sale of goods without stock: the data check lists it.
                  "insert into QTSaleORder (OrderNo, OrderDate, ShopNo, StoreNo, CashierNo, Operator, Amount, RealAmount, "
                  "TotalFlag) values ('LS-0001', localtimestamp, 'P1', 'W1', 'C1', '赵敏', 28.30, 28.30, 0);"
                  "insert into QTSaleOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Discount, Amount) values "
                  "('LS-0001', 1, 'G1', 10, 1.35, 100, 13.50), ('LS-0001', 2, 'G2', 5, 2.96, 100, 14.80)");
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        SetReportOutputHooks({});
        RootHooks() = TRootHooks();
        BaseDataTest::TearDown();
    }

    QList<PreparedReport> shown;
    QTemporaryDir dir;
};

TEST_P(CounterPrints, TheDefaultPrintOutShowsTheCaptionAndTheRows)
{
    const PrintCase& c = Cases().at(GetParam());
    SCOPED_TRACE(c.window);
    std::unique_ptr<TfrmRoot> w = c.open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(boxes->messages().isEmpty()) << qPrintable(boxes->messages().join('|'));
    QString itemName = QLatin1String(c.item);
    if (itemName.isEmpty()) {
        // The module number is read from the open window, so this lookup can only follow open().
        // If several reports are marked default, the lowest number wins.
        const QString reportNo = ScalarQuery(db(), "select ReportNo from XTReport where ModuleNo = ? and IsDefault = 1 order by ReportNo limit 1",
                                             {w->ModuleNo()})
                                     .toString();
        ASSERT_FALSE(reportNo.isEmpty()) << "no default print-out";
        itemName = QStringLiteral("Pm") + reportNo;
    }
    // Checked before the click, so that a missing menu item is reported by its name and not as a
    // click that failed.
    ASSERT_NE(w->suiPrintMenu->findChild<QAction*>(itemName), nullptr) << qPrintable(itemName);
    // Chosen as a clerk chooses it: the print button clicked, then the item in its menu.
    QAbstractButton* printButton = testsupport::MenuButton(w.get(), w->suiPrintMenu);
    ASSERT_NE(printButton, nullptr) << "no print button";
    ASSERT_TRUE(testsupport::ClickMenuItem(printButton, [&](const QAction* a) { return a->objectName() == itemName; }));
    ASSERT_TRUE(boxes->messages().isEmpty()) << qPrintable(boxes->messages().join('|'));
    // None would mean the click never reached the output hooks, two that one click printed twice.
    ASSERT_EQ(shown.size(), 1);

    // Named after the window, so copies kept from different cases do not collide in one folder.
    // QFile::copy does not overwrite: a copy from an earlier run has to be removed to see the new
    // one.
    const QString pdf = dir.filePath(QLatin1String(c.window) + QStringLiteral(".pdf"));
    QString error;
    ASSERT_TRUE(WriteReportPdf(shown.first(), pdf, &error)) << qPrintable(error);
    // The pages, to look at.
    if (const QString keep = qEnvironmentVariable("BRIMTEK_COUNTER_PRINT_DIR"); !keep.isEmpty())
        QFile::copy(pdf, QDir(keep).filePath(QFileInfo(pdf).fileName()));
    // The few seeded rows must fit on one page; the page text expected below, page 1 of 1, depends
    // on the same count.
    EXPECT_EQ(testsupport::PdfPages(pdf), 1);
    const QString text = Squeezed(testsupport::PdfText(pdf));
    EXPECT_TRUE(text.contains(Squeezed(w->windowTitle()))) << qPrintable(text);
    EXPECT_TRUE(text.contains(Squeezed(QString::fromUtf8(c.rowText)))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("第1页共1页"))) << qPrintable(text);
    w->close();
}

// The range excludes its end: nine cases give the parameters 0 to 8, so a row added to the table
// is tested without a change here.
INSTANTIATE_TEST_SUITE_P(EveryWindow, CounterPrints, ::testing::Range(0, int(Cases().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // gtest wants unique names of letters, digits and underscores, so a
                             // window can stand in the table only once.
                             return std::string(Cases().at(info.param).window);
                         });

} // namespace
