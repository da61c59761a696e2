// Sway (and other compositors that speak i3's IPC) place every window
// themselves and ignore where a window asks to be: through Xwayland a
// floating window asking to move is put back in the middle of the screen,
// and a native one is tiled.  Its IPC socket ($SWAYSOCK) takes commands that
// float a window and put it where it belongs, and tells where each window
// really is; this is Sonvane's client of it.
//
// Everything is asynchronous, on the GUI thread: a command goes out and its
// answer comes back in the event loop.  A socket that is missing or fails
// leaves the windows to the compositor, said once on standard error.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <deque>
#include <list>
#include <optional>
#include <vector>

class QLocalSocket;

class SwayIpc : public QObject
{
    Q_OBJECT
public:
    // The message types of the protocol that Sonvane uses.
    enum Type : quint32 { RunCommand = 0, Subscribe = 2, GetTree = 4, WindowEvent = 0x80000003 };

    // The connection of this session: made at the first call where the
    // compositor's socket is set and it places every window; none elsewhere,
    // or once the socket failed.
    static SwayIpc *instance();
    // Made on `path` (for tests).  Connects at once.
    explicit SwayIpc(const QString &path, QObject *parent = nullptr);
    ~SwayIpc() override;

    // Whether the socket still answers (or may yet): false once it failed.
    bool working() const { return !broken; }

    // A window that shows: floated at `size`, without the compositor's
    // border, at `at` (in the compositor's layout, as Qt's screen
    // coordinates are).  It is found in the compositor's tree once it maps.
    void place(QWidget *window, QPoint at, QSize size);
    // Moves a placed window.  Moves asked for while one is on its way are
    // taken together: only the last is sent.
    void moveTo(QWidget *window, QPoint at);
    // Sends the window again to where it was last put (a compositor may put
    // it back in the middle when its size changes).
    void placeAgain(QWidget *window);
    // Asks the compositor again where the windows are.
    void refresh();
    // Forgets a window that hides: it is found anew when it shows again.
    void forget(QWidget *window);
    // Whether the window is one this connection places.
    bool places(const QWidget *window) const;
    // Where the compositor has the window (its content, without a border),
    // as it last said; none before it said.
    std::optional<QRect> shownRect(const QWidget *window) const;

    // The frame of the protocol around a payload.
    static QByteArray frame(quint32 type, const QByteArray &payload);
    // The container of `tree` that shows `window`, or an empty object:
    // through Xwayland by its X window, natively by process and title.
    static QJsonObject findWindow(const QJsonObject &tree, const QWidget *window, qint64 pid);
    // Where a container's content is, in layout coordinates.
    static QRect contentRect(const QJsonObject &container);

signals:
    // The compositor told where the window is now (after a placing, a move
    // or a refresh).
    void shown(QWidget *window, QRect rect);
    // The socket failed: the compositor places the windows from now on.
    void failed();

private:
    struct Tracked
    {
        QPointer<QWidget> window;
        qint64 con = 0;         // the compositor's container id, once found
        QPoint wanted;          // where the window was last sent
        QSize size;             // its own size, floated
        bool placed = false;    // the placing command went out
        int resizes = 0;        // times its size was asked for again
        int reborders = 0;      // times its border was taken off again
        bool moving = false;    // a move is on its way
        std::optional<QPoint> next; // the move to send once it is answered
        std::optional<QRect> rect;
    };
    enum class Asked { Placing, Move, Tree };
    // What a request on `commands` waits for: requests are answered in order.
    struct Waiting
    {
        Asked what;
        QPointer<QWidget> window; // the window placed or moved
        QPoint at;                // where it was moved
    };

    void send(QLocalSocket *socket, quint32 type, const QByteArray &payload);
    void command(Tracked &t, const QString &text, Asked what, QPoint at);
    void readReplies();
    void readEvents();
    // Takes every whole message out of `buffer`: (type, payload).
    static std::vector<std::pair<quint32, QByteArray>> takeMessages(QByteArray &buffer);
    void takeTree(const QJsonObject &tree);
    void takeWindowEvent(const QJsonObject &event);
    void sendPlacing(Tracked &t);
    void sendMove(Tracked &t, QPoint at);
    void setRect(Tracked &t, const QRect &rect);
    void fail(const QString &why);
    Tracked *tracked(const QWidget *window);
    const Tracked *tracked(const QWidget *window) const;
    Tracked *trackedCon(qint64 con);

    QString path;
    QLocalSocket *commands = nullptr; // commands and the tree, answered in order
    QLocalSocket *events = nullptr;   // the window events
    QByteArray commandBuffer, eventBuffer;
    QByteArray unsentCommands, unsentEvents; // written once connected
    std::deque<Waiting> waiting;
    std::list<Tracked> windows; // stays where it is as others come and go
    bool broken = false;
    bool treeAsked = false;
};
