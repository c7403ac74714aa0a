#include "cli/DoctorCommand.h"

#include <QCoreApplication>
#include <cstdio>

#include "diag/PortDoctor.h"
#include "platform/SerialPortFactory.h"

namespace {
void PrintLine(const QString& line) { std::fputs(qPrintable(line + QLatin1Char('\n')), stdout); }
}  // namespace

int RunDoctor(const QStringList& ports, qint32 baud)
{
    QStringList paths;
    if (ports.isEmpty()) paths = DoctorSerialPorts();
    for (const QString& port : ports) {
        QString path;
        if (!PortDevicePath(port, &path)) {
            PrintLine(QCoreApplication::translate("DoctorCommand", "doctor: '%1' is not a serial port name.")
                          .arg(port));
            return 1;
        }
        paths << path;
    }
    if (paths.isEmpty()) {
        PrintLine(QCoreApplication::translate("DoctorCommand",
            "doctor: the system lists no serial port: plug the adapter in, "
            "or name its port with --port."));
        return 1;
    }
    int blocking = 0;
    for (const QString& path : paths) {
        for (const TFinding& finding : ExaminePort(path, baud)) {
            PrintLine(FindingLine(path, finding));
            if (finding.Verdict == TVerdict::Blocks) ++blocking;
        }
    }
    PrintLine(blocking == 0
            ? QCoreApplication::translate("DoctorCommand", "doctor: nothing blocks an update.")
            : blocking == 1
            ? QCoreApplication::translate("DoctorCommand", "doctor: 1 problem blocks an update.")
            : QCoreApplication::translate("DoctorCommand", "doctor: %1 problems block an update.")
                  .arg(blocking));
    std::fflush(stdout);
    return blocking == 0 ? 0 : 1;
}
