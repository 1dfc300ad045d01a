// The goods price grid and the cost recomputation dialog over a fresh account set: the
// grid's layout (read-only identity columns, number-only price cells, its tool bar and
// query panel), "保 存" writing both edited goods in one step or nothing at all, rows
// without a goods number or code never written; the dialog refusing an operator who is
// no system user, changing nothing on No, recomputing on Yes and rolling back a failed
// run with its reason; both windows reached through their menu commands.
#include "DataSet.h"
#include "DataSetModel.h"
#include "../docwindows/GridTyping.h"
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "Main/MainCommands.h"
#include "QtTestMain.h"
#include "QueriesInstall.h"
#include "RecordingMessageBoxes.h"
#include "Rights.h"
#include "RootReport.h"
#include "SetGoodsPrice.h"
#include "SqlUtil.h"
#include "TestServer.h"
#include "stock/AdjCostPrice.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

class TestCostWindows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void priceGridLayout();
    void priceCellsTakeNumbersOnly();
    void savingWritesBothGoods();
    void closingAsksBeforeUnsavedEditsAreLost();
    void aFailingRowWritesNothingAndKeepsTheEdits();
    void savingIsRefusedWithoutTheRightOrInAnOlderSet_data();
    void savingIsRefusedWithoutTheRightOrInAnOlderSet();
    void rowsWithoutNumberOrCodeAreNeverWritten_data();
    void rowsWithoutNumberOrCodeAreNeverWritten();

    void recomputeDialog_data();
    void recomputeDialog();
    void recomputeQuestionInBothLanguages_data();
    void recomputeQuestionInBothLanguages();
    void menuCommandsOpenBothWindows();

private:
    QSqlDatabase& db() { return dm->PADOConnetion1; }
    QString scalar(const QString& sql)
    {
        const QVariant v = ScalarQuery(db(), sql);
        if (!v.isValid() || v.isNull())
            return QStringLiteral("null");
        bool ok = false;
        const Decimal d = Decimal::fromVariant(v, &ok);
        return ok ? d.normalized().toNormalizedString() : v.toString();
    }
    std::unique_ptr<TfrmSetGoodsPrice> openGrid()
    {
        auto w = std::unique_ptr<TfrmSetGoodsPrice>(
            qobject_cast<TfrmSetGoodsPrice*>(CreateQueryWindow(QStringLiteral("TfrmSetGoodsPrice"), nullptr)));
        if (w)
            w->show();
        return w;
    }
    // The grid's cell of a goods (by code) and a field, as the operator sees it.
    QModelIndex cell(TfrmSetGoodsPrice& w, const char* code, const char* field)
    {
        QAbstractItemModel* m = w.dbgReport->model();
        const int column = w.dtsRows->fieldIndex(QString::fromLatin1(field));
        const int codeColumn = w.dtsRows->fieldIndex(QStringLiteral("GoodsCode"));
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, codeColumn).data(DataSetModel::RawValueRole).toString() == QLatin1String(code))
                return m->index(r, column);
        return {};
    }
    bool type(TfrmSetGoodsPrice& w, const char* code, const char* field, const char* text)
    {
        const QModelIndex i = cell(w, code, field);
        return i.isValid() && w.dbgReport->model()->setData(i, QString::fromLatin1(text), Qt::EditRole);
    }

    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
};

void TestCostWindows::init()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    testsupport::LogInOperator(db(), "001", "001", true);
    GLanguageFlag = 0;
    InstallDocumentWindows();
    InstallQueryWindows();
    ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, BRefPrice, SRefPrice, CostPrice) values "
                    "('G1', 'A001', '复印纸', '包', 4, 8, 1), ('G2', 'A002', '订书机', '个', 10, 15, 1), "
                    "('G3', 'A003', '回形针', '盒', null, null, 1)");
}

void TestCostWindows::cleanup()
{
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

// ---------------------------------------------------------------- the price grid

void TestCostWindows::priceGridLayout()
{
    auto w = openGrid();
    QVERIFY(w);
    QVERIFY(boxes->messages().isEmpty());
    QCOMPARE(w->dtsRows->recordCount(), 3);
    // Identity columns stay read-only, prices are typed into.
    const struct {
        const char* field;
        bool editable;
    } columns[] = {{"GoodsCode", false}, {"GoodsName", false}, {"BaseUnit", false}, {"Model", false},
                   {"BRefPrice", true},  {"SRefPrice", true},  {"SPriceLevel4", true}, {"BMemberPrice", true}};
    for (const auto& c : columns)
        QVERIFY2(bool(w->dbgReport->model()->flags(cell(*w, "A001", c.field)) & Qt::ItemIsEditable) == c.editable, c.field);
    QVERIFY(!w->priceFields().contains(QStringLiteral("GoodsName")));
    QVERIFY(w->priceFields().contains(QStringLiteral("SRefPrice")));
    // The tool bar: no period, refresh, explanation, print or export; "保 存" instead.
    for (QToolButton* b : {w->bbtCC, w->bbtBB, w->bbtAA, w->suitbPrint, w->suitbExcel})
        QVERIFY2(!w->toolButtonVisible(b), qPrintable(b->objectName()));
    QVERIFY(w->toolButtonVisible(w->tbC) && w->tbC->isEnabled());
    QCOMPARE(w->tbC->text(), QStringLiteral("保 存"));
    QVERIFY(w->pnlQueryExplain->isHidden());
    // The query panel: code and name, each "contains".
    QWidget* code = w->filterControl(QStringLiteral("GoodsCode"), 23);
    QWidget* name = w->filterControl(QStringLiteral("GoodsName"), 23);
    QVERIFY(code && name);
    QCOMPARE(code->objectName(), QStringLiteral("suiEdtOrderNo"));
    QCOMPARE(name->objectName(), QStringLiteral("suiEdit1"));
    w->setFilterText(name, QStringLiteral("订书"));
    w->suiBtQuery->click();
    QCOMPARE(w->dtsRows->recordCount(), 1);
    QCOMPARE(w->dbgReport->model()->rowCount(), 1);
    // A double click opens nothing.
    const int windows = int(QApplication::topLevelWidgets().size());
    w->dbgReportDblClick();
    QCOMPARE(int(QApplication::topLevelWidgets().size()), windows);
    QVERIFY(boxes->messages().isEmpty());
}

void TestCostWindows::priceCellsTakeNumbersOnly()
{
    auto w = openGrid();
    QVERIFY(w);
    // G3 has no price yet: its cell still takes a number and nothing else. The editor
    // is still open when "保 存" is pressed: what it holds is stored.
    const struct {
        const char* code;
        const char* stored;
    } cells[] = {{"A001", "G1:12.5000"}, {"A003", "G3:12.5000"}};
    for (const auto& c : cells) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);   // editors closed before
        const QModelIndex i = cell(*w, c.code, "SRefPrice");
        w->dbgReport->setCurrentIndex(i);
        w->dbgReport->edit(i);
        auto* editor = w->dbgReport->findChild<QLineEdit*>(QStringLiteral("numberEditor"));
        QVERIFY2(editor, c.code);
        editor->clear();
        QTest::keyClicks(editor, QStringLiteral("abc"));
        QCOMPARE(editor->text(), QString());
        QTest::keyClicks(editor, QStringLiteral("12x.5"));
        QCOMPARE(editor->text(), QStringLiteral("12.5"));
        boxes->clear();
        w->tbC->click();
        QCOMPARE(boxes->messages(), QStringList{QStringLiteral("保存成功")});
        QVERIFY(scalar("select string_agg(GoodsNo || ':' || coalesce(SRefPrice::text, '-'), ' ' order by GoodsNo) "
                       "from JBGoods").contains(QLatin1String(c.stored)));
    }
}

// Closing or querying again with a typed price not stored asks first; No keeps the
// window and the edit.
void TestCostWindows::closingAsksBeforeUnsavedEditsAreLost()
{
    auto w = openGrid();
    QVERIFY(w);
    QVERIFY(w->CloseQuery());
    QVERIFY(boxes->messages().isEmpty());
    QVERIFY(type(*w, "A001", "SRefPrice", "9.5"));
    boxes->clear();
    boxes->answerNext(mrNo);
    QVERIFY(!w->CloseQuery());
    QCOMPARE(boxes->messages(), QStringList{QStringLiteral("数据没有保存，确实要退出吗？")});
    QVERIFY(w->dtsRows->hasPendingChanges());
    boxes->answerNext(mrYes);
    QVERIFY(w->CloseQuery());
    // A new query asks too: No keeps the typed price, Yes reads the rows afresh.
    boxes->clear();
    boxes->answerNext(mrNo);
    w->suiBtQueryClick();
    QCOMPARE(boxes->messages(), QStringList{QStringLiteral("数据没有保存，确实要重新查询吗？")});
    QVERIFY(w->dtsRows->hasPendingChanges());
    boxes->answerNext(mrYes);
    w->suiBtQueryClick();
    QVERIFY(!w->dtsRows->hasPendingChanges());
    QVERIFY(type(*w, "A001", "SRefPrice", "9.5"));
    // Once stored, nothing is asked.
    w->tbC->click();
    boxes->clear();
    QVERIFY(w->CloseQuery());
    QVERIFY(boxes->messages().isEmpty());
}

void TestCostWindows::savingWritesBothGoods()
{
    auto w = openGrid();
    QVERIFY(w);
    QVERIFY(type(*w, "A001", "SRefPrice", "9.5"));
    QVERIFY(type(*w, "A002", "BRefPrice", "11"));
    QVERIFY(type(*w, "A002", "SPriceLevel1", "14.25"));
    w->tbC->click();
    QCOMPARE(boxes->messages(), QStringList{QStringLiteral("保存成功")});
    QCOMPARE(boxes->asked.first().seconds, 1);   // the box that closes itself
    QCOMPARE(scalar("select string_agg(GoodsNo || ':' || coalesce(BRefPrice::text, '-') || '/' || "
                    "coalesce(SRefPrice::text, '-') || '/' || coalesce(SPriceLevel1::text, '-'), ' ' order by GoodsNo) "
                    "from JBGoods"),
             QStringLiteral("G1:4.0000/9.5000/- G2:11.0000/15.0000/14.2500 G3:-/-/-"));
    QVERIFY(!w->dtsRows->hasPendingChanges());
    // Nothing left to write: a second save writes nothing and still succeeds.
    boxes->clear();
    w->tbC->click();
    QCOMPARE(boxes->messages(), QStringList{QStringLiteral("保存成功")});
}

void TestCostWindows::aFailingRowWritesNothingAndKeepsTheEdits()
{
    // The second goods' new price breaks a rule of the database.
    ExecPlain(db(), "alter table JBGoods add constraint price_cap check (SRefPrice < 1000)");
    auto w = openGrid();
    QVERIFY(w);
    QVERIFY(type(*w, "A001", "SRefPrice", "9.5"));
    QVERIFY(type(*w, "A002", "SRefPrice", "5000"));
    w->tbC->click();
    QCOMPARE(boxes->messages(), QStringList{QStringLiteral("保存失败")});
    QCOMPARE(scalar("select string_agg(GoodsNo || ':' || coalesce(SRefPrice::text, '-'), ' ' order by GoodsNo) from JBGoods"),
             QStringLiteral("G1:8.0000 G2:15.0000 G3:-"));
    // The edits are still in the window, and go through once the fault is mended.
    QCOMPARE(w->dtsRows->pendingChangeCount(), 2);
    QCOMPARE(cell(*w, "A002", "SRefPrice").data(DataSetModel::RawValueRole).value<Decimal>().toNormalizedString(),
             QStringLiteral("5000"));
    QVERIFY(type(*w, "A002", "SRefPrice", "500"));
    boxes->clear();
    w->tbC->click();
    QCOMPARE(boxes->messages(), QStringList{QStringLiteral("保存成功")});
    QCOMPARE(scalar("select string_agg(GoodsNo || ':' || coalesce(SRefPrice::text, '-'), ' ' order by GoodsNo) from JBGoods"),
             QStringLiteral("G1:9.5000 G2:500.0000 G3:-"));
}

// The save asks the operator's change right on the price window and the set's version
// before anything is written: typed into the grid, 保存, the box says why alone and
// the price stays as stored; the edit stays in the window.
void TestCostWindows::savingIsRefusedWithoutTheRightOrInAnOlderSet_data()
{
    QTest::addColumn<bool>("olderSet");
    QTest::addColumn<QString>("said");
    QTest::newRow("an operator without the change right") << false << NoRightText();
    QTest::newRow("the administrator in a set marked older") << true << OlderSetText();
}

void TestCostWindows::savingIsRefusedWithoutTheRightOrInAnOlderSet()
{
    QFETCH(bool, olderSet);
    QFETCH(QString, said);
    ExecPlain(db(), "update JBGoods set SRefPrice = 1.50 where GoodsNo = 'G1'");
    if (olderSet) {
        GSetOlderThanProgram = true;
    } else {
        // Every right of the window but the change right.
        testsupport::LogInOperator(db(), "002", "002", false);
        ExecPlain(db(), "insert into XTOPRight (UserNo, ModuleId, RightTypeNo) select '002', m.ModuleId, r.RightTypeNo "
                        "from XTModule m cross join XTSysRight r "
                        "where m.ModuleNo = 'frmSetGoodsPrice' and r.AsRightName <> 'bEdit'");
    }
    auto w = openGrid();
    QVERIFY(w);
    QVERIFY(boxes->messages().isEmpty());
    const int row = cell(*w, "A001", "SRefPrice").row();
    QVERIFY(testsupport::TypeIntoCell(w->dbgReport, row, QStringLiteral("SRefPrice"), QStringLiteral("1.77")));
    QVERIFY(w->tbC->isVisible() && w->tbC->isEnabled());
    QTest::mouseClick(w->tbC, Qt::LeftButton);
    QCOMPARE(boxes->messages(), QStringList{said});
    QCOMPARE(scalar("select SRefPrice from JBGoods where GoodsNo = 'G1'"), QStringLiteral("1.5"));
    QCOMPARE(w->dtsRows->pendingChangeCount(), 1);
    QCOMPARE(cell(*w, "A001", "SRefPrice").data(DataSetModel::RawValueRole).value<Decimal>().toNormalizedString(),
             QStringLiteral("1.77"));
}

void TestCostWindows::rowsWithoutNumberOrCodeAreNeverWritten_data()
{
    QTest::addColumn<QString>("blanked");
    QTest::newRow("no goods number") << QStringLiteral("GoodsNo");
    QTest::newRow("no goods code") << QStringLiteral("GoodsCode");
}

void TestCostWindows::rowsWithoutNumberOrCodeAreNeverWritten()
{
    QFETCH(QString, blanked);
    auto w = openGrid();
    QVERIFY(w);
    QVERIFY(type(*w, "A001", "SRefPrice", "9.5"));
    QVERIFY(type(*w, "A002", "SRefPrice", "99"));
    // The second row loses its number or code (a changed module statement could bring
    // such rows): it is neither written nor does it stop the other.
    QVERIFY(w->dtsRows->locate(QStringLiteral("GoodsNo"), QStringLiteral("G2")));
    w->dtsRows->edit();
    w->dtsRows->setValue(blanked, QVariant());
    w->dtsRows->post();
    w->tbC->click();
    QCOMPARE(boxes->messages(), QStringList{QStringLiteral("保存成功")});
    QCOMPARE(scalar("select string_agg(GoodsNo || ':' || GoodsCode || ':' || coalesce(SRefPrice::text, '-'), ' ' "
                    "order by GoodsNo) from JBGoods"),
             QStringLiteral("G1:A001:9.5000 G2:A002:15.0000 G3:A003:-"));
    // The grid shows only rows with both from then on.
    QCOMPARE(w->dtsRows->recordCount(), 2);
}

// ---------------------------------------------------------------- the recomputation

void TestCostWindows::recomputeDialog_data()
{
    QTest::addColumn<bool>("systemUser");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("failing");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("cost");   // G1's cost afterwards
    const QString question = QStringLiteral("重算成本后将更新为最新成本，旧成本将无法恢复！是否需要继续？");
    QTest::newRow("not a system operator") << false << mrYes << false
                                           << QStringList{QStringLiteral("对不起，只有系统管理员有该权限！")} << "1";
    QTest::newRow("No") << true << mrNo << false << QStringList{question} << "1";
    QTest::newRow("Yes") << true << mrYes << false << QStringList{question, QStringLiteral("重算成本完毕")} << "6";
    QTest::newRow("a statement fails") << true << mrYes << true
                                       << QStringList{question, QStringLiteral("重算成本失败！出错原因：no costing today")}
                                       << "1";
}

void TestCostWindows::recomputeDialog()
{
    QFETCH(bool, systemUser);
    QFETCH(int, answer);
    QFETCH(bool, failing);
    QFETCH(QStringList, messages);
    QFETCH(QString, cost);
    if (!systemUser)
        testsupport::LogInOperator(db(), "002", "002", false);
    ExecPlain(db(), "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', 's1', 'one');"
                    "insert into CKCurrStore (GoodsNo, StoreNo, Quantity) values ('G1', 'S1', 15);"
                    "insert into CKJHCheck (OrderNo, InOutTypeNo) values ('R1', 1), ('R2', 1), ('RT', 2);"
                    "insert into CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Amount) values "
                    "('R1', 1, 'G1', 10, 50), ('R2', 1, 'G1', 10, 70), ('RT', 1, 'G1', 5, 30);"
                    "insert into CKXSCheck (OrderNo, CKAmount) values ('X1', 0);"
                    "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) values "
                    "('X1', 1, 'G1', 2, 1, 2)");
    if (failing)
        ExecPlain(db(), "create function cost_closed() returns trigger language plpgsql as "
                        "$$ begin raise exception 'no costing today'; end $$;"
                        "create trigger cost_closed before update on CKXSCheckDetail for each row "
                        "execute function cost_closed()");
    TfrmAdjCostPrice d;
    d.show();
    QCOMPARE(d.windowTitle(), QStringLiteral("重算成本"));
    QCOMPARE(d.suiButton1->text(), QStringLiteral("开始重算"));
    boxes->answerNext(answer);
    d.suiButton1->click();
    QCOMPARE(boxes->messages(), messages);
    QCOMPARE(scalar("select CostPrice from JBGoods where GoodsNo = 'G1'"), cost);
    QCOMPARE(scalar("select coalesce(CostPrice, 1) from CKCurrStore"), cost);
    QCOMPARE(scalar("select CKAmount from CKXSCheck"), cost == QLatin1String("6") ? QStringLiteral("12") : QStringLiteral("0"));
    // The dialog stays open after a run; "取消" closes it.
    QVERIFY(d.isVisible());
    d.suiButton2->click();
    QVERIFY(!d.isVisible());
}

void TestCostWindows::recomputeQuestionInBothLanguages_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("question");
    QTest::newRow("Chinese") << 0 << QStringLiteral("重算成本后将更新为最新成本，旧成本将无法恢复！是否需要继续？");
    QTest::newRow("English") << 1
                             << QStringLiteral("After recalculation the costs are updated to the latest; the old costs "
                                               "cannot be recovered! Continue?");
}

void TestCostWindows::recomputeQuestionInBothLanguages()
{
    QFETCH(int, language);
    QFETCH(QString, question);
    GLanguageFlag = language;
    TfrmAdjCostPrice d;
    d.show();
    boxes->answerNext(mrNo);
    QTest::mouseClick(d.suiButton1, Qt::LeftButton);
    GLanguageFlag = 0;
    QCOMPARE(boxes->messages(), QStringList{question});
}

void TestCostWindows::menuCommandsOpenBothWindows()
{
    const struct {
        const char* command;
        const char* target;
    } commands[] = {{"N35", "TfrmAdjCostPrice"}, {"NJBSetGoodsPrice", "TfrmSetGoodsPrice"}};
    for (const auto& c : commands) {
        const MainCommand* m = FindMainCommand(QString::fromLatin1(c.command));
        QVERIFY(m);
        QCOMPARE(QString::fromUtf8(m->target), QString::fromLatin1(c.target));
        const WindowFactory make = WindowFactoryFor(QString::fromLatin1(c.target));
        QVERIFY2(make, c.target);
        std::unique_ptr<QWidget> w(make(nullptr, WindowHandOver{}));
        QVERIFY(w);
        QCOMPARE(w->objectName(), ModuleNameOfClass(QString::fromLatin1(c.target)));
    }
    QVERIFY(!MissingWindowClasses().contains(QStringLiteral("TfrmAdjCostPrice")));
    QVERIFY(!MissingWindowClasses().contains(QStringLiteral("TfrmSetGoodsPrice")));
}

BRIMTEK_QTEST_MAIN(TestCostWindows)
#include "tst_costwindows.moc"
