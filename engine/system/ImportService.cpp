#include "ImportService.h"

#include "CopyRows.h"
#include "FailureText.h"
#include "Language.h"
#include "ModuleMeta.h"
#include "Rights.h"
#include "Numbering.h"
#include "records/RecordService.h"
#include "SqlUtil.h"
#include "StockLocks.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QLocale>
#include <cmath>
#include <functional>

namespace {

QString tr8(const char* text)
{
    return TranslateText(QString::fromUtf8(text));
}

// A mapped name column whose number is stored instead.
struct NameLookup {
    const char* table;      // of the destination kind
    const char* nameField;  // mapped by the operator
    const char* lookupTable;
    const char* numberField;
    const char* codeField;  // of a category made when the name is missing
    bool create;
    const char* treeModule; // the tree a category made belongs to: its add right is needed
};

const NameLookup kLookups[] = {
    {"JBGoods", "BrandName", "JBBrand", "BrandNo", nullptr, false, nullptr},
    {"JBGoods", "GoodsTypeName", "JBGoodsType", "GoodsTypeNo", "GoodsTypeCode", true, "frmGoodsType"},
    {"JBSupplier", "SupplierTypeName", "JBSupplierType", "SupplierTypeNo", "SupplierTypeCode", true, "frmSupplierType"},
    {"JBClient", "TypeName", "JBClientType", "TypeNo", "TypeCode", true, "frmClientTpye"},
    {"JBEmployee", "DepartmentName", "JBDepartMent", "DepartmentNo", "DepartmentCode", true, "frmDepartMent"},
};

bool isCategory(const ImportKind& kind)
{
    return kind.keyWidth == 4;
}

bool isCards(const ImportKind& kind)
{
    return QLatin1String(kind.table) == QLatin1String("QTCards");
}

bool same(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

QString cellText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return ImportService::NumberText(v.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return v.toString();
    }
}

struct Column {
    QString name;       // as the catalogue spells it
    int source = -1;    // index of the source column, -1: filled by the import
    bool numeric = false;
    enum Role { Mapped, Number, DownLog, Parent, AutoCode, Key, CardType, SalesType, Discount } role = Mapped;
    int lookup = -1;    // for Number: index into the row's lookups
};

struct ActiveLookup {
    const NameLookup* def;
    int source;
    QHash<QString, QString> known;   // lower-case name -> number
};

// What a destination column takes, for naming the cell a failed row broke.
struct ColumnLimit {
    int maxLength = 0;   // characters, 0 without a limit
    int precision = 0;   // digits of a numeric column, 0 for none
    int scale = 0;
    bool isDate = false;
};

QString bracketed(const QString& caption)
{
    return QStringLiteral("【") + caption + QStringLiteral("】");
}

// The largest value a numeric(precision, scale) column takes: "99.99" for (4, 2).
QString largestValue(const ColumnLimit& l)
{
    QString text(qMax(l.precision - l.scale, 1), QLatin1Char(l.precision > l.scale ? '9' : '0'));
    if (l.scale > 0)
        text += QLatin1Char('.') + QString(l.scale, QLatin1Char('9'));
    return text;
}

bool fitsNumeric(const QString& text, const ColumnLimit& l)
{
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+')))
        digits.remove(0, 1);
    const int point = digits.indexOf(QLatin1Char('.'));
    QString whole = point >= 0 ? digits.left(point) : digits;
    while (whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    return whole.size() <= l.precision - l.scale;
}

// The reason a row was not taken, in the program's words and the current language:
// the cell that broke it named by its column's title in the source, never the
// server's text. columns and values are the row's insert as far as it was built.
QString ImportFailedReason(const DbError& e, const QStringList& captions, const QStringList& names,
                           const QVariantList& values, const QList<ColumnLimit>& limits)
{
    // Raised by the import itself, or a refusal: already in its own words.
    if (e.sqlState().isEmpty() || IsNoRightError(e))
        return e.message();
    const auto captionOf = [&](const QString& column) {
        for (int i = 0; i < names.size(); ++i)
            if (names.at(i).compare(column, Qt::CaseInsensitive) == 0)
                return captions.at(i);
        return column;
    };
    // The first cell of the row for which broken(text, limit) holds.
    const auto cellWhere = [&](const std::function<bool(const QString&, const ColumnLimit&)>& broken) {
        for (int i = 0; i < values.size() && i < limits.size(); ++i)
            if (!values.at(i).isNull() && broken(values.at(i).toString(), limits.at(i)))
                return i;
        return -1;
    };
    const QString state = e.sqlState();
    switch (e.kind()) {
    case DbFailure::DuplicateKey: {
        QString value;
        const QString column = FailedColumn(e, &value);
        if (column.isEmpty())
            return tr8("数据已存在");
        return bracketed(captionOf(column)) + value + tr8("已存在");
    }
    case DbFailure::NotNull: {
        const QString column = FailedColumn(e);
        return column.isEmpty() ? tr8("有必填的内容为空") : bracketed(captionOf(column)) + tr8("不能为空");
    }
    case DbFailure::TooLong: {
        const int i = cellWhere([](const QString& t, const ColumnLimit& l) { return l.maxLength > 0 && t.size() > l.maxLength; });
        if (i < 0)
            return tr8("有内容太长");
        return bracketed(captions.at(i)) + tr8("内容太长") + tr8("，最多%1个字符").arg(limits.at(i).maxLength);
    }
    case DbFailure::Overflow: {
        const int i = cellWhere([](const QString& t, const ColumnLimit& l) { return l.precision > 0 && !fitsNumeric(t, l); });
        if (i < 0)
            return tr8("数值超出范围");
        return bracketed(captions.at(i)) + tr8("超出范围，最大为") + largestValue(limits.at(i));
    }
    case DbFailure::StillReferenced:
        return tr8("引用的资料不存在");
    default:
        break;
    }
    if (state == QLatin1String("22P02")) {
        const int i = cellWhere([](const QString& t, const ColumnLimit& l) {
            bool ok = false;
            QLocale::c().toDouble(t.trimmed(), &ok);
            return l.precision > 0 && !ok;
        });
        if (i >= 0)
            return bracketed(captions.at(i)) + tr8("不是有效的数字");
    }
    if (state == QLatin1String("22007") || state == QLatin1String("22008")) {
        const int i = cellWhere([](const QString& t, const ColumnLimit& l) {
            return l.isDate && !QDateTime::fromString(t.trimmed(), Qt::ISODate).isValid()
                   && !QDate::fromString(t.trimmed(), Qt::ISODate).isValid();
        });
        if (i >= 0)
            return bracketed(captions.at(i)) + tr8("不是有效的日期");
    }
    return tr8("数据不符合要求");
}

} // namespace

const QList<ImportKind>& ImportKinds()
{
    static const QList<ImportKind> kinds = {
        {"商品资料", "SQLGoods", "JBGoods", "GoodsName", "GoodsNo", 6, "GoodsCode", "商品编号", "商品名称", "frmGoodsInfo"},
        {"客户资料", "SQLClient", "JBClient", "ClientName", "ClientNo", 6, "ClientCode", "客户编号", "客户名称",
         "frmClientInfo"},
        {"供应商资料", "SQLSupplier", "JBSupplier", "SupplierName", "SupplierNo", 6, "SupplierCode", "供应商编号",
         "供应商名称", "frmSupplierInfo"},
        {"员工资料", "SQLEmployee", "JBEmployee", "EmployeeName", "EmployeeNo", 6, "EmployeeCode", "员工编号", "员工名称",
         "frmEmployeeInfo"},
        // A category table belongs to its tree, whose right its own window asks.
        {"商品类别资料", "SQLGoodsType", "JBGoodsType", "GoodsTypeName", "GoodsTypeNo", 4, "GoodsTypeCode",
         "商品类别编号", "商品类别名称", "frmGoodsType"},
        {"客户类别资料", "SQLClientType", "JBClientType", "TypeName", "TypeNo", 4, "TypeCode", "类别编号", "类别名称",
         "frmClientTpye"},
        {"供应商类别资料", "SQLSupplierType", "JBSupplierType", "SupplierTypeName", "SupplierTypeNo", 4,
         "SupplierTypeCode", "类别编号", "类别名称", "frmSupplierType"},
        {"会员资料", "SQLCards", "QTCards", "HolderNAme", "CardNo", 6, "CardsCode", "卡号", "姓名", "frmCardsInfo"},
    };
    return kinds;
}

const ImportKind* ImportKindByTitle(const QString& title)
{
    for (const ImportKind& k : ImportKinds())
        if (title == QString::fromUtf8(k.title) || title == tr8(k.title))
            return &k;
    return nullptr;
}

QString ImportService::NumberText(double value)
{
    if (!std::isfinite(value))
        return {};
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    // Fifteen significant digits give back what the sheet shows (0.1, not 0.1000000000000000055).
    QString text = QLocale::c().toString(value, 'g', 15);
    if (text.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        text = QLocale::c().toString(value, 'f', 15);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

namespace {

// One import, in the steps it takes: the mapping checked, the destination's columns
// read, the insert planned, then all rows at once (COPY into a staging table and one
// insert) and, only where the server refused that, row by row under a savepoint each,
// which names every bad row with its reason.
class ImportRun {
public:
    ImportRun(const Session& session, const ImportKind& kind, const ImportRows& rows, const QList<ImportPair>& map,
              const std::function<void(int, int)>& progress)
        : session_(session), db_(session.db), kind_(kind), rows_(rows), map_(map), progress_(progress),
          total_(int(rows.rows.size()))
    {
    }

    ImportResult run()
    {
        if (!takePairs() || !requiredFieldsMapped())
            return result_;
        dropBlankRows();
        // A sheet of titles alone: nothing to import, and not "导入数据完毕".
        if (total_ == 0) {
            result_.setupError = tr8("没有找到要导入的数据行！");
            result_.log = QStringList{result_.setupError};
            return result_;
        }
        readDestination();
        planColumns();

        result_.log.clear();
        result_.log << QStringLiteral("--------------") + tr8("系统开始导入数据") + QStringLiteral("------------");
        if (skipped_ > 0)
            result_.log << tr8("跳过%1个空行").arg(skipped_);
        TransactionGuard tx(db_);
        startNumbers();
        if (!importAtOnce())
            importRowByRow();
        if (!result_.failedRows.isEmpty()) {
            logNothingKept();
            return result_;   // the guard rolls everything back, the categories made on the way included
        }
        tx.commit();
        result_.committed = true;
        result_.imported = total_;
        result_.log << QStringLiteral("--------------") + tr8("导入数据完毕") + QStringLiteral("！------------");
        return result_;
    }

private:
    // A row whose every mapped cell is empty (a blank line in the sheet) is passed over;
    // the rows kept keep the numbers the clerk sees.
    void dropBlankRows()
    {
        QList<int> sources;
        for (const ImportPair& p : pairs_)
            sources << sourceIndex(p.source);
        ImportRows kept;
        kept.columns = rows_.columns;
        kept.firstRowNumber = rows_.firstRowNumber;
        for (int r = 0; r < rows_.rows.size(); ++r) {
            const QVariantList& row = rows_.rows.at(r);
            bool blank = true;
            for (int src : sources)
                blank = blank && cell(row, src).trimmed().isEmpty();
            if (blank) {
                ++skipped_;
                continue;
            }
            kept.rows << row;
            rowNumbers_ << rows_.firstRowNumber + r;
        }
        rows_ = kept;
        total_ = int(rows_.rows.size());
    }

    // The pairs with both sides chosen; false when there is none.
    bool takePairs()
    {
        for (const ImportPair& p : map_)
            if (!p.source.isEmpty() && !p.dest.isEmpty())
                pairs_ << p;
        return !pairs_.isEmpty();
    }

    // The code and the name must be mapped; otherwise nothing is tried.
    bool requiredFieldsMapped()
    {
        result_.log << QStringLiteral("------------") + tr8("系统开始检查数据") + QStringLiteral("--------------");
        auto mapped = [&](const char* field) {
            for (const ImportPair& p : pairs_)
                if (same(p.dest, field))
                    return true;
            return false;
        };
        for (auto [field, caption] :
             {std::pair{kind_.codeField, kind_.codeCaption}, std::pair{kind_.nameField, kind_.nameCaption}}) {
            if (!mapped(field)) {
                result_.setupError = tr8("导入初始化") + tr8("失败") + QStringLiteral("！") + tr8("出错原因")
                                     + QStringLiteral("：") + tr8("在目的字段中没有字段") + QStringLiteral("【")
                                     + tr8(caption) + QStringLiteral("】。");
                result_.log << result_.setupError;
                return false;
            }
        }
        result_.log << QStringLiteral("------------") + tr8("检查数据完毕") + QStringLiteral("！--------------");
        return true;
    }

    // The destination's columns, which of them take numbers, and what each takes.
    void readDestination()
    {
        table_ = CatalogTableName(db_, QString::fromLatin1(kind_.table));
        QSqlQuery q = ExecQuery(db_, QStringLiteral("select column_name, data_type, character_maximum_length, "
                                                    "numeric_precision, numeric_scale from information_schema.columns "
                                                    "where table_schema = current_schema() and table_name = ? "
                                                    "order by ordinal_position"),
                                {table_});
        while (q.next()) {
            const QString type = q.value(1).toString();
            ColumnLimit limit;
            limit.maxLength = q.value(2).toInt();
            if (type == QLatin1String("numeric") || type.endsWith(QLatin1String("int")) || type == QLatin1String("integer")) {
                limit.precision = q.value(3).toInt();
                limit.scale = q.value(4).toInt();
            }
            limit.isDate = type.startsWith(QLatin1String("timestamp")) || type == QLatin1String("date");
            columnLimits_.insert(q.value(0).toString().toLower(), limit);
            const bool numeric = type == QLatin1String("numeric") || type == QLatin1String("integer")
                                 || type == QLatin1String("smallint") || type == QLatin1String("bigint")
                                 || type == QLatin1String("double precision") || type == QLatin1String("real");
            tableColumns_.insert(q.value(0).toString().toLower(), {q.value(0).toString(), numeric});
        }
        // The drawn key is no cell of the source: a row refused for it names the key by
        // the list's own caption.
        const QVariant caption = ScalarQuery(db_,
                                             QStringLiteral("select SqCFieldName from XTSqlField where DataNo = ? "
                                                            "and lower(SqFieldName) = lower(?) order by SerialNo limit 1"),
                                             {QString::fromLatin1(kind_.dataNo), QString::fromLatin1(kind_.keyField)});
        keyCaption_ = caption.toString().trimmed().isEmpty() ? QString::fromLatin1(kind_.keyField)
                                                             : TranslateText(caption.toString().trimmed());
        keyLimit_ = columnLimits_.value(QString::fromLatin1(kind_.keyField).toLower()).maxLength;
    }

    // Why a drawn key may not be used, empty when it may. Each key is the one before it
    // plus one: past the last serial of the width it would carry into the organisation
    // code (another organisation's key) or grow a digit, and a key longer than its
    // column would not be stored as drawn.
    QString keyRefusal(const QString& key) const
    {
        if (keysPastColumn_)
            return bracketed(keyCaption_) + tr8("内容太长") + tr8("，最多%1个字符").arg(keyLimit_);
        const int prefix = int(firstKey_.size()) - kind_.keyWidth;
        if (key.size() != firstKey_.size() || QStringView(key).left(prefix) != QStringView(firstKey_).left(prefix))
            return bracketed(keyCaption_) + tr8("编号已用完") + tr8("，最多%1位").arg(kind_.keyWidth);
        if (keyLimit_ > 0 && key.size() > keyLimit_)
            return bracketed(keyCaption_) + tr8("内容太长") + tr8("，最多%1个字符").arg(keyLimit_);
        return {};
    }

    int sourceIndex(const QString& name) const
    {
        for (int i = 0; i < rows_.columns.size(); ++i)
            if (rows_.columns.at(i) == name)
                return i;
        for (int i = 0; i < rows_.columns.size(); ++i)
            if (rows_.columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    // The columns of the insert: the mapped ones, the numbers of mapped names, the
    // defaults of cards, and what the import fills itself (change number, parent,
    // automatic code, key); with the captions and limits a failed row is named by.
    void planColumns()
    {
        // Columns the import fills itself are not taken from the source.
        QStringList own = {QString::fromLatin1(kind_.keyField), QStringLiteral("DownLogNo")};
        if (isCategory(kind_))
            own << QStringLiteral("ParentNo") << QStringLiteral("AutoCode");
        QSet<QString> taken;
        for (const ImportPair& p : pairs_) {
            const int src = sourceIndex(p.source);
            if (src < 0)
                continue;
            if (same(p.dest, kind_.nameField) && nameSource_ < 0)
                nameSource_ = src;
            const NameLookup* lookup = nullptr;
            for (const NameLookup& l : kLookups)
                if (same(p.dest, l.nameField) && QLatin1String(l.table) == QLatin1String(kind_.table))
                    lookup = &l;
            if (lookup) {
                bool already = false;
                for (const ActiveLookup& a : lookups_)
                    already = already || a.def == lookup;
                if (!already)
                    lookups_ << ActiveLookup{lookup, src, {}};
                continue;
            }
            const auto it = tableColumns_.constFind(p.dest.toLower());
            if (it == tableColumns_.cend() || taken.contains(p.dest.toLower()))
                continue;
            bool isOwn = false;
            for (const QString& o : own)
                isOwn = isOwn || o.compare(p.dest, Qt::CaseInsensitive) == 0;
            if (isOwn)
                continue;
            taken.insert(p.dest.toLower());
            columns_ << Column{it->first, src, it->second, Column::Mapped, -1};
        }
        for (int i = 0; i < lookups_.size(); ++i) {
            const auto c = tableColumns_.value(QString::fromLatin1(lookups_[i].def->numberField).toLower());
            columns_ << Column{c.first, -1, false, Column::Number, i};
        }
        if (isCards(kind_)) {
            // A card without type, sales type or discount gets the ordinary card's.
            for (auto [field, role] : {std::pair{"CardType", Column::CardType}, std::pair{"SalesType", Column::SalesType},
                                       std::pair{"Discount", Column::Discount}})
                if (!taken.contains(QString::fromLatin1(field).toLower()))
                    columns_ << Column{tableColumns_.value(QString::fromLatin1(field).toLower()).first, -1,
                                       role == Column::Discount, role, -1};
        }
        if (tableColumns_.contains(QStringLiteral("downlogno")))
            columns_ << Column{tableColumns_.value(QStringLiteral("downlogno")).first, -1, true, Column::DownLog, -1};
        if (isCategory(kind_)) {
            columns_ << Column{tableColumns_.value(QStringLiteral("parentno")).first, -1, true, Column::Parent, -1};
            columns_ << Column{tableColumns_.value(QStringLiteral("autocode")).first, -1, false, Column::AutoCode, -1};
        }
        columns_ << Column{tableColumns_.value(QString::fromLatin1(kind_.keyField).toLower()).first, -1, false,
                           Column::Key, -1};

        QStringList marks;
        for (const Column& c : columns_) {
            quotedNames_ << QuoteIdent(c.name);
            marks << QStringLiteral("?");
            plainNames_ << c.name;
            const int source = c.role == Column::Number ? lookups_.at(c.lookup).source : c.source;
            captions_ << (c.role == Column::Key ? keyCaption_
                          : source >= 0 && source < rows_.columns.size() ? rows_.columns.at(source) : c.name);
            limits_ << columnLimits_.value(c.name.toLower());
        }
        insert_ = QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(QuoteIdent(table_), quotedNames_.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    }

    // Keys and change numbers are drawn under the table's record lock, as an editor's
    // save draws them.
    void startNumbers()
    {
        LockRecordNumbers(db_, table_);
        const NumberResult firstKey = NextSerialCode(session_, table_, QString::fromLatin1(kind_.keyField), kind_.keyWidth);
        // An organisation code that leaves no room for a serial in the key column draws
        // nothing: every row is refused by the key's caption and the column's limit.
        keysPastColumn_ = firstKey.failure == NumberingFailure::KeyPastColumn;
        if (!firstKey.ok() && !keysPastColumn_)
            throw DbError(bracketed(keyCaption_) + tr8("编号已用完") + tr8("，最多%1位").arg(kind_.keyWidth)
                              + QStringLiteral("：") + firstKey.detail,
                          QString(), DbFailure::BusinessRule);
        firstKey_ = firstKey.number;
        firstDownLogNo_ = MaxFieldValue(db_, table_, QStringLiteral("DownLogNo"));
    }

    QString cell(const QVariantList& row, int index) const
    {
        return index >= 0 && index < row.size() ? cellText(row.at(index)) : QString();
    }

    // The source column of the first mapped cell holding a NUL, empty when none does.
    QString nulColumn(const QVariantList& row) const
    {
        for (const ImportPair& p : pairs_)
            if (const int src = sourceIndex(p.source); src >= 0 && cell(row, src).contains(QChar(0)))
                return p.source;
        return {};
    }

    // A category made at the top level for a name that is missing: a row of its tree,
    // which the operator must be allowed to add to (asked once per tree).
    QString createCategory(const NameLookup& def, const QString& text)
    {
        const QString tree = QString::fromLatin1(def.treeModule);
        if (!treesAllowed_.contains(tree)) {
            RequireRight(session_, tree, QStringLiteral("bAdd"));
            treesAllowed_.insert(tree);
        }
        const NumberResult code = NextSerialCode(session_, def.lookupTable, def.numberField, 4);
        if (code.failure == NumberingFailure::KeyPastColumn)
            throw DbError(KeyPastColumnText(code.detail.toInt()), QString(), DbFailure::BusinessRule);
        if (!code.ok())
            throw DbError(tr8("编号已用完") + QStringLiteral("：") + code.detail, QString(), DbFailure::BusinessRule);
        ExecStatement(db_,
                      QStringLiteral("insert into %1 (%2, %3, %4, ParentNo, AutoCode) values (?, ?, ?, 0, ?)")
                          .arg(QuotedTable(db_, def.lookupTable), QuotedColumn(db_, def.lookupTable, def.numberField),
                               QuotedColumn(db_, def.lookupTable, def.codeField),
                               QuotedColumn(db_, def.lookupTable, def.nameField)),
                      {code.number, code.number, text, code.number});
        return code.number;
    }

    // The insert's values of a row, as texts (null where empty).
    QVariantList rowValues(const QVariantList& row, const QString& key, int downLogNo, const QStringList& numbers) const
    {
        static const QVariant nullValue{QMetaType::fromType<QString>()};
        QVariantList values;
        values.reserve(columns_.size());
        for (const Column& c : columns_) {
            QString text;
            switch (c.role) {
            case Column::Mapped:
                text = cell(row, c.source);
                if (isCards(kind_) && same(c.name, "CardType") && text.trimmed().isEmpty())
                    text = QStringLiteral("普通会员卡");
                else if (isCards(kind_) && same(c.name, "SalesType") && text.trimmed().isEmpty())
                    text = QStringLiteral("固定折扣");
                else if (isCards(kind_) && same(c.name, "Discount")
                         && (text.trimmed().isEmpty() || text.trimmed().toDouble() == 0))
                    text = QStringLiteral("100");
                break;
            case Column::Number: text = numbers.at(c.lookup); break;
            case Column::DownLog: text = QString::number(downLogNo); break;
            case Column::Parent: text = QStringLiteral("0"); break;
            case Column::AutoCode:
            case Column::Key: text = key; break;
            case Column::CardType: text = QStringLiteral("普通会员卡"); break;
            case Column::SalesType: text = QStringLiteral("固定折扣"); break;
            case Column::Discount: text = QStringLiteral("100"); break;
            }
            if (c.numeric && text.trimmed().isEmpty())
                text = QStringLiteral("0");
            values << (text.isEmpty() ? nullValue : QVariant(text));
        }
        return values;
    }

    void logImported(int r)
    {
        // Said to have been imported only once the whole import is kept (logNothingKept).
        passed_ << std::pair{int(result_.log.size()), std::pair{rowNumbers_.at(r), cell(rows_.rows.at(r), nameSource_)}};
        result_.log << QStringLiteral("【") + cell(rows_.rows.at(r), nameSource_) + QStringLiteral("】") + tr8("导入")
                           + QLatin1Char(' ') + tr8("成功") + QStringLiteral("！");
    }

    void reportProgress(int r)
    {
        if (progress_ && (r % 200 == 0 || r + 1 == total_))
            progress_(r + 1, total_);
    }

    // The numbers of every name the rows map, found by one statement per lookup (the
    // first by number where names repeat, as the row-by-row lookup takes it); missing
    // categories made in the order the rows first name them.
    void resolveLookupsAtOnce()
    {
        for (ActiveLookup& l : lookups_) {
            QStringList texts, lowers;   // the first spelling of each name, in the order met
            QSet<QString> seen;
            for (const QVariantList& row : rows_.rows) {
                const QString text = cell(row, l.source).trimmed();
                if (text.isEmpty())
                    continue;
                const QString lower = text.toLower();
                if (!seen.contains(lower)) {
                    seen.insert(lower);
                    texts << text;
                    lowers << lower;
                }
            }
            if (texts.isEmpty())
                continue;
            QSqlQuery q = ExecQuery(
                db_,
                QStringLiteral("select distinct on (t.i) t.i, l.%1 from unnest(cast(? as text[])) with ordinality t(n, i) "
                               "join %2 l on lower(l.%3) = lower(t.n) order by t.i, l.%1")
                    .arg(QuotedColumn(db_, l.def->lookupTable, l.def->numberField), QuotedTable(db_, l.def->lookupTable),
                         QuotedColumn(db_, l.def->lookupTable, l.def->nameField)),
                {TextArrayLiteral(texts)});
            while (q.next())
                l.known.insert(lowers.at(q.value(0).toInt() - 1), q.value(1).toString());
            if (l.def->create)
                for (int i = 0; i < texts.size(); ++i)
                    if (!l.known.contains(lowers.at(i)))
                        l.known.insert(lowers.at(i), createCategory(*l.def, texts.at(i)));
        }
    }

    // Every row in one COPY and one insert, under a savepoint. False, with nothing
    // written, where a row is bad: one the program refuses itself (a NUL, keys used up)
    // before anything is sent, or any the server refuses.
    bool importAtOnce()
    {
        if (total_ == 0 || !CanCopyRows(db_))
            return false;
        QStringList keys;
        keys.reserve(total_);
        for (int r = 0; r < total_; ++r) {
            keys << (r == 0 ? firstKey_ : IncrementDigits(keys.last()));
            if (!keyRefusal(keys.last()).isEmpty() || !nulColumn(rows_.rows.at(r)).isEmpty())
                return false;
        }
        const QString stage = QStringLiteral("import_stage");
        Savepoint sp(db_, QStringLiteral("import_whole"));
        try {
            resolveLookupsAtOnce();
            CopyText data;
            QStringList numbers;
            for (int r = 0; r < total_; ++r) {
                const QVariantList& row = rows_.rows.at(r);
                numbers.clear();
                for (const ActiveLookup& l : lookups_) {
                    const QString text = cell(row, l.source).trimmed();
                    numbers << (text.isEmpty() ? QString() : l.known.value(text.toLower()));
                }
                for (const QVariant& v : rowValues(row, keys.at(r), firstDownLogNo_ + r + 1, numbers)) {
                    if (v.isNull())
                        data.null();
                    else
                        data.value(v.toString());
                }
                data.endRow();
                reportProgress(r);
            }
            // The staging table takes the destination's column types, so the COPY reads
            // each cell as the insert would, and the one insert runs every check and
            // trigger of the table.
            const QString columns = quotedNames_.join(QLatin1Char(','));
            ExecPlain(db_, QStringLiteral("create temp table %1 on commit drop as select %2 from %3 with no data")
                               .arg(stage, columns, QuoteIdent(table_)));
            CopyRows(db_, QStringLiteral("copy %1 (%2) from stdin").arg(stage, columns), data);
            ExecPlain(db_, QStringLiteral("insert into %1 (%2) select %2 from %3").arg(QuoteIdent(table_), columns, stage));
            ExecPlain(db_, QStringLiteral("drop table %1").arg(stage));
            sp.release();
        } catch (const DbError& e) {
            if (e.kind() == DbFailure::ConnectionLost)
                throw;
            sp.rollback();
            for (ActiveLookup& l : lookups_)
                l.known.clear();
            return false;
        }
        for (int r = 0; r < total_; ++r)
            logImported(r);
        return true;
    }

    // The number of a mapped name for a row: known already, found, or a category made
    // (noted in created, to be forgotten when the row fails).
    QString lookupNumber(int i, const QString& text, QList<std::pair<int, QString>>& created)
    {
        ActiveLookup& l = lookups_[i];
        if (text.isEmpty())
            return {};
        const QString lower = text.toLower();
        const auto known = l.known.constFind(lower);
        if (known != l.known.cend())
            return *known;
        QString number;
        const QVariant found =
            ScalarQuery(db_,
                        QStringLiteral("select %1 from %2 where lower(%3) = lower(?) order by %1 limit 1")
                            .arg(QuotedColumn(db_, l.def->lookupTable, l.def->numberField),
                                 QuotedTable(db_, l.def->lookupTable), QuotedColumn(db_, l.def->lookupTable, l.def->nameField)),
                        {text});
        if (found.isValid() && !found.isNull()) {
            number = found.toString();
        } else if (l.def->create) {
            number = createCategory(*l.def, text);
            created << std::pair{i, lower};
        }
        if (!number.isEmpty())
            l.known.insert(lower, number);
        return number;
    }

    // Each row under a savepoint of its own: a bad row is rolled back alone and named
    // with its reason, the rest go on, so the log names every bad row at once.
    void importRowByRow()
    {
        QString key;
        int downLogNo = firstDownLogNo_;
        for (int r = 0; r < total_; ++r) {
            const QVariantList& row = rows_.rows.at(r);
            const int rowNumber = rowNumbers_.at(r);
            key = key.isEmpty() ? firstKey_ : IncrementDigits(key);
            ++downLogNo;
            QList<std::pair<int, QString>> created;   // categories this row made
            Savepoint sp(db_, QStringLiteral("import_row"));
            QVariantList values;
            try {
                if (const QString refusal = keyRefusal(key); !refusal.isEmpty())
                    throw DbError(refusal, QString(), DbFailure::BusinessRule);
                // A cell holding a NUL is refused by the source column's name, before any lookup.
                if (const QString nul = nulColumn(row); !nul.isEmpty())
                    throw DbError(NulFieldText(nul), QString(), DbFailure::BusinessRule);
                QStringList numbers;
                for (int i = 0; i < lookups_.size(); ++i)
                    numbers << lookupNumber(i, cell(row, lookups_.at(i).source).trimmed(), created);
                values = rowValues(row, key, downLogNo, numbers);
                ExecStatement(db_, insert_, values);
                sp.release();
                logImported(r);
            } catch (const DbError& e) {
                if (e.kind() == DbFailure::ConnectionLost)
                    throw;
                sp.rollback();
                for (const auto& [i, lower] : created)
                    lookups_[i].known.remove(lower);
                result_.failedRows << rowNumber;
                result_.log << QStringLiteral("【") + cell(row, nameSource_) + QStringLiteral("】")
                                   + tr8("第%1行").arg(rowNumber) + QLatin1Char(' ') + tr8("导入") + QLatin1Char(' ')
                                   + tr8("失败") + QStringLiteral("！") + QStringLiteral("\r\n      ") + tr8("失败原因")
                                   + QStringLiteral("：") + ImportFailedReason(e, captions_, plainNames_, values, limits_);
            }
            reportProgress(r);
        }
    }

    // Some row failed: the rows that went in are not kept either, and the log says so.
    void logNothingKept()
    {
        for (const auto& [line, row] : passed_)
            result_.log[line] = QStringLiteral("【") + row.second + QStringLiteral("】") + tr8("第%1行").arg(row.first)
                                + QLatin1Char(' ') + tr8("数据无误，因其他行失败未导入");
        QStringList numbers;
        for (int n : result_.failedRows)
            numbers << QString::number(n);
        result_.log << QStringLiteral("--------------")
                           + tr8("有%1行导入失败，全部数据未导入，请修改后重新导入").arg(result_.failedRows.size())
                           + QStringLiteral("（") + tr8("行号") + QStringLiteral("：") + numbers.join(QStringLiteral(", "))
                           + QStringLiteral("）------------");
    }

    const Session& session_;
    const QSqlDatabase& db_;
    const ImportKind& kind_;
    ImportRows rows_;   // the rows to import: the blank ones dropped once the mapping is known
    const QList<ImportPair>& map_;
    const std::function<void(int, int)>& progress_;
    int total_;
    QVector<int> rowNumbers_;   // the number the clerk sees of each row kept
    int skipped_ = 0;           // blank rows passed over

    ImportResult result_;
    QList<ImportPair> pairs_;
    QString table_;
    QHash<QString, std::pair<QString, bool>> tableColumns_;   // lower name -> spelling, numeric
    QHash<QString, ColumnLimit> columnLimits_;                // lower name -> what it takes
    QList<ActiveLookup> lookups_;
    QSet<QString> treesAllowed_;   // category trees the operator may add to, once asked
    QList<Column> columns_;
    int nameSource_ = -1;
    QStringList quotedNames_, plainNames_, captions_;   // a failed row names its cells by the source's titles
    QList<ColumnLimit> limits_;
    QString insert_;
    QString firstKey_;
    bool keysPastColumn_ = false;   // the organisation code leaves the key column no room
    QString keyCaption_;   // the list's caption of the key column
    int keyLimit_ = 0;     // characters the key column takes, 0 without a limit
    int firstDownLogNo_ = 0;
    QList<std::pair<int, std::pair<int, QString>>> passed_;   // log line, row number and name of a row that went in
};

} // namespace

ImportResult ImportService::run(const Session& session, const ImportKind& kind, const ImportRows& rows,
                                const QList<ImportPair>& map, const std::function<void(int, int)>& progress)
{
    RequireRight(session, QString::fromLatin1(kind.listModule), QStringLiteral("bAdd"));
    return ImportRun(session, kind, rows, map, progress).run();
}
