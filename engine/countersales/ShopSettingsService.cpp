/*
 * Reads and writes the single QTSysSet row, whose fixed key is OneRow = 1. Columns() is the list
 * of names both directions share: read() builds its select from it, and save() matches the
 * caller's values against it and upserts only the columns supplied. Column names enter the SQL as
 * text and so come from that list, while the values are bound.
 */
#include "ShopSettingsService.h"

#include "DbError.h"
#include "Language.h"
#include "ModuleMeta.h"
#include "Rights.h"
#include "SqlUtil.h"

#include <QSqlQuery>
#include <QSqlRecord>

const QStringList& ShopSettingsService::Columns()
{
    static const QStringList columns = {
        QStringLiteral("Header"),        QStringLiteral("HeaderExplain"),  QStringLiteral("FooterExplain"),
        QStringLiteral("Footer"),        QStringLiteral("PrintContent"),   QStringLiteral("PrintDiscount"),
        QStringLiteral("PrintCardNo"),   QStringLiteral("PrintOrderNo"),   QStringLiteral("PrintDisAmount"),
        QStringLiteral("PrintPOSEmployee"), QStringLiteral("AmountPoint"), QStringLiteral("PerJFAmount"),
        QStringLiteral("SPNotDiscount"), QStringLiteral("VIPNotDiscount"), QStringLiteral("Voucher")};
    return columns;
}

QVariantHash ShopSettingsService::read()
{
    QVariantHash row;
    QSqlQuery q = ExecQuery(session_.db, QStringLiteral("select ") + Columns().join(QStringLiteral(", "))
                                             + QStringLiteral(" from QTSysSet where OneRow = 1"));
    // The select names the columns in the order of Columns(), so result position i is list entry
    // i.
    if (q.next())
        for (int i = 0; i < Columns().size(); ++i)
            row.insert(Columns().at(i).toLower(), q.value(i));
    return row;
}

ShopSettingsResult ShopSettingsService::save(const QVariantHash& values)
{
    ShopSettingsResult result;
    if (const QString refusal = ModuleRightRefusal(session_, QStringLiteral("frmSHOPSysSet")); !refusal.isEmpty()) {
        result.text = refusal;
        return result;
    }
    QStringList columns;
    // The leading 1 fills the OneRow mark, so the column values must follow it in the order of
    // columns.
    QVariantList bound{1};
    for (const QString& c : Columns())
        if (values.contains(c.toLower())) {
            columns << c;
            bound << values.value(c.toLower());
        }
    // An unknown name throws before the transaction starts. The DbError leaves save() instead of
    // becoming result.text.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (!Columns().contains(it.key(), Qt::CaseInsensitive))
            throw DbError(QStringLiteral("QTSysSet: ") + it.key());
    QStringList marks, sets;
    for (const QString& c : columns) {
        marks << QStringLiteral("?");
        sets << c + QStringLiteral(" = excluded.") + c;
    }
    TransactionGuard tx(session_.db);
    // With Header and Footer given, the update part reads Header = excluded.Header, Footer =
    // excluded.Footer, and columns left out keep their stored values. With no column given, OneRow
    // is set to itself, because do update needs at least one assignment.
    ExecQuery(session_.db,
              QStringLiteral("insert into QTSysSet (OneRow%1) values (?%2) on conflict (OneRow) do update set %3")
                  .arg(columns.isEmpty() ? QString() : QStringLiteral(", ") + columns.join(QStringLiteral(", ")),
                       marks.isEmpty() ? QString() : QStringLiteral(", ") + marks.join(QStringLiteral(", ")),
                       sets.isEmpty() ? QStringLiteral("OneRow = excluded.OneRow") : sets.join(QStringLiteral(", "))),
              bound);
    tx.commit();
    result.ok = true;
    return result;
}
