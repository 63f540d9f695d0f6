// The game's tables as data files: a fault names the file, the entry and the field; an edit
// to a file shows in the next game built from it; the program refuses to start on a bad one.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "combat/enemy_ai.h"
#include "content/color_themes.h"
#include "content/data_entry.h"
#include "content/game_data.h"
#include "content/level_table.h"
#include "economy/score_manager.h"
#include "economy/skin_manager.h"
#include "levels/color_manager.h"
#include "levels/level_generator.h"
#include "support/game_fixture.h"
#include "support/program_run.h"
#include "ui/game_button_manager.h"

namespace {

namespace fs = std::filesystem;
using tumbrix::content::DataEntry;
using tumbrix::content::DataError;
using tumbrix::content::GameData;

// Returns the whole file as one text. If the file cannot be opened the result is empty, and the
// mistake then shows in replaced, which does not find its text.
std::string shippedText(const std::string& name) {
    std::ifstream in(tumbrix::content::findDataDir() / name);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write(const fs::path& file, const std::string& text) {
    // Replaces any earlier content. Binary mode keeps line ends as given, and the unnamed stream
    // is closed at the end of this statement, so the file is complete when the function returns.
    std::ofstream(file, std::ios::binary) << text;
}

/// `text` with its one occurrence of `from` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // The text must occur exactly once, otherwise an edit could land in another entry and the test
    // would check the wrong thing. EXPECT is used because ASSERT cannot be used in a function that
    // returns a value. If nothing is found, at + 1 wraps round to 0 and the second search also
    // finds nothing, so only the first check fails.
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from << " is not unique";
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

/// The message of the DataError that `read` throws, or "no error".
std::string errorOf(const std::function<void()>& read) {
    // Only DataError is turned into text. Any other exception passes through and fails the test,
    // so a fault reported with the wrong type is not mistaken for a proper message.
    try {
        read();
    } catch (const DataError& e) {
        return e.what();
    }
    // A fixed text instead of an empty one lets success and failure go through the same string
    // comparison.
    return "no error";
}

// A level catalogue small enough to read, with pools of the smallest size the game takes.
const char* kLevels = R"({
  "levels": [
    { "level": 1,
      "area1": [{ "enemy": "enemy1", "marker": 9, "markerTo": 10 }],
      "area2": [], "area3": [], "area4": [], "area5": [],
      "bossArea": [{ "boss": "boss0", "marker": 11 }] },
    { "level": 2,
      "area1": [], "area2": [],
      "area3": [{ "pool": "pool4", "marker": 8 }],
      "area4": [], "area5": [],
      "bossArea": [{ "boss": "boss1", "marker": 11 }] }
  ],
  "easyLevel4": { "area1": [{ "enemy": "hitter", "marker": 7 }], "area2": [], "area3": [],
                  "area4": [], "area5": [], "bossArea": [] }
})";

// Makes names that carry their own index, pool0 to pool30 and boss0 to boss24, so a test can tell
// from the name which index a reference must resolve to: "pool4" has to become 4.
tumbrix::content::EnemyTable smallPools() {
    tumbrix::content::EnemyTable t;
    t.pool.resize(31);
    t.bosses.resize(25);
    for (size_t i = 0; i < t.pool.size(); ++i) t.pool[i].name = "pool" + std::to_string(i);
    for (size_t i = 0; i < t.bosses.size(); ++i) t.bosses[i].name = "boss" + std::to_string(i);
    return t;
}

// The catalogue is thrown away, as callers only want to know which error the reading raises. The
// file name passed here is just the label that messages begin with; no file is opened.
void readLevels(const std::string& text) {
    tumbrix::content::readLevelCatalogue(DataEntry::parse("data/levels.json", text), smallPools());
}

// One edit to the small catalogue and the full message it must cause.
struct Case {
    const char* from;
    const char* to;
    const char* message;
};

TEST(DataTables, TheFixtureCatalogueReadsAsWritten) {
    // Shows that the unedited catalogue is valid. Without this, the error cases further down could
    // be failing for a reason other than their own edit.
    auto c = tumbrix::content::readLevelCatalogue(DataEntry::parse("data/levels.json", kLevels),
                                                  smallPools());
    ASSERT_EQ(c.levels.size(), 2u);
    // Areas are numbered from 0 in the result, so areas[0] is area1, areas[2] is area3 and
    // areas[5] is bossArea.
    const tumbrix::FixedPlacement& first = c.levels[0].areas[0].at(0);
    EXPECT_EQ(first.pick, tumbrix::FixedPick::Enemy1);
    EXPECT_EQ(first.marker, 9);
    // The file gives the last marker itself while the result holds one past it: markerTo 10 is
    // stored as 11, so the range covers 9 and 10.
    EXPECT_EQ(first.markerEnd, 11) << "markerTo is the last marker drawn";
    const tumbrix::FixedPlacement& pool = c.levels[1].areas[2].at(0);
    EXPECT_EQ(pool.pick, tumbrix::FixedPick::Pool);
    // The name has been resolved to its position in the pool: "pool4" is index 4.
    EXPECT_EQ(pool.index, 4);
    // Without markerTo the range holds a single marker, so marker 8 ends at 9.
    EXPECT_EQ(pool.markerEnd, 9);
    EXPECT_EQ(c.levels[1].areas[5].at(0).pick, tumbrix::FixedPick::Boss);
    EXPECT_EQ(c.level4Easy.areas[0].at(0).pick, tumbrix::FixedPick::Hitter);
}

TEST(DataTables, AFaultyLevelNamesFileEntryAndField) {
    // Messages are compared in full, so rewording one means changing its row here. Levels and
    // placements are counted from 1. A marker may be 3..11, but the lower limit of markerTo is the
    // placement's own marker, which is why marker 9 gives 9..11 and 7 is refused. The row that
    // removes bossArea matches across a line break, so it depends on the exact indentation of
    // kLevels.
    const Case cases[] = {
        {R"("marker": 8)", R"("marker": "x")",
         R"(data/levels.json: level 2, area3 placement 1: field "marker": expected a whole number 3..11, got "x")"},
        {R"("pool": "pool4")", R"("pool": "spark")",
         R"(data/levels.json: level 2, area3 placement 1: field "pool": expected the name of one of "pool", got "spark")"},
        {R"("pool": "pool4")", R"("pool": 4)",
         R"(data/levels.json: level 2, area3 placement 1: field "pool": expected the name of one of "pool", got 4)"},
        {R"("boss": "boss1")", R"("boss": "pool1")",
         R"(data/levels.json: level 2, bossArea placement 1: field "boss": expected the name of one of "bosses", got "pool1")"},
        {R"("level": 2)", R"("level": 3)",
         R"(data/levels.json: level 2: field "level": expected 2, got 3)"},
        {R"("markerTo": 10)", R"("markerTo": 7)",
         R"(data/levels.json: level 1, area1 placement 1: field "markerTo": expected a whole number 9..11, got 7)"},
        {R"("markerTo": 10)", R"("markerTo": 10, "makrer": 9)",
         R"(data/levels.json: level 1, area1 placement 1: field "makrer": unknown field)"},
        {R"("enemy": "enemy1")", R"("enemy": "dragon")",
         R"(data/levels.json: level 1, area1 placement 1: field "enemy": expected one of "enemy1", "threehead", "twoGunner", "hitter", "hitterTwo", "hitterThree", got "dragon")"},
        {R"({ "pool": "pool4", "marker": 8 })",
         R"({ "pool": "pool4", "boss": "boss2", "marker": 8 })",
         R"(data/levels.json: level 2, area3 placement 1: expected exactly one of the fields "enemy", "pool", "boss")"},
        {R"(,
      "bossArea": [{ "boss": "boss1", "marker": 11 }])",
         "", R"(data/levels.json: level 2: field "bossArea": missing, expected a list)"},
        {R"("area3": [{ "pool": "pool4", "marker": 8 }])", R"("area3": [7])",
         R"(data/levels.json: level 2, area3 placement 1: expected an object, got 7)"},
        {R"({ "enemy": "hitter", "marker": 7 })", R"({ "enemy": "hitter", "marker": 12 })",
         R"(data/levels.json: easy level 4, area1 placement 1: field "marker": expected a whole number 3..11, got 12)"},
        {R"("easyLevel4")", R"("easyLevel5")",
         R"(data/levels.json: field "easyLevel4": missing, expected an object)"},
    };
    // replaced works on a copy, so each case starts from the untouched catalogue and contains a
    // single fault.
    for (const Case& c : cases)
        EXPECT_EQ(errorOf([&] { readLevels(replaced(kLevels, c.from, c.to)); }), c.message) << c.to;
}

TEST(DataTables, TextThatIsNotJsonIsNamedWithItsFile) {
    // Dropping the key leaves a list standing inside an object without a name, which breaks the
    // syntax itself.
    std::string message = errorOf([] { readLevels(replaced(kLevels, "\"levels\": [", "[")); });
    // rfind with position 0 tests whether the message starts with this text. The rest is left
    // open, so the parser's own wording may change.
    EXPECT_EQ(message.rfind("data/levels.json: malformed JSON", 0), 0u) << message;
    // Valid JSON of the wrong shape is a different fault and must get its own message, not the one
    // for malformed text.
    EXPECT_EQ(errorOf([] { readLevels("[1, 2]"); }),
              "data/levels.json: expected an object at the top level");
}

TEST(DataTables, FaultsInTheOtherTablesNameTheirEntryById) {
    using namespace tumbrix::content;
    // A single theme written out here, so the theme cases do not depend on the shipped colours.
    const char* theme = R"({ "themes": [{ "name": "Sunrise", "start": "#1d1b4f",
        "custom1": "#4b2a8c", "custom2": "#c2418f", "custom3": "#ff7a59", "custom4": "#ffc65c",
        "custom5": "#fff1a8" }] })";
    // These wrappers give all the readers the same signature, text in and nothing out, so one
    // table of cases can serve every kind of file.
    auto themes = [](const std::string& t) {
        readColorThemes(DataEntry::parse("data/themes.json", t));
    };
    auto enemies = [](const std::string& t) {
        readEnemyTable(DataEntry::parse("data/enemies.json", t));
    };
    auto skins = [](const std::string& t) {
        readSkinLooks(DataEntry::parse("data/skins.json", t));
    };
    auto score = [](const std::string& t) {
        readScoreValues(DataEntry::parse("data/score.json", t));
    };
    auto shop = [](const std::string& t) { readShopTable(DataEntry::parse("data/shop.json", t)); };
    auto buildings = [](const std::string& t) {
        readBuildingTable(DataEntry::parse("data/buildings.json", t));
    };
    // Holds everything a case needs, including its own copy of the text, so the edit of one case
    // cannot reach another.
    struct TableCase {
        std::function<void(const std::string&)> read;
        std::string text;
        const char* from;
        const char* to;
        const char* message;
    };
    // The following cases edit the shipped files themselves. Their search texts must match those
    // files exactly and occur once, so changing a quoted value or its spacing in the data also
    // means changing the case here.
    const std::string shippedEnemies = shippedText("enemies.json");
    const std::string shippedSkins = shippedText("skins.json");
    const std::string shippedScore = shippedText("score.json");
    const std::string shippedShop = shippedText("shop.json");
    const std::string shippedBuildings = shippedText("buildings.json");
    // Numbers in the messages follow each table's own counting: themes start at 1, skins and boss
    // pairs at 0. Where the entry has a name it is added, and a missing name leaves just the
    // number. For a field inside a colour the message gives the path, as in "custom3.alpha". When
    // stinger is renamed to the already used "pebble", the fault is laid on the renamed entry,
    // number 9.
    const TableCase cases[] = {
        {themes, theme, R"("#ff7a59")", R"("#ff7a5")",
         R"(data/themes.json: theme 1 "Sunrise": field "custom3": expected a colour "#rrggbb" or {"rgb": "#rrggbb", "alpha": 0..1}, got "#ff7a5")"},
        {themes, theme, R"("#ff7a59")", R"({ "rgb": "#ff7a59", "alpha": 2 })",
         R"(data/themes.json: theme 1 "Sunrise": field "custom3.alpha": expected a number 0..1, got 2)"},
        {themes, theme, R"("name": "Sunrise", )", "",
         R"(data/themes.json: theme 1: field "name": missing, expected a text)"},
        {enemies, shippedEnemies, R"("name": "stinger", "body": "triangle")",
         R"("name": "stinger", "body": "blob")",
         R"(data/enemies.json: pool enemy 9 "stinger": field "body": expected one of "circle", "ellipse", "triangle", "square", "diamond", "pentagon", "hexagon", "octagon", "star", "gear", got "blob")"},
        {enemies, shippedEnemies, R"("name": "enemy1", "body": "circle", "size": 1.43)",
         R"("name": "enemy1", "body": "circle", "size": 0)",
         R"(data/enemies.json: named kind "enemy1": field "size": expected a number 0.1..10, got 0)"},
        {enemies, shippedEnemies, R"({ "first": "boss_twin_blue", "second": "boss_twin_rose" })",
         R"({ "first": "boss_twin_blue", "second": "boss_twin_red" })",
         R"(data/enemies.json: boss pair 0: field "second": expected the name of one of "bosses", got "boss_twin_red")"},
        {enemies, shippedEnemies, R"("moveSpeed": 1.2, "turnSpeed": 1,
        "bulletStyle": "bulletStar")",
         R"("moveSpeed": 1.2, "turnSpeed": 1,
        "bulletStyle": 2)",
         R"(data/enemies.json: named kind "hitterThree": field "bulletStyle": expected the name of one of "bulletStyles", got 2)"},
        {enemies, shippedEnemies, R"("name": "stinger")", R"("name": "pebble")",
         R"(data/enemies.json: pool enemy 9 "pebble": field "name": expected a name no other entry of "pool" has, got "pebble")"},
        {skins, shippedSkins, R"("key": "leafy",)", R"("key": "leafy", "sides": -1,)",
         R"(data/skins.json: skin 1 "leafy": field "sides": expected a whole number 0..64, got -1)"},
        {skins, shippedSkins, R"("trailStart": { "rgb": "#b6ff3b", "alpha": 0.9 })",
         R"("trailStart": { "rgb": "#b6ff3b", "alpha": 1.5 })",
         R"(data/skins.json: skin 1 "leafy": field "trailStart.alpha": expected a number 0..1, got 1.5)"},
        {skins, shippedSkins, R"("key": "default", "unlockLevel": 0, "price": 0)",
         R"("key": "default", "unlockLevel": 0, "price": 100)",
         R"(data/skins.json: skin 0 "default": field "price": expected 0, got 100)"},
        {score, shippedScore, R"("bossKill": 50)", R"("bossKill": -1)",
         R"(data/score.json: field "bossKill": expected a whole number 0..1000000, got -1)"},
        {shop, shippedShop, R"("uses": 20)", R"("uses": 0)",
         R"(data/shop.json: boosterPack: field "uses": expected a whole number 1..10000, got 0)"},
        {buildings, shippedBuildings, R"("name": "house2", "kind": "house", "colouring": "jade")",
         R"("name": "house2", "kind": "house", "colouring": "gold")",
         R"(data/buildings.json: building 11 "house2": field "colouring": expected the name of one of "colourings", got "gold")"},
    };
    // An empty list is refused as well, since at least one theme is required.
    EXPECT_EQ(errorOf([&] { themes(R"({ "themes": [] })"); }),
              R"(data/themes.json: field "themes": expected a list of 1..1000 entries, got 0)");
    for (const TableCase& c : cases) {
        // The unchanged text has to be read without a fault first. This proves that the error in
        // the next line comes from the edit and not from something already wrong in the file.
        EXPECT_EQ(errorOf([&] { c.read(c.text); }), "no error") << "unchanged: " << c.from;
        EXPECT_EQ(errorOf([&] { c.read(replaced(c.text, c.from, c.to)); }), c.message) << c.to;
    }
}

/// A copy of the shipped data folder to edit.
class DataCopy {
  public:
    // Declared as a member so that the folder lasts as long as the DataCopy. Paths taken from it
    // should not be used after that.
    testing_support::TempFolder dir;

    DataCopy() {
        // Copies the entries of the top folder only. copy_file accepts regular files, so a
        // subfolder among the shipped data would make this throw.
        for (const auto& f : fs::directory_iterator(tumbrix::content::findDataDir()))
            fs::copy_file(f.path(), fs::path(dir.path()) / f.path().filename());
    }
    // Changes one place in one file. Edits add up, so several calls on the same file each see the
    // result of those before.
    void edit(const std::string& name, const std::string& from, const std::string& to) {
        fs::path file = fs::path(dir.path()) / name;
        std::ifstream in(file);
        std::ostringstream s;
        s << in.rdbuf();
        // Closed before the same file is opened again for writing.
        in.close();
        write(file, replaced(s.str(), from, to));
    }
};

TEST(DataTables, AnEditedFileChangesTheNextGameBuiltFromIt) {
    DataCopy copy;
    // A score value, a shop price, a theme and a level.
    copy.edit("score.json", R"("enemyHit": 5)", R"("enemyHit": 7)");
    // The edits are spread over several files so that each table is followed from its text to the
    // object that uses it in the running game.
    copy.edit("shop.json", R"("price": 6000)", R"("price": 4500)");
    copy.edit("themes.json", R"("start": "#1d1b4f")", R"("start": "#102030")");
    // Swaps one enemy1 placement for a threehead, which affects both the names and the count
    // checked below.
    copy.edit("levels.json", R"("area1": [{ "enemy": "enemy1", "marker": 9, "markerTo": 10 }])",
              R"("area1": [{ "enemy": "threehead", "marker": 8 }])");
    // A boss by name, an enemy's health and a skin's unlock level.
    copy.edit("levels.json", R"("bossArea": [{ "boss": "boss_grumble", "marker": 11 }])",
              R"("bossArea": [{ "boss": "boss_bulb", "marker": 11 }])");
    // Changes the health of the enemy with these guns from 2 to 5. The check at the end finds that
    // value on the threehead placed in level 1.
    copy.edit("enemies.json", R"("guns": "tri3", "health": 2, "shotInterval": 2.3)",
              R"("guns": "tri3", "health": 5, "shotInterval": 2.3)");
    copy.edit("skins.json", R"("key": "leafy", "unlockLevel": 7)",
              R"("key": "leafy", "unlockLevel": 9)");
    // Read after all edits, as later changes to the files would not reach this value. It is
    // declared before the fixture, so it is destroyed after it and the pointer handed over below
    // stays valid.
    const GameData data = tumbrix::content::loadGameData(copy.dir.path());

    testing_support::GameFixture g;
    // Must be set before launch, which builds the game from these tables.
    g.tables = &data;
    g.launch();
    EXPECT_EQ(g.hub().scoreManager->enemyHitScore, 7);
    EXPECT_EQ(g.hub().gameButtonManager->packPrice, 4500);
    EXPECT_EQ(g.hub().colorManager->templates.at(0).start, engine::Color::hex(0x102030));
    // Level 1 is built at start: its first enemy area now holds the three-headed enemy.
    ASSERT_GE(g.generator().areas.size(), 2u);
    std::vector<std::string> names;
    // Objects marked for destruction can still be listed among the children, so they are skipped.
    // Otherwise an enemy that is about to disappear would be counted.
    for (engine::GameObject* e : g.generator().spawnAreaEnemies->children())
        if (!e->destroyPending()) names.push_back(e->name());
    EXPECT_NE(std::find(names.begin(), names.end(), "threehead"), names.end());
    // An exact count: four enemy1 remain after one placement was given to the threehead. Adding or
    // removing an enemy1 in the shipped levels built at start changes this number.
    EXPECT_EQ(std::count(names.begin(), names.end(), "enemy1"), 4);
    EXPECT_NE(std::find(names.begin(), names.end(), "boss_bulb"), names.end());
    // The old boss must be gone as well, which shows the placement was replaced and not added to.
    EXPECT_EQ(std::find(names.begin(), names.end(), "boss_grumble"), names.end());
    for (engine::GameObject* e : g.generator().spawnAreaEnemies->children())
        if (e->name() == "threehead") {
            // Read from the component of the placed enemy, not from the table, so this covers the
            // whole way from file to scene.
            EXPECT_EQ(e->getComponent<tumbrix::EnemyAI>()->health, 5);
        }
    // Entry 1 is "leafy", the same number its messages use, and 9 replaces the shipped 7.
    EXPECT_EQ(g.hub().skinManager->skinModels.at(1).unlockLevel, 9);
}

TEST(DataTables, AMissingFileIsNamed) {
    DataCopy copy;
    // Every other file is still there, so the message can only be about this one.
    fs::remove(fs::path(copy.dir.path()) / "score.json");
    // The expected text is the full path, the loader's own words and the system's reason for a
    // missing file.
    EXPECT_EQ(errorOf([&] { tumbrix::content::loadGameData(copy.dir.path()); }),
              (fs::path(copy.dir.path()) / "score.json").string() +
                  ": cannot be read: No such file or directory");
}

TEST(DataTables, OnlyASmallRegularFileIsReadAsATable) {
    // What makes a bad levels.json, a label for failures, and the end of the message that follows
    // the path.
    struct Hostile {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* message;
    };
    // The FIFO and the link matter because reading them would never finish: a FIFO waits for a
    // writer and /dev/zero has no end. The loader therefore has to look at the kind of file before
    // it reads. The large file is 2 << 20 = 2097152 spaces after a valid "{}", so its size is the
    // sole reason to refuse it, the limit being 1048576 bytes.
    const Hostile cases[] = {
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
         ": cannot be read: is not a regular file"},
        {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         ": cannot be read: is not a regular file"},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); },
         ": cannot be read: is not a regular file"},
        {"two megabytes", [](const fs::path& f) { write(f, "{}" + std::string(2 << 20, ' ')); },
         ": cannot be read: is larger than 1048576 bytes"},
        {"nesting 100,000 deep",
         [](const fs::path& f) {
             // About 200,000 bytes with matching brackets, well below the size limit and correct
             // JSON, so it is the depth limit of 32 that must stop it. Without such a limit a
             // recursive parser could run out of stack.
             write(f, R"({"x":)" + std::string(100000, '[') + std::string(100000, ']') + "}");
         },
         ": JSON nested deeper than 32 levels"},
    };
    for (const Hostile& c : cases) {
        // A new copy for each case, since the one before has left something unusable in place of
        // levels.json.
        DataCopy copy;
        fs::path file = fs::path(copy.dir.path()) / "levels.json";
        // Has to go first: a FIFO, a link or a folder cannot be created under a name that is
        // already taken.
        fs::remove(file);
        c.make(file);
        EXPECT_EQ(errorOf([&] { tumbrix::content::loadGameData(copy.dir.path()); }),
                  file.string() + c.message)
            << c.what;
    }
}

TEST(DataTables, ListsAreBoundedAndMessagesRepeatOnlyAPieceOfTheValue) {
    // A thousand placements in one area once made level 1 impossible to finish.
    std::string many;
    // Joins the entries with commas, none before the first, so the text stays valid JSON and the
    // length of the list is its one fault.
    for (int i = 0; i < 1000; ++i)
        many += std::string(i ? "," : "") + R"({"pool":"pool4","marker":8})";
    EXPECT_EQ(
        errorOf([&] {
            // The small catalogue's area3 normally holds one placement. With 1000 it must be
            // refused by its length, 0..9 being allowed.
            readLevels(replaced(kLevels, R"("area3": [{ "pool": "pool4", "marker": 8 }])",
                                R"("area3": [)" + many + "]"));
        }),
        R"(data/levels.json: level 2: field "area3": expected a list of 0..9 entries, got 1000)");

    // Long enough that a message repeating the value in full would have 300,000 characters. It is
    // tried as a plain text and inside a list, because both can be quoted as the value that was
    // found.
    const std::string huge(300000, 'x');
    for (const std::string& to :
         {R"("marker": ")" + huge + R"(")", R"("marker": [")" + huge + R"("])"}) {
        // The start must still name file, entry and field as usual; only the quoted value may be
        // cut short.
        std::string message = errorOf([&] { readLevels(replaced(kLevels, R"("marker": 8)", to)); });
        EXPECT_EQ(
            message.rfind(R"(data/levels.json: level 2, area3 placement 1: field "marker")", 0), 0u)
            << message.substr(0, 200);
        // Leaves room for the place, the expectation and a short piece of the value.
        EXPECT_LT(message.size(), 300u);
    }
    // The same limit for a placement that is not an object at all, whose value is quoted by a
    // different message.
    std::string message = errorOf([&] {
        readLevels(replaced(kLevels, R"("area3": [{ "pool": "pool4", "marker": 8 }])",
                            R"("area3": [")" + huge + R"("])"));
    });
    EXPECT_LT(message.size(), 300u) << message.substr(0, 200);
}

TEST(DataTables, TheProgramReadsTheFolderItIsGivenAndRefusesABadOne) {
    DataCopy copy;
    // One bad colour is enough: the program must refuse the whole folder.
    copy.edit("themes.json", R"("custom2": "#17a39c")", R"("custom2": "teal")");
    testing_support::TempFolder save;
    // Ends after "expected a colour" because it is searched for inside the program's whole output,
    // so the rest of the wording does not matter here.
    const std::string message = (fs::path(copy.dir.path()) / "themes.json").string() +
                                R"(: theme 2 "Lagoon": field "custom2": expected a colour)";
    // Two options that are easy to mix up: --data-dir is the folder for saved settings, --data the
    // folder the tables are read from.
    auto r = testing_support::runGame("--headless --seconds 1 --data-dir " + save.path() +
                                      " --data " + copy.dir.path());
    // Exit code 2 tells a refusal over bad data apart from a normal end, which gives 0 as in the
    // last run below.
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find(message), std::string::npos) << r.output;
    // Nothing was started: no settings file in the save folder.
    EXPECT_FALSE(fs::exists(save.file("prefs.sqlite")));

    // The same through the setting, and the shipped folder beside the program otherwise.
    setenv("TUMBRIX_DATA", copy.dir.path().c_str(), 1);
    // No --data option this time, so the folder can come only from the environment variable set
    // above.
    r = testing_support::runGame("--headless --seconds 1 --data-dir " + save.path());
    // Removed straight after the run, because it would otherwise also apply to the next start and
    // to later tests in this process.
    unsetenv("TUMBRIX_DATA");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find(message), std::string::npos) << r.output;
    // The same command with neither option nor variable must start normally. This shows that the
    // two refusals came from the edited folder and not from the save folder or the other options.
    r = testing_support::runGame("--headless --seconds 1 --data-dir " + save.path());
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

}  // namespace
