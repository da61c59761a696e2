// Level meters: the list of lines that have a peak meter, the polling pass
// that shows the metered line, and the choice of that line by pressing a
// strip's meter.

#include "mixer/audiomixer.h"
#include "binding/session.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/widgets.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace {

// Level n = |value| div 2000, capped at 40; 9 and above is over-peak.
int levelOf(int32_t value)
{
    return static_cast<int>(std::min<int64_t>(std::llabs(static_cast<int64_t>(value)) / 2000, 40));
}

} // namespace

void TForm1::button2Click()
{
    ListView.clear();
    Mixer->setMixerId(session.cardIndex);
    const int devices = std::min(Mixer->DeviceCount(), 10);
    // Each device is opened once to see which of its lines have a meter;
    // the polling pass reads through the playback window's own mixer, so
    // the device objects are not kept.
    for (int m = 0; m < devices; ++m) {
        TAudioMixer device(this);
        device.setMixerId(m);
        const TMixerDestinations &dests = device.Destinations();
        for (int d = 0; d < dests.Count(); ++d) {
            const TMixerDestination &dest = dests.Get(d);
            for (int c = -1; c < dest.Connections.Count(); ++c) {
                int32_t left = 0, right = 0;
                if (device.ReadLinePeak(d, c, left, right))
                    ListView.push_back({lineName(c < 0 ? dest.LineInfo : dest.Connections.Get(c).LineInfo), m, d, c, 0});
            }
        }
    }
    lastPeakTick = 0;
    lastMeterFrame = 0;
    watchMeteredLine();
}

bool TForm1::metersShown() const
{
    return isVisible() || (overPeak && overPeak->isVisible());
}

void TForm1::watchMeteredLine()
{
    // Without a meter on the metered line there is nothing to read: no
    // waking up for it.
    int32_t left = 0, right = 0;
    if (ListView.empty() || !Mixer->ReadLinePeak(session.meterDest, session.meterSel, left, right)) {
        Mixer->WatchPeaks(-1, -1, false, {});
        peaksWatched = false;
        meterTimer->stop();
        return;
    }
    // A card that hands over its peaks as they come is not polled; any
    // other is.
    const QPointer<TForm1> self(this);
    peaksShown = metersShown();
    peaksWatched = Mixer->WatchPeaks(session.meterDest, session.meterSel, peaksShown, [self](const std::vector<PeakPair> &peaks) {
        if (self)
            self->showPeaks(peaks);
    });
    if (peaksWatched) {
        meterTimer->stop();
    } else {
        paceMeters();
        meterTimer->start();
    }
}

void TForm1::PollMeters()
{
    const int64_t now = meterClock();
    if (lastPeakTick + 10 > now)
        return;
    const int64_t sinceLastPass = now - lastPeakTick;
    lastPeakTick = now;
    if (ListView.empty())
        return;

    // One read of the metered line per pass, on the tree the card was last
    // opened with; a mono line gives the right channel the left value.
    int32_t left = 0, right = 0;
    if (!Mixer->ReadLinePeak(session.meterDest, session.meterSel, left, right))
        return;
    meterLevels(left, right);

    // Passes every 10 ms are drawn at most once a frame, and a pass within a
    // frame at its end, so the last levels (silence, say) always show.
    // Passes that come about once a frame anyway (the hidden pace), however
    // late or early, are drawn at once: waking again a moment later for
    // them would double the wake-ups.
    const int64_t wait = lastMeterFrame + meterFrameInterval - now;
    if (wait <= 0 || sinceLastPass > meterFrameInterval / 2)
        drawMeters();
    else if (!meterFrameTimer->isActive())
        meterFrameTimer->start(static_cast<int>(wait));
}

namespace {

bool sameLevels(const PeakPair &a, const PeakPair &b)
{
    return levelOf(a.left) == levelOf(b.left) && levelOf(a.right) == levelOf(b.right);
}

} // namespace

void TForm1::showPeaks(const std::vector<PeakPair> &peaks)
{
    // The peaks held back from the fragment before come first.
    showQueuedPeak(false);
    if (peaks.empty())
        return;
    const int64_t now = meterClock();
    const int64_t sinceLastFragment = now - lastPeaksArrived;
    lastPeaksArrived = now;
    // Each peak is its own stretch of sound: every one is counted.  Shown,
    // a fragment's peaks are drawn in turn over the time to the next
    // fragment: of two peaks in 80 ms on PulseAudio (or more, when the
    // server hands over more at once), the second 40 ms after the first; on
    // PipeWire, about 21 ms of 43.  Drawn together, the earlier peaks would never show.  Peaks at
    // the level of the one before go with it, so a level that does not move
    // (silence, a steady tone) is drawn at once and wakes nothing more.
    // Hidden, or in a batch that came while nobody looked, they are counted
    // at once.
    std::size_t shownNow = peaks.size();
    if (metersShown()) {
        shownNow = 1;
        while (shownNow < peaks.size() && sameLevels(peaks[shownNow], peaks[shownNow - 1]))
            ++shownNow;
    }
    for (std::size_t i = 0; i < shownNow; ++i)
        meterLevels(peaks[i].left, peaks[i].right);
    drawMeters();
    if (shownNow < peaks.size()) {
        queuedPeaks.assign(peaks.begin() + static_cast<std::ptrdiff_t>(shownNow), peaks.end());
        queuedPeakStep = static_cast<int>(
            std::clamp<int64_t>(sinceLastFragment / static_cast<int64_t>(peaks.size()), 10, 40));
        queuedPeakTimer->start(queuedPeakStep * static_cast<int>(shownNow));
    }
}

void TForm1::showQueuedPeak(bool draw)
{
    queuedPeakTimer->stop();
    if (queuedPeaks.empty())
        return;
    // The next peak, with those after it at its level; undrawn, all of them.
    std::size_t taken = 1;
    while (taken < queuedPeaks.size() && (!draw || sameLevels(queuedPeaks[taken], queuedPeaks[taken - 1])))
        ++taken;
    for (std::size_t i = 0; i < taken; ++i)
        meterLevels(queuedPeaks[i].left, queuedPeaks[i].right);
    queuedPeaks.erase(queuedPeaks.begin(), queuedPeaks.begin() + static_cast<std::ptrdiff_t>(taken));
    if (!draw)
        return;
    drawMeters();
    if (!queuedPeaks.empty())
        queuedPeakTimer->start(queuedPeakStep * static_cast<int>(taken));
}

void TForm1::meterLevels(int32_t left, int32_t right)
{
    Strip &master = strip(1);
    const int n = levelOf(left);
    const int nr = levelOf(right);
    // Each pass starts the large meters from level 0; a channel with a level
    // then shows it.
    overPeak->resetMeters(n == 0, nr == 0);
    if (n > 0) {
        if (masterFraction > 0)
            master.peakLabel->hide();
        masterFraction = master.mainEdit->text().trimmed().toInt() / 99.0;
        masterMetered[0] = true;
        overPeak->LevelStep(TForm2::Left, n);
    }
    if (nr > 0) {
        overPeak->LevelStep(TForm2::Right, nr);
        masterMetered[1] = true;
    }
    // Levels above the scale's last mark show it at full scale.
    needleTarget = {std::min(n, 10), std::min(nr, 10)};
}

void TForm1::drawMeters()
{
    meterFrameTimer->stop();
    needleFallTimer->stop();
    lastMeterFrame = meterClock();
    // Meters nobody sees come up where the level is, not falling to it.
    const bool shown = metersShown();
    bool falling = false;
    for (std::size_t c = 0; c < 2; ++c) {
        if (needleTarget[c] >= needle[c] || !shown)
            needle[c] = needleTarget[c];
        else
            needle[c] = std::max(needleTarget[c], needle[c] - needleFall);
        falling = falling || needle[c] > needleTarget[c];
    }
    // Only what shows is drawn; a window that comes up draws the latest.
    if (isVisible()) {
        Strip &master = strip(1);
        if (masterMetered[0])
            master.vul->setPicture(QStringLiteral("vuf%1").arg(needle[0]));
        if (masterMetered[1])
            master.vur->setPicture(QStringLiteral("vuf%1").arg(needle[1]));
    }
    if (overPeak->isVisible())
        overPeak->showLevels(needle);
    if (falling)
        needleFallTimer->start();
}

void TForm1::paceMeters()
{
    meterTimer->setInterval(metersShown() ? 10 : 40);
    // A card that hands over its peaks is told whether anyone sees them.
    if (peaksWatched && peaksShown != metersShown())
        watchMeteredLine();
    drawMeters();
}

void TMixerWindow::meterMouseDown(int number)
{
    Strip &s = strip(number);
    session.meterDest = static_cast<uint8_t>(destination());
    const bool solo = s.solo && s.solo->Color() == clLime;
    session.meterSel = static_cast<int8_t>(number == 1 || solo ? -1 : number - 2);
    session.meterName = s.nameLabel->text();
    // The needles start from rest on the line now metered, as the large
    // meters' pictures do, rather than sweep down from the last line's level.
    TForm1 *meters = playbackMixer();
    meters->needle = meters->needleTarget = {0, 0};
    meters->watchMeteredLine();
    overPeak->meterPressed(playback);
}

void TMixerWindow::meterMouseUp()
{
    if (playback)
        overPeak->setFrame(QStringLiteral("fondverth"), QStringLiteral("fondvertv"));
    else
        overPeak->setFrame(QStringLiteral("bordrh"), QStringLiteral("bordrv"));
}
