/*
 * Paints the product logos at run time and keeps them as pixmaps in the labels of one hidden form.
 * The form's constructor draws them all once; LoadImage then picks one by title and copies it to a
 * caller's label. LogoImages creates the form on first call, and LoadAppTitleLogo goes through it
 * with the program's title. Widgets and pixmaps need a running QApplication, so the first call
 * must come after that object exists.
 */
#include "LogoImage.h"

#include "Globals.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

namespace {

// A logo in the program's one style: a gradient band with the title written on it.
QPixmap logoPicture(const QSize& size, const QColor& from, const QColor& to, const QString& text, int pointSize)
{
    // A new pixmap has undefined content; the gradient fill covers all of it before anything else
    // is drawn.
    QPixmap pix(size);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.fillRect(pix.rect(), g);
    p.setPen(QColor(255, 255, 255, 60));
    // Each stripe leans right by the picture's height, so the first starts that far left of the
    // edge. At 480 x 120 it runs from (-120, 120) to (0, 0), which leaves no bare corner at the
    // top left.
    for (int x = -size.height(); x < size.width(); x += 24)
        p.drawLine(x, size.height(), x + size.height(), 0);
    QFont f = p.font();
    f.setPointSize(pointSize);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(pix.rect(), Qt::AlignCenter, text);
    return pix;
}

// The parent owns the label and deletes it with itself.
QLabel* logoLabel(QWidget* parent, const char* name, const QPixmap& picture)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setPixmap(picture);
    return l;
}

} // namespace

const QString& TfrmLogoImage::titlePurchaseSalesStock()
{
    // A function-local static is built on first use and lasts until the program ends, so the
    // returned reference stays valid.
    static const QString t = QStringLiteral("Brimtek");
    return t;
}

const QString& TfrmLogoImage::titleWarehouseManagement()
{
    static const QString t = QStringLiteral("Brimtek Warehouse");
    return t;
}

const QString& TfrmLogoImage::titlePos()
{
    static const QString t = QStringLiteral("Brimtek POS");
    return t;
}

TfrmLogoImage::TfrmLogoImage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmLogoImage"));
    setWindowTitle(QStringLiteral("Logo Image"));
    const QSize logo(480, 120);
    imgTovik_PurchaseSalesStock = logoLabel(this, "imgTovik_PurchaseSalesStock",
                                            logoPicture(logo, QColor(0x1f, 0x4e, 0x8c), QColor(0x6c, 0xa6, 0xd9),
                                                        titlePurchaseSalesStock(), 28));
    imgTovik_WarehouseManagement = logoLabel(this, "imgTovik_WarehouseManagement",
                                             logoPicture(logo, QColor(0x1e, 0x6b, 0x52), QColor(0x74, 0xc2, 0x9e),
                                                         titleWarehouseManagement(), 24));
    imgTovik_POS = logoLabel(this, "imgTovik_POS",
                             logoPicture(logo, QColor(0x8c, 0x3b, 0x1f), QColor(0xe0, 0x9a, 0x5c), titlePos(), 28));
    imgTovik_Welcome = logoLabel(this, "imgTovik_Welcome",
                                 logoPicture(QSize(480, 260), QColor(0x1f, 0x4e, 0x8c), QColor(0x6c, 0xa6, 0xd9),
                                             titlePurchaseSalesStock(), 32));
    // An empty title leaves just the pale band and its stripes, so the point size has no effect
    // here.
    imgTovik_Background = logoLabel(this, "imgTovik_Background",
                                    logoPicture(QSize(800, 600), QColor(0xe8, 0xee, 0xf6), QColor(0xc9, 0xd8, 0xec),
                                                QString(), 12));
    imgTesvar_POS = logoLabel(this, "imgTesvar_POS",
                              logoPicture(logo, QColor(0x5a, 0x2d, 0x82), QColor(0xb0, 0x84, 0xd6), titlePos(), 28));
    hide();
}

bool TfrmLogoImage::LoadImage(const QString& title, QLabel* image) const
{
    if (!image)
        return false;
    // Only the three title logos can be chosen; the welcome, background and imgTesvar_POS pictures
    // are reached through their public members.
    const QLabel* from = nullptr;
    if (title == titlePurchaseSalesStock())
        from = imgTovik_PurchaseSalesStock;
    else if (title == titleWarehouseManagement())
        from = imgTovik_WarehouseManagement;
    else if (title == titlePos())
        from = imgTovik_POS;
    if (!from)
        return false;
    image->setPixmap(from->pixmap());
    return true;
}

TfrmLogoImage& LogoImages()
{
    // Lives until the application object goes, never shown.
    static QPointer<TfrmLogoImage> form;
    // QPointer turns null when the form is deleted, so the reference returned here must not be
    // kept past the application's quit.
    if (!form) {
        form = new TfrmLogoImage;
        form->setAttribute(Qt::WA_DontShowOnScreen);
        // The form has no parent to delete it. A plain static widget could be destroyed after the
        // application object, which Qt does not allow, so deletion is queued at quit.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, form.data(), &QObject::deleteLater);
    }
    return *form;
}

bool LoadAppTitleLogo(QLabel* imgLogo)
{
    return LogoImages().LoadImage(GAppTitle, imgLogo);
}
