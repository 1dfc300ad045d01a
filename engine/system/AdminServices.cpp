#include "AdminServices.h"

#include "records/CounterStore.h"
#include "Language.h"
#include "ModuleMeta.h"
#include "SqlUtil.h"
#include "UserLog.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

[[noreturn]] void refuse(const QString& text)
{
    throw DbError(text, QString::fromLatin1(BusinessCode::NoRight), DbFailure::BusinessRule);
}

void requireSystemUser(const Session& session)
{
    RequireCurrentSet(session);
    if (!IsSystemUser(session.db, session.operatorCode))
        refuse(OnlySystemUserText());
}

// LIKE pattern that finds the text as it was typed: % _ and \ match themselves.
QString containsPattern(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    t.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    t.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + t + QLatin1Char('%');
}

} // namespace

// ---- rights

QList<ModuleGroupRow> RightsService::childGroups(const QSqlDatabase& db, const QString& parentNo)
{
    QList<ModuleGroupRow> out;
    QSqlQuery q = ExecQuery(db,
                            QStringLiteral("select GroupNo, GropName, AutoCode from XTModuleGroup "
                                           "where coalesce(VisableFlag, 0) = 0 and ParentNo = ? "
                                           "order by SerialNo, AutoCode"),
                            {parentNo});
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return out;
}

QList<GroupModuleRow> RightsService::modules(const QSqlDatabase& db, const QString& groupCode, const QString& userNo)
{
    QList<GroupModuleRow> out;
    QSqlQuery q = ExecQuery(db, QStringLiteral("select ModuleID, ModuleName from P_IniModuleName(?, ?)"),
                            {groupCode, userNo});
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString()});
    return out;
}

QList<GroupRightRow> RightsService::groupRights(const QSqlDatabase& db, const QString& groupCode)
{
    QList<GroupRightRow> out;
    QSqlQuery q = ExecQuery(db,
                            QStringLiteral("select RightTypeNo, RightTypeName, AsRightName, SysFlag "
                                           "from P_GroupRight(?)"),
                            {groupCode.left(4)});
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt()});
    return out;
}

QSet<int> RightsService::heldRights(const QSqlDatabase& db, const QString& userNo, int moduleId)
{
    QSet<int> out;
    QSqlQuery q = ExecQuery(db, QStringLiteral("select RightTypeNo from XTOPRight where UserNo = ? and ModuleId = ?"),
                            {userNo, moduleId});
    while (q.next())
        out.insert(q.value(0).toInt());
    return out;
}

void RightsService::save(const Session& session, const QString& userNo, const QList<int>& moduleIds,
                         const QList<int>& rightTypes)
{
    requireSystemUser(session);
    TransactionGuard tx(session.db);
    for (int moduleId : moduleIds) {
        ExecQuery(session.db, QStringLiteral("delete from XTOPRight where UserNo = ? and ModuleId = ?"),
                  {userNo, moduleId});
        for (int rightType : rightTypes)
            ExecQuery(session.db,
                      QStringLiteral("insert into XTOPRight (UserNo, RightTypeNo, ModuleId) values (?, ?, ?)"),
                      {userNo, rightType, moduleId});
    }
    tx.commit();
}

// ---- operators

OperatorService::PasswordResult OperatorService::changePassword(const Session& session, const QString& oldPassword,
                                                                const QString& newPassword,
                                                                const QString& confirmation)
{
    RequireCurrentSet(session);
    if (!CheckUserPassword(session.db, session.operatorCode, oldPassword))
        return PasswordResult::WrongOldPassword;
    if (newPassword != confirmation)
        return PasswordResult::ConfirmationDiffers;
    TransactionGuard tx(session.db);
    StorePasswordHash(session.db, QStringLiteral("JBUser"), QStringLiteral("UserNo"), session.operatorNo,
                      QStringLiteral("PassWord"), newPassword);
    tx.commit();
    return PasswordResult::Changed;
}

// ---- operation log

LogStatement UserLogService::statement(const LogFilter& f)
{
    LogStatement s;
    QString where = QStringLiteral(" where 1=1");
    QStringList words;
    if (f.begin.isValid()) {
        where += QStringLiteral(" and a.ActionDate >= ?");
        s.values << QDateTime(f.begin, QTime(0, 0));
        words << TranslateText(QStringLiteral("开始日期")) + QLatin1Char(' ') + f.begin.toString(Qt::ISODate);
    }
    if (f.end.isValid()) {
        where += QStringLiteral(" and a.ActionDate < ?");
        s.values << QDateTime(f.end.addDays(1), QTime(0, 0));
        words << TranslateText(QStringLiteral("结束日期")) + QLatin1Char(' ') + f.end.toString(Qt::ISODate);
    }
    const struct {
        const QString& text;
        const char* column;
        const char* caption;
    } likes[] = {{f.computer, "a.Computer", "计算机名"},
                 {f.content, "a.ActionContent", "操作描述"},
                 {f.userCode, "u.UserCode", "用户编号"}};
    for (const auto& l : likes) {
        if (l.text.isEmpty())
            continue;
        where += QStringLiteral(" and %1 ilike ? escape '\\'").arg(QLatin1String(l.column));
        s.values << containsPattern(l.text);
        words << TranslateText(QString::fromUtf8(l.caption)) + QLatin1Char(' ') + l.text;
    }
    s.condition = where;
    s.sql = QStringLiteral("select a.LogNo, a.UserNo, a.ActionDate, a.Computer, a.ActionContent, u.UserCode, u.UserName "
                           "from XTUserLog a left join JBUser u on a.UserNo = u.UserNo")
          + where;
    s.explanation = words.join(QStringLiteral(", "));
    return s;
}

int UserLogService::clear(const Session& session, const LogFilter& filter)
{
    RequireRight(session, QStringLiteral("frmSystemLog"), QStringLiteral("bDelete"));
    const LogStatement s = statement(filter);
    int count = 0;
    {
        TransactionGuard tx(session.db);
        QSqlQuery q = ExecQuery(session.db,
                                QStringLiteral("delete from XTUserLog where LogNo in (select a.LogNo from XTUserLog a "
                                               "left join JBUser u on a.UserNo = u.UserNo")
                                    + s.condition + QLatin1Char(')'),
                                s.values);
        count = q.numRowsAffected();
        tx.commit();
    }
    // The clearing stays on record, after the rows it removed.
    WriteUserLog(session.db, session.operatorNo,
                 TranslateText(QStringLiteral("清除日志")) + QStringLiteral(" [") + s.explanation + QStringLiteral("] ")
                     + QString::number(count));
    return count;
}

// ---- internal messages

void MessageService::send(const Session& session, const QStringList& receivers, const QString& subject,
                          const QString& text)
{
    RequireModuleRight(session, QStringLiteral("frmOASend"));
    TransactionGuard tx(session.db);
    // localtimestamp is the transaction's start: every receiver's row has one send time.
    for (const QString& receiver : receivers)
        ExecQuery(session.db,
                  QStringLiteral("insert into FZOAInfo (SendOperaterID, ReceiveOperaterID, SendTime, SendSubject, "
                                 "SendMsg, Flag) values (?, ?, localtimestamp(0), ?, ?, 0)"),
                  {session.operatorNo, receiver, subject, text});
    tx.commit();
}

QList<OAMessage> MessageService::claim(const QSqlDatabase& db, const QString& operatorNo)
{
    QList<OAMessage> out;
    // A concurrent claim of the same row waits for this one and then finds Flag 1:
    // the conditional update hands each message to one session only.
    // An operator number of digits only matches receivers with the same numeric value
    // ("001" and "1"), as the number is compared as a number.
    const QString no = operatorNo.trimmed();
    bool numeric = !no.isEmpty();
    for (QChar c : no)
        numeric = numeric && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const QString receiver = numeric ? QStringLiteral("ReceiveOperaterID ~ '^\\s*[0-9]+\\s*$' "
                                                      "and trim(ReceiveOperaterID)::numeric = ?::numeric")
                                     : QStringLiteral("ReceiveOperaterID = ?");
    QSqlQuery q = ExecQuery(db,
                            QStringLiteral("with c as (update FZOAInfo set Flag = 1, ReceiveTime = localtimestamp(0) "
                                           "where ")
                                + receiver
                                + QStringLiteral(" and coalesce(Flag, 0) = 0 "
                                           "returning OAID, SendOperaterID, SendTime, SendSubject, SendMsg) "
                                           "select c.OAID, b.UserName, c.SendTime, c.SendSubject, c.SendMsg "
                                           "from c left join JBUser b on c.SendOperaterID = b.UserNo order by c.OAID"),
                            {no});
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toDateTime(), q.value(3).toString(),
                    q.value(4).toString()});
    return out;
}

// ---- system reset

QStringList ResetService::tablesToEmpty(const QSqlDatabase& db, const ResetOptions& o)
{
    QStringList out;
    QSqlQuery q = ExecQuery(db, QStringLiteral("select TableName, coalesce(TType, 0) from XTTables "
                                               "where coalesce(SysDefault, 0) = 0 and TLevel between -3 and 8 "
                                               "order by TLevel desc, TableName"));
    // Base data kept without the opening stock: the opening stock documents go whole.
    const QStringList opening{QStringLiteral("CKInitStoreDetail"), QStringLiteral("CKInitStore")};
    const bool dropOpening = o.keepBase && !o.keepFirst;
    const auto isOpening = [&](const QString& name) { return opening.contains(name, Qt::CaseInsensitive); };
    while (q.next()) {
        const QString name = q.value(0).toString();
        const bool isUser = name.compare(QLatin1String("JBUser"), Qt::CaseInsensitive) == 0;
        if (o.keepBase && q.value(1).toInt() == 1 && !isUser && !(dropOpening && isOpening(name)))
            continue;
        if (o.keepUsers && isUser)
            continue;
        const QString table = CatalogTableName(db, name);
        if (!table.isEmpty() && !out.contains(table))
            out << table;   // a name that is no table of the set is passed over
    }
    if (dropOpening) {
        // Emptied whether or not the catalogue lists them.
        for (const QString& name : opening) {
            const QString table = CatalogTableName(db, name);
            if (!table.isEmpty() && !out.contains(table))
                out << table;
        }
    }
    return out;
}

QStringList ResetService::reset(const Session& session, const ResetOptions& o)
{
    requireSystemUser(session);
    const QSqlDatabase& db = session.db;
    QStringList tables;
    for (int attempt = 1;; ++attempt) {
        TransactionGuard tx(db);
        tables = tablesToEmpty(db, o);
        QStringList quoted;
        for (const QString& t : tables)
            quoted << QuoteIdent(t);
        // A save on another workstation touches documents and base tables in its own
        // order: rather than hold some tables while it waits for the rest (and
        // deadlock with that save), the reset lets go after a short wait and tries
        // again, until it holds them all at once. The tables are emptied by TRUNCATE,
        // which needs them alone (readers too): the lock is taken in that mode at once,
        // so the reset never waits for a reader while holding the rest.
        try {
            ExecPlain(db, QStringLiteral("set local lock_timeout = '300ms'"));
            if (!quoted.isEmpty())
                ExecPlain(db, QStringLiteral("lock table ") + quoted.join(QStringLiteral(", "))
                                  + QStringLiteral(" in access exclusive mode"));
            ExecPlain(db, QStringLiteral("set local lock_timeout = 0"));
        } catch (const DbError& e) {
            const bool busy = e.sqlState() == QLatin1String("55P03") || e.sqlState() == QLatin1String("40P01");
            if (!busy || attempt >= 1000)
                throw;
            continue;   // the guard rolls back and lets go of what was locked
        }
        // One TRUNCATE empties them all: it reads no row and fires no row trigger (the
        // in-use refusals of rows that name each other have nothing to refuse when both
        // sides go), and it costs the same however many rows the set holds. PostgreSQL
        // refuses it while a table outside the list refers to one in it (a table of the
        // firm's own beside the set's): then the rows are deleted one table after the
        // other, which fails only where such a table still holds a reference.
        if (!quoted.isEmpty()) {
            Savepoint sp(db, QStringLiteral("reset_truncate"));
            try {
                ExecPlain(db, QStringLiteral("truncate ") + quoted.join(QStringLiteral(", ")));
                sp.release();
            } catch (const DbError& e) {
                if (e.sqlState() != QLatin1String("0A000"))
                    throw;
                sp.rollback();
                ExecPlain(db, QStringLiteral("select set_config('brimtek.emptying', 'on', true)"));
                for (const QString& q : quoted)
                    ExecPlain(db, QStringLiteral("delete from ") + q);
                ExecPlain(db, QStringLiteral("select set_config('brimtek.emptying', 'off', true)"));
            }
        }

        if (o.keepBase) {
            // The running figures go back to nothing, or to the opening values where
            // those are kept. Each table is written once, and only the rows whose
            // figures differ: the rows come out as writing every row would leave them,
            // without a new version of every goods row and its cost trigger each time.
            const bool first = o.keepFirst;
            const auto zero = [&](const QString& table, const QList<std::pair<const char*, const char*>>& columns) {
                QStringList sets, names, values;
                for (const auto& [column, value] : columns) {
                    if (qstrcmp(column, value) == 0)
                        continue;   // a column that keeps its value
                    sets << QString::fromLatin1(column) + QStringLiteral(" = ") + QString::fromLatin1(value);
                    names << QString::fromLatin1(column);
                    values << QString::fromLatin1(value);
                }
                ExecPlain(db, QStringLiteral("update %1 set %2 where (%3) is distinct from (%4)")
                                  .arg(table, sets.join(QStringLiteral(", ")), names.join(QStringLiteral(", ")),
                                       values.join(QStringLiteral(", "))));
            };
            zero(QStringLiteral("JBClient"), {{"AdvanceAmount", "0"},
                                              {"NeedRecive", first ? "PreAmount" : "0"},
                                              {"SaleAmount", "0"},
                                              {"SplusAmount", "0"},
                                              {"SaleCount", "0"},
                                              {"PreAmount", first ? "PreAmount" : "0"}});
            zero(QStringLiteral("JBSupplier"), {{"AdvanceAmount", "0"},
                                                {"NeedPay", first ? "PreAmount" : "0"},
                                                {"BuyAmount", "0"},
                                                {"SplusAmount", "0"},
                                                {"BuyCount", "0"},
                                                {"PreAmount", first ? "PreAmount" : "0"}});
            zero(QStringLiteral("JBBill"),
                 {{"BillDate", "null"}, {"BillLine", "null"}, {"BillCount", "null"}, {"OrderNo", "null"}});
            zero(QStringLiteral("JBAccountDetail"),
                 {{"Amount", first ? "BeginAmount" : "0"}, {"BeginAmount", first ? "BeginAmount" : "0"}});
            zero(QStringLiteral("JBBank"),
                 {{"NowAmount", first ? "BeginAmount" : "0"}, {"BeginAmount", first ? "BeginAmount" : "0"}});
            zero(QStringLiteral("JBGoods"), {{"CostPrice", "0"}, {"LastBuyPrice", "0"}, {"LastBuyDate", "null"}});
            if (first) {
                // The audited opening stock is posted again, at its cost price: one line
                // per goods, store and price, in goods and store order, posted together
                // (P_PostStockLines: the cost and stock a line at a time would leave).
                // The price orders lines of one goods and store, so the four arrays
                // stay line for line.
                ExecPlain(db, QStringLiteral(
                    "select p.FailedLine from (select "
                    "array_agg(s.GoodsNo order by s.GoodsNo, s.StoreNo, s.CKPrice) as g, "
                    "array_agg(s.StoreNo order by s.GoodsNo, s.StoreNo, s.CKPrice) as st, "
                    "array_agg(s.Quantity order by s.GoodsNo, s.StoreNo, s.CKPrice) as q, "
                    "array_agg(s.CKPrice order by s.GoodsNo, s.StoreNo, s.CKPrice) as pr "
                    "from (select a.GoodsNo, sum(coalesce(a.Quantity, 0)) as Quantity, "
                    "coalesce(a.StoreNo, b.StoreNo) as StoreNo, a.CKPrice "
                    "from CKInitStoreDetail a join CKInitStore b on a.OrderNo = b.OrderNo "
                    "where coalesce(b.CheckFlag, 0) = 1 "
                    "group by a.GoodsNo, coalesce(a.StoreNo, b.StoreNo), a.CKPrice) s) l "
                    "cross join lateral P_PostStockLines(l.g, l.st, l.q, l.pr, true, 0, 0) p"));
            }
        } else {
            ExecPlain(db, QStringLiteral("select P_SeedAccountRows()"));
        }
        if (!o.keepUsers)
            ExecQuery(db, QStringLiteral("insert into JBUser (UserNo, UserCode, UserName, PassWord, SystemFlag, StopFlag) "
                                         "values ('001', '001', '系统管理员', HashPassword(''), 1, 0) "
                                         "on conflict do nothing"));
        tx.commit();
        break;
    }
    if (!o.keepBase && session.options.accountNo != 0) {
        // The organisation code went with JBOrgan: the registry forgets it too.
        ScopedConnection registry(db, session.options.registryDb);
        if (registry.open())
            ExecQuery(registry.db(), QStringLiteral("update AccountInfo set OrgDptNo = '' where AccountNo = ?"),
                      {session.options.accountNo});
    }
    return tables;
}
