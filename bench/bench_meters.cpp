// The meters' pass and a cursor drag, as the windows run them: a peak pass
// runs up to a hundred times a second, and a drag writes at every move.

#include "mixer/audiomixer.h"
#include "mixer/drivers/pulsedriver.h"
#include "mixer/drivers/virtualdriver.h"
#include "shell/entry.h"
#include "shell/globals.h"
#include "shell/windows.h"
#include "ui/messages.h"
#include "ui/form1.h"
#include "ui/widgets.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

// Virtual cards that count the requests reaching them.
class CountingCards : public VirtualMixerDriver
{
public:
    using VirtualMixerDriver::VirtualMixerDriver;
    int64_t reads = 0, writes = 0, lines = 0;
    MMRESULT getLineInfo(HMIXER handle, MIXERLINE *line, uint32_t flags) override
    {
        ++lines;
        return VirtualMixerDriver::getLineInfo(handle, line, flags);
    }
    MMRESULT getControlDetails(HMIXER handle, MIXERCONTROLDETAILS *details, uint32_t flags) override
    {
        ++reads;
        return VirtualMixerDriver::getControlDetails(handle, details, flags);
    }
    MMRESULT setControlDetails(HMIXER handle, const MIXERCONTROLDETAILS *details, uint32_t flags) override
    {
        ++writes;
        return VirtualMixerDriver::setControlDetails(handle, details, flags);
    }
};

// The windows on the classic codec card.
struct ClassicWindows
{
    explicit ClassicWindows(bool shown)
    {
        std::vector<VirtualCard> cards;
        cards.push_back(loadVirtualCard(QStringLiteral(SONVANE_SOURCE_DIR "/cards/classic-codec.json")));
        driver = new CountingCards(std::move(cards));
        MixerDriver::install(driver);
        setMessageHook([](const QString &, TMsgDlgType, TMsgDlgButtons) { return int(mrOk); });
        session.reset();
        createWindows();
        Form1->meterTimer->stop();
        if (shown) {
            Form1->show();
            if (!QTest::qWaitForWindowExposed(Form1))
                qWarning("the playback window never showed: the shown figures are a hidden window's");
        }
        QCoreApplication::processEvents();
        Form1->meterTimer->stop();
    }
    ~ClassicWindows()
    {
        destroyWindows();
        setMessageHook(nullptr);
        MixerDriver::install(nullptr);
    }
    CountingCards *driver;
};

// One polling pass of the metered line (the master) with a moving level,
// hidden (0) or shown (1).
void BM_PeakPassClassicCard(benchmark::State &state)
{
    ClassicWindows windows(state.range(0) != 0);
    VirtualControl *meter = windows.driver->findControl(0, 0, -1, MIXERCONTROL_CONTROLTYPE_PEAKMETER);
    int64_t now = 1000;
    Form1->meterClock = [&now] { return now; };
    windows.driver->lines = 0;
    int32_t level = 0;
    for (auto _ : state) {
        now += 10;
        level = (level + 1500) % 32000;
        windows.driver->setMeter(*meter, {level, 32000 - level});
        Form1->PollMeters();
    }
    state.counters["tree_rebuilds"] = benchmark::Counter(static_cast<double>(windows.driver->lines),
                                                         benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PeakPassClassicCard)->Arg(0)->Arg(1);

// One peak handed over by the sound server's driver, as its arrivals are.
// Needs a running server (bench/sound-server.sh starts a private one).
void BM_PeakPassSoundServer(benchmark::State &state)
{
    PulseMixerDriver *server = PulseMixerDriver::connect(1000);
    if (server->getNumDevs() == 0) {
        delete server;
        state.SkipWithError("no sound server");
        return;
    }
    MixerDriver::install(server);
    setMessageHook([](const QString &, TMsgDlgType, TMsgDlgButtons) { return int(mrOk); });
    session.reset();
    createWindows();
    int32_t level = 0;
    std::vector<PeakPair> peaks(1);
    for (auto _ : state) {
        level = (level + 1500) % 32000;
        peaks[0] = {level, 32000 - level};
        Form1->showPeaks(peaks);
    }
    destroyWindows();
    setMessageHook(nullptr);
    MixerDriver::install(nullptr);
}
BENCHMARK(BM_PeakPassSoundServer);

// A drag of a linked strip's cursor: the device requests of one mouse move.
void BM_DragMove(benchmark::State &state)
{
    ClassicWindows windows(true);
    Strip &s = Form1->strip(2);
    QWidget *panel = s.leftPanel;
    const QPoint grab = s.leftCursor->geometry().center();
    QTest::mousePress(panel->window()->windowHandle(), Qt::LeftButton, {}, panel->mapTo(panel->window(), grab));
    windows.driver->reads = windows.driver->writes = 0;
    int y = 0;
    for (auto _ : state) {
        y = (y + 7) % 50;
        QTest::mouseMove(panel->window()->windowHandle(), panel->mapTo(panel->window(), QPoint(grab.x(), y)));
    }
    QTest::mouseRelease(panel->window()->windowHandle(), Qt::LeftButton, {}, panel->mapTo(panel->window(), grab));
    state.counters["writes_per_move"]
        = benchmark::Counter(static_cast<double>(windows.driver->writes), benchmark::Counter::kAvgIterations);
    state.counters["reads_per_move"]
        = benchmark::Counter(static_cast<double>(windows.driver->reads), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DragMove);

} // namespace
