#pragma once
// The data module: the one main connection that carries the program's database work.
#include "SqlUtil.h"

#include <QSqlDatabase>
#include <QString>

class TDMFM {
public:
    TDMFM();
    ~TDMFM();
    TDMFM(const TDMFM&) = delete;
    TDMFM& operator=(const TDMFM&) = delete;

    QSqlDatabase PADOConnetion1;
};

// The single instance; created by the main program right after the main window
// (and by test fixtures).
extern TDMFM* DMFM;

// Where a server name leads: a host and port, or the Unix socket folder of a server
// (the program's own local cluster for "" and ".", any name beginning with "/").
struct ServerEndpoint {
    QString host;
    int port = 5432;
    bool local = false;
};
// Accepts "host", "host:port", "host,port", "/socket/folder", "/socket/folder:port",
// "/socket/folder,port", "" and ".". Starts the
// local cluster when the name means it; false with error when it cannot be reached.
bool ResolveEndpoint(const QString& server, ServerEndpoint* endpoint, QString* error = nullptr);

// Name of the server's maintenance database, through which databases are created
// and dropped.
inline QString MaintenanceDBName() { return QStringLiteral("postgres"); }

// Applies the connection settings every connection of the program has.
void PrepareConnection(QSqlDatabase& db, const ServerEndpoint& endpoint, const QString& user,
                       const QString& database, const QString& password, int connectTimeoutSeconds);
// Statement time-out of the session, in seconds (0: no limit).
bool SetStatementTimeout(const QSqlDatabase& db, int seconds);
