#include "diag/PortDoctor.h"

#include <QElapsedTimer>
#include <algorithm>
#include <memory>

#include "link/TLink.h"
#include "platform/SerialPortFactory.h"

namespace {

constexpr int RoundTrips = 5;  // the least of these is the round trip shown
constexpr int BitsPerByte = 10;  // start bit, 8 data bits, stop bit
const char* const SimulatorName = "talyn-sim";
const QString NamePortFix = QStringLiteral("name the device's port; 'talyn doctor' without --port lists the ports there are");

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

TFinding AccessFinding(const QString& devicePath, const TPortAccess& access, const TPortFacts& facts)
{
    if (facts.Known && !facts.Exists)
        return {QStringLiteral("access"), TVerdict::Blocks, QStringLiteral("%1 does not exist").arg(devicePath),
                QStringLiteral("plug the device in; 'talyn doctor' without --port lists the ports there are")};
    if (NoPortThere(facts))
        return {QStringLiteral("access"), TVerdict::Blocks,
                QStringLiteral("%1 is not a serial port but %2").arg(devicePath, PortNodeText(facts.Node)),
                NamePortFix};
    if (!access.Known)
        return {QStringLiteral("access"), TVerdict::Note,
                access.Reason.isEmpty() ? QStringLiteral("its owner and mode cannot be read") : access.Reason, {}};
    if (access.CanOpen) return {QStringLiteral("access"), TVerdict::Ok, access.Reason, {}};
    return {QStringLiteral("access"), TVerdict::Blocks, access.Reason, access.Fix};
}

TFinding HolderFinding(const TPortFacts& facts)
{
    const QString check = QStringLiteral("in use");
    // The simulator holds its own end of a pseudo-terminal open, as a device
    // keeps its end of a cable: that is the device, not a rival.
    std::vector<TPortProcess> others, simulators;
    for (const TPortProcess& process : facts.OpenBy)
        (process.Name == QLatin1String(SimulatorName) ? simulators : others).push_back(process);
    if (!others.empty())
        return {check, TVerdict::Blocks, QStringLiteral("open in %1").arg(Processes(others)),
                QStringLiteral("close it there (or end it: kill %1)").arg(others.front().Pid)};
    if (!simulators.empty() && facts.LockFile.isEmpty())
        return {check, TVerdict::Ok,
                QStringLiteral("held only by %1, the simulated device at the line's other end").arg(Processes(simulators)),
                {}};
    if (!facts.LockFile.isEmpty() && facts.LockOwnerAlive)
        return {check, TVerdict::Blocks,
                QStringLiteral("locked by %1 through %2").arg(Processes({facts.LockOwner}), facts.LockFile),
                QStringLiteral("close the port in that program (or end it: kill %1)").arg(facts.LockOwner.Pid)};
    if (!facts.LockFile.isEmpty())
        return {check, TVerdict::Warning,
                QStringLiteral("the lock file %1 names process %2, which is gone").arg(facts.LockFile).arg(facts.LockOwner.Pid),
                QStringLiteral("sudo rm %1").arg(facts.LockFile)};
    QString text = QStringLiteral("no lock file, and no process has it open");
    if (facts.ProcessesHidden) text += QStringLiteral(" (processes of other users not seen: run as root to see them)");
    return {check, TVerdict::Ok, text, {}};
}

TFinding ServiceFinding(const TPortFacts& facts)
{
    const QString check = QStringLiteral("services");
    if (!facts.Usb)
        return {check, TVerdict::Ok, QStringLiteral("not a USB adapter: ModemManager and brltty leave it alone"), {}};
    QStringList texts, fixes;
    if (facts.BrlttyRunning) {
        texts << QStringLiteral("brltty runs, and takes common USB serial adapters (CH341, CP210x, FTDI) for braille "
                                "displays: the port vanishes or is held soon after it is plugged in");
        fixes << QStringLiteral("sudo apt remove brltty (or sudo systemctl mask brltty-udev.service)");
    }
    if (facts.ModemManagerRunning && !facts.ModemManagerIgnores) {
        texts << QStringLiteral("ModemManager runs and probes every new port for a modem, writing to it for some "
                                "seconds after it appears");
        fixes << QStringLiteral("have it leave the port alone with a udev rule setting ENV{ID_MM_DEVICE_IGNORE}=\"1\" "
                                "for the adapter, then sudo udevadm control --reload and plug it in again (or sudo "
                                "systemctl disable --now ModemManager)");
    }
    if (texts.isEmpty())
        return {check, TVerdict::Ok,
                facts.ModemManagerRunning ? QStringLiteral("ModemManager leaves it alone (ID_MM_DEVICE_IGNORE), no brltty")
                                          : QStringLiteral("neither ModemManager nor brltty runs"),
                {}};
    return {check, TVerdict::Warning, texts.join(QStringLiteral("; ")), fixes.join(QStringLiteral("; "))};
}

TFinding DriverFinding(const TPortFacts& facts)
{
    const QString check = QStringLiteral("driver");
    if (facts.Driver.isEmpty()) return {check, TVerdict::Note, QStringLiteral("unknown"), {}};
    if (facts.LatencyTimerMs > 1)
        return {check, TVerdict::Warning,
                QStringLiteral("%1, latency timer %2 ms: every short reply waits up to %2 ms in the adapter")
                    .arg(facts.Driver)
                    .arg(facts.LatencyTimerMs),
                QStringLiteral("echo 1 | sudo tee %1 (a udev rule with ATTR{latency_timer}=\"1\" keeps it across plugs)")
                    .arg(facts.LatencyTimerPath)};
    if (facts.LatencyTimerMs >= 0)
        return {check, TVerdict::Ok, QStringLiteral("%1, latency timer %2 ms").arg(facts.Driver).arg(facts.LatencyTimerMs), {}};
    return {check, TVerdict::Ok, facts.Driver, {}};
}

const char* VerdictText(TVerdict verdict)
{
    switch (verdict) {
    case TVerdict::Ok: return "ok";
    case TVerdict::Note: return "note";
    case TVerdict::Warning: return "warning";
    case TVerdict::Blocks: return "BLOCKS";
    }
    return "";
}

} // namespace

std::vector<TFinding> JudgePortFacts(const QString& devicePath, const TPortAccess& access, const TPortFacts& facts)
{
    std::vector<TFinding> findings{AccessFinding(devicePath, access, facts)};
    if (!facts.Known) {
        findings.push_back({QStringLiteral("in use"), TVerdict::Note,
                            QStringLiteral("this system does not tell which program holds a port"), {}});
        return findings;
    }
    if (!facts.Exists || NoPortThere(facts)) return findings;
    findings.push_back(HolderFinding(facts));
    findings.push_back(ServiceFinding(facts));
    findings.push_back(DriverFinding(facts));
    return findings;
}

TFinding AskDevice(const QString& devicePath, qint32 baud)
{
    const QString check = QStringLiteral("device");
    TLink link(MakeSystemSerialPort());
    link.SetBaudRate(baud);
    if (!link.Port().Open(devicePath, baud)) {
        const TOpenRefusal refusal = link.Port().Refusal();
        if (refusal.Kind == TPortRefusal::NotSerialPort)
            return {check, TVerdict::Blocks,
                    QStringLiteral("%1 is not a serial port but %2 (%3)")
                        .arg(devicePath, PortNodeText(refusal.Node), refusal.SystemText),
                    NamePortFix};
        return {check, TVerdict::Blocks, QStringLiteral("could not open: %1").arg(refusal.SystemText),
                QStringLiteral("see the lines above; close whatever holds the port")};
    }
    TFinding finding{check, TVerdict::Note,
                     QStringLiteral("no device answered (is it plugged in and powered, and is this its port?)"), {}};
    if (link.Handshake(DeviceCommand::Handshake)) {
        // "n" asks for the identity: a short frame and a seven-byte answer.
        double best = -1;
        QByteArray identity;
        for (int i = 0; i < RoundTrips; ++i) {
            QElapsedTimer clock;
            clock.start();
            if (!link.SendCommand(DeviceCommand::Identity, IdentityLength)) break;
            const double ms = double(clock.nsecsElapsed()) / 1e6;
            best = best < 0 ? ms : std::min(best, ms);
            identity = link.RxBuffer();
        }
        if (best >= 0) {
            const int frameBytes = 2 + int(sizeof DeviceCommand::Identity) - 1;
            const double lineMs = double((frameBytes + IdentityLength) * BitsPerByte) * 1000.0 / baud;
            const QString who = identity == IdentityApplication  ? QStringLiteral("the application firmware (RZ_UNIT)")
                                : identity == IdentityBootLoader ? QStringLiteral("the boot loader (QLOADER)")
                                                        : QStringLiteral("an unknown device (\"%1\")")
                                                              .arg(QString::fromLatin1(identity));
            finding = {check, TVerdict::Ok,
                       QStringLiteral("%1 answers; round trip of \"n\" %2 ms, the line allows %3 ms at %4 bit/s")
                           .arg(who)
                           .arg(best, 0, 'f', 2)
                           .arg(lineMs, 0, 'f', 2)
                           .arg(baud),
                       {}};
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
        findings.push_back({QStringLiteral("device"), TVerdict::Note, QStringLiteral("not asked: the port cannot be used"), {}});
    else if (facts.Known && !facts.CharDevice)
        findings.push_back({QStringLiteral("device"), TVerdict::Note, QStringLiteral("not asked: not a device file"), {}});
    else
        findings.push_back(AskDevice(devicePath, baud));
    return findings;
}

QString FindingLine(const QString& devicePath, const TFinding& finding)
{
    QString line = QStringLiteral("%1 %2: %3: %4.").arg(devicePath, finding.Check, QLatin1String(VerdictText(finding.Verdict)),
                                                        finding.Text);
    if (!finding.Fix.isEmpty()) line += QStringLiteral(" Fix: %1.").arg(finding.Fix);
    return line;
}
