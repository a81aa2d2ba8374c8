#pragma once
#include <QString>

enum class MessageIcon { None, Information, Warning, Critical };

// What the core needs from the user's side of the screen: a modal message with an OK button,
// a yes/no question, and the end of the program. The real one shows message boxes; a test answers
// in advance and records what was asked, so no test ever blocks on a message box.
class Shell {
public:
    virtual ~Shell() = default;
    virtual void ShowMessage(const QString& title, const QString& text, MessageIcon icon) = 0;
    virtual bool AskYesNo(const QString& title, const QString& text) = 0;
    // Closes every window and ends the process with the given status. In tests it only records.
    virtual void EndProgram(int exitCode) = 0;
};
