// Sonvane's client of sway's IPC socket against a compositor of the test's
// own: a local socket that speaks the protocol and keeps a tree with one
// window.

#include "ui/swayipc.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace {

class FakeSway : public QObject
{
public:
    explicit FakeSway(const QString &path)
    {
        server.listen(path);
        connect(&server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket *s = server.nextPendingConnection()) {
                buffers[s];
                connect(s, &QLocalSocket::readyRead, this, [this, s] { read(s); });
            }
        });
    }

    QLocalServer server;
    std::map<QLocalSocket *, QByteArray> buffers;
    QStringList commands;            // every command, as received
    std::vector<QLocalSocket *> held; // commands not answered yet
    bool holdCommands = false;
    qint64 xid = 0;                  // the window the tree shows
    QRect at{0, 0, 100, 50};
    bool floating = false;
    QString border = QStringLiteral("none"); // sway's border around the window
    QLocalSocket *events = nullptr;          // the connection that subscribed

    // Sway floats the window anew and gives it its floating border, a title
    // bar above the window, and says so.
    void floatAnewWithTitleBar()
    {
        border = QStringLiteral("normal");
        tellWindowChanged();
    }
    void tellWindowChanged()
    {
        answer(events, SwayIpc::WindowEvent, R"({"change": "floating", "container": {"id": 42}})");
    }

    QByteArray tree() const
    {
        const int title = border == QLatin1String("normal") ? 25 : 0;
        QJsonObject rect{{"x", at.x()}, {"y", at.y()}, {"width", at.width()}, {"height", at.height() + title}};
        QJsonObject inner{{"x", 0}, {"y", title}, {"width", at.width()}, {"height", at.height()}};
        QJsonObject view{{"id", 42},          {"type", floating ? "floating_con" : "con"},
                         {"pid", 1},          {"window", xid},
                         {"name", "mixer"},   {"rect", rect},
                         {"window_rect", inner}, {"border", border}};
        QJsonObject workspace{{"id", 2}, {"type", "workspace"},
                              {floating ? "floating_nodes" : "nodes", QJsonArray{view}}};
        return QJsonDocument(QJsonObject{{"id", 1}, {"type", "root"}, {"nodes", QJsonArray{workspace}}}).toJson();
    }

    void answer(QLocalSocket *s, quint32 type, const QByteArray &payload) { s->write(SwayIpc::frame(type, payload)); }

    void answerHeld()
    {
        for (QLocalSocket *s : held)
            answer(s, SwayIpc::RunCommand, "[{\"success\": true}]");
        held.clear();
    }

private:
    void read(QLocalSocket *s)
    {
        QByteArray &b = buffers[s];
        b += s->readAll();
        while (b.size() >= 14) {
            quint32 words[2];
            std::memcpy(words, b.constData() + 6, sizeof words);
            if (b.size() < 14 + qsizetype(words[0]))
                break;
            const QByteArray payload = b.mid(14, words[0]);
            b.remove(0, 14 + words[0]);
            if (words[1] == SwayIpc::Subscribe) {
                events = s;
                answer(s, SwayIpc::Subscribe, "{\"success\": true}");
            } else if (words[1] == SwayIpc::GetTree) {
                answer(s, SwayIpc::GetTree, tree());
            } else if (words[1] == SwayIpc::RunCommand) {
                const QString text = QString::fromUtf8(payload);
                commands << text;
                // What sway does with the two commands Sonvane sends.
                if (text.contains(QLatin1String("floating enable")))
                    floating = true;
                if (text.contains(QLatin1String("border none")))
                    border = QStringLiteral("none");
                const QStringList words = text.section(QLatin1String("position "), 1).split(QLatin1Char(' '));
                if (words.size() >= 3)
                    at.moveTo(words[0].toInt(), words[2].toInt());
                if (holdCommands)
                    held.push_back(s);
                else
                    answer(s, SwayIpc::RunCommand, "[{\"success\": true}]");
            }
        }
    }
};

} // namespace

TEST(SwayIpc, FloatsAShownWindowWherePlacedAndSendsOnlyTheLastOfTheMovesAskedMeanwhile)
{
    QTemporaryDir dir;
    FakeSway sway(dir.filePath(QStringLiteral("sway.sock")));
    QWidget window;
    window.resize(100, 50);
    window.show();
    sway.xid = static_cast<qint64>(window.winId());

    SwayIpc ipc(sway.server.fullServerName());
    QSignalSpy shown(&ipc, &SwayIpc::shown);
    ipc.place(&window, QPoint(10, 20), window.size());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ipc.shownRect(&window).has_value(); }, 10000));
    EXPECT_EQ(sway.commands, QStringList{"[con_id=42] floating enable, border none, move absolute position 10 px 20 px"});
    EXPECT_EQ(*ipc.shownRect(&window), QRect(10, 20, 100, 50)) << "where the tree has it, once floating";
    EXPECT_EQ(shown.count(), 1);

    // A drag asks faster than the compositor answers: the moves asked while
    // one is on its way come down to the last.
    sway.commands.clear();
    sway.holdCommands = true;
    ipc.moveTo(&window, QPoint(30, 40));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sway.held.size() == 1; }, 10000));
    ipc.moveTo(&window, QPoint(50, 60));
    ipc.moveTo(&window, QPoint(70, 80));
    EXPECT_EQ(*ipc.shownRect(&window), QRect(10, 20, 100, 50)) << "not moved before the compositor says so";
    sway.answerHeld();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sway.held.size() == 1; }, 10000));
    sway.answerHeld();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ipc.shownRect(&window) == QRect(70, 80, 100, 50); }, 10000));
    EXPECT_EQ(sway.commands, (QStringList{"[con_id=42] border none, move absolute position 30 px 40 px",
                                          "[con_id=42] border none, move absolute position 70 px 80 px"}));

    // Sway floats the window anew with its title bar (a native window that
    // answers its placing late): the window is put back, without the bar.
    sway.holdCommands = false;
    sway.commands.clear();
    sway.floatAnewWithTitleBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sway.commands.isEmpty(); }, 10000))
        << "shown at " << ipc.shownRect(&window)->y() << " under a title bar";
    EXPECT_EQ(sway.commands, QStringList{"[con_id=42] border none, move absolute position 70 px 80 px"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return ipc.shownRect(&window) == QRect(70, 80, 100, 50); }, 10000));

    // A window the user moved with sway's own drag stays where they put it.
    sway.commands.clear();
    sway.at.moveTo(200, 150);
    sway.tellWindowChanged();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ipc.shownRect(&window) == QRect(200, 150, 100, 50); }, 10000));
    EXPECT_TRUE(sway.commands.isEmpty()) << sway.commands.join(QLatin1Char('\n')).toStdString();

    // A window that hides is forgotten, and found anew as it shows.
    ipc.forget(&window);
    EXPECT_FALSE(ipc.places(&window));
    EXPECT_FALSE(ipc.shownRect(&window));
}

TEST(SwayIpc, ASocketThatDoesNotAnswerLeavesTheWindowsToTheCompositorAndSaysSoOnce)
{
    QTemporaryDir dir;
    QWidget window;
    testing::internal::CaptureStderr();
    SwayIpc ipc(dir.filePath(QStringLiteral("gone.sock")));
    QSignalSpy failed(&ipc, &SwayIpc::failed);
    ipc.place(&window, QPoint(10, 20), QSize(100, 50));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ipc.working(); }, 10000));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ipc.places(&window)) << "the window moves itself again";
    EXPECT_LE(failed.count(), 1);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("gone.sock"), std::string::npos) << said;
}
