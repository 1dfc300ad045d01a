#include "UserLog.h"

#include "Language.h"
#include "ModuleMeta.h"
#include "SqlUtil.h"

#include <QRegularExpression>
#include <QSysInfo>

QString GetLocalComputerName()
{
    QString name;
    try {
        name = QSysInfo::machineHostName();
    } catch (...) {
        return QStringLiteral("127.0.0.1");
    }
    if (name.trimmed().isEmpty())
        return TranslateText(QStringLiteral("未知计算机"));
    return name;
}

DbFailure WriteUserLog(const QSqlDatabase& db, const QString& operatorNo, const QString& text)
{
    try {
        if (!db.isValid())
            return DbFailure::ConnectionLost;
        // The server's time, taken in the statement itself: one round trip per entry (a
        // window writes one each time it opens and closes).
        ExecQuery(db,
                  QStringLiteral("Insert Into XTUserLog(UserNo,ActionDate,Computer,ActionContent) "
                                 "values(?,localtimestamp,?,?)"),
                  {operatorNo, GetLocalComputerName(), text});
        return DbFailure::None;
    } catch (const DbError& e) {
        return e.kind() == DbFailure::None ? DbFailure::Other : e.kind();
    } catch (...) {
        return DbFailure::Other;
    }
}

QString EnterLogLine(const QString& moduleName)
{
    return TranslateText(QStringLiteral("进入")) + QStringLiteral(" [") + moduleName + QStringLiteral("]");
}

QString ExitLogLine(const QString& moduleName)
{
    return TranslateText(QStringLiteral("退出")) + QStringLiteral(" [") + moduleName + QStringLiteral("]");
}

QString LogLineForDisplay(const QString& line)
{
    if (TranslationLanguage() == 0 || line.isEmpty())
        return line;
    // Only whole texts of the table: a part typed by a clerk stays as it stands.
    auto own = [](const QString& text) {
        const QString english = LookupTranslation(text, 1);
        return english.isEmpty() ? text : english;
    };
    const QString whole = LookupTranslation(line, 1);
    if (!whole.isEmpty())
        return whole;
    // "action [window] rest": the action and the window's caption each have their pair.
    static const QRegularExpression bracketed(QStringLiteral("^(\\S+) \\[([^\\]]*)\\](.*)$"));
    if (const auto m = bracketed.match(line); m.hasMatch())
        return own(m.captured(1)) + QStringLiteral(" [") + own(m.captured(2)) + QStringLiteral("]") + m.captured(3);
    // "action name": a set's or a document's own name stays as it was typed.
    const int blank = line.indexOf(QLatin1Char(' '));
    if (blank > 0) {
        const QString action = LookupTranslation(line.left(blank), 1);
        if (!action.isEmpty())
            return action + line.mid(blank);
    }
    return line;
}
