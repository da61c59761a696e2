/*
 * Offers the sound endpoints in menus and names them in hints. fillEndpointItems puts the
 * default-device choices into a menu, openStreamMenu pops up the outputs a single strip's line can
 * be moved to, and showWholeNames writes each strip's full name and output into its tool tips. The
 * lists are asked of the mixer at each call, and a choice goes back to it when the item is
 * triggered.
 */
#include "shell/outputs.h"

#include "mixer/audiomixer.h"
#include "shell/globals.h"
#include "ui/form1.h"
#include "ui/rec.h"
#include "ui/widgets.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace {

// A strip's line in its window's tree, or null.
const MIXERLINE *lineOf(TMixerWindow *window, const Strip &s)
{
    // Needed only as the place findLine writes the controls to; the line alone is of use here.
    const TMixerControls *controls = nullptr;
    return window->Mixer->findLine(window->destination(), s.connection(), &controls);
}

// An id that is not in the list is returned as it is, so the hint still names something.
QString captionOf(const std::vector<SoundEndpoint> &endpoints, const QString &id)
{
    for (const SoundEndpoint &e : endpoints)
        if (e.id == id)
            return e.caption;
    return id;
}

// Captions are the device's; an ampersand in one is no accelerator.
QString literal(const QString &caption)
{
    return QString(caption).replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

// Replaces the items put in by the last call, which the caller keeps in `items` between calls. The
// rest of the menu is left alone.
void fillEndpointItems(QMenu *menu, QAction *before, std::vector<QAction *> &items)
{
    for (QAction *a : items) {
        // The item leaves the menu at once but is deleted from the event loop, so one that is
        // still delivering its signal stays valid.
        menu->removeAction(a);
        a->deleteLater();
    }
    items.clear();
    const struct
    {
        bool output;
        const char *heading;
        const char *name;
    } groups[] = {{true, "Outputs", "outputs"}, {false, "Inputs", "inputs"}};
    for (const auto &g : groups) {
        const std::vector<SoundEndpoint> endpoints = Form1->Mixer->Endpoints(g.output);
        // A direction without endpoints gets neither heading nor separator.
        if (endpoints.empty())
            continue;
        auto *heading = new QAction(QLatin1String(g.heading), menu);
        heading->setObjectName(QLatin1String(g.name));
        // Disabled, so the heading reads as a title and cannot be chosen.
        heading->setEnabled(false);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        // Everything goes in ahead of the same action, which keeps the items in the order they are
        // made.
        menu->insertAction(before, heading);
        items.push_back(heading);
        // Owned by the heading, so it goes when the heading is deleted. The group is exclusive:
        // one endpoint per direction is checked.
        auto *group = new QActionGroup(heading);
        for (const SoundEndpoint &e : endpoints) {
            auto *a = new QAction(literal(e.caption), menu);
            a->setObjectName(QLatin1String(g.name) + QLatin1Char(':') + e.id);
            a->setCheckable(true);
            a->setChecked(e.isDefault);
            a->setActionGroup(group);
            // Copied for the handler, which runs long after the loop's own variables are gone.
            const bool output = g.output;
            const QString id = e.id;
            QObject::connect(a, &QAction::triggered, menu, [output, id] {
                Form1->Mixer->SetDefaultEndpoint(output, id);
            });
            menu->insertAction(before, a);
            items.push_back(a);
        }
        // Recorded too, or separators would pile up with each refill.
        items.push_back(menu->insertSeparator(before));
    }
}

// Returns true only when a menu was opened. A strip without a line, a line that cannot be moved,
// or an empty list of outputs gives false, and the old menu content is left untouched.
bool openStreamMenu(TMixerWindow *window, const Strip &s, QPoint at)
{
    const MIXERLINE *line = lineOf(window, s);
    if (!line)
        return false;
    const LineDetails details = window->Mixer->Details(*line);
    if (!details.movable)
        return false;
    const std::vector<SoundEndpoint> outputs = window->Mixer->Endpoints(true);
    if (outputs.empty())
        return false;
    QMenu *menu = window->streamMenu;
    menu->clear();
    auto *group = new QActionGroup(menu);
    // popup returns before anything is chosen, so the handler keeps its own copy instead of a
    // pointer into the mixer's tree.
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
    menu->popup(at);
    return true;
}

void showWholeNames()
{
    for (TMixerWindow *window : std::initializer_list<TMixerWindow *>{Form1, rec}) {
        // Asked once per window and used for all its strips.
        const std::vector<SoundEndpoint> outputs = window->Mixer->Endpoints(true);
        for (Strip &s : window->strips) {
            // The label's text is the fallback; the line's full name replaces it when there is
            // one. A strip not in use keeps the label's text.
            QString hint = s.nameLabel->text().trimmed();
            if (const MIXERLINE *line = s.inUse() ? lineOf(window, s) : nullptr) {
                const LineDetails details = window->Mixer->Details(*line);
                if (!details.name.isEmpty())
                    hint = details.name;
                if (details.movable && !details.endpoint.isEmpty())
                    hint += QStringLiteral("\nPlays on %1; a right click chooses another output.")
                                .arg(captionOf(outputs, details.endpoint));
            }
            // Panel and label both carry the hint, so it shows over either.
            s.namePanel->setToolTip(hint);
            s.nameLabel->setToolTip(hint);
        }
    }
}
