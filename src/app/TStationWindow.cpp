#include "app/TStationWindow.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>
#include <cmath>

#include "app/TDeviceLogDialog.h"
#include "app/TStationTile.h"
#include "station/TStation.h"
#include "view/ShownText.h"

namespace {

// Tiles are laid out for a screen this much wider than high (1280x800).
constexpr double TileAspect = 1.6;
constexpr int Sha256Shown = 12;

} // namespace

TStationWindow::TStationWindow(TStation& station, QWidget* parent)
    : QMainWindow(parent)
    , Station(station)
    , NameText(new QLabel)
    , PackageText(new QLabel)
    , CountsLine(new QLabel)
    , LedgerLine(new QLabel)
    , BannerText(new QLabel)
    , NoteText(new QLabel)
    , Grid(new QGridLayout)
{
    const TStationFile& file = station.File();
    setWindowTitle(tr("%1 — Talyn Flasher").arg(ShownText(file.Name)));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    QFont big = NameText->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.6);
    NameText->setFont(big);
    NameText->setText(ShownText(file.Name));
    const TPackageSummary& package = station.Package();
    QString packageText = ShownText(package.Description.Name);
    if (!package.Description.Version.isEmpty())
        packageText += QLatin1Char(' ') + ShownText(package.Description.Version);
    if (packageText.isEmpty())
        packageText = QFileInfo(package.Path).fileName();
    packageText += QStringLiteral("  sha256 ") + QString::fromLatin1(package.Sha256.left(Sha256Shown));
    if (!file.PackageSha256.isEmpty())
        packageText += QStringLiteral("  ") + tr("(pinned)");
    PackageText->setText(packageText);
    BannerText->setStyleSheet(
        QStringLiteral("QLabel { background: #c62828; color: white; padding: 6px; font-weight: bold; }"));
    BannerText->setWordWrap(true);
    BannerText->setVisible(false);
    NoteText->setWordWrap(true);
    auto* header = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(NameText);
    left->addWidget(PackageText);
    auto* right = new QVBoxLayout;
    right->addWidget(CountsLine);
    right->addWidget(LedgerLine);
    header->addLayout(left, 1);
    header->addLayout(right, 1);
    layout->addLayout(header);
    layout->addWidget(BannerText);
    layout->addLayout(Grid, 1);
    layout->addWidget(NoteText);
    setCentralWidget(central);

    for (const TSocket& socket : file.Sockets) {
        auto* tile = new TStationTile(socket.Label, central);
        tile->setObjectName(QStringLiteral("tile-") + socket.Label);
        connect(tile, &TStationTile::LogAsked, this, &TStationWindow::ShowLog);
        Tiles[socket.Path] = tile;
        Order.push_back(tile);
    }
    LayTiles();

    TStationRun& run = station.Run();
    RedrawTimer.setSingleShot(true);
    RedrawTimer.setInterval(RedrawMs);
    connect(&RedrawTimer, &QTimer::timeout, this, &TStationWindow::RedrawChanged);
    const auto redraw = [this] {
        if (!RedrawTimer.isActive())
            RedrawTimer.start();
    };
    connect(&run, &TStationRun::SlotAttached, this, redraw);
    connect(&run, &TStationRun::SlotWaiting, this, redraw);
    connect(&run, &TStationRun::SlotStarted, this, redraw);
    connect(&run, &TStationRun::SlotStatus, this, redraw);
    connect(&run, &TStationRun::SlotRemoved, this, redraw);
    connect(&run, &TStationRun::SlotLeftAlone, this, redraw);
    connect(&run, &TStationRun::SlotProgress, this,
        [this](const QString& slot, const QString& step, const QString& unit, int position, int maximum) {
            if (TStationTile* tile = TileOf(slot))
                tile->Progress(step, unit, position, maximum);
        });
    connect(&run, &TStationRun::SlotFinished, this, [this, redraw] {
        redraw();
        ShowCounts();
    });
    connect(&run, &TStationRun::Changed, this, redraw);
    connect(&station, &TStation::LedgerWarned, this, [this] { ShowLedger(); });
    connect(&station, &TStation::Ended, this, [this] {
        Ended = true;
        if (Closing)
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    });
    CountsTick.setInterval(CountsTickMs);
    connect(&CountsTick, &QTimer::timeout, this, &TStationWindow::ShowCounts);
    ShowCounts();
    ShowLedger();
}

void TStationWindow::Start()
{
    Station.Start();
    CountsTick.start();
}

void TStationWindow::Note(const QString& text) { NoteText->setText(ShownText(text)); }

TStationTile* TStationWindow::Tile(const QString& label) const
{
    for (TStationTile* tile : Order)
        if (tile->Label() == label)
            return tile;
    return nullptr;
}

TStationTile* TStationWindow::TileOf(const QString& slot) const
{
    const auto tile = Tiles.find(Station.Run().SocketOf(slot));
    return tile == Tiles.end() ? nullptr : tile->second;
}

QString TStationWindow::Header() const { return NameText->text() + QLatin1Char('\n') + PackageText->text(); }
QString TStationWindow::Counts() const { return CountsLine->text(); }
QString TStationWindow::LedgerText() const { return LedgerLine->text(); }
QString TStationWindow::Banner() const { return BannerText->isVisible() ? BannerText->text() : QString(); }

QString TStationWindow::CountsText(int passed, int failed, int lastHour)
{
    const int delivered = passed + failed;
    const QString yield = delivered ? QString::number(100.0 * passed / delivered, 'f', 1) + QLatin1Char('%')
                                    : QStringLiteral("--");
    return tr("passed %1  failed %2  yield %3  %4 devices in the last 60 min")
        .arg(passed)
        .arg(failed)
        .arg(yield)
        .arg(lastHour);
}

void TStationWindow::ShowCounts()
{
    const TStationRun& run = Station.Run();
    CountsLine->setText(CountsText(run.Passed(), run.Failed(), run.DevicesLastHour()));
}

void TStationWindow::ShowLedger()
{
    const bool fellBack = Station.LedgerFellBack();
    LedgerLine->setText(
        tr("ledger %1: %2").arg(ShownText(Station.LedgerName()), fellBack ? tr("NOT WRITTEN") : tr("ok")));
    if (fellBack) {
        BannerText->setText(tr("The ledger %1 cannot be written: the records go to %2")
                                .arg(ShownText(Station.LedgerName()), ShownText(Station.LedgerFallback())));
        BannerText->setVisible(true);
    }
}

void TStationWindow::RedrawChanged()
{
    for (const TSlotCycle* cycle : Station.Run().Slots()) {
        if (TStationTile* tile = TileOf(cycle->Slot()))
            tile->Show(*cycle);
    }
}

void TStationWindow::ShowLog(const QString& label, const QStringList& log)
{
    auto* dialog = new TDeviceLogDialog(label, log, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void TStationWindow::LayTiles()
{
    const int count = int(Order.size());
    if (count == 0)
        return;
    const double aspect = height() > 0 ? qBound(0.5, double(width()) / height(), 4.0) : TileAspect;
    const int columns = qBound(1, int(std::ceil(std::sqrt(count * aspect))), count);
    if (columns == Columns)
        return;
    Columns = columns;
    for (TStationTile* tile : Order)
        Grid->removeWidget(tile);
    for (int i = 0; i < count; ++i)
        Grid->addWidget(Order[size_t(i)], i / columns, i % columns);
    for (int c = 0; c < columns; ++c)
        Grid->setColumnStretch(c, 1);
    for (int r = 0; r < (count + columns - 1) / columns; ++r)
        Grid->setRowStretch(r, 1);
}

void TStationWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    LayTiles();
}

bool TStationWindow::CyclesRun() const
{
    for (const TSlotCycle* cycle : Station.Run().Slots())
        if (cycle->Busy())
            return true;
    return false;
}

void TStationWindow::closeEvent(QCloseEvent* event)
{
    if (Ended) {
        event->accept();
        return;
    }
    if (Closing) {
        event->ignore();
        return;
    }
    if (CyclesRun()) {
        QMessageBox ask(QMessageBox::Question, windowTitle(),
            tr("Devices are being flashed. Stop every cycle, release the devices and close?"),
            QMessageBox::Yes | QMessageBox::No, this);
        ask.setObjectName(QStringLiteral("closeWhileRunning"));
        ask.setDefaultButton(QMessageBox::No);
        if (ask.exec() != QMessageBox::Yes) {
            event->ignore();
            return;
        }
    }
    Closing = true;
    CountsTick.stop();
    Note(tr("Stopping the cycles…"));
    Station.Stop();
    // With no cycle running the station has ended already.
    event->setAccepted(Ended);
}
