// F1 in a document window opens the program's help window at that window's chapter,
// in the operator's language.
#include "DmBrim.h"
#include "DocumentsInstall.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "HelpWindow.h"
#include "MainForm.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "RootOrder.h"
#include "StartUp.h"
#include "TestServer.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

// Clicks into the line grid of a document window, presses F1 and checks which manual page and
// which heading the help window then shows. init() gives each data row its own scratch databases,
// a logged-in operator and the installed document windows, and cleanup() takes them down again.
// The language reaches the windows through the global GLanguageFlag, so a row sets it before the
// main window is built and cleanup() puts it back to 0.
class TestWindowHelp : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void f1OpensTheChapterOfTheWindow_data();
    void f1OpensTheChapterOfTheWindow();

private:
    // Refers into dm, so it can be used only between init() and cleanup().
    QSqlDatabase& db() { return dm->PADOConnetion1; }
    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
};

void TestWindowHelp::init()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    testsupport::LogInOperator(db(), "001", "001", true);
    InstallDocumentWindows();
}

void TestWindowHelp::cleanup()
{
    GLanguageFlag = 0;
    // The connection is closed before the scratch databases go, and dm, which holds the connection
    // object, goes last.
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

void TestWindowHelp::f1OpensTheChapterOfTheWindow_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("chapter");   // the heading shown at the top
    QTest::newRow("goods received") << "NCKBuyOrder" << 0 << QStringLiteral("单据");
    QTest::newRow("goods received, English") << "NCKBuyOrder" << 1 << QStringLiteral("Documents");
    // Transfer shares its chapter with goods received, as count entry does with stock-taking: one
    // chapter can serve several commands.
    QTest::newRow("transfer") << "NCKMove" << 0 << QStringLiteral("单据");
    QTest::newRow("stock-taking") << "NCKCheck" << 0 << QStringLiteral("库存盘点");
    QTest::newRow("stock-taking, English") << "NCKCheck" << 1 << QStringLiteral("Stock-taking");
    QTest::newRow("count entry") << "NCKInputCheck" << 1 << QStringLiteral("Stock-taking");
}

void TestWindowHelp::f1OpensTheChapterOfTheWindow()
{
    QFETCH(QString, command);
    QFETCH(int, language);
    QFETCH(QString, chapter);
    GLanguageFlag = language;
    TfrmMain main;
    main.resize(1200, 800);
    main.show();
    QApplication::setActiveWindow(&main);
    // focusWidget() stays null until a window of the program is active, so the click and the key
    // have to wait for this.
    QVERIFY(QTest::qWaitForWindowActive(&main));
    auto* w = qobject_cast<TfrmRootOrder*>(main.runCommand(command));
    QVERIFY(w);
    // The clerk works in the lines and asks for help there.
    TBrimGrid* grid = w->dbgDetail;
    // visualRect() is in viewport coordinates, which is why the click goes to the viewport and not
    // to the grid itself.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 1)).center());
    QVERIFY(QApplication::focusWidget());
    // The key goes to whichever widget has the focus after the click, so the test holds for the
    // grid as well as for a cell editor.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QVERIFY(boxes->asked.isEmpty());
    TfrmHelp* help = main.helpWindow();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    // Only the file name is compared, so the folder of the manuals does not matter.
    QCOMPARE(QFileInfo(help->shownPage()).fileName(), language == 0 ? QStringLiteral("manual_zh.html") : QStringLiteral("manual_en.html"));
    QTextBrowser* text = help->tbManual;
    // The jump to the chapter may come after the page is shown, so it is polled; a value above 0
    // also proves that the page left its top.
    QTRY_VERIFY(text->verticalScrollBar()->value() > 0);
    // The text block just inside the top left corner is the first one in view, which must be the
    // chapter's heading.
    QCOMPARE(text->cursorForPosition(QPoint(4, 4)).block().text(), chapter);
}

BRIMTEK_QTEST_MAIN(TestWindowHelp)
#include "tst_windowhelp.moc"
