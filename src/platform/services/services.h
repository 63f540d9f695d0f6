#pragma once
// The outside services a scene reaches: set by the app (desktop) or a test (scripted).

namespace engine {

class Store;
class Http;
class Device;
class Audio;
class Ads;
class Analytics;
class RemoteConfig;
class Attribution;
class Social;
class Notifications;
class Haptics;
class Share;
class EventLog;
class TextRenderer;

/// Borrowed pointers; whoever builds the scene owns the services and outlives it.
struct Services {
    Store* store = nullptr;
    Http* http = nullptr;
    Device* device = nullptr;
    Audio* audio = nullptr;
    Ads* ads = nullptr;
    Analytics* analytics = nullptr;
    RemoteConfig* remoteConfig = nullptr;
    Attribution* attribution = nullptr;
    Social* social = nullptr;
    Notifications* notifications = nullptr;
    Haptics* haptics = nullptr;
    Share* share = nullptr;
    EventLog* events = nullptr;
    TextRenderer* text = nullptr;
};

}  // namespace engine
