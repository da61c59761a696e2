// The French and German catalogues: complete, faithful to the placeholders,
// and found where a run from the build looks for them.

#include "helpers.h"
#include "mixer/drivers/pulsemapping.h"
#include "shell/entry.h"
#include "ui/form2.h"
#include "ui/panel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// One entry of a .ts catalogue, filled in by readCatalogue piece by piece as the reader meets its
// elements.
struct Message
{
    QString context, source, translation;
    // Stays true when an entry has no translation element at all; the empty translation then gives
    // such an entry away.
    bool finished = true;
};

// Reads the catalogue in one forward pass. A name element sets the context that the messages after
// it take, and source and translation go to the message pushed last. A file that does not open
// gives an empty list, which the caller's check on the count turns into a failure.
std::vector<Message> readCatalogue(const QString &path)
{
    std::vector<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("message"))
            messages.push_back({context, {}, {}, true});
        else if (xml.name() == QLatin1String("source") && !messages.empty())
            messages.back().source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation") && !messages.empty()) {
            // Any type attribute counts as not finished. It has to be read before readElementText,
            // which moves the reader on to the closing tag.
            messages.back().finished = xml.attributes().value(QLatin1String("type")).isEmpty();
            messages.back().translation = xml.readElementText();
        }
    }
    // A parse error also ends the loop above, so without this check a broken file would pass for a
    // short one.
    EXPECT_FALSE(xml.hasError()) << qPrintable(path) << ": " << qPrintable(xml.errorString());
    return messages;
}

// Sorted because a translation may change the word order: "%2 of %1" and "%1: %2" both give {%1,
// %2}. Repeats are kept, so a marker used twice in the source must appear twice in the
// translation.
QStringList placeholders(const QString &text)
{
    QStringList found;
    static const QRegularExpression marker(QStringLiteral("%\\d"));
    for (auto it = marker.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    found.sort();
    return found;
}

// Removes the translators a test installed; the application owns them.
void removeTranslators()
{
    // A QTranslator takes itself out of the application as it is destroyed, so deleting is enough.
    // findChildren returns a list of its own, which the deletions do not disturb.
    qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator *>(Qt::FindDirectChildrenOnly));
}

} // namespace

class Catalogue : public ::testing::TestWithParam<const char *>
{
};

// A missing or unfinished text shows in English in the middle of French; a
// lost %1 drops the value from the message.
TEST_P(Catalogue, EveryTextIsTranslatedWithItsPlaceholders)
{
    const QString path = QStringLiteral(SONVANE_SOURCE_DIR "/translations/sonvane_%1.ts").arg(GetParam());
    const std::vector<Message> messages = readCatalogue(path);
    // Also keeps the loop below from passing over an empty list.
    ASSERT_GT(messages.size(), 50u) << qPrintable(path);
    for (const Message &m : messages) {
        SCOPED_TRACE(qPrintable(m.context + QStringLiteral(": ") + m.source));
        EXPECT_TRUE(m.finished);
        EXPECT_FALSE(m.translation.trimmed().isEmpty());
        EXPECT_EQ(placeholders(m.translation), placeholders(m.source));
        EXPECT_EQ(m.translation.startsWith(QLatin1Char('\n')), m.source.startsWith(QLatin1Char('\n')));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, Catalogue, ::testing::Values("fr", "de"));

TEST(Translations, FrenchComesFromTheBuildAndLeavesWithItsTranslator)
{
    // The first folder does not exist, so the search has to go on to the second.
    const QStringList folders{QStringLiteral("/nonexistent"), QStringLiteral(SONVANE_BUILD_TRANSLATIONS)};
    ASSERT_GE(installTranslations(QLocale(QLocale::French, QLocale::Canada), folders), 1);
    // The same word reads differently on a narrow button and in the OSD.
    EXPECT_EQ(QCoreApplication::translate("Strip", "mute"), QStringLiteral("muet"));
    EXPECT_EQ(QCoreApplication::translate("OSD", "mute"), QStringLiteral("Sourdine"));
    removeTranslators();
    EXPECT_EQ(QCoreApplication::translate("Strip", "mute"), QStringLiteral("mute"));
}

TEST(Translations, EnglishKeepsTheSourceTexts)
{
    const QStringList folders{QStringLiteral(SONVANE_BUILD_TRANSLATIONS)};
    // The count returned is not checked here, unlike for French and German: only the texts matter.
    installTranslations(QLocale(QLocale::English, QLocale::UnitedStates), folders);
    EXPECT_EQ(QCoreApplication::translate("Strip", "mute"), QStringLiteral("mute"));
    EXPECT_EQ(QCoreApplication::translate("Messages", "Sonvane is already loaded..."),
              QStringLiteral("Sonvane is already loaded..."));
    removeTranslators();
}

// Texts that stayed English in another language: the over-peak list's
// "at", and the sound server's own name for a mute, which is its hint.
TEST(Translations, TheListAndTheServersMuteSpeakGerman)
{
    ASSERT_GE(installTranslations(QLocale(QLocale::German, QLocale::Germany), {QStringLiteral(SONVANE_BUILD_TRANSLATIONS)}),
              1);
    const QString entry = TForm2::eventText(QStringLiteral("L "), 16);
    EXPECT_TRUE(entry.startsWith(QStringLiteral("L 16 am "))) << qPrintable(entry);
    EXPECT_FALSE(entry.contains(QStringLiteral(" at "))) << qPrintable(entry);

    // The smallest state that gives a destination: one mono sink, which is also the default. It is
    // mapped while the German translator is installed, as the control's name is compared as the
    // mapping left it.
    PulseState state;
    PulseItem output;
    output.index = 1;
    output.name = output.label = QStringLiteral("one");
    output.map.channels = 1;
    output.map.map[0] = PA_CHANNEL_POSITION_MONO;
    pa_cvolume_set(&output.volume, 1, PA_VOLUME_NORM);
    state.sinks = {output};
    state.defaultSink = QStringLiteral("one");
    const VirtualCard card = mapPulseCard("Test server", state);
    // Without this flag a line with no mute control would pass unnoticed.
    bool named = false;
    for (const VirtualControl &c : card.destinations.at(0).line.controls)
        if (c.info.dwControlType == MIXERCONTROL_CONTROLTYPE_MUTE) {
            EXPECT_STREQ(c.info.szName, "Stumm");
            named = true;
        }
    EXPECT_TRUE(named);
    removeTranslators();
}

namespace {

// Whether each caption and label of every window shows whole, by window and
// widget name.
std::map<QString, bool> textsShownWhole()
{
    // Keyed by "window/widget", so two runs can be compared whatever the texts say. Of two widgets
    // with the same key, the last one visited counts.
    std::map<QString, bool> whole;
    for (QWidget *top : QApplication::topLevelWidgets())
        for (QWidget *w : top->findChildren<QWidget *>()) {
            QString text;
            int flags = Qt::AlignCenter;
            if (auto *panel = dynamic_cast<TPanel *>(w))
                text = panel->Caption();
            else if (auto *label = qobject_cast<QLabel *>(w)) {
                text = label->text();
                // With word wrap a long text grows in height instead of width, so it is measured
                // the way the label lays it out.
                flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
            }
            // Widgets that are neither panel nor label end here too, their text still empty.
            if (text.isEmpty() || w->objectName().isEmpty())
                continue;
            // The rectangle may reach outside the widget: a text 50 wide centred on a panel 40
            // wide starts at -5, and contains() below then says no.
            const QRect needed = w->fontMetrics().boundingRect(w->rect(), flags, text);
            whole[top->objectName() + QLatin1Char('/') + w->objectName()] = w->rect().contains(needed);
        }
    return whole;
}

} // namespace

// WindowsTest brings the gtest fixture; WithParamInterface adds only the parameter, where
// TestWithParam would bring a second Test base.
class TranslatedWindows : public WindowsTest, public ::testing::WithParamInterface<const char *>
{
};

// The captions sit on small fixed panels: a translation longer than the
// room there shows cut, where the English text showed whole.
TEST_P(TranslatedWindows, ShowWholeEveryTextTheEnglishShowsWhole)
{
    const std::string card = exampleCard("classic-codec.json");
    start({card});
    const std::map<QString, bool> english = textsShownWhole();
    // The English windows go before the translator comes, so that the second start builds its
    // windows with the translated texts.
    destroyWindows();

    ASSERT_GE(installTranslations(QLocale(QString::fromLatin1(GetParam())),
                                  {QStringLiteral(SONVANE_BUILD_TRANSLATIONS)}),
              1);
    start({card});
    const std::map<QString, bool> translated = textsShownWhole();
    // Both maps are filled by now, and a failing ASSERT below leaves the test at once, so the
    // translators go first.
    removeTranslators();
    ASSERT_GT(english.size(), 20u);
    for (const auto &[name, whole] : english) {
        // A text already cut in English may stay cut, and a widget without a text in the
        // translated run is passed over.
        if (whole && translated.count(name)) {
            EXPECT_TRUE(translated.at(name)) << qPrintable(name);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedWindows, ::testing::Values("fr_FR", "de_DE"));
