/*
 * Warns about a full cost recomputation and runs it behind a progress window once the operator
 * agrees. The start button's handler passes three gates in order (system user, yes/no question,
 * the engine's own permission result) and reports a refusal, the completion or a database error in
 * a message box. The session is fetched once and serves both the rights check and the run. The
 * window is created through a factory registered under its class name, so the install function
 * must run before that name can be opened.
 */
#include "AdjCostPrice.h"

#include "Buttons.h"
#include "CostRecompute.h"
#include "CreateAccount.h"
#include "CurrentSession.h"
#include "DbError.h"
#include "FailureText.h"
#include "Language.h"
#include "Main/MainCommands.h"
#include "MessageBox.h"
#include "ModuleMeta.h"
#include "Rights.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString AdjCostT(const char* text)
{
    return TranslateText(QString::fromUtf8(text));
}

} // namespace

TfrmAdjCostPrice::TfrmAdjCostPrice(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmAdjCostPrice"), parent)
{
    setWindowTitle(QStringLiteral("重算成本"));
    auto* v = new QVBoxLayout(this);
    auto* notes = new QFrame(this);
    notes->setObjectName(QStringLiteral("pnlNotes"));
    notes->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(notes);
    auto* title = new QLabel(QStringLiteral("注意:"), notes);
    title->setObjectName(QStringLiteral("Label1"));
    grid->addWidget(title, 0, 0, 1, 2);
    const char* const lines[] = {
        "重算成本之后，系统将对所有的商品的成本重新核算。所有的商品的成本将更新，请确认。",
        "重算成本之后，所有销售单、零售单的商品成本将更新为最新成本价与成本金额。",
        "重算成本后，所有商品的销售毛利与利润重新核算",
    };
    // The bound must match the number of entries in lines. Row 0 holds the title, so entry i goes
    // to row i + 1, and the object names go on after the title's Label1: i = 0 gives "1." and
    // Label2, i = 2 gives "3." and Label4.
    for (int i = 0; i < 3; ++i) {
        auto* number = new QLabel(QStringLiteral("%1.").arg(i + 1), notes);
        auto* text = new QLabel(QString::fromUtf8(lines[i]), notes);
        text->setObjectName(QStringLiteral("Label%1").arg(i + 2));
        text->setWordWrap(true);
        grid->addWidget(number, i + 1, 0, Qt::AlignTop);
        grid->addWidget(text, i + 1, 1);
    }
    grid->setColumnStretch(1, 1);
    v->addWidget(notes, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    suiButton1 = NewButton(this, "suiButton1", QStringLiteral("开始重算"));
    suiButton2 = NewButton(this, "suiButton2", QStringLiteral("取消"));
    buttons->addWidget(suiButton1);
    buttons->addWidget(suiButton2);
    v->addLayout(buttons);
    connect(suiButton1, &QPushButton::clicked, this, &TfrmAdjCostPrice::suiButton1Click);
    connect(suiButton2, &QPushButton::clicked, this, &TfrmAdjCostPrice::suiButton2Click);
    resize(460, 230);
}

void TfrmAdjCostPrice::suiButton1Click()
{
    const Session session = CurrentSession();
    // Stays false when the lookup throws, so a database error ends in the same refusal as a
    // missing right.
    bool system = false;
    try {
        system = IsSystemUser(session.db, session.operatorCode);
    } catch (const DbError&) {
    }
    if (!system) {
        ShowInfoBox(AdjCostT("对不起，只有系统管理员有该权限！"));
        return;
    }
    // Chinese sentences follow each other without a blank; English ones need one.
    const QString between = TranslationLanguage() == 0 ? QString() : QStringLiteral(" ");
    if (AskQuestionBox(AdjCostT("重算成本后将更新为最新成本，旧成本将无法恢复！") + between + AdjCostT("是否需要继续？"))
        != mrYes)
        return;
    // Declared outside the try block so that the error path can close it too. The callback below
    // holds it by reference and must not outlive this handler.
    TfrmProgressForm progress(this);
    progress.show();
    // Paints at once, because the recomputation keeps this handler busy and the event loop gets no
    // turn before it starts.
    progress.repaint();
    try {
        const CostRecomputeResult r = RecomputeCosts(session, [&progress](int steps) { progress.step(steps); });
        // Closed before a message box opens, so the progress window does not stand beside the
        // result.
        progress.close();
        if (r == CostRecomputeResult::NotPermitted)
            ShowInfoBox(AdjCostT("对不起，只有系统管理员有该权限！"));
        else
            ShowInfoBox(AdjCostT("重算成本") + AdjCostT("完毕"));
    } catch (const DbError& e) {
        progress.close();
        FailureContext context;
        context.action = FailedAction::RecomputeCost;
        ShowErrorBox(FailureText(e, context));
    }
}

void TfrmAdjCostPrice::suiButton2Click()
{
    close();
}

void InstallCostRecomputeWindows()
{
    RegisterWindowFactory(QStringLiteral("TfrmAdjCostPrice"),
                          [](QWidget* owner, int) -> QWidget* { return new TfrmAdjCostPrice(owner); });
}
