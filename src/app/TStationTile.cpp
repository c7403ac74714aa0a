#include "app/TStationTile.h"

#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QVBoxLayout>

#include "station/TSlotCycle.h"
#include "view/ShownText.h"

namespace {

const QString PassedColour = QStringLiteral("#2e7d32");
const QString FailedColour = QStringLiteral("#c62828");
const QString FlashingColour = QStringLiteral("#1565c0");
const QString IdleColour = QStringLiteral("#616161");

// "1:05" for 65 seconds.
QString MinutesAndSeconds(qint64 seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

TStationTile::TStationTile(const QString& label, QWidget* parent)
    : QFrame(parent)
    , LabelText(new QLabel(label, this))
    , State(new QLabel(this))
    , DetailText(new QLabel(this))
    , FactsText(new QLabel(this))
    , Bar(new QProgressBar(this))
{
    setFrameShape(QFrame::Box);
    setLineWidth(3);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(2);
    LabelText->setAlignment(Qt::AlignCenter);
    State->setAlignment(Qt::AlignCenter);
    DetailText->setAlignment(Qt::AlignCenter);
    DetailText->setWordWrap(true);
    FactsText->setAlignment(Qt::AlignCenter);
    // The texts grow with the tile, never the tile with its texts.
    for (QLabel* text : { LabelText, State, DetailText, FactsText })
        text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    Bar->setRange(0, 100);
    Bar->setVisible(false);
    layout->addWidget(LabelText, 3);
    layout->addWidget(State, 2);
    layout->addWidget(Bar);
    layout->addWidget(DetailText, 2);
    layout->addWidget(FactsText, 1);
    SetLook(EmptyWord(), IdleColour);
}

QString TStationTile::Label() const { return LabelText->text(); }
QString TStationTile::StateText() const { return State->text(); }
QString TStationTile::Detail() const { return DetailText->text(); }
QString TStationTile::Facts() const { return FactsText->text(); }
int TStationTile::Percent() const { return Bar->isVisible() ? Bar->value() : -1; }

void TStationTile::SetLook(const QString& word, const QString& colour)
{
    if (State->text() != word)
        State->setText(word);
    if (colour == Colour)
        return;
    Colour = colour;
    setStyleSheet(QStringLiteral("TStationTile { border: 3px solid %1; }"
                                 "QLabel { color: %1; }")
                      .arg(colour));
}

void TStationTile::Show(const TSlotCycle& cycle)
{
    const bool flashing = cycle.State() == TSlotCycle::Updating;
    Bar->setVisible(flashing);
    if (!flashing)
        TransferStep.clear();
    switch (cycle.State()) {
    case TSlotCycle::Empty:
        Failed = false;
        FailedLog.clear();
        SetLook(EmptyWord(), IdleColour);
        DetailText->setText(cycle.Last() ? LastResultText(ShownResultWord(cycle.Last()->Result)) : QString());
        return;
    case TSlotCycle::Settling:
    case TSlotCycle::Probing:
    case TSlotCycle::Waiting:
        Failed = false;
        FailedLog.clear();
        SetLook(WaitingWord(), FlashingColour);
        DetailText->setText(
            cycle.State() == TSlotCycle::Waiting ? NoAnswerYetText(cycle.Tries()) : QString());
        FactsText->clear();
        return;
    case TSlotCycle::Updating:
        SetLook(FlashingWord(), FlashingColour);
        if (TransferStep.isEmpty())
            DetailText->setText(ShownText(cycle.Status()));
        return;
    case TSlotCycle::Held:
        SetLook(WaitingWord(), IdleColour);
        DetailText->setText(HeldText());
        return;
    case TSlotCycle::Skipped:
        SetLook(LeftAloneWord(), IdleColour);
        DetailText->setText(ShownText(cycle.SkipReason()));
        return;
    case TSlotCycle::Done:
        if (cycle.Last())
            ShowEnd(*cycle.Last());
        return;
    }
}

void TStationTile::ShowEnd(const TCycleEnd& end)
{
    Failed = end.Result == TCycleEnd::Failed;
    FailedLog = Failed ? end.Outcome.Log : QStringList();
    if (end.Result == TCycleEnd::Passed)
        SetLook(PassedWord(), PassedColour);
    else
        SetLook(end.Result == TCycleEnd::Failed ? FailedWord() : StoppedWord(), FailedColour);
    DetailText->setText(ShownText(end.Reason.trimmed()));
    QStringList facts;
    const TDeviceFacts& device = end.Outcome.Facts.Device;
    if (end.Updated && !device.Version.isEmpty())
        facts << ShownText(device.Version);
    if (end.Updated && !device.Date.isEmpty())
        facts << ShownText(device.Date);
    facts << MinutesAndSeconds(end.Start.secsTo(end.End));
    FactsText->setText(facts.join(QStringLiteral("  ·  ")));
}

void TStationTile::Progress(const QString& step, const QString& unit, int position, int maximum)
{
    if (step != TransferStep) {
        TransferStep = step;
        TransferStart = position;
        TransferClock.start();
    }
    Q_UNUSED(unit);
    const int percent = maximum > 0 ? int(qint64(position) * 100 / maximum) : 0;
    Bar->setVisible(true);
    Bar->setValue(percent);
    QString left;
    const qint64 elapsed = TransferClock.elapsed();
    const int done = position - TransferStart;
    if (done > 0 && elapsed > 0)
        left = tr("%1 left").arg(
            MinutesAndSeconds((qint64(maximum - position) * elapsed / done + 999) / 1000));
    Bar->setFormat(left.isEmpty() ? QStringLiteral("%p%") : QStringLiteral("%p%  ") + left);
    DetailText->setText(ShownText(step));
}

void TStationTile::mouseReleaseEvent(QMouseEvent* event)
{
    if (Failed && event->button() == Qt::LeftButton)
        emit LogAsked(Label(), FailedLog);
    QFrame::mouseReleaseEvent(event);
}

void TStationTile::resizeEvent(QResizeEvent* event)
{
    QFont big = LabelText->font();
    big.setBold(true);
    big.setPixelSize(qMax(10, height() / 5));
    LabelText->setFont(big);
    QFont state = State->font();
    state.setBold(true);
    state.setPixelSize(qMax(8, height() / 10));
    State->setFont(state);
    QFrame::resizeEvent(event);
}
