/*
 * A small non-modal window that tells the user work is going on. The bar stands still until
 * showEvent() switches it to busy and centres the window; showStep() then changes the text while
 * the caller keeps working.
 */
#include "Msg.h"

#include "Language.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

TfrmMsg::TfrmMsg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMsg"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setModal(false);
    // The type selector keeps the border off the label and the bar.
    setStyleSheet(QStringLiteral("TfrmMsg { border: 1px solid #5b7fb0; background: #f4f7fb; }"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(18, 16, 18, 16);
    lblMSG = new QLabel(TranslateText(QStringLiteral("系统正在处理中。。。。")), this);
    lblMSG->setObjectName(QStringLiteral("lblMSG"));
    lblMSG->setAlignment(Qt::AlignCenter);
    lblMSG->setWordWrap(true);
    Animate1 = new QProgressBar(this);
    Animate1->setObjectName(QStringLiteral("Animate1"));
    Animate1->setTextVisible(false);
    Animate1->setRange(0, 1);
    lay->addWidget(lblMSG);
    lay->addWidget(Animate1);
    resize(460, 100);
}

void TfrmMsg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Animate1->setRange(0, 0);   // a busy bar moves by itself
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmMsg::showStep(const QString& text)
{
    lblMSG->setText(text);
    // setText() only schedules a paint, which would wait for the event loop.
    repaint();
}
