#pragma once

#include <QMetaType>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <map>

#include "PackageWriter.h"
#include "SessionPackage.h"
#include "TCaughtUpClock.h"
#include "TDeviceSimulator.h"
#include "TestSupport.h"
#include "TestTimings.h"
#include "update/TUpdateSession.h"

Q_DECLARE_METATYPE(TSimOptions)
Q_DECLARE_METATYPE(TDeviceTimings)

// A recording view that also remembers what the progress steps stood for,
// and lets a test act when the bar moves (to stop a transfer in the middle).
class TWatchingView : public TRecordingView {
public:
    void BeginProgress(const QString& unit, int bytesPerStep, int maximum) override
    {
        TRecordingView::BeginProgress(unit, bytesPerStep, maximum);
        Units << QStringLiteral("%1:%2").arg(unit).arg(bytesPerStep);
        Unit = unit;
    }
    void AddLine(const QString& line) override
    {
        TRecordingView::AddLine(line);
        if (OnLine) OnLine(line);
    }
    void ShowProgress(int position, int maximum) override
    {
        TRecordingView::ShowProgress(position, maximum);
        Reached[Unit] = Position;
        if (OnStep) OnStep(Unit, Position);
    }

    QStringList Units;  // "blocks:69", "pages:528", ...
    QString Unit;
    std::map<QString, int> Reached;  // where the bar last stood, by unit
    std::function<void(const QString& unit, int position)> OnStep;
    std::function<void(const QString& line)> OnLine;
};

// The time a rig's link runs on: the system's, or the system's with waits
// that run out only once the device has done all it does at once
// (TCaughtUpClock).
enum class TRigClock { System, CaughtUp };

// A simulated device on a pseudo-terminal and a session that finds it there
// through the real serial port, and nowhere else; by default with the quick
// timings of a test of the protocol's logic and the simulator's reply wait,
// on the system's clock.
struct TSessionRig {
    explicit TSessionRig(const TSimOptions& options, const TDeviceTimings& timings = SimulatedDeviceTimings(),
        TRigClock clock = TRigClock::System)
        : Sim(options)
        , Session(View, {}, MakeClock(clock, Sim), timings)
    {
        Started = Sim.Start();
        Session.Finder().SetPortName(Sim.PortPath());
        Session.Finder().SetPortList([] { return QStringList(); });
    }
    bool OpenPackage(const QString& path) { return OpenPackageFor(Session, path, View); }
    // Writes the package to a folder of the rig's own, opens it and clears
    // the log of the lines that opening it wrote.
    bool OpenPackage(const TPackageContents& contents)
    {
        const QString path = PackageDir.filePath(QStringLiteral("package.fwp"));
        if (!PackageDir.isValid() || !WritePackage(path, contents) || !OpenPackage(path))
            return false;
        View.ClearLog();
        return true;
    }
    QString FoundLine() const
    {
        return QStringLiteral("ЗЕЛТОРН Lite Version обнаружен на порту ") + Sim.PortPath();
    }
    // Null for the system's clock. The simulator is not started yet.
    static std::unique_ptr<TLinkClock> MakeClock(TRigClock clock, TDeviceSimulator& sim)
    {
        if (clock == TRigClock::CaughtUp)
            return std::make_unique<TCaughtUpClock>(sim);
        return nullptr;
    }
    // Frames received of each command named in a list such as "W=4 w=0 X=3".
    static std::map<QByteArray, int> ParseCounts(const QString& list)
    {
        std::map<QByteArray, int> counts;
        for (const QString& item : list.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList pair = item.split(QLatin1Char('='));
            counts[pair.at(0).toLatin1()] = pair.at(1).toInt();
        }
        return counts;
    }

    QTemporaryDir PackageDir;
    TDeviceSimulator Sim;
    TWatchingView View;
    TUpdateSession Session;
    bool Started = false;
};

// The lines every update command shares.
namespace SessionText {
inline QString InfoStart() { return QStringLiteral("Считываю информацию о контроллере..."); }
inline QStringList InfoApplication(const QString& version = QStringLiteral("2.15"),
                                   const QString& date = QStringLiteral("12.11.2026"))
{
    return {InfoStart(), QStringLiteral("   Версия программного обеспечения: ") + version,
            QStringLiteral("   Дата создания: ") + date};
}
inline QStringList InfoBootLoader()
{
    return {InfoStart(), QStringLiteral("   ЗЕЛТОРН в режиме загрузчика!"),
            QStringLiteral("   Дополнительная информация недоступна.")};
}
inline QString LeftInBootLoader()
{
    return QStringLiteral("   ЗЕЛТОРН оставлен в режиме загрузчика: микропрограмма может быть записана не полностью, "
                          "нужно ОБНОВЛЕНИЕ.");
}
inline QString FullStart() { return QStringLiteral("ОБНОВЛЕНИЕ начато, ожидайте..."); }
inline QString FirmwareStart() { return QStringLiteral("ОБНОВЛЕНИЕ микропрограммы начато, ожидайте..."); }
inline QStringList FirmwareHead()
{
    return {QStringLiteral("Загружаю файл прошивки ..."), QStringLiteral("   Файл загружен успешно."),
            QStringLiteral("Обновление микропрограммы...")};
}
inline QString Capacity(int density)
{
    return density == 0x2C ? QStringLiteral("32 кадра") : density == 0x34 ? QStringLiteral("65 кадров")
                                                                           : QStringLiteral("131 кадр");
}
// The media step's lines up to its pages: the chip, the image, and the
// step's own heading (the update's, or verify's).
inline QStringList MediaHead(int density, const QString& heading = QStringLiteral("Обновление медиа данных..."))
{
    return {QStringLiteral("Определяю тип FLASH ..."), QStringLiteral("   OK - %1 памяти.").arg(Capacity(density)),
            QStringLiteral("Загружаю файл медиа данных ..."), QStringLiteral("   Файл загружен успешно."), heading};
}
inline QString Loaded() { return QStringLiteral("   Данные успешно загружены в ЗЕЛТОРН."); }
inline QStringList Success() { return {QStringLiteral("ОБНОВЛЕНИЕ завершено успешно!"), QString()}; }
inline QStringList Failure() { return {QString(), QStringLiteral("Обновление завершено с ошибками!"), QString()}; }
inline QString UnchangedLine() { return QStringLiteral("ЗЕЛТОРН не изменён: в него ничего не записано."); }
// A failed update that sent the device no block and no page.
inline QStringList Unchanged()
{
    return {QString(), QStringLiteral("Обновление завершено с ошибками!"), UnchangedLine(), QString()};
}
inline QString UnchangedBox() { return QStringLiteral("Обновление завершено с ошибками!\r") + UnchangedLine(); }
inline QString ControllerError() { return QStringLiteral("   ОШИБКА при работе с контроллером!"); }
inline QString FuseWarning() { return QStringLiteral("ВНИМАНИЕ! Установлено не верное значение FUSE и LOCK битов!"); }
inline QString NoDeviceBox()
{
    return QStringLiteral("ОШИБКА! Контроллер не подключен к компьютеру.\rПроверьте кабель, питание и повторите снова.");
}
inline QStringList NoDeviceLines() { return {QStringLiteral("ОШИБКА! ЗЕЛТОРН не подключен к компьютеру."), QString()}; }
}  // namespace SessionText
