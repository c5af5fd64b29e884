#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/present/ScreenModel.h"

namespace vornel::ui {

// Who answers a box when no person does, from the runner's --answer word. Each word stands for the answers it
// gives, tried in order against the box's buttons:
//
//   word     Yes/No box   OK box   agreement box
//   yes      yes          ok       agree
//   no       no           ok       refuse
//   ok       -            ok       -
//   agree    -            -        agree
//   refuse   -            -        refuse
//
// "no" still answers an OK box with ok, since ok is the only answer such a box has; a "-" leaves the box open.
class AnswerPolicy {
public:
    // No policy: nothing is answered.
    AnswerPolicy() = default;
    // Returns none for a word that is not one of yes, no, ok, agree, refuse.
    static std::optional<AnswerPolicy> FromWord(const std::string& word);

    bool Empty() const { return word_.empty(); }
    const std::string& Word() const { return word_; }
    // The answers this policy gives, in the order they are tried.
    const std::vector<std::string>& Answers() const { return answers_; }
    // The button of the box this policy clicks, or null when it does not answer the box.
    const ScreenButton* Choose(const ScreenBox& box) const;

private:
    std::string word_;
    std::vector<std::string> answers_;
};

}  // namespace vornel::ui
