#pragma once

class TLink;

// The device's queries: protocol calls on the open port, with no state of
// their own and no word to the operator. The link's RxBuffer keeps each
// answer.

// Who answers on the open port.
enum class TIdentity { NoHandshake, NoAnswer, Application, BootLoader, Unknown };

// The handshake, then the identity query waiting for `expected` bytes
// (AnyReply: whatever comes within the wait).
TIdentity AskIdentity(TLink& link, int expected);

// What the application firmware says of its DataFlash chip.
enum class TChipAnswer { NoAnswer, NotInTable, Known };

// Asks the application firmware for its DataFlash chip; for a chip of the
// table, *chip becomes its index into FlashTypes (untouched otherwise).
TChipAnswer AskFlashType(TLink& link, int* chip);
