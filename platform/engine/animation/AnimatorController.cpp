/*
 * Builds animator controllers from JSON text and answers lookups on the states and clips they
 * hold. FromAny is the way in from content: it sends a text asset through Cache to Parse, which
 * reads clips with ReadClip and ReadEvent, then states, then the default state, because states
 * name clips and the default names a state. An unknown key or a value of the wrong type goes to
 * Fail, so a half-read controller is not returned. Lookups scan the vectors in order. The State
 * pointers they return point into states_, so do not keep them across AddState, which can
 * reallocate or overwrite that storage.
 */
#include "platform/engine/animation/AnimatorController.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Type.h"
#include "platform/engine/animation/AnimatorHash.h"
#include "platform/engine/render/ParsedAssetCache.h"
#include "platform/engine/render/RenderContent.h"

namespace vornel {
namespace {

using render_content::Fail;
using render_content::Str;
using Json = rapidjson::Value;

// The cache is allocated once on first use and not deleted, so it stays usable while other static
// objects are being destroyed at exit.
ParsedAssetCache<AnimatorController>& Cache() {
    static auto* cache = new ParsedAssetCache<AnimatorController>;
    return *cache;
}

// JSON integers pass as well as fractions; the value is read as a double and narrowed to float.
// The code after the check relies on Fail not returning.
float Number(const Json& v, const std::string& source, const std::string& where) {
    if (!v.IsNumber()) Fail(source, where + ": expects a number");
    return static_cast<float>(v.GetDouble());
}

std::string Text(const Json& v, const std::string& source, const std::string& where) {
    if (!v.IsString()) Fail(source, where + ": expects a string");
    return Str(v);
}

// Reads one event. `where` is the path so far, such as clips[0].events[2], and the key is added to
// it so that an error points at the exact value.
std::shared_ptr<AnimationEvent> ReadEvent(const Json& j, const std::string& source, const std::string& where) {
    if (!j.IsObject()) Fail(source, where + ": an event is a JSON object");
    auto e = std::make_shared<AnimationEvent>();
    for (const auto& m : j.GetObject()) {
        const std::string key = Str(m.name);
        const std::string at = where + "." + key;
        if (key == "time") {
            e->time = Number(m.value, source, at);
        } else if (key == "method") {
            e->method = Text(m.value, source, at);
        } else if (key == "stringArgument") {
            e->stringArgument = Text(m.value, source, at);
        } else if (key == "floatArgument") {
            e->floatArgument = Number(m.value, source, at);
        } else if (key == "intArgument") {
            // IsInt refuses fractions and numbers outside the 32-bit range: 7 passes, while 7.0
            // and 3000000000 fail.
            if (!m.value.IsInt()) Fail(source, at + ": expects a 32-bit integer");
            e->intArgument = m.value.GetInt();
        } else {
            Fail(source, where + ": unknown key \"" + key + "\"");
        }
    }
    // Checked after the loop because JSON members can come in any order. An absent method and an
    // empty one are refused alike; the other keys are optional and keep the defaults of
    // AnimationEvent.
    if (e->method.empty()) Fail(source, where + ": an event needs a \"method\"");
    return e;
}

std::shared_ptr<AnimationClip> ReadClip(const Json& j, const std::string& source, const std::string& where) {
    if (!j.IsObject()) Fail(source, where + ": a clip is a JSON object");
    auto clip = std::make_shared<AnimationClip>();
    for (const auto& m : j.GetObject()) {
        const std::string key = Str(m.name);
        const std::string at = where + "." + key;
        if (key == "name") {
            clip->name = Text(m.value, source, at);
        } else if (key == "length") {
            clip->length = Number(m.value, source, at);
            // Zero is accepted here, so code that divides by a clip's length must handle 0 itself.
            if (clip->length < 0) Fail(source, at + ": must not be negative");
        } else if (key == "loop") {
            if (!m.value.IsBool()) Fail(source, at + ": expects true or false");
            clip->isLooping = m.value.GetBool();
        } else if (key == "frameRate") {
            clip->frameRate = Number(m.value, source, at);
        } else if (key == "events") {
            if (!m.value.IsArray()) Fail(source, at + ": expects an array of events");
            for (rapidjson::SizeType i = 0; i < m.value.Size(); ++i)
                clip->AddEvent(ReadEvent(m.value[i], source, at + "[" + std::to_string(i) + "]"));
        } else {
            Fail(source, where + ": unknown key \"" + key + "\"");
        }
    }
    // States refer to clips by name, so a clip without one could not be used from the JSON.
    if (clip->name.empty()) Fail(source, where + ": a clip needs a \"name\"");
    return clip;
}

}  // namespace

const TypeInfo* AnimatorController::Type() const { return TypeRegistry::Instance().Find<AnimatorController>(); }

std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& json, const std::string& source) {
    auto doc = render_content::Parse(json, source);
    auto controller = std::make_shared<AnimatorController>();
    // The file name without folder and extension serves until a "name" key replaces it:
    // "anim/Hero.controller" gives "Hero".
    controller->name = std::filesystem::path(source).stem().string();
    std::string defaultState;
    // Points into doc and is read only after the member loop. This lets "states" stand before
    // "clips" in the text; doc must outlive the second pass.
    const Json* states = nullptr;
    for (const auto& m : doc.GetObject()) {
        const std::string key = Str(m.name);
        if (key == "name") {
            controller->name = Text(m.value, source, "name");
        } else if (key == "defaultState") {
            defaultState = Text(m.value, source, "defaultState");
        } else if (key == "clips") {
            if (!m.value.IsArray()) Fail(source, "\"clips\" must be an array");
            for (rapidjson::SizeType i = 0; i < m.value.Size(); ++i) {
                auto clip = ReadClip(m.value[i], source, "clips[" + std::to_string(i) + "]");
                // AddClip compares pointers only, and two parsed clips are separate objects even
                // under one name, so the name has to be checked here.
                if (controller->FindClip(clip->name))
                    Fail(source, "clips[" + std::to_string(i) + "]: duplicate clip \"" + clip->name + "\"");
                controller->AddClip(clip);
            }
        } else if (key == "states") {
            if (!m.value.IsArray()) Fail(source, "\"states\" must be an array");
            states = &m.value;
        } else {
            Fail(source, "unknown key \"" + key + "\"");
        }
    }
    if (states) {
        for (rapidjson::SizeType i = 0; i < states->Size(); ++i) {
            const Json& s = (*states)[i];
            const std::string where = "states[" + std::to_string(i) + "]";
            if (!s.IsObject()) Fail(source, where + ": a state is a JSON object");
            std::string stateName;
            std::shared_ptr<AnimationClip> clip;
            // Declared inside the loop so that a state which omits a key gets the default and not
            // the previous state's value.
            float speed = 1;
            std::string tag;
            for (const auto& m : s.GetObject()) {
                const std::string key = Str(m.name);
                const std::string at = where + "." + key;
                if (key == "name") {
                    stateName = Text(m.value, source, at);
                } else if (key == "clip") {
                    const std::string clipName = Text(m.value, source, at);
                    // The clips were all read in the first pass, so a miss here is a wrong name
                    // and not a matter of order.
                    clip = controller->FindClip(clipName);
                    if (!clip) Fail(source, at + ": no clip named \"" + clipName + "\"");
                } else if (key == "speed") {
                    speed = Number(m.value, source, at);
                } else if (key == "tag") {
                    tag = Text(m.value, source, at);
                } else {
                    Fail(source, where + ": unknown key \"" + key + "\"");
                }
            }
            if (stateName.empty()) Fail(source, where + ": a state needs a \"name\"");
            // AddState would silently replace a state of the same name; in content that is treated
            // as an error.
            if (controller->FindState(stateName)) Fail(source, where + ": duplicate state \"" + stateName + "\"");
            controller->AddState(stateName, clip, speed, tag);
        }
    }
    // Must follow the states, since SetDefaultState searches those already added. Without the key,
    // default_ stays 0 and the first state is the default.
    if (!defaultState.empty() && !controller->SetDefaultState(defaultState))
        Fail(source, "defaultState: no state named \"" + defaultState + "\"");
    return controller;
}

std::shared_ptr<AnimatorController> AnimatorController::FromAny(const Any& value) {
    if (value.IsNone()) return nullptr;
    // A ready controller is passed through as the same object, so changes to it are seen by its
    // other holders.
    if (auto controller = value.As<AnimatorController>()) return controller;
    // kExtension is appended so that Parse strips exactly that part again: an asset named
    // "Hero.v2" becomes "Hero.v2.controller" and the controller is named "Hero.v2". Without it the
    // stem would be "Hero".
    if (auto text = value.As<TextAsset>())
        return Cache().Get(text, [](const TextAsset& t) { return Parse(t.Text(), t.Name() + kExtension); });
    throw AnyError("an AnimatorController or an animator controller asset expected");
}

void AnimatorController::AddClip(const std::shared_ptr<AnimationClip>& clip) {
    // Keeps null out of clips_; FindClip dereferences the entries without checking.
    if (!clip) return;
    for (const auto& c : clips_)
        if (c == clip) return;
    clips_.push_back(clip);
}

void AnimatorController::AddState(const std::string& stateName, const std::shared_ptr<AnimationClip>& clip, float speed,
                                  const std::string& tag) {
    State s;
    s.name = stateName;
    // Stored once here so that lookups by hash need not hash the names again. It must stay in step
    // with the name.
    s.nameHash = AnimatorNameHash(stateName);
    s.clip = clip;
    s.speed = speed;
    s.tag = tag;
    // Lists the state's clip in AnimationClips too. For parsed states the clip is already there
    // and AddClip leaves the list alone.
    AddClip(clip);
    for (auto& existing : states_)
        if (existing.name == stateName) {
            // Overwriting in place keeps the indices, so default_ still means the same state name.
            // The clip of the replaced state remains in clips_.
            existing = std::move(s);
            return;
        }
    states_.push_back(std::move(s));
}

bool AnimatorController::SetDefaultState(const std::string& stateName) {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == stateName) {
            // Stored as an index, not a pointer, so it survives growth of states_. On an unknown
            // name the previous default is kept.
            default_ = i;
            return true;
        }
    return false;
}

const AnimatorController::State* AnimatorController::FindState(const std::string& stateName) const {
    for (const auto& s : states_)
        if (s.name == stateName) return &s;
    return nullptr;
}

// If two state names share a hash, the one added first is returned.
const AnimatorController::State* AnimatorController::FindState(std::int32_t hash) const {
    for (const auto& s : states_)
        if (s.nameHash == hash) return &s;
    return nullptr;
}

const AnimatorController::State* AnimatorController::DefaultState() const {
    // The empty test comes first because size() - 1 would wrap around on an empty vector.
    return states_.empty() ? nullptr : &states_[std::min(default_, states_.size() - 1)];
}

std::vector<std::string> AnimatorController::StateNames() const {
    std::vector<std::string> out;
    for (const auto& s : states_) out.push_back(s.name);
    return out;
}

// Clips added from code may share a name; the one added first is returned.
std::shared_ptr<AnimationClip> AnimatorController::FindClip(const std::string& clipName) const {
    for (const auto& c : clips_)
        if (c->name == clipName) return c;
    return nullptr;
}

}  // namespace vornel
