// Help for every window: each window the program registers has a chapter of the manual
// in both languages, and F1 opens it wherever the window shows (a tab of the main
// window, a dialog of its own, a modal dialog).
#include "DmBrim.h"
#include "Globals.h"
#include "HelpWindow.h"
#include "Main/MainCommands.h"
#include "MainForm.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "ReportHooks.h"
#include "SelectStore.h"
#include "StartUp.h"
#include "TestServer.h"
#include "ProgramTest.h"

#include <QFile>
#include <QMap>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// The chapters (<h2 id="...">) of a shipped manual page, with their headings.
QMap<QString, QString> ManualChapters(const char* file)
{
    QFile f(QStringLiteral(BRIMTEK_SOURCE_DIR "/resources/help/") + QLatin1String(file));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString html = QString::fromUtf8(f.readAll());
    QMap<QString, QString> out;
    static const QRegularExpression h2(QStringLiteral("<h2 id=\"([^\"]+)\">([^<]*)</h2>"));
    for (auto it = h2.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out.insert(m.captured(1), m.captured(2));
    }
    return out;
}

} // namespace

class TestWindowChapters : public ProgramTest {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyWindowHasAChapterInBothManuals();
    void f1OpensTheChapterOfTheWindow_data();
    void f1OpensTheChapterOfTheWindow();

private:
};

void TestWindowChapters::initTestCase()
{
    // What the program installs at its start.
    installWindows();
}

void TestWindowChapters::init()
{
    QVERIFY(openSet());
}

void TestWindowChapters::cleanup()
{
    closeSet();
}

void TestWindowChapters::everyWindowHasAChapterInBothManuals()
{
    const QMap<QString, QString> zh = ManualChapters("manual_zh.html");
    const QMap<QString, QString> en = ManualChapters("manual_en.html");
    QVERIFY(!zh.isEmpty());
    QCOMPARE(zh.keys(), en.keys());
    const QStringList classes = BuiltWindowClasses();
    QVERIFY2(classes.contains(QStringLiteral("TfrmSaleOrder")) && classes.contains(QStringLiteral("TfrmQTOnOverLog")),
             qPrintable(QString::number(classes.size())));
    QStringList notMade, withoutChapter, unknownChapter;
    for (const QString& className : classes) {
        QPointer<QWidget> made = WindowFactoryFor(className)(nullptr, WindowHandOver{});
        if (!made) {
            notMade << className;
            continue;
        }
        const QString chapter = TfrmMain::helpChapterOf(made);
        if (chapter.isEmpty())
            withoutChapter << className;
        else if (!zh.contains(chapter) || !en.contains(chapter))
            unknownChapter << className + QLatin1Char('=') + chapter;
        delete made.data();
    }
    QVERIFY2(withoutChapter.isEmpty(), qPrintable(withoutChapter.join(u' ')));
    QVERIFY2(unknownChapter.isEmpty(), qPrintable(unknownChapter.join(u' ')));
    // A factory may refuse to open its window in an empty set; those few are named.
    QVERIFY2(notMade.size() < 5, qPrintable(notMade.join(u' ')));
}

void TestWindowChapters::f1OpensTheChapterOfTheWindow_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("chapter");
    // Tabs of the main window.
    QTest::newRow("query window") << "N90" << 0 << "queries";
    QTest::newRow("query window, English") << "N90" << 1 << "queries";
    QTest::newRow("production report") << "N285" << 1 << "prodqueries";
    QTest::newRow("list window") << "NJBStore" << 0 << "basedata";
    QTest::newRow("shift log, English") << "NQTCashierLog" << 1 << "counter";
    QTest::newRow("operators") << "NXTUser" << 1 << "administration";
    // Modal dialogs: the menu's shortcut does not reach them.
    QTest::newRow("system log, modal") << "NXTLog" << 0 << "administration";
    QTest::newRow("backup, modal, English") << "NXTBackUp" << 1 << "administration";
}

void TestWindowChapters::f1OpensTheChapterOfTheWindow()
{
    QFETCH(QString, command);
    QFETCH(int, language);
    QFETCH(QString, chapter);
    GLanguageFlag = language;
    const QString heading = ManualChapters(language == 0 ? "manual_zh.html" : "manual_en.html").value(chapter);
    QVERIFY(!heading.isEmpty());
    TfrmMain main;
    main.resize(1200, 800);
    main.show();
    QApplication::setActiveWindow(&main);
    QVERIFY(QTest::qWaitForWindowActive(&main));

    // Presses F1 where the clerk works in the window and reads the heading at the top of
    // the help window.
    auto pressF1 = [&main](QWidget* window) {
        QWidget* at = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(at, Qt::Key_F1);
        TfrmHelp* help = main.helpWindow();
        if (!help || !help->isVisible())
            return QStringLiteral("<no help window>");
        QTextBrowser* text = help->tbManual;
        if (!QTest::qWaitFor([text] { return text->verticalScrollBar()->value() > 0; }))
            return QStringLiteral("<top of the manual>");
        return QFileInfo(help->shownPage()).fileName() + QLatin1Char(':')
               + text->cursorForPosition(QPoint(4, 4)).block().text();
    };
    const QString page = language == 0 ? QStringLiteral("manual_zh.html") : QStringLiteral("manual_en.html");
    const MainCommand* c = FindMainCommand(command);
    QVERIFY(c);
    QString shown;
    if (c->kind == CommandKind::Dialog) {
        bool stepRan = false;
        // The step waits for the dialog's own loop: until then it puts itself back.
        std::function<void()> step = [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) {
                QTimer::singleShot(0, &main, step);
                return;
            }
            stepRan = true;
            QApplication::setActiveWindow(dialog);
            shown = pressF1(dialog);
            // The help window is not blocked by the dialog it was opened over.
            TfrmHelp* help = main.helpWindow();
            if (help && help->window() != help)
                shown += QStringLiteral(" <not a window>");
            if (help && QApplication::activeModalWidget() == dialog && help->parentWidget() != dialog)
                shown += QStringLiteral(" <blocked>");
            dialog->close();
        };
        QTimer::singleShot(0, &main, step);
        main.runCommand(command);
        QVERIFY(stepRan);
    } else {
        QWidget* w = main.runCommand(command);
        QVERIFY(w);
        QApplication::setActiveWindow(w->window());
        shown = pressF1(w);
    }
    QVERIFY(boxes->asked.isEmpty());
    QCOMPARE(shown, page + QLatin1Char(':') + heading);
}

BRIMTEK_QTEST_MAIN(TestWindowChapters)
#include "tst_windowchapters.moc"
