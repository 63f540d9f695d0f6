#include "platform/sdl/ui_drawer.h"

#include <algorithm>
#include <cmath>

#include "platform/button.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/input_field.h"
#include "platform/rect_mask.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/scroll_view.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/text_painter.h"
#include "platform/shape_mesh_cache.h"
#include "platform/text.h"
#include "platform/text_renderer.h"
#include "platform/ui.h"

namespace engine {

namespace {

Color mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The image's shape name → a shape key in output pixels (w × h).
ShapeKey imageKey(const Image& img, float w, float h, float k, bool& outlineOnly) {
    ShapeKey key;
    key.size = {w, h};
    outlineOnly = false;
    const std::string& s = img.shape;
    if (s == "rounded" || s == "roundedrect" || s == "rounded_rect") {
        key.shape = Shape::RoundedRect;
        key.cornerRadius = img.cornerRadius > 0 ? img.cornerRadius * k : 0.2f * std::min(w, h);
    } else if (s == "circle") {
        key.shape = Shape::Circle;
    } else if (s == "ellipse" || s == "oval") {
        key.shape = Shape::Ellipse;
    } else if (s == "ring") {
        key.shape = img.thickness > 0 ? Shape::Ring : Shape::Ellipse;
        key.thickness = img.thickness * k;
    } else if (s == "triangle") {
        key.shape = Shape::Triangle;
    } else if (s == "diamond") {
        key.shape = Shape::Diamond;
    } else if (s == "star") {
        key.shape = Shape::Star;
        key.points = 5;
        key.innerRatio = 0.5f;
    } else if (s == "heart") {
        key.shape = Shape::Heart;
    } else if (s == "capsule" || s == "pill") {
        key.shape = Shape::Capsule;
    } else if (s == "hexagon" || s == "pentagon" || s == "octagon") {
        key.shape = Shape::Polygon;
        key.sides = s == "hexagon" ? 6 : s == "pentagon" ? 5 : 8;
    } else if (s == "spikes") {
        key.shape = Shape::Spikes;
        key.spikes = 5;
    } else {
        key.shape = Shape::Rect;
    }
    if (img.thickness > 0 && key.shape != Shape::Ring) outlineOnly = true;
    key.segments = ShapeMesh::segmentsFor(0.5f * std::max(w, h));
    if (ShapeMesh::scalesWithSize(key.shape)) {
        key.size = {1, 1};
    } else {
        // Half-pixel steps keep a size tween from making a mesh per frame.
        key.size = {std::round(w * 2) / 2, std::round(h * 2) / 2};
        key.cornerRadius = std::round(key.cornerRadius * 2) / 2;
        key.thickness = std::round(key.thickness * 2) / 2;
    }
    return key;
}

bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x3000 && c <= 0x303F);
}

}  // namespace

Rect UiDrawer::toPixels(Rect r, const Zoom& z) const {
    Vec2 lo = z.apply({r.x, r.y}), hi = z.apply({r.x + r.w, r.y + r.h});
    Vec2 tl = box_->toWindow({lo.x, hi.y}), br = box_->toWindow({hi.x, lo.y});
    return {tl.x, tl.y, br.x - tl.x, br.y - tl.y};
}

void UiDrawer::draw(Scene& scene, const Letterbox& box, const PixelRect& view) {
    Ui& ui = scene.ui();
    std::vector<Canvas*> canvases = ui.canvasesInOrder();
    if (canvases.empty()) return;
    ui.refreshLayout();
    box_ = &box;
    time_ = scene.time().unscaledTime();
    ++frame_;
    viewports_.clear();
    caretLabels_.clear();
    for (Canvas* c : canvases) {
        for (ScrollView* sv : c->gameObject().getComponentsInChildren<ScrollView>()) {
            GameObject* vp = sv->viewport.get();
            viewports_.insert(vp ? vp : &sv->gameObject());
        }
    }
    if (InputField* f = ui.focusedInputField())
        if (GameObject* label = f->textComponent.get()) caretLabels_[label] = f;
    for (Canvas* c : canvases) node(c->gameObject(), view, Zoom{});
    batch_.setClip(&view);
    // Layouts of texts that are gone.
    if (frame_ % 120 == 0)
        std::erase_if(layouts_,
                      [this](const auto& kv) { return frame_ - kv.second.usedFrame > 120; });
}

void UiDrawer::node(GameObject& g, PixelRect clip, Zoom zoom) {
    if (!g.activeInHierarchy()) return;
    auto* rt = g.getComponent<RectTransform>();
    Color tint = Color::white();
    if (rt) {
        Rect r = rt->worldRect();
        if (auto* b = g.getComponent<Button>(); b && b->enabled()) {
            tint = b->tint();
            float f = b->visualScale();
            if (f != 1) {
                Vec2 c = zoom.apply(r.center());
                zoom = {zoom.s * f, zoom.o * f + c * (1 - f)};
            }
        }
        // Pixels per reference pixel for sizes the rect does not carry (font size, corner
        // radius, line width): they follow the object's scale like its rect does.
        float k = box_->scale * zoom.s * std::fabs(g.lossyScale().y);
        Rect px = toPixels(r, zoom);
        batch_.setClip(&clip);
        for (int i = 0, n = g.componentCount(); i < n; ++i) {
            Component* c = g.componentAt(i);
            if (!c || c->dead() || !c->enabled()) continue;
            if (auto* img = dynamic_cast<Image*>(c)) {
                image(*img, px, tint, k);
            } else if (auto* t = dynamic_cast<Text*>(c)) {
                auto it = caretLabels_.find(&g);
                text(*t, px, tint, k, it == caretLabels_.end() ? nullptr : it->second);
            }
        }
        bool masks = (g.getComponent<RectMask>() && g.getComponent<RectMask>()->enabled()) ||
                     viewports_.count(&g);
        if (masks) {
            PixelRect own{int(std::floor(px.x)), int(std::floor(px.y)),
                          int(std::ceil(px.x + px.w)) - int(std::floor(px.x)),
                          int(std::ceil(px.y + px.h)) - int(std::floor(px.y))};
            clip = clip.intersect(own);
            if (clip.w <= 0 || clip.h <= 0) return;  // nothing of the subtree shows
        }
    }
    for (GameObject* k : g.children()) node(*k, clip, zoom);
}

void UiDrawer::image(const Image& img, Rect px, Color tint, float k) {
    Color c = mul(img.color, tint);
    Color top = img.useGradient ? mul(img.gradientTop, c) : c;
    Color bottom = img.useGradient ? mul(img.gradientBottom, c) : c;
    if ((top.a <= 0 && bottom.a <= 0) || px.w <= 0 || px.h <= 0) return;
    float fill = img.fillMethod == FillMethod::None ? 1.0f : img.fillAmount();
    if (fill <= 0) return;
    if (img.fillMethod == FillMethod::Radial360 && fill < 1) {
        radial(img, px, bottom, top, k);
        return;
    }
    float w = px.w, h = px.h;
    if (img.preserveAspect) w = h = std::min(px.w, px.h);
    bool outlineOnly = false;
    ShapeKey key = imageKey(img, w, h, k, outlineOnly);
    const ShapeMesh& mesh = meshes_.get(key);
    Vec2 centre{px.x + px.w / 2, px.y + px.h / 2};
    bool unit = ShapeMesh::scalesWithSize(key.shape);
    Affine m{unit ? w : 1, 0, 0, unit ? -h : -1, centre.x, centre.y};
    // Linear fills cut the drawn shape with the clip rectangle.
    bool cut = fill < 1 &&
               (img.fillMethod == FillMethod::Horizontal || img.fillMethod == FillMethod::Vertical);
    if (cut) {
        Rect part = px;
        if (img.fillMethod == FillMethod::Horizontal) {
            part.w = px.w * fill;
            if (img.fillOrigin == 1) part.x = px.x + px.w - part.w;
        } else {
            part.h = px.h * fill;
            if (img.fillOrigin == 0) part.y = px.y + px.h - part.h;  // from the bottom
        }
        PixelRect cutRect{int(std::lround(part.x)), int(std::lround(part.y)),
                          int(std::lround(part.x + part.w)) - int(std::lround(part.x)),
                          int(std::lround(part.y + part.h)) - int(std::lround(part.y))};
        if (cutRect.w <= 0 || cutRect.h <= 0) return;
        batch_.pushClip(cutRect);
    }
    if (outlineOnly) {
        float t = img.thickness * k;
        for (const auto& loop : mesh.outlines) {
            scratch_.clear();
            // Reversed: the band grows inwards from the rect's edge.
            for (auto it = loop.rbegin(); it != loop.rend(); ++it) scratch_.push_back(m.apply(*it));
            batch_.strokeLoop(scratch_, t, top);
        }
    } else {
        batch_.fillMesh(mesh, m, bottom, top);
    }
    if (cut) batch_.popClip();
}

void UiDrawer::radial(const Image& img, Rect px, Color bottom, Color top, float k) {
    float fill = img.fillAmount();
    float hw = px.w / 2, hh = px.h / 2;
    Vec2 c{px.x + hw, px.y + hh};
    // Angles counter-clockwise from +x with y up; origin 0 bottom, 1 right, 2 top, 3 left.
    static const float starts[4] = {-90, 0, 90, 180};
    float a0 = starts[std::clamp(img.fillOrigin, 0, 3)];
    float sweep = 360 * fill * (img.fillClockwise ? -1.0f : 1.0f);
    bool round = img.shape == "circle" || img.shape == "ellipse" || img.shape == "ring" ||
                 img.shape == "oval";
    if (img.shape == "circle" || img.preserveAspect) hw = hh = std::min(hw, hh);
    auto edge = [&](float deg, float shrink) {
        float a = deg * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
        float rx = hw - shrink, ry = hh - shrink;
        if (round) return Vec2{c.x + rx * cs, c.y - ry * sn};
        float t = std::min(std::fabs(cs) > 1e-6f ? rx / std::fabs(cs) : 1e9f,
                           std::fabs(sn) > 1e-6f ? ry / std::fabs(sn) : 1e9f);
        return Vec2{c.x + t * cs, c.y - t * sn};
    };
    std::vector<float> angles;
    int steps = std::max(4, int(std::ceil(std::fabs(sweep) / 4)));
    for (int i = 0; i <= steps; ++i) angles.push_back(a0 + sweep * float(i) / float(steps));
    if (!round) {
        // Keep the rect's corners sharp.
        for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
            float ca = std::atan2(hh, hw) * kRad2Deg;
            float cc = corner == 45    ? ca
                       : corner == 135 ? 180 - ca
                       : corner == 225 ? 180 + ca
                                       : 360 - ca;
            for (float base = -360; base <= 360; base += 360) {
                float a = cc + base;
                float lo = std::min(a0, a0 + sweep), hi = std::max(a0, a0 + sweep);
                if (a > lo && a < hi) angles.push_back(a);
            }
        }
        if (sweep < 0)
            std::sort(angles.begin(), angles.end(), std::greater<float>());
        else
            std::sort(angles.begin(), angles.end());
    }
    float thickness = img.shape == "ring" ? img.thickness * k : 0;
    auto colorAt = [&](Vec2 p) {
        float t = px.h > 0 ? (px.y + px.h - p.y) / px.h : 0;
        return lerp(bottom, top, t);
    };
    if (thickness > 0) {
        int prevO = -1, prevI = -1;
        for (float a : angles) {
            Vec2 o = edge(a, 0), in = edge(a, thickness);
            int io = batch_.vertex(o, colorAt(o)), ii = batch_.vertex(in, colorAt(in));
            if (prevO >= 0) {
                batch_.triangle(prevO, io, prevI);
                batch_.triangle(prevI, io, ii);
            }
            prevO = io;
            prevI = ii;
        }
        return;
    }
    int centre = batch_.vertex(c, colorAt(c));
    int prev = -1;
    for (float a : angles) {
        Vec2 p = edge(a, 0);
        int i = batch_.vertex(p, colorAt(p));
        if (prev >= 0) batch_.triangle(centre, prev, i);
        prev = i;
    }
}

void UiDrawer::build(Layout& out, const Text& t, float wrapWidth, float scale) {
    const std::vector<TextRun>& runs = t.runs();
    out.lines.assign(1, Line{});
    struct Token {
        std::string text;
        int run;
        bool space;
        bool newline;
    };
    std::vector<Token> tokens;
    for (int ri = 0; ri < int(runs.size()); ++ri) {
        std::string word;
        auto flush = [&] {
            if (!word.empty()) tokens.push_back({word, ri, false, false});
            word.clear();
        };
        for (char32_t cp : TextRenderer::decodeUtf8(runs[size_t(ri)].text)) {
            if (cp == '\n') {
                flush();
                tokens.push_back({"", ri, false, true});
            } else if (cp == ' ' || cp == '\t') {
                flush();
                tokens.push_back({" ", ri, true, false});
            } else if (isCjk(cp)) {
                // Chinese breaks between any two characters.
                flush();
                std::string one;
                TextRenderer::appendUtf8(one, cp);
                tokens.push_back({one, ri, false, false});
            } else {
                TextRenderer::appendUtf8(word, cp);
            }
        }
        flush();
    }
    // Greedy line filling by token widths.
    float x = 0;
    std::vector<std::vector<const Token*>> lines(1);
    for (const Token& tk : tokens) {
        if (tk.newline) {
            lines.emplace_back();
            x = 0;
            continue;
        }
        const TextRun& run = runs[size_t(tk.run)];
        float w = painter_.width(tk.text, float(run.size) * scale, run.bold);
        if (wrapWidth > 0 && x > 0 && x + w > wrapWidth && !tk.space) {
            lines.emplace_back();
            x = 0;
        }
        if (x == 0 && tk.space && lines.size() > 1) continue;  // no leading space after a wrap
        lines.back().push_back(&tk);
        x += w;
    }
    out.lines.clear();
    out.height = 0;
    float baseLine = painter_.lineHeight(float(t.fontSize) * scale) * t.lineSpacing;
    for (auto& toks : lines) {
        Line line;
        for (const Token* tk : toks) {
            const TextRun& run = runs[size_t(tk->run)];
            float px = float(run.size) * scale;
            if (line.pieces.empty() || line.pieces.back().run != tk->run)
                line.pieces.push_back({"", tk->run, px, run.bold, 0, 0, painter_.lineHeight(px)});
            line.pieces.back().text += tk->text;
        }
        // Trailing spaces take no room at the line's end.
        while (!line.pieces.empty()) {
            std::string& s = line.pieces.back().text;
            while (!s.empty() && s.back() == ' ') s.pop_back();
            if (!s.empty()) break;
            line.pieces.pop_back();
        }
        float lh = 0;
        for (Piece& p : line.pieces) {
            p.x = line.width;
            p.width = painter_.width(p.text, p.px, p.bold);
            line.width += p.width;
            lh = std::max(lh, p.height * t.lineSpacing);
        }
        line.height = line.pieces.empty() ? baseLine : lh;
        out.height += line.height;
        out.lines.push_back(std::move(line));
    }
}

const UiDrawer::Layout& UiDrawer::layout(const Text& t, float w, float h, float k) {
    std::string sig = t.text();
    sig += '\0';
    auto add = [&sig](float v) { sig.append(reinterpret_cast<const char*>(&v), sizeof v); };
    add(w);
    add(h);
    add(k);
    add(float(t.fontSize));
    add(t.lineSpacing);
    add(float(t.minSize));
    add(float(t.maxSize));
    sig += char((t.richText ? 1 : 0) | (t.bold ? 2 : 0) | (t.wrap ? 4 : 0) | (t.bestFit ? 8 : 0));
    Layout& l = layouts_[&t];
    l.usedFrame = frame_;
    if (l.signature == sig) return l;
    l.signature = std::move(sig);
    float wrapWidth = t.wrap ? w : 0;
    if (!t.bestFit || t.fontSize <= 0) {
        build(l, t, wrapWidth, k);
        return l;
    }
    // Largest size from maxSize down to minSize that fits the rect.
    float hi = float(std::max(t.maxSize, t.minSize)), lo = float(std::max(1, t.minSize));
    for (float size = hi;; size = std::max(lo, size - std::max(1.0f, size * 0.08f))) {
        build(l, t, wrapWidth, k * size / float(t.fontSize));
        float widest = 0;
        for (const Line& ln : l.lines) widest = std::max(widest, ln.width);
        if ((l.height <= h + 0.5f && widest <= w + 0.5f) || size <= lo) break;
    }
    return l;
}

void UiDrawer::text(const Text& t, Rect px, Color tint, float k, const InputField* caretOf) {
    if (t.text().empty() && !caretOf) return;
    const Layout& l = layout(t, px.w, px.h, k);
    const std::vector<TextRun>& runs = t.runs();
    int col = int(t.alignment) % 3, row = int(t.alignment) / 3;  // upper, middle, lower
    float top = row == 0 ? px.y : row == 1 ? px.y + (px.h - l.height) / 2 : px.y + px.h - l.height;
    float outlinePx = t.outline ? t.outlineWidth * k : 0;
    Color outline = t.outline ? mul(*t.outline, Color(1, 1, 1, std::min(1.0f, t.color.a * tint.a)))
                              : Color::clear();
    float y = top, lastX = px.x, lastTop = top, lastH = l.lines.empty() ? 0 : l.lines.back().height;
    for (const Line& line : l.lines) {
        float x0 = col == 0   ? px.x
                   : col == 1 ? px.x + (px.w - line.width) / 2
                              : px.x + px.w - line.width;
        for (const Piece& p : line.pieces) {
            Color c = mul(runs[size_t(p.run)].color, tint);
            painter_.draw(p.text, p.px, p.bold, x0 + p.x,
                          y + line.height - p.height * t.lineSpacing, c, outlinePx, outline);
        }
        lastX = x0 + line.width;
        lastTop = y;
        lastH = line.height;
        y += line.height;
    }
    if (caretOf && std::fmod(time_, 1.0) < 0.5) {
        if (l.lines.empty() || t.text().empty()) {
            lastH = painter_.lineHeight(float(t.fontSize) * k);
            lastX = col == 0 ? px.x : col == 1 ? px.x + px.w / 2 : px.x + px.w;
            lastTop = row == 0 ? px.y : row == 1 ? px.y + (px.h - lastH) / 2 : px.y + px.h - lastH;
        }
        float cw = std::max(1.0f, 3 * k);
        batch_.fillRect(lastX + cw / 2, lastTop + lastH * 0.1f, cw, lastH * 0.8f,
                        mul(t.color, tint), mul(t.color, tint));
    }
}

}  // namespace engine
