/*
 * Describes the running windows as JSON. makeReport gathers the session state, both mixer windows
 * with their strips, the over-peak window and the menus, using small helpers that each return one
 * object or array. Most of it is what the widgets show, but cardValues asks the mixer afresh, so a
 * strip's picture and the card's values can be compared. makeReport needs the windows to exist
 * already; runReport makes them for the length of one report and takes them down again.
 */
#include "shell/report.h"

#include "binding/strip.h"
#include "mixer/audiomixer.h"
#include "mixer/drivers/mixerdriver.h"
#include "shell/entry.h"
#include "shell/globals.h"
#include "shell/windows.h"
#include "ui/messages.h"
#include "ui/form1.h"
#include "ui/form3.h"
#include "ui/form2.h"
#include "ui/rec.h"
#include "ui/volumekeys.h"
#include "ui/osd.h"
#include "ui/trayicon.h"
#include "ui/widgets.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QMenu>
#include <QTimer>

#include <utility>
#include <vector>

namespace {

QString bevelName(TBevel b)
{
    switch (b) {
    case TBevel::bvRaised: return QStringLiteral("raised");
    case TBevel::bvLowered: return QStringLiteral("lowered");
    default: return QStringLiteral("none");
    }
}

// Gives the geometry every widget has, then the fields of its own kind. The window must be an
// ancestor of the widget, as the position is mapped up to it. A widget of none of the kinds below
// gets the common fields alone.
QJsonObject describe(QWidget *w, QWidget *window)
{
    QJsonObject o;
    // Measured against the window, so a widget counts as visible even while the window itself is
    // hidden, unless it or a parent in between is hidden.
    o[QStringLiteral("visible")] = w->isVisibleTo(window);
    // These are relative to the direct parent, unlike windowX and windowY: a button at x 5 in a
    // panel at x 40 of the window has x 5 and windowX 45.
    o[QStringLiteral("x")] = w->x();
    o[QStringLiteral("y")] = w->y();
    // Where it lies in its window, for pointing at it.
    const QPoint at = w->mapTo(window, QPoint(0, 0));
    o[QStringLiteral("windowX")] = at.x();
    o[QStringLiteral("windowY")] = at.y();
    o[QStringLiteral("width")] = w->width();
    o[QStringLiteral("height")] = w->height();
    // Written only when disabled; a missing key means enabled.
    if (!w->isEnabled())
        o[QStringLiteral("enabled")] = false;
    // Left out when empty, so a missing key means no hint.
    if (!w->toolTip().isEmpty())
        o[QStringLiteral("hint")] = w->toolTip();
    // The first kind that matches wins, so a class derived from another of these must be tested
    // before its base.
    if (auto *p = qobject_cast<TPanel *>(w)) {
        o[QStringLiteral("caption")] = p->Caption();
        o[QStringLiteral("color")] = p->Color();
        o[QStringLiteral("bevel")] = bevelName(p->BevelInner());
        o[QStringLiteral("tag")] = p->Tag;
    } else if (auto *l = qobject_cast<QLabel *>(w)) {
        o[QStringLiteral("text")] = l->text();
        // The mask drops the alpha byte, which would otherwise make the number negative:
        // 0xFFFF8000 becomes 0xFF8000.
        o[QStringLiteral("color")] = static_cast<int>(l->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF);
    } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
        o[QStringLiteral("text")] = e->text();
    } else if (auto *i = qobject_cast<TImage *>(w)) {
        o[QStringLiteral("picture")] = i->Picture();
    } else if (auto *k = qobject_cast<TRotaryKnob *>(w)) {
        o[QStringLiteral("position")] = k->Position();
        o[QStringLiteral("tag")] = k->Tag;
    }
    return o;
}

// Pairs a strip's widgets with names that are the same for every strip. These names are the keys
// in the report, so renaming one changes what readers of the report must look for.
std::vector<std::pair<const char *, QWidget *>> roles(const Strip &s)
{
    std::vector<std::pair<const char *, QWidget *>> r = {
        {"panel", s.cha},           {"leftBorder", s.gsl},       {"rightBorder", s.dsl},
        {"namePanel", s.namePanel}, {"nameImage", s.nameImage},  {"nameLabel", s.nameLabel},
        {"meterPanel", s.meterPanel}, {"peakLabel", s.peakLabel}, {"leftMeter", s.vul},
        {"rightMeter", s.vur},      {"mainEdit", s.mainEdit},    {"rightEdit", s.rightEdit},
        {"plus", s.plus},           {"minus", s.minus},          {"rightPlus", s.rightPlus},
        {"rightMinus", s.rightMinus}, {"cursorArea", s.cursorArea}, {"leftChannel", s.leftPanel},
        {"leftTrack", s.leftTrack}, {"leftTrack2", s.leftTrackC}, {"leftGhost", s.leftGhost},
        {"leftCursor", s.leftCursor}, {"rightChannel", s.rightPanel}, {"rightTrack", s.rightTrack},
        {"rightTrack2", s.rightTrackC}, {"rightGhost", s.rightGhost}, {"rightCursor", s.rightCursor},
        {"mute", s.mute},           {"solo", s.solo},            {"linked", s.linked},
        {"extra1", s.extra1},       {"extra2", s.extra2},        {"poisson", s.poisson},
    };
    // A strip may lack some of these widgets. Dropping the null ones here lets describeStrips use
    // each pointer without a test.
    std::erase_if(r, [](const auto &role) { return role.second == nullptr; });
    return r;
}

// What the card holds for a strip's line right now.
QJsonObject cardValues(TMixerWindow *window, const Strip &s)
{
    // Starting at -1 makes a value that the read leaves untouched stand out in the report.
    int32_t left = -1, right = -1, mute = -1;
    bool stereo = false, volDisabled = false, muteDisabled = false;
    QJsonObject o;
    // The result says whether the line was found; the other fields are written either way, so
    // "exists" is to be looked at first.
    o[QStringLiteral("exists")] = window->Mixer->ReadLineVolume(window->destination(), s.connection(), left, right,
                                                               mute, stereo, volDisabled, muteDisabled);
    o[QStringLiteral("left")] = left;
    o[QStringLiteral("right")] = right;
    o[QStringLiteral("mute")] = mute;
    o[QStringLiteral("stereo")] = stereo;
    // The bound extra switches as the card holds them, by role.
    window->forEachExtraSwitch(s, [&](TPanel *extra, uint32_t control) {
        // As above, -1 stays if the read fails, since its result is not tested.
        int32_t value = -1;
        window->Mixer->readControl(control, 1, 0, &value, 1);
        o[extra == s.extra1 ? QStringLiteral("extra1") : QStringLiteral("extra2")] = value;
    });
    return o;
}

// One object per strip, in the window's order, unused strips included. The card's values and the
// widgets' state sit side by side, under "card" and "widgets".
QJsonArray describeStrips(TMixerWindow *window)
{
    QJsonArray list;
    for (const Strip &s : window->strips) {
        QJsonObject o;
        o[QStringLiteral("strip")] = s.number;
        // The panel's tag as the number it holds, not a yes or no.
        o[QStringLiteral("inUse")] = s.cha->Tag;
        o[QStringLiteral("visible")] = s.cha->isVisibleTo(window);
        o[QStringLiteral("x")] = s.cha->x();
        o[QStringLiteral("name")] = s.nameLabel->text();
        // Unused strips have no "card" key, and the card is not asked about them.
        if (s.inUse())
            o[QStringLiteral("card")] = cardValues(window, s);
        QJsonObject widgets;
        for (const auto &[role, w] : roles(s)) {
            QJsonObject d = describe(w, window);
            // The key is the role, the same in each strip; the name inside is that of the widget
            // itself.
            d[QStringLiteral("name")] = w->objectName();
            widgets[QLatin1String(role)] = d;
        }
        o[QStringLiteral("widgets")] = widgets;
        list.append(o);
    }
    return list;
}

// The fields both mixer windows share. The title label is passed in because it is a member of the
// particular window, not reached through TSkinWindow here.
QJsonObject describeWindow(TSkinWindow *window, QLabel *title)
{
    QJsonObject o;
    // Real visibility, unlike that of the widgets inside, which is reckoned as if the window were
    // shown.
    o[QStringLiteral("visible")] = window->isVisible();
    o[QStringLiteral("x")] = window->x();
    o[QStringLiteral("y")] = window->y();
    o[QStringLiteral("width")] = window->width();
    o[QStringLiteral("height")] = window->height();
    o[QStringLiteral("title")] = title->text();
    o[QStringLiteral("color")] = window->Color();
    // The order is fixed: top, bottom, left, right.
    o[QStringLiteral("frame")] = QJsonArray{window->frameTop->Picture(), window->frameBottom->Picture(),
                                            window->frameLeft->Picture(), window->frameRight->Picture()};
    return o;
}

// A menu's items as they show, with where each lies on the screen while
// the menu is open, for pointing at it.
QJsonArray describeMenu(QMenu *menu)
{
    // Calls itself for submenus, so the result nests as the menu does.
    QJsonArray items;
    for (QAction *a : menu->actions()) {
        // Separators and hidden items are skipped, so a position in this array is not the action's
        // index in the menu.
        if (a->isSeparator() || !a->isVisible())
            continue;
        QJsonObject item;
        item[QStringLiteral("name")] = a->objectName();
        item[QStringLiteral("caption")] = shownCaption(a->text());
        item[QStringLiteral("checked")] = a->isChecked();
        item[QStringLiteral("enabled")] = a->isEnabled();
        if (a->menu())
            item[QStringLiteral("items")] = describeMenu(a->menu());
        // An item has a place on the screen only while its own menu is open. A closed submenu of
        // an open menu therefore lists its items without "rect".
        if (menu->isVisible()) {
            // The geometry is relative to the menu; the corner is moved to screen coordinates and
            // the size kept.
            const QRect r(menu->mapToGlobal(menu->actionGeometry(a).topLeft()), menu->actionGeometry(a).size());
            item[QStringLiteral("rect")] = QJsonArray{r.x(), r.y(), r.width(), r.height()};
        }
        items.append(item);
    }
    return items;
}

} // namespace

// Form1, Form2 and rec are used without a null test, so they must have been created before this is
// called. It changes no state of its own; the answers are those of this moment.
QJsonObject makeReport()
{
    QJsonObject state;
    state[QStringLiteral("cardIndex")] = session.cardIndex;
    state[QStringLiteral("busyState")] = busyState;
    state[QStringLiteral("startingUp")] = session.startingUp;
    state[QStringLiteral("firstScan")] = session.firstScan;
    state[QStringLiteral("knownCardName")] = session.knownCardName;
    state[QStringLiteral("playDest")] = session.playDest;
    state[QStringLiteral("recDest")] = session.recDest;
    state[QStringLiteral("scanDest")] = session.scanDest;
    state[QStringLiteral("hasBass")] = session.hasBass;
    state[QStringLiteral("hasTreble")] = session.hasTreble;
    state[QStringLiteral("hasRecVolume")] = session.hasRecVolume;
    state[QStringLiteral("muxIndex")] = session.muxIndex;
    state[QStringLiteral("volStep")] = session.volStep;
    state[QStringLiteral("reverseLR")] = session.reverseLR;
    state[QStringLiteral("meterSel")] = session.meterSel;
    state[QStringLiteral("meterDest")] = session.meterDest;
    state[QStringLiteral("meterName")] = session.meterName;
    state[QStringLiteral("magnet")] = rec->magnet->isChecked();
    state[QStringLiteral("magnetWorks")] = rec->magnet->isEnabled();
    state[QStringLiteral("trayPresent")] = session.trayPresent;
    // The one window that may be null here, hence the test before it is asked.
    state[QStringLiteral("splash")] = Form3 && Form3->isVisible();
    state[QStringLiteral("menu")] = rec->PopupMenu->isVisible();
    // Text and picture are given only while the display is up, so what it showed last is not
    // mistaken for what it shows now.
    state[QStringLiteral("osd")] = Form1->osd->isVisible() ? Form1->osd->text() : QString();
    state[QStringLiteral("osdPicture")] = Form1->osd->isVisible() ? Form1->osd->picture() : QString();
    state[QStringLiteral("volumeKeys")] = QJsonArray::fromStringList(Form1->volumeKeys->held());
    // One flag for both mixers' icons: true while either still has a click to deal with.
    state[QStringLiteral("trayClickPending")] = Form1->TrayIconF1->clickPending() || rec->TrayIconF1->clickPending();
    // Without a focused widget the name is empty, and the same goes for the active window below.
    state[QStringLiteral("focus")] = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    state[QStringLiteral("active")] = QApplication::activeWindow() ? QApplication::activeWindow()->objectName() : QString();
    // Lines came or went and the strips wait for a gesture to end.
    state[QStringLiteral("linesPending")] = Form1->lineChangeTimer->isActive();
    state[QStringLiteral("message")] = shownMessage();

    QJsonObject play = describeWindow(Form1, Form1->Label14);
    play[QStringLiteral("connected")] = Form1->showsConnected();
    play[QStringLiteral("strips")] = describeStrips(Form1);
    // The tone panel's own fields and its controls share one object. The controls are keyed by
    // object name, so none of them may be called "visible", "x" or another name that describe
    // uses.
    QJsonObject tone = describe(Form1->chatune, Form1);
    for (QWidget *w : std::initializer_list<QWidget *>{Form1->RotaryKnob1, Form1->RotaryKnob2, Form1->MaskEdit3,
                                                       Form1->MaskEdit4, Form1->treplus, Form1->tremoins,
                                                       Form1->basplus, Form1->bassmoins, Form1->lrrl})
        tone[w->objectName()] = describe(w, Form1);
    play[QStringLiteral("tone")] = tone;

    QJsonObject recording = describeWindow(rec, rec->Label14);
    recording[QStringLiteral("connected")] = rec->showsConnected();
    recording[QStringLiteral("strips")] = describeStrips(rec);

    // Card items are listed even when hidden, with the flag to tell, so the array keeps the
    // positions of rec->card. describeMenu leaves hidden ones out.
    QJsonArray menu;
    for (QAction *a : rec->card) {
        QJsonObject item;
        item[QStringLiteral("caption")] = shownCaption(a->text());
        item[QStringLiteral("visible")] = a->isVisible();
        item[QStringLiteral("checked")] = a->isChecked();
        menu.append(item);
    }

    QJsonObject overPeak;
    overPeak[QStringLiteral("visible")] = Form2->isVisible();
    overPeak[QStringLiteral("x")] = Form2->x();
    overPeak[QStringLiteral("y")] = Form2->y();
    // The session's count and the number of rows in the window's list are reported apart, so the
    // two can be compared.
    overPeak[QStringLiteral("count")] = session.overPeakCount;
    overPeak[QStringLiteral("events")] = Form2->ComboBox4->count();

    QJsonObject menus;
    menus[QStringLiteral("tray")] = describeMenu(rec->PopupMenu);
    // There is a single "stream" key, present only while such a menu is open. Were both open, the
    // recording window's would be the one kept.
    for (TMixerWindow *w : std::initializer_list<TMixerWindow *>{Form1, rec})
        if (w->streamMenu->isVisible())
            menus[QStringLiteral("stream")] = describeMenu(w->streamMenu);

    // Assembled last because a QJsonObject is inserted by value: a change made to a part after
    // this would not reach the report.
    QJsonObject report;
    report[QStringLiteral("state")] = state;
    report[QStringLiteral("menus")] = menus;
    report[QStringLiteral("overPeak")] = overPeak;
    report[QStringLiteral("playback")] = play;
    report[QStringLiteral("recording")] = recording;
    report[QStringLiteral("cards")] = menu;
    return report;
}

// Makes a report without a running instance: the windows are created, described and destroyed
// within this call. The steps depend on their order, as makeReport reads the live windows.
QJsonObject runReport()
{
    // Lives until the return, so it covers creation, reading and destruction.
    ReadOnlyDevices readOnly;
    // Set before the windows are made, since their creation handlers run there and a message would
    // otherwise wait for someone to press a button. The hook answers OK.
    setMessageHook([](const QString &, TMsgDlgType, TMsgDlgButtons) { return int(mrOk); });
    createWindows();
    const QJsonObject report = makeReport();
    destroyWindows();
    // Taken out only after the windows are gone, so a message during their destruction is answered
    // too.
    setMessageHook(nullptr);
    return report;
}
