// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace radio {

// A message box as the product shows it: icon, button set, default button, title and text.
// The rules ask through Prompter; the GUI answers with a message box, the command line on
// standard error, and tests with answers given in advance.
enum class PromptIcon { None, Information, Warning, Critical, Question };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No, Retry };

// A button beside the answers that does something and leaves the question open (Save
// Trace... under "Connection Fail!"). Where no one can click it (the command line, a test's
// answers) it is left out.
struct PromptAction {
    std::string label;
    std::function<void()> run;
};

struct Prompt {
    PromptIcon icon = PromptIcon::Information;
    PromptButtons buttons = PromptButtons::Ok;
    PromptAnswer defaultButton = PromptAnswer::Ok;
    std::string title;
    std::string text;
    std::vector<PromptAction> actions;
};

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual PromptAnswer ask(const Prompt& prompt) = 0;
};

// Answers from a queue given in advance (the default button when it is empty) and keeps
// every prompt it was shown.
class ScriptedPrompter : public Prompter {
public:
    PromptAnswer ask(const Prompt& prompt) override {
        asked.push_back(prompt);
        if (answers.empty()) {
            return prompt.defaultButton;
        }
        const PromptAnswer next = answers.front();
        answers.pop_front();
        return next;
    }
    std::deque<PromptAnswer> answers;
    std::vector<Prompt> asked;
};

} // namespace radio

namespace radio {

// What a rule needs to show a message of its own: where to ask, the title (the software's
// name) and the language of the moment.
struct Messenger {
    Prompter& prompter;
    std::string title;
    int lang = 0;

    void show(PromptIcon icon, const std::string& text) const {
        prompter.ask(Prompt{icon, PromptButtons::Ok, PromptAnswer::Ok, title, text});
    }
};

} // namespace radio
