#include "Workbook.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <freexl.h>
#include <memory>
#include <zip.h>

namespace report {

int Sheet::columnCount() const
{
    int n = 0;
    for (const QVariantList& r : rows) n = std::max(n, int(r.size()));
    return n;
}

MemoryRowSource Sheet::toRowSource() const
{
    MemoryRowSource src;
    if (rows.isEmpty()) return src;
    QStringList fields;
    const int cols = columnCount();
    for (int c = 0; c < cols; ++c) fields << rows.first().value(c).toString().trimmed();
    src.setFields(fields);
    src.reserve(int(rows.size()) - 1);
    for (int r = 1; r < rows.size(); ++r) src.appendRow(rows.at(r));
    return src;
}

namespace {

// ---- .xlsx -----------------------------------------------------------------

struct ZipCloser {
    void operator()(zip_t* z) const { zip_close(z); }
};

class XlsxPackage {
public:
    explicit XlsxPackage(const QString& fileName)
    {
        int err = 0;
        zip_.reset(zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &err));
        if (!zip_) throw ExportError(QStringLiteral("无法打开文件: %1").arg(fileName));
    }

    bool has(const QString& name) const { return zip_name_locate(zip_.get(), name.toUtf8().constData(), 0) >= 0; }

    QByteArray read(const QString& name) const
    {
        const QByteArray n = name.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(zip_.get(), n.constData(), 0, &st) != 0) return {};
        zip_file_t* f = zip_fopen(zip_.get(), n.constData(), 0);
        if (!f) return {};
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

struct SheetEntry {
    QString name;
    QString path;
};

QList<SheetEntry> XlsxSheets(const XlsxPackage& pkg)
{
    QHash<QString, QString> targets;
    QXmlStreamReader rels(pkg.read(QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!rels.atEnd()) {
        if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == QLatin1String("Relationship")) {
            QString target = rels.attributes().value(QLatin1String("Target")).toString();
            target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
            targets.insert(rels.attributes().value(QLatin1String("Id")).toString(), target);
        }
    }
    QList<SheetEntry> sheets;
    QXmlStreamReader wb(pkg.read(QStringLiteral("xl/workbook.xml")));
    while (!wb.atEnd()) {
        if (wb.readNext() == QXmlStreamReader::StartElement && wb.name() == QLatin1String("sheet")) {
            QString id;
            for (const QXmlStreamAttribute& a : wb.attributes())
                if (a.name() == QLatin1String("id")) id = a.value().toString();
            sheets.append({wb.attributes().value(QLatin1String("name")).toString(), targets.value(id)});
        }
    }
    return sheets;
}

QStringList SharedStrings(const XlsxPackage& pkg)
{
    QStringList strings;
    QXmlStreamReader r(pkg.read(QStringLiteral("xl/sharedStrings.xml")));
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
                if ((id >= 14 && id <= 17) || id == 30 || id == 31 || id == 57 || id == 58) kind = 1;
                else if (id == 22 || (id >= 18 && id <= 21) || (id >= 45 && id <= 47)) kind = 2;
                else if (custom.contains(id) && IsDateFormatCode(custom.value(id))) {
                    const QString code = custom.value(id).toLower();
                    kind = code.contains(QLatin1Char('h')) || code.contains(QLatin1Char('s')) ? 2 : 1;
                }
                styles << kind;
            }
        } else if (t == QXmlStreamReader::EndElement && r.name() == QLatin1String("cellXfs")) {
            inXfs = false;
        }
    }
    return styles;
}

int ColumnOfRef(QStringView ref)
{
    int col = 0;
    for (const QChar c : ref) {
        if (!c.isLetter()) break;
        col = col * 26 + (c.toUpper().unicode() - 'A' + 1);
    }
    return col - 1;
}

QVariant NumberVariant(const QString& text)
{
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok) return text;
    if (d == std::floor(d) && std::abs(d) < 9e15) return qlonglong(d);
    return d;
}

} // namespace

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
    int rowIndex = -1;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement) continue;
        if (r.name() == QLatin1String("row")) {
            const int rn = r.attributes().value(QLatin1String("r")).toInt();
            rowIndex = rn > 0 ? rn - 1 : rowIndex + 1;
            while (sheet.rows.size() <= rowIndex) sheet.rows.append(QVariantList());
            continue;
        }
        if (r.name() != QLatin1String("c") || rowIndex < 0) continue;
        const auto a = r.attributes();
        const QString type = a.value(QLatin1String("t")).toString();
        const int style = a.value(QLatin1String("s")).toInt();
        int col = a.hasAttribute(QLatin1String("r")) ? ColumnOfRef(a.value(QLatin1String("r"))) : int(sheet.rows[rowIndex].size());
        QString v, inlineText;
        while (r.readNextStartElement()) {
            if (r.name() == QLatin1String("v")) v = r.readElementText();
            else if (r.name() == QLatin1String("is")) {
                while (r.readNextStartElement()) {
                    if (r.name() == QLatin1String("t")) inlineText += r.readElementText();
                    else if (r.name() == QLatin1String("r")) {
                        while (r.readNextStartElement()) {
                            if (r.name() == QLatin1String("t")) inlineText += r.readElementText();
                            else r.skipCurrentElement();
                        }
                    } else r.skipCurrentElement();
                }
            } else r.skipCurrentElement();
        }
        QVariant value;
        if (type == QLatin1String("s")) value = strings.value(v.toInt());
        else if (type == QLatin1String("inlineStr")) value = inlineText;
        else if (type == QLatin1String("str") || type == QLatin1String("e")) value = v;
        else if (type == QLatin1String("b")) value = v == QLatin1String("1");
        else if (!v.isEmpty()) {
            const int kind = style >= 0 && style < dateStyles.size() ? dateStyles.at(style) : 0;
            if (kind == 1) value = FromExcelSerial(v.toDouble()).date();
            else if (kind == 2) value = FromExcelSerial(v.toDouble());
            else value = NumberVariant(v);
        }
        QVariantList& row = sheet.rows[rowIndex];
        while (row.size() <= col) row.append(QVariant());
        row[col] = value;
    }
    if (r.hasError()) throw ExportError(QStringLiteral("文件格式不对: %1").arg(fileName));
    return sheet;
}

namespace {

// ---- .xls ------------------------------------------------------------------

class XlsHandle {
public:
    explicit XlsHandle(const QString& fileName)
    {
        if (freexl_open(QFile::encodeName(fileName).constData(), &h_) != FREEXL_OK || !h_)
            throw ExportError(QStringLiteral("无法打开文件: %1").arg(fileName));
    }
    ~XlsHandle() { if (h_) freexl_close(h_); }
    XlsHandle(const XlsHandle&) = delete;
    XlsHandle& operator=(const XlsHandle&) = delete;
    const void* get() const { return h_; }

private:
    const void* h_ = nullptr;
};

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

} // namespace

Sheet ReadXls(const QString& fileName, int sheetIndex)
{
    XlsHandle h(fileName);
    const QStringList names = XlsSheetNames(h);
    if (sheetIndex < 0 || sheetIndex >= names.size()) throw ExportError(QStringLiteral("工作表不存在: %1").arg(sheetIndex + 1));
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
            if (freexl_get_cell_value(h.get(), r, c, &v) != FREEXL_OK) { row << QVariant(); continue; }
            switch (v.type) {
            case FREEXL_CELL_INT: row << qlonglong(v.value.int_value); break;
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
    return sheet;
}

QStringList ReadSheetNames(const QString& fileName)
{
    if (fileName.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)) return XlsSheetNames(XlsHandle(fileName));
    XlsxPackage pkg(fileName);
    QStringList names;
    for (const SheetEntry& e : XlsxSheets(pkg)) names << e.name;
    return names;
}

QStringList MissingSheets(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly) || !f.read(2).startsWith("PK")) return {};
    f.close();
    XlsxPackage pkg(fileName);
    QStringList missing;
    for (const SheetEntry& e : XlsxSheets(pkg))
        if (e.path.isEmpty() || !pkg.has(e.path)) missing << e.name;
    return missing;
}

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
