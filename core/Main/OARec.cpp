/*
 * Builds the small window that shows one message and animates it into view. The constructor lays
 * out empty fields; the caller fills the labels and text, then calls showSliding, which places and
 * shows the window.
 */
#include "OARec.h"

#include "Language.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

TfrmOARec::TfrmOARec(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmOARec"));
    // Closing destroys the window, so code that creates it with new need not keep or delete the
    // pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(TranslateText(QStringLiteral("OA信息")));
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    SendOperator = new QLabel(this);
    SendOperator->setObjectName(QStringLiteral("SendOperator"));
    lblSendTime = new QLabel(this);
    lblSendTime->setObjectName(QStringLiteral("lblSendTime"));
    lblSubject = new QLabel(this);
    lblSubject->setObjectName(QStringLiteral("lblSubject"));
    ReceiveMsg = new QTextBrowser(this);
    ReceiveMsg->setObjectName(QStringLiteral("ReceiveMsg"));
    form->addRow(TranslateText(QStringLiteral("发送人")), SendOperator);
    form->addRow(TranslateText(QStringLiteral("发送时间")), lblSendTime);
    form->addRow(TranslateText(QStringLiteral("主题")), lblSubject);
    lay->addLayout(form);
    lay->addWidget(ReceiveMsg);
    auto* close = new QPushButton(TranslateText(QStringLiteral("关闭")), this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    lay->addWidget(close, 0, Qt::AlignRight);
    // The 310 in showSliding is this width plus 10; change the two together.
    resize(300, 220);
}

void TfrmOARec::showSliding()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desk = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QPoint start(desk.x() + desk.width() - 310, desk.y() + desk.height());
    move(start);
    show();
    // Owned by the window, so closing it mid-slide ends the animation too.
    auto* anim = new QPropertyAnimation(this, "pos", this);
    anim->setDuration(600);
    anim->setStartValue(start);
    // With the 1024 x 768 fallback and a height of 220, the window moves from (714, 768) to (714,
    // 538).
    anim->setEndValue(QPoint(start.x(), start.y() - height() - 10));
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}
