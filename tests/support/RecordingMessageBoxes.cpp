/*
 * Answers the program's message boxes during a test, in place of a clerk. An object makes itself
 * the current presenter for its lifetime and puts the previous one back at its end. Each request
 * is recorded, then answered from a queue or, once that is empty, by the default; answers must
 * therefore be queued before the action that asks. With answerByKeys set, a real dialog is shown
 * and its own result replaces the planned one.
 */
#include "RecordingMessageBoxes.h"

#include "MessageBoxDialog.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

RecordingMessageBoxes::RecordingMessageBoxes() : previous_(CurrentMessageBoxPresenter())
{
    SetMessageBoxPresenter(this);
}

RecordingMessageBoxes::~RecordingMessageBoxes()
{
    // An answer queued for a box that never came means the test checked less than it says.
    if (!queued_.isEmpty())
        fail(QByteArray::number(queued_.size()) + " queued message box answer(s) never used");
    SetMessageBoxPresenter(previous_ == this ? nullptr : previous_);
}

void RecordingMessageBoxes::fail(const QByteArray& text)
{
    // Google Test has a current test only while one of its tests runs; otherwise the failure goes
    // to the running Qt Test function.
    if (::testing::UnitTest::GetInstance()->current_test_info())
        ADD_FAILURE() << text.constData();
    else if (QTest::currentTestFunction())
        QTest::qFail(text.constData(), __FILE__, __LINE__);
}

MessageBoxAnswer RecordingMessageBoxes::present(const MessageBoxRequest& request)
{
    asked << request;
    // Answers go out first in, first out: with mrYes and mrNo queued, a third box gets
    // defaultAnswer with its remember box unticked.
    MessageBoxAnswer answer = queued_.isEmpty() ? MessageBoxAnswer{defaultAnswer, false} : queued_.takeFirst();
    if (answerByKeys)
        answer.result = answerDialogByKeys(request, answer.result);
    return answer;
}

int RecordingMessageBoxes::answerDialogByKeys(const MessageBoxRequest& request, int result)
{
    QPointer<QWidget> under = QApplication::activeWindow();
    TfrmMessageBoxDialog dialog(under);
    dialog.setup(request);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    // A modal box is made active by the window system: the keyboard leaves the window under it.
    dialog.activateWindow();
    if (!QTest::qWaitFor([&dialog] { return QApplication::activeWindow() == &dialog; })) {
        fail("the message box did not take the keyboard: " + request.message.toUtf8());
        dialog.hide();
        return mrNo;
    }
    QWidget* keys = QApplication::focusWidget();
    // Only a question can be declined: other kinds get Return whatever the result, and a question
    // gets Escape for anything but mrYes.
    const bool yes = result == mrYes || request.kind != mbkQuestion;
    QTest::keyClick(keys ? keys : &dialog, yes ? Qt::Key_Return : Qt::Key_Escape);
    if (dialog.isVisible()) {
        fail("the message box's key did not answer it: " + request.message.toUtf8());
        dialog.hide();
    }
    // The window system makes the window under the box active again, after the box's
    // routine has returned to its caller.
    if (under)
        QTimer::singleShot(0, under, [under] {
            // By the time this runs the window may be destroyed or hidden, or another modal box
            // may be open and must keep the keyboard.
            if (under && under->isVisible() && !QApplication::activeModalWidget())
                under->activateWindow();
        });
    return dialog.intReturn;
}

void RecordingMessageBoxes::answerNext(int result, bool rememberTicked)
{
    queued_ << MessageBoxAnswer{result, rememberTicked};
}

QStringList RecordingMessageBoxes::messages() const
{
    QStringList out;
    for (const MessageBoxRequest& r : asked)
        out << r.message;
    return out;
}

QStringList RecordingMessageBoxes::messagesOfKind(int kind) const
{
    QStringList out;
    for (const MessageBoxRequest& r : asked)
        if (r.kind == kind)
            out << r.message;
    return out;
}
