#include "platform/TSerialPort.h"

// The port interface has signals: its meta-object is compiled here.
