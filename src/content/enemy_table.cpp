#include "content/enemy_table.h"

#include "content/data_entry.h"

namespace tumbrix::content {

namespace {

EnemyKind readKind(DataEntry& e) {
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
    k.bullet = e.whole("bulletStyle", 0, kBulletStyles - 1);
    using X = Extra;
    k.extra = e.choice<X>("extra", {{"none", X::None},
                                    {"spikes", X::Spikes},
                                    {"crown", X::Crown},
                                    {"halo", X::Halo},
                                    {"horns", X::Horns}});
    e.finish();
    return k;
}

EnemyKind readNamed(const DataEntry& named, const char* role) {
    DataEntry e = named.item(role, std::string("named kind \"") + role + "\"");
    return readKind(e);
}

std::vector<EnemyKind> readKinds(const DataEntry& file, const char* field, const char* label,
                                 int atLeast) {
    file.listSize(field, atLeast, 1000);
    std::vector<EnemyKind> out;
    for (DataEntry& e : file.list(field, label)) {
        e.rename(e.label() + " \"" + e.text("name") + "\"");
        out.push_back(readKind(e));
    }
    return out;
}

}  // namespace

EnemyTable readEnemyTable(const DataEntry& file) {
    EnemyTable t;
    DataEntry named = file.object("named");
    t.named.enemy1 = readNamed(named, "enemy1");
    t.named.threehead = readNamed(named, "threehead");
    t.named.twoGunner = readNamed(named, "twoGunner");
    t.named.hitter = readNamed(named, "hitter");
    t.named.hitterTwo = readNamed(named, "hitterTwo");
    t.named.hitterThree = readNamed(named, "hitterThree");
    named.finish();
    // What the level generator's random mixes draw from.
    t.pool = readKinds(file, "pool", "pool enemy", 31);
    t.bosses = readKinds(file, "bosses", "boss", 25);
    file.listSize("bossPairs", 1, 1000);
    const int lastBoss = int(t.bosses.size()) - 1;
    for (DataEntry& e : file.list("bossPairs", "boss pair")) {
        t.pairs.push_back({e.whole("first", 0, lastBoss), e.whole("second", 0, lastBoss)});
        e.finish();
    }
    file.finish();
    return t;
}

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
    return 1;
}

}  // namespace tumbrix::content
