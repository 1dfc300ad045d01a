#include "MessageBox.h"

#include "Language.h"

#include "MessageBoxDialog.h"

namespace {

MessageBoxPresenter* g_presenter = nullptr;

MessageBoxPresenter& presenter()
{
    static DialogMessageBoxPresenter dialog;
    return g_presenter ? *g_presenter : dialog;
}

} // namespace

void SetMessageBoxPresenter(MessageBoxPresenter* p)
{
    g_presenter = p;
}

MessageBoxPresenter* CurrentMessageBoxPresenter()
{
    return &presenter();
}

int ShowMessageBox(int kind, const QString& title, const QString& message, int seconds, bool& askAgain,
                   const QString& detail)
{
    MessageBoxRequest r;
    r.kind = kind;
    r.title = title;
    r.message = message;
    r.detail = detail;
    r.seconds = seconds;
    r.offerRemember = askAgain;
    const MessageBoxAnswer a = presenter().present(r);
    if (a.rememberTicked)
        askAgain = false;
    return a.result;
}

int ShowSimpleMessageBox(int kind, const QString& title, const QString& message, const QString& detail)
{
    bool askAgain = false;
    return ShowMessageBox(kind, title, message, 0, askAgain, detail);
}

void ShowInfoBox(const QString& message, const QString& detail)
{
    ShowSimpleMessageBox(mbkInfo, TranslateText(QStringLiteral("提示")), message, detail);
}

void ShowInfoBoxTimed(const QString& message, const QString& detail)
{
    bool askAgain = false;
    ShowMessageBox(mbkInfo, TranslateText(QStringLiteral("提示")), message, 1, askAgain, detail);
}

void ShowWarningBox(const QString& message, const QString& detail)
{
    ShowSimpleMessageBox(mbkWarning, TranslateText(QStringLiteral("警告")), message, detail);
}

void ShowErrorBox(const QString& message, const QString& detail)
{
    ShowSimpleMessageBox(mbkError, TranslateText(QStringLiteral("错误")), message, detail);
}

int AskQuestionBox(const QString& message, const QString& detail)
{
    return ShowSimpleMessageBox(mbkQuestion, TranslateText(QStringLiteral("询问")), message, detail);
}

int AskQuestionBoxRemember(const QString& message, bool& askAgain, const QString& detail)
{
    return ShowMessageBox(mbkQuestion, TranslateText(QStringLiteral("询问")), message, 0, askAgain, detail);
}
