// The message dialog driven for real (offscreen): answers, keys, count-down,
// remember box, layout; and the recording presenter that other tests use.
#include "Globals.h"
#include "Language.h"
#include "MessageBox.h"
#include "MessageBoxDialog.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

// The answers table stores its steps in a QVariant column, which needs this type to be a declared
// metatype. The macro must stand at global scope, so the type is written out here instead of
// through the Action alias below.
Q_DECLARE_METATYPE(std::function<void(TfrmMessageBoxDialog*)>)

namespace {

using Action = std::function<void(TfrmMessageBoxDialog*)>;

// Runs action on the dialog once it is shown modally; a watchdog closes a dialog
// that is still open after timeoutMs so that a fault fails the test instead of hanging.
class Driver {
public:
    // Build the driver before the call that opens the dialog. That call blocks in its own event
    // loop, and these timers fire inside it; a driver created afterwards would come too late to
    // answer anything.
    Driver(Action action, int delayMs = 0, int timeoutMs = 5000)
    {
        QTimer::singleShot(delayMs, &guard_, [this, action] { withDialog(action); });
        QTimer::singleShot(timeoutMs, &guard_, [this] {
            // Another modal widget, or none, leaves the watchdog idle and hung false. A dialog
            // that never appeared is reported by the destructor through ran instead.
            if (auto* d = qobject_cast<TfrmMessageBoxDialog*>(QApplication::activeModalWidget())) {
                hung = true;
                d->done(0);
            }
        });
    }
    void withDialog(const Action& action)
    {
        auto* d = qobject_cast<TfrmMessageBoxDialog*>(QApplication::activeModalWidget());
        if (!d) {
            // With a delay of 0 the first try can come before the dialog is up, so the step asks
            // again after 10 ms until it finds one. The chain has no limit of its own; it ends
            // with guard_.
            QTimer::singleShot(10, &guard_, [this, action] { withDialog(action); });
            return;
        }
        dialog = d;
        // Set before the action runs, so a step that closes the dialog at once still counts as
        // having run.
        ran = true;
        // The caption is copied at the moment the dialog finishes, so a test can compare it after
        // the blocking call has returned without reaching into the dialog again. The lambda writes
        // to this driver, which therefore has to be alive when the dialog finishes.
        QObject::connect(d, &QDialog::finished, [this, d] { lastOkCaption = d->btnOK->text(); });
        action(d);
    }
    // A step that never met its dialog means the test checked nothing of it.
    ~Driver()
    {
        // A failed QVERIFY or QCOMPARE returns from the test function, and the driver is still
        // destroyed then, so this check is made on that path too.
        if (!ran)
            QTest::qFail("the dialog step never ran: no dialog was shown", __FILE__, __LINE__);
    }
    // Filled when the step meets its dialog. Once the blocking call is over the tests compare it
    // with null and do not follow it.
    TfrmMessageBoxDialog* dialog = nullptr;
    QString lastOkCaption;
    // Tells a dialog the watchdog had to close from one that gave a wrong answer, which is why the
    // tests check it before the result.
    bool hung = false;
    bool ran = false;

private:
    QObject guard_;   // its timers die with the driver, never firing into a later test
};

Action key(Qt::Key k)
{
    // The focus is looked up when the step runs, not when the table row is built, because no
    // dialog exists at that time. Without a focused widget the key goes to the dialog itself.
    return [k](TfrmMessageBoxDialog* d) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, k); };
}

} // namespace

class TestMessageBox : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and each data row. A test that failed half-way
    // may have left English switched on or another presenter in place; language 0 and no presenter
    // bring back the Chinese captions and the real dialog.
    void init()
    {
        GLanguageFlag = 0;
        SetMessageBoxPresenter(nullptr);
    }

    // In the question rows 6 is the answer of Yes and 7 that of No, Esc or closing the window. The
    // kinds with a single OK button give 7 however they are closed.
    void answers_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("expected");
        QTest::newRow("question Enter") << int(mbkQuestion) << key(Qt::Key_Return) << 6;
        QTest::newRow("question Space") << int(mbkQuestion) << key(Qt::Key_Space) << 6;
        QTest::newRow("question Esc") << int(mbkQuestion) << key(Qt::Key_Escape) << 7;
        QTest::newRow("question Yes click")
            << int(mbkQuestion) << Action([](TfrmMessageBoxDialog* d) { QTest::mouseClick(d->btnYes, Qt::LeftButton); })
            << 6;
        QTest::newRow("question No click")
            << int(mbkQuestion) << Action([](TfrmMessageBoxDialog* d) { QTest::mouseClick(d->btnNo, Qt::LeftButton); })
            << 7;
        QTest::newRow("question closed") << int(mbkQuestion) << Action([](TfrmMessageBoxDialog* d) { d->close(); }) << 7;
        QTest::newRow("question hidden OK does nothing")
            << int(mbkQuestion) << Action([](TfrmMessageBoxDialog* d) {
                   d->btnOK->click();                 // hidden: must not close
                   QTest::keyClick(d, Qt::Key_Escape);
               })
            << 7;
        QTest::newRow("hint Enter") << int(mbkInfo) << key(Qt::Key_Return) << 7;
        QTest::newRow("warning Esc") << int(mbkWarning) << key(Qt::Key_Escape) << 7;
        QTest::newRow("error Space") << int(mbkError) << key(Qt::Key_Space) << 7;
        QTest::newRow("error hidden Yes does nothing")
            << int(mbkError) << Action([](TfrmMessageBoxDialog* d) {
                   // click() fires a button that is hidden but enabled, which a user could not do.
                   // A Yes that took effect here would show as 6, while the OK click that follows
                   // gives the expected 7.
                   d->btnYes->click();
                   QTest::mouseClick(d->btnOK, Qt::LeftButton);
               })
            << 7;
        // 9 is none of the four known kinds, and the dialog is expected to treat it as a box with
        // an OK button.
        QTest::newRow("unknown kind OK") << 9 << key(Qt::Key_Return) << 7;
    }
    void answers()
    {
        QFETCH(int, kind);
        QFETCH(Action, action);
        QFETCH(int, expected);
        Driver drv(action);
        // Blocks until the step prepared above, or the watchdog, closes the dialog.
        const int result = ShowSimpleMessageBox(kind, QStringLiteral("询问"), QStringLiteral("确实要删除吗？"));
        QVERIFY(!drv.hung);
        QVERIFY(drv.dialog);
        QCOMPARE(result, expected);
    }

    void buttonsAndPicturesByKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("picture");
        // The kinds are written as plain numbers here, so the test also pins their values and not
        // just the names of the constants.
        QTest::newRow("hint") << 0 << "imgRemind";
        QTest::newRow("question") << 1 << "imgAsk";
        QTest::newRow("warning") << 2 << "imgAlarm";
        QTest::newRow("error") << 3 << "imgErr";
        QTest::newRow("other") << 4 << "";
    }
    void buttonsAndPicturesByKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, picture);
        TfrmMessageBoxDialog d;
        // The request is filled by position: kind, title, message, detail text, count-down, and
        // whether the remember box is offered. A new member in the middle would shift the values
        // in all these calls.
        d.setup(MessageBoxRequest{kind, QStringLiteral("提示"), QStringLiteral("消息"), {}, 0, false});
        d.show();
        QCOMPARE(d.btnYes->isVisible(), kind == 1);
        QCOMPARE(d.btnNo->isVisible(), kind == 1);
        QCOMPARE(d.btnOK->isVisible(), kind != 1);
        // The dialog's own focusWidget() gives the child that would receive the keys, so this
        // check does not depend on the window being active.
        QWidget* focusTarget = kind == 1 ? d.btnYes : d.btnOK;
        QCOMPARE(d.focusWidget(), focusTarget);
        for (QLabel* img : {d.imgRemind, d.imgAsk, d.imgAlarm, d.imgErr}) {
            QCOMPARE(img->isVisible(), img->objectName() == picture);
            // The four pictures share one place, hidden or not: 8 pixels from the left and 8 above
            // the top of the message label. If the label starts at y 40, they sit at (8, 32).
            QCOMPARE(img->pos(), QPoint(8, d.lblTitle->y() - 8));
        }
        d.close();
    }

    void timedInfoClosesItself()
    {
        // Shown, it counts down one second of one-second ticks; the tick is then made
        // immediate, so the test follows the count-down's state and not the clock.
        bool countingDown = false;
        // The state is read before the timer is touched, because start(0) below replaces the
        // interval of 1000 that is being checked. The caption carries no seconds yet; they appear
        // with the first tick.
        Driver drv([&countingDown](TfrmMessageBoxDialog* d) {
            countingDown = d->isVisible() && d->Timer1->isActive() && d->Timer1->interval() == 1000
                           && d->SecondsCountdown == 1 && d->btnOK->text() == QStringLiteral("确定");
            d->Timer1->start(0);
        });
        ShowInfoBoxTimed(QStringLiteral("保存成功"));
        QVERIFY(!drv.hung);
        QVERIFY(countingDown);
        // One tick takes the count from 1 to 0, the caption becomes "(0s)", and the dialog closes
        // by itself with that caption showing.
        QCOMPARE(drv.lastOkCaption, QStringLiteral("确定 (0s)"));
    }

    void countdownCaptionsTick()
    {
        QStringList captions;
        Driver drv([&captions](TfrmMessageBoxDialog* d) {
            // Qt calls slots in the order they were connected. This one is added when the dialog
            // is already up, so it reads the caption after the dialog's own handler has changed
            // it.
            QObject::connect(d->Timer1, &QTimer::timeout, d, [d, &captions] { captions << d->btnOK->text(); });
        });
        bool askAgain = false;
        // This count-down runs on the real clock for about 3 seconds. It has to stay below the
        // driver's 5000 ms, or the watchdog would end it and set hung.
        const int r = ShowMessageBox(mbkWarning, QStringLiteral("警告"), QStringLiteral("库存不足"), 3, askAgain);
        QVERIFY(!drv.hung);
        // A warning that runs out gives the same answer as its OK button.
        QCOMPARE(r, 7);
        QCOMPARE(captions, QStringList({"确定 (2s)", "确定 (1s)", "确定 (0s)"}));
    }

    void questionCountdownWaitsForAnAnswer()
    {
        bool timerStopped = false;
        Driver drv([&timerStopped](TfrmMessageBoxDialog* d) {
            // After the last tick (made immediate) the question is still open, its timer stopped.
            QObject::connect(d->Timer1, &QTimer::timeout, d, [d, &timerStopped] {
                // Ticks with seconds left are passed over. Here the count starts at 1, so the
                // first tick already brings it to 0.
                if (d->SecondsCountdown > 0)
                    return;
                // Waits one more turn of the event loop, so the handlers of this tick are finished
                // before the timer is judged, and Enter is not pressed from inside the timer's
                // signal. With d as context the call is dropped if the dialog is gone.
                QTimer::singleShot(0, d, [d, &timerStopped] {
                    timerStopped = !d->Timer1->isActive() && d->isVisible();
                    QTest::keyClick(d, Qt::Key_Return);
                });
            });
            d->Timer1->start(0);
        });
        bool askAgain = false;
        const int r = ShowMessageBox(mbkQuestion, QStringLiteral("询问"), QStringLiteral("继续吗？"), 1, askAgain);
        QVERIFY(!drv.hung);
        QVERIFY(timerStopped);
        QCOMPARE(r, 6);
    }

    // The four rows cross the tick with the answer: askAgain turns false when the box is ticked,
    // whether the answer was Yes or No, and stays true otherwise.
    void rememberBox_data()
    {
        QTest::addColumn<bool>("tick");
        QTest::addColumn<int>("keyToPress");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("askAgainAfter");
        QTest::newRow("ticked yes") << true << int(Qt::Key_Return) << 6 << false;
        QTest::newRow("ticked no") << true << int(Qt::Key_Escape) << 7 << false;
        QTest::newRow("not ticked yes") << false << int(Qt::Key_Return) << 6 << true;
        QTest::newRow("not ticked no") << false << int(Qt::Key_Escape) << 7 << true;
    }
    void rememberBox()
    {
        QFETCH(bool, tick);
        QFETCH(int, keyToPress);
        QFETCH(int, expected);
        QFETCH(bool, askAgainAfter);
        bool settingShown = false;
        Driver drv([&](TfrmMessageBoxDialog* d) {
            // The panel can be seen only while the dialog is open, so its state is kept for the
            // check after the call.
            settingShown = d->pnlSetting->isVisible();
            // The click lands 8 pixels from the left edge at half height, on the box itself. The
            // middle of a wide check box may lie beyond its text, where a click does not toggle
            // it.
            if (tick)
                QTest::mouseClick(d->suiCheckBoxNoNote, Qt::LeftButton, {}, QPoint(8, d->suiCheckBoxNoNote->height() / 2));
            QTest::keyClick(d, Qt::Key(keyToPress));
        });
        // Starts as true so that the rows without a tick prove it is left alone.
        bool askAgain = true;
        QCOMPARE(AskQuestionBoxRemember(QStringLiteral("要保存吗？"), askAgain), expected);
        QVERIFY(!drv.hung);
        QVERIFY(settingShown);
        QCOMPARE(askAgain, askAgainAfter);
    }

    void heightFollowsDetailAndRemember()
    {
        int memoHeight = 0;
        // Makes a fresh dialog for each size, so no height is carried over from an earlier setup.
        // memoHeight changes only when a detail text is given and keeps that value through the
        // calls without one.
        auto heightOf = [&memoHeight](const QString& detail, bool remember) {
            TfrmMessageBoxDialog d;
            d.setup(MessageBoxRequest{mbkInfo, QStringLiteral("提示"), QStringLiteral("短消息"), detail, 0, remember});
            d.show();
            const int h = d.height();
            if (!detail.isEmpty())
                memoHeight = d.txtMessage->height();
            d.close();
            return h;
        };
        const int plain = heightOf({}, false);
        // 100 is the top panel with a short message and 50 what lies below it. From 150 the detail
        // adds 120 (270), the remember box 25 (175), and both together 145 (295).
        QCOMPARE(plain, 100 + 50);
        QCOMPARE(heightOf(QStringLiteral("详细信息"), false), plain + 120);
        QCOMPARE(heightOf({}, true), plain + 25);
        QCOMPARE(heightOf(QStringLiteral("详细信息"), true), plain + 145);
        QCOMPARE(memoHeight, 120);
    }

    void topPanelGrowsWithLongMessage()
    {
        TfrmMessageBoxDialog shortBox;
        shortBox.setup(MessageBoxRequest{mbkInfo, QStringLiteral("提示"), QStringLiteral("短消息"), {}, 0, false});
        shortBox.show();
        const int l = shortBox.lblTitle->height();
        QCOMPARE(shortBox.pnlTop->height(), 100);
        // A short message is centred in the fixed panel: a label 20 pixels high would start at
        // (100 - 20) / 2 = 40.
        QCOMPARE(shortBox.lblTitle->y(), (100 - l) / 2);

        QStringList lines;
        for (int i = 0; i < 12; ++i)
            lines << QStringLiteral("第%1行：商品库存不足，不能出库。").arg(i + 1);
        TfrmMessageBoxDialog longBox;
        longBox.setup(MessageBoxRequest{mbkError, QStringLiteral("错误"), lines.join(u'\n'), {}, 0, false});
        longBox.show();
        const int L = longBox.lblTitle->height();
        // Makes sure the twelve lines really outgrow the panel with the font in use; otherwise the
        // checks below would not test growth. The panel is then the label plus 16 pixels above and
        // below, so a label of 200 gives a panel of 232 and a dialog of 282.
        QVERIFY(L + 32 > 100);
        QCOMPARE(longBox.pnlTop->height(), L + 32);
        QCOMPARE(longBox.lblTitle->y(), 16);
        QCOMPARE(longBox.height(), L + 32 + 50);
    }

    void detailDoubleClickSelectsAll()
    {
        TfrmMessageBoxDialog d;
        d.setup(MessageBoxRequest{mbkError, QStringLiteral("错误"), QStringLiteral("保存失败"), QStringLiteral("错误详情 42"), 0, false});
        d.show();
        QVERIFY(d.txtMessage->isVisible());
        // A text edit receives its mouse events on the viewport, not on the frame around it. Qt's
        // own double-click selects one word, so the space in the detail text lets the next check
        // tell a word from the whole text.
        QTest::mouseDClick(d.txtMessage->viewport(), Qt::LeftButton);
        QCOMPARE(d.txtMessage->textCursor().selectedText(), QStringLiteral("错误详情 42"));
        QVERIFY(d.txtMessage->isReadOnly());
        d.close();
    }

    void captionsTranslated()
    {
        GLanguageFlag = 1;
        TfrmMessageBoxDialog d;
        // The title is translated by the caller before it goes in, while the button and check box
        // captions are left to the dialog.
        d.setup(MessageBoxRequest{mbkQuestion, TranslateText(QStringLiteral("询问")), QStringLiteral("?"), {}, 0, true});
        d.show();
        QCOMPARE(d.btnYes->text(), QStringLiteral("Yes"));
        QCOMPARE(d.btnNo->text(), QStringLiteral("No"));
        QCOMPARE(d.btnOK->text(), TranslateText(QStringLiteral("确定")));
        // The comparison above would also hold if the text had no translation; this one proves
        // that it changed.
        QVERIFY(d.btnOK->text() != QStringLiteral("确定"));
        QCOMPARE(d.suiCheckBoxNoNote->text(), LookupTranslation(QStringLiteral("记住本次选择"), 1));
        QVERIFY(d.windowTitle() != QStringLiteral("询问"));
        d.close();
        GLanguageFlag = 0;
    }

    // Other tests answer through the recording presenter and read back what was asked.
    void recordingPresenterSeesEveryWrapper()
    {
        // While this object answers, no dialog opens, so the wrappers return at once and no driver
        // is needed.
        RecordingMessageBoxes boxes;
        ShowInfoBox(QStringLiteral("一"));
        ShowInfoBoxTimed(QStringLiteral("二"));
        ShowWarningBox(QStringLiteral("三"), QStringLiteral("详"));
        ShowErrorBox(QStringLiteral("四"));
        boxes.answerNext(mrYes);
        QCOMPARE(AskQuestionBox(QStringLiteral("五")), mrYes);
        // The second argument plays the ticked remember box, which is why askAgain comes back
        // false below.
        boxes.answerNext(mrNo, true);
        bool askAgain = true;
        QCOMPARE(AskQuestionBoxRemember(QStringLiteral("六"), askAgain), mrNo);
        QCOMPARE(askAgain, false);

        QCOMPARE(boxes.asked.size(), 6);
        // The arrays run parallel to the six calls above, in order. Entry 1, for example, is the
        // timed hint: kind 0, one second, no remember box.
        const int kinds[] = {0, 0, 2, 3, 1, 1};
        const char* titles[] = {"提示", "提示", "警告", "错误", "询问", "询问"};
        const int seconds[] = {0, 1, 0, 0, 0, 0};
        const bool remember[] = {false, false, false, false, false, true};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(boxes.asked[i].kind, kinds[i]);
            QCOMPARE(boxes.asked[i].title, QString::fromUtf8(titles[i]));
            QCOMPARE(boxes.asked[i].seconds, seconds[i]);
            QCOMPARE(boxes.asked[i].offerRemember, remember[i]);
        }
        QCOMPARE(boxes.asked[2].detail, QStringLiteral("详"));
        // Filters the record by kind: the two questions remain in the order asked and the other
        // four boxes drop out.
        QCOMPARE(boxes.messagesOfKind(mbkQuestion), QStringList({"五", "六"}));
    }

    // Every kind paints in both languages with its title translated (the pictures in
    // docs/screens are made by brimtek-screens).
    void everyKindPaintsInBothLanguages()
    {
        struct Shot {
            int kind;
            const char* message;
            const char* detail;
            bool remember;
            const char* englishTitle;
        } shots[] = {
            {mbkInfo, "保存成功", "", false, "Hint"},
            {mbkQuestion, "确实要删除吗？", "", true, "Question"},
            {mbkWarning, "单据编号不能为空", "", false, "Warning"},
            {mbkError, "保存失败，已存在相同编号", "数据库返回的错误原因", false, "Error"},
        };
        // Indexed by kind, so the order must follow the kind numbers: 0 hint, 1 question, 2
        // warning, 3 error.
        static const char* titles[] = {"提示", "询问", "警告", "错误"};
        for (int language : {0, 1}) {
            GLanguageFlag = language;
            for (const Shot& s : shots) {
                TfrmMessageBoxDialog d;
                d.setup(MessageBoxRequest{s.kind, TranslateText(QString::fromUtf8(titles[s.kind])),
                                          TranslateText(QString::fromUtf8(s.message)),
                                          TranslateText(QString::fromUtf8(s.detail)), 0, s.remember});
                d.show();
                // Gives the window time to be laid out and exposed before its picture is taken.
                QVERIFY(QTest::qWaitForWindowExposed(&d));
                QVERIFY(!d.grab().isNull());
                // The English titles are written out in the table and not looked up, so a missing
                // translation fails here instead of matching itself.
                QCOMPARE(d.windowTitle(), language ? QString::fromLatin1(s.englishTitle) : QString::fromUtf8(titles[s.kind]));
                d.close();
            }
        }
        GLanguageFlag = 0;
    }
};

// The test class has Q_OBJECT inside a .cpp file, so its generated moc code has to be included
// after it, as the next line does.
BRIMTEK_QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
