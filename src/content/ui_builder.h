#pragma once
// Small helpers that put together the game's screen-space widgets in one look.

#include <functional>
#include <string>

#include "platform/base/math.h"
#include "platform/scene/obj_ref.h"

namespace engine {
class Scene;
class Image;
class Text;
class Slider;
}  // namespace engine

namespace tumbrix::content {

/// Colours of a pressable button: its gradient face and the darker lip beneath.
struct ButtonStyle {
    engine::Color top;
    engine::Color bottom;
    engine::Color lip;

    static ButtonStyle green();
    static ButtonStyle orange();
    static ButtonStyle blue();
    static ButtonStyle purple();
    static ButtonStyle red();
    static ButtonStyle grey();
    static ButtonStyle gold();
};

/// Builds UI objects on the 1080 × 1920 reference screen. Positions are offsets of the
/// object's centre from an anchor point of its parent (the parent's centre unless given).
class UiBuilder {
  public:
    using ObjRef = engine::ObjRef;
    using Vec2 = engine::Vec2;
    using Color = engine::Color;

    explicit UiBuilder(engine::Scene& scene) : scene_(scene) {}
    engine::Scene& scene() const { return scene_; }

    /// A root canvas over the whole screen; higher orders draw on top.
    ObjRef canvas(const std::string& name, int sortingOrder);
    /// A bare rect centred `pos` away from `anchor` of the parent.
    ObjRef rect(const std::string& name, ObjRef parent, Vec2 pos, Vec2 size,
                Vec2 anchor = {0.5f, 0.5f});
    /// A bare rect stretched over the parent, inset on every side.
    ObjRef stretched(const std::string& name, ObjRef parent, float inset = 0);
    /// Adds an image that takes no presses.
    engine::Image* image(ObjRef obj, const std::string& shape, Color color, float radius = 0);
    /// Adds a two-colour vertical gradient image that takes no presses.
    engine::Image* gradient(ObjRef obj, const std::string& shape, Color top, Color bottom,
                            float radius = 0);
    /// A rect with a flat shape on it.
    ObjRef shape(const std::string& name, ObjRef parent, Vec2 pos, Vec2 size,
                 const std::string& shapeName, Color color, float radius = 0);
    /// Adds a white, outlined label.
    engine::Text* text(ObjRef obj, const std::string& content, int fontSize, Color color,
                       bool bold = true);
    /// A rect with a label on it.
    ObjRef label(const std::string& name, ObjRef parent, const std::string& content, int fontSize,
                 Vec2 pos, Vec2 size, Color color = Color::white(), bool bold = true);
    /// A rounded, pressable button: lip, gradient face, gloss and an outlined caption (the
    /// child "label"). `onClick` runs on every click.
    ObjRef button(const std::string& name, ObjRef parent, const std::string& caption, Vec2 pos,
                  Vec2 size, const ButtonStyle& style, std::function<void()> onClick,
                  int fontSize = 64);
    /// A round button with a symbol drawn by `drawIcon` into its child "icon".
    ObjRef roundButton(const std::string& name, ObjRef parent, Vec2 pos, float diameter,
                       const ButtonStyle& style, std::function<void()> onClick,
                       const std::function<void(ObjRef icon)>& drawIcon);
    /// A full-screen shade that swallows presses.
    ObjRef dimmer(const std::string& name, ObjRef parent, Color color);
    /// A modal panel: a dimmed screen ("shade") holding a rounded card (child "card") with a
    /// gradient title ribbon (child "title" of the card). Returns the panel root; the card is
    /// written to `card`.
    ObjRef modal(const std::string& name, ObjRef parent, const std::string& title, Vec2 cardSize,
                 const ButtonStyle& accent, ObjRef* card, Vec2 cardPos = {0, 0});
    /// A rounded card with a soft edge, no title.
    ObjRef card(const std::string& name, ObjRef parent, Vec2 pos, Vec2 size, float radius = 40);
    /// A display bar: a dark well with a gradient fill (child "fill") driven by the slider.
    engine::Slider* bar(const std::string& name, ObjRef parent, Vec2 pos, Vec2 size, Color top,
                        Color bottom, float value);
    /// A gold coin icon.
    ObjRef coin(const std::string& name, ObjRef parent, Vec2 pos, float diameter);
    /// A five-pointed star icon.
    ObjRef star(const std::string& name, ObjRef parent, Vec2 pos, float diameter, Color color);
    /// A fuel can icon.
    ObjRef fuelCan(const std::string& name, ObjRef parent, Vec2 pos, float height);
    /// A video-ad badge (a rounded rect with a play triangle).
    ObjRef videoBadge(const std::string& name, ObjRef parent, Vec2 pos, float height);
    /// A pill showing a coin and an amount; the amount label is the child "amount".
    ObjRef coinPill(const std::string& name, ObjRef parent, Vec2 pos, Vec2 size,
                    const std::string& amount, Vec2 anchor = {0.5f, 0.5f});

    /// A ring of dots with a brightness running around it (a LoadingSpinner).
    ObjRef spinner(const std::string& name, ObjRef parent, Vec2 pos, float diameter, Color color);

  private:
    engine::Scene& scene_;
};

}  // namespace tumbrix::content
