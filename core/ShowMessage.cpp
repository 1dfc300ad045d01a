/*
 * Builds a small frameless message box whose bar stands still until start() and which redraws at
 * once when it becomes the active window. The caller sets the text of lblMsg and shows the box.
 */
#include "ShowMessage.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TfrmShowMessage::TfrmShowMessage(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmShowMessage"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("TfrmShowMessage { border: 1px solid #5b7fb0; background: #f4f7fb; }"));
    auto* lay = new QVBoxLayout(this);
    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setAlignment(Qt::AlignCenter);
    Animate1 = new QProgressBar(this);
    Animate1->setObjectName(QStringLiteral("Animate1"));
    Animate1->setTextVisible(false);
    // With no value set, a range of 0 to 1 gives an empty, still bar.
    Animate1->setRange(0, 1);
    lay->addWidget(lblMsg);
    lay->addWidget(Animate1);
    resize(360, 90);
}

void TfrmShowMessage::start()
{
    Animate1->setRange(0, 0);   // a busy bar moves by itself
}

void TfrmShowMessage::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // repaint() draws now instead of queueing an update, so the text shows even if a long step
    // holds up the event loop.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        repaint();
}
