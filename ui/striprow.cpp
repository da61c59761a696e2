// The row of a mixer window: its panels in slots of 71 px, and the
// scrolling of a row that is wider than the screen.

#include "ui/mixerwindow.h"

#include "ui/panel.h"
#include "ui/widgets.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int SlotWidth = 71;
constexpr int RowLeft = 10;    // slot 0's x
constexpr int RowMargins = 18; // the window's width past its slots
constexpr int NameRowTop = 16;
constexpr int NameRowBottom = 32;
constexpr int EmptySlots = 3; // an empty row is as wide as three strips
constexpr int CornerPanel = 14;

} // namespace

void TMixerWindow::setRow(std::vector<RowItem> items, int width, int widestFixed)
{
    FRow = std::move(items);
    const QScreen *where = screen();
    if (where) {
        const int fitting = std::max(1, (where->availableGeometry().width() - RowMargins) / SlotWidth);
        width = std::min(width, std::max(widestFixed, fitting * SlotWidth + RowMargins));
    }
    FRowSlots = std::max(0, (width - RowMargins) / SlotWidth);

    // A shown window that grows past its fixed strips stays whole on its
    // screen.
    const bool widens = isVisible() && width > this->width() && width > widestFixed;
    resize(width, height());
    if (widens)
        moveOnScreen(pos());
    Panel108->move(width - 14, Panel108->y());
    Panel107->move(width - 14, height() - Panel107->height());
    Label14->resize(width - 14, Label14->height());
    scrollLeft->move(RowLeft, height() - scrollLeft->height());
    scrollRight->move(width - 16 - scrollRight->width(), height() - scrollRight->height());

    // A set-up keeps the row where it was scrolled to, as far as it goes.
    FRowStart = std::clamp(FRowStart, 0, std::max(0, static_cast<int>(FRow.size()) - FRowSlots));
    layRow();
}

void TMixerWindow::scrollRow(int by)
{
    const int start = std::clamp(FRowStart + by, 0, std::max(0, static_cast<int>(FRow.size()) - FRowSlots));
    if (start == FRowStart)
        return;
    FRowStart = start;
    layRow();
    // The veil of a window that is not connected covers what shows now.
    if (!showsConnected())
        showConnected(false);
}

void TMixerWindow::scrollRowTo(int index)
{
    if (index < FRowStart)
        scrollRow(index - FRowStart);
    else if (index >= FRowStart + FRowSlots)
        scrollRow(index - (FRowStart + FRowSlots - 1));
}

void TMixerWindow::layRow()
{
    for (int i = 0; i < static_cast<int>(FRow.size()); ++i) {
        const RowItem &item = FRow[static_cast<std::size_t>(i)];
        const int x = (i - FRowStart) * SlotWidth + RowLeft;
        const bool inView = i >= FRowStart && i < FRowStart + FRowSlots;
        item.panel->move(x, item.panel->y());
        item.panel->setVisible(inView);
        if (item.name) {
            item.name->move(x + 1, item.name->y());
            item.name->Tag = x + 1;
            item.name->setVisible(inView);
        }
    }
    const bool scrolls = static_cast<int>(FRow.size()) > FRowSlots;
    scrollLeft->setVisible(scrolls);
    scrollRight->setVisible(scrolls);
    scrollLeft->setEnabled(FRowStart > 0);
    scrollRight->setEnabled(FRowStart + FRowSlots < static_cast<int>(FRow.size()));
}

void TMixerWindow::wheelEvent(QWheelEvent *e)
{
    const int y = static_cast<int>(e->position().y());
    if (static_cast<int>(FRow.size()) <= FRowSlots || y < NameRowTop || y >= NameRowBottom) {
        TSkinWindow::wheelEvent(e);
        return;
    }
    e->accept();
    // Up (or left) turns the row back toward its first slot.
    const QPoint turn = e->angleDelta();
    rowWheel += turn.y() != 0 ? turn.y() : turn.x();
    const int notches = rowWheel / 120;
    rowWheel -= notches * 120;
    scrollRow(-notches);
}

void TMixerWindow::showNoDevice(bool none)
{
    if (!none) {
        if (noDevice)
            noDevice->hide();
        return;
    }
    // Nothing in the row is of use: the tone panel sets nothing either.
    for (const RowItem &item : FRow) {
        item.panel->hide();
        if (item.name)
            item.name->hide();
    }
    Label14->setText(QCoreApplication::translate("Mixer", "<-- click here to move mixer -->"));
    if (!noDevice) {
        // A plate like an empty strip's, the window's own surface for the
        // mouse: it drags the window and a right click opens the menu.
        noDevice = new TPanel(this, "noDevicePlate");
        noDevice->setBevelInner(TBevel::bvLowered);
        noDevice->setAttribute(Qt::WA_TransparentForMouseEvents);
        TLabel *text = makeLabel(noDevice, "noDevice", QCoreApplication::translate("Mixer", "No sound device"), {},
                                 12, Qt::AlignCenter);
        text->setWordWrap(true);
    }
    const int titleRight = Label14->x() + Label14->fontMetrics().horizontalAdvance(Label14->text());
    const int width = std::max(EmptySlots * SlotWidth + RowMargins, titleRight + 4 + CornerPanel);
    setRow({}, width, width);
    noDevice->setGeometry(RowLeft, NameRowTop + 4, this->width() - RowMargins,
                          height() - NameRowTop - 8 - CornerPanel);
    auto *text = noDevice->findChild<QLabel *>(QStringLiteral("noDevice"));
    text->setGeometry(noDevice->rect().adjusted(4, 4, -4, -4));
    noDevice->raise();
    noDevice->show();
}
