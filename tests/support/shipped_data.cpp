// The shipped tables, read once for every test that builds the game scene.

#include "content/game_data.h"
#include "support/game_fixture.h"

namespace testing_support {

const tumbrix::content::GameData& shippedData() {
    static const tumbrix::content::GameData data =
        tumbrix::content::loadGameData(tumbrix::content::findDataDir());
    return data;
}

}  // namespace testing_support
