/*
 * Turns the parsed enemy data into an EnemyTable, checking ranges and names on the way. Bullet
 * styles are read first, because a kind gives its bullet by name and is stored with that style's
 * position in the list. Bosses come before boss pairs for the same reason. Later code uses these
 * positions as plain array indices, so styles and bosses must keep their order from here to the
 * templates.
 */
#include "content/enemy_table.h"

#include "content/data_entry.h"

namespace tumbrix::content {

namespace {

// The spellings accepted for body, guns and extra are the ones listed here, so a new enum value
// needs an entry before a row can use it.
EnemyKind readKind(DataEntry& e, const std::vector<std::string>& bulletStyles) {
    EnemyKind k;
    k.name = e.text("name");
    using B = EnemyBody;
    k.body = e.choice<B>("body", {{"circle", B::Circle},
                                  {"ellipse", B::Ellipse},
                                  {"triangle", B::Triangle},
                                  {"square", B::Square},
                                  {"diamond", B::Diamond},
                                  {"pentagon", B::Pentagon},
                                  {"hexagon", B::Hexagon},
                                  {"octagon", B::Octagon},
                                  {"star", B::Star},
                                  {"gear", B::Gear}});
    k.size = e.number("size", 0.1f, 10);
    k.bottom = e.rgb("bottomColour");
    k.top = e.rgb("topColour");
    using G = Guns;
    k.guns = e.choice<G>("guns", {{"single", G::Single},
                                  {"twin", G::Twin},
                                  {"spread2", G::Spread2},
                                  {"back2", G::Back2},
                                  {"spread3", G::Spread3},
                                  {"tri3", G::Tri3},
                                  {"fan4", G::Fan4},
                                  {"cross4", G::Cross4},
                                  {"twinSpread4", G::TwinSpread4}});
    k.health = e.whole("health", 1, 1000);
    k.interval = e.number("shotInterval", 0.1f, 60);
    k.bulletSpeed = e.number("bulletSpeed", 0, 50);
    k.moveSpeed = e.number("moveSpeed", 0, 50);
    k.rotSpeed = e.number("turnSpeed", 0, 50);
    // Stored as an index into bulletStyles, so the names handed in must be in the same order as
    // the table's own styles.
    k.bullet = e.nameOf("bulletStyle", bulletStyles, "bulletStyles");
    using X = Extra;
    k.extra = e.choice<X>("extra", {{"none", X::None},
                                    {"spikes", X::Spikes},
                                    {"crown", X::Crown},
                                    {"halo", X::Halo},
                                    {"horns", X::Horns}});
    e.finish();
    return k;
}

EnemyKind readNamed(const DataEntry& named, const char* role,
                    const std::vector<std::string>& bulletStyles) {
    DataEntry e = named.item(role, std::string("named kind \"") + role + "\"");
    return readKind(e, bulletStyles);
}

// Names have to be unique only within one list: a pool enemy and a boss may share one. Each new
// row is compared with those read before it, so of two equal names the later one is reported.
std::vector<EnemyKind> readKinds(const DataEntry& file, const char* field, const char* label,
                                 int atLeast, const std::vector<std::string>& bulletStyles) {
    file.listSize(field, atLeast, 1000);
    std::vector<EnemyKind> out;
    for (DataEntry& e : file.list(field, label)) {
        // The name joins the label first, so the row already carries it when its other fields are
        // checked.
        e.rename(e.label() + " \"" + e.text("name") + "\"");
        out.push_back(readKind(e, bulletStyles));
        // Levels and boss pairs refer to a kind by its name.
        for (size_t i = 0; i + 1 < out.size(); ++i)
            if (out[i].name == out.back().name)
                e.fail("name", std::string("a name no other entry of \"") + field + "\" has");
    }
    return out;
}

BulletStyle readBulletStyle(DataEntry& e) {
    BulletStyle b;
    b.name = e.text("name");
    e.rename(e.label() + " \"" + b.name + "\"");
    b.shape = e.choice<engine::Shape>("shape", {{"circle", engine::Shape::Circle},
                                                {"diamond", engine::Shape::Diamond},
                                                {"star", engine::Shape::Star}});
    b.size = e.number("size", 0.05f, 5);
    b.bottom = e.rgb("bottomColour");
    b.top = e.rgb("topColour");
    // Asked for only when the shape is a star; the 0 given to other shapes tells bulletTemplate()
    // to leave the sprite's star settings alone.
    b.points = b.shape == engine::Shape::Star ? e.whole("points", 3, 12) : 0;
    e.finish();
    return b;
}

}  // namespace

std::vector<std::string> names(const std::vector<EnemyKind>& kinds) {
    std::vector<std::string> out;
    for (const EnemyKind& k : kinds) out.push_back(k.name);
    return out;
}

EnemyTable readEnemyTable(const DataEntry& file) {
    EnemyTable t;
    file.listSize("bulletStyles", 1, 100);
    for (DataEntry& e : file.list("bulletStyles", "bullet style")) {
        t.bulletStyles.push_back(readBulletStyle(e));
        for (size_t i = 0; i + 1 < t.bulletStyles.size(); ++i)
            if (t.bulletStyles[i].name == t.bulletStyles.back().name)
                e.fail("name", "a name no other entry of \"bulletStyles\" has");
    }
    std::vector<std::string> styles;
    for (const BulletStyle& b : t.bulletStyles) styles.push_back(b.name);
    DataEntry named = file.object("named");
    t.named.enemy1 = readNamed(named, "enemy1", styles);
    t.named.threehead = readNamed(named, "threehead", styles);
    t.named.twoGunner = readNamed(named, "twoGunner", styles);
    t.named.hitter = readNamed(named, "hitter", styles);
    t.named.hitterTwo = readNamed(named, "hitterTwo", styles);
    t.named.hitterThree = readNamed(named, "hitterThree", styles);
    named.finish();
    // What the level generator's random mixes draw from.
    t.pool = readKinds(file, "pool", "pool enemy", 31, styles);
    t.bosses = readKinds(file, "bosses", "boss", 25, styles);
    file.listSize("bossPairs", 1, 1000);
    // Taken after the bosses are read: a pair naming the third boss is stored as index 2, which
    // buildEnemyTemplates() applies to its boss list without a check of its own.
    const std::vector<std::string> bosses = names(t.bosses);
    for (DataEntry& e : file.list("bossPairs", "boss pair")) {
        t.pairs.push_back(
            {e.nameOf("first", bosses, "bosses"), e.nameOf("second", bosses, "bosses")});
        e.finish();
    }
    DataEntry gun = file.item("wallGun", "wall gun");
    // Values in braces are evaluated left to right and must follow WallGun's field order. The
    // first shot may come at 0 seconds, but the gap between shots is at least 0.05.
    t.wallGun = {gun.number("shotInterval", 0.05f, 60), gun.number("firstShot", 0, 60),
                 gun.number("bulletSpeed", 0, 50)};
    gun.finish();
    file.finish();
    return t;
}

// Has to agree with the number of mounts that enemy_templates.cpp lists for the same layout, so
// change both together.
int gunCount(Guns guns) {
    switch (guns) {
        case Guns::Single:
            return 1;
        case Guns::Twin:
        case Guns::Spread2:
        case Guns::Back2:
            return 2;
        case Guns::Spread3:
        case Guns::Tri3:
            return 3;
        case Guns::Fan4:
        case Guns::Cross4:
        case Guns::TwinSpread4:
            return 4;
    }
    // Reached only by a value outside the enum; with no default label, compilers can warn when a
    // new layout is left out of the switch.
    return 1;
}

}  // namespace tumbrix::content
