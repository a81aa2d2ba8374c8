#pragma once
#include <QString>

enum class MessageIcon { None, Information, Warning, Critical };

// The buttons of a question: "はい"/"いいえ", or "OK"/"キャンセル" where a screen names those.
enum class QuestionButtons { YesNo, OkCancel };
// The answer of a question that loses nothing ("Yes" also stands for OK, "No" for Cancel). Enter
// and Escape give it, so that a stray key never deletes, overwrites or throws away an edit.
enum class SafeAnswer { Yes, No };

// What the core needs from the user's side of the screen: a modal message with an OK button,
// a question, and the end of the program. The real one shows message boxes; a test answers
// in advance and records what was asked, so no test ever blocks on a message box.
class Shell {
public:
    virtual ~Shell() = default;
    virtual void ShowMessage(const QString& title, const QString& text, MessageIcon icon) = 0;
    // True for Yes (or OK).
    virtual bool Ask(const QString& title, const QString& text, QuestionButtons buttons, SafeAnswer safe) = 0;
    // Closes every window and ends the process with the given status. In tests it only records.
    virtual void EndProgram(int exitCode) = 0;

    // A yes/no question. Most questions of the program offer to change or remove something, so
    // "No" is the safe answer unless the caller says otherwise.
    bool AskYesNo(const QString& title, const QString& text, SafeAnswer safe = SafeAnswer::No)
    {
        return Ask(title, text, QuestionButtons::YesNo, safe);
    }
    // An OK/Cancel question about something that cannot be undone: Cancel is the safe answer.
    bool AskOkCancel(const QString& title, const QString& text)
    {
        return Ask(title, text, QuestionButtons::OkCancel, SafeAnswer::No);
    }
};
