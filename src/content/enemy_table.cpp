#include "content/enemy_table.h"

namespace tumbrix::content {

namespace {

using B = EnemyBody;
using G = Guns;
using X = Extra;

// One row a kind: name, body, size, bottom and top colour, guns, health, interval, bullet
// speed, move, turn, bullet style, extra.
// clang-format off

const NamedKinds kNamed = {
    {"enemy1", B::Circle, 1.43f, 0xe0264a, 0xff8fa3, G::Single, 1, 2.4f, 2.8f, 0.36f, 2.0f, 0, X::None},
    {"threehead", B::Triangle, 1.76f, 0x7b2fff, 0xd66bff, G::Tri3, 2, 2.3f, 2.8f, 0.30f, 1.6f, 3, X::None},
    {"twogunner", B::Square, 1.69f, 0x2f6bff, 0x55c8ff, G::Twin, 2, 2.4f, 2.9f, 0.36f, 1.8f, 4, X::None},
    // Hitters chase the ball with spikes in front: hit them from the side or behind.
    {"hitterenemy", B::Diamond, 1.56f, 0xff6a1f, 0xffb13d, G::Single, 2, 2.8f, 2.7f, 0.96f, 1.0f, 1, X::Spikes},
    {"hitterenemy_two", B::Diamond, 1.76f, 0x17b15a, 0x5cf08f, G::Back2, 2, 2.6f, 2.8f, 1.08f, 1.0f, 0, X::Spikes},
    {"hitterenemy_three", B::Star, 1.95f, 0xa83d0c, 0xffe36b, G::Tri3, 3, 2.4f, 3.0f, 1.20f, 1.0f, 2, X::Spikes},
};

const EnemyKind kPool[] = {
    // 0-8: small and slow; 0 and 1 keep others company.
    {"pebble", B::Circle, 1.30f, 0x1fa2a6, 0x6ff7e8, G::Single, 1, 3.0f, 2.3f, 0.30f, 1.5f, 0, X::None},
    {"bubbler", B::Ellipse, 1.43f, 0x2f6bff, 0x8fd3ff, G::Single, 1, 2.8f, 2.5f, 0.36f, 1.5f, 4, X::None},
    {"spark", B::Star, 1.30f, 0xff9f1c, 0xffe66d, G::Single, 1, 2.6f, 2.8f, 0.42f, 2.0f, 2, X::None},
    {"drone", B::Hexagon, 1.43f, 0x3a9e2f, 0xb6ff3b, G::Twin, 1, 2.7f, 2.7f, 0.36f, 2.0f, 0, X::None},
    {"wasp", B::Triangle, 1.37f, 0xd9480f, 0xffa94d, G::Single, 1, 2.4f, 3.1f, 0.54f, 2.5f, 1, X::None},
    {"beetle", B::Square, 1.56f, 0x5f3dc4, 0xb197fc, G::Spread2, 2, 2.8f, 2.7f, 0.30f, 1.5f, 0, X::None},
    {"prism", B::Diamond, 1.43f, 0x0c8599, 0x66d9e8, G::Back2, 1, 2.5f, 3.0f, 0.42f, 2.0f, 4, X::None},
    {"lantern", B::Octagon, 1.56f, 0xe8590c, 0xffd43b, G::Spread2, 2, 2.6f, 2.8f, 0.36f, 1.8f, 1, X::None},
    {"thistle", B::Pentagon, 1.49f, 0xa61e4d, 0xf783ac, G::Single, 2, 2.4f, 3.1f, 0.48f, 2.2f, 0, X::Spikes},
    // 9-24: the strong ones, one to an area.
    {"stinger", B::Triangle, 1.55f, 0xc92a2a, 0xff8787, G::Spread3, 2, 2.3f, 3.3f, 0.48f, 2.0f, 1, X::None},
    {"cogwheel", B::Gear, 1.76f, 0x495057, 0xadb5bd, G::Cross4, 2, 2.4f, 3.0f, 0.30f, 1.2f, 2, X::None},
    {"mantis", B::Diamond, 1.98f, 0x2b8a3e, 0x8ce99a, G::Twin, 3, 2.2f, 3.4f, 0.54f, 2.2f, 0, X::Spikes},
    {"oracle", B::Circle, 1.82f, 0x862e9c, 0xe599f7, G::Tri3, 2, 2.2f, 3.1f, 0.30f, 1.4f, 3, X::Halo},
    {"bulwark", B::Square, 1.95f, 0x364fc7, 0x91a7ff, G::Spread2, 3, 2.4f, 3.1f, 0.24f, 1.0f, 0, X::None},
    {"viper", B::Pentagon, 1.69f, 0x087f5b, 0x63e6be, G::Spread3, 2, 2.1f, 3.6f, 0.60f, 2.5f, 4, X::None},
    {"magma", B::Octagon, 1.89f, 0xc2255c, 0xff922b, G::Fan4, 3, 2.3f, 3.3f, 0.36f, 1.5f, 1, X::None},
    {"glacier", B::Hexagon, 1.82f, 0x1864ab, 0xa5d8ff, G::Twin, 3, 2.2f, 3.6f, 0.36f, 1.6f, 4, X::Halo},
    {"hornet", B::Star, 1.69f, 0xf08c00, 0xfff3bf, G::Twin, 2, 2.0f, 3.7f, 0.66f, 2.6f, 2, X::Spikes},
    {"rook", B::Square, 2.02f, 0x5c940d, 0xd8f5a2, G::Cross4, 3, 2.4f, 3.1f, 0.24f, 1.0f, 0, X::None},
    {"wraith", B::Ellipse, 1.89f, 0x6741d9, 0xd0bfff, G::Spread3, 3, 2.1f, 3.7f, 0.48f, 2.0f, 3, X::Halo},
    {"sentinel", B::Octagon, 1.95f, 0x0b7285, 0x99e9f2, G::TwinSpread4, 3, 2.2f, 3.6f, 0.30f, 1.4f, 4, X::None},
    {"blaze", B::Triangle, 1.95f, 0xe03131, 0xffd8a8, G::Cross4, 3, 2.0f, 3.9f, 0.54f, 2.0f, 1, X::Spikes},
    {"quartz", B::Diamond, 2.02f, 0xae3ec9, 0xfcc2d7, G::Tri3, 3, 2.1f, 3.9f, 0.42f, 1.8f, 2, X::None},
    {"ironclad", B::Hexagon, 2.08f, 0x343a40, 0xced4da, G::Spread2, 4, 2.3f, 3.6f, 0.24f, 1.0f, 0, X::Horns},
    {"cyclone", B::Gear, 2.02f, 0x1c7ed6, 0x74c0fc, G::Fan4, 3, 2.0f, 3.9f, 0.42f, 1.6f, 4, X::None},
    // 25 on: the big ones, at the centre of their area.
    {"titan", B::Octagon, 2.34f, 0x9c36b5, 0xffa8a8, G::Fan4, 4, 1.9f, 4.1f, 0.30f, 1.2f, 3, X::Horns},
    {"hydra", B::Triangle, 2.34f, 0x2f9e44, 0xffe066, G::Tri3, 4, 1.8f, 4.2f, 0.36f, 1.5f, 1, X::Spikes},
    {"colossus", B::Square, 2.54f, 0x5c5f66, 0xffc078, G::TwinSpread4, 5, 2.0f, 3.9f, 0.24f, 1.0f, 0, X::Horns},
    {"nova", B::Star, 2.34f, 0xf76707, 0xfff9db, G::Cross4, 4, 1.7f, 4.4f, 0.36f, 1.8f, 2, X::Halo},
    {"leviathan", B::Ellipse, 2.60f, 0x0b7285, 0x3bc9db, G::Fan4, 5, 1.8f, 4.2f, 0.30f, 1.2f, 4, X::None},
    {"obsidian", B::Diamond, 2.47f, 0x212529, 0xbe4bdb, G::Cross4, 5, 1.7f, 4.5f, 0.36f, 1.6f, 3, X::Spikes},
    {"tempest", B::Gear, 2.41f, 0x3b5bdb, 0xbac8ff, G::TwinSpread4, 4, 1.7f, 4.4f, 0.42f, 1.8f, 4, X::Halo},
    {"inferno", B::Pentagon, 2.47f, 0xc92a2a, 0xffec99, G::Fan4, 5, 1.6f, 4.7f, 0.42f, 1.6f, 1, X::Horns},
    {"monolith", B::Square, 2.67f, 0x3b5bdb, 0x63e6be, G::Cross4, 6, 1.8f, 4.4f, 0.18f, 0.8f, 0, X::None},
    {"seraph", B::Circle, 2.54f, 0xf06595, 0xfff0f6, G::Tri3, 5, 1.6f, 4.7f, 0.36f, 1.6f, 3, X::Halo},
    {"abyss", B::Octagon, 2.73f, 0x1a1b41, 0x748ffc, G::Back2, 6, 1.5f, 5.0f, 0.30f, 1.4f, 3, X::Spikes},
};

const EnemyKind kBosses[] = {
    {"boss_grumble", B::Circle, 2.58f, 0xe0264a, 0xffc9c9, G::Spread2, 4, 2.3f, 2.9f, 0.21f, 1.0f, 3, X::Crown},
    {"boss_bulb", B::Ellipse, 2.90f, 0x2f6bff, 0xd0ebff, G::Tri3, 4, 2.3f, 2.9f, 0.21f, 1.0f, 4, X::Crown},
    {"boss_thorn", B::Star, 2.80f, 0x2b8a3e, 0xd3f9d8, G::Back2, 6, 2.1f, 3.2f, 0.28f, 1.2f, 1, X::Spikes},
    {"boss_ziggurat", B::Triangle, 2.80f, 0xe8590c, 0xffe8cc, G::Twin, 5, 2.2f, 3.0f, 0.21f, 1.0f, 2, X::Crown},
    {"boss_cube", B::Square, 2.85f, 0x5f3dc4, 0xe5dbff, G::Cross4, 4, 2.5f, 3.0f, 0.21f, 0.9f, 3, X::Horns},
    {"boss_warden", B::Hexagon, 2.91f, 0x0b7285, 0xc5f6fa, G::TwinSpread4, 5, 2.4f, 3.2f, 0.21f, 1.0f, 4, X::Crown},
    {"boss_ember", B::Pentagon, 2.80f, 0xc92a2a, 0xffd8a8, G::Spread3, 5, 2.3f, 3.3f, 0.28f, 1.1f, 1, X::Halo},
    {"boss_gearlord", B::Gear, 2.91f, 0x495057, 0xf1f3f5, G::Cross4, 7, 2.1f, 3.5f, 0.21f, 0.9f, 2, X::Crown},
    {"boss_jelly", B::Ellipse, 3.00f, 0xae3ec9, 0xffdeeb, G::Spread2, 5, 2.2f, 3.0f, 0.28f, 1.2f, 3, X::Halo},
    {"boss_diamond", B::Diamond, 2.91f, 0x1864ab, 0xe7f5ff, G::Tri3, 7, 2.0f, 3.7f, 0.28f, 1.1f, 4, X::Crown},
    {"boss_pharaoh", B::Triangle, 3.02f, 0xd9480f, 0xffec99, G::Fan4, 7, 1.9f, 3.7f, 0.21f, 1.0f, 2, X::Horns},
    {"boss_kraken", B::Octagon, 3.02f, 0x087f5b, 0x96f2d7, G::Cross4, 8, 1.9f, 3.7f, 0.28f, 1.0f, 4, X::Spikes},
    {"boss_sunspot", B::Star, 2.91f, 0xfd7e14, 0xfff5f5, G::TwinSpread4, 7, 1.8f, 3.8f, 0.28f, 1.2f, 1, X::Halo},
    {"boss_bastion", B::Square, 3.14f, 0x364fc7, 0xdbe4ff, G::Fan4, 8, 1.9f, 3.8f, 0.14f, 0.8f, 0, X::Crown},
    {"boss_phantom", B::Circle, 3.02f, 0x6741d9, 0xf3f0ff, G::Spread3, 8, 1.8f, 4.0f, 0.35f, 1.3f, 3, X::Halo},
    {"boss_magmaw", B::Hexagon, 3.14f, 0xc2255c, 0xffe066, G::Cross4, 9, 1.8f, 4.0f, 0.21f, 1.0f, 1, X::Horns},
    {"boss_frostbite", B::Diamond, 3.02f, 0x0c8599, 0xe3fafc, G::Back2, 9, 1.7f, 4.0f, 0.28f, 1.2f, 4, X::Spikes},
    {"boss_overlord", B::Octagon, 3.45f, 0x212529, 0xffa8a8, G::TwinSpread4, 9, 1.7f, 4.2f, 0.21f, 0.9f, 3, X::Crown},
    {"boss_hive", B::Hexagon, 3.14f, 0xe67700, 0xfff3bf, G::Tri3, 9, 1.7f, 4.2f, 0.28f, 1.1f, 2, X::Spikes},
    {"boss_dread", B::Pentagon, 3.36f, 0x862e9c, 0xfcc2d7, G::Fan4, 10, 1.6f, 4.3f, 0.21f, 1.0f, 3, X::Horns},
    // 20-23 come in pairs as well.
    {"boss_twin_blue", B::Circle, 2.69f, 0x1c7ed6, 0xa5d8ff, G::Spread2, 6, 1.9f, 3.7f, 0.28f, 1.2f, 4, X::Halo},
    {"boss_twin_rose", B::Circle, 2.69f, 0xe64980, 0xffdeeb, G::Spread3, 6, 2.0f, 3.5f, 0.28f, 1.2f, 0, X::Halo},
    {"boss_gemini", B::Diamond, 2.80f, 0x37b24d, 0xd3f9d8, G::Tri3, 7, 1.8f, 3.8f, 0.28f, 1.2f, 1, X::Crown},
    {"boss_castor", B::Triangle, 2.70f, 0xf59f00, 0xfff9db, G::Spread3, 7, 1.9f, 3.8f, 0.28f, 1.2f, 2, X::Crown},
    {"boss_tyrant", B::Gear, 3.47f, 0xa61e4d, 0xffc9c9, G::Cross4, 11, 1.5f, 4.5f, 0.21f, 0.9f, 3, X::Crown},
    {"boss_eclipse", B::Star, 3.36f, 0x1a1b41, 0xffd43b, G::Fan4, 12, 1.5f, 4.6f, 0.21f, 1.0f, 1, X::Halo},
    {"boss_behemoth", B::Square, 3.58f, 0x343a40, 0x91a7ff, G::TwinSpread4, 13, 1.4f, 4.8f, 0.14f, 0.8f, 0, X::Horns},
    {"boss_sovereign", B::Octagon, 3.70f, 0x5c0a2e, 0xffe066, G::Fan4, 14, 1.3f, 5.1f, 0.21f, 0.9f, 3, X::Crown},
};

// clang-format on

// The second boss stands low at the side (marker 3 or 4), so it is one of the smaller ones.
const BossPairRow kPairs[] = {{20, 21}, {22, 23}, {0, 1}, {9, 3}, {12, 8}};

}  // namespace

const NamedKinds& namedKinds() {
    return kNamed;
}

std::span<const EnemyKind> enemyPool() {
    return kPool;
}

std::span<const EnemyKind> bossPool() {
    return kBosses;
}

std::span<const BossPairRow> bossPairs() {
    return kPairs;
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
