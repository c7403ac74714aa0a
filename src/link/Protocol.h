#pragma once

#include <array>
#include <cstdint>

#include "BuildConfig.h"

// The device's serial protocol: the frame bytes, the commands, the answers
// the program looks for, the reply lengths it waits for, and the sizes of the
// blocks and pages it sends. The waits and pauses around them are not here:
// they are the device's timings.

// A frame is FrameStart, the command text (with its hex payload), FrameEnd.
constexpr char FrameStart = 0x1B;  // ESC; a reply that is ESC alone is a refusal
constexpr char FrameEnd = 0x0D;    // CR; a reply that is CR alone means done

// The command texts.
namespace DeviceCommand {
inline constexpr char Handshake[] = "PFLASH";       // repeated until ESC or CR answers
inline constexpr char EnterBootLoader[] = "B";      // a handshake too, into the boot loader
inline constexpr char Identity[] = "n";             // IdentityApplication or IdentityBootLoader
inline constexpr char FlashStatus[] = "c";          // the DataFlash status byte as two hex digits
inline constexpr char FuseLock[] = "L";             // the three fuse and lock bytes
inline constexpr char Version[] = "v";              // the firmware's version text
inline constexpr char Date[] = "d";                 // the firmware's date text
inline constexpr char WriteBlock[] = "W";           // a firmware block and its check byte
inline constexpr char WritePage[] = "w";            // a DataFlash page header and page
inline constexpr char ReadPage[] = "r";             // a DataFlash page header: the page comes back in hex
inline constexpr char Release[] = "X";              // leaves the boot loader or programming mode
}  // namespace DeviceCommand

// Expected reply lengths: no wait at all, or a reply of any length (the whole
// reply wait is waited); a positive length is a reply of exactly that many bytes.
constexpr int NoReply = -1;
constexpr int AnyReply = 0;
constexpr int DoneReplyLength = 1;     // FrameEnd, or FrameStart as a refusal
constexpr int HandshakeReplyLength = 1;  // FrameStart or FrameEnd
constexpr int FlashStatusLength = 2;
constexpr int FuseLockLength = 3;

// The answers to the identity query.
inline constexpr char IdentityApplication[] = "RZ_UNIT";
inline constexpr char IdentityBootLoader[] = "QLOADER";
constexpr int IdentityLength = 7;

// The boot loader's answer to FuseLock when the fuse and lock bits are right.
constexpr std::array<uint8_t, FuseLockLength> ExpectedFuseLock = TALYN_EXPECTED_FUSE_LOCK_BYTES;

// Bytes per firmware block sent with WriteBlock.
constexpr int FirmwareBlockSize = 69;
// The check byte makes CheckSeed + payload + check byte == 0 (mod 256).
constexpr uint8_t CheckSeed = 0xAA;
// Bytes ahead of a page: page number and page size, both big-endian.
constexpr int PageHeaderSize = 4;
inline void PutPageHeader(uint8_t* header, int page, int pageSize)
{
    header[0] = uint8_t(page >> 8);
    header[1] = uint8_t(page);
    header[2] = uint8_t(pageSize >> 8);
    header[3] = uint8_t(pageSize);
}
// Page numbers are 16 bits wide.
constexpr int MaxMediaPages = 65536;
// Bits of the DataFlash status byte that tell the chip's density.
constexpr int FlashDensityMask = 0x3C;
// An image byte that no record filled, and an erased DataFlash byte.
constexpr uint8_t ErasedByte = 0xFF;
