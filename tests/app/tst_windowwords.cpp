// The words a clerk reads in the windows, in both languages: the bar-code box of the
// documents, the lines' titles, the operators' buttons, the restore window's file box,
// the main window's caption and the texts that must show whole.
#include "BackupWindows.h"
#include "DmBrim.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "ReportHooks.h"
#include "RootOrder.h"
#include "SelectStore.h"
#include "StartUp.h"
#include "TestServer.h"
#include "ProgramTest.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

// Checks the words and captions shown in the program's real windows, in Chinese (language 0) and
// in English (language 1). A set is opened before each data row and closed after it. Within a row
// the language flag is set first, then the window is built, and its labels, headers, tool bar
// actions or title are compared with the row's texts. Document, operator and caption tests go
// through a main window and its commands, while the restore and backup windows are built directly.
// The windows are locals of the test functions, so they are gone before the set closes.
class TestWindowWords : public ProgramTest {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void documentsSpeakTheOperatorsLanguage_data();
    void documentsSpeakTheOperatorsLanguage();
    void settlementChoiceShowsWhole_data();
    void settlementChoiceShowsWhole();
    void operatorsRightsButton_data();
    void operatorsRightsButton();
    void restoreAsksForABackupFile_data();
    void restoreAsksForABackupFile();
    void mainCaptionNamesTheTabInTheLanguage_data();
    void mainCaptionNamesTheTabInTheLanguage();

private:
    // A main window shown and active, in the language given.
    std::unique_ptr<TfrmMain> showMain(int language);
};

void TestWindowWords::initTestCase()
{
    // Done once, ahead of every row, because the tests open their windows through runCommand.
    installWindows();
}

void TestWindowWords::init()
{
    QVERIFY(openSet());
}

void TestWindowWords::cleanup()
{
    closeSet();
}

// The caller owns the window and must keep the pointer while it uses anything runCommand returned.
std::unique_ptr<TfrmMain> TestWindowWords::showMain(int language)
{
    // Set before the window is built, so that its construction already finds the language. The
    // flag is global and stays set after the row, so each test sets its own.
    GLanguageFlag = language;
    auto main = std::make_unique<TfrmMain>();
    main->resize(1024, 740);
    main->show();
    QApplication::setActiveWindow(main.get());
    return main;
}

void TestWindowWords::documentsSpeakTheOperatorsLanguage_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<QString>("quantity");
    QTest::newRow("purchase order") << "NJHORder" << 0 << "条码：" << "数量：";
    QTest::newRow("purchase order, English") << "NJHORder" << 1 << "Barcode:" << "Qty:";
    QTest::newRow("sales order") << "NXSOrder" << 0 << "条码：" << "数量：";
    QTest::newRow("sales order, English") << "NXSOrder" << 1 << "Barcode:" << "Qty:";
    QTest::newRow("goods received") << "NCKBuyOrder" << 0 << "条码：" << "数量：";
    QTest::newRow("delivery, English") << "NCKSaleORder" << 1 << "Barcode:" << "Qty:";
    QTest::newRow("transfer") << "NCKMove" << 0 << "条码：" << "数量：";
}

void TestWindowWords::documentsSpeakTheOperatorsLanguage()
{
    QFETCH(QString, command);
    QFETCH(int, language);
    QFETCH(QString, barcode);
    QFETCH(QString, quantity);
    auto main = showMain(language);
    // The cast gives null both when the command opens nothing and when it opens a window of
    // another class, so the check below covers both.
    auto* w = qobject_cast<TfrmRootOrder*>(main->runCommand(command));
    QVERIFY(w);
    auto* lblBarcode = w->findChild<QLabel*>(QStringLiteral("lblBarcode"));
    auto* lblQty = w->findChild<QLabel*>(QStringLiteral("lblBarcodeQty"));
    QVERIFY(lblBarcode && lblQty);
    QCOMPARE(lblBarcode->text(), barcode);
    QCOMPARE(lblQty->text(), quantity);
    if (command == QLatin1String("NXSOrder")) {
        // The sales order's lines: the quantity delivered so far.
        QStringList titles;
        // Reads the titles from the model, not from the view, so a column counts wherever it
        // stands in the grid.
        QAbstractItemModel* model = w->dbgDetail->model();
        for (int c = 0; c < model->columnCount(); ++c)
            titles << model->headerData(c, Qt::Horizontal).toString();
        QVERIFY2(titles.contains(language == 0 ? QStringLiteral("出库数量") : QStringLiteral("Qty out")),
                 qPrintable(titles.join(u'|')));
    }
}

void TestWindowWords::settlementChoiceShowsWhole_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("width");
    // A main window of 1024 pixels, the screen of many a counter.
    QTest::newRow("sales order, English") << "NXSOrder" << 1 << 1024;
    QTest::newRow("purchase order, English") << "NJHORder" << 1 << 1024;
    QTest::newRow("sales order") << "NXSOrder" << 0 << 1024;
}

// Every box of the settlement choice shows its whole caption inside its group.
void TestWindowWords::settlementChoiceShowsWhole()
{
    QFETCH(QString, command);
    QFETCH(int, language);
    QFETCH(int, width);
    auto main = showMain(language);
    // Sized before the command runs, so the document is laid out at the row's width from the
    // start.
    main->resize(width, 700);
    auto* w = qobject_cast<TfrmRootOrder*>(main->runCommand(command));
    QVERIFY(w);
    auto* group = w->findChild<QWidget*>(QStringLiteral("grbSelectType"));
    QVERIFY(group);
    QTRY_VERIFY(group->isVisible());
    // A group can be visible while layout events are still queued. They are handled here, before
    // any geometry is read.
    QApplication::processEvents();
    for (const char* name : {"chkSelectStore", "chkSelectPay", "chkSelectPayNStore", "lblPreAmount", "lblRePayType"}) {
        auto* box = group->findChild<QWidget*>(QLatin1String(name));
        QVERIFY2(box, name);
        // The size hint is the width the whole caption asks for; a narrower box would cut it.
        QVERIFY2(box->width() >= box->sizeHint().width(), name);
        // The whole rectangle must lie inside: in a group 400 wide, a box at x 300 with width 120
        // ends at 420 and fails, though its own width is enough.
        QVERIFY2(group->contentsRect().contains(box->geometry()), name);
    }
    auto* payAndGoods = group->findChild<QCheckBox*>(QStringLiteral("chkSelectPayNStore"));
    // The width checks would also pass with a shortened caption, so the full wording is compared
    // as well.
    QCOMPARE(payAndGoods->text(), language == 0 ? QStringLiteral("货款结清") : QStringLiteral("Goods and payment settled"));
}

void TestWindowWords::operatorsRightsButton_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Chinese") << 0 << "权限";
    QTest::newRow("English") << 1 << "Rights";
}

void TestWindowWords::operatorsRightsButton()
{
    QFETCH(int, language);
    QFETCH(QString, caption);
    auto main = showMain(language);
    QWidget* w = main->runCommand(QStringLiteral("NXTUser"));
    QVERIFY(w);
    QStringList shown;
    // Gathers the action texts of all tool bars in the window, so the button may stand on any of
    // them.
    for (const QToolBar* bar : w->findChildren<QToolBar*>())
        for (const QAction* a : bar->actions())
            shown << a->text();
    QVERIFY2(shown.contains(caption), qPrintable(shown.join(u'|')));
    // The list compares whole entries, so "Rights" does not count as "Right" here.
    QVERIFY(!shown.contains(QStringLiteral("Right")));
}

void TestWindowWords::restoreAsksForABackupFile_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("restoreBox");
    QTest::addColumn<QString>("backupBox");
    QTest::newRow("Chinese") << 0 << "备份文件" << "备份路径";
    // The backup is written to a file too.
    QTest::newRow("English") << 1 << "Backup file" << "Backup file";
}

void TestWindowWords::restoreAsksForABackupFile()
{
    QFETCH(int, language);
    QFETCH(QString, restoreBox);
    QFETCH(QString, backupBox);
    // No main window is made in this test, so the flag is set directly, before either window is
    // built.
    GLanguageFlag = language;
    {
        TfrmDataBaseRestore restore;
        restore.show();
        QCOMPARE(restore.lblPath->text(), restoreBox);
        // Started with nothing typed, the message names the same box.
        boxes->answerNext(mrYes);
        // The click runs the button's handler before it returns, so the answer has to be queued
        // beforehand.
        QTest::mouseClick(restore.btnStart, Qt::LeftButton);
        // Guards the next line: last() must not be called on an empty list.
        QVERIFY(!boxes->messages().isEmpty());
        QVERIFY2(boxes->messages().last().contains(restoreBox), qPrintable(boxes->messages().last()));
    }
    TfrmBackUp backup;
    backup.show();
    QCOMPARE(backup.lblPath->text(), backupBox);
}

void TestWindowWords::mainCaptionNamesTheTabInTheLanguage_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("language");
    // Each expected caption starts with the dash that parts it from the program's title, so the
    // tab's name must follow it at once and end the title.
    QTest::addColumn<QString>("caption");
    QTest::newRow("purchase order") << "NJHORder" << 0 << "-采购订单";
    QTest::newRow("sales order, English") << "NXSOrder" << 1 << "-Sales Order";
    QTest::newRow("stores, English") << "NJBStore" << 1 << "-Stores";
}

void TestWindowWords::mainCaptionNamesTheTabInTheLanguage()
{
    QFETCH(QString, command);
    QFETCH(int, language);
    QFETCH(QString, caption);
    auto main = showMain(language);
    // Switched on before the command, so the window opens as a tab.
    main->setTabbedDisplay(true);
    QVERIFY(main->runCommand(command));
    // The program's title, then the tab's caption.
    QTRY_VERIFY2(main->windowTitle().endsWith(caption), qPrintable(main->windowTitle()));
}

BRIMTEK_QTEST_MAIN(TestWindowWords)
#include "tst_windowwords.moc"
