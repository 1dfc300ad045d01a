#pragma once
// Short forms the query families write their descriptors with: a filter of the simple
// panel, a list of column names, a member window, a member over this month's documents,
// and the drills from a summary to its detail or to the document of a row.
#include "RootReport.h"

#include <initializer_list>

namespace descriptorkit {

inline QueryFilter filter(const char* caption, const char* field, int op, int helpContext = 0, const char* name = nullptr)
{
    QueryFilter f;
    f.caption = QString::fromUtf8(caption);
    f.field = QString::fromUtf8(field);
    f.op = op;
    f.helpContext = helpContext;
    if (name)
        f.name = QLatin1String(name);
    return f;
}

inline QStringList fields(std::initializer_list<const char*> names)
{
    QStringList out;
    for (const char* n : names)
        out << QLatin1String(n);
    return out;
}

inline QueryDescriptor member(const char* className, const char* caption, const char* moduleSql, int viewType,
                              const QStringList& footer, const char* keyField = nullptr)
{
    QueryDescriptor d;
    d.className = QLatin1String(className);
    d.caption = QString::fromUtf8(caption);
    d.moduleSql = QLatin1String(moduleSql);
    d.viewType = viewType;
    d.footerFields = footer;
    if (keyField)
        d.keyField = QLatin1String(keyField);
    return d;
}

// Opens on this month of its OrderDate.
inline QueryDescriptor monthMember(const char* className, const char* caption, const char* moduleSql, int viewType,
                                   const QStringList& footer, const char* keyField = nullptr)
{
    QueryDescriptor d = member(className, caption, moduleSql, viewType, footer, keyField);
    d.dateField = QStringLiteral("OrderDate");
    d.defaultPeriod = QueryPeriod::ThisMonth;
    return d;
}

// Summary to detail: the detail gets the summary's condition and the row's values of
// rowColumns bound into the piece; copied are the edits whose texts it takes over.
inline QueryDrill toDetail(const char* target, const char* piece, const QStringList& rowColumns, const QStringList& copied)
{
    return {QLatin1String(target), {}, QLatin1String(piece), rowColumns, copied};
}

// A detail row opens its document.
inline QueryDrill toBill(const char* target)
{
    return {QLatin1String(target), {}, {}, {QStringLiteral("OrderNo")}, {}};
}

} // namespace descriptorkit
