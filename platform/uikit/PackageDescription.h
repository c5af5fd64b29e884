#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Any.h"
#include "platform/uikit/PropertySet.h"
#include "platform/uikit/UiEnums.h"
#include "platform/uikit/UiTransition.h"

namespace vornel::ui {

struct ControllerDescription {
    std::string name;
    std::vector<std::string> pages;
    int selected = 0;
};

struct TransitionDescription {
    std::string name;
    bool autoPlay = false;
    int times = 1;
    std::vector<UiTransitionItem> items;
};

// One `child` line.
struct ChildDescription {
    std::string name;
    UiObjectKind kind = UiObjectKind::Component;
    std::string item;  // an item of the same package by name, or a "ui://" address; may be empty
    std::string controller;
    std::vector<int> pages;
    PropertySet props;
    int line = 0;
};

struct ComponentDescription {
    ComponentExtension extension = ComponentExtension::None;
    bool opaque = true;
    std::vector<ControllerDescription> controllers;
    std::vector<TransitionDescription> transitions;
    std::vector<ChildDescription> children;
};

// One item line with what belongs to it.
struct ItemDescription {
    PackageItemType type = PackageItemType::Image;
    std::string name;
    std::string id;
    PropertySet props;  // file, size, frames, interval
    int line = 0;
    std::shared_ptr<ComponentDescription> component;  // components only
};

// A parsed package description (format: docs/formats.md, "UI packages").
struct PackageDescription {
    std::string name;
    std::string id;
    std::vector<std::shared_ptr<const ItemDescription>> items;

    // Throws ContentError "<source>: line <n>: <what>" for the first problem found.
    static std::shared_ptr<PackageDescription> Parse(const Bytes& bytes, const std::string& source);
};

}  // namespace vornel::ui
