#pragma once
// The program's own PostgreSQL cluster, used when the server name is empty or ".".
// It lives in the user's data folder (for root, under /var/lib/brimtek, run by the
// unprivileged user postgres, since PostgreSQL refuses to run as root), listens
// only on a private Unix socket and is created the first time it is needed.
#include <QString>
#include <QStringList>

class LocalServer {
public:
    static LocalServer& instance();

    QString baseFolder() const;
    QString clusterFolder() const;   // the data folder initdb made
    QString socketFolder() const;
    int port() const { return 5432; }
    QString superUser() const { return QStringLiteral("postgres"); }

    bool isInitialised() const;
    bool isRunning() const;
    // initdb the first time, pg_ctl start when not running. On failure, error says why.
    bool ensureRunning(QString* error = nullptr);
    bool stop();
    // Stops the cluster when no program is connected to it any more; true when it
    // stopped or was not running. The program calls it after closing its connections.
    bool stopIfUnused();
    // Client sessions connected now, -1 when the cluster cannot be asked.
    int connectedSessions() const;

    // Another place for the cluster (tests); empty restores the user's data folder.
    void setBaseFolder(const QString& folder) { baseOverride_ = folder; }

    // Folder of the PostgreSQL programs (initdb, pg_ctl, pg_dump, pg_restore).
    static QString binFolder();
    static QString tool(const QString& name);

private:
    LocalServer() = default;
    bool run(const QString& program, const QStringList& args, QString* output, int timeoutMs = 120000) const;
    bool runningAsRoot() const;
    QString baseOverride_;
};

// Server names that mean the local cluster.
bool IsLocalServerName(const QString& server);
