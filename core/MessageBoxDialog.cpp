/*
 * Runs one modal box per request and hands back what was answered. present() builds the dialog on
 * the stack, fills it through setup() and enters exec(); the first show event then calls
 * FormShow(), which lays out the panels for that request, so setup() has to come first. An answer
 * by click, key or count-down goes through a button handler or reject(). It travels in intReturn,
 * not in the code exec() returns, and present() reads it before the dialog is destroyed.
 */
#include "MessageBoxDialog.h"

#include "Buttons.h"
#include "Language.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int kPictureSize = 44;

QPushButton* makeButton(QWidget* parent, const char* objectName, const QString& caption, const QString& hint,
                        int left)
{
    QPushButton* b = NewButton(parent, objectName, caption);
    b->setToolTip(hint);
    b->setGeometry(left, 9, 96, 32);
    return b;
}

} // namespace

TfrmMessageBoxDialog::TfrmMessageBoxDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMessageBoxDialog"));
    setWindowTitle(QStringLiteral("提示"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setAutoFillBackground(true);
    QPalette pal = pnlTop->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pnlTop->setPalette(pal);
    // Both arrays follow the order of MessageBoxKind, so index k is also the kind: picture 2 is
    // imgAlarm for mbkWarning. FormShow() relies on the same order.
    QLabel** pictures[] = {&imgRemind, &imgAsk, &imgAlarm, &imgErr};
    const char* pictureNames[] = {"imgRemind", "imgAsk", "imgAlarm", "imgErr"};
    for (int k = 0; k < 4; ++k) {
        auto* img = new QLabel(pnlTop);
        img->setObjectName(QLatin1String(pictureNames[k]));
        img->setPixmap(kindPicture(k, kPictureSize));
        img->setFixedSize(kPictureSize, kPictureSize);
        img->hide();
        *pictures[k] = img;
    }
    lblTitle = new QLabel(pnlTop);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setWordWrap(true);
    lblTitle->setTextFormat(Qt::PlainText);
    lblTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont big = lblTitle->font();
    big.setPointSizeF(big.pointSizeF() * 1.2);
    lblTitle->setFont(big);
    lblTitle->setGeometry(60, 16, 300, 20);

    txtMessage = new QPlainTextEdit(this);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    txtMessage->setReadOnly(true);
    txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMessage->hide();
    txtMessage->viewport()->installEventFilter(this);

    pnlSetting = new QFrame(this);
    pnlSetting->setObjectName(QStringLiteral("pnlSetting"));
    suiCheckBoxNoNote = new QCheckBox(QStringLiteral("记住本次选择"), pnlSetting);
    suiCheckBoxNoNote->setObjectName(QStringLiteral("suiCheckBoxNoNote"));
    suiCheckBoxNoNote->setGeometry(60, 2, 300, 21);
    pnlSetting->hide();

    pnlBottom = new QFrame(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setFrameShape(QFrame::NoFrame);
    // The positions centre the buttons on the 424 wide window: OK spans 164 to 260 and the pair
    // Yes and No spans 96 to 328, both with their middle at 212.
    btnYes = makeButton(pnlBottom, "btnYes", QStringLiteral("是"), QStringLiteral("Enter"), 96);
    btnOK = makeButton(pnlBottom, "btnOK", QStringLiteral("确定"), QStringLiteral("Enter"), 164);
    btnNo = makeButton(pnlBottom, "btnNo", QStringLiteral("否"), QStringLiteral("Esc"), 232);
    connect(btnYes, &QPushButton::clicked, this, &TfrmMessageBoxDialog::btnYesClick);
    connect(btnNo, &QPushButton::clicked, this, &TfrmMessageBoxDialog::btnNoClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmMessageBoxDialog::btnOKClick);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfrmMessageBoxDialog::Timer1Timer);

    // The form sees keys before its controls do.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // Only btnYesClick() changes this, so OK, No, Escape and the close button give mrNo.
    intReturn = mrNo;
    SecondsCountdown = 0;
    resize(kWidth, kTopDesignHeight + kBottomHeight);
}

void TfrmMessageBoxDialog::setup(const MessageBoxRequest& r)
{
    SecondsCountdown = r.seconds;
    setWindowTitle(r.title);
    DialogType = r.kind;
    lblTitle->setText(r.message);
    txtMessage->setPlainText(r.detail);
    // Set before the window itself shows; FormShow() later reads the flag through isHidden() to
    // decide which panels take up height.
    txtMessage->setVisible(!r.detail.isEmpty());
    pnlSetting->setVisible(r.offerRemember);
}

void TfrmMessageBoxDialog::showEvent(QShowEvent* event)
{
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

void TfrmMessageBoxDialog::FormShow()
{
    suiCheckBoxNoNote->setText(TranslateText(QStringLiteral("记住本次选择")));
    btnYes->setText(TranslateText(QStringLiteral("是")));
    btnNo->setText(TranslateText(QStringLiteral("否")));
    btnOK->setText(TranslateText(QStringLiteral("确定")));

    const bool question = DialogType == mbkQuestion;
    btnYes->setVisible(question);
    btnNo->setVisible(question);
    btnOK->setVisible(!question);

    // The top panel grows with a long message; a short one is centred in it.
    int labelHeight = lblTitle->heightForWidth(300);
    if (labelHeight < 0)
        labelHeight = lblTitle->sizeHint().height();
    // The label keeps at least 16 pixels above and below. A height of 40 fits in 100, giving top
    // (100 - 40) / 2 = 30; a height of 90 needs 122, so the panel grows to that and the top stays
    // 16.
    int labelTop = 16;
    int topHeight = kTopDesignHeight;
    if (topHeight >= labelHeight + 32)
        labelTop = (topHeight - labelHeight) / 2;
    else
        topHeight = labelHeight + 32;
    lblTitle->setGeometry(60, labelTop, 300, labelHeight);
    pnlTop->setGeometry(0, 0, kWidth, topHeight);

    // Panels stack downwards and hidden ones take no room: a short message alone gives 100 + 50 =
    // 150, with detail and remember box 100 + 120 + 25 + 50 = 295.
    int y = topHeight;
    if (!txtMessage->isHidden()) {
        txtMessage->setGeometry(0, y, kWidth, kMemoHeight);
        y += kMemoHeight;
    }
    if (!pnlSetting->isHidden()) {
        pnlSetting->setGeometry(0, y, kWidth, kSettingHeight);
        y += kSettingHeight;
    }
    pnlBottom->setGeometry(0, y, kWidth, kBottomHeight);
    y += kBottomHeight;
    // The window's outer height adds kCaptionHeight for the caption the window manager draws.
    setFixedSize(kWidth, y);

    QLabel* pictures[] = {imgRemind, imgAsk, imgAlarm, imgErr};
    for (int k = 0; k < 4; ++k) {
        pictures[k]->move(8, labelTop - 8);
        pictures[k]->setVisible(k == DialogType);
    }

    if (SecondsCountdown > 0)
        Timer1->start();
    // Taken after translation and before the first tick, so each tick appends to the bare caption
    // rather than to the previous "(2s)".
    strbtnOKCaption = btnOK->text();

    if (!btnOK->isHidden())
        btnOK->setFocus();
    else if (!btnYes->isHidden())
        btnYes->setFocus();

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // move() places the outer frame, so the caption is counted in: at y = 150 the window
        // starts (150 + 23) / 2 = 86 pixels above the centre.
        move(area.center() - QPoint(kWidth / 2, (y + kCaptionHeight) / 2));
    }
}

void TfrmMessageBoxDialog::btnYesClick()
{
    // click() works on a hidden button too, as it checks only for enabled, so the handler itself
    // turns that down.
    if (btnYes->isHidden() || !btnYes->isEnabled())
        return;
    intReturn = mrYes;
    accept();
}

void TfrmMessageBoxDialog::btnNoClick()
{
    if (btnNo->isHidden() || !btnNo->isEnabled())
        return;
    reject();
}

void TfrmMessageBoxDialog::btnOKClick()
{
    if (btnOK->isHidden() || !btnOK->isEnabled())
        return;
    // Closes like No; intReturn keeps mrNo, so callers cannot tell OK from Escape.
    reject();
}

// Runs once a second. A count-down of 3 shows (2s), (1s), (0s) and presses OK on the third tick;
// during the first second the plain caption stays.
void TfrmMessageBoxDialog::Timer1Timer()
{
    --SecondsCountdown;
    btnOK->setText(strbtnOKCaption + QStringLiteral(" (") + QString::number(SecondsCountdown) + QStringLiteral("s)"));
    if (SecondsCountdown <= 0) {
        Timer1->stop();
        btnOK->click();
    }
}

// Shared by keyPressEvent() and eventFilter(). Enter and Space go to the visible one of OK and Yes
// whichever control has the focus, and true tells the caller to swallow the key so that control
// never sees it. Other keys return false, so Ctrl+C still reaches the detail text.
bool TfrmMessageBoxDialog::previewKey(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!btnOK->isHidden())
            btnOK->click();
        else if (!btnYes->isHidden())
            btnYes->click();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        return false;
    }
}

void TfrmMessageBoxDialog::keyPressEvent(QKeyEvent* e)
{
    if (!previewKey(e))
        QDialog::keyPressEvent(e);
}

bool TfrmMessageBoxDialog::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && previewKey(static_cast<QKeyEvent*>(e)))
        return true;
    if (watched == txtMessage->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        // Double click selects the whole detail, for copying.
        txtMessage->setFocus();
        txtMessage->selectAll();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

QPixmap TfrmMessageBoxDialog::kindPicture(int kind, int size)
{
    // The pixmap holds size times dpr real pixels while drawing stays in logical units, which
    // keeps the picture sharp on scaled screens. At size 44 and ratio 2 it is 88 pixels wide.
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(2, 2, size - 4, size - 4);
    QColor fill;
    QString mark;
    switch (kind) {
    case mbkInfo: fill = QColor(0x2f, 0x7f, 0xd8); mark = QStringLiteral("i"); break;
    case mbkQuestion: fill = QColor(0x2e, 0xa0, 0x4f); mark = QStringLiteral("?"); break;
    case mbkWarning: fill = QColor(0xf0, 0xb4, 0x1c); mark = QStringLiteral("!"); break;
    case mbkError: fill = QColor(0xd6, 0x33, 0x2f); mark = QStringLiteral("\u00d7"); break;
    default: return pm;
    }
    p.setPen(QPen(fill.darker(130), 1.5));
    p.setBrush(fill);
    if (kind == mbkWarning) {
        QPainterPath tri;
        tri.moveTo(r.center().x(), r.top());
        tri.lineTo(r.right(), r.bottom());
        tri.lineTo(r.left(), r.bottom());
        tri.closeSubpath();
        p.drawPath(tri);
    } else {
        p.drawEllipse(r);
    }
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(int(size * (kind == mbkWarning ? 0.5 : 0.6)));
    p.setFont(f);
    p.setPen(kind == mbkWarning ? QColor(0x40, 0x30, 0x00) : QColor(Qt::white));
    QRectF textRect = r;
    // The triangle is narrow at its top, so the mark is centred in the lower three quarters: at
    // size 44 the top moves from 2 to 12.
    if (kind == mbkWarning)
        textRect.setTop(r.top() + r.height() * 0.25);
    p.drawText(textRect, Qt::AlignCenter, mark);
    return pm;
}

MessageBoxAnswer DialogMessageBoxPresenter::present(const MessageBoxRequest& request)
{
    TfrmMessageBoxDialog dlg(QApplication::activeWindow());
    dlg.setup(request);
    dlg.exec();
    MessageBoxAnswer a;
    a.result = dlg.intReturn;
    // isHidden() still tells whether the box was offered; isVisible() would be false by now, since
    // the dialog has closed.
    a.rememberTicked = !dlg.pnlSetting->isHidden() && dlg.suiCheckBoxNoNote->isChecked();
    return a;
}
