/*
 * Registers the toolkit's types for reflection in one ordered pass that runs once per process.
 * Class names are declared first, then each Reflect function, defined next to the class it
 * describes, fills in the members. A new type needs a forward declaration here and a call in the
 * pass, placed after the types it builds on.
 */
#include "platform/uikit/UiKitTypes.h"

#include <mutex>
#include <typeinfo>

#include "platform/core/Type.h"
#include "platform/tween/TweenTypes.h"
#include "platform/uikit/DisplayContainer.h"
#include "platform/uikit/ModelHolder.h"
#include "platform/uikit/Stage.h"
#include "platform/uikit/UiButton.h"
#include "platform/uikit/UiComponent.h"
#include "platform/uikit/UiController.h"
#include "platform/uikit/UiEventContext.h"
#include "platform/uikit/UiEventListener.h"
#include "platform/uikit/UiGraph.h"
#include "platform/uikit/UiImage.h"
#include "platform/uikit/UiLabel.h"
#include "platform/uikit/UiList.h"
#include "platform/uikit/UiLoader.h"
#include "platform/uikit/UiMovieClip.h"
#include "platform/uikit/UiObjectPool.h"
#include "platform/uikit/UiPackage.h"
#include "platform/uikit/UiPackageItem.h"
#include "platform/uikit/UiProgressBar.h"
#include "platform/uikit/UiRoot.h"
#include "platform/uikit/UiTextField.h"
#include "platform/uikit/UiTexture.h"
#include "platform/uikit/UiTransition.h"
#include "platform/uikit/UiWindow.h"

namespace vornel::ui {

// These functions have no header of their own, so their signatures must match the definitions by
// hand; a mismatch shows up at link time.
void ReflectUiEnums();
void ReflectUiTextFormat();
void ReflectUiEventContext();
void ReflectUiEventListener();
void ReflectDisplayObject();
void ReflectDisplayContainer();
void ReflectModelHolder();
void ReflectStage();
void ReflectUiTexture();
void ReflectUiPackageItem();
void ReflectUiObject();
void ReflectUiComponent();
void ReflectUiController();
void ReflectUiTransition();
void ReflectUiTextField();
void ReflectUiLabel();
void ReflectUiButton();
void ReflectUiProgressBar();
void ReflectUiLoader();
void ReflectUiImage();
void ReflectUiMovieClip();
void ReflectUiGraph();
void ReflectUiObjectPool();
void ReflectUiList();
void ReflectUiWindow();
void ReflectUiRoot();
void ReflectUiConfig();
void ReflectUiPackage();
void ReflectUiObjectFactory();

namespace {

// Enters a type under its name without describing members. The name has to equal the one its
// TypeBuilder uses later, as "UiLabel" does in both places.
template <class T>
void Declare(const char* name) {
    TypeRegistry::Instance().Add(name, typeid(T), false);
}

}  // namespace

void RegisterUiKitTypes() {
    static std::once_flag once;
    // Concurrent callers wait until the first has finished, and if it throws, the next call runs
    // the pass again. A Reflect function must not call RegisterUiKitTypes, since re-entering the
    // same once_flag can deadlock.
    std::call_once(once, [] {
        tween::RegisterTweenTypes();
        // Declared first, so members that name a class described later (a child's parent component) know it.
        Declare<UiObject>("UiObject");
        Declare<UiComponent>("UiComponent");
        Declare<UiPackage>("UiPackage");
        Declare<UiPackageItem>("UiPackageItem");
        Declare<UiController>("UiController");
        Declare<UiTransition>("UiTransition");
        Declare<UiTextField>("UiTextField");
        Declare<UiLabel>("UiLabel");
        Declare<UiLoader>("UiLoader");
        Declare<UiObjectPool>("UiObjectPool");
        Declare<UiWindow>("UiWindow");
        // Enums go ahead of the classes, whose properties use them, such as a list's layout.
        ReflectUiEnums();
        ReflectUiTextFormat();
        ReflectUiEventContext();
        ReflectUiEventListener();
        ReflectDisplayObject();
        ReflectDisplayContainer();
        ReflectModelHolder();
        ReflectStage();
        ReflectUiTexture();
        ReflectUiPackageItem();
        // Base classes come before those derived from them: UiObject before UiComponent, and
        // UiComponent before UiLabel and UiList.
        ReflectUiObject();
        ReflectUiComponent();
        ReflectUiController();
        ReflectUiTransition();
        ReflectUiTextField();
        ReflectUiLabel();
        ReflectUiButton();
        ReflectUiProgressBar();
        ReflectUiLoader();
        ReflectUiImage();
        ReflectUiMovieClip();
        ReflectUiGraph();
        ReflectUiObjectPool();
        ReflectUiList();
        ReflectUiWindow();
        ReflectUiRoot();
        ReflectUiConfig();
        ReflectUiPackage();
        ReflectUiObjectFactory();
    });
}

}  // namespace vornel::ui
