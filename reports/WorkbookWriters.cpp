#include "Workbook.h"

#include "ReportValue.h"

#include "Decimal.h"
#include "Language.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <QTimeZone>

#include <algorithm>
#include <charconv>
#include <optional>

#include <xlsxwriter.h>

namespace report {

ExportTable ExportTable::allFields(const RowSource* rows)
{
    ExportTable t;
    t.rows = rows;
    const QStringList names = rows->fieldNames();
    for (int i = 0; i < names.size(); ++i) {
        t.columns << i;
        t.titles << names.at(i);
    }
    return t;
}

ExportFormat ExportFormatForFileName(const QString& fileName)
{
    const QString tail = fileName.right(4).toLower();
    if (tail == QLatin1String(".htm") || tail == QLatin1String("html")) return ExportFormat::Html;
    if (tail == QLatin1String(".rtf")) return ExportFormat::Rtf;
    return ExportFormat::Xlsx;
}

namespace {

// A cell as the writers see it.
struct Cell {
    enum Kind { Empty, Number, Date, DateTime, Text } kind = Empty;
    double number = 0;
    int decimals = -1;      // a number shows this many places (-1: as the reading program likes)
    bool grouped = false;   // a number shows its thousands separated
    QDateTime time;
    QString text;
};

// The places after the point of a number's text ("12.50": 2).
int DecimalsOfText(const QString& text)
{
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : int(text.size() - point - 1);
}

// A value's own type, for columns whose source does not declare one.
FieldType TypeOfValue(const QVariant& v)
{
    if (IsDecimalVariant(v)) return FieldType::Number;
    return FieldTypeOfMetaType(v.typeId());
}

// The database's exact numerics may arrive as texts ("12.5000"): a text with a
// decimal point that reads as a number.
bool IsNumericText(const QString& text)
{
    Decimal d;
    return text.contains(QLatin1Char('.')) && Value::text(text).toNumber(d);
}

// The type of each written column: the source's declaration, else the type of the
// column's first value; a column of texts is numbers only when every text in it is
// an exact numeric one. Never decided cell by cell, so that a column sums whole.
QVector<FieldType> ColumnTypes(const ExportTable& table)
{
    QVector<FieldType> types;
    const int rows = table.rows ? table.rows->rowCount() : 0;
    for (int field : table.columns) {
        FieldType t = table.rows ? table.rows->fieldType(field) : FieldType::Unknown;
        if (t == FieldType::Unknown) {
            bool sawText = false, allNumeric = true;
            for (int r = 0; r < rows && t == FieldType::Unknown; ++r) {
                const QVariant v = table.rows->value(r, field);
                if (!v.isValid() || v.isNull()) continue;
                const FieldType own = TypeOfValue(v);
                if (own == FieldType::Text || own == FieldType::Unknown) {
                    const QString text = v.toString();
                    if (text.isEmpty()) continue;
                    sawText = true;
                    if (!IsNumericText(text)) { allNumeric = false; t = FieldType::Text; }
                } else if (!sawText) {
                    t = own;
                }
            }
            if (t == FieldType::Unknown) t = sawText && allNumeric ? FieldType::Number : FieldType::Text;
        }
        types << t;
    }
    return types;
}

Cell TextCell(const QString& text)
{
    Cell c;
    c.text = text;
    c.kind = text.isEmpty() ? Cell::Empty : Cell::Text;
    return c;
}

// A value written into a column of the given type.
Cell CellOf(const QVariant& v, FieldType column)
{
    Cell c;
    if (!v.isValid() || v.isNull()) return c;
    switch (column) {
    case FieldType::Number: {
        if (IsDecimalVariant(v)) {
            const Decimal d = v.value<Decimal>();
            c.kind = Cell::Number;
            c.number = d.toDouble();
            c.text = d.toString();
            c.decimals = d.scale();   // shown as stored, "12.50"
            return c;
        }
        if (v.typeId() == QMetaType::Bool) {
            c.kind = Cell::Number;
            c.number = v.toBool() ? 1 : 0;
            return c;
        }
        const FieldType own = TypeOfValue(v);
        if (own == FieldType::Number) {
            c.kind = Cell::Number;
            c.number = v.toDouble();
            return c;
        }
        // A numeric field's value handed over as text ("5", "5.50"): a number all the same.
        bool ok = false;
        const QString text = v.toString().trimmed();
        const Decimal d = Decimal::fromString(text, &ok);
        if (!ok) return TextCell(v.toString());
        c.kind = Cell::Number;
        c.number = d.toDouble();
        c.text = text;
        c.decimals = DecimalsOfText(text);
        return c;
    }
    case FieldType::Date:
    case FieldType::DateTime:
        if (v.typeId() == QMetaType::QDate) {
            c.kind = Cell::Date;
            c.time = QDateTime(v.toDate(), QTime(0, 0));
            return c;
        }
        if (v.typeId() == QMetaType::QDateTime) {
            c.time = v.toDateTime();
            c.kind = c.time.time() == QTime(0, 0) ? Cell::Date : Cell::DateTime;
            return c;
        }
        return TextCell(v.toString());
    case FieldType::Text:
    case FieldType::Unknown:
        break;
    }
    if (IsDecimalVariant(v)) return TextCell(v.value<Decimal>().toString());
    if (v.typeId() == QMetaType::QDate) return TextCell(v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    if (v.typeId() == QMetaType::QDateTime) return TextCell(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    return TextCell(v.toString());
}

// A cell as the operator reads it, typed as its column: a number column's figure is that
// number showing as many places as it shows (thousands separated where they are), a date
// column's date or time that date or time, anything else the text itself.
Cell ShownCell(const QString& shown, FieldType column)
{
    if (shown.isEmpty()) return {};
    switch (column) {
    case FieldType::Number: {
        static const QRegularExpression figure(QStringLiteral("^-?(\\d{1,3}(,\\d{3})+|\\d+)(\\.\\d+)?$"));
        const QRegularExpressionMatch m = figure.match(shown);
        if (!m.hasMatch()) break;
        const std::optional<Decimal> d = Decimal::parse(QString(shown).remove(QLatin1Char(',')));
        if (!d) break;
        Cell c;
        c.kind = Cell::Number;
        c.number = d->toDouble();
        c.decimals = DecimalsOfText(shown);
        c.grouped = m.capturedLength(2) > 0;
        c.text = shown;
        return c;
    }
    case FieldType::Date:
    case FieldType::DateTime: {
        Cell c;
        if (const QDate day = QDate::fromString(shown, QStringLiteral("yyyy-MM-dd")); day.isValid() && shown.size() == 10) {
            c.kind = Cell::Date;
            c.time = QDateTime(day, QTime(0, 0));
            return c;
        }
        if (const QDateTime time = QDateTime::fromString(shown, QStringLiteral("yyyy-MM-dd HH:mm:ss")); time.isValid()) {
            c.kind = Cell::DateTime;
            c.time = time;
            return c;
        }
        break;
    }
    case FieldType::Text:
    case FieldType::Unknown:
        break;
    }
    return TextCell(shown);
}

// A cell of the table: as its source shows it where it shows it otherwise than its value.
Cell TableCell(const ExportTable& table, int row, int column, FieldType type)
{
    const int field = table.columns.at(column);
    const QVariant v = table.rows->value(row, field);
    QString shown;
    if (table.rows->shownText(row, field, shown)) return ShownCell(shown, type);
    return CellOf(v, type);
}

// The footer's text of a column as a cell.
Cell FooterCell(const ExportTable& table, int column, FieldType type)
{
    return ShownCell(table.footer.value(column), type);
}

bool HasFooter(const ExportTable& table)
{
    return std::any_of(table.footer.cbegin(), table.footer.cend(), [](const QString& t) { return !t.isEmpty(); });
}

QString DisplayText(const Cell& c)
{
    switch (c.kind) {
    case Cell::Empty: return {};
    case Cell::Number: return QString::number(c.number, 'g', 15);
    case Cell::Date: return c.time.date().toString(QStringLiteral("yyyy-MM-dd"));
    case Cell::DateTime: return c.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case Cell::Text: return c.text;
    }
    return {};
}

// The text of a table's cell in a document (HTML, RTF), and its cell: as its source
// shows it, or the value's own text.
QString DisplayText(const ExportTable& table, int row, int column, FieldType type, Cell& cell)
{
    const int field = table.columns.at(column);
    const QVariant v = table.rows->value(row, field);
    QString shown;
    if (table.rows->shownText(row, field, shown)) {
        cell = ShownCell(shown, type);
        return shown;
    }
    cell = CellOf(v, type);
    const Cell& c = cell;
    if (c.kind == Cell::Text || c.kind == Cell::Empty) return c.text;
    if (c.kind == Cell::Number && (v.typeId() == QMetaType::QString || !c.text.isEmpty())) return c.text.isEmpty() ? v.toString() : c.text;
    return DisplayText(c);
}

// The number formats of a workbook by the places shown and the thousands' separation,
// each made once when a cell first needs it.
class NumberFormats {
public:
    explicit NumberFormats(lxw_workbook* wb) : wb_(wb) {}
    lxw_format* of(int decimals, bool grouped)
    {
        if (decimals < 0) return nullptr;
        const qsizetype key = qsizetype(decimals) * 2 + (grouped ? 1 : 0);
        if (key >= formats_.size()) formats_.resize(key + 1, nullptr);
        lxw_format*& f = formats_[key];
        if (!f) {
            QByteArray code = grouped ? QByteArrayLiteral("#,##0") : QByteArrayLiteral("0");
            if (decimals > 0) code += '.' + QByteArray(decimals, '0');
            f = workbook_add_format(wb_);
            format_set_num_format(f, code.constData());
        }
        return f;
    }

private:
    lxw_workbook* wb_;
    QVector<lxw_format*> formats_;
};

QString SheetNameFor(const QString& name)
{
    QString s = name;
    for (const QChar bad : {QLatin1Char('['), QLatin1Char(']'), QLatin1Char(':'), QLatin1Char('*'), QLatin1Char('?'),
                            QLatin1Char('/'), QLatin1Char('\\')})
        s.replace(bad, QLatin1Char('_'));
    s = s.trimmed();
    if (s.startsWith(QLatin1Char('\''))) s.remove(0, 1);
    return s.left(31);
}

// The message of a file that could not be written: the file and the reason.
[[noreturn]] void ThrowNotWritten(const QString& fileName, const QString& reason)
{
    throw ExportError(TranslateText(QStringLiteral("无法写入文件: %1 (%2)")).arg(QDir::toNativeSeparators(fileName), reason));
}

void CheckWritable(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly)) ThrowNotWritten(fileName, f.errorString());
}

QString HtmlEscape(const QString& s)
{
    return s.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

QString RtfEscape(const QString& s)
{
    QString out;
    for (const QChar c : s) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) { out += QLatin1Char('\\'); out += c; }
        else if (c == QLatin1Char('\n')) out += QLatin1String("\\line ");
        else if (u < 0x80) out += c;
        else out += QStringLiteral("\\u%1?").arg(short(u));   // RTF wants signed 16-bit code units
    }
    return out;
}

// The digits of the server's text of an integer or exact numeric: an optional minus,
// digits, and after a point more digits; false for anything else (NaN, exponents).
bool PlainNumberText(const char* s, int n, int& digits, int& fraction)
{
    int i = s[0] == '-' ? 1 : 0;
    digits = fraction = 0;
    bool point = false;
    for (; i < n; ++i) {
        if (s[i] >= '0' && s[i] <= '9') {
            ++digits;
            if (point) ++fraction;
        } else if (s[i] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits > 0;
}

// Digits at s[0..n) as a number; false when one is no digit.
bool Digits(const char* s, int n, int& value)
{
    value = 0;
    for (int i = 0; i < n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

// "yyyy-mm-dd" at s (the server's ISO date), a valid date.
bool IsoDate(const char* s, lxw_datetime& dt)
{
    return s[4] == '-' && s[7] == '-' && Digits(s, 4, dt.year) && Digits(s + 5, 2, dt.month) && Digits(s + 8, 2, dt.day)
           && QDate::isValid(dt.year, dt.month, dt.day);
}

// Times without zone are read as local time; where the local zone never moves its
// clock, that is the time as it stands, and the server's text can be written directly.
bool LocalTimeIsPlain()
{
    static const bool plain = [] {
        const QTimeZone zone = QTimeZone::systemTimeZone();
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // No change of the clock, ever: none before the far future.
        return zone.isValid() && !zone.previousTransition(QDateTime(QDate(9999, 12, 31), QTime(0, 0), Qt::UTC)).atUtc.isValid()
               && zone.offsetFromUtc(now) == now.toLocalTime().offsetFromUtc();
    }();
    return plain;
}

// A cell written from the server's text, as the driver's value of it would have been
// written (CellOf): the same number, text, date or time. False where the text is not
// one known to come out the same; then the value is written instead.
bool WriteServerCell(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, const ServerText& cell, FieldType column,
                     lxw_format* dateFormat, lxw_format* timeFormat, NumberFormats& numberFormats)
{
    if (!cell.text) return true;   // null: an empty cell
    const char* s = cell.text;
    const int n = cell.length;
    switch (column) {
    case FieldType::Number: {
        int digits = 0, fraction = 0;
        const bool integer = cell.type == 20 || cell.type == 21 || cell.type == 23;
        // An exact numeric within what a Decimal holds exactly: its double is that of its text.
        if (!(integer || cell.type == 1700) || !PlainNumberText(s, n, digits, fraction)
            || digits > 36 || fraction > Decimal::MaxScale)
            return false;
        double number = 0;
        if (std::from_chars(s, s + n, number).ec != std::errc()) return false;
        // As many places as the text has, as a Decimal of it shows them.
        worksheet_write_number(ws, row, col, number == 0 ? 0.0 : number, numberFormats.of(fraction, false));
        return true;
    }
    case FieldType::Text:
    case FieldType::Unknown:
        // Texts of UTF-8 as the driver reads them; an empty one leaves the cell empty.
        if (cell.type != 25 && cell.type != 1043 && cell.type != 1042 && cell.type != 19) return false;
        if (n > 0) worksheet_write_string(ws, row, col, s, nullptr);
        return true;
    case FieldType::Date:
    case FieldType::DateTime: {
        lxw_datetime dt{};
        if (cell.type == 1082 && n == 10) {
            if (!IsoDate(s, dt)) return false;
            worksheet_write_datetime(ws, row, col, &dt, dateFormat);
            return true;
        }
        // A time to the second; one with fractions of a second goes the value's way.
        if (cell.type == 1114 && n == 19 && LocalTimeIsPlain()) {
            int second = 0;
            if (!IsoDate(s, dt) || s[10] != ' ' || s[13] != ':' || s[16] != ':' || !Digits(s + 11, 2, dt.hour)
                || !Digits(s + 14, 2, dt.min) || !Digits(s + 17, 2, second) || dt.hour > 23 || dt.min > 59 || second > 59)
                return false;
            dt.sec = second;
            worksheet_write_datetime(ws, row, col, &dt, dt.hour == 0 && dt.min == 0 && second == 0 ? dateFormat : timeFormat);
            return true;
        }
        return false;
    }
    }
    return false;
}

} // namespace

static_assert(XlsxSheetRows == LXW_ROW_MAX, "a sheet's rows as libxlsxwriter counts them");

namespace {
int sheetRowsNow = XlsxSheetRows;
} // namespace

int XlsxSheetRowsNow()
{
    return sheetRowsNow;
}

XlsxSheetRowsForTests::XlsxSheetRowsForTests(int rows) : before_(sheetRowsNow)
{
    sheetRowsNow = rows;
}

XlsxSheetRowsForTests::~XlsxSheetRowsForTests()
{
    sheetRowsNow = before_;
}

void WriteXlsx(const ExportTable& table, const QString& fileName, const QString& sheetName)
{
    CheckWritable(fileName);
    const QByteArray path = QFile::encodeName(fileName);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;   // rows go straight to disk: exports of a million rows stay small
    options.use_zip64 = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(path.constData(), &options);
    if (!wb) ThrowNotWritten(fileName, QStringLiteral("libxlsxwriter"));
    lxw_format* dateFormat = workbook_add_format(wb);
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    lxw_format* timeFormat = workbook_add_format(wb);
    format_set_num_format(timeFormat, "yyyy-mm-dd hh:mm:ss");
    lxw_format* titleFormat = workbook_add_format(wb);
    format_set_bold(titleFormat);
    NumberFormats numberFormats(wb);
    lxw_worksheet* ws = nullptr;
    const auto writeCell = [&](lxw_row_t row, lxw_col_t col, const Cell& cell) {
        switch (cell.kind) {
        case Cell::Empty: break;
        case Cell::Number: worksheet_write_number(ws, row, col, cell.number, numberFormats.of(cell.decimals, cell.grouped)); break;
        case Cell::Date:
        case Cell::DateTime: {
            lxw_datetime dt{cell.time.date().year(), cell.time.date().month(), cell.time.date().day(),
                            cell.time.time().hour(), cell.time.time().minute(),
                            cell.time.time().second() + cell.time.time().msec() / 1000.0};
            worksheet_write_datetime(ws, row, col, &dt, cell.kind == Cell::Date ? dateFormat : timeFormat);
            break;
        }
        case Cell::Text: worksheet_write_string(ws, row, col, cell.text.toUtf8().constData(), nullptr); break;
        }
    };

    // A sheet holds so many rows; the rows past it go on in further sheets, each under
    // the same titles, so that every row is in the file.
    const int perSheet = std::max(1, std::min(XlsxSheetRowsNow(), XlsxSheetRows) - 1);
    const QString baseName = SheetNameFor(sheetName);
    int sheetCount = 0;
    auto addSheet = [&] {
        ++sheetCount;
        QString name = baseName;
        if (sheetCount > 1 && !name.isEmpty()) {
            const QString suffix = QStringLiteral(" (%1)").arg(sheetCount);
            name = name.left(31 - int(suffix.size())) + suffix;
        }
        const QByteArray utf8 = name.toUtf8();
        ws = workbook_add_worksheet(wb, utf8.isEmpty() ? nullptr : utf8.constData());
        if (!ws) ws = workbook_add_worksheet(wb, nullptr);
        if (!ws) {
            workbook_close(wb);
            ThrowNotWritten(fileName, QStringLiteral("libxlsxwriter"));
        }
        for (int c = 0; c < table.titles.size(); ++c) {
            worksheet_write_string(ws, 0, lxw_col_t(c), table.titles.at(c).toUtf8().constData(), titleFormat);
            worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::max(10.0, std::min(40.0, table.titles.at(c).size() * 2.2)), nullptr);
        }
    };
    addSheet();
    const QVector<FieldType> types = ColumnTypes(table);
    const int rows = table.rows ? table.rows->rowCount() : 0;
    // Where the source hands over the server's texts, a cell goes from that text into the
    // file, without a QVariant or QString between them.
    ServerText server;
    for (int r = 0; r < rows; ++r) {
        if (r > 0 && r % perSheet == 0) addSheet();
        for (int c = 0; c < table.columns.size(); ++c) {
            const lxw_row_t row = lxw_row_t(r % perSheet + 1);
            const lxw_col_t col = lxw_col_t(c);
            if (table.rows->serverText(r, table.columns.at(c), server)
                && WriteServerCell(ws, row, col, server, types.at(c), dateFormat, timeFormat, numberFormats))
                continue;
            writeCell(row, col, TableCell(table, r, c, types.at(c)));
        }
    }
    if (HasFooter(table)) {
        // The footer follows the last row, on a sheet of its own when that one is full.
        int footerRow = rows == 0 ? 1 : (rows - 1) % perSheet + 2;
        if (footerRow > perSheet) {
            addSheet();
            footerRow = 1;
        }
        for (int c = 0; c < table.columns.size(); ++c)
            writeCell(lxw_row_t(footerRow), lxw_col_t(c), FooterCell(table, c, types.at(c)));
    }
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR)
        ThrowNotWritten(fileName, QString::fromLatin1(lxw_strerror(rc)));
}

void WriteHtml(const ExportTable& table, const QString& fileName, const QString& title)
{
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) ThrowNotWritten(fileName, f.errorString());
    QTextStream out(&f);
    out.setEncoding(QStringConverter::Utf8);
    out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" << HtmlEscape(title) << "</title>\n"
        << "<style>table{border-collapse:collapse}td,th{border:1px solid #888;padding:2px 6px}td.n{text-align:right}</style>"
        << "</head><body>\n<table>\n<tr>";
    for (const QString& t : table.titles) out << "<th>" << HtmlEscape(t) << "</th>";
    out << "</tr>\n";
    const QVector<FieldType> types = ColumnTypes(table);
    const int rows = table.rows ? table.rows->rowCount() : 0;
    for (int r = 0; r < rows; ++r) {
        out << "<tr>";
        for (int c = 0; c < table.columns.size(); ++c) {
            Cell cell;
            const QString text = DisplayText(table, r, c, types.at(c), cell);
            out << (cell.kind == Cell::Number ? "<td class=\"n\">" : "<td>") << HtmlEscape(text) << "</td>";
        }
        out << "</tr>\n";
    }
    if (HasFooter(table)) {
        out << "<tr>";
        for (int c = 0; c < table.columns.size(); ++c)
            out << (FooterCell(table, c, types.at(c)).kind == Cell::Number ? "<td class=\"n\"><b>" : "<td><b>")
                << HtmlEscape(table.footer.value(c)) << "</b></td>";
        out << "</tr>\n";
    }
    out << "</table>\n</body></html>\n";
    out.flush();
    if (f.error() != QFileDevice::NoError) ThrowNotWritten(fileName, f.errorString());
}

void WriteRtf(const ExportTable& table, const QString& fileName, const QString& title)
{
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) ThrowNotWritten(fileName, f.errorString());
    QTextStream out(&f);
    out.setEncoding(QStringConverter::Latin1);   // everything beyond ASCII goes as \u escapes
    out << "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1{\\fonttbl{\\f0\\fnil\\fcharset134 WenQuanYi Micro Hei;}}\n";
    if (!title.isEmpty()) out << "{\\pard\\qc\\b\\fs28 " << RtfEscape(title) << "\\par}\n";
    const int cols = int(table.columns.size());
    const int width = 1800;   // twips per column
    auto rowStart = [&]() {
        out << "\\trowd\\trgaph60";
        for (int c = 0; c < cols; ++c)
            out << "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" << (c + 1) * width;
        out << "\n";
    };
    rowStart();
    for (const QString& t : table.titles) out << "\\pard\\intbl\\b " << RtfEscape(t) << "\\b0\\cell ";
    out << "\\row\n";
    const QVector<FieldType> types = ColumnTypes(table);
    const int rows = table.rows ? table.rows->rowCount() : 0;
    for (int r = 0; r < rows; ++r) {
        rowStart();
        for (int c = 0; c < table.columns.size(); ++c) {
            Cell cell;
            const QString text = DisplayText(table, r, c, types.at(c), cell);
            out << (cell.kind == Cell::Number ? "\\pard\\intbl\\qr " : "\\pard\\intbl ") << RtfEscape(text) << "\\cell ";
        }
        out << "\\row\n";
    }
    if (HasFooter(table)) {
        rowStart();
        for (int c = 0; c < table.columns.size(); ++c)
            out << (FooterCell(table, c, types.at(c)).kind == Cell::Number ? "\\pard\\intbl\\qr\\b " : "\\pard\\intbl\\b ")
                << RtfEscape(table.footer.value(c)) << "\\b0\\cell ";
        out << "\\row\n";
    }
    out << "\\pard\\par}\n";
    out.flush();
    if (f.error() != QFileDevice::NoError) ThrowNotWritten(fileName, f.errorString());
}

void WriteTable(const ExportTable& table, const QString& fileName, const QString& sheetName)
{
    switch (ExportFormatForFileName(fileName)) {
    case ExportFormat::Html: WriteHtml(table, fileName, sheetName); break;
    case ExportFormat::Rtf: WriteRtf(table, fileName, sheetName); break;
    case ExportFormat::Xlsx: WriteXlsx(table, fileName, sheetName); break;
    }
}

double ExcelSerial(const QDateTime& t)
{
    const QDate epoch(1899, 12, 30);
    return double(epoch.daysTo(t.date())) + t.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime FromExcelSerial(double serial)
{
    const QDate epoch(1899, 12, 30);
    const qint64 days = qint64(std::floor(serial));
    const qint64 ms = qRound64((serial - double(days)) * 86400000.0);
    return QDateTime(epoch.addDays(days), QTime(0, 0)).addMSecs(ms);
}

} // namespace report
