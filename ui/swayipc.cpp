#include "ui/swayipc.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>

#include <cstdio>
#include <cstring>

namespace {

constexpr char Magic[] = "i3-ipc";
constexpr int MagicSize = 6;
constexpr int HeaderSize = MagicSize + 8;
// Far beyond any tree a desktop has: a length past it is not ours to read.
constexpr quint32 MaxPayload = 64 * 1024 * 1024;

SwayIpc *theInstance = nullptr;
bool instanceTried = false;

bool nativeWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

SwayIpc *SwayIpc::instance()
{
    if (!instanceTried) {
        instanceTried = true;
        const QString path = qEnvironmentVariable("SWAYSOCK");
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && !path.isEmpty()
            && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
            && QGuiApplication::platformName() != QLatin1String("offscreen"))
            theInstance = new SwayIpc(path, QCoreApplication::instance());
    }
    return theInstance && theInstance->working() ? theInstance : nullptr;
}

SwayIpc::SwayIpc(const QString &path, QObject *parent) : QObject(parent), path(path)
{
    commands = new QLocalSocket(this);
    events = new QLocalSocket(this);
    for (QLocalSocket *socket : {commands, events}) {
        connect(socket, &QLocalSocket::errorOccurred, this, [this, socket] { fail(socket->errorString()); });
        connect(socket, &QLocalSocket::disconnected, this,
                [this] { fail(QStringLiteral("the compositor closed the connection")); });
        connect(socket, &QLocalSocket::connected, this, [this, socket] {
            QByteArray &unsent = socket == commands ? unsentCommands : unsentEvents;
            socket->write(unsent);
            unsent.clear();
        });
    }
    connect(commands, &QLocalSocket::readyRead, this, &SwayIpc::readReplies);
    connect(events, &QLocalSocket::readyRead, this, &SwayIpc::readEvents);
    // Windows that map, change or close are told on a socket of their own.
    send(events, Subscribe, QByteArrayLiteral("[\"window\"]"));
    commands->connectToServer(path);
    events->connectToServer(path);
}

SwayIpc::~SwayIpc()
{
    if (theInstance == this)
        theInstance = nullptr;
}

QByteArray SwayIpc::frame(quint32 type, const QByteArray &payload)
{
    QByteArray out(Magic, MagicSize);
    quint32 words[2] = {static_cast<quint32>(payload.size()), type};
    // The protocol's numbers are in the machine's own byte order.
    out.append(reinterpret_cast<const char *>(words), sizeof words);
    return out + payload;
}

void SwayIpc::send(QLocalSocket *socket, quint32 type, const QByteArray &payload)
{
    if (broken)
        return;
    const QByteArray message = frame(type, payload);
    if (socket->state() == QLocalSocket::ConnectedState)
        socket->write(message);
    else
        (socket == commands ? unsentCommands : unsentEvents) += message;
}

std::vector<std::pair<quint32, QByteArray>> SwayIpc::takeMessages(QByteArray &buffer)
{
    std::vector<std::pair<quint32, QByteArray>> messages;
    while (buffer.size() >= HeaderSize) {
        if (std::memcmp(buffer.constData(), Magic, MagicSize) != 0) {
            buffer.clear();
            messages.emplace_back(~0u, QByteArray());
            break;
        }
        quint32 words[2];
        std::memcpy(words, buffer.constData() + MagicSize, sizeof words);
        if (words[0] > MaxPayload) {
            buffer.clear();
            messages.emplace_back(~0u, QByteArray());
            break;
        }
        if (buffer.size() < HeaderSize + static_cast<qsizetype>(words[0]))
            break;
        messages.emplace_back(words[1], buffer.mid(HeaderSize, words[0]));
        buffer.remove(0, HeaderSize + words[0]);
    }
    return messages;
}

void SwayIpc::fail(const QString &why)
{
    if (broken)
        return;
    broken = true;
    std::fprintf(stderr,
                 "sonvane: the compositor's IPC socket %s does not answer (%s): the compositor places the mixers "
                 "itself, and the magnet is off\n",
                 qPrintable(path), qPrintable(why));
    waiting.clear();
    windows.clear();
    commands->abort();
    events->abort();
    emit failed();
}

SwayIpc::Tracked *SwayIpc::tracked(const QWidget *window)
{
    for (Tracked &t : windows)
        if (t.window == window)
            return &t;
    return nullptr;
}

const SwayIpc::Tracked *SwayIpc::tracked(const QWidget *window) const
{
    for (const Tracked &t : windows)
        if (t.window == window)
            return &t;
    return nullptr;
}

SwayIpc::Tracked *SwayIpc::trackedCon(qint64 con)
{
    for (Tracked &t : windows)
        if (con && t.con == con)
            return &t;
    return nullptr;
}

bool SwayIpc::places(const QWidget *window) const
{
    return !broken && tracked(window);
}

std::optional<QRect> SwayIpc::shownRect(const QWidget *window) const
{
    const Tracked *t = tracked(window);
    return t && !broken ? t->rect : std::nullopt;
}

void SwayIpc::place(QWidget *window, QPoint at, QSize size)
{
    if (broken)
        return;
    Tracked *t = tracked(window);
    if (!t) {
        windows.push_back(Tracked{});
        t = &windows.back();
        t->window = window;
    }
    t->wanted = at;
    t->size = size;
    t->placed = false;
    t->resizes = 0;
    t->reborders = 0;
    t->rect.reset();
    // Already in the tree (shown before the connection was made), or told
    // as it maps.
    refresh();
}

void SwayIpc::forget(QWidget *window)
{
    std::erase_if(windows, [window](const Tracked &t) { return !t.window || t.window == window; });
}

void SwayIpc::refresh()
{
    if (broken || treeAsked)
        return;
    treeAsked = true;
    waiting.push_back({Asked::Tree, nullptr, {}});
    send(commands, GetTree, {});
}

void SwayIpc::command(Tracked &t, const QString &text, Asked what, QPoint at)
{
    waiting.push_back({what, t.window, at});
    send(commands, RunCommand, QStringLiteral("[con_id=%1] %2").arg(t.con).arg(text).toUtf8());
}

void SwayIpc::sendPlacing(Tracked &t)
{
    t.placed = true;
    t.moving = true;
    t.next.reset();
    // Floating, as the window shows on any other desktop; without the
    // compositor's border, as the skin draws its own.  A native window gets
    // its own size back (it was tiled as it mapped); through Xwayland the
    // window has it already.
    QString text = QStringLiteral("floating enable, border none, ");
    if (nativeWayland() && t.size.isValid())
        text += QStringLiteral("resize set width %1 px height %2 px, ").arg(t.size.width()).arg(t.size.height());
    text += QStringLiteral("move absolute position %1 px %2 px").arg(t.wanted.x()).arg(t.wanted.y());
    command(t, text, Asked::Placing, t.wanted);
}

void SwayIpc::sendMove(Tracked &t, QPoint at)
{
    t.wanted = at;
    if (t.moving) {
        t.next = at;
        return;
    }
    t.moving = true;
    // The border again with every move: a window sway floated anew (a
    // native one answering late) takes sway's floating border back, and the
    // skin would show 25 px lower than it was put.
    command(t, QStringLiteral("border none, move absolute position %1 px %2 px").arg(at.x()).arg(at.y()), Asked::Move,
            at);
}

void SwayIpc::moveTo(QWidget *window, QPoint at)
{
    Tracked *t = tracked(window);
    if (broken || !t)
        return;
    if (!t->con || !t->placed) { // placed there once found
        t->wanted = at;
        return;
    }
    if (!t->moving && t->rect && t->rect->topLeft() == at)
        return;
    sendMove(*t, at);
}

void SwayIpc::placeAgain(QWidget *window)
{
    Tracked *t = tracked(window);
    if (broken || !t || !t->con || !t->placed)
        return;
    if (t->moving)
        t->next = t->wanted;
    else
        sendMove(*t, t->wanted);
    refresh();
}

void SwayIpc::setRect(Tracked &t, const QRect &rect)
{
    if (t.rect == rect)
        return;
    t.rect = rect;
    if (t.window)
        emit shown(t.window, rect);
}

void SwayIpc::readReplies()
{
    commandBuffer += commands->readAll();
    for (auto &[type, payload] : takeMessages(commandBuffer)) {
        if (type == ~0u || waiting.empty())
            return fail(QStringLiteral("it answered what was not asked"));
        const Waiting w = waiting.front();
        waiting.pop_front();
        if (w.what == Asked::Tree) {
            treeAsked = false;
            takeTree(QJsonDocument::fromJson(payload).object());
            continue;
        }
        // The window's, though the compositor may have given it another
        // container since.
        Tracked *t = w.window ? tracked(w.window) : nullptr;
        const QJsonArray results = QJsonDocument::fromJson(payload).array();
        bool done = !results.isEmpty();
        for (const QJsonValue &r : results)
            done = done && r.toObject().value(QLatin1String("success")).toBool();
        if (!t)
            continue;
        t->moving = false;
        // A move done is where the compositor has the window now; the tree
        // says it again after a placing, which also sizes it.
        if (done && w.what == Asked::Move && t->rect)
            setRect(*t, QRect(w.at, t->rect->size()));
        else
            refresh();
        if (t->next) {
            const QPoint next = *t->next;
            t->next.reset();
            sendMove(*t, next);
        }
    }
}

void SwayIpc::readEvents()
{
    eventBuffer += events->readAll();
    for (auto &[type, payload] : takeMessages(eventBuffer)) {
        if (type == ~0u)
            return fail(QStringLiteral("its events could not be read"));
        if (type == Subscribe) {
            if (!QJsonDocument::fromJson(payload).object().value(QLatin1String("success")).toBool())
                return fail(QStringLiteral("it refused to tell the windows' events"));
        } else if (type == WindowEvent) {
            takeWindowEvent(QJsonDocument::fromJson(payload).object());
        }
    }
}

void SwayIpc::takeWindowEvent(const QJsonObject &event)
{
    const QString change = event.value(QLatin1String("change")).toString();
    const qint64 con = event.value(QLatin1String("container")).toObject().value(QLatin1String("id")).toInteger();
    if (change == QLatin1String("close")) {
        if (Tracked *t = trackedCon(con)) {
            t->con = 0;
            t->placed = false;
            t->rect.reset();
        }
        return;
    }
    // A window of ours that maps, or any change of one already placed: the
    // tree tells where it is now.
    bool waitingForOne = false;
    for (const Tracked &t : windows)
        waitingForOne = waitingForOne || !t.con;
    if (trackedCon(con)
        || (waitingForOne && (change == QLatin1String("new") || change == QLatin1String("title"))))
        refresh();
}

namespace {

void containers(const QJsonObject &node, std::vector<QJsonObject> &out)
{
    if (node.contains(QLatin1String("pid")))
        out.push_back(node);
    for (const char *key : {"nodes", "floating_nodes"})
        for (const QJsonValue &child : node.value(QLatin1String(key)).toArray())
            containers(child.toObject(), out);
}

} // namespace

QJsonObject SwayIpc::findWindow(const QJsonObject &tree, const QWidget *window, qint64 pid)
{
    std::vector<QJsonObject> all;
    containers(tree, all);
    const bool x11 = !nativeWayland() && window->testAttribute(Qt::WA_WState_Created);
    const qint64 xid = x11 ? static_cast<qint64>(window->winId()) : 0;
    const QString title = window->windowTitle();
    for (const QJsonObject &c : all) {
        if (x11) {
            if (c.value(QLatin1String("window")).toInteger() == xid && xid)
                return c;
            continue;
        }
        // Natively a window is known by its process and its title, which
        // the platform may follow with the application's name.
        const QString name = c.value(QLatin1String("name")).toString();
        if (c.value(QLatin1String("pid")).toInteger() == pid && !c.value(QLatin1String("app_id")).isNull()
            && !title.isEmpty() && (name == title || name.startsWith(title + QLatin1Char(' '))))
            return c;
    }
    return {};
}

QRect SwayIpc::contentRect(const QJsonObject &container)
{
    const QJsonObject outer = container.value(QLatin1String("rect")).toObject();
    const QJsonObject inner = container.value(QLatin1String("window_rect")).toObject();
    const auto value = [](const QJsonObject &o, const char *key) { return o.value(QLatin1String(key)).toInt(); };
    return QRect(value(outer, "x") + value(inner, "x"), value(outer, "y") + value(inner, "y"), value(inner, "width"),
                 value(inner, "height"));
}

void SwayIpc::takeTree(const QJsonObject &tree)
{
    const qint64 pid = QCoreApplication::applicationPid();
    std::erase_if(windows, [](const Tracked &t) { return !t.window; });
    for (Tracked &t : windows) {
        QJsonObject c;
        if (t.con) {
            std::vector<QJsonObject> all;
            containers(tree, all);
            for (const QJsonObject &one : all)
                if (one.value(QLatin1String("id")).toInteger() == t.con)
                    c = one;
        } else {
            c = findWindow(tree, t.window, pid);
            const qint64 con = c.value(QLatin1String("id")).toInteger();
            if (con && trackedCon(con))
                continue; // another window of ours with the same title
            t.con = con;
        }
        if (c.isEmpty()) {
            t.con = 0;
            continue;
        }
        if (!t.placed) {
            sendPlacing(t);
            continue;
        }
        // Only once it floats is the window where it was put.
        if (t.moving || c.value(QLatin1String("type")).toString() != QLatin1String("floating_con"))
            continue;
        const QRect shown = contentRect(c);
        // A native window tiled as it mapped may answer the placing late, at
        // the tiled size, once the compositor stopped waiting: its own size
        // is asked for again, a few times at most.
        if (nativeWayland() && t.size.isValid() && shown.size() != t.size && t.resizes < 3) {
            ++t.resizes;
            t.moving = true;
            command(t,
                    QStringLiteral(
                        "border none, resize set width %1 px height %2 px, move absolute position %3 px %4 px")
                        .arg(t.size.width())
                        .arg(t.size.height())
                        .arg(t.wanted.x())
                        .arg(t.wanted.y()),
                    Asked::Placing, t.wanted);
            continue;
        }
        // Sway gives a window it floats anew (a native one answering its
        // placing late) its floating border back, and the skin shows a title
        // bar's height lower than it was put: the place without a border is
        // asked for again, a few times at most.  A window the user moved
        // with sway's own drag keeps no border, and stays where they put it.
        const QString border = c.value(QLatin1String("border")).toString();
        if ((border == QLatin1String("normal") || border == QLatin1String("pixel")) && t.reborders < 3) {
            ++t.reborders;
            t.moving = true;
            command(t,
                    QStringLiteral("border none, move absolute position %1 px %2 px").arg(t.wanted.x()).arg(t.wanted.y()),
                    Asked::Placing, t.wanted);
            continue;
        }
        setRect(t, shown);
    }
}
