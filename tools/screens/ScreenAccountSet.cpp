/*
 * Creates a scratch registry and account set, connects to the latter and points the global
 * database names at them; the destructor closes the connection and sets the registry name back. A
 * failed connection or statement clears ok_ and prints to stderr. LogInForBaseData comes after
 * construction, which begins with a login reset.
 */
#include "ScreenAccountSet.h"

#include "DbError.h"
#include "Globals.h"
#include "SqlUtil.h"

#include <QSqlError>
#include <cstdio>

namespace screens {

ScreenAccountSet::ScreenAccountSet()
    : dm_(std::make_unique<TDMFM>()), boxes_(std::make_unique<RecordingMessageBoxes>())
{
    ResetLoginState();
    registryDb = scratch_.freshRegistry();
    GRegistryDBName = registryDb;
    accountDb = scratch_.freshAccountSet();
    ok_ = scratchsets::Connect(db(), accountDb);
    if (!ok_)
        std::fprintf(stderr, "no account set: %s\n", qPrintable(db().lastError().text()));
    GDBName = accountDb;
}

ScreenAccountSet::~ScreenAccountSet()
{
    // The connection belongs to dm_, so it is closed before dm_ goes.
    db().close();
    boxes_.reset();
    dm_.reset();
    GRegistryDBName = QStringLiteral("msdb");
}

void ScreenAccountSet::exec(const char* sql)
{
    try {
        ExecPlain(db(), QString::fromUtf8(sql));
    } catch (const DbError& e) {
        ok_ = false;
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
    }
}

void LogInForBaseData()
{
    GOrgDptNo = QStringLiteral("1111");
    GOperatorNo = QStringLiteral("001");
    GOperatorCode = QStringLiteral("001");
    GOperatorName.clear();
}

} // namespace screens
