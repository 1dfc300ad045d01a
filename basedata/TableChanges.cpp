/*
 * Broadcasts table changes through the signal of one shared object, and tests whether a statement
 * mentions a table.
 */
#include "TableChanges.h"

#include <QRegularExpression>

TableChanges& TableChanges::instance()
{
    static TableChanges hub;
    return hub;
}

void TableChanges::announce(const QString& table, const QObject* from)
{
    if (!table.isEmpty())
        emit instance().rowsChanged(table, from);
}

bool StatementRefersTo(const QString& sql, const QString& table)
{
    if (table.isEmpty())
        return false;
    // escape() keeps special characters in the name literal. JBStore is found in "from JBStore s"
    // but not in "from JBStoreType".
    const QRegularExpression word(QStringLiteral("(^|[^A-Za-z0-9_\"])\"?") + QRegularExpression::escape(table)
                                      + QStringLiteral("\"?($|[^A-Za-z0-9_])"),
                                  QRegularExpression::CaseInsensitiveOption);
    return word.match(sql).hasMatch();
}
