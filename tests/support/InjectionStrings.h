#pragma once
// The shared table of hostile input: every routine that builds SQL from input is run
// through it once. Each string must come back as plain data (found nowhere, stored
// as typed) or be refused as a name; none may change the statement.
#include <QStringList>

namespace testsupport {

inline const QStringList& InjectionStrings()
{
    static const QStringList strings = {
        QStringLiteral("' or '1'='1"),
        QStringLiteral("x'; drop table JBUser; --"),
        QStringLiteral("\" or 1=1 --"),
        QStringLiteral("a\\' or 1=1 --"),
        QStringLiteral("%' or DataNo like '%"),
        QStringLiteral("1; delete from XTSqlData"),
        QStringLiteral(":name ?"),
        QStringLiteral("$$; select pg_sleep(5); $$"),
        QStringLiteral("）' or 1=1 --"),
    };
    return strings;
}

} // namespace testsupport
