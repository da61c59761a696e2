// Shared pieces of the tests: virtual cards made from JSON text, and a
// running set of windows on them.
#pragma once

#include "mixer/drivers/virtualdriver.h"
#include "ui/messages.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

inline VirtualCard cardFromJson(const std::string &json)
{
    return parseVirtualCard(QByteArray::fromStdString(json), QStringLiteral("test.json"));
}

// Virtual cards that count the requests reaching them, so a test can see
// what an action costs the device: a reopen asks for every line and its
// controls again, a write is a set request.
class CountingDriver : public VirtualMixerDriver
{
public:
    using VirtualMixerDriver::VirtualMixerDriver;
    struct Calls
    {
        int open = 0, lineInfo = 0, lineControls = 0, reads = 0, writes = 0;
    };
    Calls calls;
    struct Write
    {
        uint32_t control;
        std::vector<int32_t> values;
        bool operator==(const Write &) const = default;
    };
    std::vector<Write> written; // every write, in order

    MMRESULT open(HMIXER *handle, uint32_t device, QObject *target) override
    {
        ++calls.open;
        return VirtualMixerDriver::open(handle, device, target);
    }
    MMRESULT getLineInfo(HMIXER handle, MIXERLINE *line, uint32_t flags) override
    {
        ++calls.lineInfo;
        return VirtualMixerDriver::getLineInfo(handle, line, flags);
    }
    MMRESULT getLineControls(HMIXER handle, MIXERLINECONTROLS *request, uint32_t flags) override
    {
        ++calls.lineControls;
        return VirtualMixerDriver::getLineControls(handle, request, flags);
    }
    MMRESULT getControlDetails(HMIXER handle, MIXERCONTROLDETAILS *details, uint32_t flags) override
    {
        ++calls.reads;
        return VirtualMixerDriver::getControlDetails(handle, details, flags);
    }
    MMRESULT setControlDetails(HMIXER handle, const MIXERCONTROLDETAILS *details, uint32_t flags) override
    {
        ++calls.writes;
        const std::size_t n = std::size_t{details->cChannels} * std::max(details->cMultipleItems, 1u);
        written.push_back({details->dwControlID, std::vector<int32_t>(details->paDetails, details->paDetails + n)});
        return VirtualMixerDriver::setControlDetails(handle, details, flags);
    }
    // Another program changed something, the card does not say what.
    void noticeAnyControl(int device) { postNotice(device, MM_MIXM_CONTROL_CHANGE, 0); }
    void resetCalls()
    {
        calls = Calls();
        written.clear();
    }
    // The card's lines as they are now, and new ones in their place, as a
    // sound server's applications come and go.
    VirtualCard &lines(int device) { return cards.at(static_cast<std::size_t>(device)); }
    void changeLines(int device, VirtualCard card)
    {
        replaceCard(device, std::move(card));
        postNotice(device, MM_MIXM_LINE_CHANGE, 0);
    }
};

inline void PrintTo(const CountingDriver::Write &w, std::ostream *os)
{
    *os << "control " << w.control << " {";
    for (std::size_t i = 0; i < w.values.size(); ++i)
        *os << (i ? ", " : "") << w.values[i];
    *os << "}";
}

// Installs a virtual driver with these cards and returns it.
inline CountingDriver *installCards(std::initializer_list<std::string> jsons)
{
    std::vector<VirtualCard> cards;
    for (const std::string &json : jsons)
        cards.push_back(cardFromJson(json));
    auto *driver = new CountingDriver(std::move(cards));
    MixerDriver::install(driver);
    return driver;
}

// A small card: one speakers destination with `sources` stereo sources, and
// a wave-in destination with a MUX over two sources.
inline std::string smallCard(const std::string &name, int sources = 2, int manufacturer = 2)
{
    std::string src;
    for (int i = 0; i < sources; ++i) {
        if (i)
            src += ",";
        src += R"({"name":"Source )" + std::to_string(i) + R"(","type":"line","channels":2,"controls":[
            {"type":"volume","name":"Vol","values":[30000,30000]},
            {"type":"mute","name":"Mute","uniform":true,"values":0}]})";
    }
    return R"({"name":")" + name + R"(","manufacturer":)" + std::to_string(manufacturer) + R"(,"product":7,
      "destinations":[
        {"name":"Speakers","type":"speakers","channels":2,"controls":[
           {"type":"volume","name":"Master","values":[40000,40000]},
           {"type":"mute","name":"Master Mute","uniform":true,"values":0}],
         "sources":[)" + src + R"(]},
        {"name":"Recording","type":"wavein","channels":2,"controls":[
           {"type":"mux","name":"Source","uniform":true,"items":2,"values":[1,0]}],
         "sources":[{"name":"Mic","type":"microphone","channels":1,"controls":[
                      {"type":"volume","name":"Mic Vol","values":[20000]}]},
                    {"name":"Line","type":"line","channels":2,"controls":[
                      {"type":"volume","name":"Line Vol","values":[20000,20000]}]}]}]})";
}

// Runs queued events, such as the driver's change notices.
inline void processEvents()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

// Records the message boxes the program shows and answers them.
struct MessageRecorder
{
    std::vector<QString> texts;
    std::vector<TMsgDlgType> types;
    int answer = mrOk;

    MessageRecorder()
    {
        setMessageHook([this](const QString &text, TMsgDlgType type, TMsgDlgButtons) {
            texts.push_back(text);
            types.push_back(type);
            return answer;
        });
    }
    ~MessageRecorder() { setMessageHook(nullptr); }
};

inline QString sourceDir()
{
    return QStringLiteral(SONVANE_SOURCE_DIR);
}

// The JSON text of one of the example cards in cards/.
inline std::string exampleCard(const char *file)
{
    QFile f(sourceDir() + QStringLiteral("/cards/") + QLatin1String(file));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
    return f.readAll().toStdString();
}

// A card for the window tests: a speakers destination with `playSources`
// stereo sources (volume and mute), a wave-in destination with
// `recSources` stereo sources (volume only) and a selector of the kind
// given ("mux", "mixer" or "" for none).
struct CardLayout
{
    std::string name = "Test Card";
    int playSources = 3;
    int recSources = 3;
    std::string selector = "mux";
    bool recVolume = true;
    bool tone = true;
};

inline std::string sourceList(int n, const std::string &prefix, bool mute)
{
    std::string out;
    for (int i = 0; i < n; ++i) {
        if (i)
            out += ",";
        out += R"({"name":")" + prefix + std::to_string(i) + R"(","type":"line","channels":2,"controls":[
            {"type":"volume","name":"Vol","values":[30000,30000]})";
        if (mute)
            out += R"(,{"type":"mute","name":"Mute","uniform":true,"values":0})";
        out += "]}";
    }
    return out;
}

inline std::string layoutCard(const CardLayout &layout)
{
    std::string playControls = R"({"type":"volume","name":"Master","values":[40000,40000]},
        {"type":"mute","name":"Master Mute","uniform":true,"values":0})";
    if (layout.tone)
        playControls += R"(,{"type":"bass","name":"Bass","uniform":true,"values":40000},
            {"type":"treble","name":"Treble","uniform":true,"values":30000})";
    std::string recControls;
    if (!layout.selector.empty() && layout.recSources > 0) {
        std::string values;
        for (int i = 0; i < layout.recSources; ++i)
            values += std::string(i ? "," : "") + (i == 0 ? "1" : "0");
        recControls = R"({"type":")" + layout.selector + R"(","name":"Select","uniform":true,"items":)"
            + std::to_string(layout.recSources) + R"(,"values":[)" + values + "]}";
    }
    if (layout.recVolume)
        recControls += std::string(recControls.empty() ? "" : ",") + R"({"type":"volume","name":"Rec","values":[100,100]})";
    return R"({"name":")" + layout.name + R"(","destinations":[
        {"name":"Speakers","type":"speakers","channels":2,"controls":[)" + playControls + R"(],
         "sources":[)" + sourceList(layout.playSources, "Play ", true) + R"(]},
        {"name":"Recording","type":"wavein","channels":2,"controls":[)" + recControls + R"(],
         "sources":[)" + sourceList(layout.recSources, "Rec ", false) + R"(]}]})";
}

#include "shell/entry.h"
#include "shell/globals.h"
#include "shell/windows.h"
#include "ui/form1.h"
#include "ui/rec.h"

#include <QTest>
#include <QTimer>

// The five windows running on virtual cards, as after a start.
class WindowsTest : public ::testing::Test
{
protected:
    void start(std::initializer_list<std::string> cards)
    {
        driver = installCards(cards);
        session.reset();
        createWindows();
    }
    // Both mixers on screen, the card's notices run out.
    static void showMixers()
    {
        Form1->move(0, 0);
        Form1->show();
        rec->move(0, 200);
        rec->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(rec));
        for (int i = 0; i < 10; ++i)
            processEvents();
    }
    void TearDown() override
    {
        destroyWindows();
        MixerDriver::install(nullptr);
        resetTerminate();
    }

    MessageRecorder messages;
    CountingDriver *driver = nullptr;
};

// The windows once the start-up is over, both mixers hidden as a session
// with a tray starts them.
class RunningTest : public WindowsTest
{
protected:
    void startRunning(const std::string &card = layoutCard({}))
    {
        start({card});
        Form1->Timer1Timer(); // the start-up is over
        // Offscreen has no system tray, so the mixers came up: start hidden.
        Form1->hide();
        rec->hide();
        Form1->Timer2->stop();
    }
};

// Input the way the platform delivers it: through the window system of the
// widget's top-level window, so Qt's hit-testing, implicit mouse grab,
// propagation and focus handling all take part.  Points are in the
// widget's own coordinates.
#include <QAction>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace UserInput {

// The window a user would point at; a test that clicks into a window that
// is not on screen is wrong, and says so.
inline QWindow *windowOf(QWidget *w, bool widgetShown = true)
{
    QWindow *window = w->window()->windowHandle();
    if (!window || !w->window()->isVisible() || (widgetShown && !w->isVisible())) {
        ADD_FAILURE() << "input for " << w->objectName().toStdString() << ", which is not on screen";
        static QWindow nowhere;
        return &nowhere;
    }
    return window;
}
inline QPoint inWindow(QWidget *w, QPoint p)
{
    return w->mapTo(w->window(), p);
}
// A press makes its window the active one, as a click-to-focus window
// manager does.
inline void activate(QWidget *w)
{
    QWidget *top = w->window();
    if (top->isActiveWindow() || top->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
        return;
    top->activateWindow();
    (void)QTest::qWaitForWindowActive(top, 1000);
}
inline void press(QWidget *w, QPoint p = {3, 3}, Qt::MouseButton button = Qt::LeftButton)
{
    activate(w);
    QTest::mousePress(windowOf(w), button, {}, inWindow(w, p));
}
inline void release(QWidget *w, QPoint p = {3, 3}, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseRelease(windowOf(w, false), button, {}, inWindow(w, p));
}
inline void click(QWidget *w, QPoint p = {3, 3}, Qt::MouseButton button = Qt::LeftButton)
{
    activate(w);
    QTest::mouseClick(windowOf(w), button, {}, inWindow(w, p));
}
inline void doubleClick(QWidget *w, QPoint p = {3, 3})
{
    activate(w);
    QTest::mouseDClick(windowOf(w), Qt::LeftButton, {}, inWindow(w, p));
}
// A move with whatever buttons are held; the point may lie outside the
// window (the mouse is grabbed while a button is down).
inline void move(QWidget *w, QPoint p)
{
    QTest::mouseMove(windowOf(w, false), inWindow(w, p));
}
inline void wheel(QWidget *w, QPoint p, int angle)
{
    QWindow *window = windowOf(w);
    const QPoint local = inWindow(w, p);
    QWindowSystemInterface::handleWheelEvent(window, QPointF(local), window->mapToGlobal(QPointF(local)), QPoint(),
                                             QPoint(0, angle));
    QWindowSystemInterface::flushWindowSystemEvents();
    QCoreApplication::processEvents();
}
inline void key(QWidget *w, Qt::Key k, Qt::KeyboardModifiers mods = {})
{
    QTest::keyClick(windowOf(w), k, mods);
}
inline void type(QWidget *w, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(windowOf(w), c.toLatin1());
}

// A click into an edit, all of its text selected, the keys replace it.
inline void typeInto(QWidget *edit, const QString &text)
{
    click(edit);
    QCoreApplication::processEvents();
    key(edit, Qt::Key_A, Qt::ControlModifier);
    type(edit, text);
}
// Turns a knob with the mouse: pressed in its middle and dragged by `dy`.
inline void dragKnob(QWidget *knob, int dy)
{
    const QPoint middle = knob->rect().center();
    press(knob, middle);
    move(knob, middle + QPoint(0, dy));
    release(knob, middle + QPoint(0, dy));
}
// Chooses an item of a menu as a user does: the menu opened, and the item
// clicked where it shows, through the submenu that holds it if need be.
inline void choose(QMenu *menu, QAction *item)
{
    if (!menu->isVisible()) {
        menu->popup(QPoint(10, 10));
        if (!QTest::qWaitForWindowExposed(menu)) {
            ADD_FAILURE() << "the menu " << menu->objectName().toStdString() << " did not open";
            return;
        }
    }
    if (!menu->actions().contains(item)) {
        for (QAction *entry : menu->actions())
            if (QMenu *sub = entry->menu(); sub && sub->actions().contains(item)) {
                QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(entry).center());
                if (!QTest::qWaitForWindowExposed(sub)) {
                    ADD_FAILURE() << "the submenu " << sub->objectName().toStdString() << " did not open";
                    return;
                }
                choose(sub, item);
                return;
            }
        ADD_FAILURE() << item->objectName().toStdString() << " is in no menu here";
        return;
    }
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

} // namespace UserInput
