#pragma once

#include <functional>
#include <map>
#include <memory>

#include "platform/engine/TextAsset.h"

namespace vornel {

// Assets that content describes in a text file (materials, animator controllers, timelines): an object template
// holds the file as a TextAsset, and every instance of the template gets the same parsed asset for it, as long as
// someone still uses it. Main thread only.
template <class T>
class ParsedAssetCache {
public:
    using Parser = std::function<std::shared_ptr<T>(const TextAsset&)>;

    std::shared_ptr<T> Get(const std::shared_ptr<TextAsset>& text, const Parser& parse) {
        std::erase_if(entries_, [](const auto& e) { return e.second.text.expired() || e.second.asset.expired(); });
        if (auto it = entries_.find(text.get()); it != entries_.end())
            if (auto asset = it->second.asset.lock()) return asset;
        auto asset = parse(*text);
        entries_[text.get()] = Entry{text, asset};
        return asset;
    }

private:
    struct Entry {
        std::weak_ptr<TextAsset> text;
        std::weak_ptr<T> asset;
    };
    std::map<const TextAsset*, Entry> entries_;
};

}  // namespace vornel
