#include "MessageBox.h"

#include "Language.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

// Stands in until the program's own dialog is built: a plain QMessageBox with the
// same buttons, count-down and remember box.
class PlainDialogPresenter final : public MessageBoxPresenter {
public:
    MessageBoxAnswer present(const MessageBoxRequest& r) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(r.title);
        box.setText(r.message);
        if (!r.detail.isEmpty())
            box.setDetailedText(r.detail);
        static const QMessageBox::Icon icons[] = {QMessageBox::Information, QMessageBox::Question,
                                                  QMessageBox::Warning, QMessageBox::Critical};
        box.setIcon(r.kind >= 0 && r.kind <= 3 ? icons[r.kind] : QMessageBox::NoIcon);
        QPushButton* yes = nullptr;
        QPushButton* ok = nullptr;
        if (r.kind == mbkQuestion) {
            yes = box.addButton(TranslateText(QStringLiteral("是")), QMessageBox::YesRole);
            box.setEscapeButton(box.addButton(TranslateText(QStringLiteral("否")), QMessageBox::NoRole));
        } else {
            ok = box.addButton(TranslateText(QStringLiteral("确定")), QMessageBox::AcceptRole);
        }
        QCheckBox* remember = nullptr;
        if (r.offerRemember) {
            remember = new QCheckBox(TranslateText(QStringLiteral("记住本次选择")), &box);
            box.setCheckBox(remember);
        }
        QTimer timer;
        int left = r.seconds;
        if (left > 0 && ok) {
            const QString caption = ok->text();
            QObject::connect(&timer, &QTimer::timeout, &box, [&] {
                --left;
                ok->setText(caption + QStringLiteral(" (") + QString::number(left) + QStringLiteral("s)"));
                if (left <= 0) {
                    timer.stop();
                    ok->click();
                }
            });
            timer.start(1000);
        }
        box.exec();
        MessageBoxAnswer a;
        a.result = (yes && box.clickedButton() == yes) ? mrYes : mrNo;
        a.rememberTicked = remember && remember->isChecked();
        return a;
    }
};

MessageBoxPresenter* g_presenter = nullptr;

MessageBoxPresenter& presenter()
{
    static PlainDialogPresenter plain;
    return g_presenter ? *g_presenter : plain;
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
