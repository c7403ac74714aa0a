/*
 * Sends a query through the link and sorts the reply left in RxBuffer into an enum value, keeping
 * a failed exchange apart from an answer that is not recognised.
 */
#include "link/DeviceQueries.h"

#include "link/FlashTypes.h"
#include "link/Protocol.h"
#include "link/TLink.h"

TIdentity AskIdentity(TLink& link, int expected)
{
    if (!link.Handshake(DeviceCommand::Handshake))
        return TIdentity::NoHandshake;
    // The identity is asked only after the handshake succeeded, so the two failures are told
    // apart.
    if (!link.SendCommand(DeviceCommand::Identity, expected))
        return TIdentity::NoAnswer;
    const QByteArray& identity = link.RxBuffer();
    return identity == IdentityApplication ? TIdentity::Application
        : identity == IdentityBootLoader   ? TIdentity::BootLoader
                                           : TIdentity::Unknown;
}

TChipAnswer AskFlashType(TLink& link, int* chip)
{
    if (!link.SendCommand(DeviceCommand::FlashStatus, FlashStatusLength))
        return TChipAnswer::NoAnswer;
    const int index = DecodeFlashType(link.RxBuffer());
    if (index < 0)
        return TChipAnswer::NotInTable;
    *chip = index;
    return TChipAnswer::Known;
}
