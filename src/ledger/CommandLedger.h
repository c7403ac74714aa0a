#pragma once

#include <QJsonObject>
#include <QString>
#include <functional>
#include <memory>

class TLedgerWriter;

// The ledger that --report names, as a command on devices keeps it: opened
// and checked before any device is touched, written off the main thread so
// that it never holds up a device, a live line or a stop request.
class TCommandLedger {
public:
    // note: where the command's own lines go (warnings included).
    explicit TCommandLedger(std::function<void(const QString&)> note);
    ~TCommandLedger();

    // Opens the ledger named by target (none when target is empty). A ledger
    // that cannot be written, or that is the package itself, is refused:
    // false after a note that says why.
    bool Open(const QString& target, const QString& packagePath);
    void Add(const QJsonObject& record);
    // A stop request: no more waiting for other programs' locks.
    void Stop();
    // The operator asked to quit: every record the ledger has not confirmed,
    // and every later one, goes to the fallback file at once.
    void SetAside();
    // Waits for the records still on their way. True when every record
    // reached the ledger (or there is none).
    bool Finish();

    // The ledger as the operator reads it ("sqlite:line2.db"); empty when none.
    QString Name() const;
    // Where records go that the ledger cannot take; empty when none.
    QString FallbackFile() const;
    // Called with each warning of the ledger (a record kept in the fallback file).
    void OnWarning(std::function<void(const QString&)> warned) { Warned = std::move(warned); }

private:
    std::function<void(const QString&)> Note;
    std::function<void(const QString&)> Warned;
    std::unique_ptr<TLedgerWriter> Writer;
};
