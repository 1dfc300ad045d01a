/*
 * Converts colours to and from settings text, finds files whatever the case of their names, and
 * strips mnemonics from menu captions. Both colour directions use one name table, so a named
 * colour survives the round trip. Pictures are looked up through FindProgramFile, which starts at
 * the folder given to SetStartPageProgramDir, or at AppDir while that is empty.
 */
#include "StartPageSupport.h"

#include "IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
struct StartColorName {
    const char* name;
    QRgb rgb;
};
// The colour names the settings file has always used, in that table's order.
const StartColorName kStartColorNames[] = {
    {"clBlack", 0x000000},  {"clMaroon", 0x800000}, {"clGreen", 0x008000},     {"clOlive", 0x808000},
    {"clNavy", 0x000080},   {"clPurple", 0x800080}, {"clTeal", 0x008080},      {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0xFF0000},    {"clLime", 0x00FF00},      {"clYellow", 0xFFFF00},
    {"clBlue", 0x0000FF},   {"clFuchsia", 0xFF00FF}, {"clAqua", 0x00FFFF},     {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xA6CAF0}, {"clCream", 0xFFFBF0}, {"clMedGray", 0xA0A0A4},
};
} // namespace

QString ColorToText(const QColor& color)
{
    // The alpha byte is masked off because the table's values have none.
    const QRgb rgb = color.rgb() & 0xFFFFFF;
    for (const StartColorName& c : kStartColorNames)
        if (c.rgb == rgb)
            return QLatin1String(c.name);
    // A zero byte, then blue, green and red.
    const uint value = uint(color.blue()) << 16 | uint(color.green()) << 8 | uint(color.red());
    // Red 0x12, green 0x34 and blue 0x56 give the value 0x563412 and the text "$00563412".
    return QStringLiteral("$%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

QColor TextToColor(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    for (const StartColorName& c : kStartColorNames)
        if (t.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return QColor::fromRgb(c.rgb);
    bool ok = false;
    // 64 bits wide, so that "$FF000000" parses as a positive number and is then refused by the
    // range check.
    qlonglong value = 0;
    if (t.startsWith(QLatin1Char('$')))
        value = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = t.mid(2).toLongLong(&ok, 16);
    else
        value = t.toLongLong(&ok, 10);
    // System colours (high byte set) have no fixed value here.
    if (!ok || value < 0 || value > 0xFFFFFF)
        return {};
    // The low byte is red: 255 reads as pure red.
    return QColor(int(value & 0xFF), int(value >> 8 & 0xFF), int(value >> 16 & 0xFF));
}

QString FindFileCaseless(const QString& base, const QString& relative)
{
    QString path = base;
    const QStringList parts = QString(relative).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString exact = QDir(path).filePath(part);
        // An exact match wins over entries that differ only in case, and saves listing the folder.
        if (QFileInfo::exists(exact)) {
            path = exact;
            continue;
        }
        QString found;
        // Sorted by name, so the choice does not depend on the order the file system lists entries
        // in.
        for (const QString& entry : QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                found = QDir(path).filePath(entry);
                break;
            }
        if (found.isEmpty())
            return {};
        path = found;
    }
    // A relative name without any part finds nothing, rather than the base folder itself.
    return parts.isEmpty() ? QString() : path;
}

namespace {
QString& startPageProgramDir()
{
    static QString dir;
    return dir;
}
} // namespace

void SetStartPageProgramDir(const QString& dir) { startPageProgramDir() = dir; }

QString FindProgramFile(const QString& relative)
{
    return FindFileCaseless(startPageProgramDir().isEmpty() ? AppDir() : startPageProgramDir(), relative);
}

QPixmap LoadProgramPicture(const QString& relative)
{
    const QString file = FindProgramFile(relative);
    QPixmap p;
    if (!file.isEmpty())
        p.load(file);
    return p;
}

QString PlainCaption(const QString& caption)
{
    static const QRegularExpression mnemonic(QStringLiteral("\\(&[^)]\\)$"));
    QString t = caption;
    // Must come before the loop, which would drop only the "&" and leave "(A)" in the caption.
    t.remove(mnemonic);
    QString out;
    for (int i = 0; i < t.size(); ++i) {
        if (t[i] == QLatin1Char('&')) {
            // A doubled "&" gives one and skips its partner; a single one is dropped, also at the
            // end of the text.
            if (i + 1 < t.size() && t[i + 1] == QLatin1Char('&'))
                out += t[++i];
            continue;
        }
        out += t[i];
    }
    return out.trimmed();
}
