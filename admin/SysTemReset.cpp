/*
 * Resets a whole account set after a confirmation, keeping the kinds of data ticked in the
 * options. The start handler is a strict chain: check the operator, ask, back up, reset, clear the
 * local goods pictures and, if the base data went, renew the organisation code. A failed backup or
 * reset shows its reason and leaves the dialog open, while success accepts it.
 */
#include "SysTemReset.h"

#include "system/AdminServices.h"
#include "BackupService.h"
#include "CurrentSession.h"
#include "DataRoutines.h"
#include "DbError.h"
#include "GoodsPictures.h"
#include "Globals.h"
#include "IniFile.h"
#include "Language.h"
#include "MessageBox.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Translates a UTF-8 literal. Longer messages are joined from several pieces, each translated on
// its own.
QString t8(const char* text)
{
    return TranslateText(QString::fromUtf8(text));
}

} // namespace

TfrmSysTemReset::TfrmSysTemReset(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmSysTemReset"), parent)
{
    setWindowTitle(QStringLiteral("系统重建"));
    auto* all = new QVBoxLayout(this);
    all->addWidget(new QLabel(QStringLiteral("注意:"), this));
    const char* notes[][2] = {{"（1）", "系统重建将删除整个帐套的数据"},
                              {"（2）", "系统重建前，请务必先备份数据"},
                              {"（3）", "在系统重建期确保无人使用该帐套"},
                              {"（4）", "保留期初信息包括期初应收、应付、期初库存录入信息"}};
    for (const auto& n : notes)
        all->addWidget(new QLabel(TranslatePunctuation(QString::fromUtf8(n[0]) + t8(n[1])), this));
    auto* box = new QGroupBox(QStringLiteral("选项"), this);
    auto* options = new QVBoxLayout(box);
    chkKeepBase = new QCheckBox(QStringLiteral("保留基本资料"), box);
    chkKeepFirst = new QCheckBox(QStringLiteral("保留期初信息"), box);
    chkKeepUser = new QCheckBox(QStringLiteral("保留操作员资料"), box);
    for (QCheckBox* c : {chkKeepBase, chkKeepFirst, chkKeepUser})
        options->addWidget(c);
    all->addWidget(box);
    pbProgress = new QProgressBar(this);
    pbProgress->setRange(0, 100);
    pbProgress->hide();
    all->addWidget(pbProgress);
    btnStart = new QPushButton(QStringLiteral("开始重建"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnStart);
    buttons->addWidget(btnCancel);
    all->addLayout(buttons);
    // Run once before the signals are connected, so the opening-information box starts out
    // disabled, matching the unticked base box.
    applyOptionRule();
    connect(chkKeepBase, &QCheckBox::clicked, this, &TfrmSysTemReset::applyOptionRule);
    connect(chkKeepUser, &QCheckBox::clicked, this, &TfrmSysTemReset::applyOptionRule);
    connect(btnStart, &QPushButton::clicked, this, &TfrmSysTemReset::btnStartClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSysTemReset::applyOptionRule()
{
    // Opening information can only be kept together with the base data.
    chkKeepFirst->setEnabled(chkKeepBase->isChecked());
    // Ticking the base box also ticks this one, which can then be unticked by hand. Unticking the
    // base box clears it, so it is not left ticked while disabled.
    chkKeepFirst->setChecked(chkKeepBase->isChecked());
}

void TfrmSysTemReset::btnStartClick()
{
    bool system = false;
    try {
        system = IsSystemUser(GOperatorCode);
    } catch (const DbError&) {
        // A failed lookup counts as no permission, so a database error ends in the refusal below.
        system = false;
    }
    if (!system) {
        ShowInfoBox(OnlySystemUserText());
        return;
    }
    if (AskQuestionBox(t8("系统重建将删除整个帐套的数据") + QStringLiteral("! ") + t8("是否需要继续？")) != mrYes)
        return;
    const QString failed = TranslatePunctuation(t8("系统重建") + t8("失败") + QStringLiteral("！") + t8("出错原因") + QStringLiteral("："));
    pbProgress->show();
    pbProgress->setValue(0);
    // Taken once, so that the backup and the reset work with the same session.
    const Session session = CurrentSession();
    // A wrong option loses nothing: the set as it was is kept first.
    const QString safety = GDBName + QStringLiteral("_before_reset_")
                           + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss_zzz"))
                           + QStringLiteral(".dat");
    QString reason;
    // Anything but Done stops here, before any data is deleted. The milliseconds in the file name
    // keep repeated attempts apart.
    if (BackupService::backup(session, GDBName, safety, &reason) != BackupService::Result::Done) {
        pbProgress->hide();
        ShowErrorBox(failed + t8("备份数据") + t8("失败！") + QLatin1Char(' ') + reason);
        return;
    }
    pbProgress->setValue(30);
    ResetOptions o;
    o.keepBase = chkKeepBase->isChecked();
    // Combined with keepBase again, so the service gets a valid pair whatever the box shows: base
    // off and first on gives false.
    o.keepFirst = o.keepBase && chkKeepFirst->isChecked();
    o.keepUsers = chkKeepUser->isChecked();
    try {
        ResetService::reset(session, o);
    } catch (const DbError& e) {
        pbProgress->setValue(100);
        ShowErrorBox(failed + e.message());
        pbProgress->hide();
        return;
    }
    // After the commit: the goods pictures are fetched again from the emptied set.
    QDir pictures(PictureFolder(QStringLiteral("JBGoodsPicture")));
    for (const QString& f : pictures.entryList({QStringLiteral("*.jpg")}, QDir::Files))
        pictures.remove(f);
    // Put back to 0 together with the deleted files, so the stored number does not outlive the
    // pictures. The default settings file is used when no name is set.
    WriteIniString(GIniFileName.isEmpty() ? DefaultIniFileName() : GIniFileName, QStringLiteral("DownLogNo"),
                   QStringLiteral("JBGoodsPicture"), QStringLiteral("0"));
    if (!o.keepBase) {
        // Cleared before EnsureOrganCode runs, so the code held in memory from before the reset is
        // not carried on.
        GOrgDptNo.clear();
        EnsureOrganCode();
    }
    pbProgress->setValue(100);
    ShowInfoBox(t8("系统重建") + t8("完毕") + QStringLiteral("!"));
    pbProgress->hide();
    accept();
}
