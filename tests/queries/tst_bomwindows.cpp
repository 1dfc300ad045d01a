// The bill-of-materials windows as a clerk uses them: the list's tree over two levels
// with quantities and units, narrowed by the finished goods' code typed into its filter;
// the details of a node, the cost hidden without "CostPriceView"; keeping a bill in the
// component editor by typing codes and quantities into its grid and saving it, a goods
// named twice and a goods made of itself refused with what was typed kept; a leaf and a
// clerk without the edit right refused; the printout of the expansion; the reverse listing.
#include "BaseData.h"
#include "DataSet.h"
#include "Decimal.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "Language.h"
#include "QrySCBom.h"
#include "QtTestMain.h"
#include "QueriesInstall.h"
#include "QueryPeriods.h"
#include "RecordingMessageBoxes.h"
#include "ReportHooks.h"
#include "ReportOutput.h"
#include "RootReport.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "../docwindows/GridTyping.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

namespace {

// P (a kit) is made of 2 A and 0.5 B; A of 4 C. D is not part of anything; E is stopped.
const char* const kGoods =
    "insert into JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode) values ('T1', 't1', '成品类', 0, 'T1');"
    "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, GoodsTypeNo, CostPrice, CombineFlag, StopFlag) values "
    "('P', 'KIT-01', '工具套装', 'S1', '套', 'T1', 30, 1, 0), ('A', 'PART-A', '扳手', 'M8', '把', 'T1', 5, 1, 0),"
    "('B', 'PART-B', '胶带', '', '米', 'T1', 2, 1, 0), ('C', 'PART-C', '钢材', '', 'kg', 'T1', 1, 1, 0),"
    "('D', 'PART-D', '螺丝', 'M3', '个', 'T1', 0.1, 1, 0), ('E', 'PART-E', '旧件', '', '个', 'T1', 1, 1, 1);"
    "insert into JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate) values ('P', 'A', 2, 0), ('P', 'B', 0.5, 1), ('A', 'C', 4, 0);"
    "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', 's1', '总仓'), ('S2', 's2', '分仓');"
    "insert into CKCurrStore (GoodsNo, StoreNo, Quantity, CostPrice) values ('A', 'S1', 10, 5), ('A', 'S2', 30, 6)";

QStringList texts(const QTreeWidgetItem* item)
{
    QStringList out{item->text(0)};
    for (int i = 0; i < item->childCount(); ++i)
        for (const QString& t : texts(item->child(i)))
            out << QStringLiteral("  ") + t;
    return out;
}

} // namespace

class TestBomWindows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void treeShowsEveryLevelAndNarrowsToTheTypedCode_data();
    void treeShowsEveryLevelAndNarrowsToTheTypedCode();
    void nodeDetailsHideTheCostWithoutTheRight_data();
    void nodeDetailsHideTheCostWithoutTheRight();
    void componentsTypedIntoTheGridAreSaved();
    void refusedBillsKeepWhatWasTyped_data();
    void refusedBillsKeepWhatWasTyped();
    void maintenanceRefused_data();
    void maintenanceRefused();
    void printsTheExpansion();
    void reverseListingGoesUpwards();

private:
    QSqlDatabase& db() { return dm->PADOConnetion1; }
    QString scalar(const QString& sql) { return ScalarQuery(db(), sql).toString(); }
    std::unique_ptr<TfrmSCBom> openList()
    {
        std::unique_ptr<TfrmRootReport> w(CreateQueryWindow(QStringLiteral("TfrmSCBom"), nullptr));
        auto* list = qobject_cast<TfrmSCBom*>(w.get());
        if (!list)
            return nullptr;
        w.release();
        list->show();
        return std::unique_ptr<TfrmSCBom>(list);
    }
    static QTreeWidgetItem* node(TfrmSCBom& w, const QString& goodsNo)
    {
        QTreeWidgetItemIterator it(w.suitreeBase);
        for (; *it; ++it)
            if ((*it)->data(0, BomSelfIdRole).toString() == goodsNo)
                return *it;
        return nullptr;
    }
    static void clickNode(TfrmSCBom& w, QTreeWidgetItem* item)
    {
        QVERIFY(item);
        w.suitreeBase->scrollToItem(item);
        const QRect r = w.suitreeBase->visualItemRect(item);
        QTest::mouseClick(w.suitreeBase->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(w.suitreeBase->currentItem(), item);
    }
    // The editor opened by "物料清单维护" runs `act` inside it; true when it was shown.
    bool maintain(TfrmSCBom& w, const std::function<void(TfrmSetBom&)>& act)
    {
        bool shown = false;
        BaseDataModalRunner() = [&](QDialog* dialog) {
            auto* editor = qobject_cast<TfrmSetBom*>(dialog);
            if (!editor)
                return 0;
            shown = true;
            editor->show();
            act(*editor);
            return editor->result();
        };
        QTest::mouseClick(w.suiButton1, Qt::LeftButton);
        BaseDataModalRunner() = [](QDialog* dialog) { return dialog->exec(); };
        return shown;
    }
    QString bill(const char* goods)
    {
        return scalar(QStringLiteral("select coalesce(string_agg(CGoodsNo || ' ' || trim_scale(Quantity) || ' ' || "
                                     "trim_scale(coalesce(LoseRate, 0)), ', ' order by CGoodsNo), '') "
                                     "from JBGoodsCombine where GoodsNo = '%1'")
                          .arg(QLatin1String(goods)));
    }

    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
    QList<report::PreparedReport> printed;
};

void TestBomWindows::init()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    testsupport::LogInOperator(db(), "001", "001", true);
    GLanguageFlag = 0;
    ExecPlain(db(), kGoods);
    InstallDocumentWindows();
    InstallQueryWindows();
    printed.clear();
    InstallReportHooks();
    report::SetReportOutputHooks({[this](const report::PreparedReport& r) { printed << r; }, [this](const report::PreparedReport& r) { printed << r; }});
    GPrintPreview = true;
}

void TestBomWindows::cleanup()
{
    BaseDataModalRunner() = [](QDialog* dialog) { return dialog->exec(); };
    report::SetReportOutputHooks({});
    GPrintPreview = false;
    GLanguageFlag = 0;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

void TestBomWindows::treeShowsEveryLevelAndNarrowsToTheTypedCode_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("Chinese") << 0;
    QTest::newRow("English") << 1;
}

// Every goods with a bill is a top node (A also inside P); a component's node names its
// quantity and unit. A cyclic bill ends.
void TestBomWindows::treeShowsEveryLevelAndNarrowsToTheTypedCode()
{
    QFETCH(int, language);
    GLanguageFlag = language;
    ExecPlain(db(), "insert into JBGoodsCombine (GoodsNo, CGoodsNo, Quantity) values ('C', 'A', 1)");
    auto w = openList();
    QVERIFY(w);
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    QVERIFY(w->pnlReport->isHidden());
    QVERIFY(!w->toolButtonVisible(w->suitbAdd));
    QVERIFY(!w->toolButtonVisible(w->bbtCC));
    QVERIFY(w->toolButtonVisible(w->suitbPrint));
    QCOMPARE(w->suitreeBase->topLevelItemCount(), 3);
    QStringList all;
    for (int i = 0; i < w->suitreeBase->topLevelItemCount(); ++i)
        all << texts(w->suitreeBase->topLevelItem(i));
    QCOMPARE(all, (QStringList{"工具套装 S1", "  扳手 M8  2 把", "    钢材  4 kg", "      扳手 M8  1 把", "  胶带  0.5 米",
                               "扳手 M8", "  钢材  4 kg", "    扳手 M8  1 把",
                               "钢材", "  扳手 M8  1 把", "    钢材  4 kg"}));
    QCOMPARE(w->intTreeIndex, all.size());
    // The finished goods' code typed into "成品编号", the query button: that kit alone.
    auto* code = qobject_cast<QLineEdit*>(w->filterControl(QStringLiteral("GoodsCode")));
    QVERIFY(code);
    QCOMPARE(code->objectName(), QStringLiteral("suiEdtOrderNo"));
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("kit"));
    QTest::mouseClick(w->suiBtQuery, Qt::LeftButton);
    QCOMPARE(w->suitreeBase->topLevelItemCount(), 1);
    QCOMPARE(texts(w->suitreeBase->topLevelItem(0)).size(), 5);
    QCOMPARE(w->suitreeBase->currentItem(), w->suitreeBase->topLevelItem(0));
}

void TestBomWindows::nodeDetailsHideTheCostWithoutTheRight_data()
{
    QTest::addColumn<bool>("granted");
    QTest::newRow("with the right") << true;
    QTest::newRow("without the right") << false;
}

// A component's node: its goods, the stock over both stores, the quantity it goes in with.
void TestBomWindows::nodeDetailsHideTheCostWithoutTheRight()
{
    QFETCH(bool, granted);
    ExecPlain(db(), "insert into XTModule (ModuleId, ModuleNo, ModuleName, IsMain) values (9301, 'CostPriceView', 'Cost', 0);"
                    "insert into JBUser (UserNo, UserCode, UserName, SystemFlag) values ('T02', 'clerk', 'Clerk', 0);"
                    "insert into XTOPRight (UserNo, RightTypeNo, ModuleId) "
                    "select 'T02', 1, ModuleId from XTModule where ModuleNo = 'frmSCBom'");
    if (granted)
        ExecPlain(db(), "insert into XTOPRight (UserNo, RightTypeNo, ModuleId) values ('T02', 1, 9301)");
    testsupport::LogInOperator(db(), "T02", "clerk", false);
    auto w = openList();
    QVERIFY(w);
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    clickNode(*w, node(*w, "A"));
    QCOMPARE(w->lblGoodsCode->text(), QStringLiteral("PART-A"));
    QCOMPARE(w->lblGoodsName->text(), QStringLiteral("扳手"));
    QCOMPARE(w->lblModel->text(), QStringLiteral("M8"));
    QCOMPARE(w->lblBaseUnit->text(), QStringLiteral("把"));
    QCOMPARE(w->lblGoodsType->text(), QStringLiteral("成品类"));
    QCOMPARE(w->lblStoreQty->text(), QStringLiteral("40"));
    // The first A is P's component, twice per kit; the stock's value per unit: 230 / 40.
    QCOMPARE(w->lblCQuantity->text(), QStringLiteral("2"));
    QCOMPARE(w->lblCostPrice->text(), granted ? QStringLiteral("5.75") : QStringLiteral("******"));
}

// P's bill kept by typing: B's quantity changed, A's line emptied and removed, D typed by
// its code and E (stopped) not found; the tree shows the new bill at once.
void TestBomWindows::componentsTypedIntoTheGridAreSaved()
{
    auto w = openList();
    clickNode(*w, w->suitreeBase->topLevelItem(0));
    QCOMPARE(w->lblGoodsCode->text(), QStringLiteral("KIT-01"));
    const bool shown = maintain(*w, [&](TfrmSetBom& e) {
        QCOMPARE(e.lblGoodsCode->text(), QStringLiteral("KIT-01"));
        QCOMPARE(e.lblGoodsName->text(), QStringLiteral("工具套装"));
        TBrimGrid* g = e.dbgGoodsCombine;
        // Two lines and the empty one to type into.
        QCOMPARE(e.dtsGoodsCombine->recordCount(), 3);
        QVERIFY(testsupport::TypeIntoCell(g, 1, QStringLiteral("Quantity"), QStringLiteral("1.5")));
        QVERIFY(testsupport::TypeIntoCell(g, 2, QStringLiteral("GoodsCode"), QStringLiteral("part-d")));
        QCOMPARE(e.dtsGoodsCombine->valueAt(2, e.dtsGoodsCombine->fieldIndex("GoodsName")).toString(), QStringLiteral("螺丝"));
        QCOMPARE(e.dtsGoodsCombine->recordCount(), 4);
        QVERIFY(testsupport::TypeIntoCell(g, 2, QStringLiteral("Quantity"), QStringLiteral("12")));
        QVERIFY(testsupport::TypeIntoCell(g, 2, QStringLiteral("LoseRate"), QStringLiteral("5")));
        // A's line goes by "删除行".
        g->setCurrentIndex(testsupport::GridCell(g, 0, QStringLiteral("GoodsCode")));
        e.N1->trigger();
        QCOMPARE(e.dtsGoodsCombine->recordCount(), 3);
        QTest::mouseClick(e.suiButton1, Qt::LeftButton);
    });
    QVERIFY(shown);
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(bill("P"), QStringLiteral("B 1.5 1, D 12 5"));
    QCOMPARE(texts(w->suitreeBase->topLevelItem(0)), (QStringList{"工具套装 S1", "  胶带  1.5 米", "  螺丝 M3  12 个"}));
}

void TestBomWindows::refusedBillsKeepWhatWasTyped_data()
{
    QTest::addColumn<QString>("goods");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("staysOpen");
    QTest::newRow("named twice") << "P" << "part-b" << "【胶带】已存在！" << false;
    // A is in P's bill; C's bill made of P would make P of itself.
    QTest::newRow("made of itself") << "A" << "kit-01" << "【工具套装】由本商品组成，不能作为其物料！" << true;
}

void TestBomWindows::refusedBillsKeepWhatWasTyped()
{
    QFETCH(QString, goods);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(bool, staysOpen);
    auto w = openList();
    const QString before = bill(goods == "P" ? "P" : "A");
    clickNode(*w, node(*w, goods));
    bool stillOpen = false;
    QVERIFY(maintain(*w, [&](TfrmSetBom& e) {
        const int blank = e.dtsGoodsCombine->recordCount() - 1;
        QVERIFY(testsupport::TypeIntoCell(e.dbgGoodsCombine, blank, QStringLiteral("GoodsCode"), typed));
        QTest::mouseClick(e.suiButton1, Qt::LeftButton);
        stillOpen = e.isVisible() && !e.blnOK;
        e.reject();
    }));
    QCOMPARE(boxes->messages(), QStringList{message});
    // A twice is refused while typing (the line empties); a circle when saving, the
    // dialog open with what was typed.
    QCOMPARE(stillOpen, staysOpen);
    QCOMPARE(bill(goods == "P" ? "P" : "A"), before);
}

void TestBomWindows::maintenanceRefused_data()
{
    QTest::addColumn<bool>("clerk");
    QTest::addColumn<QString>("goods");
    QTest::addColumn<QString>("message");
    QTest::newRow("a leaf") << false << "B" << "该商品不包含物料，不能进行物料清单维护";
    QTest::newRow("no edit right") << true << "P" << "对不起，您没有权限使用该功能，请与后台管理员联系";
}

void TestBomWindows::maintenanceRefused()
{
    QFETCH(bool, clerk);
    QFETCH(QString, goods);
    QFETCH(QString, message);
    if (clerk) {
        ExecPlain(db(), "insert into JBUser (UserNo, UserCode, UserName, SystemFlag) values ('T02', 'clerk', 'Clerk', 0);"
                        "insert into XTOPRight (UserNo, RightTypeNo, ModuleId) "
                        "select 'T02', 1, ModuleId from XTModule where ModuleNo = 'frmSCBom'");
        testsupport::LogInOperator(db(), "T02", "clerk", false);
    }
    auto w = openList();
    clickNode(*w, node(*w, goods));
    QVERIFY(!maintain(*w, [](TfrmSetBom&) {}));
    QCOMPARE(boxes->messages(), QStringList{message});
}

// The default printout: the expansion of the kits the filter names, each under its kit.
void TestBomWindows::printsTheExpansion()
{
    auto w = openList();
    auto* code = qobject_cast<QLineEdit*>(w->filterControl(QStringLiteral("GoodsCode")));
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("KIT"));
    QTest::mouseClick(w->suiBtQuery, Qt::LeftButton);
    QAction* item = nullptr;
    for (QAction* a : w->suiPrintMenu->actions())
        if (a->text() == QStringLiteral("物料清单"))
            item = a;
    QVERIFY(item);
    w->PrintMenuClick(item);
    QVERIFY2(boxes->messages().isEmpty(), qPrintable(boxes->messages().join('|')));
    QCOMPARE(printed.size(), 1);
    QCOMPARE(w->dtsPrintBom->recordCount(), 3);
    const QString page = printed.first().pageTexts(0).join(QLatin1Char('\n'));
    for (const char* text : {"物料清单", "成品：KIT-01  工具套装", "PART-C", "钢材", "0.5"})
        QVERIFY2(page.contains(QString::fromUtf8(text)), text);
}

// The goods C goes into, over every level: A per 4, the kit per 8.
void TestBomWindows::reverseListingGoesUpwards()
{
    std::unique_ptr<TfrmRootReport> w(CreateQueryWindow(QStringLiteral("TfrmSCCBOM"), nullptr));
    QVERIFY(w);
    w->show();
    auto* code = qobject_cast<QLineEdit*>(w->filterControl(QStringLiteral("GoodsCode")));
    QVERIFY(code);
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("part-c"));
    QTest::keyClick(w.get(), Qt::Key_F5);
    QStringList rows;
    for (int r = 0; r < w->rowCount(); ++r)
        rows << w->value(r, "PGoodsCode").toString() + " " + w->value(r, "Level").toString() + " "
                    + Decimal::fromVariant(w->value(r, "TotalQuantity")).normalized().toNormalizedString();
    QCOMPARE(rows, (QStringList{"PART-A 1 4", "KIT-01 2 8"}));
    QVERIFY(!w->toolButtonVisible(w->suitbAdd));
}

BRIMTEK_QTEST_MAIN(TestBomWindows)
#include "tst_bomwindows.moc"
