// The hover picture control: the destination rectangle (stretch, proportional fit,
// centre), the hover picture drawn two pixels up and to the left, an empty picture
// while hovered without a hover picture, and the pictures painted where they belong.
#include "ImageEx.h"
#include "QtTestMain.h"

#include <QEnterEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace {
// A new QPixmap holds undefined pixels until it is filled. With one uniform colour, sampling a
// single pixel is enough to tell which picture was painted.
QPixmap imageExFilled(int w, int h, const QColor& c)
{
    QPixmap p(w, h);
    p.fill(c);
    return p;
}

// sendEvent() delivers synchronously, so the hover state has already changed when this helper
// returns and no event loop has to run in between.
void imageExEnter(TImageEx& img)
{
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), img.mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(&img, &e);
}

void imageExLeave(TImageEx& img)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(&img, &e);
}

// grab() renders the widget into a pixmap, so the paint code runs afresh on each call and the
// control need not be shown. x and y are widget coordinates, which match image pixels at a device
// pixel ratio of 1.
QColor imageExPixel(TImageEx& img, int x, int y)
{
    return img.grab().toImage().pixelColor(x, y);
}
} // namespace

class TestImageEx : public QObject {
    Q_OBJECT
private slots:
    void newControlIs105Square();
    void destRect_data();
    void destRect();
    void hoverPictureIsDrawnLifted();
    void withoutHoverPictureNothingShowsWhileOver();
    void centreShowsTheMiddleOfALargerPicture();
    void autoSizeTakesThePicturesSize();
    void clickNeedsTheLeftButtonInside();
};

void TestImageEx::newControlIs105Square()
{
    TImageEx img;
    QCOMPARE(img.size(), QSize(105, 105));
    QVERIFY(!img.Center && !img.Stretch && !img.Proportional && !img.Transparent && !img.AutoSize);
}

void TestImageEx::destRect_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<bool>("proportional");
    QTest::addColumn<bool>("center");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("own size at the top left") << QSize(100, 80) << QSize(30, 20) << false << false << false << QRect(0, 0, 30, 20);
    QTest::newRow("stretched") << QSize(100, 80) << QSize(30, 20) << true << false << false << QRect(0, 0, 100, 80);
    QTest::newRow("proportional, small enough") << QSize(100, 80) << QSize(30, 20) << false << true << false << QRect(0, 0, 30, 20);
    // Fitting to the width gives 100 x (100 * 100 / 200) = 100 x 50, and 50 fits into the height
    // of 80.
    QTest::newRow("proportional, wide") << QSize(100, 80) << QSize(200, 100) << false << true << false << QRect(0, 0, 100, 50);
    // Here the height limits: 80 high gives a width of 80 * 100 / 200 = 40.
    QTest::newRow("proportional, high") << QSize(100, 80) << QSize(100, 200) << false << true << false << QRect(0, 0, 40, 80);
    // Fitting to the width would give 100 x 50, higher than the 30 available, so the height
    // decides: 30 * 200 / 100 = 60 wide.
    QTest::newRow("proportional, wide but overflowing") << QSize(100, 30) << QSize(200, 100) << false << true << false << QRect(0, 0, 60, 30);
    // Proportional alone leaves a 30 x 20 picture at its own size; together with Stretch it grows
    // to the full width. The height is 20 * 100 / 30 = 66.67, cut to 66.
    QTest::newRow("stretched and proportional, fractions dropped") << QSize(100, 80) << QSize(30, 20) << true << true << false << QRect(0, 0, 100, 66);
    QTest::newRow("centred") << QSize(100, 80) << QSize(30, 20) << false << false << true << QRect(35, 30, 30, 20);
    // (101 - 30) / 2 = 35.5 and (81 - 20) / 2 = 30.5 are both cut, giving the same origin as in
    // the even case above.
    QTest::newRow("centred, odd space rounds toward zero") << QSize(101, 81) << QSize(30, 20) << false << false << true << QRect(35, 30, 30, 20);
    // (20 - 40) / 2 = -10: a picture larger than the control gets a negative origin and is cropped
    // evenly on both sides.
    QTest::newRow("centred, larger picture") << QSize(20, 20) << QSize(40, 40) << false << false << true << QRect(-10, -10, 40, 40);
}

void TestImageEx::destRect()
{
    QFETCH(QSize, client);
    QFETCH(QSize, picture);
    TImageEx img;
    img.resize(client);
    QFETCH(bool, stretch);
    QFETCH(bool, proportional);
    QFETCH(bool, center);
    img.Stretch = stretch;
    img.Proportional = proportional;
    img.Center = center;
    img.setPicture(imageExFilled(picture.width(), picture.height(), Qt::red));
    QTEST(img.destRect(), "expected");
}

void TestImageEx::hoverPictureIsDrawnLifted()
{
    TImageEx img;
    img.resize(40, 40);
    img.Center = true;
    img.setPicture(imageExFilled(20, 20, Qt::red));
    img.setHotPicture(imageExFilled(20, 20, Qt::blue));
    // The spy has to exist before the first enter event, since it records only signals emitted
    // after its construction.
    QSignalSpy active(&img, &TImageEx::activeChange);
    QCOMPARE(img.destRect(), QRect(10, 10, 20, 20));
    QCOMPARE(imageExPixel(img, 10, 10), QColor(Qt::red));
    // The centred picture covers pixels 10 to 29 inclusive, so (29, 29) is its last one.
    QCOMPARE(imageExPixel(img, 29, 29), QColor(Qt::red));

    imageExEnter(img);
    QVERIFY(img.active());
    // The centred origin of 10 moves to 10 - 2 = 8, so the picture now ends at pixel 27 and
    // uncovers the strip at 28 and 29.
    QCOMPARE(img.destRect(), QRect(8, 8, 20, 20));
    QCOMPARE(imageExPixel(img, 8, 8), QColor(Qt::blue));
    QCOMPARE(imageExPixel(img, 27, 27), QColor(Qt::blue));
    // Only "not blue" is asserted, because the colour behind the picture depends on the palette.
    QVERIFY(imageExPixel(img, 29, 29) != QColor(Qt::blue));
    QCOMPARE(img.cursor().shape(), Qt::PointingHandCursor);

    imageExLeave(img);
    QVERIFY(!img.active());
    QCOMPARE(img.destRect(), QRect(10, 10, 20, 20));
    QCOMPARE(imageExPixel(img, 29, 29), QColor(Qt::red));
    // Picture() answers with the picture for the current hover state, so after leaving it must be
    // the red one again.
    QCOMPARE(img.Picture().toImage().pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(active.size(), 2);
    QCOMPARE(active[0][0].toBool(), true);
    QCOMPARE(active[1][0].toBool(), false);
}

void TestImageEx::withoutHoverPictureNothingShowsWhileOver()
{
    TImageEx img;
    img.resize(20, 20);
    img.setPicture(imageExFilled(20, 20, Qt::red));
    imageExEnter(img);
    QVERIFY(img.Picture().isNull());
    QVERIFY(imageExPixel(img, 5, 5) != QColor(Qt::red));
    imageExLeave(img);
    QCOMPARE(imageExPixel(img, 5, 5), QColor(Qt::red));
}

void TestImageEx::centreShowsTheMiddleOfALargerPicture()
{
    // Four quarters of their own colours with a green middle square.
    QPixmap big(40, 40);
    big.fill(Qt::yellow);
    {
        // The inner scope ends the painter before the pixmap is handed on; a pixmap should not be
        // copied or drawn while a painter is still active on it.
        QPainter p(&big);
        p.fillRect(0, 0, 10, 10, Qt::black);
        p.fillRect(15, 15, 10, 10, Qt::green);
    }
    TImageEx img;
    img.resize(10, 10);
    img.Center = true;
    img.setPicture(big);
    // The origin is (10 - 40) / 2 = -15, so the control's pixels 0 to 9 show the picture's pixels
    // 15 to 24, exactly the green square.
    QCOMPARE(imageExPixel(img, 0, 0), QColor(Qt::green));
    QCOMPARE(imageExPixel(img, 9, 9), QColor(Qt::green));
    img.Center = false;
    QCOMPARE(imageExPixel(img, 0, 0), QColor(Qt::black));
}

void TestImageEx::autoSizeTakesThePicturesSize()
{
    TImageEx img;
    img.AutoSize = true;
    img.setPicture(imageExFilled(33, 21, Qt::red));
    QCOMPARE(img.size(), QSize(33, 21));
    // A null picture has no size to take over, so the control keeps the 33 x 21 of the picture
    // before it.
    img.setPicture(QPixmap());
    QCOMPARE(img.size(), QSize(33, 21));
}

void TestImageEx::clickNeedsTheLeftButtonInside()
{
    TImageEx img;
    img.resize(30, 30);
    img.show();
    QSignalSpy clicked(&img, &TImageEx::clicked);
    QSignalSpy down(&img, &TImageEx::mouseDown);
    QTest::mouseClick(&img, Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(clicked.size(), 0);
    QTest::mouseClick(&img, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(clicked.size(), 1);
    // mouseDown fires for both buttons while clicked fires for the left one only, hence two
    // presses against one click.
    QCOMPARE(down.size(), 2);
    QCOMPARE(down[0][0].value<Qt::MouseButton>(), Qt::RightButton);
}

BRIMTEK_QTEST_MAIN(TestImageEx)
#include "tst_imageex.moc"
