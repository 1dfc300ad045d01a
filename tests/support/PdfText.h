#pragma once
// What a PDF says, read back with poppler's tools (poppler-utils): the text of a page
// (or of the whole file) in its layout, and the page count and size.
#include <QProcess>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace testsupport {

// Text of a page (1-based), or of every page for 0, keeping the layout's columns.
inline QString PdfText(const QString& file, int page = 0)
{
    QProcess p;
    QStringList args;
    if (page > 0) args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << QStringLiteral("-layout") << file << QStringLiteral("-");
    p.start(QStringLiteral("pdftotext"), args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString PdfInfoLine(const QString& file, const QString& key)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    p.waitForFinished(60000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString& line : out.split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char(':'))) return line.mid(key.size() + 1).trimmed();
    return {};
}

inline int PdfPages(const QString& file)
{
    const QString pages = PdfInfoLine(file, QStringLiteral("Pages"));
    return pages.isEmpty() ? -1 : pages.toInt();
}

// The first page's size in points ("Page size: 841.89 x 595.28 pts (A4)").
inline QSizeF PdfPageSize(const QString& file)
{
    const QStringList parts = PdfInfoLine(file, QStringLiteral("Page size")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() < 3) return {};
    return QSizeF(parts.at(0).toDouble(), parts.at(2).toDouble());
}

} // namespace testsupport
