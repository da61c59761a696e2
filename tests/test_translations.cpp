// The French and German catalogues: complete, faithful to the placeholders,
// and found where a run from the build looks for them.

#include "shell/entry.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

struct Message
{
    QString context, source, translation;
    bool finished = true;
};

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
            messages.back().finished = xml.attributes().value(QLatin1String("type")).isEmpty();
            messages.back().translation = xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << qPrintable(path) << ": " << qPrintable(xml.errorString());
    return messages;
}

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
    installTranslations(QLocale(QLocale::English, QLocale::UnitedStates), folders);
    EXPECT_EQ(QCoreApplication::translate("Strip", "mute"), QStringLiteral("mute"));
    EXPECT_EQ(QCoreApplication::translate("Messages", "Sonvane is already loaded..."),
              QStringLiteral("Sonvane is already loaded..."));
    removeTranslators();
}
