/*
 * Turns the sheets of .xlsx and .xls workbooks into Sheet values whose cells are already numbers,
 * dates, truth values or texts. ReadWorkbook picks the reader by the file's first bytes. For a zip
 * package, the sheet list, shared strings and style kinds are gathered first, because the cells
 * refer to them by index or id. For the old binary format, libfreexl fills the grid first, and
 * then the formula results are read from the raw workbook stream and laid over it. The date rules
 * and the number conversion are shared by both paths, so the same content is typed alike.
 */
#include "Workbook.h"

#include "Language.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <freexl.h>
#include <cstring>
#include <memory>
#include <zip.h>

namespace report {

// Rows may differ in length, so the widest one decides; a sheet without rows has width 0.
int Sheet::columnCount() const
{
    int n = 0;
    for (const QVariantList& r : rows) n = std::max(n, int(r.size()));
    return n;
}

// The width comes from the widest row, not from the title row: with two titles and a data row of
// three cells, the third field gets an empty name.
MemoryRowSource Sheet::toRowSource() const
{
    MemoryRowSource src;
    // Without a title row there is nothing to name fields by, so the source stays without fields
    // and rows.
    if (rows.isEmpty()) return src;
    QStringList fields;
    const int cols = columnCount();
    // Titles are taken as trimmed text, so a numeric title cell 2024 becomes the field "2024".
    for (int c = 0; c < cols; ++c) fields << rows.first().value(c).toString().trimmed();
    src.setFields(fields);
    src.reserve(int(rows.size()) - 1);
    for (int r = 1; r < rows.size(); ++r) src.appendRow(rows.at(r));
    return src;
}

namespace {

// ---- .xlsx -----------------------------------------------------------------

struct ZipCloser {
    // Lets unique_ptr close the archive, also when a reader throws halfway through.
    void operator()(zip_t* z) const { zip_close(z); }
};

// An open zip package whose parts are read whole into memory by name. It owns the libzip handle,
// so it can be neither copied nor used after its scope ends.
class XlsxPackage {
public:
    explicit XlsxPackage(const QString& fileName)
    {
        int err = 0;
        zip_.reset(zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &err));
        if (!zip_) throw ExportError(QStringLiteral("无法打开文件: %1").arg(fileName));
    }

    bool has(const QString& name) const { return zip_name_locate(zip_.get(), name.toUtf8().constData(), 0) >= 0; }

    // Gives an empty array for an absent or unreadable part instead of throwing. An XML reader
    // over that array ends at once, so an optional part such as the shared strings simply yields
    // nothing.
    QByteArray read(const QString& name) const
    {
        const QByteArray n = name.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(zip_.get(), n.constData(), 0, &st) != 0) return {};
        zip_file_t* f = zip_fopen(zip_.get(), n.constData(), 0);
        if (!f) return {};
        // The buffer is sized from the directory entry and left unfilled; the resize below cuts it
        // to the bytes really read, so no uninitialized tail gets out.
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        if (got < 0) return {};
        data.resize(qsizetype(got));
        return data;
    }

private:
    std::unique_ptr<zip_t, ZipCloser> zip_;
};

// A sheet's title with the path of its part in the package; the path is empty when the workbook's
// relationship id leads nowhere.
struct SheetEntry {
    QString name;
    QString path;
};

// Joins two parts: the relationships give id to path, the workbook gives title and id. The result
// keeps the workbook's sheet order, which is what sheetIndex counts in.
QList<SheetEntry> XlsxSheets(const XlsxPackage& pkg)
{
    QHash<QString, QString> targets;
    QXmlStreamReader rels(pkg.read(QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!rels.atEnd()) {
        if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == QLatin1String("Relationship")) {
            QString target = rels.attributes().value(QLatin1String("Target")).toString();
            // A target with a leading slash counts from the package root, others from xl/:
            // "/xl/worksheets/sheet1.xml" and "worksheets/sheet1.xml" both become
            // "xl/worksheets/sheet1.xml", the form libzip looks up.
            target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
            targets.insert(rels.attributes().value(QLatin1String("Id")).toString(), target);
        }
    }
    QList<SheetEntry> sheets;
    QXmlStreamReader wb(pkg.read(QStringLiteral("xl/workbook.xml")));
    while (!wb.atEnd()) {
        if (wb.readNext() == QXmlStreamReader::StartElement && wb.name() == QLatin1String("sheet")) {
            QString id;
            // Compares the name without its prefix, so r:id is found whatever prefix the file
            // binds to that namespace; the separate sheetId attribute does not match.
            for (const QXmlStreamAttribute& a : wb.attributes())
                if (a.name() == QLatin1String("id")) id = a.value().toString();
            sheets.append({wb.attributes().value(QLatin1String("name")).toString(), targets.value(id)});
        }
    }
    return sheets;
}

// Cells refer to these texts by position, so an entry is appended for each closed si element, even
// an empty one; leaving one out would shift the texts after it.
QStringList SharedStrings(const XlsxPackage& pkg)
{
    QStringList strings;
    QXmlStreamReader r(pkg.read(QStringLiteral("xl/sharedStrings.xml")));
    // A formatted text is split over several t elements within one si; they are joined here until
    // the si closes.
    QString current;
    bool inSi = false, inRph = false;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            if (r.name() == QLatin1String("si")) { inSi = true; current.clear(); }
            else if (r.name() == QLatin1String("rPh")) inRph = true;   // phonetic hints are no part of the text
            else if (r.name() == QLatin1String("t") && inSi && !inRph) current += r.readElementText();
        } else if (t == QXmlStreamReader::EndElement) {
            if (r.name() == QLatin1String("si")) { strings << current; inSi = false; }
            else if (r.name() == QLatin1String("rPh")) inRph = false;
        }
    }
    return strings;
}

// Looks for date letters only outside quotes and square brackets, since literal text and colours
// contain them too: [Red]0.00 has a d and 0 "days" has d, y and s, yet both are plain numbers. The
// letter m alone does not make a date.
bool IsDateFormatCode(const QString& code)
{
    QString bare;
    bool quoted = false, bracket = false;
    for (const QChar c : code) {
        if (c == QLatin1Char('"')) { quoted = !quoted; continue; }
        if (c == QLatin1Char('[')) { bracket = true; continue; }
        if (c == QLatin1Char(']')) { bracket = false; continue; }
        if (!quoted && !bracket) bare += c.toLower();
    }
    return bare.contains(QLatin1Char('y')) || bare.contains(QLatin1Char('d')) || bare.contains(QLatin1Char('h'))
        || bare.contains(QLatin1Char('s'));
}

// For each cell style: 0 not a date, 1 a date, 2 a date and time.
QVector<int> DateStyles(const XlsxPackage& pkg)
{
    QHash<int, QString> custom;
    QVector<int> styles;
    QXmlStreamReader r(pkg.read(QStringLiteral("xl/styles.xml")));
    // xf elements also occur under other parents; only those in cellXfs are counted, because a
    // cell's s attribute is an index into that list.
    bool inXfs = false;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            if (r.name() == QLatin1String("numFmt"))
                custom.insert(r.attributes().value(QLatin1String("numFmtId")).toInt(), r.attributes().value(QLatin1String("formatCode")).toString());
            else if (r.name() == QLatin1String("cellXfs")) inXfs = true;
            else if (r.name() == QLatin1String("xf") && inXfs) {
                const int id = r.attributes().value(QLatin1String("numFmtId")).toInt();
                int kind = 0;
                // These ids are settled by number alone, since built-in formats need no numFmt
                // entry in the file. Keep the lists equal to those in dateKind, or .xls formula
                // cells will be typed differently.
                if ((id >= 14 && id <= 17) || id == 30 || id == 31 || id == 57 || id == 58) kind = 1;
                else if (id == 22 || (id >= 18 && id <= 21) || (id >= 45 && id <= 47)) kind = 2;
                else if (custom.contains(id) && IsDateFormatCode(custom.value(id))) {
                    const QString code = custom.value(id).toLower();
                    // An hour or second letter makes it a date with time: "yyyy-mm-dd" gives 1,
                    // "yyyy-mm-dd hh:mm" gives 2.
                    kind = code.contains(QLatin1Char('h')) || code.contains(QLatin1Char('s')) ? 2 : 1;
                }
                // Appended for each xf, dates or not, so that the position stays equal to the
                // style index.
                styles << kind;
            }
        } else if (t == QXmlStreamReader::EndElement && r.name() == QLatin1String("cellXfs")) {
            inXfs = false;
        }
    }
    return styles;
}

// Reads the letters as a base-26 number with digits 1 to 26 and stops at the row digits. "AB12": A
// gives 1, B gives 1 * 26 + 2 = 28, so the zero-based column is 27.
int ColumnOfRef(QStringView ref)
{
    int col = 0;
    for (const QChar c : ref) {
        if (!c.isLetter()) break;
        col = col * 26 + (c.toUpper().unicode() - 'A' + 1);
    }
    return col - 1;
}

// Whole numbers become integers so that an order number 1001 does not turn up as a floating value;
// text that is no number is handed back unchanged.
QVariant NumberVariant(const QString& text)
{
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok) return text;
    // The bound stays below 2^53, up to which a double holds whole numbers exactly; larger ones
    // remain double.
    if (d == std::floor(d) && std::abs(d) < 9e15) return qlonglong(d);
    return d;
}

} // namespace

// Walks the sheet's XML once, placing each cell by its reference. Throws for an index outside the
// sheet list, a formula without a stored result, or broken XML, so a partly read sheet is not
// returned.
Sheet ReadXlsx(const QString& fileName, int sheetIndex)
{
    XlsxPackage pkg(fileName);
    const QList<SheetEntry> sheets = XlsxSheets(pkg);
    if (sheetIndex < 0 || sheetIndex >= sheets.size()) throw ExportError(QStringLiteral("工作表不存在: %1").arg(sheetIndex + 1));
    const QStringList strings = SharedStrings(pkg);
    const QVector<int> dateStyles = DateStyles(pkg);

    Sheet sheet;
    sheet.name = sheets.at(sheetIndex).name;
    QXmlStreamReader r(pkg.read(sheets.at(sheetIndex).path));
    // Stays -1 until the first row element, which makes cells found before it be skipped.
    int rowIndex = -1;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement) continue;
        if (r.name() == QLatin1String("row")) {
            const int rn = r.attributes().value(QLatin1String("r")).toInt();
            // Files may leave out blank rows. With r="5" the index is 4 and the padding below adds
            // the skipped rows as empty ones, so positions match the sheet; without r the row
            // follows the last one.
            rowIndex = rn > 0 ? rn - 1 : rowIndex + 1;
            while (sheet.rows.size() <= rowIndex) sheet.rows.append(QVariantList());
            continue;
        }
        if (r.name() != QLatin1String("c") || rowIndex < 0) continue;
        const auto a = r.attributes();
        const QString type = a.value(QLatin1String("t")).toString();
        const int style = a.value(QLatin1String("s")).toInt();
        const QString cellRef = a.value(QLatin1String("r")).toString();
        // A cell without a reference goes right after the last cell stored in its row.
        int col = a.hasAttribute(QLatin1String("r")) ? ColumnOfRef(a.value(QLatin1String("r"))) : int(sheet.rows[rowIndex].size());
        QString v, inlineText;
        bool formula = false, cached = false;
        // Visits the children of this c element and stops at its end tag. Each branch has to
        // consume its child completely, by reading its text or skipping it, or the loop would lose
        // its place in the nesting.
        while (r.readNextStartElement()) {
            if (r.name() == QLatin1String("v")) { v = r.readElementText(); cached = true; }
            else if (r.name() == QLatin1String("f")) { formula = true; r.skipCurrentElement(); }
            else if (r.name() == QLatin1String("is")) {
                while (r.readNextStartElement()) {
                    if (r.name() == QLatin1String("t")) inlineText += r.readElementText();
                    else if (r.name() == QLatin1String("r")) {
                        // Formatted inline text comes in runs; only their t elements are kept, in
                        // order.
                        while (r.readNextStartElement()) {
                            if (r.name() == QLatin1String("t")) inlineText += r.readElementText();
                            else r.skipCurrentElement();
                        }
                    } else r.skipCurrentElement();
                }
            } else r.skipCurrentElement();
        }
        // A formula the writing program left without its result (some writers leave the
        // computing to the reader): what the sheet shows there is not in the file.
        if (formula && !cached && type != QLatin1String("inlineStr"))
            throw ExportError(TranslateText(QStringLiteral("单元格 %1 的公式没有保存结果，请用表格程序打开并保存后再导入"))
                                  .arg(cellRef));
        // Stays invalid for a cell that has only a style and no value, which is how an empty cell
        // is told from an empty text.
        QVariant value;
        // Here v is an index into the shared strings, not the text itself; an index outside the
        // list gives a null string.
        if (type == QLatin1String("s")) value = strings.value(v.toInt());
        else if (type == QLatin1String("inlineStr")) value = inlineText;
        else if (type == QLatin1String("str") || type == QLatin1String("e")) value = v;
        else if (type == QLatin1String("b")) value = v == QLatin1String("1");
        else if (!v.isEmpty()) {
            // A style index past the list counts as no date, so the cell keeps its plain number.
            const int kind = style >= 0 && style < dateStyles.size() ? dateStyles.at(style) : 0;
            if (kind == 1) value = FromExcelSerial(v.toDouble()).date();
            else if (kind == 2) value = FromExcelSerial(v.toDouble());
            else value = NumberVariant(v);
        }
        // Columns the file skipped are filled with invalid values; a repeated reference overwrites
        // the earlier cell.
        QVariantList& row = sheet.rows[rowIndex];
        while (row.size() <= col) row.append(QVariant());
        row[col] = value;
    }
    // The loop also ends on an XML error, so this check is what tells a finished sheet from a
    // truncated or missing part.
    if (r.hasError()) throw ExportError(QStringLiteral("文件格式不对: %1").arg(fileName));
    return sheet;
}

namespace {

// ---- .xls ------------------------------------------------------------------

class XlsHandle {
public:
    // Throws instead of leaving a null handle, so get() gives a usable one for as long as the
    // object lives.
    explicit XlsHandle(const QString& fileName)
    {
        if (freexl_open(QFile::encodeName(fileName).constData(), &h_) != FREEXL_OK || !h_)
            throw ExportError(QStringLiteral("无法打开文件: %1").arg(fileName));
    }
    ~XlsHandle() { if (h_) freexl_close(h_); }
    // A copy would close the same handle twice.
    XlsHandle(const XlsHandle&) = delete;
    XlsHandle& operator=(const XlsHandle&) = delete;
    const void* get() const { return h_; }

private:
    const void* h_ = nullptr;
};

// Adds an entry for each sheet, empty where libfreexl gives no name, so that list positions remain
// sheet indexes.
QStringList XlsSheetNames(const XlsHandle& h)
{
    unsigned int count = 0;
    freexl_get_info(h.get(), FREEXL_BIFF_SHEET_COUNT, &count);
    QStringList names;
    for (unsigned int i = 0; i < count; ++i) {
        const char* name = nullptr;
        freexl_get_worksheet_name(h.get(), static_cast<unsigned short>(i), &name);
        names << QString::fromUtf8(name ? name : "");
    }
    return names;
}

// ---- formula results of an .xls -----------------------------------------------
//
// libfreexl passes over FORMULA records and reports their cells empty, so a price the
// sheet computes (=B2*2) would be read as nothing. The result the writing program
// stored with each formula is read here from the workbook stream itself: the compound
// file is opened, the sheet's BIFF records walked, and each FORMULA record's cached
// number, text, truth value or error taken, typed as a date where its cell's format is one.

quint8 U8(const QByteArray& b, qsizetype at)
{
    // This reader and the wider ones below return 0 for a position outside the data, so damaged
    // offsets cannot read past the buffer. Callers that must tell a real 0 apart check sizes
    // themselves.
    return at >= 0 && at < b.size() ? quint8(b[at]) : 0;
}

quint16 U16(const QByteArray& b, qsizetype at)
{
    // Low byte first, as the file stores it: 34 12 gives 0x1234.
    return at >= 0 && at + 2 <= b.size() ? quint16(quint8(b[at]) | quint8(b[at + 1]) << 8) : 0;
}

quint32 U32(const QByteArray& b, qsizetype at)
{
    return at >= 0 && at + 4 <= b.size() ? quint32(U16(b, at)) | quint32(U16(b, at + 2)) << 16 : 0;
}

double F64(const QByteArray& b, qsizetype at)
{
    // Puts the bits together from the highest byte down and copies them into the double, so
    // neither the host's byte order nor alignment matters.
    quint64 bits = 0;
    if (at >= 0 && at + 8 <= b.size())
        for (int i = 7; i >= 0; --i) bits = bits << 8 | quint8(b[at + i]);
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// A stream of an OLE compound file ("Workbook", or "Book" of the older workbooks), or
// nothing when the file is no sound compound file or holds no such stream.
QByteArray CompoundStream(const QByteArray& file, const QStringList& names)
{
    static const char magic[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    if (file.size() < 512 || !file.startsWith(QByteArray(magic, 8))) return {};
    // The sector size is stored as a power of two: 9 means 512 bytes, 12 means 4096. Other values
    // are refused before they are used as a shift.
    const int shift = U16(file, 0x1E);
    if (shift != 9 && shift != 12) return {};
    const qsizetype sectorSize = qsizetype(1) << shift;
    const quint32 endOfChain = 0xFFFFFFFE;
    // The header takes the place of one sector, hence the + 1: with 512-byte sectors, sector 3
    // starts at byte 2048.
    auto sectorAt = [&](quint32 n) { return (qsizetype(n) + 1) * sectorSize; };
    const qsizetype sectors = file.size() / sectorSize;

    // The sectors of the allocation table: 109 in the header, the rest in a chain of their own.
    QList<quint32> fatSectors;
    for (int i = 0; i < 109; ++i) {
        const quint32 s = U32(file, 0x4C + 4 * i);
        // Values from endOfChain up are markers, not sector numbers.
        if (s < endOfChain) fatSectors << s;
    }
    quint32 difat = U32(file, 0x44);
    // A sound chain cannot have more links than the file has sectors, so the guard ends one that
    // runs in a circle.
    for (qsizetype guard = 0; difat < endOfChain && guard < sectors; ++guard) {
        const qsizetype at = sectorAt(difat);
        // The last entry of such a sector links to the next one: 512 bytes hold 128 entries, 127
        // of them table sectors.
        const int per = int(sectorSize / 4) - 1;
        for (int i = 0; i < per; ++i) {
            const quint32 s = U32(file, at + 4 * i);
            if (s < endOfChain) fatSectors << s;
        }
        difat = U32(file, at + 4 * per);
    }
    // Laid out flat, so fat[n] is the sector that follows sector n. The order of fatSectors must
    // be kept for that to hold.
    QVector<quint32> fat;
    for (quint32 s : fatSectors)
        for (qsizetype i = 0; i < sectorSize / 4; ++i) fat << U32(file, sectorAt(s) + 4 * i);

    // A chain's bytes, each link checked, a loop cut short.
    auto chain = [&](quint32 start, const QVector<quint32>& table, auto&& readUnit, qsizetype unit) {
        // The table and the unit reader are parameters because ordinary sectors and mini sectors
        // are linked in the same way but lie in different places.
        QByteArray out;
        quint32 s = start;
        for (qsizetype guard = 0; s < endOfChain && s < quint32(table.size()) && guard <= table.size(); ++guard) {
            out += readUnit(s, unit);
            s = table.at(s);
        }
        return out;
    };
    auto fromFile = [&](quint32 s, qsizetype unit) { return file.mid(sectorAt(s), unit); };
    const QByteArray directory = chain(U32(file, 0x30), fat, fromFile, sectorSize);

    const qsizetype cutoff = U32(file, 0x38);
    for (qsizetype at = 0; at + 128 <= directory.size(); at += 128) {
        // The byte count includes the closing zero character: "Workbook" has 18 bytes, and 18 / 2
        // - 1 gives its 8 characters. The range check keeps the name inside its 64-byte field.
        const int nameBytes = U16(directory, at + 0x40);
        // Type 2 marks a stream; storages, the root and unused entries are passed over.
        if (nameBytes < 2 || nameBytes > 64 || directory.at(at + 0x42) != 2) continue;
        const QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(directory.constData() + at), nameBytes / 2 - 1);
        if (!names.contains(name, Qt::CaseInsensitive)) continue;
        const quint32 start = U32(directory, at + 0x74);
        const qsizetype size = U32(directory, at + 0x78);
        QByteArray data;
        if (size < cutoff) {
            // A small stream lives in the mini stream, which is the root entry's stream.
            QVector<quint32> miniFat;
            const QByteArray miniFatBytes = chain(U32(file, 0x3C), fat, fromFile, sectorSize);
            for (qsizetype i = 0; i + 4 <= miniFatBytes.size(); i += 4) miniFat << U32(miniFatBytes, i);
            // The root is the directory's first entry, so its start sector is read at 0x74 from
            // the beginning.
            const QByteArray mini = chain(U32(directory, 0x74), fat, fromFile, sectorSize);
            const qsizetype miniSize = qsizetype(1) << U16(file, 0x20);
            auto fromMini = [&](quint32 s, qsizetype unit) { return mini.mid(qsizetype(s) * unit, unit); };
            data = chain(start, miniFat, fromMini, miniSize);
        } else {
            data = chain(start, fat, fromFile, sectorSize);
        }
        // A chain that broke off early gives too few bytes; returning nothing lets the caller
        // report the file as unreadable instead of using half a stream.
        if (data.size() < size) return {};
        // Chains deliver whole sectors: a stream of 5000 bytes arrives as ten sectors of 512, and
        // the last 120 bytes are padding.
        data.truncate(size);
        return data;
    }
    return {};
}

// A BIFF8 unicode string at b[at] whose characters number count, its flags byte first;
// at moves past it.
QString Biff8Chars(const QByteArray& b, qsizetype& at, int count)
{
    // The flags decide the layout: 0x08 and 0x04 announce formatting runs and extra data, whose
    // sizes stand before the characters, and 0x01 means two bytes per character instead of one.
    const quint8 flags = U8(b, at);
    ++at;
    int runs = 0;
    qsizetype extra = 0;
    if (flags & 0x08) { runs = U16(b, at); at += 2; }
    if (flags & 0x04) { extra = U32(b, at); at += 4; }
    QString s;
    if (flags & 0x01) {
        for (int i = 0; i < count && at + 2 <= b.size(); ++i, at += 2) s += QChar(U16(b, at));
    } else {
        for (int i = 0; i < count && at < b.size(); ++i, ++at) s += QChar(quint8(b[at]));
    }
    // The runs, four bytes each, and the extra data follow the characters and are skipped without
    // being read.
    at += 4 * qsizetype(runs) + extra;
    return s;
}

// The reverse of ColumnOfRef, for messages. Row 0, column 27: 28 gives B, then (28 - 1) / 26 = 1
// gives A, so the result is "AB1".
QString CellName(int row, int col)
{
    QString letters;
    for (int c = col + 1; c > 0; c = (c - 1) / 26) letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

// One record of the stream: its type and its content without the four-byte header.
struct BiffRecord {
    quint16 id = 0;
    QByteArray data;
};

// Splits one substream, from its start offset up to and including its end record. Each step moves
// on by at least the four header bytes, so the loop ends even on records of length 0; content cut
// off by the stream's end comes out shorter.
QList<BiffRecord> BiffRecords(const QByteArray& stream, qsizetype from)
{
    QList<BiffRecord> records;
    for (qsizetype at = from; at + 4 <= stream.size();) {
        const quint16 id = U16(stream, at);
        const quint16 len = U16(stream, at + 2);
        records.append({id, stream.mid(at + 4, len)});
        at += 4 + len;
        if (id == 0x000A) break;   // EOF of this substream
    }
    return records;
}

// The cached results of the formula cells of the sheet named sheetName (or, where no
// sheet has that name, the sheetIndex-th), by row and column. Throws ExportError,
// naming the cell, where a result cannot be read.
QHash<std::pair<int, int>, QVariant> XlsFormulaResults(const QString& fileName, const QString& sheetName, int sheetIndex)
{
    // The file is opened a second time, independently of libfreexl, because the raw stream is
    // needed here.
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) throw ExportError(TranslateText(QStringLiteral("无法打开文件: %1")).arg(fileName));
    const QByteArray stream = CompoundStream(f.readAll(), {QStringLiteral("Workbook"), QStringLiteral("Book")});
    const QString unreadable = TranslateText(QStringLiteral("无法读取文件中公式的结果: %1")).arg(fileName);
    if (stream.isEmpty()) throw ExportError(unreadable);
    const QList<BiffRecord> globals = BiffRecords(stream, 0);
    // The stream has to open with a beginning-of-file record, whose first field tells BIFF8 from
    // the older versions; texts are decoded only for BIFF8.
    if (globals.isEmpty() || globals.first().id != 0x0809) throw ExportError(unreadable);
    const bool biff8 = U16(globals.first().data, 0) == 0x0600;

    bool from1904 = false;
    QHash<int, QString> formats;
    QVector<int> xfFormats;
    QList<std::pair<QString, quint32>> sheets;
    for (const BiffRecord& r : globals) {
        if (r.id == 0x002F) throw ExportError(unreadable);   // FILEPASS: the workbook is encrypted
        if (r.id == 0x0022) from1904 = U16(r.data, 0) != 0;
        else if (r.id == 0x00E0) xfFormats << U16(r.data, 2);
        else if (r.id == 0x041E && biff8) {
            // Skips the format id and the character count, both read separately in the next
            // statement.
            qsizetype at = 4;
            formats.insert(U16(r.data, 0), Biff8Chars(r.data, at, U16(r.data, 2)));
        } else if (r.id == 0x0085) {
            // Stays empty for older workbooks, so their sheets are found by index below and not by
            // name.
            QString name;
            if (biff8) {
                qsizetype at = 7;
                name = Biff8Chars(r.data, at, U8(r.data, 6));
            }
            // Keeps the stream offset at which the sheet's own records begin.
            sheets.append({name, U32(r.data, 0)});
        }
    }
    qsizetype sheetAt = -1;
    for (const auto& [name, at] : sheets)
        if (!sheetName.isEmpty() && name == sheetName) sheetAt = at;
    if (sheetAt < 0 && sheetIndex >= 0 && sheetIndex < sheets.size()) sheetAt = sheets.at(sheetIndex).second;
    if (sheetAt < 0 || sheetAt >= stream.size()) throw ExportError(unreadable);

    // 0 not a date, 1 a date, 2 a date and time: as the .xlsx reader decides it.
    auto dateKind = [&](int xf) {
        // The cell gives an index into the style records, and that record gives the format id; an
        // unknown index counts as format 0, no date.
        const int id = xfFormats.value(xf, 0);
        if ((id >= 14 && id <= 17) || id == 30 || id == 31 || id == 57 || id == 58) return 1;
        if (id == 22 || (id >= 18 && id <= 21) || (id >= 45 && id <= 47)) return 2;
        if (formats.contains(id) && IsDateFormatCode(formats.value(id))) {
            const QString code = formats.value(id).toLower();
            return code.contains(QLatin1Char('h')) || code.contains(QLatin1Char('s')) ? 2 : 1;
        }
        return 0;
    };

    QHash<std::pair<int, int>, QVariant> results;
    const QList<BiffRecord> records = BiffRecords(stream, sheetAt);
    std::pair<int, int> pendingText{-1, -1};   // a formula whose text result the next STRING record holds
    for (qsizetype i = 0; i < records.size(); ++i) {
        const BiffRecord& r = records.at(i);
        // The fields used below reach up to byte 13; a shorter record is ignored.
        if (r.id == 0x0006 && r.data.size() >= 14) {
            const int row = U16(r.data, 0), col = U16(r.data, 2), xf = U16(r.data, 4);
            pendingText = {-1, -1};
            // Bytes 6 to 13 hold the result. If the last two are not 0xFFFF, all eight are a
            // double; otherwise byte 6 tells the kind and byte 8 holds a truth value or error
            // code.
            if (U16(r.data, 12) != 0xFFFF) {
                double number = F64(r.data, 6);
                const int kind = dateKind(xf);
                // FromExcelSerial counts in the 1900 system, and day numbers of the 1904 system
                // are 1462 lower. Plain numbers must not be shifted.
                if (kind != 0 && from1904) number += 1462;
                if (kind == 1) results.insert({row, col}, FromExcelSerial(number).date());
                else if (kind == 2) results.insert({row, col}, FromExcelSerial(number));
                else results.insert({row, col}, NumberVariant(QString::number(number, 'g', 17)));
                continue;
            }
            switch (U8(r.data, 6)) {
            case 0:
                if (!biff8) throw ExportError(TranslateText(QStringLiteral("无法读取单元格 %1 的公式结果")).arg(CellName(row, col)));
                pendingText = {row, col};
                // Enters the cell as empty for now; the text from the following STRING record
                // replaces it.
                results.insert({row, col}, QVariant());
                break;
            case 1: results.insert({row, col}, U8(r.data, 8) != 0); break;
            case 2: {
                static const QHash<int, QString> errors = {
                    {0x00, QStringLiteral("#NULL!")}, {0x07, QStringLiteral("#DIV/0!")}, {0x0F, QStringLiteral("#VALUE!")},
                    {0x17, QStringLiteral("#REF!")},  {0x1D, QStringLiteral("#NAME?")},  {0x24, QStringLiteral("#NUM!")},
                    {0x2A, QStringLiteral("#N/A")}};
                results.insert({row, col}, errors.value(U8(r.data, 8), QStringLiteral("#VALUE!")));
                break;
            }
            case 3: results.insert({row, col}, QString()); break;
            default: throw ExportError(TranslateText(QStringLiteral("无法读取单元格 %1 的公式结果")).arg(CellName(row, col)));
            }
        } else if (r.id == 0x0207 && pendingText.first >= 0) {
            // The text may go on in CONTINUE records, each opening with its own flags byte.
            const int count = U16(r.data, 0);
            qsizetype at = 2;
            QString text = Biff8Chars(r.data, at, count);
            // Asks each continuation only for the characters still wanted: of 5000 with 4000 read,
            // the next record is asked for 1000. Stops at the first record of another type.
            for (qsizetype j = i + 1; text.size() < count && j < records.size() && records.at(j).id == 0x003C; ++j) {
                qsizetype c = 0;
                text += Biff8Chars(records.at(j).data, c, count - int(text.size()));
            }
            results.insert(pendingText, text);
            // Cleared so that a further STRING record cannot overwrite this cell.
            pendingText = {-1, -1};
        }
    }
    return results;
}

} // namespace

// Reads the grid through libfreexl, then overlays the formula results, without which computed
// cells would be empty. Throws also when those results cannot be read, as with an encrypted
// workbook, instead of returning a sheet with gaps.
Sheet ReadXls(const QString& fileName, int sheetIndex)
{
    XlsHandle h(fileName);
    const QStringList names = XlsSheetNames(h);
    if (sheetIndex < 0 || sheetIndex >= names.size()) throw ExportError(QStringLiteral("工作表不存在: %1").arg(sheetIndex + 1));
    // The cell calls below work on the active sheet, so it has to be selected first.
    if (freexl_select_active_worksheet(h.get(), static_cast<unsigned short>(sheetIndex)) != FREEXL_OK)
        throw ExportError(QStringLiteral("工作表不存在: %1").arg(sheetIndex + 1));
    unsigned int rows = 0;
    unsigned short cols = 0;
    freexl_worksheet_dimensions(h.get(), &rows, &cols);
    Sheet sheet;
    sheet.name = names.at(sheetIndex);
    for (unsigned int r = 0; r < rows; ++r) {
        QVariantList row;
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            // A cell that cannot be read still takes its place as an empty one; leaving it out
            // would shift the rest of the row to the left.
            if (freexl_get_cell_value(h.get(), r, c, &v) != FREEXL_OK) { row << QVariant(); continue; }
            switch (v.type) {
            case FREEXL_CELL_INT: row << qlonglong(v.value.int_value); break;
            // Goes through NumberVariant so that 3.0 becomes the integer 3, as it does from an
            // .xlsx.
            case FREEXL_CELL_DOUBLE: row << NumberVariant(QString::number(v.value.double_value, 'g', 17)); break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT: row << QString::fromUtf8(v.value.text_value); break;
            case FREEXL_CELL_DATE: row << QDate::fromString(QString::fromLatin1(v.value.text_value), Qt::ISODate); break;
            case FREEXL_CELL_DATETIME:
                row << QDateTime::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                break;
            case FREEXL_CELL_TIME: row << QTime::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("HH:mm:ss")); break;
            default: row << QVariant(); break;
            }
        }
        sheet.rows << row;
    }
    // Has to run after the grid is filled, since it writes into existing rows.
    const QHash<std::pair<int, int>, QVariant> formulas = XlsFormulaResults(fileName, sheet.name, sheetIndex);
    for (auto it = formulas.cbegin(); it != formulas.cend(); ++it) {
        const auto [r, c] = it.key();
        // Results below the rows libfreexl reported are dropped, while a result further right
        // widens its row.
        if (r >= sheet.rows.size()) continue;
        QVariantList& row = sheet.rows[r];
        while (row.size() <= c) row.append(QVariant());
        row[c] = it.value();
    }
    return sheet;
}

QStringList ReadSheetNames(const QString& fileName)
{
    // "list.xlsx" does not end in ".xls", so it goes on to the package branch. The temporary
    // handle lives until the names have been copied out.
    if (fileName.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)) return XlsSheetNames(XlsHandle(fileName));
    XlsxPackage pkg(fileName);
    QStringList names;
    for (const SheetEntry& e : XlsxSheets(pkg)) names << e.name;
    return names;
}

QStringList MissingSheets(const QString& fileName)
{
    QFile f(fileName);
    // A file that cannot be opened or is no zip package gives an empty list here, not an
    // exception.
    if (!f.open(QIODevice::ReadOnly) || !f.read(2).startsWith("PK")) return {};
    f.close();
    XlsxPackage pkg(fileName);
    QStringList missing;
    // An empty path means that the relationship was not found; otherwise the part's name is looked
    // up in the package without reading it.
    for (const SheetEntry& e : XlsxSheets(pkg))
        if (e.path.isEmpty() || !pkg.has(e.path)) missing << e.name;
    return missing;
}

// Goes by content and not by the file's name, so a package saved as "list.xls" is still read as
// .xlsx. Anything that is not a zip goes to the .xls reader, which throws if libfreexl cannot open
// it.
Sheet ReadWorkbook(const QString& fileName, int sheetIndex)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) throw ExportError(QStringLiteral("无法打开文件: %1").arg(fileName));
    const QByteArray magic = f.read(4);
    // Zip packages start with "PK"; the old binary workbooks are compound files.
    if (magic.startsWith("PK")) return ReadXlsx(fileName, sheetIndex);
    return ReadXls(fileName, sheetIndex);
}

} // namespace report
