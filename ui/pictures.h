// The picture store: every picture of the skin, drawn by code at the device
// pixel ratio it is shown at, so that it stays crisp on any screen.
//
// Pictures are named.  The over-peak window's large meter faces are named
// "big/vuf0" ... "big/vuf10"; the master strip's small ones "vuf0" ...
// "vuf10".  "rien" is the empty picture.
#pragma once

#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

namespace Pictures {

// The picture `name` at device pixel ratio `dpr` (cached).  An unknown name
// or "rien" gives a null pixmap.
QPixmap get(const QString &name, qreal dpr = 1.0);
// The same drawn to fill `size` logical pixels: a picture stretched over a
// widget is drawn at the widget's size once, not scaled at every paint.
QPixmap get(const QString &name, qreal dpr, QSize size);
// Where the picture `to` differs from `from`, both at `dpr` and `size` (as
// get() takes them), in logical pixels rounded outward (cached): a picture
// that changes repaints, and sends to the screen, only what moved.  The
// whole picture where either is unknown; empty where they are alike.
QRect changed(const QString &from, const QString &to, qreal dpr, QSize size = {});
// Whether the picture at `dpr` and `size` covers all its pixels (cached):
// what lies under it need not be painted.
bool opaque(const QString &name, qreal dpr, QSize size = {});
// The picture's size in logical pixels; empty for an unknown name.
QSize size(const QString &name);
QStringList names();

} // namespace Pictures
