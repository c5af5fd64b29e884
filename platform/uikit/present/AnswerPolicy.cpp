/*
 * Maps an answer word to an ordered list of button answers and picks the first one that a box
 * offers. Words are compared exactly, case included, and an unknown word yields no policy.
 */
#include "platform/uikit/present/AnswerPolicy.h"

#include <array>

namespace vornel::ui {

namespace {

struct PolicyRow {
    const char* word;
    std::vector<std::string> answers;
};

const std::array<PolicyRow, 5>& Table() {
    static const std::array<PolicyRow, 5> table{{
        {AnswerWord::Yes, {AnswerWord::Yes, AnswerWord::Ok, AnswerWord::Agree}},
        {AnswerWord::No, {AnswerWord::No, AnswerWord::Ok, AnswerWord::Refuse}},
        {AnswerWord::Ok, {AnswerWord::Ok}},
        {AnswerWord::Agree, {AnswerWord::Agree}},
        {AnswerWord::Refuse, {AnswerWord::Refuse}},
    }};
    return table;
}

}  // namespace

std::optional<AnswerPolicy> AnswerPolicy::FromWord(const std::string& word) {
    for (const auto& row : Table()) {
        if (word != row.word) continue;
        AnswerPolicy p;
        p.word_ = word;
        p.answers_ = row.answers;
        return p;
    }
    return std::nullopt;
}

const ScreenButton* AnswerPolicy::Choose(const ScreenBox& box) const {
    // The policy's order decides, not the box's: "no" on a box with both ok and refuse picks ok. A
    // default policy has an empty list and gives null.
    for (const auto& answer : answers_)
        if (const ScreenButton* b = box.Find(answer)) return b;
    return nullptr;
}

}  // namespace vornel::ui
