#pragma once

// How long the station lets a slot's path settle, how often it asks a device
// that has not answered yet, and how often it looks at the slots behind the
// file system's notices, in one place. The defaults are the station's own
// values, and the program always runs with them; only in-process tests of
// the station's logic pass shorter ones.
struct TStationTimings {
    // A path that appeared must still be there this long before its device is asked.
    int SettleMs = 500;
    // A device that did not answer is asked again after this long.
    int ProbeIntervalMs = 1000;
    // The slots are looked at this often, whatever the file system tells.
    int PollIntervalMs = 500;
};
