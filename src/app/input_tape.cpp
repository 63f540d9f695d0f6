#include "app/input_tape.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/ui.h"

namespace tumbrix {
namespace {

using engine::InputEvent;

// The object at `path`, preferring active ones where names repeat.
engine::ObjRef findPath(engine::Scene& scene, const std::string& path) {
    std::vector<std::string> names;
    for (size_t start = 0;;) {
        size_t slash = path.find('/', start);
        names.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    std::vector<engine::GameObject*> level(scene.roots().begin(), scene.roots().end());
    engine::GameObject* found = nullptr;
    for (const std::string& name : names) {
        found = nullptr;
        for (engine::GameObject* g : level)
            if (g->name() == name &&
                (!found || (g->activeInHierarchy() && !found->activeInHierarchy())))
                found = g;
        if (!found) return {};
        level.assign(found->children().begin(), found->children().end());
    }
    return found ? found->ref() : engine::ObjRef();
}

constexpr const char* kKindNames[] = {"down", "move", "up", "back", "text", "backspace", "enter"};

const char* kindName(InputEvent::Kind k) {
    return kKindNames[static_cast<int>(k)];
}

bool kindOf(const std::string& name, InputEvent::Kind& out) {
    for (int i = 0; i < 7; ++i)
        if (name == kKindNames[i]) {
            out = static_cast<InputEvent::Kind>(i);
            return true;
        }
    return false;
}

}  // namespace

bool InputTape::record(const std::string& path, const Header& header, std::string& why) {
    auto out = std::make_unique<std::ofstream>(path, std::ios::trunc);
    if (!*out) {
        why = "cannot create " + path;
        return false;
    }
    out_ = std::move(out);
    header_ = header;
    nlohmann::json h;
    h["tape"] = 1;
    h["seed"] = header.seed;
    h["start"] = header.startMs;
    h["monotonic"] = header.monotonic;
    h["adsCloseThemselves"] = header.adsCloseThemselves;
    h["remote"] = nlohmann::json::array();
    for (const auto& [k, v] : header.remote) h["remote"].push_back({k, v});
    h["settings"] = nlohmann::json::array();
    for (const auto& r : header.settings) h["settings"].push_back({r.key, r.kind, r.value});
    write(h.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return true;
}

void InputTape::recordFrom(engine::Scene& scene) {
    scene_ = &scene;
    scene.input().setObserver([this](const InputEvent& e) {
        nlohmann::json line = {scene_->frameCount(), kindName(e.kind), e.position.x, e.position.y,
                               e.text};
        write(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    });
}

void InputTape::recordAnswersFrom(engine::Http& http) {
    http_ = &http;
    http.setObserver([this](size_t sent, const engine::HttpRequest& r) {
        nlohmann::json line = {scene_->frameCount(), "http",   sent,         r.status(),
                               r.networkError(),     r.body(), r.errorText()};
        write(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    });
}

void InputTape::finish(uint64_t frames) {
    if (http_) http_->setObserver({});
    if (scene_) {
        scene_->input().setObserver({});
    }
    if (!out_) return;
    write(nlohmann::json{{"end", frames}}.dump());
    out_.reset();
}

void InputTape::write(const std::string& line) {
    if (!out_) return;
    // Flushed at once: a run that dies next still leaves its tape.
    *out_ << line << '\n';
    out_->flush();
}

bool InputTape::load(const std::string& path, std::string& why) {
    std::ifstream in(path);
    if (!in) {
        why = "cannot read " + path;
        return false;
    }
    std::string line;
    if (!std::getline(in, line)) {
        why = path + " is empty";
        return false;
    }
    nlohmann::json h = nlohmann::json::parse(line, nullptr, false);
    if (h.is_discarded() || !h.is_object() || h.value("tape", 0) != 1) {
        why = path + " is not a tape";
        return false;
    }
    try {
        header_.seed = h.at("seed").get<unsigned long long>();
        header_.startMs = h.at("start").get<long long>();
        header_.monotonic = h.at("monotonic").get<double>();
        header_.adsCloseThemselves = h.value("adsCloseThemselves", true);
        for (const auto& kv : h.at("remote"))
            header_.remote.emplace_back(kv.at(0).get<std::string>(), kv.at(1).get<std::string>());
        for (const auto& r : h.at("settings"))
            header_.settings.push_back({r.at(0).get<std::string>(), r.at(1).get<std::string>(),
                                        r.at(2).get<std::string>()});
        while (std::getline(in, line)) {
            nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_discarded()) break;  // a line cut by a crash ends the tape
            if (j.is_object()) {
                frames_ = j.at("end").get<uint64_t>();
                break;
            }
            Event e;
            e.frame = j.at(0).get<uint64_t>();
            if (j.at(1).get<std::string>() == "http") {
                answers_[j.at(2).get<size_t>()] = {e.frame, j.at(3).get<long>(),
                                                   j.at(4).get<bool>(), j.at(5).get<std::string>(),
                                                   j.at(6).get<std::string>()};
                frames_ = std::max(frames_, e.frame);
                continue;
            }
            if (j.at(1).get<std::string>() == "click") {
                e.click = j.at(4).get<std::string>();
                frames_ = std::max(frames_, e.frame);
                events_.push_back(std::move(e));
                continue;
            }
            if (!kindOf(j.at(1).get<std::string>(), e.input.kind)) continue;
            // JSON has no NaN or infinity: they were written as null.
            auto coord = [](const nlohmann::json& v) {
                return v.is_number() ? v.get<float>() : std::numeric_limits<float>::quiet_NaN();
            };
            e.input.position = {coord(j.at(2)), coord(j.at(3))};
            e.input.text = j.at(4).get<std::string>();
            frames_ = std::max(frames_, e.frame);
            events_.push_back(std::move(e));
        }
    } catch (const std::exception& e) {
        why = path + ": " + e.what();
        return false;
    }
    return true;
}

void InputTape::replayInto(engine::Scene& scene) {
    scene_ = &scene;
    next_ = 0;
    scene.setFrameHook([this] {
        // The hook runs before the frame counts itself: its events carry the next number.
        uint64_t frame = scene_->frameCount() + 1;
        while (next_ < events_.size() && events_[next_].frame <= frame) {
            const Event& e = events_[next_++];
            if (e.click.empty())
                scene_->input().push(e.input);
            else  // a tape from before every press went through the pointer
                scene_->ui().click(findPath(*scene_, e.click));
        }
    });
}

}  // namespace tumbrix

namespace tumbrix {

void InputTape::answerFrom(engine::Http& http) {
    sent_ = 0;
    http.setScripted([this](const engine::HttpRequestSpec&) {
        engine::ScriptedReply reply;
        auto found = answers_.find(sent_++);
        if (found == answers_.end()) return reply;  // never lands: see setDue below
        const Answer& a = found->second;
        reply.status = a.status;
        reply.body = a.body;
        reply.networkError = a.networkError;
        reply.errorText = a.why;
        return reply;
    });
    http.setDue([this](size_t sent) {
        auto found = answers_.find(sent);
        return found != answers_.end() && scene_->frameCount() >= found->second.frame;
    });
}

}  // namespace tumbrix
