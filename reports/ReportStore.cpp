/*
 * Keeps report templates as rows of XTReport, with one SQL statement for each database call. Both
 * selects deliver the same six column names, so that RowOf can turn either result into a
 * StoredReport. The template itself passes through as bytes and is not parsed here. Two helpers
 * convert between a template's name and its file name.
 */
#include "ReportStore.h"

#include "Language.h"
#include "ReportTemplate.h"
#include "SqlUtil.h"

#include <QFileInfo>
#include <QSqlQuery>

namespace report {

namespace {

// Reads the row the query stands on, so next() must have succeeded first. A NULL IsDefault reads
// as 0 and gives false.
StoredReport RowOf(const QSqlQuery& q)
{
    StoredReport r;
    r.reportNo = q.value(QStringLiteral("ReportNo")).toInt();
    r.reportName = q.value(QStringLiteral("ReportName")).toString();
    r.moduleNo = q.value(QStringLiteral("ModuleNo")).toString();
    r.report = q.value(QStringLiteral("Report")).toByteArray();
    r.isDefault = q.value(QStringLiteral("IsDefault")).toInt() != 0;
    r.sysDefault = q.value(QStringLiteral("SysDefault")).toString();
    return r;
}

} // namespace

QList<StoredReport> ReportStore::list(const QString& moduleNo) const
{
    // The parameters follow the order of the placeholders: the word for no, the word for yes, then
    // the module. A NULL IsDefault counts as no.
    QSqlQuery q = ExecQuery(db_, QStringLiteral("Select ReportNo, ReportName, ModuleNo, Report, IsDefault, "
                                                "(Case coalesce(IsDefault,0) When 0 then ? Else ? End) As SysDefault "
                                                "From XTReport Where ModuleNo=? Order By ReportNo"),
                            {TranslateText(QStringLiteral("否")), TranslateText(QStringLiteral("是")), moduleNo});
    QList<StoredReport> rows;
    while (q.next()) rows << RowOf(q);
    return rows;
}

std::optional<StoredReport> ReportStore::load(int reportNo) const
{
    QSqlQuery q = ExecQuery(db_, QStringLiteral("Select ReportNo, ReportName, ModuleNo, Report, IsDefault, '' As SysDefault "
                                                "From XTReport Where ReportNo=?"), {reportNo});
    if (!q.next()) return std::nullopt;
    return RowOf(q);
}

int ReportStore::insert(const QString& reportName, const QString& moduleNo, const QByteArray& report)
{
    // A null byte array is passed as a typed null, so the Report column becomes NULL. Returning
    // hands back the number of the new row, which next() must fetch before it can be read.
    QSqlQuery q = ExecQuery(db_, QStringLiteral("Insert Into XTReport(ReportName, ModuleNo, Report, IsDefault) "
                                                "Values (?, ?, ?, 0) Returning ReportNo"),
                            {reportName, moduleNo, report.isNull() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(report)});
    q.next();
    return q.value(0).toInt();
}

void ReportStore::saveDesign(int reportNo, const QByteArray& report, const QString& reportName, const QString& moduleNo)
{
    // Name and module are written too, so the caller passes the current ones even when only the
    // design changed; IsDefault stays as it is.
    ExecQuery(db_, QStringLiteral("Update XTReport Set Report=?, ReportName=?, ModuleNo=? Where ReportNo=?"),
              {report, reportName, moduleNo, reportNo});
}

void ReportStore::rename(int reportNo, const QString& reportName)
{
    ExecQuery(db_, QStringLiteral("Update XTReport Set ReportName=? Where ReportNo=?"), {reportName, reportNo});
}

void ReportStore::remove(int reportNo)
{
    ExecQuery(db_, QStringLiteral("Delete From XTReport Where ReportNo=?"), {reportNo});
}

QString ReportStore::importedName(const QString& filePath)
{
    QString name = QFileInfo(filePath).fileName();
    const QString ext = QLatin1Char('.') + QLatin1String(kTemplateExtension);
    // The extension is found in any letter case, and a name without it comes back unchanged.
    const int at = name.indexOf(ext, 0, Qt::CaseInsensitive);
    if (at >= 0) name.remove(at, ext.size());
    return name;
}

QString ReportStore::exportedFileName(const QString& chosenName)
{
    return chosenName + QLatin1Char('.') + QLatin1String(kTemplateExtension);
}

} // namespace report
