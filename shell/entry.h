// Program entry: command line, driver choice, single instance, windows.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <vector>

struct VirtualCard;

struct CommandLine
{
    QStringList virtualCards;
    bool listDevices = false;
    bool report = false;
    bool reportRunning = false;
    QStringList show; // windows to show once started: play, rec, vu
    bool help = false;
    bool version = false;
    QString error; // set when the command line cannot be used
};

CommandLine parseCommandLine(const QStringList &arguments);
QString usageText();

// Reads the virtual card files the command line names.  Returns an error
// message (naming the card file and the fault) or an empty string.
QString loadCards(const CommandLine &options, std::vector<VirtualCard> &cards);

// Creates the five windows in their order, each running its creation
// handler; the last one runs the first set-up and refresh.
void createWindows();
void destroyWindows();

// Where Sonvane's own .qm files are looked for, first found first: next to
// the binary when run from the build, then the installed folder.
QStringList translationFolders();

// Installs Qt's and Sonvane's translations for the locale into the running
// application; English, the language of the sources, needs none.  Returns
// how many catalogues were installed.
int installTranslations(const QLocale &locale, const QStringList &folders);

int sonvaneMain(int argc, char **argv);
