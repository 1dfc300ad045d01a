// The logo form: a logo for each product title, drawn in code; another title leaves
// the picture as it was.
#include "Globals.h"
#include "LogoImage.h"
#include "TestHelpers.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// Loads each product title's logo into a label and compares the picture with the one on the form's
// own label for that title, then checks that other titles are refused and that LoadAppTitleLogo
// picks its logo by the global GAppTitle.
TEST(LogoImage, EachProductTitleGetsItsOwnLogoAndAnotherTitleNone)
{
    TfrmLogoImage& logos = LogoImages();
    EXPECT_EQ(&logos, &LogoImages());   // one form for the program
    EXPECT_FALSE(logos.isVisible());
    struct LogoTitleCase {
        QString title;
        QLabel* from;
    };
    const LogoTitleCase cases[] = {
        {TfrmLogoImage::titlePurchaseSalesStock(), logos.imgTovik_PurchaseSalesStock},
        {TfrmLogoImage::titleWarehouseManagement(), logos.imgTovik_WarehouseManagement},
        {TfrmLogoImage::titlePos(), logos.imgTovik_POS},
    };
    QList<QImage> seen;
    for (const LogoTitleCase& c : cases) {
        QLabel target;
        ASSERT_TRUE(logos.LoadImage(c.title, &target)) << s(c.title);
        const QImage got = target.pixmap().toImage();
        EXPECT_FALSE(got.isNull());
        EXPECT_EQ(got, c.from->pixmap().toImage()) << s(c.title);
        // seen holds the pictures of the earlier cases, so two titles sharing one picture fail
        // here.
        EXPECT_FALSE(seen.contains(got)) << s(c.title);
        seen << got;
    }
    QPixmap before(10, 10);
    before.fill(Qt::green);
    for (const QString& other : {QStringLiteral("brimtek"), QStringLiteral("Brimtek "), QString()}) {
        QLabel target;
        // The label starts out green, so a refused load that cleared or replaced the picture would
        // show.
        target.setPixmap(before);
        EXPECT_FALSE(logos.LoadImage(other, &target)) << s(other);
        EXPECT_EQ(target.pixmap().toImage(), before.toImage()) << s(other);
    }
    // GAppTitle is global, so it is put back below; the EXPECT checks between go on after a
    // failure.
    const QString kept = GAppTitle;
    GAppTitle = TfrmLogoImage::titlePos();
    QLabel imgLogo;
    EXPECT_TRUE(LoadAppTitleLogo(&imgLogo));
    EXPECT_EQ(imgLogo.pixmap().toImage(), logos.imgTovik_POS->pixmap().toImage());
    GAppTitle = kept;
}

} // namespace
