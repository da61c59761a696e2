// Mute, solo, linked and separate channels, extra switches, the recording
// select buttons and the name enlargement.

#include "mixer/audiomixer.h"

#include "binding/session.h"
#include "ui/mixerwindow.h"
#include "ui/widgets.h"
#include <QCoreApplication>

#include <algorithm>

namespace {

void setLook(TPanel *panel, bool on, TColor onColour)
{
    panel->setColor(on ? onColour : clSilver);
    panel->setBevelInner(on ? TBevel::bvLowered : TBevel::bvRaised);
}

} // namespace

void TMixerWindow::muteMouseDown(int number)
{
    Strip &s = strip(number);
    if (!playback && number >= 2) {
        // The recording source select button.
        Busy busy;
        if (s.mute->Color() == clSilver) {
            setLook(s.mute, true, clRed);
            for (Strip &other : strips)
                if (other.number >= 2 && other.number != number && other.inUse())
                    setLook(other.mute, false, clRed);
        } else {
            setLook(s.mute, false, clRed);
        }
        editc(number);
        // Show what the card made of it: one that refused the selection (no
        // source left selected, say) or keeps the others selected (a MIXER
        // selects several) holds something else than the buttons say, and
        // our own write brings no notice to show it.
        for (Strip &other : strips) {
            bool selected = false;
            if (other.number >= 2 && other.inUse() && Mixer->ReadLineMute(destination(), other.connection(), selected))
                showMute(other, selected);
        }
        return;
    }
    // A playback mute stays ours until the button's release.
    pressed.emplace();
    const bool mute = s.mute->Color() == clSilver;
    setLook(s.mute, mute, clRed);
    if (playback && number >= 2)
        s.mute->Tag = mute ? 1 : 0;
    editc(number);
    if (!playback)
        pressed.reset();
}

void TMixerWindow::panelMouseUp()
{
    pressed.reset();
}

void TMixerWindow::soloMouseDown(int k)
{
    if (!playback || k < 2)
        return;
    Busy busy;
    Strip &solo = strip(k);
    const auto others = [&](auto fn) {
        for (Strip &s : strips)
            if (s.number >= 2 && s.number != k && s.inUse())
                fn(s);
    };
    if (solo.solo->Color() == clLime) {
        setLook(solo.solo, false, clLime);
        others([](Strip &s) { setLook(s.mute, s.mute->Tag == 1, clRed); });
    } else {
        setLook(solo.mute, false, clRed);
        setLook(solo.solo, true, clLime);
        others([](Strip &s) {
            setLook(s.solo, false, clLime);
            setLook(s.mute, true, clRed);
        });
    }
    for (Strip &s : strips)
        if (s.number >= 2 && s.inUse())
            editc(s.number);
}

void TMixerWindow::setLinked(Strip &s)
{
    const bool wide = playback && s.number >= 2; // the playback source strips
    s.linked->setBevelInner(TBevel::bvRaised);
    s.linked->setCaption(QCoreApplication::translate("Strip", "L+R"));
    s.rightPanel->hide();
    s.leftPanel->move(9, s.leftPanel->y());
    s.mainEdit->setToolTip(QCoreApplication::translate("Strip", "You can edit the left and right volume here... "));
    s.rightEdit->setText2(s.mainEdit->text());
    s.rightEdit->hide();
    if (wide) {
        s.linked->move(42, s.linked->y());
        s.mainEdit->move(23, s.mainEdit->y());
        s.plus->move(11, 124);
        s.minus->move(11, 132);
    } else {
        s.mainEdit->move(26, s.mainEdit->y());
        s.plus->move(14, s.plus->y());
        s.minus->move(14, s.minus->y());
    }
    s.rightPlus->hide();
    s.rightMinus->hide();
}

void TMixerWindow::setSeparate(Strip &s)
{
    const bool wide = playback && s.number >= 2;
    s.leftPanel->move(0, s.leftPanel->y());
    s.linked->setBevelInner(TBevel::bvLowered);
    s.linked->setCaption(playback ? QStringLiteral("L|R") : QStringLiteral("L | R"));
    s.rightPanel->show();
    s.mainEdit->setToolTip(QCoreApplication::translate("Strip", "You can edit the left volume here... "));
    s.rightPlus->show();
    s.rightMinus->show();
    s.rightEdit->show();
    if (wide) {
        s.linked->move(24, s.linked->y());
        s.mainEdit->move(5, s.mainEdit->y());
        s.plus->move(5, 108);
        s.minus->move(5, 116);
        s.rightEdit->move(47, 126);
        s.rightPlus->move(53, 108);
        s.rightMinus->move(53, 116);
    } else {
        s.mainEdit->move(17, s.mainEdit->y());
        s.plus->move(6, s.plus->y());
        s.minus->move(6, s.minus->y());
        s.rightEdit->move(35, playback ? 126 : 127);
        s.rightPlus->move(53, 125);
        s.rightMinus->move(53, 134);
    }
}

void TMixerWindow::linkedMouseDown(int number)
{
    Strip &s = strip(number);
    std::optional<Busy> busy;
    if (playback && number >= 2)
        busy.emplace();
    if (s.linked->BevelInner() == TBevel::bvLowered)
        setLinked(s);
    else
        setSeparate(s);
}

void TMixerWindow::keepLineStates()
{
    rowFirstLine = 0;
    for (const Strip &s : strips) {
        if (FRowStart > 0 && FRowStart < static_cast<int>(FRow.size())
            && FRow[static_cast<std::size_t>(FRowStart)].panel == s.cha)
            rowFirstLine = s.line;
        if (s.inUse() && s.line != 0)
            lineStates()[s.line] = {!s.linked->isHidden() && s.linked->BevelInner() == TBevel::bvLowered,
                                  s.solo && s.solo->Color() == clLime, s.mute->Tag == 1};
    }
}

void TMixerWindow::restoreLineStates()
{
    std::erase_if(lineStates(), [this](const auto &kept) {
        return std::none_of(strips.begin(), strips.end(), [&](const Strip &s) { return s.line == kept.first; });
    });
    for (Strip &s : strips) {
        if (!s.inUse())
            continue;
        const auto kept = lineStates().find(s.line);
        const LineState state = kept != lineStates().end() ? kept->second : LineState{};
        if (s.solo)
            setLook(s.solo, state.solo, clLime);
        if (playback && s.number >= 2)
            s.mute->Tag = state.userMute ? 1 : 0;
        // The layout gave each line its mode; a mono line has no other.
        if (kept != lineStates().end() && !s.linked->isHidden()
            && state.separate != (s.linked->BevelInner() == TBevel::bvLowered)) {
            if (state.separate)
                setSeparate(s);
            else
                setLinked(s);
        }
    }
    // A scrolled row keeps in view the line it showed first, wherever the
    // layout put it; one gone leaves the row where it was.
    for (std::size_t i = 0; rowFirstLine != 0 && i < FRow.size(); ++i)
        if (std::any_of(strips.begin(), strips.end(),
                        [&](const Strip &s) { return s.line == rowFirstLine && s.inUse() && s.cha == FRow[i].panel; })) {
            scrollRow(static_cast<int>(i) - FRowStart);
            break;
        }
}

void TMixerWindow::forgetLineStates()
{
    lineStates().clear();
    for (Strip &s : strips)
        s.line = 0;
}

void TMixerWindow::extraMouseDown(int number, int which)
{
    Strip &s = strip(number);
    TPanel *extra = which == 1 ? s.extra1 : s.extra2;
    pressed.emplace();
    setLook(extra, extra->Color() == clSilver, clLime);
    editc(number);
}

// Pressing a name shows it whole: the name panel grows to fit and drops
// below the strip's top edge until the button is released.
void TMixerWindow::nameMouseDown(Strip &s)
{
    if (s.namePanel->height() > 16) // shown whole already
        return;
    const QString name = s.nameLabel->text().trimmed();
    const int n = static_cast<int>(name.size());
    // Wide letters take more than the 7 px a letter is given.
    const int w = std::max(7 * n + 15, s.nameLabel->fontMetrics().horizontalAdvance(name) + 8);
    if (w > 68)
        s.namePanel->resize(w, s.namePanel->height());
    s.namePanel->resize(s.namePanel->width(), 32);
    s.nameImage->resize(s.namePanel->size());
    s.nameLabel->move(s.nameLabel->x(), 8);
    // Every strip's label spans its grown panel, the first application's
    // too, or the name stays cut at the panel's old width.
    s.nameLabel->move(0, s.nameLabel->y());
    s.nameLabel->resize(s.namePanel->width(), s.nameLabel->height());
    if (playback) {
        if (s.number >= 6 && s.namePanel->width() > 68)
            s.namePanel->move(s.namePanel->Tag - (s.namePanel->width() - 68), s.namePanel->y());
        s.namePanel->raise();
    }
}

void TMixerWindow::nameMouseUp(Strip &s)
{
    if (s.namePanel->height() <= 16) // not shown whole
        return;
    if (playback && s.number >= 6)
        s.namePanel->move(s.namePanel->Tag, s.namePanel->y());
    s.namePanel->resize(68, 16);
    s.nameImage->setGeometry(0, 0, 68, 16);
    s.nameLabel->setGeometry(0, 0, 68, 16);
}
