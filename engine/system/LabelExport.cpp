/*
 * Turns label rows into lines of text, and those lines into bytes on disk. MakeLabelFiles and
 * ScaleLines build the lines, EncodeLines converts them and adds the line ends, and WriteBytesFile
 * stores the result. ScaleLines formats whatever codes it is given, so ScaleRowsRefusal has to be
 * asked first. Calls share no state but the constant brand table.
 */
#include "LabelExport.h"

#include "Language.h"

#include <QSaveFile>
#include <QStringEncoder>

const QList<ScaleBrandInfo>& ScaleBrands()
{
    // Built on the first call and kept from then on, so the returned reference stays valid. The
    // last value of an entry has to agree with the brand's case in ScaleLines: false goes with
    // returning no lines.
    static const QList<ScaleBrandInfo> brands = {
        {ScaleBrand::Toledo, "托利多", "Text files (*.txt)", ".txt", true},
        {ScaleBrand::Dingjian, "顶尖", "Files (*.csv)", ".csv", true},
        {ScaleBrand::Digi, "DIGI SM-80", "Files (*.scl)", ".scl", true},
        {ScaleBrand::Taihang, "太航", "Text files (*.txt)", ".txt", true},
        {ScaleBrand::Ishida, "石田", "Text files (*.txt)", ".txt", true},
        {ScaleBrand::Dahua, "大华", "Text files (*.txt)", ".txt", false},
    };
    return brands;
}

LabelFiles MakeLabelFiles(const QList<LabelRow>& rows)
{
    LabelFiles files;
    for (const LabelRow& r : rows) {
        files.total += r.num;
        // The three lists grow together, so one index means the same label in each: rows of 3 and
        // 2 copies give five entries apiece. A missing price adds an empty line, which keeps them
        // aligned.
        for (int i = 0; i < r.num; ++i) {
            files.style << r.goodsCode;
            files.price << PriceText(r.sRefPrice);
            files.barCode << r.barCode;
        }
    }
    return files;
}

QString PriceText(const std::optional<Decimal>& price)
{
    return price ? price->toNormalizedString() : QString();
}

QString Price8(const std::optional<Decimal>& price)
{
    const Decimal cents = (price ? *price : Decimal()).round(2);
    // Padding works on the absolute value so that no zeros land before a minus sign: -12.5 goes
    // through "12.50", "00012.50" and "0001250" to "-0001250". No price counts as zero and gives
    // "0000000".
    QString text = cents.abs().toString(2);
    const int point = int(text.indexOf(QLatin1Char('.')));
    if (point >= 0 && point < 5)
        text.prepend(QString(5 - point, QLatin1Char('0')));
    text.remove(QLatin1Char('.'));
    return cents.isNegative() ? QLatin1Char('-') + text : text;
}

QString ScaleRowsRefusal(const QList<LabelRow>& rows)
{
    for (const LabelRow& r : rows) {
        if (r.goodsCode.size() != 5)
            return r.goodsCode + TranslateText(QStringLiteral(" 长度不为5位，不能导出！"));
        // The flag is needed because toInt returns 0 on failure, which is also the value of the
        // code "00000".
        bool ok = false;
        r.goodsCode.toInt(&ok);
        if (!ok)
            return TranslateText(QStringLiteral("必须是数字"));
    }
    return {};
}

QStringList ScaleLines(ScaleBrand brand, const QList<LabelRow>& rows)
{
    QStringList lines;
    const QString cr(QLatin1Char('\r'));
    // Running number from 1, written only into the Dingjian lines.
    int n = 0;
    for (const LabelRow& r : rows) {
        ++n;
        const QString code = r.goodsCode;
        const QString name = r.goodsName;
        const QString p8 = Price8(r.sRefPrice);
        switch (brand) {
        case ScaleBrand::Digi: {
            // The first five characters of the "00000.00" text: the whole units.
            QString formatted = p8;
            formatted.insert(formatted.size() - 2, QLatin1Char('.'));
            lines << QStringLiteral("0") + code + p8 + QStringLiteral("01") + QStringLiteral("39") + code
                         + formatted.left(5) + QStringLiteral("0") + QStringLiteral("000") + name + QStringLiteral("@")
                         + QStringLiteral(" @") + cr;
            break;
        }
        case ScaleBrand::Dingjian:
            lines << QString::number(n) + QStringLiteral(",") + name + QStringLiteral(",0,") + code + QStringLiteral(",0,")
                         + p8 + QStringLiteral(",4,0,0.000,0,0,0.000,0,0,0,0,0,0,0") + cr;
            break;
        case ScaleBrand::Ishida: {
            const Decimal hundred = Decimal::fromParts(100, 0);
            // Cents without padding: 12.5 gives "1250", no price gives "0".
            const QString cents = ((r.sRefPrice ? *r.sRefPrice : Decimal()) * hundred).toNormalizedString();
            lines << code + QStringLiteral(",") + QStringLiteral("0,") + QStringLiteral("39,") + cents + QStringLiteral(",")
                         + QStringLiteral("0,") + code + QStringLiteral(",") + QStringLiteral("2,") + name + cr;
            break;
        }
        case ScaleBrand::Taihang:
            lines << code + QStringLiteral(",39") + code + QStringLiteral(",") + name + QStringLiteral(",")
                         + PriceText(r.sRefPrice) + QStringLiteral(",0,0,0,0,0,22,0,0,0,0,0,????????") + cr;
            break;
        case ScaleBrand::Toledo:
            lines << code + QStringLiteral(",") + code + QStringLiteral(",0,") + PriceText(r.sRefPrice)
                         + QStringLiteral(",0,0,0,0,0,0,0,0,0,") + name + QStringLiteral(",") + cr;
            break;
        case ScaleBrand::Dahua:
            return {};
        }
    }
    return lines;
}

QString LabelEncoding(const QString& setting)
{
    const QString name = setting.trimmed();
    // Building an encoder is the test of the name; an unknown one yields an invalid encoder and
    // falls through to GBK.
    if (!name.isEmpty() && QStringEncoder(name.toLatin1().constData()).isValid())
        return name;
    return QStringLiteral("GBK");
}

QByteArray EncodeLines(const QStringList& lines, const QString& encoding)
{
    // LabelEncoding is applied here, so callers can pass the raw setting.
    QStringEncoder encode(LabelEncoding(encoding).toLatin1().constData(), QStringConverter::Flag::Default);
    QByteArray out;
    for (const QString& line : lines) {
        out += QByteArray(encode(line));
        out += "\r\n";
    }
    return out;
}

bool WriteBytesFile(const QString& fileName, const QByteArray& bytes, QString* error)
{
    QSaveFile f(fileName);
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // open, short write or failed commit leaves an existing file as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}
