/*
 * Takes a station file through configuring, opening, the window's event loop and the finishing of
 * the ledger, and turns the outcome into an exit status. A failure in either of the first two
 * steps is shown in a modal box before any station window exists.
 */
#include "app/RunStationWindow.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>

#include "app/TStationWindow.h"
#include "station/TStation.h"
#include "view/TLineView.h"

namespace {

constexpr int UsageErrorStatus = 2;
constexpr int RefusedStatus = 1;
const char* const StationBoxTitle = "Talyn Flasher";

void ShowStationError(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(StationBoxTitle), text, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("stationError"));
    box.exec();
}

} // namespace

int RunStationWindow(const QString& stationFile)
{
    TStationWindow* window = nullptr;
    QStringList notes; // before the window: what a refusal says
    // The callback captures window and notes by reference, so both are declared before the station
    // and outlive it.
    TStation station([&](const QString& text) {
        if (window)
            window->Note(text);
        else
            notes << text;
    });
    TStationRequest request;
    request.StationFile = stationFile;
    QString usageError;
    if (!station.Configure(request, &usageError)) {
        ShowStationError(usageError + QLatin1Char('.'));
        return UsageErrorStatus;
    }
    TLineView packageLines;
    if (!station.Open(packageLines)) {
        ShowStationError((packageLines.Lines + notes).join(QLatin1Char('\n')));
        return RefusedStatus;
    }
    TStationWindow shown(station);
    window = &shown;
    shown.resize(1280, 800);
    shown.show();
    shown.Start();
    const int status = QApplication::exec();
    station.FinishLedger();
    // The window is destroyed before the station, so later notes must not reach it.
    window = nullptr;
    return status;
}
