#pragma once
// What LibreOffice Calc shows of a workbook: every sheet converted by `soffice --headless`
// to CSV (cells as shown), read back as rows of texts. Each conversion runs with a profile
// of its own in a temporary folder, so that runs side by side do not share one.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

namespace testsupport {

struct OfficeSheet {
    QString name;
    QList<QStringList> rows;
};

// A CSV file of the filter's quoting: fields by commas, quoted fields with "" inside.
inline QList<QStringList> ParseCsv(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) { field += c; ++i; }
            else if (c == QLatin1Char('"')) quoted = false;
            else field += c;
            continue;
        }
        if (c == QLatin1Char('"')) { quoted = true; any = true; }
        else if (c == QLatin1Char(',')) { row << field; field.clear(); any = true; }
        else if (c == QLatin1Char('\n')) { row << field; rows << row; row.clear(); field.clear(); any = false; }
        else if (c != QLatin1Char('\r')) { field += c; any = true; }
    }
    if (any) { row << field; rows << row; }
    return rows;
}

// Every sheet of the workbook in the workbook's order, or an empty list with why in
// error when soffice could not convert it.
inline QList<OfficeSheet> OfficeSheets(const QString& workbook, QString* error = nullptr)
{
    QTemporaryDir work;
    const QString profile = QUrl::fromLocalFile(work.filePath(QStringLiteral("profile"))).toString();
    const QString out = work.filePath(QStringLiteral("csv"));
    QDir().mkpath(out);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Filter options: comma, double quote, UTF-8, from row 1, cells as shown, every sheet
    // to a file of its own ("<name>-<sheet>.csv").
    p.start(QStringLiteral("soffice"),
            {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"),
             QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1"),
             QStringLiteral("--outdir"), out, workbook});
    const bool finished = p.waitForFinished(180000);
    const QString log = QString::fromUtf8(p.readAll());
    QList<OfficeSheet> sheets;
    // The order of the sheets is the order soffice writes them in.
    for (const QString& line : log.split(QLatin1Char('\n'))) {
        const qsizetype arrow = line.indexOf(QStringLiteral(" -> "));
        if (!line.startsWith(QStringLiteral("Writing sheet ")) || arrow < 0) continue;
        QFile f(line.mid(arrow + 4).trimmed());
        if (!f.open(QIODevice::ReadOnly)) continue;
        sheets.append({line.mid(14, arrow - 14), ParseCsv(QString::fromUtf8(f.readAll()))});
    }
    if (sheets.isEmpty() && error)
        *error = finished ? QStringLiteral("soffice wrote no sheet: ") + log
                          : QStringLiteral("soffice did not finish: ") + p.errorString() + QLatin1Char(' ') + log;
    return sheets;
}

} // namespace testsupport
