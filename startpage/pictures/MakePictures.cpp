// Paints the start page's pictures into the program's Image folder:
//   brimtek-makepictures IMAGE_FOLDER
// Tile pictures Image/<frame folder>/<n>.png, the banner MainTop.jpg, the banner
// buttons and their hover pictures (with "_en" variants), the navigation group icons
// (Dico) and action icons (DTico). All drawn in one flat style: a white glyph on a
// rounded square of the area's colour.
#include "FrameTable.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

// Each value has a case in drawGlyph, which has no default: a new value without one would draw
// nothing.
enum Glyph { Home, Card, Register, Cart, Tag, Box, People, Coin, Chart, Globe, Phone, Gear, Wrench,
             Document, Folder, Table, Bubbles, Chat, Question, Palette, Plus, Pen, Cross, Disk, Printer, Lens, Door };

// Draws every glyph on a grid of 24 by 24 units that is scaled to r, so the coordinates below hold
// for any size. The pen scales too: in a 48 pixel tile the glyph gets 27.8 pixels, a factor of
// about 1.16, and the 1.8 unit line becomes about 2.1 pixels wide.
void drawGlyph(QPainter& p, const QRectF& r, Glyph g, const QColor& ink)
{
    // The restore at the end undoes the translation, scale, pen and the brush some cases set, so
    // callers can go on drawing in pixels.
    p.save();
    p.translate(r.topLeft());
    p.scale(r.width() / 24.0, r.height() / 24.0);
    QPen pen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (g) {
    case Home:
        p.drawPolyline(QPolygonF({{3, 12}, {12, 4}, {21, 12}}));
        p.drawRect(QRectF(6, 11, 12, 9));
        p.drawRect(QRectF(10.5, 14, 3, 6));
        break;
    case Card:
        p.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
        p.drawEllipse(QRectF(6, 8, 5, 5));
        p.drawLine(QPointF(13, 9), QPointF(18, 9));
        p.drawLine(QPointF(13, 12.5), QPointF(18, 12.5));
        p.drawLine(QPointF(6, 16), QPointF(18, 16));
        break;
    case Register:
        p.drawRect(QRectF(4, 11, 16, 9));
        p.drawRect(QRectF(7, 4, 10, 5));
        p.drawLine(QPointF(7, 14.5), QPointF(17, 14.5));
        p.drawLine(QPointF(7, 17.5), QPointF(12, 17.5));
        break;
    case Cart:
        // The last point closes the basket by eye: the slanted side from (5, 4) to (8, 15) passes
        // x 5.8 at height 7, right beside (6, 7).
        p.drawPolyline(QPolygonF({{2, 4}, {5, 4}, {8, 15}, {19, 15}, {21, 7}, {6, 7}}));
        p.drawEllipse(QRectF(7.5, 17.5, 3, 3));
        p.drawEllipse(QRectF(16, 17.5, 3, 3));
        break;
    case Tag:
        p.drawPolygon(QPolygonF({{3, 3}, {12, 3}, {21, 12}, {12, 21}, {3, 12}}));
        p.drawEllipse(QRectF(6.5, 6.5, 3, 3));
        break;
    case Box:
        p.drawPolygon(QPolygonF({{3, 7}, {12, 3}, {21, 7}, {21, 17}, {12, 21}, {3, 17}}));
        // These inner edges meet at (12, 11) and turn the six-sided outline into a box seen from a
        // corner.
        p.drawPolyline(QPolygonF({{3, 7}, {12, 11}, {21, 7}}));
        p.drawLine(QPointF(12, 11), QPointF(12, 21));
        break;
    case People:
        p.drawEllipse(QRectF(5, 4, 6, 6));
        // Qt counts arc angles in sixteenths of a degree, from three o'clock and counterclockwise.
        // Start 0 and span 180 * 16 give the upper half of the ellipse, the shoulders; the lower
        // half of the rectangle stays empty.
        p.drawArc(QRectF(2, 12, 12, 12), 0, 180 * 16);
        p.drawEllipse(QRectF(14, 6, 5, 5));
        p.drawArc(QRectF(12, 13, 10, 10), 0, 180 * 16);
        break;
    case Coin:
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawPolyline(QPolygonF({{8, 7}, {12, 12}, {16, 7}}));
        p.drawLine(QPointF(12, 12), QPointF(12, 18));
        p.drawLine(QPointF(8.5, 13), QPointF(15.5, 13));
        break;
    case Chart:
        p.drawPolyline(QPolygonF({{3, 3}, {3, 21}, {21, 21}}));
        // The bars are filled, unlike the outlines of the other glyphs; the final restore clears
        // the brush.
        p.setBrush(ink);
        p.drawRect(QRectF(6, 13, 3, 6));
        p.drawRect(QRectF(11, 8, 3, 11));
        p.drawRect(QRectF(16, 11, 3, 8));
        break;
    case Globe:
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawEllipse(QRectF(8, 3, 8, 18));
        p.drawLine(QPointF(3, 12), QPointF(21, 12));
        break;
    case Phone:
        p.drawRoundedRect(QRectF(7, 2, 10, 20), 2, 2);
        p.drawLine(QPointF(10.5, 18.5), QPointF(13.5, 18.5));
        break;
    case Gear: {
        p.drawEllipse(QRectF(8.5, 8.5, 7, 7));
        // Draws eight teeth, 45 degrees apart, from 6 to 9.5 units off the centre. The save and
        // restore inside the loop make each turn start from the unrotated grid; otherwise the
        // shifts and turns would add up.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(12, 12);
            p.rotate(i * 45);
            p.drawLine(QPointF(0, -6), QPointF(0, -9.5));
            p.restore();
        }
        p.drawEllipse(QRectF(5.5, 5.5, 13, 13));
        break;
    }
    case Wrench:
        p.drawLine(QPointF(5, 19), QPointF(14, 10));
        // Runs from -60 over 300 degrees to 240, which leaves a gap of 60 degrees at the bottom of
        // the ring.
        p.drawArc(QRectF(12, 3, 9, 9), -60 * 16, 300 * 16);
        break;
    case Document:
        p.drawPolygon(QPolygonF({{5, 2}, {14, 2}, {19, 7}, {19, 22}, {5, 22}}));
        p.drawLine(QPointF(8, 11), QPointF(16, 11));
        p.drawLine(QPointF(8, 14.5), QPointF(16, 14.5));
        p.drawLine(QPointF(8, 18), QPointF(13, 18));
        break;
    case Folder:
        p.drawPolygon(QPolygonF({{2, 6}, {9, 6}, {11, 8}, {22, 8}, {22, 19}, {2, 19}}));
        p.drawLine(QPointF(2, 11), QPointF(22, 11));
        break;
    case Table:
        p.drawRect(QRectF(3, 4, 18, 16));
        p.drawLine(QPointF(3, 9), QPointF(21, 9));
        p.drawLine(QPointF(3, 14.5), QPointF(21, 14.5));
        p.drawLine(QPointF(9, 4), QPointF(9, 20));
        break;
    case Bubbles:
        p.drawRoundedRect(QRectF(2, 3, 13, 9), 3, 3);
        p.drawRoundedRect(QRectF(9, 11, 13, 9), 3, 3);
        p.drawLine(QPointF(5, 12), QPointF(4, 15));
        break;
    case Chat:
        p.drawEllipse(QRectF(3, 3, 18, 15));
        p.drawLine(QPointF(7, 16), QPointF(5, 21));
        // With a round cap, a point comes out as a dot as wide as the pen.
        p.drawPoint(QPointF(8, 10.5));
        p.drawPoint(QPointF(12, 10.5));
        p.drawPoint(QPointF(16, 10.5));
        break;
    case Question:
        p.drawEllipse(QRectF(3, 3, 18, 18));
        // Starts at the bottom, -90 degrees, and goes counterclockwise by the right and the top to
        // the left side. The bottom of its rectangle is (12, 12.5), just where the stem begins.
        p.drawArc(QRectF(8.5, 6.5, 7, 6), -90 * 16, 270 * 16);
        p.drawLine(QPointF(12, 12.5), QPointF(12, 14.5));
        p.drawPoint(QPointF(12, 17.5));
        break;
    case Palette:
        p.drawEllipse(QRectF(3, 3, 18, 18));
        // Set only after the outer circle, which would otherwise be filled and swallow the four
        // dots.
        p.setBrush(ink);
        p.drawEllipse(QRectF(7, 7, 2.5, 2.5));
        p.drawEllipse(QRectF(11.5, 5.5, 2.5, 2.5));
        p.drawEllipse(QRectF(15, 9, 2.5, 2.5));
        p.drawEllipse(QRectF(6.5, 12.5, 2.5, 2.5));
        break;
    case Plus:
        p.drawLine(QPointF(12, 4), QPointF(12, 20));
        p.drawLine(QPointF(4, 12), QPointF(20, 12));
        break;
    case Pen:
        p.drawPolygon(QPolygonF({{4, 20}, {5, 15}, {16, 4}, {20, 8}, {9, 19}}));
        break;
    case Cross:
        p.drawLine(QPointF(5, 5), QPointF(19, 19));
        p.drawLine(QPointF(19, 5), QPointF(5, 19));
        break;
    case Disk:
        p.drawRect(QRectF(4, 4, 16, 16));
        p.drawRect(QRectF(8, 4, 8, 5));
        p.drawRect(QRectF(7, 13, 10, 7));
        break;
    case Printer:
        p.drawRect(QRectF(3, 9, 18, 8));
        p.drawRect(QRectF(7, 3, 10, 6));
        p.drawRect(QRectF(7, 14, 10, 7));
        break;
    case Lens:
        p.drawEllipse(QRectF(4, 4, 11, 11));
        p.drawLine(QPointF(13.5, 13.5), QPointF(20, 20));
        break;
    case Door:
        p.drawRect(QRectF(5, 3, 10, 18));
        p.drawPolyline(QPolygonF({{13, 12}, {21, 12}}));
        p.drawPolyline(QPolygonF({{18, 9}, {21, 12}, {18, 15}}));
        break;
    }
    p.restore();
}

// A glyph on a rounded square of the colour: the one style of every picture.
QImage tilePicture(int size, Glyph g, const QColor& colour, bool hot = false)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so the corners outside the rounded square must be
    // cleared.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset puts the 1 pixel border on pixel centres and keeps it wholly inside the
    // image: at size 48 the square runs from 0.5 to 47.5.
    const QRectF r(0.5, 0.5, size - 1.0, size - 1.0);
    QLinearGradient grad(r.topLeft(), r.bottomLeft());
    grad.setColorAt(0, hot ? colour.lighter(135) : colour.lighter(112));
    grad.setColorAt(1, hot ? colour.lighter(105) : colour.darker(110));
    p.setPen(QPen(colour.darker(130), 1));
    p.setBrush(grad);
    p.drawRoundedRect(r, size / 6.0, size / 6.0);
    // A margin of a fifth on each side: at size 48 it is 9.6 pixels, and 27.8 remain for the
    // glyph.
    const qreal m = size * 0.2;
    drawGlyph(p, r.adjusted(m, m, -m, -m), g, Qt::white);
    return img;
}

// Creates missing folders first, since save does not. The file's suffix selects the format, and an
// existing file is overwritten. A failure is reported and returned, so the caller can carry on
// with the other pictures.
bool savePicture(const QImage& img, const QString& file)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (img.save(file))
        return true;
    std::fprintf(stderr, "could not write %s\n", qPrintable(file));
    return false;
}

// Colours go by the top folder alone, so all subfolders of an area look alike.
QColor areaColour(const QString& folder)
{
    static const QList<QPair<QString, QColor>> areas = {
        {QStringLiteral("JBZL"), QColor(0x2F, 0x80, 0xC8)},   {QStringLiteral("QTGL"), QColor(0xD0, 0x7A, 0x1E)},
        {QStringLiteral("CGGL"), QColor(0x2E, 0x9B, 0x6A)},   {QStringLiteral("XSGL"), QColor(0xC8, 0x4B, 0x3C)},
        {QStringLiteral("CKGL"), QColor(0x7A, 0x5C, 0xB8)},   {QStringLiteral("KHGL"), QColor(0x1E, 0x9C, 0xA8)},
        {QStringLiteral("CWGL"), QColor(0xB8, 0x93, 0x1E)},   {QStringLiteral("CUGL"), QColor(0xB8, 0x93, 0x1E)},
        {QStringLiteral("BBZX"), QColor(0x3D, 0x6F, 0xB0)},   {QStringLiteral("XTGL"), QColor(0x5B, 0x6B, 0x7C)},
        {QStringLiteral("SCGL"), QColor(0x8A, 0x6A, 0x3A)},   {QStringLiteral("WLYX"), QColor(0x2B, 0x8F, 0xB8)},
        {QStringLiteral("YDHLWBG"), QColor(0x3C, 0x9D, 0x4F)}, {QStringLiteral("FZGJ"), QColor(0x9A, 0x5B, 0x8E)},
        {QStringLiteral("ZDH"), QColor(0x2F, 0x6E, 0xB5)},
    };
    // Takes the part before the first backslash: CKGL\DJBB would give CKGL, and a name without a
    // backslash is used whole. The folder must therefore come in the table's spelling, before main
    // changes the separators.
    const QString top = folder.section(QLatin1Char('\\'), 0, 0);
    for (const auto& a : areas)
        if (a.first == top)
            return a.second;
    return QColor(0x4A, 0x7A, 0xA8);
}

// The order of the tests decides. A tile with a further frame is judged first, then the report
// folders, then the areas, so a tile in JBZL\DJBB would get Table or Chart and not Card. Areas not
// named here end at Document.
Glyph tileGlyph(const QString& folder, const TileDef& t)
{
    const QString name = QString::fromUtf8(t.name);
    // The || binds before the ?:, so either condition gives Chart and only a tile meeting neither
    // gives Folder.
    if (*t.subFrame)
        return folder.startsWith(QLatin1String("BBZX")) || name.contains(QLatin1String("Report")) ? Chart : Folder;
    if (folder.contains(QLatin1String("DJBB")) || folder.startsWith(QLatin1String("BBZX")))
        return t.large ? Chart : Table;
    if (folder.startsWith(QLatin1String("JBZL")))
        return Card;
    if (folder.startsWith(QLatin1String("XTGL")))
        return Gear;
    if (folder.startsWith(QLatin1String("QTGL")))
        return Register;
    if (folder.startsWith(QLatin1String("FZGJ")))
        return Wrench;
    if (folder.startsWith(QLatin1String("YDHLWBG")))
        return Phone;
    if (folder.startsWith(QLatin1String("KHGL")))
        return People;
    return Document;
}

// Used for the folder ZDH, whose tiles share one folder, so only the tile name can tell them
// apart. The match is exact, including case.
Glyph workbenchGlyph(const QString& name)
{
    static const QList<QPair<QString, Glyph>> map = {
        {QStringLiteral("NJB"), Card},  {QStringLiteral("acXTUseraa"), Home}, {QStringLiteral("nqt"), Register},
        {QStringLiteral("NKH"), People}, {QStringLiteral("NMobile"), Phone},  {QStringLiteral("acJBJXC"), Box},
        {QStringLiteral("NJH"), Cart},  {QStringLiteral("NXS"), Tag},         {QStringLiteral("NCK"), Box},
        {QStringLiteral("Nwl"), Globe}, {QStringLiteral("acJBXTReport"), Chart}, {QStringLiteral("NCW"), Coin},
        {QStringLiteral("NReport"), Chart}, {QStringLiteral("NSC"), Gear},    {QStringLiteral("NXT"), Gear},
    };
    for (const auto& m : map)
        if (m.first == name)
            return m.second;
    return Document;
}

QImage banner()
{
    // A format without alpha suits the JPEG file it is saved as. It needs no clearing, because the
    // gradient covers the whole image.
    QImage img(1200, 72, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, img.width(), 0);
    g.setColorAt(0, QColor(0x17, 0x4E, 0x86));
    g.setColorAt(0.6, QColor(0x2C, 0x74, 0xB8));
    g.setColorAt(1, QColor(0x5C, 0xA3, 0xDB));
    p.fillRect(img.rect(), g);
    p.setPen(Qt::NoPen);
    // Faint white circles move right, shrink and grow more opaque, alternately near the top and
    // the bottom edge: the first has its centre at (520, 6), radius 60 and alpha 18, the last
    // (1070, 66), 40 and 38.
    for (int i = 0; i < 6; ++i) {
        p.setBrush(QColor(255, 255, 255, 18 + i * 4));
        p.drawEllipse(QPointF(520 + i * 110, 36 + (i % 2 ? 30 : -30)), 60 - i * 4, 60 - i * 4);
    }
    return img;
}

// Draws one banner button as half-transparent white over nothing, so the banner behind shows
// through. The hover picture differs only in its stronger face and border.
QImage bannerButton(Glyph g, const QString& word, bool hot)
{
    constexpr int size = 60;
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor face = hot ? QColor(255, 255, 255, 70) : QColor(255, 255, 255, 36);
    p.setPen(QPen(QColor(255, 255, 255, hot ? 200 : 120), 1));
    p.setBrush(face);
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), 8, 8);
    // The left edge 17 centres the 26 pixel glyph in 60. It ends at height 32, clear of the word's
    // band from 36 to 56.
    drawGlyph(p, QRectF(17, 6, 26, 26), g, Qt::white);
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    // A size in pixels keeps the word the same height whatever resolution the screen reports.
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 36, size, 20), Qt::AlignCenter, word);
    return img;
}

} // namespace

// Paints all pictures in one run and goes on after a failed one. Returns 0 if all were written, 1
// if any failed and 2 without a folder argument.
int main(int argc, char** argv)
{
    // Must exist before any text is drawn, as Qt's fonts depend on it. It also takes Qt's own
    // options out of argc and argv, so the arguments are checked after it.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: brimtek-makepictures IMAGE_FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    for (const FrameDef& f : TileFrameTable()) {
        const QString folder = QString::fromUtf8(f.folder);
        // A frame without a picture folder has no place for pictures of its own.
        if (folder.isEmpty())
            continue;
        // The table separates subfolders with backslashes; as slashes they become real subfolders
        // on every platform. The replacement works on a copy because tileGlyph and areaColour
        // still need the original.
        const QString dir = out.filePath(QString(folder).replace(QLatin1Char('\\'), QLatin1Char('/')));
        // The index in the table is the file name, starting at 0. Moving or inserting a tile
        // renumbers those after it, and the pictures must then be made again.
        for (int i = 0; i < f.tiles.size(); ++i) {
            const TileDef& t = f.tiles[i];
            const Glyph g = folder == QLatin1String("ZDH") ? workbenchGlyph(QString::fromUtf8(t.name)) : tileGlyph(folder, t);
            // The call stands left of && on purpose: with ok first, one failure would skip all
            // later pictures. The other saves below follow the same order.
            ok = savePicture(tilePicture(48, g, areaColour(folder)), QDir(dir).filePath(QStringLiteral("%1.png").arg(i))) && ok;
        }
    }
    ok = savePicture(banner(), out.filePath(QStringLiteral("MainTop.jpg"))) && ok;
    const struct {
        const char* name;
        Glyph glyph;
        const char* zh;
        const char* en;
    } buttons[] = {{"NET", Globe, "官网", "Web"}, {"bbs", Bubbles, "论坛", "Forum"}, {"QQ", Chat, "客服", "Chat"},
                   {"Help", Question, "帮助", "Help"}, {"Color", Palette, "颜色", "Colour"}};
    for (const auto& b : buttons)
        for (bool hot : {false, true})
            for (bool en : {false, true}) {
                // Each button gives four files, for example NET.png, NET_en.png, NET1.png and
                // NET1_en.png: the 1 marks the hover picture and comes before the language.
                const QString file = QLatin1String(b.name) + (hot ? QStringLiteral("1") : QString())
                                     + (en ? QStringLiteral("_en") : QString()) + QStringLiteral(".png");
                ok = savePicture(bannerButton(b.glyph, QString::fromUtf8(en ? b.en : b.zh), hot), out.filePath(file)) && ok;
            }
    // One icon per navigation group, in the groups' order.
    const Glyph groupIcons[] = {Home, Card, Register, Cart, Tag, Box, People, Coin, Chart, Globe, Phone, Gear, Wrench};
    // Runs parallel to groupIcons: entry i of both makes one icon, so the two arrays must keep the
    // same length and order.
    const QColor groupColours[] = {QColor(0x2F, 0x6E, 0xB5), QColor(0x2F, 0x80, 0xC8), QColor(0xD0, 0x7A, 0x1E),
                                   QColor(0x2E, 0x9B, 0x6A), QColor(0xC8, 0x4B, 0x3C), QColor(0x7A, 0x5C, 0xB8),
                                   QColor(0x1E, 0x9C, 0xA8), QColor(0xB8, 0x93, 0x1E), QColor(0x3D, 0x6F, 0xB0),
                                   QColor(0x2B, 0x8F, 0xB8), QColor(0x3C, 0x9D, 0x4F), QColor(0x5B, 0x6B, 0x7C),
                                   QColor(0x9A, 0x5B, 0x8E)};
    // The 13 is the length of both arrays and must change with them. Numbers are padded to two
    // digits, giving 00.png to 12.png.
    for (int i = 0; i < 13; ++i)
        ok = savePicture(tilePicture(24, groupIcons[i], groupColours[i]), out.filePath(QStringLiteral("Dico/%1.png").arg(i, 2, 10, QLatin1Char('0')))) && ok;
    const Glyph actions[] = {Plus, Pen, Cross, Disk, Printer, Lens, Door};
    // The count comes from the array, so a further action needs only an entry there; the seven
    // present ones become 00.png to 06.png. A new one belongs at the end, as inserting it would
    // renumber the rest.
    for (int i = 0; i < int(std::size(actions)); ++i)
        ok = savePicture(tilePicture(24, actions[i], QColor(0x4A, 0x7A, 0xA8)), out.filePath(QStringLiteral("DTico/%1.png").arg(i, 2, 10, QLatin1Char('0')))) && ok;
    return ok ? 0 : 1;
}
