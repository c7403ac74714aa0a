/*
 * Judges whether a serial port can be used and turns each check into a finding with a verdict, a
 * text and, where there is one, a fix. ExaminePort gathers the facts and passes them to
 * JudgePortFacts, which works from its arguments and opens no port. If nothing blocks and the path
 * can be a device, AskDevice opens the port and times a query. Blocks thus keeps the port from
 * being opened, while Note and Warning let the examination go on. FindingLine puts a finding into
 * one line for the operator.
 */
#include "diag/PortDoctor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <memory>

#include "link/TLink.h"
#include "platform/SerialPortFactory.h"

namespace {

constexpr int RoundTrips = 5;  // the least of these is the round trip shown
constexpr int BitsPerByte = 10;  // start bit, 8 data bits, stop bit
const char* const SimulatorName = "talyn-sim";

// The checks, as the lines name them.
const char* const AccessCheck = QT_TRANSLATE_NOOP("PortDoctor", "access");
const char* const InUseCheck = QT_TRANSLATE_NOOP("PortDoctor", "in use");
const char* const ServicesCheck = QT_TRANSLATE_NOOP("PortDoctor", "services");
const char* const DriverCheck = QT_TRANSLATE_NOOP("PortDoctor", "driver");
const char* const DeviceCheck = QT_TRANSLATE_NOOP("PortDoctor", "device");

// A check's name in the language installed.
QString CheckName(const char* check) { return QCoreApplication::translate("PortDoctor", check); }

QString NamePortFix()
{
    return QCoreApplication::translate(
        "PortDoctor", "name the device's port; 'talyn doctor' without --port lists the ports there are");
}

QString Processes(const std::vector<TPortProcess>& processes)
{
    QStringList shown;
    for (const TPortProcess& process : processes)
        shown << PortHolderText(process);
    return shown.join(QStringLiteral(", "));
}

// Something is behind the path, but no device that could be a serial port:
// a regular file, a folder, a named pipe, a disk.
bool NoPortThere(const TPortFacts& facts)
{
    return facts.Known && facts.Exists && !facts.CharDevice && !facts.StandIn && facts.Node != TPortNode::Other;
}

// The facts about the path are judged before the access rights, so that a missing device or a
// plain file is named as such and not reported as a matter of rights. The first case that fits
// gives the finding.
TFinding AccessFinding(const QString& devicePath, const TPortAccess& access, const TPortFacts& facts)
{
    if (facts.Known && !facts.Exists)
        return { CheckName(AccessCheck), TVerdict::Blocks,
            QCoreApplication::translate("PortDoctor", "%1 does not exist").arg(devicePath),
            QCoreApplication::translate("PortDoctor",
                "plug the device in; 'talyn doctor' without --port lists the ports there are") };
    if (NoPortThere(facts))
        return { CheckName(AccessCheck), TVerdict::Blocks,
            QCoreApplication::translate("PortDoctor", "%1 is not a serial port but %2")
                .arg(devicePath, PortNodeText(facts.Node)),
            NamePortFix() };
    if (!access.Known)
        return { CheckName(AccessCheck), TVerdict::Note,
            access.Reason.isEmpty()
                ? QCoreApplication::translate("PortDoctor", "its owner and mode cannot be read")
                : access.Reason,
            {} };
    if (access.CanOpen)
        return { CheckName(AccessCheck), TVerdict::Ok, access.Reason, {} };
    return { CheckName(AccessCheck), TVerdict::Blocks, access.Reason, access.Fix };
}

// The first case that fits wins: another program with the port open, the simulator alone, a lock
// file whose owner lives, a lock file left behind, and nothing found. The order matters, since a
// port can fit several at once.
TFinding HolderFinding(const TPortFacts& facts)
{
    // The constant holds the untranslated text; it is looked up at each call, in the language
    // installed by then.
    const QString check = CheckName(InUseCheck);
    // The simulator holds its own end of a pseudo-terminal open, as a device
    // keeps its end of a cable: that is the device, not a rival.
    std::vector<TPortProcess> others, simulators;
    // With talyn-sim as process 10 and another program as process 11, others holds only 11, and
    // the finding blocks with "kill 11".
    for (const TPortProcess& process : facts.OpenBy)
        (process.Name == QLatin1String(SimulatorName) ? simulators : others).push_back(process);
    if (!others.empty())
        return { check, TVerdict::Blocks,
            QCoreApplication::translate("PortDoctor", "open in %1").arg(Processes(others)),
            QCoreApplication::translate("PortDoctor", "close it there (or end it: kill %1)")
                .arg(others.front().Pid) };
    // A lock file overrides this case: it may name another program, so it is judged below even
    // when the simulator is the only holder found.
    if (!simulators.empty() && facts.LockFile.isEmpty())
        return { check, TVerdict::Ok,
            QCoreApplication::translate(
                "PortDoctor", "held only by %1, the simulated device at the line's other end")
                .arg(Processes(simulators)),
            {} };
    if (!facts.LockFile.isEmpty() && facts.LockOwnerAlive)
        return { check, TVerdict::Blocks,
            QCoreApplication::translate("PortDoctor", "locked by %1 through %2")
                .arg(Processes({ facts.LockOwner }), facts.LockFile),
            QCoreApplication::translate("PortDoctor", "close the port in that program (or end it: kill %1)")
                .arg(facts.LockOwner.Pid) };
    // The owner is gone, so the file alone is no proof of use: a Warning, which does not keep the
    // device from being asked.
    if (!facts.LockFile.isEmpty())
        return { check, TVerdict::Warning,
            QCoreApplication::translate("PortDoctor", "the lock file %1 names process %2, which is gone")
                .arg(facts.LockFile)
                .arg(facts.LockOwner.Pid),
            QStringLiteral("sudo rm %1").arg(facts.LockFile) };
    QString text = QCoreApplication::translate("PortDoctor", "no lock file, and no process has it open");
    if (facts.ProcessesHidden)
        text += QCoreApplication::translate(
            "PortDoctor", " (processes of other users not seen: run as root to see them)");
    return {check, TVerdict::Ok, text, {}};
}

// Each service that applies adds one text and one fix, so both lists keep the same order when they
// are joined. The worst verdict here is Warning, which leaves the device check to run.
TFinding ServiceFinding(const TPortFacts& facts)
{
    const QString check = CheckName(ServicesCheck);
    if (!facts.Usb)
        return { check, TVerdict::Ok,
            QCoreApplication::translate(
                "PortDoctor", "not a USB adapter: ModemManager and brltty leave it alone"),
            {} };
    QStringList texts, fixes;
    if (facts.BrlttyRunning) {
        texts << QCoreApplication::translate("PortDoctor",
            "brltty runs, and takes common USB serial adapters (CH341, CP210x, FTDI) for braille "
            "displays: the port vanishes or is held soon after it is plugged in");
        fixes << QCoreApplication::translate(
            "PortDoctor", "sudo apt remove brltty (or sudo systemctl mask brltty-udev.service)");
    }
    if (facts.ModemManagerRunning && !facts.ModemManagerIgnores) {
        texts << QCoreApplication::translate("PortDoctor",
            "ModemManager runs and probes every new port for a modem, writing to it for some "
            "seconds after it appears");
        fixes << QCoreApplication::translate("PortDoctor",
            "have it leave the port alone with a udev rule setting ENV{ID_MM_DEVICE_IGNORE}=\"1\" "
            "for the adapter, then sudo udevadm control --reload and plug it in again (or sudo "
            "systemctl disable --now ModemManager)");
    }
    // With ModemManager running, this point is reached only when the port is marked to be ignored,
    // which is what the first text says.
    if (texts.isEmpty())
        return { check, TVerdict::Ok,
            facts.ModemManagerRunning
                ? QCoreApplication::translate(
                    "PortDoctor", "ModemManager leaves it alone (ID_MM_DEVICE_IGNORE), no brltty")
                : QCoreApplication::translate("PortDoctor", "neither ModemManager nor brltty runs"),
            {} };
    return {check, TVerdict::Warning, texts.join(QStringLiteral("; ")), fixes.join(QStringLiteral("; "))};
}

// A latency timer of 16 ms gives a Warning, 1 or 0 gives Ok with the value, and -1, no timer,
// gives Ok with the driver's name alone. Without a driver name the timer is not looked at.
TFinding DriverFinding(const TPortFacts& facts)
{
    const QString check = CheckName(DriverCheck);
    if (facts.Driver.isEmpty())
        return { check, TVerdict::Note, QCoreApplication::translate("PortDoctor", "unknown"), {} };
    if (facts.LatencyTimerMs > 1)
        return { check, TVerdict::Warning,
            QCoreApplication::translate(
                "PortDoctor", "%1, latency timer %2 ms: every short reply waits up to %2 ms in the adapter")
                .arg(facts.Driver)
                .arg(facts.LatencyTimerMs),
            QCoreApplication::translate("PortDoctor",
                "echo 1 | sudo tee %1 (a udev rule with ATTR{latency_timer}=\"1\" keeps it across plugs)")
                .arg(facts.LatencyTimerPath) };
    if (facts.LatencyTimerMs >= 0)
        return { check, TVerdict::Ok,
            QCoreApplication::translate("PortDoctor", "%1, latency timer %2 ms")
                .arg(facts.Driver)
                .arg(facts.LatencyTimerMs),
            {} };
    return {check, TVerdict::Ok, facts.Driver, {}};
}

QString VerdictText(TVerdict verdict)
{
    switch (verdict) {
    case TVerdict::Ok:
        return QCoreApplication::translate("PortDoctor", "ok");
    case TVerdict::Note:
        return QCoreApplication::translate("PortDoctor", "note");
    case TVerdict::Warning:
        return QCoreApplication::translate("PortDoctor", "warning");
    case TVerdict::Blocks:
        return QCoreApplication::translate("PortDoctor", "BLOCKS");
    }
    // Reached only by a value outside the enumeration; with no default case, a compiler can warn
    // when a new verdict is not handled above.
    return QString();
}

} // namespace

// The access finding comes first in every case. Unknown facts add one Note and end the list; a
// missing path or one that is no port ends it at once, since holders, services and driver would
// say nothing about it.
std::vector<TFinding> JudgePortFacts(const QString& devicePath, const TPortAccess& access, const TPortFacts& facts)
{
    std::vector<TFinding> findings{AccessFinding(devicePath, access, facts)};
    if (!facts.Known) {
        findings.push_back({ CheckName(InUseCheck), TVerdict::Note,
            QCoreApplication::translate("PortDoctor", "this system does not tell which program holds a port"),
            {} });
        return findings;
    }
    if (!facts.Exists || NoPortThere(facts)) return findings;
    findings.push_back(HolderFinding(facts));
    findings.push_back(ServiceFinding(facts));
    findings.push_back(DriverFinding(facts));
    return findings;
}

// Opens the port, shakes hands and repeats the identity query up to RoundTrips times. A port that
// cannot be opened blocks; a device that stays silent is only a Note.
TFinding AskDevice(const QString& devicePath, qint32 baud)
{
    const QString check = CheckName(DeviceCheck);
    TLink link(MakeSystemSerialPort());
    link.SetBaudRate(baud);
    if (!link.Port().Open(devicePath, baud)) {
        const TOpenRefusal refusal = link.Port().Refusal();
        if (refusal.Kind == TPortRefusal::NotSerialPort)
            return { check, TVerdict::Blocks,
                QCoreApplication::translate("PortDoctor", "%1 is not a serial port but %2 (%3)")
                    .arg(devicePath, PortNodeText(refusal.Node), refusal.SystemText),
                NamePortFix() };
        return { check, TVerdict::Blocks,
            QCoreApplication::translate("PortDoctor", "could not open: %1").arg(refusal.SystemText),
            QCoreApplication::translate("PortDoctor", "see the lines above; close whatever holds the port") };
    }
    // Stands unless at least one query is answered below, so a failed handshake needs no branch of
    // its own.
    TFinding finding { check, TVerdict::Note,
        QCoreApplication::translate(
            "PortDoctor", "no device answered (is it plugged in and powered, and is this its port?)"),
        {} };
    if (link.Handshake(DeviceCommand::Handshake)) {
        // "n" asks for the identity: a short frame and a seven-byte answer.
        double best = -1;
        QByteArray identity;
        for (int i = 0; i < RoundTrips; ++i) {
            QElapsedTimer clock;
            clock.start();
            // A failed query ends the series, but the rounds timed before it still count.
            if (!link.SendCommand(DeviceCommand::Identity, IdentityLength)) break;
            const double ms = double(clock.nsecsElapsed()) / 1e6;
            // The least time is the one least disturbed by other work of the system; a negative
            // best means that none was taken yet.
            best = best < 0 ? ms : std::min(best, ms);
            identity = link.RxBuffer();
        }
        if (best >= 0) {
            // The size of the command's array includes its closing zero byte, hence the - 1. For a
            // one-letter command: 2 + 2 - 1 = 3 bytes out and 7 back, 100 bits on the line, 10.42
            // ms at 9600 bit/s.
            const int frameBytes = 2 + int(sizeof DeviceCommand::Identity) - 1;
            const double lineMs = double((frameBytes + IdentityLength) * BitsPerByte) * 1000.0 / baud;
            const QString who = identity == IdentityApplication
                ? QCoreApplication::translate("PortDoctor", "the application firmware (RZ_UNIT)")
                : identity == IdentityBootLoader
                ? QCoreApplication::translate("PortDoctor", "the boot loader (QLOADER)")
                : QCoreApplication::translate("PortDoctor", "an unknown device (\"%1\")")
                      .arg(QString::fromLatin1(identity));
            finding = { check, TVerdict::Ok,
                QCoreApplication::translate(
                    "PortDoctor", "%1 answers; round trip of \"n\" %2 ms, the line allows %3 ms at %4 bit/s")
                    .arg(who)
                    .arg(best, 0, 'f', 2)
                    .arg(lineMs, 0, 'f', 2)
                    .arg(baud),
                {} };
        }
    }
    // Nothing was sent that changes the device: it stays in the mode it was found in.
    link.Port().Close();
    return finding;
}

std::vector<TFinding> ExaminePort(const QString& devicePath, qint32 baud)
{
    const TPortFacts facts = GatherPortFacts(devicePath);
    std::vector<TFinding> findings = JudgePortFacts(devicePath, DiagnosePortAccess(devicePath), facts);
    const bool blocked = std::any_of(findings.begin(), findings.end(),
                                     [](const TFinding& finding) { return finding.Verdict == TVerdict::Blocks; });
    if (blocked)
        findings.push_back({ CheckName(DeviceCheck), TVerdict::Note,
            QCoreApplication::translate("PortDoctor", "not asked: the port cannot be used"), {} });
    else if (facts.Known && !facts.CharDevice)
        findings.push_back({ CheckName(DeviceCheck), TVerdict::Note,
            QCoreApplication::translate("PortDoctor", "not asked: not a device file"), {} });
    else
        findings.push_back(AskDevice(devicePath, baud));
    return findings;
}

// The four parts go into one arg call, so a percent sign with a digit in one of them is not taken
// for a place marker. Example: "/dev/ttyUSB0 driver: ok: cp210x."
QString FindingLine(const QString& devicePath, const TFinding& finding)
{
    QString line = QCoreApplication::translate("PortDoctor", "%1 %2: %3: %4.")
                       .arg(devicePath, finding.Check, VerdictText(finding.Verdict), finding.Text);
    if (!finding.Fix.isEmpty())
        line += QCoreApplication::translate("PortDoctor", " Fix: %1.").arg(finding.Fix);
    return line;
}
