// The simulated ad network on screen: what a screenshot shows and what the pointer does.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/input/camera.h"
#include "platform/scene/scene.h"
#include "platform/sdl/ad_layer.h"
#include "platform/sdl/screenshot.h"
#include "platform/services/desktop/desktop_ads.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// Wires a simulated ad network into a real scene and counts its callbacks. After SetUp() a banner
// is visible and a rewarded video is loaded but not yet shown.
class AdLayerTest : public ::testing::Test {
  protected:
    // Declared before the scene, which holds a pointer to it. Members are destroyed in reverse
    // order, so the network outlives the scene.
    DesktopAds ads{settings()};
    Scene scene{Services{.ads = &ads}};
    int completes = 0, dismisses = 0, clicks = 0;

    // No latency lets a load finish within one tick. Ten seconds of video are 600 ticks, far more
    // than a test runs, so a video never ends by itself here.
    static AdSimSettings settings() {
        AdSimSettings s;
        s.latency = 0;
        s.rewardedSeconds = 10;
        return s;
    }

    // The listeners are set before start(), and a tick passes after start() and after the loads so
    // that each can complete.
    void SetUp() override {
        scene.createObject("Main Camera")->addComponent<Camera>();
        AdListeners& l = ads.listeners();
        l.onVideoComplete = [this] { ++completes; };
        l.onVideoDismiss = [this] { ++dismisses; };
        l.onVideoClick = [this] { ++clicks; };
        ads.start({}, nullptr);
        tick();
        ads.loadRewarded();
        ads.loadBanner(BannerPosition::Bottom, true);
        tick();
        ASSERT_TRUE(ads.isRewardedReady());
        ASSERT_TRUE(ads.bannerVisible());
    }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) scene.tick(1.0 / 60.0);
    }
    // The process id in the name keeps test runs going on side by side from writing to the same
    // picture.
    std::string png(const char* name) {
        return (fs::temp_directory_path() /
                ("tumbrix_ad_" + std::string(name) + "_" + std::to_string(getpid()) + ".png"))
            .string();
    }
};

TEST_F(AdLayerTest, ScreenshotShowsTheBannerAndThePlayingVideo) {
    std::string path = png("video");
    ASSERT_TRUE(saveScreenshot(scene, path, 1, 540, 960));
    PngInfo banner = probePng(path);
    ASSERT_TRUE(banner.ok);
    // Picture rows count from the top, so 950 of 960 lies in the bottom strip.
    Color strip = banner.at(400, 950);  // the bottom strip is light grey
    EXPECT_GT(strip.r, 0.8f);
    EXPECT_GT(strip.g, 0.8f);

    ads.showRewarded();
    tick();
    ASSERT_TRUE(ads.overlayVisible());
    ASSERT_TRUE(saveScreenshot(scene, path, 1, 540, 960));
    PngInfo video = probePng(path);
    ASSERT_TRUE(video.ok);
    Color card = video.at(60, 220);  // inside the card, left of the title: its gradient
    EXPECT_GT(card.b, 0.6f);
    EXPECT_GT(card.r, 0.3f);
    Color dim = video.at(20, 20);  // outside the card: the dark veil
    EXPECT_LT(dim.r + dim.g + dim.b, 0.6f);
    // This is pixel (460, 30). The picture is half the 1080 by 1920 layout, so the 40 unit margin
    // of the control becomes 20.
    Color close = video.at(540 - 20 - 60, 20 + 10);  // the close control's light face
    EXPECT_GT(close.r, 0.8f);
    fs::remove(path);
}

// Pointer events reach the game only past the ad: the network is the scene's input overlay.
TEST_F(AdLayerTest, PointerClosesOnTheCloseControlAndClicksElsewhere) {
    ads.showRewarded();
    tick();
    Input& in = scene.input();
    Vec2 onClose = AdLayerLayout::closeCentre(1080, 1920);  // bottom-left origin
    Vec2 onCard{540, 960};
    EXPECT_TRUE(AdLayerLayout::onClose(onClose, 1080, 1920));
    // The point (965, 1805), 75 units inside the margins at the top right, must still hit the
    // control.
    EXPECT_TRUE(AdLayerLayout::onClose({1080 - 40 - 75, 1920 - 40 - 75}, 1080, 1920));
    EXPECT_FALSE(AdLayerLayout::onClose(onCard, 1080, 1920));

    in.pushPointerDown(onCard);
    tick();
    EXPECT_FALSE(in.pointerDown()) << "the ad takes every press";
    EXPECT_TRUE(in.events().empty());
    in.pushPointerUp(onCard);
    tick(2);
    EXPECT_FALSE(in.pointerUp());
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(ads.overlayVisible());

    // Closed before its end: no reward.
    in.pushPointerDown(onClose);
    // Press and release arrive in the same frame, and the pair still has to count as one tap.
    in.pushPointerUp(onClose);
    tick(2);
    EXPECT_FALSE(ads.overlayVisible());
    EXPECT_EQ(dismisses, 1);
    EXPECT_EQ(completes, 0);
    in.pushPointerDown(onCard);
    tick();
    EXPECT_TRUE(in.pointerDown()) << "no ad: the game gets the pointer";
}

TEST_F(AdLayerTest, PressTheGameHeldBeforeTheAdEndsInTheGame) {
    Input& in = scene.input();
    in.pushPointerDown({540, 960});
    tick();
    ads.showRewarded();
    tick();
    ASSERT_TRUE(ads.overlayVisible());
    in.pushPointerUp({540, 960});
    tick();
    // Without this release the game would go on believing that the pointer is held. The ad must
    // not count it as a click either.
    EXPECT_TRUE(in.pointerUp()) << "the game's own press is released";
    EXPECT_FALSE(in.pointerHeld());
    EXPECT_EQ(clicks, 0);
}

}  // namespace
