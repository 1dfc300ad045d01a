#pragma once
// Answers message boxes without a modal loop and records every box asked (tests, the
// screenshot program, benchmarks that open windows).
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

    QList<MessageBoxRequest> asked;
    // Told of answers queued for boxes that never came, when the recorder ends; a test
    // program sets it to fail the running test. Unset, it prints the text.
    using UnusedAnswersReport = void (*)(const char* text);
    static UnusedAnswersReport unusedAnswersReport;
    QStringList messages() const;
    QStringList messagesOfKind(int kind) const;
    void clear() { asked.clear(); }

private:
    QList<MessageBoxAnswer> queued_;
    MessageBoxPresenter* previous_;
};
