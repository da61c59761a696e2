// Reading a line into a strip and writing a strip to its line.  Every
// volume change goes through an edit's text: a change of the main edit runs
// the strip's write, a change of the right edit its right write.

#include "mixer/audiomixer.h"
#include "binding/session.h"
#include "strips/linkedmode.h"
#include "strips/volumescale.h"
#include "ui/mixerwindow.h"
#include "ui/widgets.h"

#include <QScopedValueRollback>

using namespace VolumeScale;

namespace {

void setLook(TPanel *panel, bool on, TColor onColour = clRed)
{
    panel->setColor(on ? onColour : clSilver);
    panel->setBevelInner(on ? TBevel::bvLowered : TBevel::bvRaised);
}

void placeCursor(TImage *cursor, TImage *ghost, int position)
{
    cursor->move(cursor->x(), position);
    ghost->move(ghost->x(), position);
}

} // namespace

bool isLinked(const Strip &s)
{
    return s.linked->BevelInner() == TBevel::bvRaised;
}

int TMixerWindow::destination() const
{
    return playback ? session.playDest : session.recDest;
}

void TMixerWindow::getc(int number)
{
    Strip &s = strip(number);
    const int dest = destination();
    const int conn = s.connection();

    bool muted = false;
    Mixer->ReadLineMute(dest, conn, muted);
    showMute(s, muted);
    // The switches show the card's state before any edit changes: the write
    // that an edit change runs sends them back as shown.
    readExtraSwitches(s);

    int32_t left = -1, right = -1, mute = -1;
    bool stereo = false, volDisabled = false, muteDisabled = false;
    Mixer->ReadLineVolume(dest, conn, left, right, mute, stereo, volDisabled, muteDisabled);
    if (session.reverseLR)
        std::swap(left, right);

    // Only shown: writing back what was just read would at best send the
    // same values, at worst the quantised ones, and between the two edits
    // one channel with the other's old value.  A level above full scale
    // shows as the top of the scale unless the strip goes past 100 %.
    const int top = stripTop(s);
    s.mainEdit->setTop(top);
    s.rightEdit->setTop(top);
    s.mainEdit->showReadNumber(rawToNumber(left, top), left);
    placeCursor(s.leftCursor, s.leftGhost, rawToPosition(left, top));
    s.rightEdit->showReadNumber(rawToNumber(right, top), right);
    placeCursor(s.rightCursor, s.rightGhost, rawToPosition(right, top));
    stripUpdated(number);
}

void TMixerWindow::showMute(Strip &s, bool muted)
{
    setLook(s.mute, muted);
    if (!playback) {
        QPalette pal = s.nameLabel->palette();
        pal.setColor(QPalette::WindowText, muted ? Qt::white : Qt::black);
        s.nameLabel->setPalette(pal);
        s.nameImage->setPicture(muted ? QStringLiteral("redd") : QStringLiteral("fondgris"));
    }
}

void TMixerWindow::editc(int number)
{
    // The edits' own changes below (normalising, the linked copy) are part
    // of this write: only its one write, with both channels, goes out.
    if (writingStrip == number)
        return;
    const QScopedValueRollback<int> writing(writingStrip, number);
    Strip &s = strip(number);
    const int32_t mute = s.mute->Color() == clRed ? 1 : 0;

    const int top = s.mainEdit->top();
    if (s.mainEdit->text().trimmed().isEmpty())
        s.mainEdit->setText2(QStringLiteral("0"));
    if (s.mainEdit->number() <= 0)
        s.mainEdit->setText2(QStringLiteral("0"));
    if (s.mainEdit->number() >= top)
        s.mainEdit->setNumber(top);
    // A channel whose edit still shows what was read keeps the card's exact
    // value: a mute or switch press, or a change of the other channel, moves
    // no volume.
    const std::optional<int32_t> exact = s.mainEdit->readValue();
    const int32_t a = exact.value_or(editedRaw(s.mainEdit->number()));

    int32_t b = a;
    if (isLinked(s) && !exact) {
        s.rightEdit->setNumber(s.mainEdit->number());
        if (busyState != 2)
            placeCursor(s.rightCursor, s.rightGhost, rawToPosition(a, top));
    } else if (const std::optional<int32_t> right = s.rightEdit->readValue()) {
        b = *right;
    } else if (!isLinked(s)) {
        b = carriedRaw(s.rightEdit->number());
    }
    Mixer->WriteLineVolume(destination(), s.connection(), session.reverseLR ? b : a, session.reverseLR ? a : b, mute);
    s.mainEdit->holds(a);
    if (isLinked(s))
        s.rightEdit->holds(b);
    if (busyState != 2)
        placeCursor(s.leftCursor, s.leftGhost, rawToPosition(a, top));
    writeExtraSwitches(s);
    stripUpdated(number);
}

void TMixerWindow::editcRight(int number)
{
    if (writingStrip == number)
        return;
    const QScopedValueRollback<int> writing(writingStrip, number);
    Strip &s = strip(number);
    const int32_t mute = s.mute->Color() == clRed ? 1 : 0;

    const int top = s.rightEdit->top();
    if (s.rightEdit->text().trimmed().isEmpty())
        s.rightEdit->setText2(QStringLiteral("0"));
    if (s.rightEdit->number() < 1)
        s.rightEdit->setText2(QStringLiteral("0"));
    if (s.rightEdit->number() >= top)
        s.rightEdit->setNumber(top);
    const int32_t a = s.rightEdit->readValue().value_or(editedRaw(s.rightEdit->number()));
    const int32_t c = s.mainEdit->readValue().value_or(carriedRaw(s.mainEdit->number()));
    Mixer->WriteLineVolume(destination(), s.connection(), session.reverseLR ? a : c, session.reverseLR ? c : a, mute);
    s.rightEdit->holds(a);
    if (busyState != 2)
        placeCursor(s.rightCursor, s.rightGhost, rawToPosition(a, top));
    stripUpdated(number);
}

int TMixerWindow::stripTop(const Strip &s) const
{
    const TMixerControls *controls = nullptr;
    if (!session.aboveFull || !Mixer->findLine(destination(), s.connection(), &controls))
        return Top;
    for (int k = 0; k < controls->Count(); ++k)
        if (const MIXERCONTROL &c = controls->Get(k); c.dwControlType == MIXERCONTROL_CONTROLTYPE_VOLUME)
            return topFor(c.Bounds.lMaximum, true);
    return Top;
}

bool TMixerWindow::stripShows(const Strip &s, uint32_t id) const
{
    const TMixerControls *controls = nullptr;
    if (!Mixer->findLine(destination(), s.connection(), &controls))
        return false;
    for (int k = 0; k < controls->Count(); ++k)
        if (controls->Get(k).dwControlID == id)
            return true;
    if (s.connection() < 0)
        return false;
    const TMixerControls *own = nullptr;
    Mixer->findLine(destination(), -1, &own);
    for (int k = 0; own && k < own->Count(); ++k) {
        const MIXERCONTROL &c = own->Get(k);
        if (c.dwControlID == id
            && (c.dwControlType == MIXERCONTROL_CONTROLTYPE_MUX || c.dwControlType == MIXERCONTROL_CONTROLTYPE_MIXER))
            return true;
    }
    return false;
}

void TMixerWindow::forEachExtraSwitch(const Strip &s, const std::function<void(TPanel *, uint32_t)> &fn) const
{
    const TMixerControls *controls = nullptr;
    if (!Mixer->findLine(destination(), s.connection(), &controls))
        return;
    for (TPanel *extra : {s.extra1, s.extra2})
        if (!extra->isHidden() && extra->Tag >= 0 && extra->Tag < controls->Count())
            fn(extra, controls->Get(extra->Tag).dwControlID);
}

// Each shown extra switch takes the state of the control it is bound to
// (lime when on); a switch whose control cannot be read keeps its look.
void TMixerWindow::readExtraSwitches(Strip &s)
{
    forEachExtraSwitch(s, [this](TPanel *extra, uint32_t control) {
        int32_t value = 0;
        if (Mixer->readControl(control, 1, 0, &value, 1))
            setLook(extra, value != 0, clLime);
    });
}

// Each shown extra switch writes its state (1 lime, 0 otherwise) to the
// control it is bound to, as one value.
void TMixerWindow::writeExtraSwitches(Strip &s)
{
    forEachExtraSwitch(s, [this](TPanel *extra, uint32_t control) {
        const int32_t value = extra->Color() == clLime ? 1 : 0;
        Mixer->writeChanged(control, 1, 0, &value, 1);
    });
}
