/*
 * Builds the day-close dialog and runs its two commands. Each button creates a DayCloseService on
 * the current session and passes step as the progress callback, so the work stays on this thread
 * and the bar is repainted from inside the call. Closing ends in one result message, while
 * checking shows its findings one by one and can open a further dialog. Both handlers catch
 * DbError and show its message to the operator.
 */
#include "QTDaySaleTotal.h"

#include "BaseData.h"
#include "CurrentSession.h"
#include "DbError.h"
#include "Language.h"
#include "MessageBox.h"
#include "QTSaleCheck.h"
#include "countersales/DayCloseService.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString t8(const char* text)
{
    return TranslateText(QString::fromUtf8(text));
}

} // namespace

TfrmQTDaySale_Total::TfrmQTDaySale_Total(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmQTDaySale_Total"), parent)
{
    setWindowTitle(QStringLiteral("零售数据日结"));
    auto* all = new QVBoxLayout(this);
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnlExplain"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* lines = new QVBoxLayout(panel);
    lines->addWidget(new QLabel(QStringLiteral("说明:"), panel));
    const char* notes[][2] = {
        {"1. ", "零售日结是对前台的销售数据汇总。冲减零售仓库的库存。日结后生成销售订单、销售退回单、销售出库单、收款单。"},
        {"2. ", ""},
        {"3. ", "一天内可做多次日结，也可几天进行一次日结。建议每天日结。"},
        {"", "在零售日结前建议先检查零售数据以确定零售数据的正确，再日结。"}};
    for (const auto& n : notes) {
        // Only the text is translated, not the number before it. An empty text skips the
        // translation, so the second entry shows just "2. ".
        auto* l = new QLabel(QString::fromUtf8(n[0]) + (*n[1] ? t8(n[1]) : QString()), panel);
        l->setWordWrap(true);
        lines->addWidget(l);
    }
    all->addWidget(panel, 1);
    pgbBackup = new QProgressBar(this);
    pgbBackup->setObjectName(QStringLiteral("pgbBackup"));
    pgbBackup->setRange(0, 100);
    pgbBackup->hide();
    all->addWidget(pgbBackup);
    suiButton1 = new QPushButton(QStringLiteral("零售数据日结"), this);
    suiButton1->setObjectName(QStringLiteral("suiButton1"));
    suiButton2 = new QPushButton(QStringLiteral("检查零售数据"), this);
    suiButton2->setObjectName(QStringLiteral("suiButton2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(suiButton2);
    buttons->addWidget(suiButton1);
    all->addLayout(buttons);
    resize(460, 260);
    connect(suiButton1, &QPushButton::clicked, this, &TfrmQTDaySale_Total::suiButton1Click);
    connect(suiButton2, &QPushButton::clicked, this, &TfrmQTDaySale_Total::suiButton2Click);
}

void TfrmQTDaySale_Total::step(int value)
{
    // The service calls this in the middle of its work. Values are on the bar's scale of 0 to 100;
    // QProgressBar ignores one outside it.
    pgbBackup->setValue(value);
    // The bar moves while the work runs on this thread; input waits for the end.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmQTDaySale_Total::suiButton1Click()
{
    pgbBackup->setValue(0);
    pgbBackup->show();
    // Both buttons stay disabled while step processes events, so neither command can be started
    // within the running close.
    suiButton1->setEnabled(false);
    suiButton2->setEnabled(false);
    DayCloseResult r;
    try {
        r = DayCloseService(CurrentSession()).close([this](int v) { step(v); });
    } catch (const DbError& e) {
        // Only the text is set on a failure; the flags keep their initial values and choose the
        // box below. There is no return here, so the bar is hidden and the buttons are enabled
        // again after a DbError too.
        r.text = t8("零售数据日结") + t8("失败") + QStringLiteral("！") + t8("出错原因") + QStringLiteral(":") + e.message();
    }
    pgbBackup->hide();
    suiButton1->setEnabled(true);
    suiButton2->setEnabled(true);
    if (r.ok || r.information)
        ShowInfoBox(r.text);
    else
        ShowErrorBox(r.text);
}

void TfrmQTDaySale_Total::suiButton2Click()
{
    pgbBackup->setValue(0);
    pgbBackup->show();
    DayCheckResult r;
    try {
        r = DayCloseService(CurrentSession()).check([this](int v) { step(v); });
    } catch (const DbError& e) {
        // This path returns early, so it has to hide the bar itself.
        pgbBackup->hide();
        ShowErrorBox(e.message());
        return;
    }
    for (const QString& finding : r.findings)
        ShowInfoBox(finding);
    if (r.negativeStock) {
        // The dialog lives on the stack and is shown modally; the bar is hidden only after it
        // closes.
        TfrmQTSaleCheck check(this);
        ShowModal(&check);
    }
    pgbBackup->hide();
    // When nothing was open, the closing message is left out; any findings have already been
    // shown.
    if (!r.nothingOpen)
        ShowInfoBox(t8("数据检查") + t8("完毕") + QStringLiteral("！"));
}
