// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/field_rule.h"

namespace radio {
namespace {

// Takes every prompt as a notice and answers it with its default button.
class NoticeCollector : public Prompter {
public:
    explicit NoticeCollector(std::string title) : title_(std::move(title)) {}
    PromptAnswer ask(const Prompt& prompt) override {
        notices.push_back({prompt.icon, prompt.text, prompt.title == title_});
        return prompt.defaultButton;
    }
    std::vector<Notice> notices;

private:
    std::string title_;
};

} // namespace

RuleOutcome collectNotices(int lang, const std::function<std::string(const Messenger&)>& rule) {
    // Rules give their own messages the software's name as title; any marker does here.
    const std::string titled = "\x01titled";
    NoticeCollector collector(titled);
    const Messenger messenger{collector, titled, lang};
    RuleOutcome outcome;
    outcome.text = rule(messenger);
    outcome.notices = std::move(collector.notices);
    return outcome;
}

void showNotices(Prompter& prompter, const std::string& softName,
                 const std::vector<Notice>& notices) {
    for (const Notice& notice : notices) {
        prompter.ask(Prompt{notice.icon, PromptButtons::Ok, PromptAnswer::Ok,
                            notice.titled ? softName : std::string(), notice.text});
    }
}

} // namespace radio
