#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

// A real PostgreSQL server of the test's own, from Debian's postgresql
// package: a cluster made by initdb in a temporary folder, started by pg_ctl
// with no TCP port, only a Unix socket in that folder. initdb refuses to run
// as root, so under root the server runs as the user nobody.
class TPostgresServer {
public:
    TPostgresServer();
    ~TPostgresServer();

    // False with the reason (the programs' own output). With a password,
    // the server asks for it (SCRAM) on every connection.
    bool Start(QString* error, const QString& password = QString());
    // Ends the server at once, as a crash or a pulled cable would.
    bool Stop(QString* error);
    // Stops the server's processes (SIGSTOP on the postmaster and every
    // child): connections stay open, and nothing answers. False with the
    // reason.
    bool Pause(QString* error);
    // Lets the stopped processes go on (SIGCONT).
    bool Resume(QString* error);

    // The ledger target for talyn: postgresql://talyn@%2F...:PORT/postgres
    QString Target() const;
    QString SocketFolder() const { return Folder.path(); }
    int Port() const { return ServerPort; }
    static constexpr const char* User = "talyn";
    static constexpr const char* Database = "postgres";

private:
    bool RunTool(const QString& tool, const QStringList& arguments, QString* error) const;

    QTemporaryDir Folder;
    QString BinFolder;
    int ServerPort;
    bool Running = false;
    std::vector<int> Paused;  // the processes Pause() stopped
};
