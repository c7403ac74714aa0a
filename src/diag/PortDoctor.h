#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "diag/PortFacts.h"
#include "platform/PortAccess.h"

// What stands between this computer and an update, port by port: whether the
// user may open the port, whether another process holds it, the services
// that grab new ports, the driver, and then who answers on it and how fast.

enum class TVerdict { Ok, Note, Warning, Blocks };

struct TFinding {
    QString Check; // "access", "in use", "services", "driver", "device", in the language installed
    TVerdict Verdict = TVerdict::Ok;
    QString Text;
    QString Fix;  // empty when there is nothing to do
};

// The checks that need no device, from what the system tells.
std::vector<TFinding> JudgePortFacts(const QString& devicePath, const TPortAccess& access, const TPortFacts& facts);

// Asks the device on the port who it is and times one command against what
// the line allows at that speed.
TFinding AskDevice(const QString& devicePath, qint32 baud);

// Every check of one port, the device's last, and only where the port can be opened.
std::vector<TFinding> ExaminePort(const QString& devicePath, qint32 baud);

// One line of a finding: "PATH CHECK: VERDICT: text. Fix: fix."
QString FindingLine(const QString& devicePath, const TFinding& finding);
