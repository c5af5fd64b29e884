#pragma once

#include <memory>

namespace vornel {

class Collider;

// A component told about trigger contacts of the colliders on its object, once per fixed step after
// FixedUpdate: a contact begins (enter), goes on (stay, every step including the first after enter), or ends (exit,
// also when either collider was disabled, deactivated or destroyed). `other` is the other collider of the contact.
// Components without this interface take part through reflected methods OnTriggerEnter(other),
// OnTriggerStay(other) and OnTriggerExit(other).
class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    virtual void OnTriggerEnter(const std::shared_ptr<Collider>& /*other*/) {}
    virtual void OnTriggerStay(const std::shared_ptr<Collider>& /*other*/) {}
    virtual void OnTriggerExit(const std::shared_ptr<Collider>& /*other*/) {}
};

}  // namespace vornel
