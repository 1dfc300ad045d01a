#pragma once
// The program's message boxes. Every hint, warning, error and question goes
// through one presenter, so that tests can answer boxes without a modal loop and
// read back exactly what a window asked.
#include <QString>

constexpr int mrYes = 6;
constexpr int mrNo = 7;

enum MessageBoxKind { mbkInfo = 0, mbkQuestion = 1, mbkWarning = 2, mbkError = 3 };

struct MessageBoxRequest {
    int kind = mbkInfo;
    QString title;      // already translated
    QString message;    // as the caller worded (and translated) it
    QString detail;
    int seconds = 0;    // count-down that presses OK by itself; 0 for none
    bool offerRemember = false;
};

struct MessageBoxAnswer {
    int result = mrNo;          // 6 for Yes, 7 otherwise
    bool rememberTicked = false;
};

class MessageBoxPresenter {
public:
    virtual ~MessageBoxPresenter() = default;
    virtual MessageBoxAnswer present(const MessageBoxRequest& request) = 0;
};

// The presenter in use; nullptr restores the program's own dialog. The caller
// keeps ownership.
void SetMessageBoxPresenter(MessageBoxPresenter* presenter);
MessageBoxPresenter* CurrentMessageBoxPresenter();

int ShowMessageBox(int kind, const QString& title, const QString& message, int seconds, bool& askAgain,
                   const QString& detail = {});
int ShowSimpleMessageBox(int kind, const QString& title, const QString& message, const QString& detail = {});

void ShowInfoBox(const QString& message, const QString& detail = {});
void ShowInfoBoxTimed(const QString& message, const QString& detail = {});
void ShowWarningBox(const QString& message, const QString& detail = {});
void ShowErrorBox(const QString& message, const QString& detail = {});
int AskQuestionBox(const QString& message, const QString& detail = {});
int AskQuestionBoxRemember(const QString& message, bool& askAgain, const QString& detail = {});
