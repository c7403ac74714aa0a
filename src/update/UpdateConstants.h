#pragma once

#include <array>
#include <cstdint>

#include "BuildConfig.h"

// Bytes per firmware block sent with "W".
constexpr int FirmwareBlockSize = 69;
// The boot loader's answer to "L" when the fuse and lock bits are right.
constexpr std::array<uint8_t, 3> ExpectedFuseLock = TALYN_EXPECTED_FUSE_LOCK_BYTES;
// Page numbers are 16 bits wide.
constexpr int MaxMediaPages = 65536;
// Bytes ahead of a page: page number and page size, both big-endian.
constexpr int PageHeaderSize = 4;
// An image byte that no record filled, and an erased DataFlash byte.
constexpr uint8_t ErasedByte = 0xFF;
