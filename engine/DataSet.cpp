#include "DataSet.h"

#include "PsqlResult.h"
#include "SqlUtil.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <limits>
#include <cstdlib>
#include <cstring>
#include <optional>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// The process's heap, set once when the program starts (the engine's own setting,
// in force wherever data sets are used). A data set of 10^5 rows lives on a few tens
// of megabytes of small blocks; by default glibc hands the freed top of its heap back
// to the kernel at once (past 128 KB, or past twice the largest block it mapped of
// its own), so the next large document takes every page again from the kernel, one
// fault per page. Here a block below 32 MB (glibc's own ceiling for blocks taken
// from the heap) comes from the heap, and up to 64 MB of freed heap is kept for the
// next document before any is given back. An operator's own setting of glibc's
// malloc (MALLOC_TRIM_THRESHOLD_, MALLOC_MMAP_THRESHOLD_, GLIBC_TUNABLES) is left in
// force.
constexpr int kHeapMmapThreshold = 32 * 1024 * 1024;
constexpr int kHeapTrimThreshold = 64 * 1024 * 1024;

bool SetProcessHeap()
{
#if defined(__GLIBC__)
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (std::getenv("MALLOC_TRIM_THRESHOLD_") || std::getenv("MALLOC_MMAP_THRESHOLD_")
        || (tunables && std::strstr(tunables, "glibc.malloc.")))
        return false;
    return mallopt(M_MMAP_THRESHOLD, kHeapMmapThreshold) == 1 && mallopt(M_TRIM_THRESHOLD, kHeapTrimThreshold) == 1;
#else
    return false;
#endif
}

const bool kProcessHeapSet = SetProcessHeap();

QString NoFieldText(const QString& name)
{
    return QStringLiteral("找不到字段") + QStringLiteral("【") + name + QStringLiteral("】");
}

bool IsNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

bool IsNumber(const QVariant& v)
{
    if (IsDecimalVariant(v))
        return true;
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Two texts alike: both QString values of the same characters.
bool SameText(const QVariant& a, const QVariant& b)
{
    return a.metaType().id() == QMetaType::QString && b.metaType().id() == QMetaType::QString
           && *static_cast<const QString*>(a.constData()) == *static_cast<const QString*>(b.constData());
}

// How a column of the given server type is read from libpq's text, where the data
// set's conversion of the driver's value is plain: texts as the driver gives them
// (UTF-8), integers as 64 bits, numerics as Decimal::fromVariant reads the driver's
// text. Anything else goes through the driver.
enum class RawRead : char { No, Text, Integer, Numeric };

RawRead RawReadOf(unsigned oid, FieldKind kind)
{
    switch (oid) {
    case 25: case 1042: case 1043:   // text, character, character varying
        return kind == FieldKind::Text ? RawRead::Text : RawRead::No;
    case 20: case 21: case 23:       // bigint, smallint, integer
        return kind == FieldKind::Integer ? RawRead::Integer : RawRead::No;
    case 1700:                       // numeric
        return kind == FieldKind::Decimal ? RawRead::Numeric : RawRead::No;
    default:
        return RawRead::No;
    }
}

bool IsTemporal(const QVariant& v)
{
    const int t = v.metaType().id();
    return t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::QTime;
}

QDateTime ToDateTime(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.metaType().id() == QMetaType::QTime)
        return QDateTime(QDate(2000, 1, 1), v.toTime());
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    const QString s = v.toString().trimmed();
    QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(s, Qt::ISODate);
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

// Orders two values of a data set: null first, numbers as exact decimals, dates as
// dates, everything else as text.
int CompareValues(const QVariant& a, const QVariant& b, bool caseInsensitive)
{
    const bool an = IsNull(a), bn = IsNull(b);
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (IsNumber(a) || IsNumber(b)) {
        bool oka = true, okb = true;
        const Decimal da = Decimal::fromVariant(a, &oka);
        const Decimal db = Decimal::fromVariant(b, &okb);
        if (oka && okb)
            return da.compare(db);
    }
    if (IsTemporal(a) || IsTemporal(b)) {
        const QDateTime x = ToDateTime(a), y = ToDateTime(b);
        if (x.isValid() && y.isValid())
            return x < y ? -1 : (y < x ? 1 : 0);
    }
    const int c = QString::compare(a.toString(), b.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// SQL "like" with % and _ (and * and ? as the same), without regard to case.
bool LikeMatch(const QString& text, const QString& pattern)
{
    QString rx;
    for (QChar c : pattern) {
        if (c == QLatin1Char('%') || c == QLatin1Char('*'))
            rx += QLatin1String(".*");
        else if (c == QLatin1Char('_') || c == QLatin1Char('?'))
            rx += QLatin1Char('.');
        else
            rx += QRegularExpression::escape(QString(c));
    }
    const QRegularExpression re(QRegularExpression::anchoredPattern(rx),
                                QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re.match(text).hasMatch();
}

} // namespace

bool ProcessHeapSet()
{
    return kProcessHeapSet;
}

// ---------------------------------------------------------------- filter
struct DataSet::FilterNode {
    enum Kind { And, Or, Not, Compare, IsNull, Const };
    Kind kind = Const;
    std::shared_ptr<FilterNode> left, right;
    // Compare: each side a field (index >= 0) or a literal.
    int lf = -1, rf = -1;
    QVariant lv, rv;
    QString op;
    bool constant = true;
    bool negate = false;   // IsNull: "is not null"

    bool eval(const QVector<QVariant>& row) const
    {
        switch (kind) {
        case And:
            return left->eval(row) && right->eval(row);
        case Or:
            return left->eval(row) || right->eval(row);
        case Not:
            return !left->eval(row);
        case IsNull: {
            const bool n = ::IsNull(lf >= 0 ? row.at(lf) : lv);
            return negate ? !n : n;
        }
        case Const:
            return constant;
        case Compare:
            break;
        }
        const QVariant a = lf >= 0 ? row.at(lf) : lv;
        const QVariant b = rf >= 0 ? row.at(rf) : rv;
        if (op == QLatin1String("like"))
            return !::IsNull(a) && !::IsNull(b) && LikeMatch(a.toString(), b.toString());
        const bool an = ::IsNull(a), bn = ::IsNull(b);
        if (an || bn) {
            // "F=Null" tests for null, "F<>Null" for a value; ordering with null is false.
            if (op == QLatin1String("="))
                return an && bn;
            if (op == QLatin1String("<>"))
                return an != bn;
            return false;
        }
        const int c = CompareValues(a, b, true);
        if (op == QLatin1String("="))
            return c == 0;
        if (op == QLatin1String("<>"))
            return c != 0;
        if (op == QLatin1String("<"))
            return c < 0;
        if (op == QLatin1String(">"))
            return c > 0;
        if (op == QLatin1String("<="))
            return c <= 0;
        return c >= 0;
    }
};

namespace {

struct Token {
    enum Type { End, Ident, Number, String, Op, LParen, RParen };
    Type type = End;
    QString text;
};

class FilterParser {
public:
    FilterParser(const QString& text, const std::function<int(const QString&)>& lookup)
        : s_(text), lookup_(lookup)
    {
        advance();
    }

    std::shared_ptr<DataSet::FilterNode> parse()
    {
        auto n = parseOr();
        if (tok_.type != Token::End)
            fail();
        return n;
    }

private:
    using Node = DataSet::FilterNode;

    [[noreturn]] void fail() const { throw DataSetError(QStringLiteral("过滤条件有误：") + s_); }

    bool isKeyword(const char* kw) const
    {
        return tok_.type == Token::Ident && tok_.text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }

    void advance()
    {
        const int n = int(s_.size());
        while (pos_ < n && s_[pos_].isSpace())
            ++pos_;
        tok_ = Token();
        if (pos_ >= n)
            return;
        const QChar c = s_[pos_];
        if (c == QLatin1Char('(')) {
            tok_ = {Token::LParen, QStringLiteral("(")};
            ++pos_;
        } else if (c == QLatin1Char(')')) {
            tok_ = {Token::RParen, QStringLiteral(")")};
            ++pos_;
        } else if (c == QLatin1Char('\'')) {
            QString v;
            ++pos_;
            for (;;) {
                if (pos_ >= n)
                    fail();
                if (s_[pos_] == QLatin1Char('\'')) {
                    if (pos_ + 1 < n && s_[pos_ + 1] == QLatin1Char('\'')) {
                        v += QLatin1Char('\'');
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                v += s_[pos_++];
            }
            tok_ = {Token::String, v};
        } else if (c == QLatin1Char('[')) {
            const int end = int(s_.indexOf(QLatin1Char(']'), pos_));
            if (end < 0)
                fail();
            tok_ = {Token::Ident, s_.mid(pos_ + 1, end - pos_ - 1)};
            pos_ = end + 1;
        } else if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('.')) && pos_ + 1 < n && (s_[pos_ + 1].isDigit() || s_[pos_ + 1] == QLatin1Char('.')))) {
            int start = pos_++;
            while (pos_ < n && (s_[pos_].isDigit() || s_[pos_] == QLatin1Char('.')))
                ++pos_;
            tok_ = {Token::Number, s_.mid(start, pos_ - start)};
        } else if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('!')) {
            QString op(c);
            ++pos_;
            if (pos_ < n && (s_[pos_] == QLatin1Char('=') || (c == QLatin1Char('<') && s_[pos_] == QLatin1Char('>')))) {
                op += s_[pos_];
                ++pos_;
            }
            if (op == QLatin1String("!"))
                fail();
            if (op == QLatin1String("!="))
                op = QStringLiteral("<>");
            tok_ = {Token::Op, op};
        } else if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#') || c == QLatin1Char('@')) {
            int start = pos_++;
            while (pos_ < n && (s_[pos_].isLetterOrNumber() || s_[pos_] == QLatin1Char('_') || s_[pos_] == QLatin1Char('.')
                                || s_[pos_] == QLatin1Char('#') || s_[pos_] == QLatin1Char('@')))
                ++pos_;
            tok_ = {Token::Ident, s_.mid(start, pos_ - start)};
        } else {
            fail();
        }
    }

    // Operands joined by one keyword, grouped from the left: a or b or c.
    std::shared_ptr<Node> parseChain(const char* keyword, Node::Kind kind, std::shared_ptr<Node> (FilterParser::*operand)())
    {
        auto l = (this->*operand)();
        while (isKeyword(keyword)) {
            advance();
            auto n = std::make_shared<Node>();
            n->kind = kind;
            n->left = l;
            n->right = (this->*operand)();
            l = n;
        }
        return l;
    }

    std::shared_ptr<Node> parseOr() { return parseChain("or", Node::Or, &FilterParser::parseAnd); }
    std::shared_ptr<Node> parseAnd() { return parseChain("and", Node::And, &FilterParser::parseUnary); }

    std::shared_ptr<Node> parseUnary()
    {
        if (isKeyword("not")) {
            advance();
            auto n = std::make_shared<Node>();
            n->kind = Node::Not;
            n->left = parseUnary();
            return n;
        }
        if (tok_.type == Token::LParen) {
            advance();
            auto n = parseOr();
            if (tok_.type != Token::RParen)
                fail();
            advance();
            return n;
        }
        return parseComparison();
    }

    // One side of a comparison: a field index, or a literal in v.
    int parseOperand(QVariant& v)
    {
        const Token t = tok_;
        switch (t.type) {
        case Token::Number: {
            bool ok = false;
            const Decimal d = Decimal::fromString(t.text, &ok);
            if (!ok)
                fail();
            v = d.toVariant();
            advance();
            return -1;
        }
        case Token::String:
            v = t.text;
            advance();
            return -1;
        case Token::Ident: {
            if (t.text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) {
                v = QVariant();
                advance();
                return -1;
            }
            if (t.text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                || t.text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
                v = Decimal(t.text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ? 1 : 0).toVariant();
                advance();
                return -1;
            }
            const int f = lookup_(t.text);
            if (f < 0)
                throw DataSetError(NoFieldText(t.text));
            advance();
            return f;
        }
        default:
            fail();
        }
    }

    std::shared_ptr<Node> parseComparison()
    {
        auto n = std::make_shared<Node>();
        n->lf = parseOperand(n->lv);
        if (isKeyword("is")) {
            advance();
            n->kind = Node::IsNull;
            if (isKeyword("not")) {
                n->negate = true;
                advance();
            }
            if (!isKeyword("null"))
                fail();
            advance();
            return n;
        }
        if (isKeyword("like")) {
            n->op = QStringLiteral("like");
        } else if (tok_.type == Token::Op) {
            n->op = tok_.text;
        } else {
            fail();
        }
        advance();
        n->kind = Node::Compare;
        n->rf = parseOperand(n->rv);
        return n;
    }

    QString s_;
    int pos_ = 0;
    Token tok_;
    std::function<int(const QString&)> lookup_;
};

} // namespace

// ---------------------------------------------------------------- field handle
const FieldDef& DataSetField::def() const { return ds_->fieldDef(index_); }
QVariant DataSetField::value() const { return ds_->value(index_); }
void DataSetField::setValue(const QVariant& v) const { ds_->setValue(index_, v); }
bool DataSetField::isNull() const { return IsNull(value()); }
void DataSetField::clear() const { ds_->setValue(index_, QVariant()); }

QString DataSetField::asString() const
{
    const QVariant v = value();
    if (IsNull(v))
        return {};
    if (IsDecimalVariant(v))
        return v.value<Decimal>().toNormalizedString();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

int DataSetField::asInteger() const { return int(asLongLong()); }

qlonglong DataSetField::asLongLong() const
{
    const QVariant v = value();
    if (IsNull(v))
        return 0;
    if (IsDecimalVariant(v))
        return v.value<Decimal>().round(0).toLongLong();
    bool ok = false;
    const qlonglong i = v.toLongLong(&ok);
    if (ok)
        return i;
    return Decimal::fromVariant(v).round(0).toLongLong();
}

Decimal DataSetField::asDecimal() const { return Decimal::fromVariant(value()); }
double DataSetField::asFloat() const { return asDecimal().toDouble(); }

bool DataSetField::asBoolean() const
{
    const QVariant v = value();
    if (IsNull(v))
        return false;
    if (IsNumber(v))
        return !Decimal::fromVariant(v).isZero();
    const QString s = v.toString().trimmed().toLower();
    return s == QLatin1String("true") || s == QLatin1String("1");
}

QDateTime DataSetField::asDateTime() const
{
    const QVariant v = value();
    return IsNull(v) ? QDateTime() : ToDateTime(v);
}

QDate DataSetField::asDate() const { return asDateTime().date(); }

// ---------------------------------------------------------------- helpers

// PostgreSQL folds unquoted names to lower case; titles and exports show a field as
// the statement spells it ("GoodsNo", not "goodsno"), so that an export can be read
// back by the same statement's names: the first whole-word occurrence of each name,
// letters compared without case. A name the server kept in capitals is its own
// spelling.
bool SqlWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_' || u == u'$';
}

QString SpellingInStatement(const QString& sql, const QString& name)
{
    if (name.isEmpty() || name != name.toLower())
        return name;
    const qsizetype n = name.size();
    for (qsizetype at = sql.indexOf(name, 0, Qt::CaseInsensitive); at >= 0;
         at = sql.indexOf(name, at + 1, Qt::CaseInsensitive)) {
        if (at > 0 && SqlWordChar(sql.at(at - 1)))
            continue;
        if (at + n < sql.size() && SqlWordChar(sql.at(at + n)))
            continue;
        return sql.mid(at, n);
    }
    return name;
}

// The spellings of every name at once. A name of letters, digits, '_' and '$' is a
// whole word of the statement where it occurs: one pass over the statement's words finds
// them all, where a search for each would read a long statement (a document's save, of
// dozens of columns) once a name. Any other name is searched for on its own.
QStringList SpellingsInStatement(const QString& sql, const QStringList& names)
{
    QStringList spelled = names;
    QHash<QString, qsizetype> wanted;   // a name still to find -> its place
    qsizetype shortest = std::numeric_limits<qsizetype>::max(), longest = 0;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names.at(i);
        if (name.isEmpty() || name != name.toLower())
            continue;
        if (!std::all_of(name.cbegin(), name.cend(), SqlWordChar)) {
            spelled[i] = SpellingInStatement(sql, name);
            continue;
        }
        if (!wanted.contains(name)) {
            wanted.insert(name, i);
            shortest = std::min(shortest, name.size());
            longest = std::max(longest, name.size());
        }
    }
    QString lower;
    for (qsizetype at = 0; at < sql.size() && !wanted.isEmpty();) {
        if (!SqlWordChar(sql.at(at))) {
            ++at;
            continue;
        }
        qsizetype end = at + 1;
        while (end < sql.size() && SqlWordChar(sql.at(end)))
            ++end;
        const qsizetype n = end - at;
        if (n >= shortest && n <= longest) {
            lower = sql.mid(at, n).toLower();
            if (const auto found = wanted.constFind(lower); found != wanted.cend()) {
                const QString word = sql.mid(at, n);
                // The same name asked for twice takes the same spelling.
                for (qsizetype i = found.value(); i < names.size(); ++i)
                    if (names.at(i) == lower)
                        spelled[i] = word;
                wanted.erase(found);
            }
        }
        at = end;
    }
    return spelled;
}

FieldKind FieldKindOf(int oid, QMetaType fallback)
{
    switch (oid) {
    case 1700:                       // numeric
    case 790:                        // money
        return FieldKind::Decimal;
    case 20: case 21: case 23: case 26:
        return FieldKind::Integer;
    case 700: case 701:
        return FieldKind::Float;
    case 16:
        return FieldKind::Boolean;
    case 1082:
        return FieldKind::Date;
    case 1114: case 1184:
        return FieldKind::DateTime;
    case 1083: case 1266:
        return FieldKind::Time;
    case 17:
        return FieldKind::Bytes;
    default:
        break;
    }
    switch (fallback.id()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort:
        return FieldKind::Integer;
    case QMetaType::Double: case QMetaType::Float:
        return FieldKind::Float;
    case QMetaType::Bool:
        return FieldKind::Boolean;
    case QMetaType::QDate:
        return FieldKind::Date;
    case QMetaType::QDateTime:
        return FieldKind::DateTime;
    case QMetaType::QTime:
        return FieldKind::Time;
    case QMetaType::QByteArray:
        return FieldKind::Bytes;
    default:
        return fallback == QMetaType::fromType<Decimal>() ? FieldKind::Decimal : FieldKind::Text;
    }
}

QVariant SqlValue(const QVariant& v)
{
    if (IsDecimalVariant(v))
        return v.value<Decimal>().toString();
    return v;
}

// ---------------------------------------------------------------- data set

DataSet::DataSet(QObject* parent) : QObject(parent) {}
DataSet::~DataSet() = default;

void DataSet::setCommandText(const QString& sql, const QVariantList& values, const QString& rowOrderField)
{
    sql_ = sql;
    sqlValues_ = values;
    rowOrderField_ = rowOrderField;
}

// The rows just read put in the order of an integer field, nulls last, equal ones
// in the order read; their ids, which follow the reading order, are dealt out again
// in the new order.
void DataSet::orderRowsBy(int field)
{
    if (field < 0 || fields_.at(field).kind != FieldKind::Integer || rows_.size() < 2)
        return;
    constexpr qlonglong nullKey = std::numeric_limits<qlonglong>::max();
    QVector<QPair<qlonglong, int>> keys(rows_.size());
    bool inOrder = true;
    for (int s = 0; s < rows_.size(); ++s) {
        const QVariant& v = rows_.at(s).values.at(field);
        const bool null = IsNull(v);
        keys[s] = {null ? nullKey : v.toLongLong(), null ? 1 : 0};
        if (s > 0 && (keys[s].second < keys[s - 1].second
                      || (keys[s].second == keys[s - 1].second && keys[s].first < keys[s - 1].first)))
            inOrder = false;
    }
    if (inOrder)
        return;
    QVector<int> order(rows_.size());
    for (int s = 0; s < order.size(); ++s)
        order[s] = s;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return keys.at(a).second != keys.at(b).second ? keys.at(a).second < keys.at(b).second
                                                       : keys.at(a).first < keys.at(b).first;
    });
    QVector<Row> ordered;
    ordered.reserve(rows_.size());
    const Bookmark firstId = rows_.constFirst().id;
    for (int s : std::as_const(order)) {
        ordered.push_back(std::move(rows_[s]));
        ordered.last().id = firstId + Bookmark(ordered.size() - 1);
    }
    rows_ = std::move(ordered);
}

QVariant DataSet::coerce(int f, const QVariant& v) const
{
    const FieldDef& d = fields_.at(f);
    if (IsNull(v))
        return {};
    const auto bad = [&] {
        return DataSetError(QStringLiteral("'") + v.toString() + QStringLiteral("'")
                            + QStringLiteral("不是有效的数值"));
    };
    // A value already of the field's type is kept as it is (no copy through text).
    switch (d.kind) {
    case FieldKind::Text:
        if (v.metaType().id() == QMetaType::QString)
            return v;
        if (IsDecimalVariant(v))
            return v.value<Decimal>().toNormalizedString();
        return v.toString();
    case FieldKind::Integer: {
        if (v.metaType().id() == QMetaType::LongLong)
            return v;
        if (v.metaType().id() == QMetaType::Int)
            return QVariant(qlonglong(*static_cast<const int*>(v.constData())));
        if (v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty())
            return {};
        bool ok = false;
        const Decimal x = Decimal::fromVariant(v, &ok);
        if (!ok)
            throw bad();
        return QVariant(x.round(0).toLongLong());
    }
    case FieldKind::Decimal: {
        if (IsDecimalVariant(v) && (d.scale < 0 || static_cast<const Decimal*>(v.constData())->scale() == d.scale))
            return v;
        if (v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty())
            return {};
        bool ok = false;
        Decimal x = Decimal::fromVariant(v, &ok);
        if (!ok)
            throw bad();
        if (d.scale >= 0)
            x = x.round(d.scale).rescaled(d.scale);
        return x.toVariant();
    }
    case FieldKind::Float: {
        if (v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty())
            return {};
        if (IsDecimalVariant(v))
            return v.value<Decimal>().toDouble();
        bool ok = false;
        const double x = v.toDouble(&ok);
        if (!ok)
            throw bad();
        return x;
    }
    case FieldKind::Boolean: {
        if (v.metaType().id() == QMetaType::Bool)
            return v;
        if (IsNumber(v))
            return !Decimal::fromVariant(v).isZero();
        const QString s = v.toString().trimmed().toLower();
        return s == QLatin1String("true") || s == QLatin1String("1");
    }
    case FieldKind::Date: {
        const QDateTime dt = ToDateTime(v);
        return dt.isValid() ? QVariant(dt.date()) : QVariant();
    }
    case FieldKind::DateTime: {
        const QDateTime dt = ToDateTime(v);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case FieldKind::Time:
        if (v.metaType().id() == QMetaType::QTime)
            return v;
        return ToDateTime(v).time();
    case FieldKind::Bytes:
        return v.toByteArray();
    }
    return v;
}

void DataSet::open(const QSqlDatabase& db, const QString& sql, const QVariantList& values, const QString& rowOrderField)
{
    db_ = db;
    setCommandText(sql, values, rowOrderField);
    open();
}

void DataSet::open()
{
    if (isActive())
        close();
    ApplyOlderSetMode(db_);
    QSqlQuery q(db_);
    if (sqlValues_.isEmpty()) {
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!q.exec(sql_))
            throw DbError(q.lastError());
    } else {
        // Kept prepared for the session: a document read again and again (open, audit,
        // the posting's read under its locks) costs one round trip, not three.
        QVariantList values;
        values.reserve(sqlValues_.size());
        for (const QVariant& v : sqlValues_)
            values << SqlValue(v);
        q = ExecForwardQuery(db_, sql_, values);
    }
    load(q);
}

void DataSet::openTogether(const QSqlDatabase& db, const QList<Opening>& openings)
{
    QList<SqlStatement> statements;
    for (const Opening& o : openings) {
        QVariantList values;
        values.reserve(o.values.size());
        for (const QVariant& v : o.values)
            values << SqlValue(v);
        statements.append({o.sql, values});
    }
    for (int attempt = 0;; ++attempt) {
        QSqlQuery q = ExecForwardBatch(db, statements);
        if (!q.isActive()) {
            // A connection that keeps no statements: one round trip each.
            for (const Opening& o : openings) {
                if (o.dataSet)
                    o.dataSet->open(db, o.sql, o.values, o.rowOrderField);
                else
                    ExecQuery(db, o.sql, o.values);
            }
            return;
        }
        bool again = false;
        for (qsizetype i = 0; i < openings.size() && !again; ++i) {
            if (i > 0 && !NextBatchResult(db, q, statements)) {
                // A later statement was prepared for columns its table no longer has:
                // outside a transaction the batch runs again, prepared anew.
                if (attempt > 0 || TransactionGuard::active(db))
                    RaiseQueryError(db, q);
                again = true;
                break;
            }
            const Opening& o = openings.at(i);
            if (!o.dataSet)
                continue;
            // Closed only now that its rows are here: a batch that fails leaves a data
            // set as it was (a document's header keeps what the clerk typed).
            if (o.dataSet->isActive())
                o.dataSet->close();
            o.dataSet->db_ = db;
            o.dataSet->setCommandText(o.sql, o.values, o.rowOrderField);
            o.dataSet->load(q);
        }
        if (!again)
            return;
    }
}

namespace {

// A column of a result as a data set reads it.
struct ReadColumn {
    QString name;    // as the statement spelled it
    QString lower;   // the name in small letters, as fields are looked up
    FieldKind kind = FieldKind::Text;
    int size = 0;
    int scale = -1;
    bool required = false;
};

// The record's own account of its columns, all that a ReadColumn is made from (name,
// type, meta type, length, precision, required), for a result libpq cannot be asked
// about; marked so that it never equals a PsqlResult shape.
QByteArray RecordShape(const QSqlRecord& rec)
{
    QByteArray shape("record");
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        shape += '\0' + f.name().toUtf8() + '\0';
        for (const qlonglong n : {qlonglong(f.typeID()), qlonglong(f.metaType().id()), qlonglong(f.length()),
                                  qlonglong(f.precision()), qlonglong(f.requiredStatus())})
            shape += QByteArray::number(n) + ',';
    }
    return shape;
}

// The columns of the query's result: from the driver's record(), spelled as the
// statement spells them (finding the spellings reads the whole statement, a save's or a
// document's of a few thousand characters). A statement read again and again (a
// document's reading, a list's pages) keeps them per thread with its result's shape
// (PsqlResult::shape) and takes them again while its results keep that shape; the
// record, which builds a field, name and all, for every column, is asked for again
// only when the shape changes (a column added to a table a statement reads whole). Where
// libpq cannot be asked, the record is, and its own shape decides.
QVector<ReadColumn> ColumnsRead(const QSqlQuery& q, const PsqlResult& pq, const QString& sql)
{
    struct Kept {
        QByteArray shape;
        QVector<ReadColumn> columns;
    };
    thread_local QHash<QString, Kept> kept;
    const auto keptFor = [&](const QByteArray& shape) -> const QVector<ReadColumn>* {
        const auto found = kept.constFind(sql);
        return found != kept.cend() && found->shape == shape ? &found->columns : nullptr;
    };
    QByteArray shape;
    const bool shaped = pq.shape(q, shape);
    if (shaped)
        if (const QVector<ReadColumn>* columns = keptFor(shape))
            return *columns;
    const QSqlRecord rec = q.record();
    if (!shaped) {
        shape = RecordShape(rec);
        if (const QVector<ReadColumn>* columns = keptFor(shape))
            return *columns;
    }
    QStringList names;
    for (int i = 0; i < rec.count(); ++i)
        names << rec.fieldName(i);
    const QStringList spelled = SpellingsInStatement(sql, names);
    QVector<ReadColumn> columns;
    columns.reserve(rec.count());
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        ReadColumn c;
        c.name = spelled.at(i);
        c.lower = c.name.toLower();
        c.kind = FieldKindOf(f.typeID(), f.metaType());
        c.size = std::max(0, int(f.length()));
        c.scale = c.kind == FieldKind::Decimal && f.length() > 0 ? int(f.precision()) : -1;
        c.required = f.requiredStatus() == QSqlField::Required;
        columns.push_back(c);
    }
    // Statements built with their values inline are each read once: the kept ones are
    // let go all together now and then rather than grow without end.
    if (kept.size() >= 256)
        kept.clear();
    kept.insert(sql, {shape, columns});
    return columns;
}

// A data set opened again mostly reads the columns it had, in the same places: the
// field read at `i` keeps the display settings of the old field of its name.
void KeepDisplay(const QVector<FieldDef>& old, qsizetype i, FieldDef& d)
{
    const auto same = [&](const FieldDef& o) { return o.name.compare(d.name, Qt::CaseInsensitive) == 0; };
    const FieldDef* kept = i < old.size() && same(old.at(i)) ? &old.at(i) : nullptr;
    for (qsizetype k = 0; !kept && k < old.size(); ++k)
        if (same(old.at(k)))
            kept = &old.at(k);
    if (kept) {
        d.caption = kept->caption;
        d.width = kept->width;
        d.visible = kept->visible;
        d.displayFormat = kept->displayFormat;
        d.readOnly = kept->readOnly;
    }
}

} // namespace

// The fields made anew from the columns read (name, kind, size, scale, required), each
// keeping the display settings of a field of its name it had before.
template <class Column, class Lower>
void DataSet::takeFields(const QVector<Column>& read, Lower lowerOf)
{
    QVector<FieldDef> old = fields_;
    fields_.clear();
    fieldByLowerName_.clear();
    forgetFieldLookups();
    for (qsizetype i = 0; i < read.size(); ++i) {
        const Column& c = read.at(i);
        FieldDef d;
        d.name = c.name;
        d.kind = c.kind;
        d.size = c.size;
        d.scale = c.scale;
        d.required = c.required;
        KeepDisplay(old, i, d);
        const QString lower = lowerOf(c);
        if (!fieldByLowerName_.contains(lower))
            fieldByLowerName_.insert(lower, int(fields_.size()));
        fields_.push_back(d);
    }
}

void DataSet::load(QSqlQuery& q)
{
    PsqlResult pq(q);
    takeFields(ColumnsRead(q, pq, sql_), [](const ReadColumn& c) { return c.lower; });
    loadRows(&q, &pq);
}

void DataSet::openWithoutRows(const QSqlDatabase& db, const QString& sql, const QVariantList& values,
                              const QString& rowOrderField, const QVector<FieldDef>& columns)
{
    if (isActive())
        close();
    db_ = db;
    setCommandText(sql, values, rowOrderField);
    takeFields(columns, [](const FieldDef& c) { return c.name.toLower(); });
    loadRows(nullptr, nullptr);
}

void DataSet::loadRows(QSqlQuery* query, PsqlResult* result)
{
    const int n = int(fields_.size());
    beginReset();
    rows_.clear();
    deleted_.clear();
    QVector<FieldKind> kinds(n);
    // The columns read from libpq's text without the driver's QVariant, known once
    // the first row is read.
    QVector<RawRead> raw;
    for (int i = 0; i < n; ++i)
        kinds[i] = fields_[i].kind;
    char16_t digits[64];
    while (query && query->next()) {
        QSqlQuery& q = *query;
        PsqlResult& pq = *result;
        Row r;
        r.values.resize(n);
        // A text the row before holds in the same column is shared with it: a column
        // of one value (the document's number on every line, a unit) is held once.
        const QVector<QVariant>* before = rows_.isEmpty() ? nullptr : &rows_.constLast().values;
        const bool direct = pq.seek(q);
        if (direct && raw.isEmpty()) {
            raw.resize(n);
            for (int i = 0; i < n; ++i)
                raw[i] = RawReadOf(pq.type(i), kinds[i]);
        }
        for (int i = 0; i < n; ++i) {
            if (direct && raw[i] != RawRead::No) {
                if (pq.isNull(i))
                    continue;
                const char* text = pq.text(i);
                const int length = pq.length(i);
                if (raw[i] == RawRead::Text) {
                    if (before && before->at(i).metaType().id() == QMetaType::QString
                        && QAnyStringView::equal(*static_cast<const QString*>(before->at(i).constData()),
                                                 QUtf8StringView(text, length)))
                        r.values[i] = before->at(i);
                    else
                        r.values[i] = QString::fromUtf8(text, length);
                    continue;
                }
                if (raw[i] == RawRead::Integer) {
                    r.values[i] = qlonglong(std::strtoll(text, nullptr, 10));
                    continue;
                }
                if (length < int(std::size(digits))) {
                    for (int c = 0; c < length; ++c)
                        digits[c] = char16_t(uchar(text[c]));
                    const std::optional<Decimal> d = Decimal::parse(QStringView(digits, length));
                    r.values[i] = d ? d->toVariant() : Decimal().toVariant();
                } else {
                    r.values[i] = Decimal::fromString(QString::fromLatin1(text, length)).toVariant();
                }
                continue;
            }
            QVariant v = q.value(i);
            if (IsNull(v))
                continue;
            switch (kinds[i]) {
            case FieldKind::Decimal:
                r.values[i] = Decimal::fromVariant(v).toVariant();
                break;
            case FieldKind::Integer:
                r.values[i] = v.metaType().id() == QMetaType::Int ? qlonglong(*static_cast<const int*>(v.constData()))
                                                                  : v.toLongLong();
                break;
            case FieldKind::Text:
                if (before && SameText(before->at(i), v)) {
                    r.values[i] = before->at(i);
                    break;
                }
                r.values[i] = std::move(v);
                break;
            default:
                r.values[i] = std::move(v);
            }
        }
        r.original = r.values;
        r.id = newId();
        rows_.push_back(std::move(r));
    }
    if (!rowOrderField_.isEmpty())
        orderRowsBy(fieldIndex(rowOrderField_));
    state_ = State::Browse;
    insertedStorage_ = -1;
    rebuildView(0);
    cur_ = view_.isEmpty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.isEmpty();
    endReset();
    emit stateChanged();
    emit afterOpen();
    emit afterScroll();
}

void DataSet::close()
{
    if (!isActive())
        return;
    beginReset();
    rows_.clear();
    deleted_.clear();
    view_.clear();
    buffer_.clear();
    cur_ = -1;
    bof_ = eof_ = true;
    insertedStorage_ = -1;
    state_ = State::Inactive;
    endReset();
    emit stateChanged();
    emit afterClose();
}

void DataSet::reopen()
{
    close();
    open();
}

void DataSet::addField(const QString& name, FieldKind kind, int size, int scale)
{
    if (isActive())
        throw DataSetError(QStringLiteral("数据集已经打开"));
    FieldDef d;
    d.name = name;
    d.kind = kind;
    d.size = size;
    d.scale = kind == FieldKind::Decimal ? scale : -1;
    if (!fieldByLowerName_.contains(name.toLower()))
        fieldByLowerName_.insert(name.toLower(), int(fields_.size()));
    forgetFieldLookups();
    fields_.push_back(d);
}

void DataSet::createDataSet()
{
    beginReset();
    rows_.clear();
    deleted_.clear();
    view_.clear();
    cur_ = -1;
    bof_ = eof_ = true;
    state_ = State::Browse;
    endReset();
    emit stateChanged();
    emit afterOpen();
}

void DataSet::forgetFieldLookups() const
{
    fieldBySpelling_.clear();
    askedNames_.fill({});
    askedBytes_.fill({});
    askedNext_ = askedBytesNext_ = 0;
}

int DataSet::fieldIndex(const QString& name) const
{
    // A step asks for the same few fields once per row: each spelling is looked up
    // without case once, then as it is written, the last few by comparing them.
    for (const AskedName& a : askedNames_)
        if (!a.name.isNull() && a.name == name)
            return a.index;
    int i;
    if (const auto it = fieldBySpelling_.constFind(name); it != fieldBySpelling_.cend()) {
        i = *it;
    } else {
        i = fieldByLowerName_.value(name.trimmed().toLower(), -1);
        fieldBySpelling_.insert(name, i);
    }
    askedNames_[askedNext_] = {name, i};
    askedNext_ = (askedNext_ + 1) % int(askedNames_.size());
    return i;
}

int DataSet::fieldIndex(QLatin1String name) const
{
    // The posting steps name fields by literal bytes: the last few are compared as
    // bytes, before a string is made of them.
    for (const AskedBytes& a : askedBytes_)
        if (!a.name.isNull() && QLatin1String(a.name) == name)
            return a.index;
    const int i = fieldIndex(QString(name));
    askedBytes_[askedBytesNext_] = {QByteArray(name.data(), name.size()), i};
    askedBytesNext_ = (askedBytesNext_ + 1) % int(askedBytes_.size());
    return i;
}

int DataSet::requireField(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DataSetError(NoFieldText(name));
    return i;
}

QStringList DataSet::fieldNames() const
{
    QStringList l;
    for (const FieldDef& d : fields_)
        l << d.name;
    return l;
}

DataSetField DataSet::fieldByName(const QString& name)
{
    return DataSetField(this, requireField(name));
}

void DataSet::requireActive() const
{
    if (!isActive())
        throw DataSetError(QStringLiteral("数据集没有打开"));
}

void DataSet::requireRow() const
{
    requireActive();
    if (cur_ < 0 || cur_ >= view_.size())
        throw DataSetError(QStringLiteral("数据集为空"));
}

const QVector<QVariant>& DataSet::currentValuesConst() const
{
    if (state_ == State::Edit || state_ == State::Insert)
        return buffer_;
    return rows_.at(view_.at(cur_)).values;
}

QVariant DataSet::value(int field) const
{
    if (!isActive() || cur_ < 0 || cur_ >= view_.size() || field < 0 || field >= fields_.size())
        return {};
    return currentValuesConst().at(field);
}

QVariant DataSet::oldValue(int field) const
{
    if (!isActive() || cur_ < 0 || cur_ >= view_.size() || field < 0 || field >= fields_.size())
        return {};
    return rows_.at(view_.at(cur_)).original.value(field);
}

QVariant DataSet::valueAt(int recNo, int field) const
{
    if (recNo < 0 || recNo >= view_.size() || field < 0 || field >= fields_.size())
        return {};
    if (recNo == cur_ && (state_ == State::Edit || state_ == State::Insert))
        return buffer_.at(field);
    return rows_.at(view_.at(recNo)).values.at(field);
}

void DataSet::setValue(int field, const QVariant& v)
{
    requireActive();
    if (state_ != State::Edit && state_ != State::Insert)
        throw DataSetError(QStringLiteral("数据集不在编辑状态"));
    if (field < 0 || field >= fields_.size())
        throw DataSetError(NoFieldText(QString::number(field)));
    const QVariant c = coerce(field, v);
    buffer_[field] = c;
    modified_ = true;
    if (notifying())
        emit rowChanged(cur_);
    if (fieldHold_ == 0)
        emit fieldChanged(field);
}

// ---- navigation

void DataSet::moveTo(int recNo)
{
    checkBrowseMode();
    if (view_.isEmpty()) {
        cur_ = -1;
        bof_ = eof_ = true;
        emit afterScroll();
        return;
    }
    const int old = cur_;
    cur_ = std::clamp(recNo, 0, int(view_.size()) - 1);
    if (old != cur_)
        emit afterScroll();
}

void DataSet::setRecNo(int recNo)
{
    requireActive();
    moveTo(recNo);
    bof_ = eof_ = view_.isEmpty();
}

void DataSet::first()
{
    requireActive();
    moveTo(0);
    bof_ = true;
    eof_ = view_.isEmpty();
}

void DataSet::last()
{
    requireActive();
    moveTo(int(view_.size()) - 1);
    eof_ = true;
    bof_ = view_.isEmpty();
}

void DataSet::next()
{
    requireActive();
    checkBrowseMode();
    if (cur_ + 1 >= view_.size()) {
        eof_ = true;
        return;
    }
    moveTo(cur_ + 1);
    bof_ = eof_ = false;
}

void DataSet::prior()
{
    requireActive();
    checkBrowseMode();
    if (cur_ <= 0) {
        bof_ = true;
        return;
    }
    moveTo(cur_ - 1);
    bof_ = eof_ = false;
}

void DataSet::moveBy(int distance)
{
    requireActive();
    checkBrowseMode();
    if (view_.isEmpty())
        return;
    const int target = cur_ + distance;
    moveTo(target);
    bof_ = target < 0;
    eof_ = target >= view_.size();
}

bool DataSet::locate(const QString& fields, const QVariantList& values, LocateOptions options)
{
    requireActive();
    checkBrowseMode();
    QVector<int> idx;
    for (const QString& f : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        idx << requireField(f);
    if (idx.isEmpty() || idx.size() != values.size())
        return false;
    const bool ci = options.testFlag(CaseInsensitive);
    const bool partial = options.testFlag(PartialKey);
    for (int r = 0; r < view_.size(); ++r) {
        const QVector<QVariant>& row = rows_.at(view_.at(r)).values;
        bool match = true;
        for (int k = 0; k < idx.size() && match; ++k) {
            const QVariant& a = row.at(idx[k]);
            const QVariant& b = values.at(k);
            if (IsNull(a) || IsNull(b)) {
                match = IsNull(a) && IsNull(b);
            } else if (partial && !IsNumber(a) && !IsTemporal(a)) {
                match = a.toString().startsWith(b.toString(), ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
            } else {
                match = CompareValues(a, b, ci) == 0;
            }
        }
        if (match) {
            moveTo(r);
            bof_ = eof_ = false;
            return true;
        }
    }
    return false;
}

Bookmark DataSet::bookmark() const
{
    if (!isActive() || cur_ < 0 || cur_ >= view_.size())
        return 0;
    return rows_.at(view_.at(cur_)).id;
}

bool DataSet::bookmarkValid(Bookmark b) const
{
    if (b == 0)
        return false;
    for (int s : view_)
        if (rows_.at(s).id == b)
            return true;
    return false;
}

bool DataSet::gotoBookmark(Bookmark b)
{
    requireActive();
    checkBrowseMode();
    for (int r = 0; r < view_.size(); ++r) {
        if (rows_.at(view_.at(r)).id == b) {
            moveTo(r);
            bof_ = eof_ = false;
            return true;
        }
    }
    return false;
}

// ---- states

void DataSet::setState(State s)
{
    if (state_ == s)
        return;
    state_ = s;
    emit stateChanged();
}

void DataSet::edit()
{
    requireActive();
    if (state_ == State::Edit || state_ == State::Insert)
        return;
    if (view_.isEmpty()) {
        append();
        return;
    }
    requireRow();
    buffer_ = rows_.at(view_.at(cur_)).values;
    modified_ = false;
    setState(State::Edit);
}

void DataSet::insert()
{
    requireActive();
    checkBrowseMode();
    const int viewPos = cur_ < 0 ? 0 : cur_;
    insertRowAt(viewPos, view_.isEmpty() ? int(rows_.size()) : view_.at(viewPos));
}

void DataSet::append()
{
    requireActive();
    checkBrowseMode();
    insertRowAt(int(view_.size()), int(rows_.size()));
}

// A new empty row at a place of the view and of the storage, in insert state.
// A row of nulls, one per field, shared by every row that holds one: a new row
// takes its own copy when its first value is set.
const QVector<QVariant>& DataSet::blankRow()
{
    if (blankRow_.size() != fields_.size())
        blankRow_ = QVector<QVariant>(fields_.size());
    return blankRow_;
}

void DataSet::insertRowAt(int viewPos, int storage)
{
    Row r;
    r.values = blankRow();
    r.original = r.values;
    r.status = RowStatus::Inserted;
    r.id = newId();
    if (notifying())
        emit aboutToInsertRow(viewPos);
    // At the end of the storage (append) no shown row moves: an append costs the
    // same whatever the size, so a data set of n rows fills in O(n).
    if (storage >= rows_.size()) {
        rows_.push_back(std::move(r));
    } else {
        rows_.insert(storage, std::move(r));
        for (int& s : view_)
            if (s >= storage)
                ++s;
    }
    if (viewPos >= view_.size())
        view_.push_back(storage);
    else
        view_.insert(viewPos, storage);
    insertedStorage_ = storage;
    buffer_ = blankRow();
    cur_ = viewPos;
    bof_ = eof_ = false;
    state_ = State::Insert;
    if (notifying())
        emit rowInserted(viewPos);
    emit stateChanged();
    emit newRecord();
    modified_ = false;
    emit afterInsert();
    emit afterScroll();
}

void DataSet::post()
{
    requireActive();
    if (state_ != State::Edit && state_ != State::Insert)
        return;
    emit beforePost();
    if (state_ != State::Edit && state_ != State::Insert)
        return;   // a handler cancelled
    Row& r = rows_[view_.at(cur_)];
    r.values = buffer_;
    if (state_ == State::Edit && r.status != RowStatus::Inserted)
        r.status = r.values == r.original ? RowStatus::Unchanged : RowStatus::Modified;
    const Bookmark id = r.id;
    insertedStorage_ = -1;
    buffer_.clear();
    modified_ = false;
    state_ = State::Browse;
    if (filterFn_ || !sortKeys_.isEmpty()) {
        // The row may move in the sort order, and a filter in code may look beyond
        // this row: the view is built again.
        rebuildViewAfterRowChange(id);
    } else if (filtered_ && filterTree_ && !filterTree_->eval(r.values)) {
        // A text filter reads only the row's own values: only this row can leave.
        const int viewPos = cur_;
        if (notifying())
            emit aboutToRemoveRow(viewPos);
        view_.removeAt(viewPos);
        cur_ = view_.isEmpty() ? -1 : std::min(viewPos, int(view_.size()) - 1);
        bof_ = eof_ = view_.isEmpty();
        if (notifying())
            emit rowRemoved(viewPos);
    } else {
        bof_ = eof_ = false;
        if (notifying())
            emit rowChanged(cur_);
    }
    emit stateChanged();
    emit afterPost();
}

void DataSet::setRowValues(int recNo, const QVector<QPair<int, QVariant>>& values)
{
    requireActive();
    if (state_ != State::Browse)
        throw DataSetError(QStringLiteral("数据集不在浏览状态"));
    if (recNo < 0 || recNo >= view_.size())
        throw DataSetError(QStringLiteral("数据集为空"));
    Row& r = rows_[view_.at(recNo)];
    // A row unchanged until now changes only where a value set differs from the one
    // it was read with; a value equal to the one held is not written, so a row read
    // from the database is not copied away from its read values for nothing.
    // (An unchanged row holds its read values: it is modified when a value written
    // differs from the read one, as a comparison of the whole row would find.)
    bool written = false, fromOriginal = false;
    for (const auto& fv : values) {
        if (fv.first < 0 || fv.first >= fields_.size())
            throw DataSetError(NoFieldText(QString::number(fv.first)));
        QVariant v = coerce(fv.first, fv.second);
        const QVariant& held = std::as_const(r.values).at(fv.first);
        if (held.isNull() == v.isNull() && held.metaType() == v.metaType() && held == v
            && (!IsDecimalVariant(v) || held.value<Decimal>().scale() == v.value<Decimal>().scale()))
            continue;
        if (r.status == RowStatus::Unchanged && !fromOriginal)
            fromOriginal = !(v == std::as_const(r.original).value(fv.first));
        r.values[fv.first] = std::move(v);
        written = true;
    }
    if (r.status == RowStatus::Unchanged && fromOriginal)
        r.status = RowStatus::Modified;
    else if (r.status == RowStatus::Modified && written)
        r.status = r.values == r.original ? RowStatus::Unchanged : RowStatus::Modified;
    if (filterFn_ || !sortKeys_.isEmpty()) {
        // The row may move in the sort order, or a filter in code may look beyond it.
        rebuildViewAfterRowChange(bookmark(), rows_.at(view_.at(recNo)).id);
    } else if (filtered_ && filterTree_ && !filterTree_->eval(r.values)) {
        if (notifying())
            emit aboutToRemoveRow(recNo);
        view_.removeAt(recNo);
        if (cur_ > recNo || cur_ >= view_.size())
            --cur_;
        bof_ = eof_ = view_.isEmpty();
        if (notifying())
            emit rowRemoved(recNo);
    } else if (notifying()) {
        emit rowChanged(recNo);
    }
}

int DataSet::appendRows(const std::function<bool(QVector<QVariant>& values)>& next)
{
    requireActive();
    if (state_ != State::Browse)
        throw DataSetError(QStringLiteral("数据集不在浏览状态"));
    const int n = int(fields_.size());
    const bool placedAtEnd = !filterFn_ && sortKeys_.isEmpty() && !(filtered_ && filterTree_);
    const Bookmark keep = bookmark();
    beginReset();
    int count = 0;
    QVector<QVariant> values = blankRow();
    // Rows are taken as they come; a failure on the way (a value that is no number)
    // keeps the rows appended before it, as appending row by row would.
    const auto placeAll = [&] {
        if (!placedAtEnd)
            rebuildView(keep);
        if (cur_ < 0 && !view_.isEmpty())
            cur_ = 0;
        bof_ = eof_ = view_.isEmpty();
        endReset();
        if (keep == 0 && cur_ >= 0)
            emit afterScroll();
    };
    try {
        while (next(values)) {
            if (values.size() != n)
                values.resize(n);
            // A text the row before holds in the same column is shared with it.
            const QVector<QVariant>* before = count > 0 ? &rows_.constLast().values : nullptr;
            for (int f = 0; f < n; ++f) {
                QVariant& v = values[f];
                if (IsNull(v))
                    continue;
                if (before && fields_.at(f).kind == FieldKind::Text && SameText(before->at(f), v))
                    v = before->at(f);
                else
                    v = coerce(f, v);
            }
            Row r;
            r.values = std::move(values);
            r.original = blankRow();
            r.status = RowStatus::Inserted;
            r.id = newId();
            rows_.push_back(std::move(r));
            if (placedAtEnd)
                view_.push_back(int(rows_.size()) - 1);
            ++count;
            values = blankRow();
        }
    } catch (...) {
        placeAll();
        throw;
    }
    placeAll();
    return count;
}

void DataSet::cancel()
{
    if (state_ == State::Edit) {
        buffer_.clear();
        state_ = State::Browse;
        if (notifying())
            emit rowChanged(cur_);
        emit stateChanged();
        return;
    }
    if (state_ != State::Insert)
        return;
    const int viewPos = cur_;
    const int storage = insertedStorage_;
    if (notifying())
        emit aboutToRemoveRow(viewPos);
    rows_.removeAt(storage);
    view_.removeAt(viewPos);
    if (storage < rows_.size())   // the last row going moves no other
        for (int& s : view_)
            if (s > storage)
                --s;
    insertedStorage_ = -1;
    buffer_.clear();
    state_ = State::Browse;
    cur_ = view_.isEmpty() ? -1 : std::min(viewPos, int(view_.size()) - 1);
    bof_ = eof_ = view_.isEmpty();
    if (notifying())
        emit rowRemoved(viewPos);
    emit stateChanged();
    emit afterScroll();
}

void DataSet::checkBrowseMode()
{
    if (state_ == State::Edit || state_ == State::Insert) {
        if (modified_)
            post();
        else
            cancel();
    }
}

void DataSet::deleteRecord()
{
    requireRow();
    if (state_ == State::Insert) {
        cancel();
        emit afterDelete();
        return;
    }
    if (state_ == State::Edit) {
        buffer_.clear();
        state_ = State::Browse;
        emit stateChanged();
    }
    const int viewPos = cur_;
    const int storage = view_.at(viewPos);
    if (notifying())
        emit aboutToRemoveRow(viewPos);
    Row r = rows_.at(storage);
    if (r.status != RowStatus::Inserted)
        deleted_.push_back(r);
    rows_.removeAt(storage);
    view_.removeAt(viewPos);
    if (storage < rows_.size())   // the last row going moves no other
        for (int& s : view_)
            if (s > storage)
                --s;
    cur_ = view_.isEmpty() ? -1 : std::min(viewPos, int(view_.size()) - 1);
    bof_ = eof_ = view_.isEmpty();
    if (notifying())
        emit rowRemoved(viewPos);
    emit afterDelete();
    emit afterScroll();
}

DataSet::RowStatus DataSet::rowStatus() const
{
    if (!isActive() || cur_ < 0 || cur_ >= view_.size())
        return RowStatus::Unchanged;
    return rows_.at(view_.at(cur_)).status;
}

bool DataSet::hasPendingChanges() const
{
    return pendingChangeCount() > 0 || state_ == State::Edit || state_ == State::Insert;
}

int DataSet::pendingChangeCount() const
{
    int n = int(deleted_.size());
    for (const Row& r : rows_)
        if (r.status != RowStatus::Unchanged)
            ++n;
    return n;
}

void DataSet::cancelUpdates()
{
    requireActive();
    if (state_ == State::Edit || state_ == State::Insert)
        cancel();
    beginReset();
    const Bookmark keep = bookmark();
    QVector<Row> kept;
    for (Row& r : rows_) {
        if (r.status == RowStatus::Inserted)
            continue;
        if (r.status == RowStatus::Modified) {
            r.values = r.original;
            r.status = RowStatus::Unchanged;
        }
        kept.push_back(r);
    }
    for (Row& r : deleted_) {
        r.values = r.original;
        r.status = RowStatus::Unchanged;
        kept.push_back(r);
    }
    deleted_.clear();
    // Ids follow reading order, so sorting by id restores it.
    std::sort(kept.begin(), kept.end(), [](const Row& a, const Row& b) { return a.id < b.id; });
    rows_ = kept;
    rebuildView(keep);
    endReset();
    emit afterScroll();
}

void DataSet::markWritten(const QVector<Bookmark>& written, const QVector<Bookmark>& deletedWritten,
                          const RowValues& serverValues)
{
    QSet<Bookmark> w(written.begin(), written.end());
    // Where each stored row is shown, found once: a search of the view per row would
    // make a batch of n rows cost n².
    QVector<int> shownAt;
    if (!serverValues.isEmpty() && notifying()) {
        shownAt.fill(-1, rows_.size());
        for (int v = 0; v < view_.size(); ++v)
            shownAt[view_.at(v)] = v;
    }
    for (int s = 0; s < rows_.size(); ++s) {
        Row& r = rows_[s];
        if (w.contains(r.id)) {
            const auto it = serverValues.constFind(r.id);
            if (it != serverValues.constEnd()) {
                for (const auto& fv : it.value())
                    if (fv.first >= 0 && fv.first < r.values.size())
                        r.values[fv.first] = coerce(fv.first, fv.second);
                if (notifying() && s < shownAt.size() && shownAt.at(s) >= 0)
                    emit rowChanged(shownAt.at(s));
            }
            r.original = r.values;
            r.status = RowStatus::Unchanged;
        }
    }
    QSet<Bookmark> d(deletedWritten.begin(), deletedWritten.end());
    deleted_.erase(std::remove_if(deleted_.begin(), deleted_.end(), [&](const Row& r) { return d.contains(r.id); }),
                   deleted_.end());
}

void DataSet::markAllWritten(const QVector<QPair<int, QVariant>>& values)
{
    requireActive();
    if (state_ != State::Browse)
        throw DataSetError(QStringLiteral("数据集不在浏览状态"));
    QVector<QPair<int, QVariant>> coerced;
    for (const auto& fv : values) {
        if (fv.first < 0 || fv.first >= fields_.size())
            throw DataSetError(NoFieldText(QString::number(fv.first)));
        coerced.append({fv.first, coerce(fv.first, fv.second)});
    }
    const Bookmark keep = bookmark();
    beginReset();
    for (Row& r : rows_) {
        for (const auto& fv : std::as_const(coerced))
            r.values[fv.first] = fv.second;
        r.original = r.values;
        r.status = RowStatus::Unchanged;
    }
    deleted_.clear();
    if (filterFn_ || !sortKeys_.isEmpty() || (filtered_ && filterTree_))
        rebuildView(keep);
    endReset();
}

// ---- filter and view

void DataSet::setFilter(const QString& filter)
{
    std::shared_ptr<FilterNode> tree;
    if (!filter.trimmed().isEmpty()) {
        FilterParser p(filter, [this](const QString& n) { return fieldIndex(n); });
        tree = p.parse();
    }
    filterText_ = filter;
    filterTree_ = tree;
    if (filtered_ && isActive()) {
        checkBrowseMode();
        beginReset();
        rebuildView(bookmark());
        endReset();
        emit afterScroll();
    }
}

void DataSet::setFiltered(bool on)
{
    if (filtered_ == on)
        return;
    filtered_ = on;
    if (isActive()) {
        checkBrowseMode();
        beginReset();
        rebuildView(bookmark());
        endReset();
        emit afterScroll();
    }
}

void DataSet::setFilterFunction(std::function<bool(const DataSet&, int)> f)
{
    filterFn_ = std::move(f);
    if (isActive()) {
        checkBrowseMode();
        beginReset();
        rebuildView(bookmark());
        endReset();
        emit afterScroll();
    }
}

void DataSet::setSort(const QString& sort)
{
    QVector<QPair<int, bool>> keys;
    for (const QString& part : sort.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QStringList w = part.simplified().split(QLatin1Char(' '));
        bool desc = false;
        if (w.size() > 1) {
            desc = w.last().compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
            w.removeLast();
        }
        keys.push_back({requireField(w.join(QLatin1Char(' '))), desc});
    }
    sortText_ = sort;
    sortKeys_ = keys;
    if (isActive()) {
        checkBrowseMode();
        beginReset();
        rebuildView(bookmark());
        endReset();
    }
}

bool DataSet::rowPasses(int storage) const
{
    if (storage == insertedStorage_)
        return true;
    const QVector<QVariant>& values = rows_.at(storage).values;
    if (filtered_ && filterTree_ && !filterTree_->eval(values))
        return false;
    if (filterFn_ && !filterFn_(*this, storage))
        return false;
    return true;
}

void DataSet::rebuildView(Bookmark keep)
{
    const int oldCur = cur_;
    view_.clear();
    view_.reserve(rows_.size());
    for (int s = 0; s < rows_.size(); ++s)
        if (rowPasses(s))
            view_.push_back(s);
    if (!sortKeys_.isEmpty()) {
        std::stable_sort(view_.begin(), view_.end(), [this](int a, int b) {
            for (const auto& k : sortKeys_) {
                const int c = CompareValues(rows_.at(a).values.at(k.first), rows_.at(b).values.at(k.first), true);
                if (c != 0)
                    return k.second ? c > 0 : c < 0;
            }
            return false;
        });
    }
    cur_ = -1;
    if (keep != 0) {
        for (int r = 0; r < view_.size(); ++r)
            if (rows_.at(view_.at(r)).id == keep) {
                cur_ = r;
                break;
            }
    }
    if (cur_ < 0 && !view_.isEmpty())
        cur_ = std::clamp(oldCur, 0, int(view_.size()) - 1);
    bof_ = eof_ = view_.isEmpty();
}

void DataSet::rebuildViewAfterRowChange(Bookmark keep, Bookmark changed)
{
    // Most changes leave every row where it was (a quantity typed under the lines'
    // order by number): the attached grids then see a change of that one row, and a
    // cell editor open on the grid stays where it is, as without a sort. Only rows
    // that move, come or go reset them.
    const QVector<int> before = view_;
    const int cur = cur_;
    const bool bof = bof_, eof = eof_;
    rebuildView(keep);
    if (view_ == before) {
        if (!notifying())
            return;
        const Bookmark row = changed != 0 ? changed : keep;
        for (int r = 0; r < view_.size(); ++r)
            if (rows_.at(view_.at(r)).id == row) {
                emit rowChanged(r);
                break;
            }
        return;
    }
    view_ = before;
    cur_ = cur;
    bof_ = bof;
    eof_ = eof;
    beginReset();
    rebuildView(keep);
    endReset();
}

// ---- controls

void DataSet::beginReset()
{
    if (notifying())
        emit aboutToReset();
}

void DataSet::endReset()
{
    if (notifying())
        emit reset();
}

void DataSet::disableControls()
{
    if (controlsOff_++ == 0)
        emit aboutToReset();
}

void DataSet::enableControls()
{
    if (controlsOff_ == 0)
        return;
    if (--controlsOff_ == 0)
        emit reset();
}

// ---- copies

void DataSet::cloneStructure(const DataSet& other)
{
    if (isActive())
        close();
    fields_ = other.fields_;
    fieldByLowerName_ = other.fieldByLowerName_;
    forgetFieldLookups();
    db_ = other.db_;
    updateTable_ = other.updateTable_;
    keyFields_ = other.keyFields_;
    filterText_.clear();
    filterTree_.reset();
    filtered_ = false;
    filterFn_ = nullptr;
    sortKeys_.clear();
    sortText_.clear();
    createDataSet();
}

void DataSet::cloneFrom(const DataSet& other, bool asInserted)
{
    cloneStructure(other);
    beginReset();
    for (int s = 0; s < other.rows_.size(); ++s) {
        Row r = other.rows_.at(s);
        if (s == other.insertedStorage_)
            continue;   // a row still being inserted is not there yet
        r.id = newId();
        if (asInserted) {
            r.status = RowStatus::Inserted;
            r.original = r.values.size() == fields_.size() ? blankRow() : QVector<QVariant>(r.values.size());
        }
        rows_.push_back(r);
    }
    if (!asInserted) {
        for (Row r : other.deleted_) {
            r.id = newId();
            deleted_.push_back(r);
        }
    }
    rebuildView(0);
    cur_ = view_.isEmpty() ? -1 : 0;
    endReset();
    emit afterScroll();
}

// ---------------------------------------------------------------- batch writer

namespace {

struct TableColumn {
    QString name;
    bool generated = false;       // computed or identity "always": never written
    bool identityByDefault = false;
};

QHash<QString, TableColumn> TableColumns(const QSqlDatabase& db, const QString& table)
{
    QSqlQuery q = ExecQuery(db,
        QStringLiteral("select a.attname, a.attgenerated <> '' or a.attidentity = 'a', a.attidentity = 'd' "
                       "from pg_attribute a join pg_class c on c.oid = a.attrelid "
                       "join pg_namespace n on n.oid = c.relnamespace "
                       "where n.nspname = current_schema() and c.relname = ? and a.attnum > 0 and not a.attisdropped "
                       "order by a.attnum"),
        {table});
    QHash<QString, TableColumn> cols;
    while (q.next())
        cols.insert(q.value(0).toString().toLower(), {q.value(0).toString(), q.value(1).toBool(), q.value(2).toBool()});
    return cols;
}

QStringList PrimaryKey(const QSqlDatabase& db, const QString& table)
{
    QSqlQuery q = ExecQuery(db,
        QStringLiteral("select a.attname from pg_index i join pg_class c on c.oid = i.indrelid "
                       "join pg_namespace n on n.oid = c.relnamespace "
                       "join lateral unnest(i.indkey) with ordinality k(attnum, ord) on true "
                       "join pg_attribute a on a.attrelid = c.oid and a.attnum = k.attnum "
                       "where i.indisprimary and n.nspname = current_schema() and c.relname = ? order by k.ord"),
        {table});
    QStringList keys;
    while (q.next())
        keys << q.value(0).toString();
    return keys;
}

void ExpectOneRow(const QSqlQuery& q)
{
    if (q.numRowsAffected() != 1)
        throw DbError(QStringLiteral("记录已被其他用户修改或删除"), QString(), DbFailure::Other);
}

} // namespace

BatchWriter::BatchWriter(QSqlDatabase db) : db_(std::move(db)) {}

void BatchWriter::add(DataSet& ds, const QString& table, const QStringList& keyFields)
{
    Target t;
    t.ds = &ds;
    t.table = table.isEmpty() ? ds.updateTable() : table;
    t.keys = keyFields.isEmpty() ? ds.keyFields() : keyFields;
    targets_.push_back(t);
}

void BatchWriter::writePending()
{
    for (Target& t : targets_) {
        t.written.clear();
        t.deletedWritten.clear();
        t.serverValues.clear();
    }
    for (Target& t : targets_)
        writeOne(t);
    pendingDone_ = true;
}

void BatchWriter::markWritten()
{
    if (!pendingDone_)
        return;
    for (Target& t : targets_)
        t.ds->markWritten(t.written, t.deletedWritten, t.serverValues);
    pendingDone_ = false;
}

void BatchWriter::write(QSqlDatabase db, DataSet& ds, const QString& table, const QStringList& keyFields)
{
    BatchWriter w(db);
    w.add(ds, table, keyFields);
    TransactionGuard tx(db);
    w.writePending();
    tx.commit();
    w.markWritten();
}

void BatchWriter::writeOne(Target& t)
{
    DataSet& ds = *t.ds;
    ds.checkBrowseMode();
    if (t.table.isEmpty())
        throw DataSetError(QStringLiteral("没有指定要保存的数据表"));
    const QString real = CatalogTableName(db_, t.table);
    const QString quoted = QuotedTable(db_, t.table);
    const QHash<QString, TableColumn> cols = TableColumns(db_, real);

    // Fields written: those the table has and may take. Fields read back: every
    // field the table has.
    QVector<int> fieldIdx, backIdx;
    QStringList colNames, backNames;
    for (int f = 0; f < ds.fieldCount(); ++f) {
        const auto it = cols.constFind(ds.fieldDef(f).name.toLower());
        if (it == cols.constEnd() || ds.fieldIndex(ds.fieldDef(f).name) != f)
            continue;
        backIdx << f;
        backNames << QuoteIdent(it->name);
        if (it->generated)
            continue;
        fieldIdx << f;
        colNames << QuoteIdent(it->name);
    }
    const QString returning = backNames.isEmpty() ? QString()
                                                  : QStringLiteral(" returning ") + backNames.join(QStringLiteral(", "));
    const auto keepReturned = [&](QSqlQuery& q, Bookmark id) {
        if (returning.isEmpty() || !q.next())
            return;
        QVector<QPair<int, QVariant>> values;
        for (int i = 0; i < backIdx.size(); ++i) {
            QVariant v = q.value(i);
            if (ds.fieldDef(backIdx[i]).kind == FieldKind::Decimal && v.isValid() && !v.isNull())
                v = Decimal::fromVariant(v).toVariant();
            values.push_back({backIdx[i], v});
        }
        t.serverValues.insert(id, values);
    };
    QStringList keys = t.keys.isEmpty() ? PrimaryKey(db_, real) : t.keys;
    QVector<int> keyIdx;
    QStringList keyCols;
    for (const QString& k : keys) {
        keyIdx << ds.requireField(k);
        const auto it = cols.constFind(k.toLower());
        keyCols << QuoteIdent(it == cols.constEnd() ? k : it->name);
    }
    const auto whereKey = [&](const QVector<QVariant>& original, QVariantList& values) {
        QStringList parts;
        for (int i = 0; i < keyIdx.size(); ++i) {
            const QVariant& v = original.at(keyIdx[i]);
            if (!v.isValid() || v.isNull()) {
                parts << keyCols[i] + QStringLiteral(" is null");
            } else {
                parts << keyCols[i] + QStringLiteral(" = ?");
                values << SqlValue(v);
            }
        }
        return parts.join(QStringLiteral(" and "));
    };
    // The column still holds what was read. Values travel in the column's own type
    // (numeric as text, parsed by the server); timestamps come back to the client at
    // milliseconds, so they match within one.
    const auto stillAsRead = [&](int f, const QString& col, const QVariant& original, QVariantList& values) {
        if (!original.isValid() || original.isNull())
            return col + QStringLiteral(" is null");
        values << SqlValue(original);
        const FieldKind kind = ds.fieldDef(f).kind;
        if (kind == FieldKind::DateTime || kind == FieldKind::Time)
            return QStringLiteral("abs(extract(epoch from (") + col + QStringLiteral(" - ?))) < 0.001");
        return col + QStringLiteral(" = ?");
    };
    bool needKey = !ds.deletedRows().isEmpty();
    for (int s = 0; s < ds.allRowCount() && !needKey; ++s)
        needKey = ds.rowAt(s).status == DataSet::RowStatus::Modified;
    if (needKey && keyIdx.isEmpty())
        throw DataSetError(QStringLiteral("数据表") + QStringLiteral("【") + t.table + QStringLiteral("】")
                           + QStringLiteral("没有主键"));

    for (const DataSet::Row& r : ds.deletedRows()) {
        QVariantList values;
        const QString where = whereKey(r.original, values);
        ExpectOneRow(ExecQuery(db_, QStringLiteral("delete from ") + quoted + QStringLiteral(" where ") + where, values));
        t.deletedWritten << r.id;
    }
    for (int s = 0; s < ds.allRowCount(); ++s) {
        const DataSet::Row& r = ds.rowAt(s);
        if (r.status != DataSet::RowStatus::Modified)
            continue;
        QStringList sets;
        QVariantList values;
        QVector<int> changed;
        for (int i = 0; i < fieldIdx.size(); ++i) {
            const int f = fieldIdx[i];
            if (r.values.at(f) == r.original.at(f) && r.values.at(f).isNull() == r.original.at(f).isNull())
                continue;
            sets << colNames[i] + QStringLiteral(" = ?");
            values << SqlValue(r.values.at(f));
            changed << i;
        }
        if (!sets.isEmpty()) {
            // Only where the columns written still hold what was read: a row another
            // session changed there (or deleted) meanwhile is not overwritten. Its
            // changes to other columns stay, as this row does not write them.
            QString where = whereKey(r.original, values);
            for (int i : changed)
                where += QStringLiteral(" and ") + stillAsRead(fieldIdx[i], colNames[i], r.original.at(fieldIdx[i]), values);
            QSqlQuery q = ExecQuery(db_, QStringLiteral("update ") + quoted + QStringLiteral(" set ")
                                             + sets.join(QStringLiteral(", ")) + QStringLiteral(" where ") + where
                                             + returning,
                                    values);
            ExpectOneRow(q);
            keepReturned(q, r.id);
        }
        t.written << r.id;
    }
    for (int s = 0; s < ds.allRowCount(); ++s) {
        const DataSet::Row& r = ds.rowAt(s);
        if (r.status != DataSet::RowStatus::Inserted)
            continue;
        // Null fields are left out so that the table's defaults apply.
        QStringList names, marks;
        QVariantList values;
        for (int i = 0; i < fieldIdx.size(); ++i) {
            const QVariant& v = r.values.at(fieldIdx[i]);
            if (!v.isValid() || v.isNull())
                continue;
            names << colNames[i];
            marks << QStringLiteral("?");
            values << SqlValue(v);
        }
        QSqlQuery q = names.isEmpty()
            ? ExecQuery(db_, QStringLiteral("insert into ") + quoted + QStringLiteral(" default values") + returning)
            : ExecQuery(db_, QStringLiteral("insert into ") + quoted + QStringLiteral(" (") + names.join(QStringLiteral(", "))
                                 + QStringLiteral(") values (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")")
                                 + returning,
                        values);
        keepReturned(q, r.id);
        t.written << r.id;
    }
}
