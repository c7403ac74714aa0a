#pragma once

#include <QString>

// Whether a ledger kept in a local file can be read: an existing regular
// file. False with the reason, in the operator's terms: "it does not
// exist", "it is a folder", "it is a device, a FIFO or a socket, not a
// regular file". Looked at without opening it, so that a FIFO is never
// opened for reading.
bool ReadableLedgerFile(const QString& path, QString* why);
