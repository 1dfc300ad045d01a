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

// Texts holding a NUL: the driver writes bound values into the statement's text, where
// a NUL would end it. Every routine that takes such a text refuses it with the program's
// own words, naming the field, and sends nothing.
inline const QStringList& NulStrings()
{
    static const QStringList strings = {
        QString(QChar(0)),
        QStringLiteral("a") + QChar(0) + QStringLiteral("' or '1'='1"),
        QStringLiteral("name") + QChar(0),
    };
    return strings;
}

// Texts holding half of a UTF-16 pair without its other half (what a paste from a
// broken source leaves): they have no UTF-8 form, and the driver would send "?" in
// place of the half. Every save and search refuses them naming the field.
inline const QStringList& HalfCharacterStrings()
{
    static const QStringList strings = {
        QString(QChar(0xD800)),
        QStringLiteral("a") + QChar(0xDC00) + QStringLiteral("b"),
        QStringLiteral("名") + QChar(0xD83D),
    };
    return strings;
}

// The whole shared table: the hostile strings above and the texts holding a NUL.
inline QStringList InjectionStringsWithNul() { return InjectionStrings() + NulStrings(); }

} // namespace testsupport
