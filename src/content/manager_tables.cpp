// The data tables' plain values, handed to the managers that use them. (The builders of
// templates and panels read the tables' looks themselves.)

#include "content/game_data.h"
#include "content/screens.h"
#include "economy/score_manager.h"
#include "levels/color_manager.h"
#include "levels/level_generator.h"
#include "online/remote_config_manager.h"
#include "ui/game_button_manager.h"

namespace tumbrix::content {

void handTablesToManagers(GameContent& c) {
    // The fixed levels name the pool and boss templates the generator is given with its pools.
    c.get<LevelGenerator>().catalogue = c.data.levels;
    c.get<ColorManager>().templates = c.data.themes;

    auto& score = c.get<ScoreManager>();
    score.enemyHitScore = c.data.score.enemyHit;
    score.enemyKillScore = c.data.score.enemyKill;
    score.bossHitScore = c.data.score.bossHit;
    score.bossKillScore = c.data.score.bossKill;

    auto& buttons = c.get<GameButtonManager>();
    buttons.packPrice = c.data.shop.boosterPack.price;
    buttons.packUses = c.data.shop.boosterPack.uses;

    // The skins' unlock levels and prices are what the remote values of skins 1 on default to.
    auto& remote = c.get<RemoteConfigManager>();
    const auto& looks = c.data.skins;
    for (size_t i = 1; i < looks.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        remote.tableDefaults["skinlvl" + n + "n"] = looks[i].unlockLevel;
        remote.tableDefaults["skinlvl" + n + "price"] = looks[i].price;
    }
}

}  // namespace tumbrix::content
