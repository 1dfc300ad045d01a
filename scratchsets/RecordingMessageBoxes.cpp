/*
 * Answers message boxes from a first-in, first-out queue and logs each request before choosing its
 * answer. Each recorder keeps the presenter it found at construction, so nested recorders must end
 * in the reverse order of their making. Clearing the log leaves queued answers in place.
 */
#include "RecordingMessageBoxes.h"

#include <cstdio>

RecordingMessageBoxes::UnusedAnswersReport RecordingMessageBoxes::unusedAnswersReport = nullptr;

RecordingMessageBoxes::RecordingMessageBoxes() : previous_(CurrentMessageBoxPresenter())
{
    SetMessageBoxPresenter(this);
}

RecordingMessageBoxes::~RecordingMessageBoxes()
{
    // An answer queued for a box that never came means the caller checked less than it says.
    if (!queued_.isEmpty()) {
        const QByteArray text = QByteArray::number(queued_.size()) + " queued message box answer(s) never used";
        if (unusedAnswersReport)
            unusedAnswersReport(text.constData());
        else
            std::fprintf(stderr, "%s\n", text.constData());
    }
    // previous_ equals this when the presenter found at construction had this object's own
    // address; passing it on again would leave a pointer to a destroyed object in use.
    SetMessageBoxPresenter(previous_ == this ? nullptr : previous_);
}

MessageBoxAnswer RecordingMessageBoxes::present(const MessageBoxRequest& request)
{
    asked << request;
    if (!queued_.isEmpty())
        return queued_.takeFirst();
    return MessageBoxAnswer{defaultAnswer, false};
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
