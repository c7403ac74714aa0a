#pragma once

#include <QString>
#include <memory>

#include "ledger/TLedgerSink.h"

// The sink a --report value names: sqlite:PATH, postgresql://USER@HOST[:PORT]/DB,
// or else the path of a JSON Lines file. Null with the reason when the value
// names a database the wrong way.
std::unique_ptr<TLedgerSink> MakeLedgerSink(const QString& target, QString* error);

// The target as it may be shown: a password in it is masked.
QString ShownLedgerTarget(const QString& target);
