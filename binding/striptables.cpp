/*
 * Supplies the widget names of a strip by its number. Strips 1 to 12 come straight from a constant
 * table; for higher numbers stripNamesOf joins a stem and the number for every field, and keeps
 * the result for later calls. Both ways yield a StripNames of plain character pointers, so callers
 * cannot tell them apart. The made names live in a function's static store that only grows, which
 * is what lets a Strip hold on to the reference it gets.
 */
#include "binding/striptables.h"

#include <array>
#include <deque>
#include <string>

// Columns in the order of the fields of StripNames.
const StripNames stripNames[TableStripCount] = {
    {"cha0", "gsl1", "dsl1", "Panel9", "Image32", "Label5", "Panel1", "Label7", "vul1", "vur1", "MaskEdit1", "MaskEdit2", "SpeedButton2", "SpeedButton3", "SpeedButton4", "SpeedButton5", "pcurall1", "pcursl1", "curs11", "curs12", "level11", "levc11", "pcursr1", "curs21", "curs22", "level02", "levc12", "mut1", nullptr, "lr1", "co1", "co2", "getc1", "editc1", "editc12"},
    {"cha2", "gsl2", "dsl2", "Panel12", "Image15", "Label12", "Panel5", "Label8", "vul2", "vur2", "MaskEdit8", "MaskEdit7", "SpeedButton1", "SpeedButton6", "SpeedButton7", "SpeedButton8", "Panel13", "pcursl2", "curs112", "curs122", "level12", "levc21", "pcursr2", "curs211", "curs222", "level22", "levc22", "mut2", "sol2", "lr2", "co12", "co22", "getc2", "editc2", "editc22"},
    {"cha3", "gsl3", "dsl3", "Panel195", "Image233", "Label15", "Panel171", "Label25", "vul3", "vur3", "MaskEdit36", "MaskEdit35", "SpeedButton53", "SpeedButton54", "SpeedButton55", "SpeedButton56", "Panel172", "Panel177", "curs113", "curs123", "level13", "levc31", "Panel175", "curs213", "curs223", "level23", "levc32", "mut3", "sol3", "lr3", "co13", "co23", "getc3", "editc3", "editc23"},
    {"cha4", "gsl4", "dsl4", "Panel199", "Image59", "Label16", "Panel30", "Label26", "vul4", "vur4", "MaskEdit12", "MaskEdit11", "SpeedButton10", "SpeedButton11", "SpeedButton12", "SpeedButton13", "Panel37", "Panel43", "curs114", "curs124", "level14", "levc41", "Panel40", "curs214", "curs224", "level24", "levc42", "mut4", "sol4", "lr4", "co14", "co24", "getc4", "editc4", "editc24"},
    {"cha5", "gsl5", "dsl5", "Panel203", "Image73", "Label17", "Panel48", "Label27", "vul5", "vur5", "MaskEdit14", "MaskEdit13", "SpeedButton14", "SpeedButton15", "SpeedButton16", "SpeedButton17", "Panel50", "Panel55", "curs115", "curs125", "level15", "levc51", "Panel53", "curs215", "curs225", "level25", "levc52", "mut5", "sol5", "lr5", "co15", "co25", "getc5", "editc5", "editc25"},
    {"cha6", "gsl6", "dsl6", "Panel207", "Image86", "Label18", "Panel59", "Label28", "vul6", "vur6", "MaskEdit18", "MaskEdit17", "SpeedButton18", "SpeedButton19", "SpeedButton20", "SpeedButton21", "Panel62", "Panel67", "curs116", "curs126", "level16", "levc61", "Panel65", "curs216", "curs226", "level26", "levc62", "mut6", "sol6", "lr6", "co16", "co26", "getc6", "editc6", "editc26"},
    {"cha7", "gsl7", "dsl7", "Panel211", "Image99", "Label19", "Panel70", "Label29", "vul7", "vur7", "MaskEdit20", "MaskEdit19", "SpeedButton22", "SpeedButton23", "SpeedButton24", "SpeedButton25", "Panel75", "Panel87", "curs117", "curs127", "level17", "levc71", "Panel82", "curs217", "curs227", "level27", "levc72", "mut7", "sol7", "lr7", "co17", "co27", "getc7", "editc7", "editc27"},
    {"cha8", "gsl8", "dsl8", "Panel215", "Image112", "label20", "Panel93", "Label30", "vul8", "vur8", "MaskEdit22", "MaskEdit21", "SpeedButton26", "SpeedButton27", "SpeedButton28", "SpeedButton29", "Panel98", "Panel111", "curs118", "curs128", "level18", "levc81", "Panel106", "curs218", "curs228", "level28", "levc82", "mut8", "sol8", "lr8", "co18", "co28", "getc8", "editc8", "editc28"},
    {"cha9", "gsl9", "dsl9", "Panel219", "Image125", "Label21", "Panel115", "Label31", "vul9", "vur9", "MaskEdit24", "MaskEdit23", "SpeedButton30", "SpeedButton31", "SpeedButton32", "SpeedButton33", "Panel117", "Panel122", "curs119", "curs129", "level19", "levc91", "Panel120", "curs219", "curs229", "level29", "levc92", "mut9", "sol9", "lr9", "co19", "co29", "getc9", "editc9", "editc29"},
    {"cha10", "gsl10", "dsl10", "Panel223", "Image140", "label22", "Panel125", "Label32", "vul10", "vur10", "MaskEdit26", "MaskEdit25", "SpeedButton34", "SpeedButton35", "SpeedButton36", "SpeedButton37", "Panel127", "Panel132", "curs1110", "curs1210", "level110", "levc101", "Panel130", "curs2110", "curs2210", "level210", "levc102", "mut10", "sol10", "lr10", "co100", "co200", "getc10", "editc10", "editc210"},
    {"cha11", "gsl11", "dsl11", "Panel27", "Image33", "Label2", "Panel6", "Label1", "vul11", "vur11", "MaskEdit6", "MaskEdit5", "SpeedButton9", "SpeedButton38", "SpeedButton39", "SpeedButton40", "Panel7", "Panel15", "curs1120", "curs1220", "level120", "levc111", "Panel11", "curs2120", "curs2220", "level220", "levc112", "mut11", "sol11", "lr11", "co110", "co112", "getc11", "editc11", "editc211"},
    {"cha12", "gsl12", "dsl12", "Panel47", "Image40", "Label4", "Panel18", "Label3", "Image14", "Image16", "MaskEdit10", "MaskEdit9", "SpeedButton41", "SpeedButton42", "SpeedButton43", "SpeedButton44", "Panel19", "Panel29", "curs1211", "curs1212", "level121", "levc121", "Panel25", "curs1221", "curs1222", "level122", "levc122", "mut12", "sol12", "lr12", "co120", "co122", "getc12", "editc120", "editc212"},
};

namespace {

// How the names of strips past the table are made: the field, and the stem
// that the strip number follows.
struct Stem
{
    // A pointer to member says which field the made name goes to, so one loop can fill the whole
    // structure.
    const char *StripNames::*field;
    const char *stem;
};
// The order of the entries is free, as each names its own field, unlike the table above, whose
// columns must follow the declaration order. A stem should not end in a digit, because the number
// follows directly: "extraOne" gives extraOne13, where "extra1" would give extra113.
constexpr Stem stems[] = {
    {&StripNames::cha, "cha"},
    {&StripNames::gsl, "gsl"},
    {&StripNames::dsl, "dsl"},
    {&StripNames::namePanel, "namePanel"},
    {&StripNames::nameImage, "nameImage"},
    {&StripNames::nameLabel, "nameLabel"},
    {&StripNames::meterPanel, "meterPanel"},
    {&StripNames::peakLabel, "peakLabel"},
    {&StripNames::vul, "vul"},
    {&StripNames::vur, "vur"},
    {&StripNames::mainEdit, "mainEdit"},
    {&StripNames::rightEdit, "rightEdit"},
    {&StripNames::plus, "plus"},
    {&StripNames::minus, "minus"},
    {&StripNames::rightPlus, "rightPlus"},
    {&StripNames::rightMinus, "rightMinus"},
    {&StripNames::cursorArea, "cursorArea"},
    {&StripNames::leftPanel, "leftPanel"},
    {&StripNames::leftCursor, "leftCursor"},
    {&StripNames::leftGhost, "leftGhost"},
    {&StripNames::leftTrack, "leftTrack"},
    {&StripNames::leftTrackC, "leftTrackC"},
    {&StripNames::rightPanel, "rightPanel"},
    {&StripNames::rightCursor, "rightCursor"},
    {&StripNames::rightGhost, "rightGhost"},
    {&StripNames::rightTrack, "rightTrack"},
    {&StripNames::rightTrackC, "rightTrackC"},
    {&StripNames::mute, "mut"},
    {&StripNames::solo, "sol"},
    {&StripNames::linked, "lr"},
    {&StripNames::extra1, "extraOne"},
    {&StripNames::extra2, "extraTwo"},
    {&StripNames::getc, "getc"},
    {&StripNames::editc, "editc"},
    {&StripNames::editcRight, "editcRight"},
};
// This division counts the fields only as long as StripNames holds nothing but const char
// pointers. A new field without a stem stops the build here. Only the counts are compared, so a
// field listed twice in place of another would pass and leave the other one null.
static_assert(sizeof(stems) / sizeof(stems[0]) == sizeof(StripNames) / sizeof(const char *),
              "a stem for every name of a strip");

// Owns the characters and the pointers to them together. An object must never be copied or moved
// once filled: short strings usually keep their characters inside the std::string itself, so the
// pointers in names would still aim at the old object.
struct MadeNames
{
    // One string for each stem, at the same index as in stems.
    std::array<std::string, std::size(stems)> text;
    StripNames names{};
};

} // namespace

// The number must be 1 or more; nothing checks it, and 0 would read before the start of the table.
// Nothing locks the store while it grows either, so calls belong on one thread.
const StripNames &stripNamesOf(int number)
{
    if (number <= TableStripCount)
        return stripNames[number - 1];
    // Made once for each number; a deque keeps the ones made in place.
    static std::deque<MadeNames> made; // strip TableStripCount + 1 first
    // Fills every number up to the one asked for, so that position and strip number stay in step.
    // If strip 14 is asked for first, the loop runs twice and makes 13 and 14; a later call for 13
    // makes nothing.
    while (static_cast<int>(made.size()) < number - TableStripCount) {
        // Adding at the end of a deque leaves the existing elements where they are. A vector would
        // move them when it grows and break both the pointers inside them and the references
        // already given out.
        MadeNames &m = made.emplace_back();
        // The new element is already counted in size() here, so the first one gets 12 + 1 = 13.
        const std::string n = std::to_string(TableStripCount + static_cast<int>(made.size()));
        for (std::size_t i = 0; i < std::size(stems); ++i) {
            // The text has to be complete before its c_str() is taken, and must not change
            // afterwards, since a later assignment could move the characters away from the stored
            // pointer. For strip 13 the stem "lr" becomes "lr13".
            m.text[i] = stems[i].stem + n;
            m.names.*stems[i].field = m.text[i].c_str();
        }
    }
    // Strip 13 is element 0, so strip 14 reads index 14 - 12 - 1 = 1. The loop above guarantees
    // that the element exists.
    return made[static_cast<std::size_t>(number - TableStripCount - 1)].names;
}
