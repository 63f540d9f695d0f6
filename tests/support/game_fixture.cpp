// The fixture's parts that reach into the managers, out of its header: a test includes the
// headers of the managers it looks at itself, so a change to one rebuilds only those tests.

#include "support/game_fixture.h"

#include "content/game_data.h"
#include "economy/upgrade_manager.h"
#include "ui/game_button_manager.h"

namespace testing_support {

const tumbrix::content::GameData& shippedData() {
    static const tumbrix::content::GameData data =
        tumbrix::content::loadGameData(tumbrix::content::findDataDir());
    return data;
}

void GameFixture::launchToMenu(int level, const std::map<std::string, long long>& values) {
    store.setInt("savedLevel", level);
    launch();
    std::map<std::string, long long> all = quietSwitches();
    for (const auto& [k, v] : values) all[k] = v;
    setRemote(all);
    run->seconds(4.7);
    ASSERT_TRUE(shown(buttons().startPanel)) << "the launch ends in the menu";
}

void GameFixture::startFromMenu() {
    ASSERT_NO_FATAL_FAILURE(pressStart());
    if (shown(buttons().upgradeArea)) {
        ASSERT_TRUE(click(hub().upgradeManager->startButton));
        run->frames(1);
    }
}

}  // namespace testing_support
