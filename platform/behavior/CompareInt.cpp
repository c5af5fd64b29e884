/*
 * Reads both numbers and the operator afresh on each update and answers at once, without ever
 * returning Running.
 */
#include "platform/behavior/CompareInt.h"

namespace vornel::bt {

TaskStatus CompareInt::OnUpdate() {
    const std::string& op = operation.Value();
    int a = integer1.Value();
    int b = integer2.Value();
    // Stays false when no operator matches, so "=<" gives Failure whatever the numbers are.
    bool result = false;
    if (op == "<") {
        result = a < b;
    } else if (op == "<=") {
        result = a <= b;
    } else if (op == "==") {
        result = a == b;
    } else if (op == "!=") {
        result = a != b;
    } else if (op == ">=") {
        result = a >= b;
    } else if (op == ">") {
        result = a > b;
    }
    return result ? TaskStatus::Success : TaskStatus::Failure;
}

}  // namespace vornel::bt
