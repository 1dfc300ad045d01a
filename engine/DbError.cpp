/*
 * Sorts a database failure into a DbFailure kind and wraps it in a DbError that carries the
 * message, SQLSTATE and kind together. The SQLSTATE is tried first; only when it names no kind do
 * the driver's error type and then words in the error text decide. DbError settles its kind when
 * it is built, so code that catches it needs no access to the failed query. The
 * IsColumnsChangedError overloads form a separate test on state and wording that does not look at
 * the kind. The save texts at the end turn a caught DbError into words for the user.
 */
#include "DbError.h"

#include "FailureText.h"
#include "Language.h"

DbFailure ClassifySqlState(const QString& s)
{
    if (s.isEmpty())
        return DbFailure::None;
    if (s == QLatin1String("23505"))
        return DbFailure::DuplicateKey;
    if (s == QLatin1String("23503"))
        return DbFailure::StillReferenced;
    if (s == QLatin1String("23502"))
        return DbFailure::NotNull;
    if (s == QLatin1String("22001"))
        return DbFailure::TooLong;
    if (s == QLatin1String("22003"))
        return DbFailure::Overflow;
    // Class 08 is taken whole, but only three codes of class 57: a cancelled statement (57014)
    // leaves the session usable and must not count as a lost connection.
    if (s.startsWith(QLatin1String("08")) || s == QLatin1String("57P01") || s == QLatin1String("57P02")
        || s == QLatin1String("57P03"))
        return DbFailure::ConnectionLost;
    if (s == QLatin1String("40P01") || s == QLatin1String("40001"))
        return DbFailure::Conflict;
    if (s.startsWith(QLatin1String("42")))
        return DbFailure::Syntax;
    // Our own functions raise with SQLSTATEs of class BR (business rule).
    if (s.startsWith(QLatin1String("BR")))
        return DbFailure::BusinessRule;
    return DbFailure::Other;
}

DbFailure ClassifySqlError(const QSqlError& e)
{
    if (!e.isValid())
        return DbFailure::None;
    const DbFailure byState = ClassifySqlState(e.nativeErrorCode());
    // A state with a kind of its own settles the matter. An empty or unlisted one goes on to the
    // checks below, so "server closed the connection" without any state still ends as
    // ConnectionLost.
    if (byState != DbFailure::None && byState != DbFailure::Other)
        return byState;
    if (e.type() == QSqlError::ConnectionError)
        return DbFailure::ConnectionLost;
    const QString text = e.databaseText() + e.driverText();
    if (text.contains(QLatin1String("server closed the connection"))
        || text.contains(QLatin1String("no connection to the server"))
        || text.contains(QLatin1String("terminating connection")))
        return DbFailure::ConnectionLost;
    // The error is valid here, so None would be misleading; a missing state becomes Other.
    return byState == DbFailure::None ? DbFailure::Other : byState;
}

bool IsColumnsChangedError(const QString& sqlState, const QString& message)
{
    // In the server's words: the program's own refusal of a name the catalogue lacks
    // now ("【名称】不存在", ModuleMeta) carries the same states and is no change.
    if (sqlState == QLatin1String("42703") || sqlState == QLatin1String("42P01"))
        return message.contains(QLatin1String("does not exist"));
    // 42804 covers type mismatches in expressions too, such as a WHERE that is not boolean, so the
    // wording has to show that a column is meant.
    if (sqlState == QLatin1String("42804"))
        return message.contains(QLatin1String(" is of type "));
    // 0A000 stands for any unsupported feature, hence the check of the message.
    return sqlState == QLatin1String("0A000") && message.contains(QLatin1String("cached plan must not change result type"));
}

bool IsColumnsChangedError(const QSqlError& e)
{
    return IsColumnsChangedError(e.nativeErrorCode(), e.databaseText());
}

namespace {
QString textOf(const QSqlError& e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.driverText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    return t;
}
} // namespace

DbError::DbError(const QString& message, const QString& sqlState, DbFailure kind)
    : std::runtime_error(message.toStdString()), message_(message), sqlState_(sqlState), kind_(kind)
{
}

namespace {
// A statement that fails with no error recorded at all never reached a server: the
// driver closes a connection the server dropped and from then on says nothing.
DbFailure KindOf(const QSqlError& e)
{
    const DbFailure kind = ClassifySqlError(e);
    return kind == DbFailure::None ? DbFailure::ConnectionLost : kind;
}

QString MessageOf(const QSqlError& e)
{
    // The substitute text needs both a blank text and an invalid error. A valid error without text
    // keeps its empty message.
    const QString t = textOf(e);
    return t.isEmpty() && ClassifySqlError(e) == DbFailure::None ? QStringLiteral("no connection to the server") : t;
}
} // namespace

DbError::DbError(const QSqlError& e)
    : DbError(MessageOf(e), e.nativeErrorCode(), KindOf(e))
{
}

bool IsColumnsChangedError(const DbError& e)
{
    return IsColumnsChangedError(e.sqlState(), e.message());
}

QString DuplicateBillNoText()
{
    return TranslateText(QStringLiteral("保存失败")) + TranslateText(QStringLiteral("！"))
           + TranslateText(QStringLiteral("出错原因")) + TranslateText(QStringLiteral("：【"))
           + TranslateText(QStringLiteral("单号")) + TranslateText(QStringLiteral("】"))
           + TranslateText(QStringLiteral("已存在")) + TranslateText(QStringLiteral("."));
}

QString SaveFailureText(const DbError& error)
{
    // An empty context has no captions or line number, so a column is shown under its database
    // name and no line is mentioned.
    return SaveFailureText(error, FailureContext());
}
