// Strip initialisation: names the strips, writes the titles and lays every
// strip in use out for a mono or a stereo line.  It reads the card but
// writes nothing to it.

#include "mixer/audiomixer.h"
#include "binding/session.h"
#include "ui/messages.h"
#include "ui/form1.h"
#include "ui/rec.h"
#include "ui/widgets.h"

#include <QCoreApplication>
#include <QLabel>

namespace {

bool isStereo(TAudioMixer *mixer, int dest, int conn)
{
    int32_t l = 0, r = 0, mute = 0;
    bool stereo = false, volDisabled = false, muteDisabled = false;
    mixer->ReadLineVolume(dest, conn, l, r, mute, stereo, volDisabled, muteDisabled);
    return stereo;
}

QString destinationName(TAudioMixer *mixer, int dest)
{
    return dest < mixer->Destinations().Count() ? lineName(mixer->Destinations().Get(dest).LineInfo) : QString();
}

} // namespace

// Lays a recording strip out in separate mode (stereo line) or linked mode
// without the switch (mono line).
void layRecordingStrip(Strip &s, bool stereo)
{
    if (stereo) {
        s.linked->show();
        s.linked->setBevelInner(TBevel::bvLowered);
        s.linked->setCaption(QStringLiteral("L | R"));
        s.mute->move(35, s.mute->y());
        s.leftPanel->move(0, s.leftPanel->y());
        s.rightPanel->show();
        s.mainEdit->setToolTip(QCoreApplication::translate("Strip", "You can edit the left volume here... "));
        s.mainEdit->move(17, s.mainEdit->y());
        s.rightEdit->show();
        s.plus->move(6, s.plus->y());
        s.minus->move(6, s.minus->y());
        s.rightPlus->show();
        s.rightMinus->show();
    } else {
        s.linked->hide();
        s.mute->move(21, s.mute->y());
        s.rightPanel->hide();
        s.leftPanel->move(9, s.leftPanel->y());
        s.mainEdit->setToolTip(QCoreApplication::translate("Strip", "You can edit the left and right volume here... "));
        s.mainEdit->move(26, s.mainEdit->y());
        s.rightEdit->setText2(s.mainEdit->text());
        s.rightEdit->hide();
        s.plus->move(14, s.plus->y());
        s.minus->move(14, s.minus->y());
        s.rightPlus->hide();
        s.rightMinus->hide();
    }
}

namespace {
QString noMixerText()
{
    return QCoreApplication::translate("Strip", "No mixer present in the system !");
}
} // namespace

void TForm1::Button3Click()
{
    // The card and its destination list.
    Mixer->setMixerId(session.cardIndex);
    ComboBox1.clear();
    if (Mixer->DeviceCount() < 1) {
        // Once: the mixers stay usable, and a device that comes later is
        // taken up by itself.
        // It waits for no click: the server that comes a moment later at a
        // login is taken up meanwhile, and the notice then goes by itself.
        if (!session.noMixerReported) {
            session.noMixerReported = true;
            ShowNotice(noMixerText(), TMsgDlgType::mtInformation);
        }
        return;
    }
    if (session.noMixerReported)
        withdrawNotice(noMixerText());
    session.noMixerReported = false;
    const TMixerDestinations &dests = Mixer->Destinations();
    for (int d = 0; d < dests.Count(); ++d)
        ComboBox1 << lineName(dests.Get(d).LineInfo);
    if (!ComboBox1.isEmpty())
        ComboBox1Change();

    // The playback title.
    Mixer->setMixerId(session.cardIndex);
    Label14->setText(destinationName(Mixer, session.playDest) + QLatin1Char(' ') + Mixer->ProductName());

    // The recording name list.
    Mixer->setMixerId(session.cardIndex);
    ComboBox3.clear();
    if (session.recDest < Mixer->Destinations().Count()) {
        const TMixerDestination &dest = Mixer->Destinations().Get(session.recDest);
        ComboBox3 << lineName(dest.LineInfo);
        for (int c = 0; c < dest.Connections.Count(); ++c)
            ComboBox3 << lineName(dest.Connections.Get(c).LineInfo);
    }

    // Playback names, for every strip.
    for (Strip &s : strips)
        s.nameLabel->setText(s.number - 1 < ComboBox2.size() ? ComboBox2.at(s.number - 1).left(100) : QString());

    // A playback strip of a mono line loses its linked switch.
    for (Strip &s : strips) {
        if (!s.inUse())
            continue;
        if (isStereo(Mixer, session.playDest, s.connection())) {
            s.linked->show();
        } else {
            s.linked->hide();
            if (s.number >= 2)
                s.mainEdit->move(26, s.mainEdit->y());
        }
    }

    // Recording strips: separate for stereo lines, linked for mono ones.
    for (Strip &s : recordingMixer()->strips)
        if (s.inUse())
            layRecordingStrip(s, isStereo(Mixer, session.recDest, s.connection()));
}
