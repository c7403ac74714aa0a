#include "platform/PortRefusal.h"

// A port is opened by its device name (COM3, \\.\COM12), which names no file
// on disk: what stands behind it is only told by opening it.
TPortNode PortNodeAt(const QString&) { return TPortNode::Device; }
