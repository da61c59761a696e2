// Controller discovery: chooses the playback and recording destinations,
// decides which strips are in use and packs them into both windows, binds
// mute, select and extra switches to their controls and the tone knobs to
// the bass and treble controls.

#include "mixer/audiomixer.h"
#include "binding/session.h"
#include "ui/form1.h"
#include "ui/form4.h"
#include "ui/rec.h"
#include "ui/widgets.h"

#include <QCoreApplication>
#include <QLabel>

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

namespace {

constexpr uint8_t noDestination = 0xBB;

// The first character of a type written in hexadecimal without leading
// zeros.
QChar firstHexDigit(uint32_t value)
{
    return QString::number(value, 16).at(0);
}

bool passesSwitchTest(const MIXERCONTROL &c)
{
    return firstHexDigit(c.dwControlType) == QLatin1Char('2');
}

// Entry i of a name list, or an empty name past its end.
QString entry(const QStringList &list, int i)
{
    return i >= 0 && i < list.size() ? list.at(i) : QString();
}

// The names of a destination and its sources; nothing for a position the
// card does not have.
QStringList lineNames(TAudioMixer *mixer, int dest)
{
    QStringList names;
    if (dest >= mixer->Destinations().Count())
        return names;
    const TMixerDestination &d = mixer->Destinations().Get(dest);
    names << lineName(d.LineInfo);
    for (int c = 0; c < d.Connections.Count(); ++c)
        names << lineName(d.Connections.Get(c).LineInfo);
    return names;
}

int sourceCount(TAudioMixer *mixer, int dest)
{
    return dest < mixer->Destinations().Count() ? mixer->Destinations().Get(dest).Connections.Count() : 0;
}

// Extra switch caption: the first four characters of the name, trimmed and
// lower-cased.
void bindExtra(TPanel *extra, int k, const MIXERCONTROL &c)
{
    extra->Tag = k;
    extra->show();
    extra->setCaption(controlName(c).left(4).trimmed().toLower());
    extra->setToolTip(controlName(c).trimmed());
}

// The two panels of a strip's top row move up when an extra switch shows.
void raiseRow(Strip &s)
{
    for (TPanel *p : {s.solo ? s.solo : s.linked, s.mute})
        p->move(p->x(), 36);
}

// The extra switch rules shared by every line.
void bindExtraSwitches(Strip &s, int k, const MIXERCONTROL &c, bool consultMute)
{
    if ((!consultMute || k != s.mute->Tag) && s.extra1->Tag == -2 && passesSwitchTest(c)) {
        bindExtra(s.extra1, k, c);
        s.extra1->move(21, s.extra1->y());
        raiseRow(s);
    }
    if (k != s.mute->Tag && k != s.extra1->Tag && k != s.extra2->Tag && passesSwitchTest(c)) {
        bindExtra(s.extra2, k, c);
        s.extra1->move(7, s.extra1->y());
        raiseRow(s);
    }
}

void bindPlaybackLine(TForm1 *form, const TMixerControls &controls, int c)
{
    for (int k = 0; k < controls.Count(); ++k) {
        const MIXERCONTROL &ctl = controls.Get(k);
        // The tone knobs, from the destination line's own controls only.
        struct Knob
        {
            uint32_t type;
            TRotaryKnob *knob;
            bool &bound;
            std::initializer_list<QWidget *> widgets;
            const char *boundHint;
            const char *unboundHint;
        };
        const Knob knobs[] = {
            {MIXERCONTROL_CONTROLTYPE_BASS, form->RotaryKnob2, form->session.hasBass,
             {form->basplus, form->bassmoins, form->MaskEdit4, form->RotaryKnob2},
             QT_TRANSLATE_NOOP("Strip", "Turn the knob to ajust the bass volume..."),
             QT_TRANSLATE_NOOP("Strip", "No bass edition with that soundcard...")},
            {MIXERCONTROL_CONTROLTYPE_TREBLE, form->RotaryKnob1, form->session.hasTreble,
             {form->MaskEdit3, form->treplus, form->tremoins, form->RotaryKnob1},
             QT_TRANSLATE_NOOP("Strip", "Turn the knob to ajust the treble volume..."),
             QT_TRANSLATE_NOOP("Strip", "No treble edition with that soundcard...")},
        };
        for (const Knob &t : knobs) {
            if (c == -1 && ctl.dwControlType == t.type) {
                t.knob->Tag = k;
                t.bound = true;
                for (QWidget *w : t.widgets)
                    w->setEnabled(true);
                t.knob->setToolTip(QCoreApplication::translate("Strip", t.boundHint));
            }
            if (!t.bound)
                t.knob->setToolTip(QCoreApplication::translate("Strip", t.unboundHint));
        }

        Strip &s = form->strip(c == -1 ? 1 : c + 2);
        if (!s.inUse())
            continue;
        if (ctl.dwControlType == MIXERCONTROL_CONTROLTYPE_MUTE) {
            s.mute->Tag = k;
            s.mute->setCaption(QCoreApplication::translate("Strip", "mute"));
            s.mute->setToolTip(controlName(ctl));
            s.mute->show();
            if (s.solo)
                s.solo->show();
        }
        bindExtraSwitches(s, k, ctl, true);
    }
}

void bindRecordingMaster(Trec *window, const TMixerControls &controls)
{
    Strip &s = window->strip(1);
    for (int k = 0; k < controls.Count(); ++k) {
        const MIXERCONTROL &ctl = controls.Get(k);
        if (ctl.dwControlType == MIXERCONTROL_CONTROLTYPE_VOLUME) {
            window->session.hasRecVolume = true;
            s.poisson->hide();
        }
        if (ctl.dwControlType == MIXERCONTROL_CONTROLTYPE_MUTE) {
            s.mute->Tag = k;
            s.mute->setCaption(QCoreApplication::translate("Strip", "mute"));
            s.mute->setToolTip(controlName(ctl));
            s.mute->show();
            s.poisson->move(s.poisson->x(), 49);
            raiseRow(s);
        }
        if (ctl.dwControlType == MIXERCONTROL_CONTROLTYPE_MUX)
            window->session.muxIndex = k;
        bindExtraSwitches(s, k, ctl, true);
    }
}

void bindRecordingSource(const Session &session, Strip &s, const TMixerControls &controls)
{
    for (int k = 0; k < controls.Count(); ++k) {
        const MIXERCONTROL &ctl = controls.Get(k);
        if (session.muxIndex != -2) {
            s.mute->Tag = k;
            s.mute->setCaption(QCoreApplication::translate("Strip", "select"));
            s.mute->show();
        }
        bindExtraSwitches(s, k, ctl, false);
    }
}

// Adds the strips in use of a window to its row.
void addStrips(std::vector<TMixerWindow::RowItem> &row, std::deque<Strip> &strips)
{
    for (Strip &s : strips)
        if (s.inUse())
            row.push_back({s.cha, s.namePanel});
}

// The width of a window whose row has `count` slots.
int slotsWidth(int count)
{
    return count * 71 + 18;
}

// A window's width for its row: one slot for each panel, but a destination
// with more lines than the fixed strips keeps at least the width of those
// (`fixedWidth`), whatever the strips hidden.
int rowWidth(std::size_t count, int sources, int fixedStrips, int fixedWidth)
{
    const int width = slotsWidth(static_cast<int>(count));
    return sources + 1 > fixedStrips ? std::max(width, fixedWidth) : width;
}

// Marks strips whose line has no name as unused and hides them.
void flagByNames(std::deque<Strip> &strips, const QStringList &names)
{
    for (Strip &s : strips) {
        if (!entry(names, s.number - 1).trimmed().isEmpty()) {
            s.cha->Tag = 0;
        } else {
            s.cha->hide();
            s.namePanel->hide();
            s.cha->Tag = 1;
        }
    }
}

// Captions the dialog's check boxes and hides the strips the user unchecked.
template <typename BoxOf>
void applyVisibleChannels(std::deque<Strip> &strips, const QStringList &names, BoxOf boxOf)
{
    for (Strip &s : strips) {
        TCheckBox *box = boxOf(s.number);
        const QString e = entry(names, s.number - 1).trimmed();
        if (e.isEmpty()) {
            box->hide();
            continue;
        }
        box->setText(literalCaption(e));
        box->show();
        if (!box->isChecked()) {
            s.cha->hide();
            s.namePanel->hide();
            s.cha->Tag = 1;
        }
    }
}

// The playback destination is the card's speakers line (type 4), the
// recording one its wave-in line (type 7); a card with several of a kind
// gets its last one, a card with none keeps noDestination.
void chooseDestinations(const TMixerDestinations &dests, uint8_t &play, uint8_t &record)
{
    play = noDestination;
    record = noDestination;
    for (int d = 0; d < dests.Count(); ++d) {
        const QChar digit = firstHexDigit(dests.Get(d).LineInfo.dwComponentType);
        if (digit == QLatin1Char('4'))
            play = static_cast<uint8_t>(d);
        if (digit == QLatin1Char('7'))
            record = static_cast<uint8_t>(d);
    }
}

// A strip for every line (never fewer than the fixed strips) and a box in
// the dialog for every strip.  All start unused: the line names decide
// which are in use.
void makeStripsForLines(TMixerWindow &playback, TMixerWindow &recording, TForm4 &dialog, int playLines,
                        int recLines)
{
    playback.growStrips(std::max(PlayStripCount, playLines));
    recording.growStrips(std::max(RecStripCount, recLines));
    dialog.growBoxes(static_cast<int>(playback.strips.size()), static_cast<int>(recording.strips.size()));
    for (Strip &s : playback.strips)
        s.cha->Tag = 1;
    for (Strip &s : recording.strips)
        s.cha->Tag = 1;
}

// Puts every playback strip back in linked (L+R) mode, whatever the last
// card left; strip initialisation then takes the switch away from the
// strips of mono lines.
void linkPlaybackStrips(std::deque<Strip> &strips)
{
    for (Strip &s : strips) {
        const bool master = s.number == 1;
        if (!master)
            s.linked->move(42, s.linked->y());
        s.linked->setCaption(QCoreApplication::translate("Strip", "L+R"));
        s.linked->setBevelInner(TBevel::bvRaised);
        s.rightPanel->hide();
        s.leftPanel->move(9, s.leftPanel->y());
        s.mainEdit->setToolTip(QCoreApplication::translate("Strip", "You can edit the left and right volume here... "));
        s.mainEdit->move(master ? 26 : 23, s.mainEdit->y());
        s.rightEdit->hide();
        if (master) {
            s.plus->move(14, s.plus->y());
            s.minus->move(14, s.minus->y());
        } else {
            s.plus->move(11, 124);
            s.minus->move(11, 132);
        }
        s.rightPlus->hide();
        s.rightMinus->hide();
    }
}

// Unbinds every switch of both windows and the recording selector: a
// switch shows again only when a control of the new card binds it, and
// the top rows go back down to where they stand without an extra switch.
void clearBindings(Session &session, std::deque<Strip> &playback, std::deque<Strip> &recording)
{
    session.muxIndex = -2;
    for (Strip &s : playback)
        s.mute->Tag = s.extra1->Tag = s.extra2->Tag = -2;
    for (Strip &s : recording) {
        s.mute->Tag = s.extra1->Tag = s.extra2->Tag = -2;
        s.mute->hide();
        s.extra1->hide();
        s.extra2->hide();
        s.linked->move(s.linked->x(), 42);
        s.mute->move(s.mute->x(), 42);
    }
    for (Strip &s : playback) {
        s.mute->hide();
        s.extra1->hide();
        s.extra2->hide();
        s.mute->move(s.mute->x(), 42);
        if (s.solo) {
            s.solo->hide();
            s.solo->move(s.solo->x(), 42);
        } else {
            s.linked->move(s.linked->x(), 42);
        }
    }
}

// A card without a recording volume shows the blank plate again; the flag
// and the plate follow the current card only.
void showBlankPlate(Session &session, Strip &recordingMaster)
{
    session.hasRecVolume = false;
    recordingMaster.poisson->show();
    recordingMaster.poisson->move(17, 43);
}

// Shows every strip; the line names and the dialog's boxes then hide the
// ones not in use or not wanted.
void showAllStrips(std::deque<Strip> &playback, std::deque<Strip> &recording)
{
    for (Strip &s : playback) {
        s.cha->show();
        s.namePanel->show();
    }
    for (Strip &s : recording) {
        s.cha->show();
        s.namePanel->show();
    }
}

// The tone panel starts unbound, its knobs in the middle: only the bass and
// treble controls of the new card's playback destination enable it.
void unbindTonePanel(TForm1 &form)
{
    form.session.hasTreble = false;
    form.session.hasBass = false;
    // The knobs too: an unbound knob is no Tab stop.
    for (QWidget *w : std::initializer_list<QWidget *>{form.treplus, form.tremoins, form.basplus, form.bassmoins,
                                                       form.MaskEdit3, form.MaskEdit4, form.RotaryKnob1,
                                                       form.RotaryKnob2})
        w->setEnabled(false);
    form.MaskEdit3->setText2(QStringLiteral("50"));
    form.MaskEdit4->setText2(QStringLiteral("50"));
    form.RotaryKnob1->setPosition(32767);
    form.RotaryKnob2->setPosition(32767);
}

// The dialog's titles: both destinations and the card.
void nameDialog(TForm4 &dialog, const QString &playback, const QString &recording, const QString &card)
{
    dialog.Label2->setText(playback);
    dialog.Label3->setText(recording);
    dialog.Label14->setText(card);
}

// Completes a window's row: the strips in use follow the panels already in
// `row`, the window takes its looks (which dress only the strips in use, so
// they come once the in-use flags are final), then the width of the row.
void fillRow(TMixerWindow &window, std::vector<TMixerWindow::RowItem> row, int sources, int fixedStrips,
             int fixedWidth, const std::function<void()> &applyLooks)
{
    addStrips(row, window.strips);
    applyLooks();
    const int width = rowWidth(row.size(), sources, fixedStrips, fixedWidth);
    window.setRow(std::move(row), width, fixedWidth);
}

// Lays the playback window out: the strips the user unchecked hide, and the
// row holds the tone panel, when its box is checked, then the strips in
// use.  Its fixed width counts the tone panel with the fixed strips.
void layOutPlayback(TForm1 &form, TForm4 &dialog, int sources)
{
    applyVisibleChannels(form.strips, form.ComboBox2, [&dialog](int s) { return dialog.playBox(s); });
    std::vector<TMixerWindow::RowItem> row;
    if (dialog.tuch->isChecked()) {
        form.chatune->show();
        row.push_back({form.chatune, nullptr});
    } else {
        form.chatune->hide();
    }
    fillRow(form, std::move(row), sources, PlayStripCount, slotsWidth(PlayStripCount + 1),
            [&form] { form.imageplayClick(); });
}

// Lays the recording window out the same way, from its own names; it has
// no tone panel.
void layOutRecording(Trec &window, TForm4 &dialog, const QStringList &names, int sources,
                     const std::function<void()> &applyLooks)
{
    flagByNames(window.strips, names);
    applyVisibleChannels(window.strips, names, [&dialog](int s) { return dialog.recBox(s); });
    fillRow(window, {}, sources, RecStripCount, slotsWidth(RecStripCount), applyLooks);
}

// Binds the playback destination's switches and tone knobs, then its
// sources' switches, as far as the window has strips.
void bindPlaybackLines(TForm1 &form, const TMixerDestinations &tree, uint8_t dest)
{
    if (dest >= tree.Count())
        return;
    const TMixerDestination &d = tree.Get(dest);
    form.session.scanDest = dest;
    bindPlaybackLine(&form, d.Controls, -1);
    for (int c = 0; c < d.Connections.Count() && c + 2 <= static_cast<int>(form.strips.size()); ++c)
        bindPlaybackLine(&form, d.Connections.Get(c).Controls, c);
}

// Binds the recording master, then the select buttons and switches of the
// sources in use.
void bindRecordingLines(Trec &window, const TMixerDestinations &tree, uint8_t dest)
{
    if (dest >= tree.Count())
        return;
    const TMixerDestination &d = tree.Get(dest);
    window.session.scanDest = dest;
    bindRecordingMaster(&window, d.Controls);
    for (int c = 0; c < d.Connections.Count() && c + 2 <= static_cast<int>(window.strips.size()); ++c)
        if (window.strip(c + 2).inUse())
            bindRecordingSource(window.session, window.strip(c + 2), d.Connections.Get(c).Controls);
}

} // namespace

void TForm1::Button4Click()
{
    Busy busy;
    // The destinations the windows show, and strips and dialog boxes enough
    // for their lines.
    Mixer->setMixerId(session.cardIndex);
    chooseDestinations(Mixer->Destinations(), session.playDest, session.recDest);
    const int playSources = sourceCount(Mixer, session.playDest);
    const int recSources = sourceCount(Mixer, session.recDest);
    makeStripsForLines(*this, *recordingMixer(), *channels, playSources + 1, recSources + 1);

    // Each strip knows its line by the identity that follows the line
    // wherever the strips put it.
    for (TMixerWindow *w : std::initializer_list<TMixerWindow *>{this, recordingMixer()})
        for (Strip &s : w->strips)
            s.line = lineIdentity(Mixer, w == this ? session.playDest : session.recDest, s.connection());

    // Nothing of the last card's set-up stays: the steps below start from
    // the same strips, switches and tone panel for every card.
    linkPlaybackStrips(strips);
    clearBindings(session, strips, recordingMixer()->strips);
    showBlankPlate(session, recordingMixer()->strip(1));
    showAllStrips(strips, recordingMixer()->strips);
    unbindTonePanel(*this);

    // A playback strip whose line has no name is not in use.
    ComboBox2 = lineNames(Mixer, session.playDest);
    flagByNames(strips, ComboBox2);
    nameDialog(*channels, entry(ComboBox2, 0), entry(lineNames(Mixer, session.recDest), 0), Mixer->ProductName());

    // The saved choices are read once, at the first discovery: the dialog
    // has its boxes for this card by now, and the layout below already
    // hides the strips they uncheck and shows the saved looks.
    if (session.firstScan)
        optionsClick();

    layOutPlayback(*this, *channels, playSources);
    // The recording window's names are read only now, from the card opened
    // again.
    Mixer->setMixerId(session.cardIndex);
    ComboBox3 = lineNames(Mixer, session.recDest);
    layOutRecording(*recordingMixer(), *channels, ComboBox3, recSources, [this] { imagerecClick(); });
    channels->layOut();

    // The first discovery is over; the recording master is always in use,
    // even when hidden.
    session.firstScan = false;
    recordingMixer()->strip(1).cha->Tag = 0;

    // The switches and knobs keep in their Tags their control's position in
    // its line's list, read here from a mixer of its own opened on the same
    // card.
    TAudioMixer probe(this);
    probe.setMixerId(session.cardIndex);
    bindPlaybackLines(*this, probe.Destinations(), session.playDest);
    bindRecordingLines(*recordingMixer(), probe.Destinations(), session.recDest);
}
