/*
 * Lets the user choose which playback and recording strips show, and drives the first set-up of
 * both mixers at start. The constructor builds a playback and a recording group with a fixed set
 * of check boxes; growBoxes appends hidden ones for further strips, and layOut then fits the
 * dialog to the boxes not hidden. The pointers to the other windows must be set before FormCreate,
 * the O.K. button or a hide, because these use them without a check. O.K. rebuilds through
 * playbackMixer, shows recordingMixer and hides the dialog, and each way of hiding ends in
 * hideEvent, which passes the screen on to the mixer windows.
 */
#include "ui/form4.h"

#include "mixer/audiomixer.h"
#include "binding/session.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/pictures.h"
#include "ui/rec.h"
#include "ui/smoothshow.h"
#include "ui/trayicon.h"
#include "ui/widgets.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>

namespace {
constexpr TColor lightGreen = 8454016;
constexpr TColor lightRed = 8421631;

// The boxes of strips lie in rows of 21 px in their group's list.
constexpr int BoxRow = 21;
// Playback strips 1 to 12 and recording strips 1 to 10 together fill the 22 places of
// BWCCCheckBox; strips beyond these live in extraPlay and extraRec.
constexpr int FixedPlayBoxes = 12;
constexpr int FixedRecBoxes = 10;
// The design: the dialog, its groups and where their lists begin.
constexpr int DesignHeight = 352;
constexpr int PlayGroupHeight = 300;
constexpr int RecGroupHeight = 240;
constexpr int PlayListTop = 42;
constexpr int RecListTop = 21;
constexpr int GroupTop = 32;
// Below the groups: the margin under the playback group, and the gap, the
// O.K. button and the margin under the recording group.
constexpr int BelowPlay = 20;
// The gap of 18, the button's 28 and the margin of 34 make 80, so 32 + 240 + 80 gives the design
// height of 352, as 32 + 300 + 20 does on the playback side.
constexpr int BelowRec = 18 + 28 + 34;

QRect boxPlace(int row)
{
    // Rows count from 0: row 0 lies at y = 3 and row 11 at 3 + 11 * 21 = 234.
    return QRect(8, 3 + row * BoxRow, 220, 17);
}

// A list of boxes in a group, which scrolls when the group is too short to
// show them all; the group's colour shows through it.
QScrollArea *boxList(TPanel *group, const char *name)
{
    auto *area = new QScrollArea(group);
    area->setObjectName(QLatin1String(name));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent, because setWidget hands it to the scroll area, which then owns it and
    // the boxes in it.
    auto *list = new QWidget;
    list->setObjectName(QLatin1String(name) + QStringLiteral("Content"));
    area->setWidget(list);
    // This has to follow setWidget, which turns the content's background filling on; filled, the
    // list would cover the group's colour.
    for (QWidget *w : {static_cast<QWidget *>(area), area->viewport(), list})
        w->setAutoFillBackground(false);
    return area;
}

// The rows a list needs: its fixed boxes, and the extra ones up to the last
// that shows.
int rowsShown(int fixed, const std::vector<TCheckBox *> &extra)
{
    // A hidden box between shown ones keeps its row, since boxes never move. With 12 fixed boxes
    // and extras shown, hidden, shown, the result is 12 + 2 + 1 = 15. isHidden tells a box's own
    // state, where isVisible would be false for all of them while the dialog is closed.
    int rows = fixed;
    for (std::size_t i = 0; i < extra.size(); ++i)
        if (!extra[i]->isHidden())
            rows = fixed + static_cast<int>(i) + 1;
    return rows;
}

} // namespace

TForm4::TForm4(Session &session, QWidget *parent) : TSkinWindow("Form4", session, parent)
{
    setWindowTitle(QCoreApplication::translate("Channels", "       Select the channels that you want to see in Sonvane."));
    resize(520, 352);
    buildFrame(25, 15, 15);
    setFrame(QStringLiteral("fondgris"), QStringLiteral("fondgrisv"));

    // The label repeats the window title, so the title must be set before this line.
    Label14 = makeLabel(this, "Label14", windowTitle(), QRect(20, 4, 470, 17), 12, Qt::AlignLeft | Qt::AlignVCenter);

    auto *play = playGroup = new TPanel(this, "PlayGroup");
    play->setGeometry(20, GroupTop, 236, PlayGroupHeight);
    play->setColor(lightGreen);
    recGroup = new TPanel(this, "RecGroup");
    recGroup->setGeometry(264, GroupTop, 236, RecGroupHeight);
    recGroup->setColor(lightRed);
    play->Radius = recGroup->Radius = 10;
    playList = boxList(play, "playBoxes");
    recList = boxList(recGroup, "recBoxes");

    Label2 = makeLabel(play, "Label2", QCoreApplication::translate("ChannelsDialog", "Play Channel"),
                       QRect(8, 4, 220, 16), 12, Qt::AlignCenter);
    Label3 = makeLabel(recGroup, "Label3", QCoreApplication::translate("ChannelsDialog", "Rec Channel"),
                       QRect(8, 4, 220, 16), 12, Qt::AlignCenter);
    for (QLabel *l : {Label2, Label3}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }

    tuch = new TCheckBox(play, "tuch", QCoreApplication::translate("ChannelsDialog", "All Tune"), QRect(8, 24, 220, 17),
                         lightGreen);
    for (int s = 1; s <= FixedPlayBoxes; ++s) {
        // Playback strip 12 uses box 22, because boxes 12 to 21 belong to recording strips 1 to
        // 10. The row still follows the strip, so box 22 sits in row 11, right below box 11.
        // playBox must keep the same mapping.
        const int n = s == 12 ? 22 : s;
        BWCCCheckBox[static_cast<std::size_t>(n - 1)]
            = new TCheckBox(playList->widget(), qPrintable(QStringLiteral("BWCCCheckBox%1").arg(n)),
                            QStringLiteral("BWCCCheckBox%1").arg(n), boxPlace(s - 1), lightGreen);
    }
    for (int s = 1; s <= FixedRecBoxes; ++s) {
        // Recording strip 1 is box 12 at index 11, and strip 10 is box 21 at index 20; recBox
        // relies on the same offset.
        const int n = s + 11;
        BWCCCheckBox[static_cast<std::size_t>(n - 1)]
            = new TCheckBox(recList->widget(), qPrintable(QStringLiteral("BWCCCheckBox%1").arg(n)),
                            QStringLiteral("BWCCCheckBox%1").arg(n), boxPlace(s - 1), lightRed);
    }

    SpeedButton1 = new QPushButton(QCoreApplication::translate("ChannelsDialog", "O.K."), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    // The y of 290 is 32 + 240 + 18, the place layOut works out again whenever the recording group
    // changes its height.
    SpeedButton1->setGeometry(322, 290, 120, 28);
    SpeedButton1->setFlat(true);
    QPalette okPalette = SpeedButton1->palette();
    okPalette.setColor(QPalette::ButtonText, Qt::white);
    SpeedButton1->setPalette(okPalette);
    SpeedButton1->setIcon(QIcon(Pictures::get(QStringLiteral("okmark"), devicePixelRatioF())));
    SpeedButton1->setIconSize(QSize(16, 16));
    SpeedButton1->setToolTip(QCoreApplication::translate("ChannelsDialog", "Click here to see your configuration."));
    connect(SpeedButton1, &QPushButton::clicked, this, &TForm4::SpeedButton1Click);

    addCornerPanels(QCoreApplication::translate("ChannelsDialog", "Click to hide, use the siler bordes to move.."),
                    [this] { Panel2Click(); });
    makeAnimation(toQColor(clSilver));
    // Last, because layOut moves the groups, lists, button and corner panels made above.
    layOut();
}

TCheckBox *TForm4::playBox(int s)
{
    // An extra strip must have been given its box by growBoxes first, as the index is not checked:
    // strip 13 reads extraPlay[0].
    if (s > FixedPlayBoxes)
        return extraPlay[static_cast<std::size_t>(s - FixedPlayBoxes - 1)];
    return box(s == 12 ? 22 : s);
}

TCheckBox *TForm4::recBox(int s)
{
    if (s > FixedRecBoxes)
        return extraRec[static_cast<std::size_t>(s - FixedRecBoxes - 1)];
    return box(s + 11);
}

void TForm4::growBoxes(int play, int rec)
{
    // The references let one loop serve both groups while it appends to the real vectors.
    struct Group
    {
        std::vector<TCheckBox *> &boxes;
        const QByteArray &saved;
        int fixed, wanted;
        QScrollArea *list;
        const char *name;
        TColor colour;
    };
    for (const Group &g : {Group{extraPlay, savedPlay, FixedPlayBoxes, play, playList, "playBox", lightGreen},
                           Group{extraRec, savedRec, FixedRecBoxes, rec, recList, "recBox", lightRed}}) {
        // Boxes are only added, so a smaller count leaves the present ones alone and a repeated
        // call does nothing. With 14 playback strips wanted and no extras yet, it makes playBox13
        // in row 12 and playBox14 in row 13.
        while (g.fixed + static_cast<int>(g.boxes.size()) < g.wanted) {
            const int i = static_cast<int>(g.boxes.size());
            const QString name = QLatin1String(g.name) + QString::number(g.fixed + i + 1);
            auto *box = new TCheckBox(g.list->widget(), qPrintable(name), name, boxPlace(g.fixed + i), g.colour);
            // A strip past the end of the saved marks starts checked, so a strip the configuration
            // does not know is not left out.
            box->setChecked(i >= g.saved.size() || g.saved.at(i) != '0');
            // New boxes start hidden and so add no height in layOut until they are shown.
            box->hide();
            g.boxes.push_back(box);
        }
    }
}

void TForm4::layOut()
{
    const int playRows = rowsShown(FixedPlayBoxes, extraPlay);
    const int recRows = rowsShown(FixedRecBoxes, extraRec);
    int playHeight = PlayGroupHeight + (playRows - FixedPlayBoxes) * BoxRow;
    int recHeight = RecGroupHeight + (recRows - FixedRecBoxes) * BoxRow;
    // The taller side decides. Two extra playback rows give a group of 342 and a dialog of 32 +
    // 342 + 20 = 394, while the recording side still asks for 352.
    int h = std::max(GroupTop + playHeight + BelowPlay, GroupTop + recHeight + BelowRec);
    // The screen's free height caps the dialog, but never below the design height; without a
    // screen there is no cap.
    if (const QScreen *where = screen())
        h = std::min(h, std::max(DesignHeight, where->availableGeometry().height()));
    // After a cap the groups shrink to what is left, and their lists scroll.
    playHeight = std::min(playHeight, h - GroupTop - BelowPlay);
    recHeight = std::min(recHeight, h - GroupTop - BelowRec);

    resize(width(), h);
    playGroup->resize(playGroup->width(), playHeight);
    recGroup->resize(recGroup->width(), recHeight);
    // A list's scroll bar keeps clear of its group's rounded edge.
    playList->setGeometry(0, PlayListTop, playGroup->width() - 4, playHeight - PlayListTop - 4);
    recList->setGeometry(0, RecListTop, recGroup->width() - 4, recHeight - RecListTop - 4);
    // The content gets the full height of its rows even when the list is shorter, which is what
    // makes it scroll. At the design size 12 * 21 + 2 = 254 equals the list's 300 - 42 - 4, so no
    // scroll bar is needed.
    playList->widget()->resize(playList->width(), playRows * BoxRow + 2);
    recList->widget()->resize(recList->width(), recRows * BoxRow + 2);
    SpeedButton1->move(SpeedButton1->x(), GroupTop + recHeight + 18);
    for (const char *corner : {"Panel4", "Panel5"})
        if (auto *p = findChild<TPanel *>(QLatin1String(corner), Qt::FindDirectChildrenOnly))
            p->move(p->x(), h - p->height());
}

// The start trigger: the first set-up and refresh, before the event loop
// runs.  No mixer window is shown by it; the tray icons open them.
void TForm4::FormCreate()
{
    {
        // The block ends the life of busy before Button5Click; both mixers are put on id 0 before
        // Button1Click sets them up.
        Busy busy;
        session.cardIndex = 0;
        recordingMixer->Mixer->setMixerId(0);
        playbackMixer->Mixer->setMixerId(0);
        playbackMixer->Button1Click();
    }
    // The start-up is over: from here the card's notices count.
    Busy::restore(Busy::Idle);
    playbackMixer->Button5Click();
}

void TForm4::SpeedButton1Click()
{
    {
        Busy busy;
        playbackMixer->Button1Click();
    }
    playbackMixer->Button5Click();
    recordingMixer->TrayIconF1->setPicture(QStringLiteral("recino"));
    playbackMixer->TrayIconF2->setPicture(QStringLiteral("recplayno"));
    playbackMixer->TrayIconF1->setPicture(playbackMixer->soundPicture(true));
    playbackMixer->SmoothShow1->arm(true);
    recordingMixer->SmoothShow1->arm(true);
    recordingMixer->SmoothShow1->run();
    recordingMixer->show();
    playbackMixer->Timer2->start();
    // Hiding comes last, so hideEvent starts the docking when recordingMixer has already been
    // shown.
    hide();
}

void TForm4::Panel2Click()
{
    hide();
}

void TForm4::hideEvent(QHideEvent *e)
{
    TSkinWindow::hideEvent(e);
    SmoothShow1->arm(false);
    SmoothShow1->run();
    // The list type is spelled out because the three pointers have different classes, and a plain
    // braced list would not compile.
    for (TSkinWindow *w : std::initializer_list<TSkinWindow *>{recordingMixer, playbackMixer, overPeak})
        w->setTopMost(true);
    recordingMixer->startDocking();
    overPeak->raise();
}
