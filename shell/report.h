#pragma once

#include <QJsonObject>

// The state of the running windows as one JSON document (--report): the
// shared state, both mixer windows with every strip's widgets, the tone
// panel and the card menu.  Its shape is described in docs/report.md.
QJsonObject makeReport();

// The whole --report run: starts the windows as usual without showing them,
// takes makeReport() and closes them again.  The devices are read-only
// meanwhile, so nothing the windows do while they start can reach the card.
// Message boxes are answered OK.
QJsonObject runReport();
