// The game clock and the stopwatch: two count-up displays on black panels of the main window,
// each shown or hidden from the Scoreboard menu. They count from the monotonic clock tick, so a
// late timer tick or a hidden panel never loses time.
#include "board/MainForm.h"
#include "board/MainFormButtons.h"
#include "board/TimeText.h"
#include "controls/ColorPanel.h"
#include "platform/Clock.h"

#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

namespace {

QLabel* WhiteLabel(QWidget* host, const QString& name, const QString& text, int width)
{
    auto* label = new QLabel(text, host);
    label->setObjectName(name);
    label->setFixedWidth(width);
    label->setStyleSheet(QStringLiteral("color: white; background: black;"));
    return label;
}

TBitBtnWithColor* WhiteButton(QWidget* host, const QString& name, const QString& caption, const QSize& size)
{
    TBitBtnWithColor* button = NewColorButton(host);
    AsPushButton(button)->setObjectName(name);
    AsPushButton(button)->setText(caption);
    AsPushButton(button)->setFixedSize(size);
    AsPushButton(button)->setFocusPolicy(Qt::NoFocus);
    SetFace(button, clWhite);
    return button;
}

} // namespace

void TForm1::BuildGameClocks()
{
    // At the right end of the menu bar, the game clock last: every row of the board is taken (the
    // time row's end is the now-playing line, which also shows the edit and drag notices), and
    // the clocks stay up for a whole game. They take the menu bar's font, which keeps the
    // desktop's size at any window size, and every text fits its place whole, an hour into a
    // game as well. Hidden until the operator asks for one.
    QMenuBar* bar = menuBar();
    auto* corner = new QWidget(bar);
    corner->setObjectName(QStringLiteral("GameClockCorner"));
    const QFontMetrics metrics(bar->font());
    const int height = metrics.height();
    const QSize buttonSize(metrics.horizontalAdvance(QStringLiteral("Reset")) + 8, height);
    auto build = [&](const QString& panelName, const QString& caption, const QString& timeName,
                     const QString& initial, const QString& startName, const QString& resetName,
                     QLabel*& time, TBitBtnWithColor*& startStop, TBitBtnWithColor*& reset) {
        auto* panel = new TColorPanel(corner);
        panel->setObjectName(panelName);
        panel->SetColor(clBlack);
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(3, 0, 1, 0);
        row->setSpacing(2);
        row->addWidget(WhiteLabel(panel, panelName + QStringLiteral("Label"), caption,
                                  metrics.horizontalAdvance(QStringLiteral("Game Clock:")) + 2));
        time =
            WhiteLabel(panel, timeName, initial, metrics.horizontalAdvance(QStringLiteral("0:00:000")) + 2);
        time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(time);
        startStop = WhiteButton(panel, startName, QStringLiteral("Start"), buttonSize);
        reset = WhiteButton(panel, resetName, QStringLiteral("Reset"), buttonSize);
        row->addWidget(AsPushButton(startStop));
        row->addWidget(AsPushButton(reset));
        panel->hide();
        return panel;
    };
    GameClockPanel = build(QStringLiteral("GameClockPanel"), QStringLiteral("Game Clock:"),
                           QStringLiteral("GameClockTime"), QStringLiteral("00:00"),
                           QStringLiteral("GameClockStartStopButton"), QStringLiteral("GameClockResetButton"),
                           GameClockTime, GameClockStartStopButton, GameClockResetButton);
    TimerPanel =
        build(QStringLiteral("TimerPanel"), QStringLiteral("Timer:"), QStringLiteral("TimerTime"),
              QStringLiteral("00:000"), QStringLiteral("TimerStartStopButton"),
              QStringLiteral("StopWatchResetButton"), TimerTime, TimerStartStopButton, StopWatchResetButton);
    auto* row = new QHBoxLayout(corner);
    row->setContentsMargins(0, 0, 2, 0);
    row->setSpacing(2);
    row->addWidget(TimerPanel);
    row->addWidget(GameClockPanel);
    corner->hide();
    bar->setCornerWidget(corner, Qt::TopRightCorner);
}

void TForm1::PlaceGameClocks()
{
    // Hidden and shown again, the corner takes the size of the clocks shown and the menu bar
    // lays out its items around it.
    QWidget* corner = menuBar()->cornerWidget(Qt::TopRightCorner);
    corner->hide();
    if (GameClockShown || TimerShown) {
        corner->layout()->activate();
        corner->adjustSize();
        corner->show();
    }
}

void TForm1::WireGameClocks()
{
    connect(AsPushButton(GameClockStartStopButton), &QPushButton::clicked, this,
            &TForm1::GameClockStartStopButtonClick);
    connect(AsPushButton(GameClockResetButton), &QPushButton::clicked, this,
            &TForm1::GameClockResetButtonClick);
    connect(AsPushButton(TimerStartStopButton), &QPushButton::clicked, this,
            &TForm1::TimerStartStopButtonClick);
    connect(AsPushButton(StopWatchResetButton), &QPushButton::clicked, this,
            &TForm1::StopWatchResetButtonClick);
    connect(SecondTimer, &QTimer::timeout, this, &TForm1::SecondTimerAdvance);
    connect(StopWatchTimer, &QTimer::timeout, this, &TForm1::StopWatchTimerAdvance);
    connect(HideUnhideGameClock1, &QAction::triggered, this, &TForm1::HideUnhideGameClock1Click);
    connect(HideUnhideTimer1, &QAction::triggered, this, &TForm1::HideUnhideTimer1Click);
}

void TForm1::HideUnhideGameClock1Click()
{
    GameClockPanel->setVisible(!GameClockShown);
    GameClockPanel->raise();
    GameClockShown = !GameClockShown;
    PlaceGameClocks();
}

void TForm1::HideUnhideTimer1Click()
{
    TimerPanel->setVisible(!TimerShown);
    TimerPanel->raise();
    TimerShown = !TimerShown;
    PlaceGameClocks();
}

void TForm1::GameClockStartStopButtonClick()
{
    const qint64 now = ctx_.clock.TickCountMs();
    // The second timer only moves the running clock: stopped, it would wake the window for nothing.
    if (GameClock.Running()) {
        GameClock.Stop(now);
        SecondTimer->stop();
        GameClockSeconds = static_cast<int>(GameClock.ElapsedMs(now) / 1000);
        AsPushButton(GameClockStartStopButton)->setText(QStringLiteral("Start"));
    } else {
        GameClock.Start(now);
        SecondTimer->start();
        AsPushButton(GameClockStartStopButton)->setText(QStringLiteral("Stop"));
    }
    GameClockRunning = GameClock.Running();
    AsPushButton(GameClockResetButton)->setEnabled(!GameClockRunning);
    GameClockTime->setText(ConvertTime(GameClockSeconds, QStringLiteral("HH:MM:SS")));
    FocusDummy();
}

void TForm1::GameClockResetButtonClick()
{
    if (GameClock.Running()) {
        return;
    }
    GameClock.Reset();
    GameClockSeconds = 0;
    GameClockTime->setText(ConvertTime(0, QStringLiteral("HH:MM:SS")));
    FocusDummy();
}

void TForm1::SecondTimerAdvance()
{
    if (!GameClock.Running()) {
        return;
    }
    GameClockSeconds = static_cast<int>(GameClock.ElapsedMs(ctx_.clock.TickCountMs()) / 1000);
    GameClockTime->setText(ConvertTime(GameClockSeconds, QStringLiteral("HH:MM:SS")));
}

void TForm1::TimerStartStopButtonClick()
{
    const qint64 now = ctx_.clock.TickCountMs();
    if (StopWatch.Running()) {
        StopWatch.Stop(now);
        StopWatchTimer->stop();
        StopWatchTenths = static_cast<int>(StopWatch.ElapsedMs(now) / 100);
        AsPushButton(TimerStartStopButton)->setText(QStringLiteral("Start"));
    } else {
        StopWatch.Start(now);
        StopWatchTimer->start();
        AsPushButton(TimerStartStopButton)->setText(QStringLiteral("Stop"));
    }
    StopWatchRunning = StopWatch.Running();
    AsPushButton(StopWatchResetButton)->setEnabled(!StopWatchRunning);
    TimerTime->setText(ConvertTime(StopWatchTenths, QStringLiteral("HH:MM:SSS")));
    FocusDummy();
}

void TForm1::StopWatchResetButtonClick()
{
    if (StopWatch.Running()) {
        return;
    }
    StopWatch.Reset();
    StopWatchTenths = 0;
    TimerTime->setText(ConvertTime(0, QStringLiteral("HH:MM:SSS")));
    FocusDummy();
}

void TForm1::StopWatchTimerAdvance()
{
    StopWatchTenths = static_cast<int>(StopWatch.ElapsedMs(ctx_.clock.TickCountMs()) / 100);
    TimerTime->setText(ConvertTime(StopWatchTenths, QStringLiteral("HH:MM:SSS")));
}
