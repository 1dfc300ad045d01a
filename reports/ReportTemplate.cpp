/*
 * Turns a print template into XML and back, and supplies the names, captions and paper sizes that
 * go with it. Small tables pair enum values with the words used in the file, and reader and writer
 * both go through them, so one entry serves both directions. toXml leaves out many attributes that
 * hold their default and fromXml fills the gaps with the same defaults, so the two must be changed
 * together. fromXml builds a separate template and copies it over the object only once the
 * document has been read without error.
 */
#include "ReportTemplate.h"

#include "Language.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace report {

QString TemplateFileFilter()
{
    // One arg call fills both markers, as QString::arg replaces each occurrence of the
    // lowest-numbered one.
    return QStringLiteral("打印报表(*.%1)|*.%1").arg(QLatin1String(kTemplateExtension));
}

QString TemplateDialogFilter()
{
    // Translated while the text still holds %1, so the lookup key does not depend on the
    // extension.
    return TranslateText(QStringLiteral("打印报表 (*.%1)")).arg(QLatin1String(kTemplateExtension));
}

namespace {

struct BandTypeInfo {
    BandType type;
    // Stored in template files: after a rename, files with the old word are refused as having an
    // unknown band type.
    const char* name;
    // UTF-8 text for people; it plays no part in reading or writing files.
    const char* caption;
};

// The row order is the order AllBandTypes returns. A type without a row would be saved with an
// empty name, which fromXml refuses.
const BandTypeInfo kBandTypes[] = {
    {BandType::ReportTitle, "ReportTitle", "报表标题"},
    {BandType::PageHeader, "PageHeader", "页眉"},
    {BandType::ColumnHeader, "ColumnHeader", "栏头"},
    {BandType::MasterData, "MasterData", "主项数据"},
    {BandType::DetailData, "DetailData", "明细数据"},
    {BandType::GroupHeader, "GroupHeader", "分组头"},
    {BandType::GroupFooter, "GroupFooter", "分组尾"},
    {BandType::MasterFooter, "MasterFooter", "主项脚注"},
    {BandType::Summary, "Summary", "报表合计"},
    {BandType::PageFooter, "PageFooter", "页脚"},
};

// Shares the member names type and name with BandTypeInfo, which lets NameIn and ValueIn work on
// either kind of table.
template <typename E>
struct NamedValue {
    E type;
    const char* name;
};

const NamedValue<ObjectKind> kObjectKinds[] = {
    {ObjectKind::Text, "Text"}, {ObjectKind::Line, "Line"}, {ObjectKind::Rect, "Rect"},
    {ObjectKind::Picture, "Picture"}, {ObjectKind::Barcode, "Barcode"},
};

// The stored words differ from the enumerators here: Ean13 is written as EAN13 and QrCode as QR.
const NamedValue<BarcodeType> kBarcodeTypes[] = {
    {BarcodeType::Code128, "Code128"}, {BarcodeType::Ean13, "EAN13"}, {BarcodeType::QrCode, "QR"},
};

// The file name of a value in one of the tables above; empty when it has none.
template <typename Table, typename E>
QString NameIn(const Table& table, E value)
{
    for (const auto& i : table)
        if (i.type == value) return QString::fromLatin1(i.name);
    return {};
}

// The value a file name stands for, whatever its case.
template <typename Table, typename E>
bool ValueIn(const Table& table, const QString& name, E& value)
{
    // value is assigned only on a match, so a caller's default survives an unknown name; fromXml
    // relies on this for barcode types.
    for (const auto& i : table)
        if (name.compare(QLatin1String(i.name), Qt::CaseInsensitive) == 0) { value = i.type; return true; }
    return false;
}

QString AlignName(Qt::Alignment a)
{
    // Left and middle are what remains when no other flag is set. AlignRight with AlignVCenter
    // becomes "right middle".
    QString h = a & Qt::AlignHCenter ? QStringLiteral("center") : a & Qt::AlignRight ? QStringLiteral("right") : QStringLiteral("left");
    QString v = a & Qt::AlignTop ? QStringLiteral("top") : a & Qt::AlignBottom ? QStringLiteral("bottom") : QStringLiteral("middle");
    return h + QLatin1Char(' ') + v;
}

Qt::Alignment AlignFromName(const QString& text)
{
    Qt::Alignment a;
    const QStringList parts = text.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // "center" speaks for the horizontal direction only; the vertical "middle" is not looked for
    // but reached as the fallback. Empty text therefore gives left and vertically centred, the
    // default of ReportObject.
    a |= parts.contains(QStringLiteral("center")) ? Qt::AlignHCenter
        : parts.contains(QStringLiteral("right")) ? Qt::AlignRight : Qt::AlignLeft;
    a |= parts.contains(QStringLiteral("top")) ? Qt::AlignTop
        : parts.contains(QStringLiteral("bottom")) ? Qt::AlignBottom : Qt::AlignVCenter;
    return a;
}

// FrameAll (15) gives "ltrb", and left plus right (1 + 4 = 5) gives "lr".
QString FrameName(int frame)
{
    QString s;
    if (frame & FrameLeft) s += QLatin1Char('l');
    if (frame & FrameTop) s += QLatin1Char('t');
    if (frame & FrameRight) s += QLatin1Char('r');
    if (frame & FrameBottom) s += QLatin1Char('b');
    return s;
}

// The letters may come in any order but must be lower case; others are ignored. "rl" gives 4 | 1 =
// 5.
int FrameFromName(const QString& s)
{
    int f = 0;
    if (s.contains(QLatin1Char('l'))) f |= FrameLeft;
    if (s.contains(QLatin1Char('t'))) f |= FrameTop;
    if (s.contains(QLatin1Char('r'))) f |= FrameRight;
    if (s.contains(QLatin1Char('b'))) f |= FrameBottom;
    return f;
}

QString Num(double v) { return QString::number(v, 'g', 10); }
// An absent and an empty attribute both give def. Words other than 1 and true mean false even
// where def is true.
bool Flag(const QXmlStreamAttributes& a, const char* name, bool def = false)
{
    const QString v = a.value(QLatin1String(name)).toString();
    return v.isEmpty() ? def : v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}
// A missing attribute and one that is not a number both give def, while a stored 0 is a valid
// number and is kept.
double Real(const QXmlStreamAttributes& a, const char* name, double def = 0)
{
    bool ok = false;
    const double v = a.value(QLatin1String(name)).toDouble(&ok);
    return ok ? v : def;
}

} // namespace

QString BandTypeName(BandType type)
{
    return NameIn(kBandTypes, type);
}

bool BandTypeFromName(const QString& name, BandType& type)
{
    return ValueIn(kBandTypes, name, type);
}

QString BandTypeCaption(BandType type)
{
    for (const auto& i : kBandTypes)
        if (i.type == type) return QString::fromUtf8(i.caption);
    return {};
}

QList<BandType> AllBandTypes()
{
    QList<BandType> all;
    for (const auto& i : kBandTypes) all << i.type;
    return all;
}

QString ObjectKindName(ObjectKind kind)
{
    return NameIn(kObjectKinds, kind);
}

bool ObjectKindFromName(const QString& name, ObjectKind& kind)
{
    return ValueIn(kObjectKinds, name, kind);
}

QString BarcodeTypeName(BarcodeType type)
{
    return NameIn(kBarcodeTypes, type);
}

bool BarcodeTypeFromName(const QString& name, BarcodeType& type)
{
    return ValueIn(kBarcodeTypes, name, type);
}

QList<PaperSize> KnownPapers()
{
    // Sizes are those of upright paper; ReportPage swaps them when landscape is set. B5 is the ISO
    // size, not the larger JIS one.
    return {{QStringLiteral("A4"), 210, 297}, {QStringLiteral("A5"), 148, 210}, {QStringLiteral("B5"), 176, 250},
            {QStringLiteral("Letter"), 215.9, 279.4}, {QStringLiteral("A3"), 297, 420}};
}

// The pointers refer to elements of bands, so they hold only until that list is changed or the
// template is destroyed.
QList<const ReportBand*> ReportTemplate::bandsOf(BandType type) const
{
    QList<const ReportBand*> out;
    for (const ReportBand& b : bands)
        if (b.type == type) out << &b;
    return out;
}

// The first band of the type, or nullptr when there is none. The pointer lives no longer than
// those from bandsOf.
const ReportBand* ReportTemplate::band(BandType type) const
{
    for (const ReportBand& b : bands)
        if (b.type == type) return &b;
    return nullptr;
}

bool ReportTemplate::hasVariable(const QString& n) const
{
    for (const auto& v : variables)
        if (v.name.compare(n, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// An unknown name and a variable with an empty value both give an empty string; hasVariable tells
// them apart. Where names repeat, the first entry wins.
QString ReportTemplate::variable(const QString& n) const
{
    for (const auto& v : variables)
        if (v.name.compare(n, Qt::CaseInsensitive) == 0) return v.value;
    return {};
}

// A match without regard to case keeps the spelling already stored and replaces only the value; a
// new name goes to the end of the list.
void ReportTemplate::setVariable(const QString& n, const QString& value)
{
    for (auto& v : variables)
        if (v.name.compare(n, Qt::CaseInsensitive) == 0) { v.value = value; return; }
    variables.append({n, value});
}

QByteArray ReportTemplate::toXml() const
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    // looksLikeTemplate and fromXml recognise a template by this root name.
    w.writeStartElement(QStringLiteral("BrimReport"));
    w.writeAttribute(QStringLiteral("version"), QString::number(kTemplateFormatVersion));
    w.writeAttribute(QStringLiteral("name"), name);
    w.writeAttribute(QStringLiteral("font"), fontFamily);

    // The empty element accepts attributes until something else is written, so those of Page must
    // follow directly.
    w.writeEmptyElement(QStringLiteral("Page"));
    w.writeAttribute(QStringLiteral("paper"), page.paperName);
    // Width and height go out as upright sizes with the orientation beside them. If pageWidth()
    // were stored instead, a landscape A4 page would be saved as 297 x 210 and swapped again after
    // loading.
    w.writeAttribute(QStringLiteral("width"), Num(page.width));
    w.writeAttribute(QStringLiteral("height"), Num(page.height));
    w.writeAttribute(QStringLiteral("orientation"), page.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    w.writeAttribute(QStringLiteral("left"), Num(page.marginLeft));
    w.writeAttribute(QStringLiteral("top"), Num(page.marginTop));
    w.writeAttribute(QStringLiteral("right"), Num(page.marginRight));
    w.writeAttribute(QStringLiteral("bottom"), Num(page.marginBottom));

    for (const auto& v : variables) {
        w.writeStartElement(QStringLiteral("Variable"));
        w.writeAttribute(QStringLiteral("name"), v.name);
        w.writeCharacters(v.value);
        w.writeEndElement();
    }
    for (const ReportBand& b : bands) {
        w.writeStartElement(QStringLiteral("Band"));
        w.writeAttribute(QStringLiteral("type"), BandTypeName(b.type));
        w.writeAttribute(QStringLiteral("height"), Num(b.height));
        // Empty texts can be left out because the reader gets an empty string for a missing
        // attribute.
        if (!b.source.isEmpty()) w.writeAttribute(QStringLiteral("source"), b.source);
        if (!b.expression.isEmpty()) w.writeAttribute(QStringLiteral("expression"), b.expression);
        if (!b.masterField.isEmpty()) w.writeAttribute(QStringLiteral("masterField"), b.masterField);
        if (!b.detailField.isEmpty()) w.writeAttribute(QStringLiteral("detailField"), b.detailField);
        if (b.startNewPage) w.writeAttribute(QStringLiteral("newPage"), QStringLiteral("1"));
        for (const ReportObject& o : b.objects) {
            w.writeStartElement(QStringLiteral("Object"));
            w.writeAttribute(QStringLiteral("kind"), ObjectKindName(o.kind));
            if (!o.name.isEmpty()) w.writeAttribute(QStringLiteral("name"), o.name);
            w.writeAttribute(QStringLiteral("x"), Num(o.rect.x()));
            w.writeAttribute(QStringLiteral("y"), Num(o.rect.y()));
            w.writeAttribute(QStringLiteral("w"), Num(o.rect.width()));
            w.writeAttribute(QStringLiteral("h"), Num(o.rect.height()));
            if (!o.field.isEmpty()) w.writeAttribute(QStringLiteral("field"), o.field);
            if (!o.fontFamily.isEmpty()) w.writeAttribute(QStringLiteral("font"), o.fontFamily);
            w.writeAttribute(QStringLiteral("size"), Num(o.fontSize));
            // The style flags are packed as letters: bold and underline give "bu".
            QString style;
            if (o.bold) style += QLatin1Char('b');
            if (o.italic) style += QLatin1Char('i');
            if (o.underline) style += QLatin1Char('u');
            if (!style.isEmpty()) w.writeAttribute(QStringLiteral("style"), style);
            w.writeAttribute(QStringLiteral("align"), AlignName(o.alignment));
            if (o.frame) w.writeAttribute(QStringLiteral("frame"), FrameName(o.frame));
            w.writeAttribute(QStringLiteral("lineWidth"), Num(o.lineWidth));
            if (o.color != Qt::black) w.writeAttribute(QStringLiteral("color"), o.color.name());
            if (o.wordWrap) w.writeAttribute(QStringLiteral("wordWrap"), QStringLiteral("1"));
            if (o.stretch) w.writeAttribute(QStringLiteral("stretch"), QStringLiteral("1"));
            if (!o.displayFormat.isEmpty()) w.writeAttribute(QStringLiteral("format"), o.displayFormat);
            // showText is written in both states, since the reader takes a missing one as true.
            if (o.kind == ObjectKind::Barcode) {
                w.writeAttribute(QStringLiteral("barcode"), BarcodeTypeName(o.barcodeType));
                w.writeAttribute(QStringLiteral("showText"), o.barcodeShowText ? QStringLiteral("1") : QStringLiteral("0"));
            }
            if (o.kind == ObjectKind::Picture && !o.keepAspect) w.writeAttribute(QStringLiteral("keepAspect"), QStringLiteral("0"));
            // The text has to come after the attributes: writing characters closes the start tag.
            w.writeCharacters(o.text);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// Reads only as far as the root element. Version and contents are not checked, so fromXml may
// still refuse the bytes. Empty or broken input gives false, as atEnd() is also true after an
// error.
bool ReportTemplate::looksLikeTemplate(const QByteArray& bytes)
{
    QXmlStreamReader r(bytes);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement)
            return r.name() == QLatin1String("BrimReport");
    }
    return false;
}

// On failure the object keeps its former contents and error, if given, receives the reason; on
// success error is not touched.
bool ReportTemplate::fromXml(const QByteArray& xml, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    ReportTemplate t;
    t.page = ReportPage{};
    QXmlStreamReader r(xml);
    if (!r.readNextStartElement() || r.name() != QLatin1String("BrimReport"))
        return fail(QStringLiteral("不是打印报表文件"));
    // A missing or unreadable version becomes 0, which the lower bound refuses.
    const int version = r.attributes().value(QLatin1String("version")).toInt();
    if (version < 1 || version > kTemplateFormatVersion)
        return fail(QStringLiteral("打印报表版本不支持: %1").arg(version));
    t.name = r.attributes().value(QLatin1String("name")).toString();
    // Without this test a file that names no font would replace the default family with an empty
    // one.
    if (r.attributes().hasAttribute(QLatin1String("font")))
        t.fontFamily = r.attributes().value(QLatin1String("font")).toString();
    // Each branch must consume its element up to the end tag. readNextStartElement returns false
    // at an end tag, so one left unread would end this loop early and drop the elements after it.
    while (r.readNextStartElement()) {
        const auto a = r.attributes();
        if (r.name() == QLatin1String("Page")) {
            t.page.paperName = a.value(QLatin1String("paper")).toString();
            // The fallbacks here repeat the initial values of ReportPage and must stay in step
            // with them.
            t.page.width = Real(a, "width", 210);
            t.page.height = Real(a, "height", 297);
            t.page.landscape = a.value(QLatin1String("orientation")) == QLatin1String("landscape");
            t.page.marginLeft = Real(a, "left", 10);
            t.page.marginTop = Real(a, "top", 10);
            t.page.marginRight = Real(a, "right", 10);
            t.page.marginBottom = Real(a, "bottom", 10);
            r.skipCurrentElement();
        } else if (r.name() == QLatin1String("Variable")) {
            ReportVariable v;
            v.name = a.value(QLatin1String("name")).toString();
            v.value = r.readElementText();
            t.variables << v;
        } else if (r.name() == QLatin1String("Band")) {
            ReportBand b;
            // An unknown band type rejects the whole file, whereas an unknown element is skipped.
            if (!BandTypeFromName(a.value(QLatin1String("type")).toString(), b.type))
                return fail(QStringLiteral("未知的区域类型: %1").arg(a.value(QLatin1String("type"))));
            b.height = Real(a, "height", 8);
            b.source = a.value(QLatin1String("source")).toString();
            b.expression = a.value(QLatin1String("expression")).toString();
            b.masterField = a.value(QLatin1String("masterField")).toString();
            b.detailField = a.value(QLatin1String("detailField")).toString();
            b.startNewPage = Flag(a, "newPage");
            while (r.readNextStartElement()) {
                // Foreign elements are stepped over together with their children.
                if (r.name() != QLatin1String("Object")) { r.skipCurrentElement(); continue; }
                const auto oa = r.attributes();
                ReportObject o;
                if (!ObjectKindFromName(oa.value(QLatin1String("kind")).toString(), o.kind))
                    return fail(QStringLiteral("未知的对象类型: %1").arg(oa.value(QLatin1String("kind"))));
                o.name = oa.value(QLatin1String("name")).toString();
                o.rect = QRectF(Real(oa, "x"), Real(oa, "y"), Real(oa, "w"), Real(oa, "h"));
                o.field = oa.value(QLatin1String("field")).toString();
                o.fontFamily = oa.value(QLatin1String("font")).toString();
                o.fontSize = Real(oa, "size", 9);
                const QString style = oa.value(QLatin1String("style")).toString();
                o.bold = style.contains(QLatin1Char('b'));
                o.italic = style.contains(QLatin1Char('i'));
                o.underline = style.contains(QLatin1Char('u'));
                o.alignment = AlignFromName(oa.value(QLatin1String("align")).toString());
                o.frame = FrameFromName(oa.value(QLatin1String("frame")).toString());
                o.lineWidth = Real(oa, "lineWidth", 0.2);
                // A missing attribute must not reach QColor, as empty text makes an invalid colour
                // that would replace the default black.
                if (oa.hasAttribute(QLatin1String("color"))) o.color = QColor(oa.value(QLatin1String("color")).toString());
                o.wordWrap = Flag(oa, "wordWrap");
                o.stretch = Flag(oa, "stretch");
                o.displayFormat = oa.value(QLatin1String("format")).toString();
                // An unrecognised barcode name is no error here; the object keeps Code128.
                if (oa.hasAttribute(QLatin1String("barcode")))
                    BarcodeTypeFromName(oa.value(QLatin1String("barcode")).toString(), o.barcodeType);
                o.barcodeShowText = Flag(oa, "showText", true);
                o.keepAspect = Flag(oa, "keepAspect", true);
                // Moves the reader to the end tag of the Object, ready for the next one. A child
                // element in there raises a reader error, which makes the load fail.
                o.text = r.readElementText();
                b.objects << o;
            }
            t.bands << b;
        } else {
            r.skipCurrentElement();   // elements of a later minor revision
        }
    }
    // The loops stop in the same way at a closing tag and at a syntax error; this check keeps a
    // truncated file from being accepted in part.
    if (r.hasError())
        return fail(r.errorString());
    *this = t;
    return true;
}

} // namespace report
