#pragma once

#include <functional>
#include <memory>

#include "platform/core/Object.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::fw {

using EventHandler = std::function<void(std::shared_ptr<Object> sender, std::shared_ptr<GameEventArgs> e)>;

}  // namespace vornel::fw
