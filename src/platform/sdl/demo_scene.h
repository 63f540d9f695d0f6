#pragma once
// A scene that shows what the backend draws (`tumbrix --demo`, screenshot tests).

namespace engine {

class Scene;

/// Builds a world (gradient areas, shapes, a trail, a burst, a floating score) under a UI
/// panel that pops in with a tween: a title, a button, a slider, a Chinese and English text,
/// an input field and a scrolling list.
void buildDemoScene(Scene& scene);

}  // namespace engine
