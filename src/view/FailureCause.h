#pragma once

// Why a command on the device failed: recorded, with the line that says it,
// at the place where the failing step gives up. Reports, summaries and live
// lines take the cause from there and never read it back from the log.
enum class TFailureCause {
    None,
    NoDevice,         // no device answered on the ports the search tried
    PortMissing,      // the one port tried is not there
    PortDenied,       // the one port tried may not be opened by this user
    PortBusy,         // the one port tried is held by another program
    PortNotSerial,    // the one port tried is no serial port (a file, a folder, /dev/null)
    PortRefused,      // the one port tried was refused by the system for another reason
    Package,          // the package or one of its images cannot be read or loaded
    FileWrite,        // a file the command writes cannot be written
    DeviceExchange,   // the device stopped answering as it should
    BootLoaderEntry,  // the device did not enter its boot loader
    FuseLock,         // the boot loader did not tell its fuse and lock bits
    BlockRefused,     // a firmware block was refused or never answered
    ProgrammingMode,  // the application firmware did not take the programming mode
    DataFlashType,    // the DataFlash chip's status names no chip known
    PageWrite,        // a media page write or its read-back exchange failed
    ReadBackDiffers,  // a page read back differs from what was written
    MediaDiffers,     // the device's media pages differ from the package
    InBootLoader,     // the device sits in its boot loader and cannot be compared
    Unplugged,        // the line closed under the command
    Stopped,          // the operator asked to stop
};
