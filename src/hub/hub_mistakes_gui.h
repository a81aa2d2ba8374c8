#pragma once
class Navigator;
class QWidget;
struct AppState;

// What the mistake diagnosis adds to the pupil's page: under each level column the words of the
// pupil's most frequent diagnosis of the last 30 days, and on the teacher panel the "ミス分析"
// button and the count of wrong answers that could not be logged. It lives beside the hub's own
// controls, found by their names, so the hub form itself only attaches and refreshes it.

// Adds the controls to a hub whose columns and teacher panel are built.
void AttachMistakeAdditions(QWidget* hub, AppState& app, Navigator& navigator);
// Fills them for the current pupil; called at the end of every refresh of the hub.
void RefreshMistakeAdditions(QWidget* hub);
