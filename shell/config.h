// The configuration file "Sonvane.ini": seven CR LF lines with the
// visible-channels boxes, the options and the positions of the mixers.  It
// lives in "Sonvane by Tarkel Brindlework" under the user's configuration
// directory ($XDG_CONFIG_HOME, by default ~/.config).
#pragma once

#include <QByteArray>
#include <QString>

QString configPath();

// Line 1 of the file as it was read; written back unchanged.
extern QByteArray configHeader;

// Window positions read from the file are kept within +-PositionLimit.
constexpr int PositionLimit = 1'000'000;

// Parses a position line: leading blanks allowed, nothing after the digits.
// Returns false for anything else; a number beyond the limit is clamped.
bool parsePosition(const QByteArray &line, int &value);

// Why the file last read could not be read whole or had not the expected
// shape; empty when it was fine.  While set, the next save keeps the old
// file as "Sonvane.ini.bak" before replacing it.
extern QString configDamage;
QString backupPath();

// Writes the file in one piece (see saveConfiguration in config.cpp);
// returns false with a message in `error`.
bool saveConfiguration(QString &error);
