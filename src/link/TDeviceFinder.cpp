#include "link/TDeviceFinder.h"

#include <QFileInfo>

#include "link/FlashTypes.h"
#include "link/PortHint.h"
#include "link/StopText.h"
#include "link/TFlagGuard.h"
#include "link/TLink.h"
#include "platform/SerialPortFactory.h"
#include "view/TOperatorView.h"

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

bool WindowsDevicePath(const QString& portName, QString* devicePath)
{
    bool ok = false;
    const int number = portName.mid(3).toInt(&ok, 10);
    if (!ok)
        return false;
    *devicePath = number <= 9 ? portName : QStringLiteral("\\\\.\\") + portName;
    return true;
}

bool RealPortPath(const QString& portName, QString* realPath)
{
    QString path;
    if (!PortDevicePath(portName, &path))
        return false;
    const QFileInfo info(path);
    *realPath = info.exists() ? info.canonicalFilePath() : path;
    return true;
}

TDeviceFinder::TDeviceFinder(TLink& link, TOperatorView& view)
    : Link(link)
    , View(view)
{
}

void TDeviceFinder::SetFlashType(uint8_t index)
{
    if (index >= FlashTypeCount)
        return;
    Flash = index;
    Page = FlashTypes[index].PageSize;
}

QStringList SystemPortNames()
{
    QStringList names;
    const auto ports = SystemSerialPorts();
    for (const TSystemPort& port : ports)
        names << port.Name;
    return names;
}

QStringList TDeviceFinder::SystemPorts() const { return PortList ? PortList() : SystemPortNames(); }

void TDeviceFinder::Report(const QString& port, const QString& reason)
{
    if (ProbeReport)
        ProbeReport(port, reason);
}

bool TDeviceFinder::ProbePort(const QString& port)
{
    Link.SetCancelRequested(false);
    TSerialPort& comm = Link.Port();
    comm.Close();

    // A name that is no port is passed over like a port that cannot be opened.
    QString path;
    if (!PortDevicePath(port, &path)) {
        Report(port, QStringLiteral("not a port name"));
        return false;
    }
    if (!comm.Open(path, Link.BaudRate())) {
        const QString reason = QStringLiteral("could not open: ") + comm.ErrorString() + OpenRefusalNote(comm, path);
        Report(port, reason);
        Unopened.emplace_back(port, reason);
        return false;
    }
    if (!Identify(port)) {
        comm.Close();
        return false;
    }
    View.AddLine(QStringLiteral("ЗЕЛТОРН Lite Version обнаружен на порту ") + port);
    return true;
}

bool TDeviceFinder::Identify(const QString& port)
{
    Found = -1;
    BootLoader = false;
    if (!Link.Handshake("PFLASH")) {
        Report(port, QStringLiteral("no answer to the handshake"));
        return false;
    }
    const bool answered = Link.SendCommand("n", 0);
    const QByteArray identity = Link.RxBuffer();
    if (answered && identity == TLink::IdentityApplication) {
        // A status that never came fails the probe silently; one that came
        // but names no chip of the table is reported.
        if (!Link.SendCommand("c", 2)) {
            Report(port, QStringLiteral("no answer to the DataFlash status query"));
            return false;
        }
        const int index = DecodeFlashType(Link.RxBuffer());
        if (index < 0) {
            View.AddLine(QStringLiteral("Ошибка DATA FLASH!"));
            Report(port, QStringLiteral("DataFlash status not recognised"));
            return false;
        }
        SetFlashType(uint8_t(index));
        Found = index;
        return true;
    }
    if (answered && identity == TLink::IdentityBootLoader) {
        BootLoader = true;
        return true;
    }
    Report(port, QStringLiteral("unknown identity: ") + ShowReply(identity));
    return false;
}

bool TDeviceFinder::FindDevice()
{
    // Each probe starts without a stop request, so a stop asked for during a
    // probe is seen here, once that probe has failed: it ends the whole search
    // instead of moving on to the next port.
    if (!Port.isEmpty()) {
        if (ProbePort(Port))
            return true;
        if (Link.CancelRequested())
            return false;
    }
    const QStringList ports = SystemPorts();
    for (const QString& name : ports) {
        if (name == Port)
            continue; // the saved port was tried first
        if (ProbePort(name)) {
            Port = name;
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
    if (Link.Port().IsOpen())
        return true;

    bool found = false;
    {
        // Cleared on every way out, so a search that throws cannot leave the
        // commands and the close refused for good.
        TFlagGuard searching(InSearch);
        Unopened.clear();
        Sleep(Link.Timings().SearchPauseMs);
        found = FindDevice();
    }
    if (found)
        return true;
    if (Link.CancelRequested()) {
        // Stopped half-way: the device was not shown to be absent, so the
        // saved port stays for the next search.
        View.AddLine(InterruptedLine());
        View.AddLine(QString());
        return false;
    }

    Port.clear();
    View.AddLine(QStringLiteral("ОШИБКА! ЗЕЛТОРН не подключен к компьютеру."));
    View.AddLine(QString());
    AddPortHints();
    View.ShowErrorBox(QStringLiteral("ОШИБКА! Контроллер не подключен к компьютеру.") + QLatin1Char('\r')
        + QStringLiteral("Проверьте кабель, питание и повторите снова."));
    return false;
}

void TDeviceFinder::AddPortHints()
{
    if (!PortHintsInLog)
        return;
    bool added = false;
    for (const auto& [port, reason] : Unopened) {
        const TPortHint hint = PortHint(port, reason);
        if (!PortNotOpened(hint.Obstacle))
            continue;
        View.AddLine(hint.Text);
        added = true;
    }
    if (added)
        View.AddLine(QString()); // the report still ends with an empty line
}

void TDeviceFinder::Disconnect()
{
    if (!Link.Port().IsOpen())
        return;
    Link.SendCommand("X", -1);
    Sleep(Link.Timings().DisconnectPauseMs);
    Link.Port().Close();
}

void TDeviceFinder::CloseLine() { Link.Port().Close(); }
