/*
 * Fills the menus that pick a sound endpoint and gives the strips their hints and accessible
 * names. One menu section lists the outputs and inputs and sets the default; a window's stream
 * menu moves one application's line to another output. Opening a stream menu leaves a refill
 * callback in its window, which refreshOpenMenus() runs so that an open menu follows the
 * endpoints. Lines are looked up afresh for each fill, and endpoints are matched by id, with
 * captions only for display.
 */
#include "ui/outputs.h"

#include "mixer/audiomixer.h"
#include "ui/form1.h"
#include "ui/rec.h"
#include "ui/widgets.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

namespace {

// A strip's line in its window's tree, or null.
const MIXERLINE *lineOf(TMixerWindow *window, const Strip &s)
{
    // findLine() wants somewhere to put the line's controls; they are not used here.
    const TMixerControls *controls = nullptr;
    return window->Mixer->findLine(window->destination(), s.connection(), &controls);
}

QString captionOf(const std::vector<SoundEndpoint> &endpoints, const QString &id)
{
    for (const SoundEndpoint &e : endpoints)
        if (e.id == id)
            return e.caption;
    // An endpoint not in the list is shown by its id rather than as nothing.
    return id;
}

// Captions are the device's; an ampersand in one is no accelerator.
QString literal(const QString &caption)
{
    // Qt takes a single "&" in a menu text as a shortcut mark: "R&D" becomes "R&&D" and is
    // displayed as "R&D".
    return QString(caption).replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

// Replaces the section of endpoints that stands ahead of `before`. `items` holds what the last
// call inserted, headings and separators included, so the next call removes exactly those and
// leaves the menu's other entries alone.
void fillEndpointItems(TAudioMixer *mixer, QMenu *menu, QAction *before, std::vector<QAction *> &items)
{
    for (QAction *a : items) {
        menu->removeAction(a);
        // Deletion waits for the event loop, so an action whose own trigger led to this refill is
        // not destroyed while it is still signalling.
        a->deleteLater();
    }
    items.clear();
    const struct
    {
        bool output;
        const char *heading;
        const char *name;
    } groups[] = {{true, QT_TRANSLATE_NOOP("Tray", "Outputs"), "outputs"},
                  {false, QT_TRANSLATE_NOOP("Tray", "Inputs"), "inputs"}};
    for (const auto &g : groups) {
        // Nothing to choose from a server that is away.
        const std::vector<SoundEndpoint> endpoints
            = mixer->Connected() ? mixer->Endpoints(g.output) : std::vector<SoundEndpoint>();
        // A group without endpoints gets neither heading nor separator.
        if (endpoints.empty())
            continue;
        auto *heading = new QAction(QCoreApplication::translate("Tray", g.heading), menu);
        heading->setObjectName(QLatin1String(g.name));
        heading->setEnabled(false);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        menu->insertAction(before, heading);
        items.push_back(heading);
        // The group belongs to the heading and is deleted with it. It is exclusive by default, so
        // outputs and inputs each keep a check mark of their own.
        auto *group = new QActionGroup(heading);
        for (const SoundEndpoint &e : endpoints) {
            auto *a = new QAction(literal(e.caption), menu);
            a->setObjectName(QLatin1String(g.name) + QLatin1Char(':') + e.id);
            a->setCheckable(true);
            a->setChecked(e.isDefault);
            a->setActionGroup(group);
            const bool output = g.output;
            const QString id = e.id;
            // The id and direction are captured by value because the list and the loop variables
            // are gone when the item is chosen.
            QObject::connect(a, &QAction::triggered, menu, [mixer, output, id] {
                mixer->SetDefaultEndpoint(output, id);
            });
            menu->insertAction(before, a);
            items.push_back(a);
        }
        items.push_back(menu->insertSeparator(before));
    }
}

namespace {

// Fills a window's menu of outputs for the application that the strip
// shows, whose line is `key`; false when that application is gone.
bool fillStreamMenu(TMixerWindow *window, const Strip &s, uint32_t key)
{
    const MIXERLINE *line = lineOf(window, s);
    // The strip may show another line by now; comparing dwUser with the key taken at opening keeps
    // the menu from moving a different application.
    if (!line || line->dwUser != key || !window->Mixer->Connected())
        return false;
    const LineDetails details = window->Mixer->Details(*line);
    const std::vector<SoundEndpoint> outputs = window->Mixer->Endpoints(true);
    // The refusals all come before the menu is touched, so a false return leaves its old items in
    // place.
    if (!details.movable || outputs.empty())
        return false;
    QMenu *menu = window->streamMenu;
    // The group goes with its items, each time the menu is filled.
    qDeleteAll(menu->findChildren<QActionGroup *>(Qt::FindDirectChildrenOnly));
    menu->clear();
    auto *group = new QActionGroup(menu);
    // The handlers keep a copy, so they do not depend on the looked-up pointer staying valid until
    // a click.
    const MIXERLINE copy = *line;
    for (const SoundEndpoint &e : outputs) {
        QAction *a = menu->addAction(literal(e.caption));
        a->setObjectName(QStringLiteral("output:") + e.id);
        a->setCheckable(true);
        a->setChecked(e.id == details.endpoint);
        a->setActionGroup(group);
        const QString id = e.id;
        QObject::connect(a, &QAction::triggered, window, [window, copy, id] { window->Mixer->MoveLine(copy, id); });
    }
    return true;
}

} // namespace

// Returns false, with no menu shown, when the strip has no line, its line cannot be moved or there
// are no outputs.
bool openStreamMenu(TMixerWindow *window, const Strip &s, QPoint at)
{
    const MIXERLINE *line = lineOf(window, s);
    if (!line)
        return false;
    const uint32_t key = line->dwUser;
    if (!fillStreamMenu(window, s, key))
        return false;
    // Outputs that come and go while it is open show at once; the
    // application gone, the menu goes.
    window->refillStreamMenu = [window, &s, key] {
        if (window->streamMenu->isVisible() && !fillStreamMenu(window, s, key))
            window->streamMenu->hide();
    };
    window->streamMenu->popup(at);
    return true;
}

void refreshOpenMenus(TMixerWindow &window)
{
    Trec *rec = window.recordingMixer();
    // A hidden popup is left as it is. The items for outputs and inputs alike come from the
    // playback window's mixer, though the popup belongs to the recording window.
    if (rec->PopupMenu->isVisible())
        fillEndpointItems(window.playbackMixer()->Mixer, rec->PopupMenu, rec->Option->menuAction(), rec->endpointItems);
    for (TMixerWindow *mixer : std::initializer_list<TMixerWindow *>{window.playbackMixer(), rec})
        if (mixer->refillStreamMenu)
            mixer->refillStreamMenu();
}

namespace {

// What a screen reader says of each control: the strip's name and the
// control.
void nameControls(const Strip &s, const QString &name, bool playback)
{
    const bool separate = s.rightEdit->isVisible();
    // On the recording side the lamp selects the line from strip 2 on; strip 1 keeps "mute".
    const bool select = !playback && s.number >= 2;
    const std::pair<QWidget *, QString> controls[] = {
        {s.mainEdit, separate ? QCoreApplication::translate("Strip", "left volume")
                              : QCoreApplication::translate("Strip", "volume")},
        {s.rightEdit, QCoreApplication::translate("Strip", "right volume")},
        // Spoken, so free of the small caption's room.
        {s.mute, select ? QCoreApplication::translate("Strip", "select", "spoken")
                        : QCoreApplication::translate("Strip", "mute", "spoken")},
        {s.linked, QCoreApplication::translate("Strip", "L+R")},
        {s.meterPanel, QCoreApplication::translate("Strip", "meter")},
        {s.extra1, s.extra1->toolTip()},
        {s.extra2, s.extra2->toolTip()},
    };
    for (const auto &[w, role] : controls)
        w->setAccessibleName(name + QLatin1Char(' ') + role);
    if (s.solo)
        s.solo->setAccessibleName(name + QCoreApplication::translate("Strip", " solo"));
}

} // namespace

// Covers both windows, whichever is passed in. Each hint starts as the label's text, gives way to
// the line's full name if there is one, and for a movable line also tells the output it plays on.
void showWholeNames(TMixerWindow &mixer)
{
    for (TMixerWindow *window : std::initializer_list<TMixerWindow *>{mixer.playbackMixer(), mixer.recordingMixer()}) {
        const std::vector<SoundEndpoint> outputs = window->Mixer->Endpoints(true);
        for (Strip &s : window->strips) {
            QString hint = s.nameLabel->text().trimmed();
            // An unused strip is not looked up and keeps its label text as the hint.
            if (const MIXERLINE *line = s.inUse() ? lineOf(window, s) : nullptr) {
                const LineDetails details = window->Mixer->Details(*line);
                if (!details.name.isEmpty())
                    hint = details.name;
                if (details.movable && !details.endpoint.isEmpty())
                    hint += QCoreApplication::translate("Strip", "\nPlays on %1; a right click chooses another output.")
                                .arg(captionOf(outputs, details.endpoint));
            }
            s.namePanel->setToolTip(hint);
            s.nameLabel->setToolTip(hint);
            // Takes the label's text rather than the hint, which may carry the sentence about the
            // output.
            nameControls(s, s.nameLabel->text().trimmed(), window->playback);
        }
    }
}
