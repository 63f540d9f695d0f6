#include "content/loader_screen.h"

#include "content/palette.h"
#include "content/ui_builder.h"
#include "core/load_manager.h"
#include "platform/input/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/image.h"
#include "platform/widgets/slider.h"

namespace tumbrix::content {

using engine::Color;
using engine::ObjRef;

void buildLoaderScreen(engine::Scene& scene) {
    UiBuilder ui(scene);
    ObjRef camera = scene.createObject("Main Camera");
    camera->setLocalPosition({0, 0, -10});
    camera->addComponent<engine::Camera>()->backgroundColor = Palette::night;

    ObjRef canvas = ui.canvas("LoaderCanvas", 0);
    ObjRef screen = ui.stretched("loadingScreen", canvas);
    ui.gradient(screen, "rect", Palette::navyLight, Palette::night)->raycastTarget = true;
    ObjRef logo = ui.rect("logo", screen, {0, 300}, {640, 640});
    ui.gradient(ui.rect("glow", logo, {0, 0}, {640, 640}), "circle",
                Palette::purpleTop.withAlpha(0.45f), Palette::blueBottom.withAlpha(0));
    ui.gradient(ui.rect("ball", logo, {0, 0}, {300, 300}), "circle", Color::white(), Palette::cyan);
    ObjRef plate = ui.rect("plate", screen, {0, -80}, {820, 190});
    ui.image(plate, "rounded", Palette::purpleLip, 70);
    ui.gradient(ui.rect("face", plate, {0, 8}, {820, 176}), "rounded", Palette::purpleTop,
                Palette::blueBottom, 70);
    ui.label("title", plate, "TUMBRIX", 96, {0, 8}, {760, 150});
    engine::Slider* slider =
        ui.bar("slider", screen, {0, -420}, {760, 70}, Palette::greenTop, Palette::greenBottom, 0);
    ui.label("text", screen, "Loading...", 60, {0, -530}, {600, 90}, Palette::textSoft);

    ObjRef managerObj = scene.createObject("LoadManager");
    auto* manager = managerObj->addComponent<LoadManager>();
    manager->loadingScreen = screen;
    manager->slider = slider;
}

}  // namespace tumbrix::content
