#pragma once
// Answers message boxes in tests without a modal loop and records every box asked.
#include "MessageBox.h"

#include <QList>
#include <QStringList>

class RecordingMessageBoxes final : public MessageBoxPresenter {
public:
    RecordingMessageBoxes();   // becomes the presenter in use
    ~RecordingMessageBoxes() override;   // puts the previous presenter back

    MessageBoxAnswer present(const MessageBoxRequest& request) override;

    // Queues the answer to the next box; without a queued answer a box gets defaultAnswer.
    void answerNext(int result, bool rememberTicked = false);
    int defaultAnswer = mrNo;

    // When set, each box is the program's own dialog shown as a modal box shows: it takes
    // the keyboard from the window under it (a cell editor being typed in commits and
    // closes, as for the clerk), is answered by its key (Enter for OK or Yes, Esc for No)
    // and leaves; the window under it becomes active again only afterwards, as the window
    // system makes it, so whatever the box's caller and the box routine do about the
    // keyboard has happened by then.
    bool answerByKeys = false;

    QList<MessageBoxRequest> asked;
    QStringList messages() const;
    QStringList messagesOfKind(int kind) const;
    void clear() { asked.clear(); }

private:
    int answerDialogByKeys(const MessageBoxRequest& request, int result);
    static void fail(const QByteArray& text);

    QList<MessageBoxAnswer> queued_;
    MessageBoxPresenter* previous_;
};
