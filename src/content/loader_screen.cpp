/*
 * Builds a complete scene from code and leaves it ready to run. Everything visible hangs from one
 * stretched screen object on a single canvas, so hiding that object takes the logo, title, bar and
 * text away together. The visible parts come first because the manager, added last, is handed the
 * screen and the slider made along the way. Nothing here moves the bar or loads anything; that is
 * left to the manager.
 */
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
using engine::Shape;

void buildLoaderScreen(engine::Scene& scene) {
    UiBuilder ui(scene);
    ObjRef camera = scene.createObject("Main Camera");
    camera->setLocalPosition({0, 0, -10});
    camera->addComponent<engine::Camera>()->backgroundColor = Palette::night;

    ObjRef canvas = ui.canvas("LoaderCanvas", 0);
    ObjRef screen = ui.stretched("loadingScreen", canvas);
    ui.gradient(screen, Shape::Rect, Palette::navyLight, Palette::night)->raycastTarget = true;
    ObjRef logo = ui.rect(screen, {.name = "logo", .pos = {0, 300}, .size = {640, 640}});
    // The lower colour has alpha 0, so the disc fades into the night background instead of ending
    // in a hard edge at its foot.
    ui.gradient(ui.rect(logo, {.name = "glow", .size = {640, 640}}), Shape::Circle,
                Palette::purpleTop.withAlpha(0.45f), Palette::blueBottom.withAlpha(0));
    ui.gradient(ui.rect(logo, {.name = "ball", .size = {300, 300}}), Shape::Circle, Color::white(),
                Palette::cyan);
    ObjRef plate = ui.rect(screen, {.name = "plate", .pos = {0, -80}, .size = {820, 190}});
    ui.image(plate, Shape::RoundedRect, Palette::purpleLip, 70);
    ui.gradient(ui.rect(plate, {.name = "face", .pos = {0, 8}, .size = {820, 176}}),
                Shape::RoundedRect, Palette::purpleTop, Palette::blueBottom, 70);
    ui.label(
        plate,
        {.name = "title", .pos = {0, 8}, .size = {760, 150}, .text = "TUMBRIX", .fontSize = 96});
    engine::Slider* slider = ui.bar(screen, {.name = "slider",
                                             .pos = {0, -420},
                                             .size = {760, 70},
                                             .top = Palette::greenTop,
                                             .bottom = Palette::greenBottom});
    ui.label(screen, {.name = "text",
                      .pos = {0, -530},
                      .size = {600, 90},
                      .text = "Loading...",
                      .fontSize = 60,
                      .color = Palette::textSoft});

    // The manager finds nothing by name here: both references are set by hand, so a renamed or
    // rebuilt screen or slider must still reach these two fields.
    ObjRef managerObj = scene.createObject("LoadManager");
    auto* manager = managerObj->addComponent<LoadManager>();
    manager->loadingScreen = screen;
    manager->slider = slider;
}

}  // namespace tumbrix::content
