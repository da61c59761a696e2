// Start-up, set-up, refresh, card switching and the change notices.

#include "helpers.h"
#include "mixer/audiomixer.h"
#include "shell/entry.h"
#include "shell/globals.h"
#include "shell/windows.h"
#include "shell/singleinstance.h"
#include "ui/form1.h"
#include "ui/form3.h"
#include "ui/panel.h"
#include "ui/rec.h"
#include "ui/widgets.h"

#include <QAction>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the program's windows on virtual cards and checks how they start, refresh, switch cards and
// react to change notices. Each test creates the windows through start() or createWindows(), then
// acts as the user, the driver or a timer would. It looks at the results in the widgets and in
// shared state such as session, busyState and messages. Notices reach the windows while events are
// processed, so a test has to call processEvents() before it can see their effect. Handlers of
// timers and activation are called directly, which avoids waiting.
class Shell : public WindowsTest
{
protected:
    // Counts the refreshes that change notices start.
    int countNoticesUntilQuiet()
    {
        int notices = 0;
        // The old handler is kept and called from the new one, so counting does not suppress the
        // refresh itself.
        TMixerChange original = Form1->Mixer->OnControlChange;
        Form1->Mixer->OnControlChange = [&](TAudioMixer *s, uint32_t h, uint32_t id) {
            ++notices;
            original(s, h, id);
        };
        // Several rounds, because a refresh that wrote to the card would raise further notices,
        // and these arrive in a later round.
        for (int i = 0; i < 20; ++i)
            processEvents();
        // The counting handler refers to local variables of this function, so it must be gone
        // before the function returns.
        Form1->Mixer->OnControlChange = original;
        return notices;
    }
    static std::vector<std::pair<QString, bool>> cardMenu()
    {
        std::vector<std::pair<QString, bool>> items;
        for (QAction *a : rec->card)
            items.emplace_back(a->text(), a->isVisible());
        return items;
    }
};

TEST_F(Shell, StartUpRunsTheFirstSetUpAndRefreshWithoutShowingAMixer)
{
    start({smallCard("Card A", 3)});
    EXPECT_EQ(busyState, 0);
    EXPECT_TRUE(session.startingUp);
    EXPECT_TRUE(session.timerArmed);
    EXPECT_FALSE(session.firstScan);
    EXPECT_EQ(session.knownCardName, "Card A");
    EXPECT_EQ(Form1->Mixer->MixerId(), 0);
    EXPECT_EQ(rec->Mixer->MixerId(), 0);
    EXPECT_EQ(Form1->Mixer1->MixerId(), 0) << "with one device Mixer1 opens device 0 as well";
    EXPECT_EQ(session.meterSel, -1);
    EXPECT_EQ(session.meterDest, session.playDest);
    // Strip 1 shows the destination's own line, and the meter starts on it.
    EXPECT_EQ(session.meterName, Form1->strip(1).nameLabel->text());
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_FALSE(rec->isVisible());
    EXPECT_TRUE(Form1->Timer1->isActive());
    // Just the interval is checked here. What happens when the timer fires is tested by calling
    // its handler elsewhere.
    EXPECT_EQ(Form1->Timer1->interval(), 3000);
    EXPECT_TRUE(messages.texts.empty());
    for (const Strip &s : Form1->strips)
        EXPECT_EQ(s.mute->Tag, 0);
    for (const Strip &s : rec->strips)
        EXPECT_EQ(s.mute->Tag, 0);
}

TEST_F(Shell, RecordingTitleAndNamesComeFromTheRecordingDestination)
{
    start({smallCard("Card A")});
    EXPECT_EQ(rec->Label14->text(), "Recording Card A");
    // The destination comes first, then its sources, so strip n shows entry n - 1: "Line" is entry
    // 2 and appears on strip 3.
    EXPECT_EQ(Form1->ComboBox3, (QStringList{"Recording", "Mic", "Line"}));
    EXPECT_EQ(rec->strip(1).nameLabel->text(), "Recording");
    EXPECT_EQ(rec->strip(3).nameLabel->text(), "Line");
    EXPECT_EQ(rec->strip(4).nameLabel->text(), "") << "a shorter list leaves the other labels empty";
    EXPECT_EQ(rec->strip(10).nameLabel->text(), "");
}

TEST_F(Shell, CardMenuFollowsTheNumberOfDevices)
{
    // The menu has five entries. The counts from 0 to 6 cover no device, each partly filled menu,
    // the full one and one device too many.
    for (int n = 0; n <= 6; ++n) {
        SCOPED_TRACE(n);
        std::vector<VirtualCard> cards;
        for (int i = 0; i < n; ++i)
            cards.push_back(cardFromJson(smallCard("Card " + std::to_string(i))));
        driver = new CountingDriver(std::move(cards));
        MixerDriver::install(driver);
        // Each round is a new start of the program, so the state and messages of the previous one
        // are cleared before the windows are created.
        session.reset();
        messages.texts.clear();
        createWindows();
        const auto menu = cardMenu();
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            // With three devices, entries 0 to 2 carry the cards' names, and entries 3 and 4 keep
            // their numbered text but are hidden. With none or six, the five entries keep the
            // numbered text and stay visible.
            const bool listed = n >= 1 && n <= 5;
            EXPECT_EQ(menu[i].first, listed && i < n ? QStringLiteral("Card %1").arg(i)
                                                     : QStringLiteral("Audio card %1").arg(i + 1));
            EXPECT_EQ(menu[i].second, !listed || i < n);
        }
        EXPECT_EQ(Form1->Mixer->MixerId(), n ? 0 : -1);
        if (n == 0) {
            EXPECT_EQ(messages.texts, std::vector<QString>{"No mixer present in the system !"});
            EXPECT_EQ(messages.types.front(), TMsgDlgType::mtInformation);
            EXPECT_FALSE(terminateRequested()) << "the program keeps running";
        } else {
            EXPECT_TRUE(messages.texts.empty());
        }
        // The windows hold mixers on the current driver, so they go before the next round installs
        // another.
        destroyWindows();
    }
}

TEST_F(Shell, ChoosingACardReopensRebuildsAndShowsBothWindows)
{
    start({smallCard("Card A"), smallCard("Card B"), smallCard("Card C")});
    rec->show();
    // Goes through the menu action as a click would, so the whole path from choice to rebuilt
    // windows is tested.
    rec->card[1]->trigger();
    EXPECT_EQ(session.cardIndex, 1);
    EXPECT_EQ(Form1->Mixer->MixerId(), 1);
    EXPECT_EQ(rec->Mixer->MixerId(), 1);
    EXPECT_EQ(session.knownCardName, "Card B");
    EXPECT_EQ(busyState, 0);
    EXPECT_FALSE(rec->card[0]->isChecked());
    EXPECT_TRUE(rec->card[1]->isChecked());
    EXPECT_EQ(cardMenu()[2].first, "Card C");
    EXPECT_FALSE(cardMenu()[3].second);
    EXPECT_TRUE(rec->isVisible());
    EXPECT_TRUE(Form1->Timer2->isActive()) << "the playback window follows through Timer2";
    // The timer's handler is called by hand; until then the playback window is not expected to
    // have appeared.
    Form1->Timer2Timer();
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_FALSE(Form1->Timer2->isActive());

    // The caption walk opens every card and comes back to the chosen one.
    Form1->Button1Click();
    EXPECT_EQ(Form1->Mixer->MixerId(), 1);
}

TEST_F(Shell, OutsideChangesRefreshWhatTheyChangedAndOurOwnWritesNothing)
{
    start({smallCard("Card A", 4)});
    showMixers();
    // Strip 1 is the destination and strip 2 is source 0, so source 1 is on strip 3.
    VirtualControl *vol = driver->findControl(0, 0, 1, MIXERCONTROL_CONTROLTYPE_VOLUME);
    const QString shown = Form1->strip(3).mainEdit->text();

    // A busy state other than 0 holds the refresh back: the card now stores 100, but the text
    // stays as it was.
    busyState = 2;
    driver->changeValues(0, *vol, {100, 100});
    processEvents();
    EXPECT_EQ(Form1->strip(3).mainEdit->text(), shown) << "no refresh while a cursor is dragged";

    busyState = 0;
    // The counters start again here, so the checks below cover this single change.
    driver->resetCalls();
    driver->changeValues(0, *vol, {20000, 20000});
    // One refresh shows the change and writes nothing: the card stays quiet.
    EXPECT_EQ(countNoticesUntilQuiet(), 1);
    EXPECT_EQ(vol->values, (std::vector<int32_t>{20000, 20000}));
    // 20000 of 65535 is 30.5 %, shown without its fraction.
    EXPECT_EQ(Form1->strip(3).mainEdit->text(), "30");
    // The refresh must not open the card or list its lines again, and above all must not write,
    // since a write would raise the next notice and so on without end.
    EXPECT_EQ(driver->calls.open + driver->calls.lineInfo + driver->calls.writes, 0);
    EXPECT_LE(driver->calls.reads, 4) << "only the strip that shows the control is read";
    EXPECT_EQ(busyState, 0);

    // What Sonvane writes itself it shows already: no notice, no refresh.
    driver->resetCalls();
    UserInput::typeInto(Form1->strip(2).mainEdit, QStringLiteral("40"));
    UserInput::click(Form1->strip(4).mute);
    // Proves that the input really reached the card; otherwise the zero notices below would mean
    // nothing.
    EXPECT_GT(driver->calls.writes, 0);
    EXPECT_EQ(countNoticesUntilQuiet(), 0);
}

TEST_F(Shell, SecondMixerRefreshesOnlyWithSeveralDevices)
{
    start({smallCard("Card A")});
    driver->resetCalls();
    // With one device Mixer1 is on the same card as the main mixer, which handles the change
    // itself. A second refresh would just repeat the work.
    Form1->Mixer1ControlChange(Form1->Mixer1, 0, 0);
    EXPECT_EQ(driver->calls.reads, 0);
    destroyWindows();

    start({smallCard("Card A"), smallCard("Card B")});
    EXPECT_EQ(Form1->Mixer1->MixerId(), 1);
    driver->resetCalls();
    driver->changeValues(1, *driver->findControl(1, 0, -1, MIXERCONTROL_CONTROLTYPE_VOLUME), {1, 1});
    processEvents();
    EXPECT_GT(driver->calls.reads, 0) << "a change on device 1 refreshes";
}

TEST_F(Shell, ChangedCardSetEndsTheProgram)
{
    start({smallCard("Card A")});
    // Renames the card in the driver while the program runs, so it no longer matches the name
    // remembered in session.knownCardName.
    copyName(driver->card(0).caps.szPname, "Replacement Card");
    VirtualControl *vol = driver->findControl(0, 0, -1, MIXERCONTROL_CONTROLTYPE_VOLUME);
    // The first notice finds the new name.  Notices arriving while the
    // message shows are ignored.
    driver->changeValues(0, *vol, {1, 1});
    processEvents();
    driver->changeValues(0, *vol, {2, 2});
    driver->changeValues(0, *vol, {3, 3});
    for (int i = 0; i < 5; ++i)
        processEvents();
    // Three changes were made, but one message is expected. ASSERT is used because the next lines
    // read entry 0.
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "Your System Sound-Cards has changed outside Sonvane. You have to terminate "
                                 "Sonvane and reload it again...");
    EXPECT_EQ(messages.types[0], TMsgDlgType::mtWarning);
    EXPECT_TRUE(terminateRequested());
}

TEST_F(Shell, StartTimerSwitchesTheTrayOnAndHidesTheSplash)
{
    start({smallCard("Card A")});
    Form3->show();
    Form1->Timer1Timer();
    EXPECT_FALSE(session.startingUp);
    EXPECT_FALSE(Form1->Timer1->isActive());
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_EQ(Form3->size(), QSize(241, 127));
}

TEST_F(Shell, DockingTimerRunsOnlyWhileAMixerIsActiveWithTheMagnet)
{
    start({smallCard("Card A")});
    // The magnet is on at this point, so activating the window starts the timer.
    Form1->FormActivate();
    EXPECT_TRUE(rec->Timer1->isActive());
    Form1->FormDeactivate();
    EXPECT_FALSE(rec->Timer1->isActive());
    rec->magnet->setChecked(false);
    rec->FormActivate();
    EXPECT_FALSE(rec->Timer1->isActive());
    rec->magnet->setChecked(true);
    // Starts the timer again, so that hiding the window has something to stop.
    rec->FormActivate();
    rec->show();
    rec->hide();
    EXPECT_FALSE(rec->Timer1->isActive()) << "hiding stops it";
}

TEST(SingleInstance, OneHolderAtATimeAndACrashFreesTheLock)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Sonvane.lock"));
    {
        SingleInstanceLock first;
        // The refusal below means something just when this first lock is really held, hence
        // ASSERT.
        ASSERT_TRUE(first.acquire(path));
        SingleInstanceLock second;
        EXPECT_FALSE(second.acquire(path));
    }
    SingleInstanceLock again;
    EXPECT_TRUE(again.acquire(path)) << "released when its holder goes";

    QTemporaryDir crashDir;
    const QString crashPath = crashDir.filePath(QStringLiteral("Sonvane.lock"));
    // A child process stands in for a crashed program. It makes no test assertions, because their
    // results would be lost with it.
    const pid_t child = fork();
    if (child == 0) {
        SingleInstanceLock held;
        held.acquire(crashPath);
        ::_exit(3); // ends without releasing anything
    }
    int status = 0;
    // Waits until the child has ended; trying earlier could find the lock still held, or not yet
    // taken.
    waitpid(child, &status, 0);
    SingleInstanceLock next;
    EXPECT_TRUE(next.acquire(crashPath)) << "a crashed holder does not block the next start";
}

} // namespace
