#include "link/TDeviceFinder.h"

#include <utility>

#include "link/DeviceQueries.h"
#include "link/FlashTypes.h"
#include "link/PortHint.h"
#include "link/PortNames.h"
#include "link/SearchReport.h"
#include "link/TFlagGuard.h"
#include "link/TLink.h"
#include "platform/SerialPortFactory.h"

namespace {

// A reply as a readable text for the probe report: printable ASCII as it is,
// every other byte as \xNN, in quotes.
QString ShowReply(const QByteArray& reply)
{
    QString shown = QStringLiteral("\"");
    for (const char c : reply) {
        const auto byte = uint8_t(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\')
            shown += QLatin1Char(c);
        else
            shown += QStringLiteral("\\x")
                + QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    }
    return shown + QLatin1Char('"');
}
} // namespace

TDeviceFinder::TDeviceFinder(TLink& link, TSearchReport& report)
    : Link(link)
    , Told(report)
{
}

QStringList TDeviceFinder::SystemPorts() const { return PortList ? PortList() : SystemPortNames(); }

void TDeviceFinder::Report(TPassedPort passed)
{
    Passed.push_back(std::move(passed));
    if (ProbeReport)
        ProbeReport(Passed.back().Port, Passed.back().Reason);
}

bool TDeviceFinder::ProbePort(const QString& port)
{
    Link.SetCancelRequested(false);
    TSerialPort& comm = Link.Port();
    comm.Close();

    // A name that is no port is passed over like a port that cannot be opened.
    QString path;
    if (!PortDevicePath(port, &path)) {
        Report({ port, TPassReason::NotAPortName, {}, tr("not a port name") });
        return false;
    }
    if (!comm.Open(path, Link.BaudRate())) {
        const TOpenRefusal refusal = comm.Refusal();
        Report({ port, TPassReason::NotOpened, refusal,
            tr("could not open: %1").arg(refusal.SystemText + OpenRefusalNote(refusal, path)) });
        return false;
    }
    if (!Identify(port)) {
        comm.Close();
        return false;
    }
    Told.DeviceFound(port);
    return true;
}

bool TDeviceFinder::Identify(const QString& port)
{
    Found.FoundFlashType = -1;
    Found.BootLoader = false;
    const TIdentity identity = AskIdentity(Link, AnyReply);
    if ((identity == TIdentity::Application || identity == TIdentity::BootLoader) && Heard.isEmpty())
        Heard = Link.RxBuffer();
    switch (identity) {
    case TIdentity::NoHandshake:
        Report({ port, TPassReason::NoAnswer, {}, tr("no answer to the handshake") });
        return false;
    case TIdentity::Application: {
        // A status that never came fails the probe silently; one that came
        // but names no chip of the table is reported.
        int chip = -1;
        switch (AskFlashType(Link, &chip)) {
        case TChipAnswer::NoAnswer:
            Report({ port, TPassReason::NoAnswer, {}, tr("no answer to the DataFlash status query") });
            return false;
        case TChipAnswer::NotInTable:
            Told.ChipNotInTable(port);
            Report({ port, TPassReason::Other, {}, tr("DataFlash status not recognised") });
            return false;
        case TChipAnswer::Known:
            Found.SetFlashType(uint8_t(chip));
            Found.FoundFlashType = chip;
            return true;
        }
        return false;
    }
    case TIdentity::BootLoader:
        Found.BootLoader = true;
        return true;
    case TIdentity::NoAnswer:
    case TIdentity::Unknown:
        break;
    }
    Report({ port, TPassReason::Other, {}, tr("unknown identity: %1").arg(ShowReply(Link.RxBuffer())) });
    return false;
}

bool TDeviceFinder::FindDevice()
{
    // Each probe starts without a stop request, so a stop asked for during a
    // probe is seen here, once that probe has failed: it ends the whole search
    // instead of moving on to the next port.
    if (!Found.Port.isEmpty()) {
        if (ProbePort(Found.Port))
            return true;
        if (Link.CancelRequested())
            return false;
    }
    const QStringList ports = SystemPorts();
    for (const QString& name : ports) {
        if (name == Found.Port)
            continue; // the saved port was tried first
        if (ProbePort(name)) {
            Found.Port = name;
            return true;
        }
        if (Link.CancelRequested())
            return false;
    }
    return false;
}

bool TDeviceFinder::EnsureConnected()
{
    Link.SetCancelRequested(false);
    Passed.clear();
    Heard.clear();
    if (Link.Port().IsOpen())
        return true;

    bool found = false;
    {
        // Cleared on every way out, so a search that throws cannot leave the
        // commands and the close refused for good.
        TFlagGuard searching(InSearch);
        Link.Pause(Link.Timings().SearchPauseMs);
        found = FindDevice();
    }
    if (found)
        return true;
    if (Link.CancelRequested()) {
        // Stopped half-way: the device was not shown to be absent, so the
        // saved port stays for the next search.
        Told.SearchStopped();
        return false;
    }

    Found.Port.clear();
    Told.DeviceNotFound(Passed);
    return false;
}

void TDeviceFinder::Disconnect()
{
    if (!Link.Port().IsOpen())
        return;
    Link.SendCommand(DeviceCommand::Release, NoReply);
    Link.Pause(Link.Timings().DisconnectPauseMs);
    Link.Port().Close();
}

void TDeviceFinder::CloseLine() { Link.Port().Close(); }
