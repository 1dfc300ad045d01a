/*
 * Loads what an opening window needs with one five-column statement and publishes it through a
 * file-level pointer. The scope object owns the data, and OpeningCatalogue hands out a pointer
 * into it, which must not be used after the scope ends. Scopes have to end in reverse order,
 * because each destructor puts back the pointer it found at construction.
 */
#include "WindowCatalogue.h"

#include "DbError.h"
#include "DmBrim.h"
#include "SqlUtil.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Windows open on the main thread only.
const WindowCatalogue* current = nullptr;

QJsonArray JsonRows(const QVariant& v)
{
    // json_agg over no rows yields SQL null, which parses to an empty array here, so the loops
    // over it simply do not run.
    return QJsonDocument::fromJson(v.toString().toUtf8()).array();
}

} // namespace

const WindowCatalogue* OpeningCatalogue()
{
    return current;
}

WindowCatalogueScope::WindowCatalogueScope(const QString& moduleNo, const QString& dataNo) : outer_(current)
{
    if (!DMFM || !DMFM->PADOConnetion1.isOpen())
        return;
    try {
        // The same rows the readers take one statement each (GetModuleSQL,
        // OpenModuleFields, LoadPrintMenu, GetModuleName).
        const QVariantList row = RowQuery(
            DMFM->PADOConnetion1,
            QStringLiteral(
                "select exists (select 1 from XTSqlData where lower(DataNo) = lower(cast(? as text))), "
                "(select DataSql from XTSqlData where lower(DataNo) = lower(cast(? as text)) limit 1), "
                "(select json_agg(json_build_array(SerialNo, coalesce(SqFieldName, ''), coalesce(SqCFieldName, ''), "
                "coalesce(FieldWidth, 0), coalesce(ReadFlag, 0), coalesce(VisibleFlag, 0), coalesce(FixFlag, 0), "
                "coalesce(KeyFlag, 0), coalesce(CClientName, ''), coalesce(ClientWidth, 0), coalesce(ClientVisibleFlag, 0)) "
                "order by SerialNo) from XTSqlField where lower(DataNo) = lower(cast(? as text))), "
                "(select json_agg(json_build_array(ReportNo, ReportName) order by ReportNo) from XTReport "
                "where ModuleNo = cast(? as text)), "
                "(select ModuleName from XTModule where coalesce(IsMain, 0) = 1 and lower(ModuleNo) = lower(cast(? as text)) "
                "limit 1)"),
            {dataNo, dataNo, dataNo, moduleNo, moduleNo});
        if (row.size() != 5)
            return;
        read_.moduleNo = moduleNo;
        read_.dataNo = dataNo;
        // sqlFound tells a missing row from a row with an empty DataSql; the sql text is empty in
        // both cases.
        read_.sqlFound = row.at(0).toBool();
        read_.sql = row.at(1).toString();
        for (const QJsonValue& v : JsonRows(row.at(2))) {
            // The indexes follow the order of json_build_array in the statement, from 0 for
            // SerialNo to 10 for ClientVisibleFlag, so change both together. A flag is true only
            // for exactly 1.
            const QJsonArray f = v.toArray();
            SqlFieldRow r;
            r.serialNo = f.at(0).toInt();
            r.sqFieldName = f.at(1).toString();
            r.sqCFieldName = f.at(2).toString();
            r.fieldWidth = f.at(3).toInt();
            r.readFlag = f.at(4).toInt() == 1;
            r.visibleFlag = f.at(5).toInt() == 1;
            r.fixFlag = f.at(6).toInt() == 1;
            r.keyFlag = f.at(7).toInt() == 1;
            r.cClientName = f.at(8).toString();
            r.clientWidth = f.at(9).toInt();
            r.clientVisibleFlag = f.at(10).toInt() == 1;
            read_.fields << r;
        }
        for (const QJsonValue& v : JsonRows(row.at(3))) {
            const QJsonArray r = v.toArray();
            // Going through QVariant turns a numeric ReportNo into text, 7 into "7";
            // QJsonValue::toString would return an empty string for a number.
            read_.reports << qMakePair(r.at(0).toVariant().toString(), r.at(1).toString());
        }
        read_.moduleName = row.at(4).toString();
    } catch (const DbError&) {
        return;   // each reader reads (and reports) on its own
    }
    ok_ = true;
    // Published last, so a failed read leaves the earlier pointer in place.
    current = &read_;
}

WindowCatalogueScope::~WindowCatalogueScope()
{
    current = outer_;
}
