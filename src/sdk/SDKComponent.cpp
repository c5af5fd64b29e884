/*
 * Turns named start-up, update and login steps into tracking commands for the SDK bridge. Track
 * finds the registered component and calls TrackMyEvent, which filters by platform, picks the
 * event id, drops repeated progress steps and sends the JSON from TrackingCommand through
 * QuillSdkHelper::Execute. The event table and the anchor address are built in the constructor, so
 * the login anchor setting must be in place before the component is made.
 */
#include "src/sdk/SDKComponent.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "platform/engine/Application.h"
#include "platform/framework/FrameworkLog.h"
#include "src/app/ClientApp.h"
#include "src/app/RuntimeConfig.h"
#include "src/sdk/QuillSdkHelper.h"

namespace vornel::game {

// The id sent cannot be worked out from the event name: GAME_CLIENT_INIT_ERROR goes out ending in
// INIT_ERR, and the keys ending in _Percent lose that word. Callers must therefore use the keys on
// the left. Ten keys contain Percent, which makes them one-time events.
SDKComponent::SDKComponent()
    : _anchorUrl(AnchorUrl(RuntimeConfig::Current().Get(RuntimeConfig::LoginAnchor))),
      evtDictionary{
          {"GAME_CLIENT_LAUNCH", "110000::GAME_CLIENT_LAUNCH"},
          {"GAME_CLIENT_INIT_START", "211000::GAME_CLIENT_INIT_START"},
          {"GAME_CLIENT_INIT_END", "211001::GAME_CLIENT_INIT_END"},
          {"GAME_CLIENT_INIT_ERROR", "211002::GAME_CLIENT_INIT_ERR"},
          {"GAME_CLIENT_UPDATE_CONNECT_ADDRESS", "310000::GAME_CLIENT_UPDATE_CONNECT_ADDRESS"},
          {"GAME_CLIENT_UPDATE_CONNECT_ADDRESS_ERROR", "310001::GAME_CLIENT_UPDATE_CONNECT_ADDRESS_FAILED"},
          {"GAME_CLIENT_UPDATE_ADDRESS_JSON_ERROR", "310002::GAME_CLIENT_UPDATE_ADDRESS_JSON_ERROR"},
          {"GAME_CLIENT_UPDATE_WHOLE_PACKAGE", "310003::GAME_CLIENT_UPDATE_WHOLE_PACKAGE"},
          {"GAME_CLIENT_UPDATE_DOWNLOAD_PATCH_FILE", "310009::GAME_CLIENT_UPDATE_DOWNLOAD_PATCH_FILE"},
          {"GAME_CLIENT_UPDATE_DOWNLOAD_PATCH_FILE_50_Percent", "310010::GAME_CLIENT_UPDATE_DOWNLOAD_PATCH_FILE_50"},
          {"GAME_CLIENT_UPDATE_DOWNLOAD_PATCH_FILE_END", "310011::GAME_CLIENT_UPDATE_DOWNLOAD_PATCH_FILE_END"},
          {"GAME_CLIENT_UPDATE_DOWNLOAD_PATCH_FILE_ERROR", "310012::GAME_CLIENT_UPDATE_DOWNLOAD_PATCH_FILE_FAILED"},
          {"GAME_CLIENT_UPDATE_UNZIP_PATCH_FILE", "310013::GAME_CLIENT_UPDATE_UNZIP_PATCH_FILE"},
          {"GAME_CLIENT_UPDATE_UNZIP_PATCH_FILE_END", "310014::GAME_CLIENT_UPDATE_UNZIP_PATCH_FILE_END"},
          {"GAME_CLIENT_UPDATE_UNZIP_PATCH_FILE_ERROR", "310015::GAME_CLIENT_UPDATE_UNZIP_PATCH_FILE_FAILED"},
          {"GAME_CLIENT_UPDATE_CHECK_RESOURCE_MD5", "310016::GAME_CLIENT_UPDATE_CHECK_RESOURCE_MD5"},
          {"GAME_CLIENT_UPDATE_CHECK_RESOURCE_MD5_END", "310017::GAME_CLIENT_UPDATE_CHECK_RESOURCE_MD5_END"},
          {"GAME_CLIENT_UPDATE_CHECK_RESOURCE_MD5_ERROR", "310018::GAME_CLIENT_UPDATE_CHECK_RESOURCE_MD5_FAILED"},
          {"GAME_CLIENT_UPDATE_START_DOWN_LIST", "311100::GAME_CLIENT_UPDATE_START_DOWN_LIST"},
          {"GAME_CLIENT_UPDATE_END_DOWN_LIST", "311101::GAME_CLIENT_UPDATE_END_DOWN_LIST"},
          {"GAME_CLIENT_UPDATE_ERROR_DOWN_LIST", "311102::GAME_CLIENT_UPDATE_ERR_DOWN_LIST"},
          {"GAME_CLIENT_UPDATE_BEGIN_DOWN", "312000::GAME_CLIENT_UPDATE_BEGIN_DOWN"},
          {"GAME_CLIENT_UPDATE_BEGIN_DOWN_10_Percent", "312001::GAME_CLIENT_UPDATE_BEGIN_DOWN_10"},
          {"GAME_CLIENT_UPDATE_BEGIN_DOWN_20_Percent", "312002::GAME_CLIENT_UPDATE_BEGIN_DOWN_20"},
          {"GAME_CLIENT_UPDATE_BEGIN_DOWN_30_Percent", "312003::GAME_CLIENT_UPDATE_BEGIN_DOWN_30"},
          {"GAME_CLIENT_UPDATE_BEGIN_DOWN_40_Percent", "312004::GAME_CLIENT_UPDATE_BEGIN_DOWN_40"},
          {"GAME_CLIENT_UPDATE_BEGIN_DOWN_50_Percent", "312005::GAME_CLIENT_UPDATE_BEGIN_DOWN_50"},
          {"GAME_CLIENT_UPDATE_BEGIN_DOWN_60_Percent", "312006::GAME_CLIENT_UPDATE_BEGIN_DOWN_60"},
          {"GAME_CLIENT_UPDATE_BEGIN_DOWN_70_Percent", "312007::GAME_CLIENT_UPDATE_BEGIN_DOWN_70"},
          {"GAME_CLIENT_UPDATE_BEGIN_DOWN_80_Percent", "312008::GAME_CLIENT_UPDATE_BEGIN_DOWN_80"},
          {"GAME_CLIENT_UPDATE_BEGIN_DOWN_90_Percent", "312009::GAME_CLIENT_UPDATE_BEGIN_DOWN_90"},
          {"GAME_CLIENT_UPDATE_END_DOWN", "312010::GAME_CLIENT_UPDATE_END_DOWN"},
          {"GAME_CLIENT_UPDATE_ERROR_DOWN", "312011::GAME_CLIENT_UPDATE_ERR_DOWN"},
          {"GAME_CLIENT_UPDATE_BEGIN_UNZIP", "313000::GAME_CLIENT_UPDATE_BEGIN_UNZIP"},
          {"GAME_CLIENT_UPDATE_END_UNZIP", "313001::GAME_CLIENT_UPDATE_END_UNZIP"},
          {"GAME_CLIENT_UPDATE_ERROR_UNZIP", "313002::GAME_CLIENT_UPDATE_ERR_UNZIP"},
          {"GAME_CLIENT_UPDATE_BEGIN_PROLOAD", "314000::GAME_CLIENT_UPDATE_BEGIN_PROLOAD"},
          {"GAME_CLIENT_UPDATE_END_PROLOAD", "314001::GAME_CLIENT_UPDATE_END_PROLOAD"},
          {"GAME_CLIENT_UPDATE_ERROR_PROLOAD", "314002::GAME_CLIENT_UPDATE_ERR_PROLOAD"},
          {"GAME_SERVER_LOGIN", "420000::GAME_SERVER_LOGIN"},
          {"GAME_CLIENT_LOGIN_SUCCESS", "450000::GAME_CLIENT_LOGIN_SUCCESS"},
      } {}

std::string SDKComponent::AnchorUrl(const std::string& loginAnchor) {
    const bool isAddress = loginAnchor.rfind("http://", 0) == 0 || loginAnchor.rfind("https://", 0) == 0;
    std::string base = isAddress ? loginAnchor : "http://" + loginAnchor;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + kAnchorPath;
}

void SDKComponent::Track(const std::string& eventName) {
    // The empty ext means that a name missing from evtDictionary ends in the error log and is not
    // sent.
    if (auto sdk = ClientApp::SDK.Lock()) sdk->TrackMyEvent(eventName, "");
}

void SDKComponent::TrackMyEvent(const std::string& eventName, const std::string& ext) {
    // The platform test comes first, so on a desktop nothing is logged, recorded in reported or
    // sent.
    auto platform = Application::Platform();
    if (platform != RuntimePlatform::Android && platform != RuntimePlatform::IPhonePlayer) return;
    std::string eventId = ext;
    // The table wins over ext: for a listed name the ext of the caller is ignored.
    if (auto it = evtDictionary.find(eventName); it != evtDictionary.end()) eventId = it->second;
    if (eventId.empty()) {
        fw::FrameworkLog::Error("null loudou event " + eventName);
        return;
    }
    // insert gives false for a name already in the set, so a second
    // GAME_CLIENT_UPDATE_BEGIN_DOWN_10_Percent stops here. Names without Percent never get as far
    // as the insert, so they can be sent repeatedly and do not show up in reported.
    if (eventName.find("Percent") != std::string::npos && !reported.insert(eventName).second) return;
    auto helper = QuillSdkHelper::GetInstance();
    if (!helper) return;
    // Tracking has no use for the answer, so the callback passed along does nothing.
    helper->Execute(TrackingCommand(eventId, eventName), [](std::int32_t, const std::string&) {});
}

void SDKComponent::Initialized(std::function<void(bool)> callback) { m_InitCallback = std::move(callback); }

// The login success step gives
// {"eventid":"450000::GAME_CLIENT_LOGIN_SUCCESS","nickname":"GAME_CLIENT_LOGIN_SUCCESS","method":"Loudou"}.
std::string SDKComponent::TrackingCommand(const std::string& eventId, const std::string& nickname) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("eventid");
    // The writer escapes quotes and backslashes, so a name that contains them does not break the
    // JSON. The length is passed so that the text is not cut at a zero byte.
    writer.String(eventId.data(), static_cast<rapidjson::SizeType>(eventId.size()));
    writer.Key("nickname");
    writer.String(nickname.data(), static_cast<rapidjson::SizeType>(nickname.size()));
    writer.Key("method");
    writer.String("Loudou");
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// The set is ordered, so the names come out sorted and not in the order they were sent.
std::vector<std::string> SDKComponent::Reported() const { return {reported.begin(), reported.end()}; }

}  // namespace vornel::game
