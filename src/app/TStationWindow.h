#pragma once

#include <QMainWindow>
#include <QTimer>
#include <map>

class QGridLayout;
class QLabel;
class TStation;
class TStationTile;

// The station window: a header (the station, the package and its pin, the
// counts since start, the ledger and its health) over one tile per socket in
// a grid that fits the window. It only listens to the station's run: nothing
// on the line can be changed from here, and nothing here waits. Closing while
// cycles run asks first; the cycles then stop, each device is released, and
// the window closes once every cycle has ended.
class TStationWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int CountsTickMs = 1000; // the devices of the last 60 minutes, counted again
    static constexpr int RedrawMs = 50; // changes in the slots are drawn together, at most this late

    // The station has been opened; the window starts it.
    explicit TStationWindow(TStation& station, QWidget* parent = nullptr);

    void Start();
    // A line of the station's own (a ledger's warning), shown under the header.
    void Note(const QString& text);
    TStationTile* Tile(const QString& label) const;
    QString Header() const;
    QString Counts() const;
    QString LedgerText() const;
    // The red banner of a ledger that fell back to its file; empty when none.
    QString Banner() const;

    // "passed 3  failed 1  yield 75.0%  12 devices in the last 60 min"
    static QString CountsText(int passed, int failed, int lastHour);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Every tile whose slot changed since the last time.
    void RedrawChanged();
    void ShowCounts();
    void ShowLedger();
    void ShowLog(const QString& label, const QStringList& log);
    void LayTiles();
    bool CyclesRun() const;
    // The tile of the socket the slot stands for, if any.
    TStationTile* TileOf(const QString& slot) const;

    TStation& Station;
    QLabel* NameText;
    QLabel* PackageText;
    QLabel* CountsLine;
    QLabel* LedgerLine;
    QLabel* BannerText;
    QLabel* NoteText;
    QGridLayout* Grid;
    std::map<QString, TStationTile*> Tiles; // by the socket's path or port name
    std::vector<TStationTile*> Order; // as the file names them
    QTimer CountsTick;
    QTimer RedrawTimer;
    bool Closing = false; // the operator asked to close; the cycles are stopping
    bool Ended = false;
    int Columns = 0;
};
