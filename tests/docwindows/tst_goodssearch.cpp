// "查找商品" (Ctrl+F) in the line grid: the first line whose goods code is the text typed,
// else the first whose name is; nothing found or nothing typed leaves the current line.
#include "ActionRun.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "DmBrim.h"
#include "Globals.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "RootOrderBill.h"
#include "SqlUtil.h"
#include "TestServer.h"

#include <QtTest>

// Drives the goods search through the window's own action over a scratch account set, with the
// text prompt replaced by a prepared answer. init() builds a new document with four filled lines
// and leaves row 5 current; a test then sets the probe's answer, sets off NQGoods by trigger or by
// key, and reads the current row back. Window, message-box recorder and databases are made afresh
// for each test, and cleanup() takes them down in dependency order.
class TfrmGoodsSearchProbe : public TfrmRootOrderBill {
public:
    TfrmGoodsSearchProbe() : TfrmRootOrderBill(QStringLiteral("frmBuyOrder"))
    {
        setDocumentKind(QStringLiteral("frmBuyOrder"));
        // The answer is handed over even when cancelling, so only the returned false tells the
        // window to ignore it.
        inputQuery = [this](const QString& title, const QString& label, QString& text) {
            asked << title + QLatin1Char('|') + label;
            text = answer;
            return !cancel;
        };
    }
    QString answer;
    bool cancel = false;
    QStringList asked;
};

class TestGoodsSearch : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void searchMakesTheFirstMatchingLineCurrent_data();
    void searchMakesTheFirstMatchingLineCurrent();
    void ctrlFAsksForTheGoods();

private:
    QSqlDatabase& db() { return dm->PADOConnetion1; }

    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
    std::unique_ptr<TfrmGoodsSearchProbe> w;
};

void TestGoodsSearch::init()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    testsupport::LogInOperator(db(), "001", "001", true);
    w = std::make_unique<TfrmGoodsSearchProbe>();
    w->show();
    RUN_ACTION(w->bAdd);
    QVERIFY(w->NQGoods->isVisible());
    // A line named like another line's code comes first; G2 is on two lines.
    const char* const lines[][2] = {{"X9", "G2"}, {"G2", "商品二"}, {"G1", "商品一"}, {"G2", "商品二"}};
    FieldSignalHold hold(*w->dtsDetail);
    for (int r = 0; r < 4; ++r) {
        w->dtsDetail->setRecNo(r);
        w->dtsDetail->edit();
        w->dtsDetail->setValue(QStringLiteral("GoodsCode"), QString::fromUtf8(lines[r][0]));
        w->dtsDetail->setValue(QStringLiteral("GoodsName"), QString::fromUtf8(lines[r][1]));
        w->dtsDetail->post();
    }
    // Row 5 matches none of the typed texts, and the expected hits are rows 1 and 2, so still
    // being here proves that the search moved nothing.
    w->dtsDetail->setRecNo(5);
    boxes->clear();
}

void TestGoodsSearch::cleanup()
{
    // w is null when init() stopped at a failed check. Qt drops a receiver's connections only in
    // the QObject destructor, after the derived parts are gone, so they are cut while the window
    // is still whole.
    if (w)
        w->dsDetail->disconnect(w.get());
    w.reset();
    // Closed after the window that uses it and before the scratch databases go; dm is released
    // last because db() reaches through it.
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

void TestGoodsSearch::searchMakesTheFirstMatchingLineCurrent_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<int>("expectedRow");
    // G2 is the name on row 0 and the code on rows 1 and 3; expecting 1 shows that all codes are
    // tried before any name.
    QTest::newRow("code before an earlier name") << "G2" << false << 1;
    QTest::newRow("code") << "G1" << false << 2;
    QTest::newRow("name") << "商品一" << false << 2;
    QTest::newRow("exact match only") << "g1" << false << 5;
    QTest::newRow("no match") << "ZZ" << false << 5;
    QTest::newRow("nothing typed") << "" << false << 5;
    // G1 alone would lead to row 2, so row 5 shows that the cancel was respected.
    QTest::newRow("cancelled") << "G1" << true << 5;
}

void TestGoodsSearch::searchMakesTheFirstMatchingLineCurrent()
{
    QFETCH(QString, typed);
    QFETCH(bool, cancel);
    QFETCH(int, expectedRow);
    w->answer = typed;
    w->cancel = cancel;
    w->NQGoods->trigger();
    QCOMPARE(w->asked, QStringList{QStringLiteral("查询 商品|请输入【商品编号】或【名称】")});
    QCOMPARE(w->dtsDetail->recNo(), expectedRow);
    QVERIFY(boxes->asked.isEmpty());
}

void TestGoodsSearch::ctrlFAsksForTheGoods()
{
    QCOMPARE(w->NQGoods->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    w->activateWindow();
    // A shortcut reaches its action only in an active window, so the key must wait for this.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->answer = QStringLiteral("G1");
    QTest::keyClick(w.get(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(w->asked.size(), 1);
    QCOMPARE(w->dtsDetail->recNo(), 2);
}

BRIMTEK_QTEST_MAIN(TestGoodsSearch)
#include "tst_goodssearch.moc"
