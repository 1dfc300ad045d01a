#include "FailureText.h"

#include "Language.h"

#include <QRegularExpression>

namespace {

QString SaveFailed(const QString& reason)
{
    return TranslateText(QStringLiteral("保存失败")) + QStringLiteral("！") + TranslateText(QStringLiteral("出错原因"))
           + QStringLiteral("：") + reason;
}

QString DeleteFailed(const QString& reason)
{
    return TranslateText(QStringLiteral("删除失败")) + QStringLiteral("！") + TranslateText(QStringLiteral("出错原因"))
           + QStringLiteral("：") + reason;
}

QString Bracketed(const QString& caption)
{
    return QStringLiteral("【") + caption + QStringLiteral("】");
}

QString CaptionOf(const FailureContext& c, const QString& column)
{
    const auto it = c.captions.constFind(column.toLower());
    return it != c.captions.constEnd() ? TranslateText(*it) : column;
}

// A column is named in the key text of a unique index ("lower((barcode)::text)").
QString ColumnOfKeyText(QString key)
{
    key.remove(QRegularExpression(QStringLiteral("::[a-z ]+")));
    static const QRegularExpression ident(QStringLiteral("([A-Za-z_][A-Za-z0-9_]*)\\s*(\\()?"));
    QString found;
    for (auto it = ident.globalMatch(key); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(2).isEmpty())
            found = m.captured(1);
    }
    return found.toLower();
}

// "第3行" before what names a column of a document line.
QString LineText(const FailureContext& c)
{
    return c.line > 0 ? TranslateText(QStringLiteral("第%1行")).arg(c.line) : QString();
}

// A deadlock or serialization failure: the server gave up this work because another
// clerk's, on the same rows, came first. Nothing was kept; doing it again works.
QString ConflictText()
{
    return TranslateText(QStringLiteral("其他用户正在同时处理相同的数据，操作发生冲突，请重试"));
}

// A table's columns changed under the statement (IsColumnsChangedError): the session
// has let go what it kept of them, and doing it again works on the columns as they
// stand now.
QString ColumnsChangedText()
{
    return TranslateText(QStringLiteral("表结构已被其他用户修改，请重试"));
}

namespace {
// A column changed under the statement. A table missing altogether lets the kept names
// go as well (IsColumnsChangedError), but its reason is the server's own.
bool ColumnsChangedUnder(const DbError& e)
{
    return IsColumnsChangedError(e) && e.sqlState() != QLatin1String("42P01");
}
} // namespace

QString PostingFailed(FailedAction action, const QString& reason)
{
    const char* verb = action == FailedAction::Audit           ? "审核"
                       : action == FailedAction::Red           ? "冲红"
                       : action == FailedAction::RecomputeCost ? "重算成本"
                                                               : "反审核";
    return TranslateText(QString::fromUtf8(verb)) + TranslateText(QStringLiteral("失败")) + QStringLiteral("！")
           + TranslateText(QStringLiteral("出错原因")) + QStringLiteral("：") + reason;
}

} // namespace

QString ServerReason(const DbError& e)
{
    QString t = e.message().trimmed();
    const int nl = t.indexOf(QLatin1Char('\n'));
    if (nl >= 0)
        t = t.left(nl).trimmed();
    // The severity as the server spells it, in English or in Chinese (data, never shown).
    static const QRegularExpression severity(QStringLiteral("^(ERROR|FATAL|PANIC|错误|致命错误)\\s*[:：]\\s*")); // no-translation
    t.remove(severity);
    static const QRegularExpression state(QStringLiteral("\\s*\\([0-9A-Z]{5}\\)$"));
    t.remove(state);
    return t.isEmpty() ? e.message() : t;
}

QString FailedColumn(const DbError& e, QString* value)
{
    const QString m = e.message();
    // DETAIL:  Key (brandcode)=(a01) already exists.
    static const QRegularExpression key(QStringLiteral("Key \\((.+)\\)=\\((.*)\\) already exists"));
    if (const auto k = key.match(m); k.hasMatch()) {
        if (value)
            *value = k.captured(2);
        return ColumnOfKeyText(k.captured(1));
    }
    // The barcode check of the goods tables: "duplicate barcode 690...".
    static const QRegularExpression barcode(QStringLiteral("duplicate barcode (\\S+)"));
    if (const auto b = barcode.match(m); b.hasMatch()) {
        if (value)
            *value = b.captured(1);
        return QStringLiteral("barcode");
    }
    // null value in column "storename" of relation "jbstore" ...
    static const QRegularExpression column(QStringLiteral("column \"([^\"]+)\""));
    if (const auto c = column.match(m); c.hasMatch())
        return c.captured(1).toLower();
    return {};
}

QString FailureText(const DbError& e, const FailureContext& c)
{
    // A right the operator lacks, or a set older than the program, reads as the
    // window's own refusal would, alone: the service refused before anything was
    // tried, so nothing failed.
    if (e.sqlState() == QLatin1String(BusinessCode::NoRight) || e.sqlState() == QLatin1String(BusinessCode::OlderSet))
        return e.message();
    if (c.action == FailedAction::Read)
        return TranslateText(QStringLiteral("打开数据")) + TranslateText(QStringLiteral("失败")) + QStringLiteral("！")
               + TranslateText(QStringLiteral("出错原因")) + QStringLiteral("：")
               + (e.kind() == DbFailure::ConnectionLost ? TranslateText(QStringLiteral("与服务器的连接已断开"))
                  : e.kind() == DbFailure::Conflict     ? ConflictText()
                                                         : ServerReason(e));
    if (c.action == FailedAction::Audit || c.action == FailedAction::Red || c.action == FailedAction::UnAudit
        || c.action == FailedAction::RecomputeCost) {
        if (e.kind() == DbFailure::ConnectionLost)
            return PostingFailed(c.action, TranslateText(QStringLiteral("与服务器的连接已断开")));
        if (e.kind() == DbFailure::Conflict)
            return PostingFailed(c.action, ConflictText());
        if (ColumnsChangedUnder(e))
            return PostingFailed(c.action, ColumnsChangedText());
        // A refusal the program raised itself (a stock-out past zero) carries its own
        // words, line breaks included; a server's error gives its primary line.
        const bool ownWords = e.kind() == DbFailure::BusinessRule && !e.message().startsWith(QLatin1String("ERROR"))
                              && !e.message().contains(QRegularExpression(QStringLiteral("\\([0-9A-Z]{5}\\)\\s*$")));
        return PostingFailed(c.action, ownWords ? e.message() : ServerReason(e));
    }
    const bool deleting = c.action == FailedAction::Delete;
    if (!deleting && ColumnsChangedUnder(e))
        return SaveFailed(ColumnsChangedText());
    switch (e.kind()) {
    case DbFailure::DuplicateKey: {
        QString value;
        const QString column = FailedColumn(e, &value);
        if (!c.barcodeField.isEmpty() && column == c.barcodeField.toLower())
            return SaveFailed(Bracketed(TranslateText(QStringLiteral("条码"))) + value
                              + TranslateText(QStringLiteral("已存在")));
        if (!c.codeField.isEmpty() && (column.isEmpty() || column == c.codeField.toLower()))
            return TranslateText(QStringLiteral("保存失败，已存在相同编号"));
        if (!column.isEmpty() && c.captions.contains(column))
            return SaveFailed(Bracketed(CaptionOf(c, column)) + TranslateText(QStringLiteral("已存在")));
        return SaveFailed(ServerReason(e));
    }
    case DbFailure::StillReferenced:
        if (deleting)
            return TranslateText(QStringLiteral("该记录可能已经发生业务关系！不能删除"));
        if (!c.missingGoods.isEmpty())
            return SaveFailed(LineText(c) + TranslateText(QStringLiteral("商品")) + Bracketed(c.missingGoods)
                              + TranslateText(QStringLiteral("不存在")));
        return SaveFailed(ServerReason(e));
    case DbFailure::Overflow:
        if (!c.overflowField.isEmpty())
            return SaveFailed(LineText(c) + Bracketed(CaptionOf(c, c.overflowField))
                              + TranslateText(QStringLiteral("超出范围，最大为")) + c.largestValue);
        return SaveFailed(TranslateText(QStringLiteral("数值超出范围")));
    case DbFailure::NotNull: {
        const QString column = FailedColumn(e);
        if (column.isEmpty())
            return SaveFailed(ServerReason(e));
        return SaveFailed(LineText(c) + Bracketed(CaptionOf(c, column)) + TranslateText(QStringLiteral("不能为空")));
    }
    case DbFailure::TooLong:
        if (!c.tooLongField.isEmpty())
            return SaveFailed(LineText(c) + Bracketed(CaptionOf(c, c.tooLongField)) + TranslateText(QStringLiteral("内容太长"))
                              + (c.tooLongLimit > 0 ? TranslateText(QStringLiteral("，最多%1个字符")).arg(c.tooLongLimit)
                                                    : QString()));
        return SaveFailed(ServerReason(e));
    case DbFailure::ConnectionLost: {
        const QString text = TranslateText(QStringLiteral("与服务器的连接已断开"));
        return deleting ? DeleteFailed(text) : SaveFailed(text);
    }
    case DbFailure::Conflict:
        return deleting ? DeleteFailed(ConflictText()) : SaveFailed(ConflictText());
    case DbFailure::BusinessRule:
        return deleting ? DeleteFailed(ServerReason(e)) : SaveFailed(ServerReason(e));
    case DbFailure::None:
    case DbFailure::Syntax:
    case DbFailure::Other:
        break;
    }
    return deleting ? DeleteFailed(ServerReason(e)) : SaveFailed(ServerReason(e));
}

QString SaveFailureText(const DbError& error, const FailureContext& context)
{
    if (error.kind() == DbFailure::DuplicateKey) {
        // Two lines of one number: the line's number is what clashed, not the document's.
        QString key;
        if (FailedColumn(error, &key) == QLatin1String("serialno"))
            return SaveFailed(Bracketed(TranslateText(QStringLiteral("行号"))) + key.section(QLatin1Char(','), -1).trimmed()
                              + TranslateText(QStringLiteral("已存在")));
        return DuplicateBillNoText();
    }
    FailureContext c = context;
    c.action = FailedAction::Save;
    return FailureText(error, c);
}
