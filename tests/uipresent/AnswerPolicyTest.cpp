/*
 * Checks how a policy made from a single word picks a button in a message box. The sample boxes
 * offer yes and no, a lone OK, and an agreement with an extra link button. Choose returns the
 * button to press, or null when the word does not fit the box.
 */
#include <gmock/gmock.h>

#include "platform/uikit/present/AnswerPolicy.h"

namespace vornel::ui::test {
namespace {

const ScreenBox kYesNo{"Update?", {{"Yes", AnswerWord::Yes}, {"No", AnswerWord::No}}};
const ScreenBox kOk{"Network error", {{"OK", AnswerWord::Ok}}};
// The last button has a label but no answer word, so no policy may pick it.
const ScreenBox kAgreement{"", {{"Agree", AnswerWord::Agree}, {"Refuse", AnswerWord::Refuse}, {"Url", "", 'u'}}};

TEST(AnswerPolicyTest, EachWordAnswersTheBoxesOfItsRow) {
    struct Row {
        const char* word;
        const char* yesNo;
        const char* ok;
        const char* agreement;
    };
    // "yes" and "no" carry over to the other boxes: both accept a lone OK, and they agree or
    // refuse. The other three words match just their own button.
    const Row table[] = {
        {"yes", "yes", "ok", "agree"},
        {"no", "no", "ok", "refuse"},
        {"ok", "", "ok", ""},
        {"agree", "", "", "agree"},
        {"refuse", "", "", "refuse"},
    };
    auto answer = [](const AnswerPolicy& p, const ScreenBox& box) {
        const ScreenButton* b = p.Choose(box);
        // Null becomes an empty string, so an empty cell in the table means that no button was
        // chosen.
        return b ? b->answer : std::string();
    };
    for (const Row& row : table) {
        const auto policy = AnswerPolicy::FromWord(row.word);
        ASSERT_TRUE(policy) << row.word;
        EXPECT_EQ(policy->Word(), row.word);
        EXPECT_EQ(answer(*policy, kYesNo), row.yesNo) << row.word;
        EXPECT_EQ(answer(*policy, kOk), row.ok) << row.word;
        EXPECT_EQ(answer(*policy, kAgreement), row.agreement) << row.word;
    }
}

TEST(AnswerPolicyTest, UnknownWordsAndNoPolicyAnswerNothing) {
    // Words must match exactly, including case, and a button's label such as "url" is not a policy
    // word.
    for (const char* word : {"", "YES", "maybe", "url"}) EXPECT_FALSE(AnswerPolicy::FromWord(word)) << word;
    const AnswerPolicy none;
    EXPECT_TRUE(none.Empty());
    EXPECT_EQ(none.Choose(kYesNo), nullptr);
    EXPECT_EQ(none.Choose(kOk), nullptr);
}

TEST(AnswerPolicyTest, AButtonWithoutAnAnswerWordIsNeverChosen) {
    const ScreenBox onlyUrl{"", {{"Url", ""}}};
    for (const char* word : {"yes", "no", "ok", "agree", "refuse"}) EXPECT_EQ(AnswerPolicy::FromWord(word)->Choose(onlyUrl), nullptr);
    EXPECT_FALSE(onlyUrl.NeedsAnswer());
    // One button with an answer word is enough for a box to need an answer, even beside a button
    // without one.
    EXPECT_TRUE(kAgreement.NeedsAnswer());
}

}  // namespace
}  // namespace vornel::ui::test
