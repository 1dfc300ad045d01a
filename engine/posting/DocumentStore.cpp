#include "DocumentStore.h"

#include "DbError.h"
#include "FailureText.h"
#include "Language.h"
#include "Numbering.h"
#include "Rights.h"
#include "SqlUtil.h"
#include "UserLog.h"
#include "StockLocks.h"
#include "posting/HeaderTotals.h"
#include "posting/PostingService.h"

#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>
#include <any>
#include <memory>
#include <optional>
#include <tuple>
#include <limits>

namespace {

struct StoreRefusal {
    QString text;
};

QString Ident(const QString& table)
{
    return QuoteIdent(table.toLower());
}

// A column as the save needs it: its type without length or precision (arrays of
// values are cast to it, and the column's own limits are checked where the row is
// written, so that a value too long fails instead of being cut), and those limits,
// which word a failure.
struct Column {
    QString name;        // lower case
    QString baseType;    // "numeric", "character varying", ...
    int precision = 0;   // numeric(precision, scale); 0 when unbounded
    int scale = 0;
    int length = 0;      // varchar(length); 0 when unbounded
};

// The columns of the header table and of the line table (when there is one), read in
// one statement once per server session: they change only with the tables, and text
// run on the connection that may change a table lets them go (SessionMemo), as does a
// statement that failed for a column or table changed by another connection
// (RaiseQueryError). A save handed a field they lack reads them again first
// (PrepareSave); a save that fails lets them go as well (ForgetColumns), so one stale
// after another clerk's upgrade costs one refused save at most, and writes no value
// into nothing.
using DocumentColumns = std::pair<QVector<Column>, QVector<Column>>;

QString ColumnsKey(const QString& headerTable, const QString& lineTable)
{
    return QStringLiteral("document columns\n") + headerTable.toLower() + QLatin1Char('\n') + lineTable.toLower();
}

// The fields a new document of the header table opened with on this session (its
// header's, its lines'), kept and let go as the tables' columns are.
using NewDocumentFields = std::pair<QVector<FieldDef>, QVector<FieldDef>>;

QString NewDocumentKey(const QString& headerTable)
{
    return QStringLiteral("new document\n") + headerTable.toLower();
}

// The fields of the data sets saves were handed that are no columns of the tables as
// last read (a window's joined names: GoodsCode, StoreName), lower case, header's and
// lines': found when the columns were read, kept and let go with them, so that only a
// field outside both has a save read the columns again.
using NotColumns = std::pair<QSet<QString>, QSet<QString>>;

QString NotColumnsKey(const QString& headerTable, const QString& lineTable)
{
    return QStringLiteral("document fields not columns\n") + headerTable.toLower() + QLatin1Char('\n')
           + lineTable.toLower();
}

void ForgetColumns(const QSqlDatabase& db, const QString& headerTable, const QString& lineTable)
{
    ForgetSessionMemo(db, ColumnsKey(headerTable, lineTable));
    ForgetSessionMemo(db, NotColumnsKey(headerTable, lineTable));
    ForgetSessionMemo(db, NewDocumentKey(headerTable));
}

// fresh, when given, tells whether the columns were read now rather than kept.
DocumentColumns Columns(const QSqlDatabase& db, const QString& headerTable, const QString& lineTable,
                        bool* fresh = nullptr)
{
    const QString key = ColumnsKey(headerTable, lineTable);
    if (fresh)
        *fresh = false;
    if (const std::any kept = SessionMemo(db, key); kept.has_value())
        return *std::any_cast<std::shared_ptr<const DocumentColumns>>(kept);
    if (fresh)
        *fresh = true;
    DocumentColumns columns;
    const QString header = headerTable.toLower();
    QSqlQuery q = ExecQuery(db,
        QStringLiteral("select c.relname, a.attname, format_type(a.atttypid, null), "
                       "case when a.atttypid = 'numeric'::regtype and a.atttypmod >= 4 then ((a.atttypmod - 4) >> 16) & 65535 end, "
                       "case when a.atttypid = 'numeric'::regtype and a.atttypmod >= 4 then (a.atttypmod - 4) & 65535 end, "
                       "case when a.atttypid in ('varchar'::regtype, 'bpchar'::regtype) and a.atttypmod >= 4 then a.atttypmod - 4 end "
                       "from pg_attribute a join pg_class c on c.oid = a.attrelid join pg_namespace n on n.oid = c.relnamespace "
                       "where n.nspname = current_schema() and c.relname in (?, ?) and a.attnum > 0 and not a.attisdropped "
                       "and a.attgenerated = '' order by c.relname, a.attnum"),
        {header, lineTable.isEmpty() ? header : lineTable.toLower()});
    while (q.next()) {
        QVector<Column>& into = q.value(0).toString() == header ? columns.first : columns.second;
        into.push_back({q.value(1).toString().toLower(), q.value(2).toString(), q.value(3).toInt(), q.value(4).toInt(),
                        q.value(5).toInt()});
    }
    KeepSessionMemo(db, key, std::make_shared<const DocumentColumns>(columns));
    return columns;
}

// The characters a document's number may have: the narrowest of its OrderNo columns,
// header's and lines'; 0 where none is bounded.
int NumberColumnWidth(const QVector<Column>& headerColumns, const QVector<Column>& lineColumns)
{
    int width = 0;
    for (const QVector<Column>* table : {&headerColumns, &lineColumns})
        for (const Column& c : *table)
            if (c.name == QLatin1String("orderno") && c.length > 0)
                width = width > 0 ? qMin(width, c.length) : c.length;
    return width;
}

bool BlankLine(const DataSet& lines, int recNo)
{
    const int goods = lines.fieldIndex(QStringLiteral("GoodsNo"));
    return goods >= 0 && lines.valueAt(recNo, goods).toString().trimmed().isEmpty();
}

// The columns of a table a data set carries, each with its field. OrderNo is always
// written (from the number saved under); RowVersion is the server's.
struct Mapping {
    QVector<Column> columns;
    QVector<int> fields;   // -1: OrderNo
    // The header's totals, worked out from the lines whatever the data set holds.
    QVector<std::pair<Column, QVariant>> computed;
};

Mapping Map(const QVector<Column>& tableColumns, const DataSet& ds, const QStringList& computed = {})
{
    Mapping m;
    for (const Column& c : tableColumns) {
        if (c.name == QLatin1String("rowversion") || computed.contains(c.name))
            continue;
        const int f = c.name == QLatin1String("orderno") ? -1 : ds.fieldIndex(c.name);
        if (f < 0 && c.name != QLatin1String("orderno"))
            continue;
        m.columns.push_back(c);
        m.fields.push_back(f);
    }
    return m;
}

QVariant FieldValue(const DataSet& ds, int recNo, int field, const QString& orderNo)
{
    return field < 0 ? QVariant(orderNo) : SqlValue(ds.valueAt(recNo, field));
}

// One element of an array literal, appended to the literal: quoted, or NULL. Numbers
// go as they are (without the zeros a column of fixed scale puts back itself, when
// trimmed); texts are quoted and escaped only where they need it.
void AppendArrayElement(QString& out, const QVariant& v, bool trimmedNumbers)
{
    if (!v.isValid() || v.isNull()) {
        out += QLatin1String("NULL");
        return;
    }
    QString text;
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        out += QString::number(v.toLongLong());
        return;
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        out += QString::number(v.toULongLong());
        return;
    case QMetaType::QDateTime:
        // As the driver sends a bound time: in UTC, read by the server in its own zone.
        text = v.toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + QLatin1Char('Z');
        break;
    case QMetaType::QDate:
        text = v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        break;
    case QMetaType::QTime:
        text = v.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
        break;
    case QMetaType::Bool:
        text = v.toBool() ? QStringLiteral("t") : QStringLiteral("f");
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        text = QString::number(v.toDouble(), 'g', 17);
        break;
    case QMetaType::QByteArray:
        text = QStringLiteral("\\x") + QString::fromLatin1(v.toByteArray().toHex());
        break;
    default:
        if (IsDecimalVariant(v)) {
            const Decimal& d = *static_cast<const Decimal*>(v.constData());
            out += trimmedNumbers ? d.toNormalizedString() : d.toString();
            return;
        }
        text = v.toString();
    }
    AppendArrayText(out, text);
}

// Two values of a column that the server would store alike: both null, or of one
// type and equal (numbers also of one scale, which an unbounded column keeps).
bool SameColumnValue(const QVariant& a, const QVariant& b)
{
    const bool an = !a.isValid() || a.isNull(), bn = !b.isValid() || b.isNull();
    if (an || bn)
        return an == bn;
    if (a.metaType() != b.metaType())
        return false;
    if (IsDecimalVariant(a)) {
        const Decimal& x = *static_cast<const Decimal*>(a.constData());
        const Decimal& y = *static_cast<const Decimal*>(b.constData());
        return x.scale() == y.scale() && x == y;
    }
    return a == b;
}

// The lines to write in one statement, whatever their number: a column whose value
// differs between lines travels as one array, bound once and unnested; a column of
// one value on every line (the document's number, a column no line fills, a count
// not taken yet) travels as that value alone.
struct LineArrays {
    QString columns;    // c1, c2, ...
    QString unnest;     // (select unnest(cast(? as t1[])) as c1, cast(? as t2) as c2, ...) as n
    QString rowOfNew;   // (n.c1, n.c2, ...)
    QString rowOfOld;   // (d.c1, d.c2, ...)
    QString pairing;    // "n.serialno = d.serialno and " when the lines are numbered
    int goodsValue = -1;   // which of the values holds the lines' goods; -1 without goods
    bool goodsArray = false;
    QString goodsType;
    QVariantList values;
    int rows = 0;
};

// numberSql, when given, stands for the lines' document number in the statement (the
// number a new document's statement draws) instead of a value.
LineArrays Arrays(const Mapping& m, const DataSet& lines, const QVector<int>& recNos, const QString& orderNo,
                  const QString& numberSql = {})
{
    LineArrays a;
    const QVariant number(orderNo);
    const auto valueOf = [&](int field, qsizetype k) { return field < 0 ? number : lines.valueAt(recNos.at(k), field); };
    // Which columns hold one value on every line. No line: every column an (empty)
    // array; several lines: at least one array, so that the select gives one row per
    // line.
    QVector<bool> single(m.columns.size(), false);
    if (!recNos.isEmpty()) {
        bool anyArray = false;
        for (int i = 0; i < m.columns.size(); ++i) {
            const int field = m.fields[i];
            bool same = true;
            if (field >= 0) {
                const QVariant first = valueOf(field, 0);
                for (qsizetype k = 1; k < recNos.size() && same; ++k)
                    same = SameColumnValue(first, valueOf(field, k));
            }
            single[i] = same;
            anyArray = anyArray || !same;
        }
        if (!anyArray && recNos.size() > 1 && !single.isEmpty()) {
            // Lines alike in every column: the first column not the number goes as an array.
            int i = 0;
            while (i + 1 < m.fields.size() && m.fields[i] < 0)
                ++i;
            single[i] = false;
        }
    }
    QStringList names, selects, ofNew, ofOld;
    for (int i = 0; i < m.columns.size(); ++i) {
        const Column& c = m.columns[i];
        const QString name = QuoteIdent(c.name);
        names << name;
        const QString type =
            c.baseType == QLatin1String("timestamp without time zone") ? QStringLiteral("timestamp with time zone") : c.baseType;
        ofNew << QStringLiteral("n.") + name;
        ofOld << QStringLiteral("d.") + name;
        if (c.name == QLatin1String("goodsno")) {
            a.goodsValue = int(a.values.size());
            a.goodsArray = !single[i];
            a.goodsType = type;
        }
        const int field = m.fields[i];
        if (field < 0 && !numberSql.isEmpty()) {
            selects << numberSql + QStringLiteral(" as ") + name;
            continue;
        }
        if (single[i]) {
            selects << QStringLiteral("cast(? as %1) as %2").arg(type, name);
            a.values << SqlValue(valueOf(field, 0));
            continue;
        }
        selects << QStringLiteral("unnest(cast(? as %1[])) as %2").arg(type, name);
        // A numeric column of fixed scale stores 12 as 12.0000 itself.
        const bool trimmed = c.baseType == QLatin1String("numeric") && c.precision > 0;
        QString literal;
        literal.reserve(qsizetype(recNos.size()) * 8 + 2);
        literal += QLatin1Char('{');
        for (qsizetype k = 0; k < recNos.size(); ++k) {
            if (k > 0)
                literal += QLatin1Char(',');
            AppendArrayElement(literal, valueOf(field, k), trimmed);
        }
        literal += QLatin1Char('}');
        a.values << literal;
    }
    a.columns = names.join(QStringLiteral(", "));
    // The arrays unnested side by side in the select list: the server streams their
    // elements row by row, where unnest(a, b, ...) in the from list would first copy
    // every array into a store of its own (on disk past work_mem).
    a.unnest = QStringLiteral("(select %1) as n").arg(selects.join(QStringLiteral(", ")));
    a.rowOfNew = QStringLiteral("row(%1)").arg(ofNew.join(QStringLiteral(", ")));
    a.rowOfOld = QStringLiteral("row(%1)").arg(ofOld.join(QStringLiteral(", ")));
    // Lines pair up by their number first: an equality the server can hash, so a
    // document of thousands of lines is compared in one pass, not line by line.
    if (names.contains(QStringLiteral("\"serialno\"")))
        a.pairing = QStringLiteral("n.\"serialno\" = d.\"serialno\" and ");
    a.rows = recNos.size();
    return a;
}

// The goods of the lines, share-locked in key order by the statement that writes
// them before it writes a line: a line's foreign key takes the same lock on its
// goods row anyway, but in line order; postings lock goods rows in key order (after
// the document headers, as the save has its header by now), so taking them all in
// that order first means a save and a posting over the same goods wait for each
// other instead of deadlocking. The lock reads the goods from the value the
// statement binds for them ($n, n its place among the statement's values), so they
// travel once; the statement ends in where <gate>, met once before the first row.
struct GoodsLock {
    QString with;   // "with goods_locked as materialized (...) "
    QString gate;   // "(select count(*) from goods_locked) >= 0"
};

GoodsLock LockOfGoods(const LineArrays& a, int valuesBefore)
{
    GoodsLock lock;
    if (a.goodsValue < 0 || a.rows == 0)
        return lock;
    const QString bound = QStringLiteral("$%1").arg(valuesBefore + a.goodsValue + 1);
    lock.with = QStringLiteral("with goods_locked as materialized (select 1 from JBGoods where GoodsNo = %1 "
                               "order by GoodsNo for key share) ")
                    .arg(a.goodsArray ? QStringLiteral("any(cast(%1 as %2[]))").arg(bound, a.goodsType)
                                      : QStringLiteral("cast(%1 as %2)").arg(bound, a.goodsType));
    lock.gate = QStringLiteral("(select count(*) from goods_locked) >= 0");
    return lock;
}

// A new document in one statement: its number (drawn by the statement `number`, whose
// one row holds it in OrderNo, or typed: a select of it), its header and its lines,
// the header as stored its result. Where no number was drawn (the kind has no counter
// row) the statement stops with BR006 before anything is written (P_DrawnNumber, called
// only then).
// Statement and number are one transaction, so the counter row is held for the save
// alone, as long as the statement runs.
SqlStatement NewDocumentStatement(const QString& headerTable, const Mapping& headerMap, const DataSet& header,
                                  const QString& lineTable, const Mapping& lineMap, const DataSet& lines,
                                  const QVector<int>& lineRecs, const SqlStatement& number, bool withLines,
                                  const SqlStatement& right)
{
    // The right test (`right`, when given) runs first: the statement's result waits on
    // it, so the number is drawn and the rows written only once it has passed.
    const RightGuard guard = GuardedByRight(right);
    QString sql = guard.with;
    QVariantList values = guard.values;
    // "OrderNo" spelled as the header's field is named when read by its own statement.
    sql += QStringLiteral("counted as (") + number.sql
           + QStringLiteral("), drawn (OrderNo) as (select coalesce((select OrderNo from counted), "
                            "P_DrawnNumber(cast(null as varchar))))");
    values += number.values;
    QStringList names, marks;
    for (int i = 0; i < headerMap.columns.size(); ++i) {
        names << QuoteIdent(headerMap.columns[i].name);
        if (headerMap.fields[i] < 0) {
            marks << QStringLiteral("drawn.OrderNo");
            continue;
        }
        marks << QStringLiteral("?");
        values << SqlValue(header.valueAt(header.recNo(), headerMap.fields[i]));
    }
    for (const auto& [column, value] : headerMap.computed) {
        names << QuoteIdent(column.name);
        marks << QStringLiteral("?");
        values << SqlValue(value);
    }
    sql += QStringLiteral(", stored as (insert into %1 (%2) select %3 from drawn returning *)")
               .arg(Ident(headerTable), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    if (withLines && !lineRecs.isEmpty()) {
        const LineArrays a = Arrays(lineMap, lines, lineRecs, QString(), QStringLiteral("(select OrderNo from stored)"));
        const GoodsLock lock = LockOfGoods(a, int(values.size()));
        if (!lock.with.isEmpty())
            sql += QStringLiteral(", ") + lock.with.mid(int(qstrlen("with ")));
        sql += QStringLiteral(", stored_lines as (insert into %1 (%2) select * from %3 where exists (select 1 from stored)%4)")
                   .arg(Ident(lineTable), a.columns, a.unnest,
                        lock.gate.isEmpty() ? QString() : QStringLiteral(" and ") + lock.gate);
        values += a.values;
    }
    sql += QStringLiteral(" select * from stored");
    if (!guard.gate.isEmpty())
        sql += QStringLiteral(" where ") + guard.gate;
    return {sql, values};
}

// Writes the lines of a stored document: only what differs from the stored lines (a
// line changed is replaced, one gone is deleted, one added inserted), so an edit of
// the header alone writes no line. Both statements go in one round trip.
void WriteChangedLines(const QSqlDatabase& db, const QString& table, const LineArrays& a, const QString& orderNo)
{
    const QString t = Ident(table);
    // The delete goes first and takes the locks (its first value is the number).
    const GoodsLock lock = LockOfGoods(a, 1);
    QList<SqlStatement> statements{
        {lock.with
             + QStringLiteral("delete from %1 d where d.OrderNo = ? and not exists "
                              "(select 1 from %2 where %5%3 is not distinct from %4)")
                   .arg(t, a.unnest, a.rowOfNew, a.rowOfOld, a.pairing)
             + (lock.gate.isEmpty() ? QString() : QStringLiteral(" and ") + lock.gate),
         QVariantList{orderNo} + a.values}};
    if (a.rows > 0)
        statements.append({QStringLiteral("insert into %1 (%2) select n.* from %3 where not exists "
                                          "(select 1 from %1 d where d.OrderNo = ? and %6%4 is not distinct from %5)")
                                .arg(t, a.columns, a.unnest, a.rowOfOld, a.rowOfNew, a.pairing),
                            a.values + QVariantList{orderNo}});
    ExecStatements(db, statements);
}

// True when a reading of the stored lines would give the data set nothing it does not
// hold: its fields are the line table's columns, in the table's order and of the
// kinds and scales the table gives them (so its values are already held as the
// server stores them), and every row was written. Then a new document's lines are
// not read back.
bool LinesHeldAsStored(const QVector<Column>& tableColumns, const DataSet& lines, const QVector<int>& lineRecs)
{
    if (tableColumns.size() != lines.fieldCount() || lineRecs.size() != lines.allRowCount()
        || lines.recordCount() != lines.allRowCount() || !lines.deletedRows().isEmpty())
        return false;
    for (int f = 0; f < tableColumns.size(); ++f) {
        const Column& c = tableColumns.at(f);
        const FieldDef& d = lines.fieldDef(f);
        if (d.name.toLower() != c.name || c.name == QLatin1String("rowversion"))
            return false;
        bool same = false;
        switch (d.kind) {
        case FieldKind::Text:
            same = c.baseType == QLatin1String("character varying") || c.baseType == QLatin1String("text");
            break;
        case FieldKind::Integer:
            same = c.baseType == QLatin1String("integer") || c.baseType == QLatin1String("smallint")
                   || c.baseType == QLatin1String("bigint");
            break;
        case FieldKind::Decimal:
            same = c.baseType == QLatin1String("numeric") && c.precision > 0 && d.scale == c.scale;
            break;
        case FieldKind::Date:
            same = c.baseType == QLatin1String("date");
            break;
        case FieldKind::Boolean:
            same = c.baseType == QLatin1String("boolean");
            break;
        default:
            break;
        }
        if (!same)
            return false;
    }
    // A reading gives the lines in the order of their numbers: they must stand so.
    const int serial = lines.fieldIndex(QStringLiteral("SerialNo"));
    if (serial < 0)
        return false;
    qlonglong last = std::numeric_limits<qlonglong>::min();
    for (int r = 0; r < lines.recordCount(); ++r) {
        const QVariant v = lines.valueAt(r, serial);
        if (v.isNull() || v.toLongLong() <= last)
            return false;
        last = v.toLongLong();
    }
    return true;
}

// The stored header takes the window's copy when it is still the one the window
// read (same RowVersion) and not audited; the refusal otherwise says which.
void UpdateHeader(const QSqlDatabase& db, const QString& table, const Mapping& m, const DataSet& ds,
                  const QString& orderNo, bool hasVersion)
{
    QStringList sets;
    QVariantList values;
    for (int i = 0; i < m.columns.size(); ++i) {
        if (m.fields[i] < 0)
            continue;
        sets << QuoteIdent(m.columns[i].name) + QStringLiteral(" = ?");
        values << FieldValue(ds, ds.recNo(), m.fields[i], orderNo);
    }
    for (const auto& [column, value] : m.computed) {
        sets << QuoteIdent(column.name) + QStringLiteral(" = ?");
        values << SqlValue(value);
    }
    // A header without columns of its own to write still takes its version step.
    if (sets.isEmpty())
        sets << QStringLiteral("OrderNo = OrderNo");
    QString where = QStringLiteral(" where OrderNo = ? and coalesce(CheckFlag, 0) = 0");
    values << orderNo;
    const int versionField = ds.fieldIndex(QStringLiteral("RowVersion"));
    if (hasVersion && versionField >= 0) {
        where += QStringLiteral(" and coalesce(RowVersion, 0) = ?");
        values << ds.valueAt(ds.recNo(), versionField).toLongLong();
    }
    QSqlQuery q = ExecQuery(db, QStringLiteral("update %1 set %2").arg(Ident(table), sets.join(QStringLiteral(", "))) + where,
                            values);
    if (q.numRowsAffected() > 0)
        return;
    const QVariant flag =
        ScalarQuery(db, QStringLiteral("select coalesce(CheckFlag, 0) from %1 where OrderNo = ?").arg(Ident(table)), {orderNo});
    if (flag.isValid() && flag.toInt() == 1)
        throw StoreRefusal{TranslateText(QStringLiteral("该单已审核，不能修改或者删除。"))};
    throw StoreRefusal{TranslateText(QStringLiteral("保存失败")) + QStringLiteral("！") + TranslateText(QStringLiteral("出错原因"))
                       + QStringLiteral("：") + TranslateText(QStringLiteral("记录已被其他用户修改或删除"))};
}

void SetAll(DataSet& ds, const QString& field, const QVariant& value)
{
    if (!ds.hasField(field))
        return;
    FieldSignalHold hold(ds);
    for (int r = 0; r < ds.recordCount(); ++r) {
        ds.setRecNo(r);
        ds.edit();
        ds.setValue(field, value);
        ds.post();
    }
}

} // namespace

std::pair<QStringList, QStringList> DocumentColumnNames(const QSqlDatabase& db, const QString& headerTable,
                                                        const QString& lineTable)
{
    const DocumentColumns columns = Columns(db, headerTable, lineTable);
    std::pair<QStringList, QStringList> names;
    for (const Column& c : columns.first)
        names.first << c.name;
    for (const Column& c : columns.second)
        names.second << c.name;
    return names;
}

void DocumentStore::open(const QString& orderNo, DataSet& header, DataSet& lines) const
{
    const QSqlDatabase& db = session_.db;
    // A new document reads no row. Its statements take the number too, so that they are
    // kept prepared for the session like a stored document's and planned once, not at
    // every new document; "false" makes every plan of them the same empty one.
    const QString where = orderNo.isEmpty() ? QStringLiteral(" where false and OrderNo = ?") : QStringLiteral(" where OrderNo = ?");
    const QVariantList values{orderNo};
    QList<DataSet::Opening> openings{{&header, QStringLiteral("select * from %1").arg(Ident(kind_.headerTable)) + where, values}};
    if (!kind_.lineTable.isEmpty()) {
        // In SerialNo order, put so by the data set: the lines of one document among
        // 10^6 of a table are read through the key's index or a scan as the server
        // finds best, and no plan of the server's hangs on a sort of 10^5 lines.
        openings.append({&lines, QStringLiteral("select * from %1").arg(Ident(kind_.lineTable)) + where, values,
                         QStringLiteral("SerialNo")});
    }
    // A new document reads no row: once this session has read its columns, it opens
    // from them without a round trip (a clerk's "new" after every save).
    const QString key = NewDocumentKey(kind_.headerTable);
    if (orderNo.isEmpty()) {
        if (const std::any kept = SessionMemo(db, key); kept.has_value()) {
            const auto& fields = *std::any_cast<std::shared_ptr<const NewDocumentFields>>(kept);
            for (qsizetype i = 0; i < openings.size(); ++i) {
                const DataSet::Opening& o = openings.at(i);
                o.dataSet->openWithoutRows(db, o.sql, o.values, o.rowOrderField, i == 0 ? fields.first : fields.second);
            }
            return;
        }
    }
    // Header and lines in one round trip.
    DataSet::openTogether(db, openings);
    if (orderNo.isEmpty())
        KeepSessionMemo(db, key,
                        std::make_shared<const NewDocumentFields>(header.fields(),
                                                                  kind_.lineTable.isEmpty() ? QVector<FieldDef>() : lines.fields()));
}

namespace {

QString LargestValue(const Column& c)
{
    const QString whole(qMax(c.precision - c.scale, 0), QLatin1Char('9'));
    return c.scale > 0 ? (whole.isEmpty() ? QStringLiteral("0") : whole) + QLatin1Char('.') + QString(c.scale, QLatin1Char('9'))
                       : whole;
}

bool PastColumn(const Column& c, const QVariant& v, DbFailure kind)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (kind == DbFailure::TooLong)
        return c.length > 0 && v.toString().size() > c.length;
    if (c.precision <= 0)
        return false;
    // numeric(p, s) takes values that round, at s places, below 10^(p - s).
    bool ok = false;
    const Decimal d = Decimal::fromVariant(v, &ok);
    const std::optional<Decimal> bound = Decimal::parse(QStringLiteral("1e%1").arg(c.precision - c.scale));
    return ok && bound && d.round(c.scale).abs() >= *bound;
}

// What the server's error does not say: which field of which line is past its
// column, or which line names goods that do not exist.
FailureContext DescribeFailure(const DbError& e, const DataSet& header, const Mapping& headerMap, const DataSet& lines,
                               const Mapping& lineMap, const QVector<int>& lineRecs, const QString& lineTable)
{
    FailureContext context;
    auto captionsOf = [&](const DataSet& ds) {
        for (int f = 0; f < ds.fieldCount(); ++f)
            context.caption(ds.fieldDef(f).name, ds.fieldDef(f).displayCaption());
    };
    auto find = [&](const DataSet& ds, const Mapping& m, int recNo, int line) {
        for (int i = 0; i < m.columns.size(); ++i) {
            if (m.fields[i] < 0 || !PastColumn(m.columns[i], ds.valueAt(recNo, m.fields[i]), e.kind()))
                continue;
            captionsOf(ds);
            context.line = line;
            if (e.kind() == DbFailure::TooLong) {
                context.tooLongField = m.columns[i].name;
                context.tooLongLimit = m.columns[i].length;
            } else {
                context.overflowField = m.columns[i].name;
                context.largestValue = LargestValue(m.columns[i]);
            }
            return true;
        }
        return false;
    };
    if (e.kind() == DbFailure::TooLong || e.kind() == DbFailure::Overflow) {
        if (header.recNo() >= 0 && find(header, headerMap, header.recNo(), 0))
            return context;
        // A total of the lines too large for the header's column.
        for (const auto& [column, value] : headerMap.computed)
            if (PastColumn(column, value, e.kind())) {
                captionsOf(header);
                context.overflowField = column.name;
                context.largestValue = LargestValue(column);
                return context;
            }
        for (int r : lineRecs)
            if (find(lines, lineMap, r, r + 1))
                return context;
    }
    if (e.kind() == DbFailure::NotNull) {
        // null value in column "serialno" of relation "ckjhcheckdetail": the first line
        // (or the header) without it.
        const QString column = FailedColumn(e);
        const bool ofLines = lines.isActive() && e.message().contains(QStringLiteral("relation \"%1\"").arg(lineTable.toLower()));
        captionsOf(ofLines ? lines : header);
        const int f = ofLines ? lines.fieldIndex(column) : -1;
        for (int r : lineRecs)
            if (f >= 0 && lines.valueAt(r, f).isNull()) {
                context.line = r + 1;
                break;
            }
        return context;
    }
    if (e.kind() == DbFailure::StillReferenced) {
        // DETAIL:  Key (goodsno)=(X9) is not present in table "jbgoods".
        static const QRegularExpression missing(QStringLiteral("Key \\(goodsno\\)=\\((.*)\\) is not present"),
                                                QRegularExpression::CaseInsensitiveOption);
        const auto m = missing.match(e.message());
        const int goods = lines.isActive() ? lines.fieldIndex(QStringLiteral("GoodsNo")) : -1;
        if (m.hasMatch() && goods >= 0) {
            const int code = lines.fieldIndex(QStringLiteral("GoodsCode"));
            for (int r : lineRecs) {
                if (lines.valueAt(r, goods).toString() != m.captured(1))
                    continue;
                context.line = r + 1;
                const QString shown = code >= 0 ? lines.valueAt(r, code).toString().trimmed() : QString();
                context.missingGoods = shown.isEmpty() ? m.captured(1) : shown;
                break;
            }
        }
    }
    return context;
}

// A text refused before it was sent (a NUL, half a character): the field and line
// holding it, named as the clerk sees them. Looked for only once refused, so that a
// save that goes through reads its values no second time.
QString UnsendableSaveText(const DbError& e, const DataSet& header, const DataSet& lines, const QVector<int>& lineRecs,
                           StoreResult& result)
{
    const auto find = [&result](const DataSet& ds, int recNo, int line) {
        for (int f = 0; f < ds.fieldCount(); ++f) {
            const QString refusal =
                UnsendableTextRefusal(TranslateText(ds.fieldDef(f).displayCaption()), ds.valueAt(recNo, f));
            if (!refusal.isEmpty()) {
                result.field = ds.fieldDef(f).name;
                result.line = line;
                return refusal;
            }
        }
        return QString();
    };
    QString where;
    if (header.isActive() && header.recNo() >= 0)
        where = find(header, header.recNo(), 0);
    for (qsizetype i = 0; where.isEmpty() && lines.isActive() && i < lineRecs.size(); ++i)
        if (const QString refusal = find(lines, lineRecs.at(i), lineRecs.at(i) + 1); !refusal.isEmpty())
            where = TranslateText(QStringLiteral("第%1行")).arg(lineRecs.at(i) + 1) + refusal;
    return TranslateText(QStringLiteral("保存失败")) + QStringLiteral("！") + TranslateText(QStringLiteral("出错原因"))
           + QStringLiteral("：") + (where.isEmpty() ? e.message() : where);
}

} // namespace

// The header's columns, its totals worked out from the lines as the kind describes
// them (HeaderTotals.h) in place of what the header holds: no caller stores a total
// its lines do not make. Each line value counts at its column's scale and each total
// is stored at its own. Without lines given, the stored lines (which stay) make them.
namespace {

// A line of a document that makes goods (assembly, dismantling, production receipt)
// without a cost price takes its goods' cost price, and without a cost value price ×
// quantity at the column's scale, as the window fills a line when its goods is typed:
// the goods made are valued at what their lines cost, whoever saves. A cost the caller
// gives stays as it is.
void FillMissingLineCosts(const QSqlDatabase& db, const DocumentKind& kind, const QVector<Column>& lineColumns,
                          DataSet& lines)
{
    if (!kind.productCost || !lines.isActive())
        return;
    const int goods = lines.fieldIndex(QStringLiteral("GoodsNo"));
    const int price = lines.fieldIndex(QStringLiteral("CKPrice"));
    const int amount = lines.fieldIndex(QStringLiteral("CKAmount"));
    const int quantity = lines.fieldIndex(QStringLiteral("Quantity"));
    if (goods < 0 || price < 0 || amount < 0 || quantity < 0)
        return;
    const auto empty = [&lines](int r, int f) { return lines.valueAt(r, f).toString().trimmed().isEmpty(); };
    QVector<int> missing;
    QStringList uncosted;
    for (int r = 0; r < lines.recordCount(); ++r)
        if (LineCountsInTotals(kind, lines, r) && (empty(r, price) || empty(r, amount))) {
            missing << r;
            if (empty(r, price))
                uncosted << lines.valueAt(r, goods).toString().trimmed();
        }
    if (missing.isEmpty())
        return;
    QHash<QString, QVariant> costs;
    if (!uncosted.isEmpty()) {
        QSqlQuery q = ExecQuery(db, QStringLiteral("select GoodsNo, CostPrice from JBGoods where GoodsNo = any(cast(? as varchar[]))"),
                                {TextArrayLiteral(uncosted)});
        while (q.next())
            costs.insert(q.value(0).toString().trimmed(), q.value(1));
    }
    int scale = -1;
    for (const Column& c : lineColumns)
        if (c.name == QLatin1String("ckamount") && c.baseType == QLatin1String("numeric") && c.precision > 0)
            scale = c.scale;
    FieldSignalHold hold(lines);
    const int at = lines.recNo();
    for (const int r : missing) {
        lines.setRecNo(r);
        lines.edit();
        if (empty(r, price))
            lines.setValue(price, costs.value(lines.valueAt(r, goods).toString().trimmed()));
        if (empty(r, amount)) {
            const Decimal value = Decimal::fromVariant(lines.value(price)) * Decimal::fromVariant(lines.value(quantity));
            lines.setValue(amount, (scale >= 0 ? value.round(scale) : value).toVariant());
        }
        lines.post();
    }
    if (at >= 0)
        lines.setRecNo(at);
}

Mapping HeaderMapWithTotals(const QSqlDatabase& db, const DocumentKind& kind, const QVector<Column>& headerColumns,
                            const QVector<Column>& lineColumns, const DataSet& header, const DataSet& lines,
                            bool withLines, const QString& orderNo)
{
    DataSet stored;
    const DataSet* from = &lines;
    if (!withLines && !kind.lineTable.isEmpty()
        && (!kind.headerTotals.isEmpty() || kind.countsLines || kind.productCost)) {
        stored.open(db, QStringLiteral("select * from %1 where OrderNo = ?").arg(Ident(kind.lineTable)),
                    {orderNo});
        from = &stored;
    }
    const QVector<Column>& ofLines = withLines ? lineColumns : QVector<Column>();
    const auto find = [](const QVector<Column>& columns, const QString& name) -> const Column* {
        const QString lower = name.toLower();
        for (const Column& c : columns)
            if (c.name == lower)
                return &c;
        return nullptr;
    };
    const ColumnScaleOf scaleOf = [&](bool isHeader, const QString& name) {
        const Column* c = find(isHeader ? headerColumns : ofLines, name);
        return c && c->baseType == QLatin1String("numeric") && c->precision > 0 ? c->scale : -1;
    };
    QStringList names;
    QVector<std::pair<Column, QVariant>> computed;
    for (const HeaderTotalValue& t : DocumentHeaderTotals(kind, header, *from, scaleOf))
        if (const Column* c = find(headerColumns, t.column)) {
            names << c->name;
            computed.push_back({*c, t.value});
        }
    Mapping m = Map(headerColumns, header, names);
    m.computed = computed;
    return m;
}

// What a save writes, worked out from the data sets before anything is written; a
// failure is worded from it too.
struct SaveWork {
    bool withLines = false;   // the lines are given (else the stored lines stay)
    QVector<Column> headerColumns, lineColumns;
    Mapping headerMap, lineMap;
    QVector<int> lineRecs;    // the lines written: blank lines are not
};

// The refusals of every save, before anything is written: the operator's right (unless
// the server tests it with the save), then the kind's own rules, which hold for every
// caller, not only for its window (a transfer into its own store is refused here,
// before a number is drawn), then what the document names in the account set. An edit
// of the header alone (lines not given: orderNo names its stored lines, which stay) is
// held to the rules with the stored lines, as its totals are worked out from them.
void RefuseBeforeWriting(const Session& session, const DocumentKind& kind, const DataSet& header, const DataSet& lines,
                         const QString& right, bool rightNow, const QString& storedNo = {})
{
    if (rightNow)
        if (const QString refusal = RightRefusal(session, kind.moduleNo, right); !refusal.isEmpty())
            throw StoreRefusal{refusal};
    if (!kind.saveRefusal && !kind.storedRefusal)
        return;
    DataSet stored;
    if (!storedNo.isEmpty() && !kind.lineTable.isEmpty())
        stored.open(session.db, QStringLiteral("select * from %1 where OrderNo = ?").arg(Ident(kind.lineTable)), {storedNo},
                    QStringLiteral("SerialNo"));
    const DataSet& checked = storedNo.isEmpty() ? lines : stored;
    if (const QString refusal = DocumentSaveRefusal(kind, header, checked); !refusal.isEmpty())
        throw StoreRefusal{refusal};
    if (const QString refusal = DocumentStoredRefusal(kind, session.db, header, checked); !refusal.isEmpty())
        throw StoreRefusal{refusal};
}

// The fields of a data set (lower case) that are not among the columns and, where
// notColumns is given, not among the fields known to be none either.
QSet<QString> FieldsNotIn(const DataSet& ds, const QVector<Column>& columns, const QSet<QString>* notColumns = nullptr)
{
    QSet<QString> names;
    if (!ds.isActive())
        return names;
    QSet<QString> have;
    for (const Column& c : columns)
        have.insert(c.name);
    for (int f = 0; f < ds.fieldCount(); ++f) {
        const QString name = ds.fieldDef(f).name.toLower();
        if (!have.contains(name) && !(notColumns && notColumns->contains(name)))
            names.insert(name);
    }
    return names;
}

// The tables' columns for a save of header and lines. A field the columns kept for the
// session lack may be a column another connection added since (an upgrade), shown in
// a document opened afterwards: its value would go nowhere. The columns are read again
// then, and the fields they still lack are kept as no columns.
void SaveColumns(const QSqlDatabase& db, const DocumentKind& kind, const DataSet& header, const DataSet& lines,
                 SaveWork& work)
{
    const QString lineTable = work.withLines ? kind.lineTable : QString();
    bool fresh = false;
    std::tie(work.headerColumns, work.lineColumns) = Columns(db, kind.headerTable, lineTable, &fresh);
    const QString key = NotColumnsKey(kind.headerTable, lineTable);
    NotColumns known;
    if (const std::any kept = SessionMemo(db, key); kept.has_value())
        known = *std::any_cast<std::shared_ptr<const NotColumns>>(kept);
    NotColumns unknown{FieldsNotIn(header, work.headerColumns, &known.first),
                       work.withLines ? FieldsNotIn(lines, work.lineColumns, &known.second) : QSet<QString>()};
    if (unknown.first.isEmpty() && unknown.second.isEmpty())
        return;
    if (!fresh) {
        ForgetColumns(db, kind.headerTable, lineTable);
        std::tie(work.headerColumns, work.lineColumns) = Columns(db, kind.headerTable, lineTable);
        known = {};
        unknown = {FieldsNotIn(header, work.headerColumns),
                   work.withLines ? FieldsNotIn(lines, work.lineColumns) : QSet<QString>()};
    }
    known.first += unknown.first;
    known.second += unknown.second;
    KeepSessionMemo(db, key, std::make_shared<const NotColumns>(known));
}

// The columns, the line costs a made-goods line lacks, the header's totals and the
// lines to write, into work (whose withLines is set).
void PrepareSave(const QSqlDatabase& db, const DocumentKind& kind, const DataSet& header, DataSet& lines,
                 const QString& orderNo, SaveWork& work)
{
    SaveColumns(db, kind, header, lines, work);
    if (work.withLines)
        FillMissingLineCosts(db, kind, work.lineColumns, lines);
    work.headerMap = HeaderMapWithTotals(db, kind, work.headerColumns, work.lineColumns, header, lines, work.withLines,
                                         orderNo);
    if (work.withLines) {
        work.lineMap = Map(work.lineColumns, lines);
        for (int r = 0; r < lines.recordCount(); ++r)
            if (!BlankLine(lines, r))
                work.lineRecs << r;
    }
}

// A save's failure, worded for the operator, into result; the field it names with it.
void SaveFailureWords(const DbError& e, const QSqlDatabase& db, const DocumentKind& kind, const DataSet& header,
                      const DataSet& lines, const SaveWork& work, StoreResult& result)
{
    if (IsNoRightError(e)) {
        result.text = NoRightText();
        return;
    }
    if (IsOlderSetError(e)) {
        result.text = e.message();
        return;
    }
    if (e.sqlState() == QLatin1String(BusinessCode::NoNumber)) {
        result.text = TranslateText(QStringLiteral("取单号")) + TranslateText(QStringLiteral("失败")) + QStringLiteral("！");
        return;
    }
    ForgetColumns(db, kind.headerTable, work.withLines ? kind.lineTable : QString());
    if (e.sqlState() == QLatin1String(BusinessCode::UnsendableText)) {
        result.text = UnsendableSaveText(e, header, lines, work.lineRecs, result);
        return;
    }
    const FailureContext context =
        DescribeFailure(e, header, work.headerMap, lines, work.lineMap, work.lineRecs, kind.lineTable);
    result.text = SaveFailureText(e, context);
    const QString field = !context.tooLongField.isEmpty() ? context.tooLongField : context.overflowField;
    const DataSet& holder = context.line > 0 ? lines : header;
    for (int f = 0; !field.isEmpty() && f < holder.fieldCount(); ++f)
        if (holder.fieldDef(f).name.compare(field, Qt::CaseInsensitive) == 0) {
            result.field = holder.fieldDef(f).name;
            result.line = context.line;
            break;
        }
}

} // namespace

StoreResult DocumentStore::save(DataSet& header, DataSet& lines, bool isNew, bool showStored) const
{
    header.checkBrowseMode();
    if (lines.isActive())
        lines.checkBrowseMode();
    return isNew ? saveNew(header, lines, showStored) : saveEdit(header, lines, showStored);
}

StoreResult DocumentStore::saveNew(DataSet& header, DataSet& lines, bool showStored) const
{
    StoreResult result;
    const QSqlDatabase& db = session_.db;
    QString orderNo = header.value(QStringLiteral("OrderNo")).toString().trimmed();
    const bool draws = session_.options.getBillType != kBillNoManual;
    // A new document saved on its own has its right tested by the server in the round
    // trip that saves it; inside a caller's transaction a refusal leaves that
    // transaction as it was, so the right is asked first. A set older than the
    // program is refused before the store reads anything of it.
    const bool rightWithSave = !TransactionGuard::active(db) && !session_.setOlderThanProgram;
    SaveWork work;
    work.withLines = lines.isActive() && !kind_.lineTable.isEmpty();
    bool linesHeld = false;
    DataSet stored;   // the header as stored, where the caller shows none
    try {
        RefuseBeforeWriting(session_, kind_, header, lines, QStringLiteral("bAdd"), !rightWithSave);
        if (!draws && orderNo.isEmpty())
            throw StoreRefusal{QStringLiteral("【") + TranslateText(QStringLiteral("单号")) + QStringLiteral("】")
                               + TranslateText(QStringLiteral("不能为空"))};
        PrepareSave(db, kind_, header, lines, orderNo, work);
        // A running number longer than its column would reach the server only to be
        // refused there: it is refused before it is drawn.
        if (draws)
            if (const QString refusal = RunningNumberRefusal(session_, kind_.counter,
                                                             NumberColumnWidth(work.headerColumns, work.lineColumns));
                !refusal.isEmpty())
                throw StoreRefusal{refusal};
        // A save inside a caller's transaction runs in a guard's.
        std::optional<TransactionGuard> tx;
        if (TransactionGuard::active(db))
            tx.emplace(db);
        // A new document goes in one round trip, one transaction: one statement that
        // tests the right, then draws its number, writes header and lines and gives
        // the header back as stored. The counter row is held while that
        // statement runs, not longer: saves of one kind still run side by side,
        // each waiting for the other's number only as long as its statement takes.
        // A save that fails gives its number back; a number is never given twice.
        // Inside a caller's transaction the draw joins it (and holds the counter
        // until the caller ends it).
        const SqlStatement number = draws ? DrawNumberStatement(session_, kind_.counter)
                                          : SqlStatement{QStringLiteral("select cast(? as varchar) as OrderNo"), {orderNo}};
        const SqlStatement right =
            rightWithSave ? RightCheckStatement(session_, kind_.moduleNo, QStringLiteral("bAdd")) : SqlStatement{};
        const SqlStatement write = NewDocumentStatement(kind_.headerTable, work.headerMap, header, kind_.lineTable,
                                                        work.lineMap, lines, work.lineRecs, number, work.withLines, right);
        QList<DataSet::Opening> batch;
        // On its own the save's round trip is one transaction, planned once for any values.
        if (!tx)
            batch.append({nullptr, QString::fromLatin1(kPlanForAnyValues), {}});
        DataSet& written = showStored ? header : stored;
        batch.append({&written, write.sql, write.values});
        DataSet::openTogether(db, batch);
        orderNo = written.value(QStringLiteral("OrderNo")).toString();
        written.setCommandText(QStringLiteral("select * from %1 where OrderNo = ?").arg(Ident(kind_.headerTable)), {orderNo});
        linesHeld = work.withLines && LinesHeldAsStored(work.lineColumns, lines, work.lineRecs);
        if (tx)
            tx->commit();
    } catch (const StoreRefusal& r) {
        result.text = r.text;
        return result;
    } catch (const DbError& e) {
        SaveFailureWords(e, db, kind_, header, lines, work, result);
        return result;
    }
    // Written: the data sets show the document as stored, numbered: the header as the
    // statement that saved it gave it back. New lines held as stored take their number
    // where they are instead of being read back (a whole store's stock-taking is 10^5
    // lines).
    if (showStored && linesHeld) {
        lines.markAllWritten({{lines.fieldIndex(QStringLiteral("OrderNo")), orderNo}});
        lines.setConnection(db);
        lines.setCommandText(QStringLiteral("select * from %1 where OrderNo = ?").arg(Ident(kind_.lineTable)), {orderNo},
                             QStringLiteral("SerialNo"));
        if (!lines.isEmpty())
            lines.first();
    } else if (showStored && !kind_.lineTable.isEmpty()) {
        open(orderNo, header, lines);
    }
    result.ok = true;
    result.orderNo = orderNo;
    return result;
}

StoreResult DocumentStore::saveEdit(DataSet& header, DataSet& lines, bool showStored) const
{
    StoreResult result;
    const QSqlDatabase& db = session_.db;
    const QString orderNo = header.value(QStringLiteral("OrderNo")).toString().trimmed();
    SaveWork work;
    work.withLines = lines.isActive() && !kind_.lineTable.isEmpty();
    try {
        RefuseBeforeWriting(session_, kind_, header, lines, QStringLiteral("bEdit"), true,
                            work.withLines ? QString() : orderNo);
        TransactionGuard tx(db);
        PrepareSave(db, kind_, header, lines, orderNo, work);
        const bool hasVersion = std::any_of(work.headerColumns.begin(), work.headerColumns.end(),
                                            [](const Column& c) { return c.name == QLatin1String("rowversion"); });
        UpdateHeader(db, kind_.headerTable, work.headerMap, header, orderNo, hasVersion);
        if (work.withLines)
            WriteChangedLines(db, kind_.lineTable, Arrays(work.lineMap, lines, work.lineRecs, orderNo), orderNo);
        tx.commit();
    } catch (const StoreRefusal& r) {
        result.text = r.text;
        return result;
    } catch (const DbError& e) {
        SaveFailureWords(e, db, kind_, header, lines, work, result);
        return result;
    }
    // Written: the data sets show the document as stored.
    if (showStored)
        open(orderNo, header, lines);
    result.ok = true;
    result.orderNo = orderNo;
    return result;
}

StoreResult DocumentStore::remove(const QString& orderNo, const QVariant& readVersion) const
{
    StoreResult result;
    const QSqlDatabase& db = session_.db;
    try {
        if (const QString refusal = RightRefusal(session_, kind_.moduleNo, QStringLiteral("bDelete")); !refusal.isEmpty())
            throw StoreRefusal{refusal};
        TransactionGuard tx(db);
        QSqlQuery q = ExecQuery(db,
                                QStringLiteral("select coalesce(CheckFlag, 0), coalesce((to_jsonb(h) ->> 'rowversion')::bigint, 0) "
                                               "from %1 h where OrderNo = ? for update")
                                    .arg(Ident(kind_.headerTable)),
                                {orderNo});
        const bool found = q.next();
        if (found && q.value(0).toInt() == 1)
            throw StoreRefusal{TranslateText(QStringLiteral("该单已审核，不能修改或者删除。"))};
        // Gone, or changed by another clerk since the window read it: nothing is deleted.
        if (!found || (readVersion.isValid() && !readVersion.isNull() && q.value(1).toLongLong() != readVersion.toLongLong()))
            throw StoreRefusal{TranslateText(QStringLiteral("删除失败")) + QStringLiteral("！")
                               + TranslateText(QStringLiteral("出错原因")) + QStringLiteral("：")
                               + TranslateText(QStringLiteral("记录已被其他用户修改或删除"))};
        if (!kind_.lineTable.isEmpty())
            ExecQuery(db, QStringLiteral("delete from %1 where OrderNo = ?").arg(Ident(kind_.lineTable)), {orderNo});
        ExecQuery(db, QStringLiteral("delete from %1 where OrderNo = ?").arg(Ident(kind_.headerTable)), {orderNo});
        tx.commit();
    } catch (const StoreRefusal& r) {
        result.text = r.text;
        return result;
    } catch (const DbError& e) {
        FailureContext context;
        context.action = FailedAction::Delete;
        result.text = FailureText(e, context);
        return result;
    }
    result.ok = true;
    result.orderNo = orderNo;
    return result;
}

void DocumentStore::copy(DataSet& header, DataSet& lines, DataSet& newHeader, DataSet& newLines)
{
    header.checkBrowseMode();
    newHeader.cloneStructure(header);
    newHeader.append();
    {
        FieldSignalHold hold(newHeader);
        for (int f = 0; f < header.fieldCount() && !header.isEmpty(); ++f)
            newHeader.setValue(f, header.value(f));
    }
    newHeader.post();
    // A copy starts as a new document: no number, no audit or reversal stamp.
    FieldSignalHold hold(newHeader);
    newHeader.edit();
    for (const char* f : {"OrderNo", "CheckMan", "CheckDate", "RedMan", "RedDate", "BillOrderNo"})
        if (newHeader.hasField(QLatin1String(f)))
            newHeader.setValue(QLatin1String(f), QVariant());
    for (const char* f : {"CheckFlag", "RedFlag", "HasRed"})
        if (newHeader.hasField(QLatin1String(f)))
            newHeader.setValue(QLatin1String(f), 0);
    newHeader.post();
    if (!lines.isActive())
        return;
    lines.checkBrowseMode();
    newLines.cloneFrom(lines, true);
    for (int r = newLines.recordCount() - 1; r >= 0; --r) {
        if (BlankLine(newLines, r)) {
            newLines.setRecNo(r);
            newLines.deleteRecord();
        }
    }
    SetAll(newLines, QStringLiteral("OrderNo"), QVariant());
    if (!newLines.isEmpty())
        newLines.first();
}

QString DocumentStore::navigate(DocumentMove move, const QString& current) const
{
    const QString table = Ident(kind_.headerTable);
    QVariant v;
    switch (move) {
    case DocumentMove::First:
        v = ScalarQuery(session_.db, QStringLiteral("select min(OrderNo collate \"C\") from %1").arg(table));
        break;
    case DocumentMove::Last:
        v = ScalarQuery(session_.db, QStringLiteral("select max(OrderNo collate \"C\") from %1").arg(table));
        break;
    case DocumentMove::Prior:
        v = ScalarQuery(session_.db,
                        QStringLiteral("select max(OrderNo collate \"C\") from %1 where OrderNo collate \"C\" < ?").arg(table),
                        {current});
        break;
    case DocumentMove::Next:
        v = ScalarQuery(session_.db,
                        QStringLiteral("select min(OrderNo collate \"C\") from %1 where OrderNo collate \"C\" > ?").arg(table),
                        {current});
        break;
    }
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}
