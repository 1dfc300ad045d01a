/*
 * Draws the start-up splash and lets the user switch the program's language. The splash is built
 * complete in its constructor and then only its timer works, writing the time once a second. The
 * language dialog stores the choice in the ini file, which IniMain reads at start, so a new choice
 * needs a restart. If the user agrees to one, the module windows are closed first, and
 * restartProgram runs only when none of them refused.
 */
#include "Splash.h"

#include "Globals.h"
#include "IniFile.h"
#include "Language.h"
#include "MessageBox.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

// Paints a gradient from the top left to the bottom right corner and centres GAppTitle on it. The
// fill must cover the whole pixmap, as a new QPixmap starts with undefined content.
QPixmap WelcomePicture(const QSize& size)
{
    QPixmap pix(size);
    QPainter p(&pix);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    g.setColorAt(1, QColor(0x6c, 0xa6, 0xd9));
    p.fillRect(pix.rect(), g);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPointSize(28);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pix.rect(), Qt::AlignCenter, GAppTitle);
    return pix;
}

TfrmSplash::TfrmSplash(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmSplash"), parent)
{
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The picture is drawn once at 480 x 260 and stretched to whatever size the layout gives the
    // label.
    Image1->setScaledContents(true);
    Image1->setPixmap(WelcomePicture(QSize(480, 260)));
    lay->addWidget(Image1, 1);

    auto* bottom = new QWidget(this);
    bottom->setStyleSheet(QStringLiteral("background: #eef2f7;"));
    auto* bl = new QHBoxLayout(bottom);
    Animate1 = new QProgressBar(bottom);
    Animate1->setObjectName(QStringLiteral("Animate1"));
    Animate1->setRange(0, 0);
    Animate1->setTextVisible(false);
    Animate1->setFixedWidth(60);
    lblMsg = new QLabel(bottom);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setText(TranslateText(QStringLiteral("连接服务器")) + QStringLiteral(". ")
                    + TranslateText(QStringLiteral("请稍候")) + QStringLiteral("..................."));
    lblTime = new QLabel(bottom);
    lblTime->setObjectName(QStringLiteral("lblTime"));
    lblTime->setVisible(false);
    bl->addWidget(Animate1);
    bl->addWidget(lblMsg, 1);
    bl->addWidget(lblTime);
    lay->addWidget(bottom);
    resize(480, 300);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfrmSplash::Timer1Timer);
    Timer1->start();
}

// Stopping and starting again counts the next second from the end of this call. The first call
// comes a second after construction, so lblTime is empty until then.
void TfrmSplash::Timer1Timer()
{
    Timer1->stop();
    lblTime->setText(TranslateText(QStringLiteral("当前时间")) + QStringLiteral("：")
                     + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    Timer1->start();
}

std::function<void()> TfrmSwitchLanguage::restartProgram = [] {
    // The program's own file in the program's folder, whatever name the running copy has.
    QProcess::startDetached(AppDir() + QStringLiteral("/brimtek"), {});
    QCoreApplication::exit(0);
};

// closeAllSubWindows() returns no result, so a refusal shows only as a window still listed in its
// area. The first refusal ends the search; windows closed before it stay closed.
bool CloseModuleWindowsForRestart()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (QMdiArea* area : top->findChildren<QMdiArea*>()) {
            area->closeAllSubWindows();
            if (!area->subWindowList().isEmpty())
                return false;
        }
    }
    return true;
}

TfrmSwitchLanguage::TfrmSwitchLanguage(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmSwitchLanguage"), parent)
{
    setWindowTitle(TranslateText(QStringLiteral("切换语言")));
    auto* lay = new QVBoxLayout(this);
    auto* box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("suiRadioGroupLanguage"));
    auto* bl = new QVBoxLayout(box);
    // Both names stay untranslated, so they read the same whichever language is on. The buttons
    // share one parent and so exclude each other; a GLanguageFlag other than 1 selects Chinese.
    rbChinese = new QRadioButton(QStringLiteral("中文"), box);
    rbEnglish = new QRadioButton(QStringLiteral("English"), box);
    bl->addWidget(rbChinese);
    bl->addWidget(rbEnglish);
    (GLanguageFlag == 1 ? rbEnglish : rbChinese)->setChecked(true);
    lay->addWidget(box);
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(TranslateText(QStringLiteral("确    定")), this);
    save->setObjectName(QStringLiteral("suibtSave"));
    auto* cancel = new QPushButton(TranslateText(QStringLiteral("取    消")), this);
    cancel->setObjectName(QStringLiteral("suibtCancel"));
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    lay->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &TfrmSwitchLanguage::suibtSaveClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The choice is written before the restart question, so answering no, or a module window that
// refuses to close, still leaves the new language stored for the next start. GLanguageFlag itself
// does not change here. After a refusal the dialog stays open.
void TfrmSwitchLanguage::suibtSaveClick()
{
    if (rbChinese->isChecked() || rbEnglish->isChecked())
        WriteIniString(GIniFileName, QStringLiteral("Language"), QStringLiteral("LanguageFlag"),
                       QString::number(rbEnglish->isChecked() ? 1 : 0));
    if (AskQuestionBox(TranslateText(QStringLiteral("切换语言成功。重新启动系统后才生效。")) + QStringLiteral("\r\n")
                       + TranslateText(QStringLiteral("是否需要立即重新启动系统？")))
        != mrYes) {
        accept();
        return;
    }
    // Nothing typed may be lost: open windows are asked first, as at the exit.
    if (!CloseModuleWindowsForRestart())
        return;
    // The dialog is finished before the restart, because restartProgram may end the event loop. An
    // empty std::function would throw when called, hence the test.
    accept();
    if (restartProgram)
        restartProgram();
}
