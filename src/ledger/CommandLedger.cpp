/*
 * Ties a command to its ledger: Open picks a sink for the target, wraps it in a writer, refuses
 * the package file and opens the rest. The other calls pass straight to the writer. When the
 * target was empty or refused there is no writer, so records are dropped, the names are empty and
 * Finish returns true.
 */
#include "ledger/CommandLedger.h"

#include <QCoreApplication>

#include "ledger/LedgerTarget.h"
#include "ledger/TLedgerWriter.h"
#include "platform/RecordFile.h"

TCommandLedger::TCommandLedger(std::function<void(const QString&)> note) : Note(std::move(note)) {}

// Defined here, where TLedgerWriter is complete: the header only declares it, and unique_ptr needs
// the whole type to delete it.
TCommandLedger::~TCommandLedger() = default;

bool TCommandLedger::Open(const QString& target, const QString& packagePath)
{
    if (target.isEmpty()) return true;
    QString why;
    // Kept from the start, so that a stop request reaches the opening.
    if (std::unique_ptr<TLedgerSink> sink = MakeLedgerSink(target, &why)) {
        Writer = std::make_unique<TLedgerWriter>(std::move(sink));
        // The package under another spelling or through a link is still the package.
        if (!packagePath.isEmpty() && !Writer->LocalFile().isEmpty() && SameFile(Writer->LocalFile(), packagePath))
            why = QCoreApplication::translate("CommandLedger", "it is the package itself");
        else if (Writer->Open(&why))
            why.clear();
        else if (why.isEmpty())
            why = QCoreApplication::translate("CommandLedger", "it cannot be written");
    }
    if (!why.isEmpty()) {
        Note(QCoreApplication::translate(
            "CommandLedger", "talyn: cannot write the report %1: %2; no device was touched.")
                 .arg(Writer ? Writer->Name() : ShownLedgerTarget(target), why));
        Writer.reset();
        return false;
    }
    // With the writer as context object, the slot runs on that object's thread and the connection
    // ends with it. Warned is read at each warning, so OnWarning may also be called after Open.
    QObject::connect(Writer.get(), &TLedgerWriter::Warning, Writer.get(), [this](const QString& text) {
        Note(text);
        if (Warned) Warned(text);
    });
    return true;
}

void TCommandLedger::Add(const QJsonObject& record)
{
    if (Writer) Writer->Append(record);
}

void TCommandLedger::Stop()
{
    if (Writer) Writer->Stop();
}

void TCommandLedger::SetAside()
{
    if (Writer) Writer->SetAside();
}

bool TCommandLedger::Finish() { return !Writer || Writer->Finish(); }

QString TCommandLedger::Name() const { return Writer ? Writer->Name() : QString(); }

QString TCommandLedger::FallbackFile() const { return Writer ? Writer->FallbackFile() : QString(); }
